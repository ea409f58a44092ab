/*
 * Forwards every resize to relayout() with the new width and height, so subclasses only lay out.
 */
#include "screen.h"

#include <QResizeEvent>

namespace platform {

Screen::Screen(QWidget *parent) : QWidget(parent) {}

Screen::~Screen() = default;

void Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout(event->size().width(), event->size().height());
}

} // namespace platform
