/*
 * Paints a square or rounded box from the stored fill, border and radius. Each setter stores its
 * value and schedules a repaint.
 */
#include "box_widget.h"

#include <QPainter>
#include <QPainterPath>

namespace platform {

BoxWidget::BoxWidget(QWidget *parent) : QWidget(parent) {}

void BoxWidget::setFill(const QColor &color)
{
    _fill = color;
    update();
}

void BoxWidget::setBorder(const QColor &color, qreal width)
{
    _border = color;
    _borderWidth = width;
    update();
}

void BoxWidget::setRadius(qreal radius)
{
    _radius = radius;
    update();
}

void BoxWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const bool line = _border.isValid() && _borderWidth > 0;
    // The pen is centred on the path, so insetting by half the width keeps the whole line inside
    // the widget. With width 2, the box shrinks by 1 on each side.
    const qreal inset = line ? _borderWidth / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    if (_radius > 0)
        path.addRoundedRect(box, _radius, _radius);
    else
        path.addRect(box);
    // The fill is drawn first so the border line covers its edge.
    if (_fill.isValid())
        painter.fillPath(path, _fill);
    if (line) {
        painter.setPen(QPen(_border, _borderWidth));
        painter.drawPath(path);
    }
}

} // namespace platform
