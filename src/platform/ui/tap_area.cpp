/*
 * Turns a left-button press followed by a left-button release inside the widget's rectangle into
 * one tapped signal; _pressed links the two events.
 */
#include "tap_area.h"

#include <QMouseEvent>

namespace platform {

TapArea::TapArea(QWidget *parent) : QWidget(parent) {}

void TapArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _pressed = true;
    event->accept();
}

void TapArea::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a recorded press is ignored, so it passes on to the parent.
    if (event->button() != Qt::LeftButton || !_pressed) {
        event->ignore();
        return;
    }
    _pressed = false;
    event->accept();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

} // namespace platform
