#pragma once

#include <QRect>
#include <QRectF>
#include <QWidget>

namespace platform {

// Screens lay their parts out by hand from fractions of the window's width W
// and height H. Edges are rounded, not sizes, so a part stands within half a
// pixel of its fraction and neighbours never overlap or leave a gap.
inline QRect snapped(const QRectF &r)
{
    const int left = qRound(r.left());
    const int top = qRound(r.top());
    const int right = qRound(r.left() + r.width());
    const int bottom = qRound(r.top() + r.height());
    return QRect(left, top, right - left, bottom - top);
}

inline void place(QWidget *w, qreal x, qreal y, qreal width, qreal height)
{
    w->setGeometry(snapped(QRectF(x, y, width, height)));
}

inline void place(QWidget *w, const QRectF &r)
{
    w->setGeometry(snapped(r));
}

} // namespace platform
