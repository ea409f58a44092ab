/*
 * Builds flat icon outlines as QPainterPaths sized to a caller's box, plus the colours and drawing
 * of a ten-segment number wheel. Every icon places its points through `at`, which turns fractions
 * of the box into coordinates, so one shape serves any size. Drawn lines go through `stroked` so
 * they become filled areas. Those areas can then be united with, or subtracted from, solid shapes.
 * The wheel paints onto the caller's painter between save and restore and uses the art helpers for
 * gold gradients, text and gloss.
 */
#include "art.h"
#include "pictures.h"

#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtMath>

namespace icons {
namespace {

// Converts a line path into the filled outline that a pen of the given width would cover, with
// round joins. simplified() merges the overlapping pieces of the stroke so the result works in
// boolean operations.
QPainterPath stroked(const QPainterPath &path, qreal width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(cap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(path).simplified();
}

// Box coordinates: (0,0) top-left to (1,1) bottom-right.
QPointF at(const QRectF &b, qreal x, qreal y)
{
    // Fractions map linearly, so box (10,20,100,50) with x 0.5 and y 0.3 gives (60,35); fractions
    // outside 0..1 land outside the box.
    return {b.left() + x * b.width(), b.top() + y * b.height()};
}

} // namespace

QPainterPath person(const QRectF &b)
{
    QPainterPath p;
    // The head is an ellipse centred 30% down; the shoulder curve below it runs from 52% of the
    // height to 95%, and simplified() joins both into one outline.
    p.addEllipse(at(b, 0.5, 0.3), b.width() * 0.2, b.height() * 0.21);
    QPainterPath body;
    body.moveTo(at(b, 0.12, 0.95));
    body.cubicTo(at(b, 0.12, 0.6), at(b, 0.3, 0.52), at(b, 0.5, 0.52));
    body.cubicTo(at(b, 0.7, 0.52), at(b, 0.88, 0.6), at(b, 0.88, 0.95));
    body.closeSubpath();
    p.addPath(body);
    return p.simplified();
}

QPainterPath clock(const QRectF &b)
{
    QPainterPath ring;
    // The ring is stroked at 0.1 of the width, so for a square box it spans radii 0.35 to 0.45 of
    // the width. The hands run from 12 o'clock to the centre and then down to the right.
    ring.addEllipse(b.center(), b.width() * 0.4, b.height() * 0.4);
    QPainterPath p = stroked(ring, b.width() * 0.1);
    QPainterPath hands;
    hands.moveTo(at(b, 0.5, 0.24));
    hands.lineTo(b.center());
    hands.lineTo(at(b, 0.68, 0.62));
    p = p.united(stroked(hands, b.width() * 0.09));
    return p;
}

QPainterPath gear(const QRectF &b)
{
    QPainterPath p;
    const QPointF c = b.center();
    const qreal r = b.width() * 0.32;
    // The body circle has radius 0.32w, and each tooth spans 0.27w to 0.47w from the centre, so
    // the teeth overlap the body by 0.05w. Eight 45° turns place a tooth all the way round. Sizes
    // come from the width only, so the gear stays round in a non-square box.
    p.addEllipse(c, r, r);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-b.width() * 0.08, -b.width() * 0.47, b.width() * 0.16, b.width() * 0.2), 2, 2);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        p.addPath(t.map(tooth));
    }
    // The teeth are merged first so that the hole, of radius 0.144w, is cut from one solid
    // outline.
    p = p.simplified();
    QPainterPath hole;
    hole.addEllipse(c, r * 0.45, r * 0.45);
    return p.subtracted(hole);
}

QPainterPath question(const QRectF &b)
{
    QPainterPath hook;
    hook.moveTo(at(b, 0.3, 0.32));
    hook.cubicTo(at(b, 0.3, 0.1), at(b, 0.7, 0.1), at(b, 0.7, 0.3));
    hook.cubicTo(at(b, 0.7, 0.45), at(b, 0.5, 0.45), at(b, 0.5, 0.62));
    // The hook is a stroke 0.14w wide with round caps; the dot of radius 0.085w is added beneath
    // it.
    QPainterPath p = stroked(hook, b.width() * 0.14);
    p.addEllipse(at(b, 0.5, 0.84), b.width() * 0.085, b.width() * 0.085);
    return p.simplified();
}

QPainterPath gift(const QRectF &b)
{
    QPainterPath p;
    // The box body and the lid overlap between 42% and 44% of the height, so they merge into one
    // shape.
    p.addRect(QRectF(at(b, 0.14, 0.42), at(b, 0.86, 0.92)));
    p.addRect(QRectF(at(b, 0.08, 0.3), at(b, 0.92, 0.44)));
    QPainterPath bow;
    bow.moveTo(at(b, 0.5, 0.3));
    bow.cubicTo(at(b, 0.2, 0.0), at(b, 0.12, 0.3), at(b, 0.5, 0.3));
    bow.moveTo(at(b, 0.5, 0.3));
    bow.cubicTo(at(b, 0.8, 0.0), at(b, 0.88, 0.3), at(b, 0.5, 0.3));
    // Each bow loop leaves the knot at (0.5,0.3) and returns to it, and the two loops are stroked
    // into rings.
    p = p.united(stroked(bow, b.width() * 0.08));
    QPainterPath ribbon;
    ribbon.addRect(QRectF(at(b, 0.45, 0.3), at(b, 0.55, 0.92)));
    // Subtracting the strip from x 0.45 to 0.55 cuts a transparent gap through the box, the lid
    // and any bow stroke below 0.3. That gap stands for the ribbon.
    return p.subtracted(ribbon);
}

QPainterPath podium(const QRectF &b)
{
    QPainterPath p;
    // The centre block is tallest (its top at 0.42), the left one is next (0.58) and the right one
    // is lowest (0.7); a star sits above the centre block.
    p.addRect(QRectF(at(b, 0.36, 0.42), at(b, 0.64, 0.92)));
    p.addRect(QRectF(at(b, 0.06, 0.58), at(b, 0.34, 0.92)));
    p.addRect(QRectF(at(b, 0.66, 0.7), at(b, 0.94, 0.92)));
    p.addPath(art::star(at(b, 0.5, 0.22), b.width() * 0.16, b.width() * 0.07));
    return p.simplified();
}

QPainterPath cup(const QRectF &b)
{
    QPainterPath bowl;
    bowl.moveTo(at(b, 0.24, 0.1));
    bowl.lineTo(at(b, 0.76, 0.1));
    bowl.cubicTo(at(b, 0.76, 0.45), at(b, 0.62, 0.58), at(b, 0.5, 0.58));
    bowl.cubicTo(at(b, 0.38, 0.58), at(b, 0.24, 0.45), at(b, 0.24, 0.1));
    bowl.closeSubpath();
    QPainterPath handles;
    handles.addEllipse(QRectF(at(b, 0.08, 0.14), at(b, 0.34, 0.4)));
    handles.addEllipse(QRectF(at(b, 0.66, 0.14), at(b, 0.92, 0.4)));
    // The handle ellipses are stroked into rings 0.06w wide and united with the bowl; the stem and
    // the rounded foot are added afterwards and merged by simplified().
    QPainterPath p = bowl.united(stroked(handles, b.width() * 0.06));
    p.addRect(QRectF(at(b, 0.45, 0.56), at(b, 0.55, 0.78)));
    p.addRoundedRect(QRectF(at(b, 0.28, 0.78), at(b, 0.72, 0.92)), 3, 3);
    return p.simplified();
}

QPainterPath book(const QRectF &b)
{
    QPainterPath p;
    QPainterPath left;
    left.moveTo(at(b, 0.48, 0.22));
    left.cubicTo(at(b, 0.35, 0.14), at(b, 0.18, 0.14), at(b, 0.06, 0.2));
    left.lineTo(at(b, 0.06, 0.86));
    left.cubicTo(at(b, 0.18, 0.8), at(b, 0.35, 0.8), at(b, 0.48, 0.88));
    left.closeSubpath();
    p.addPath(left);
    // This matrix mirrors x across the box's vertical centre line (x' = 2·cx − x): with cx 50, x
    // 10 maps to 90. The left page stops at 0.48, so the two pages stay 0.04 of the width apart at
    // the spine.
    p.addPath(QTransform(-1, 0, 0, 1, 2 * b.center().x(), 0).map(left));
    return p.simplified();
}

QPainterPath power(const QRectF &b)
{
    QPainterPath arc;
    const QRectF r(at(b, 0.18, 0.2), at(b, 0.82, 0.84));
    arc.arcMoveTo(r, 120);
    // Qt arc angles are degrees measured counter-clockwise from 3 o'clock; a sweep of −300 runs
    // clockwise and leaves a 60° opening in the ring.
    arc.arcTo(r, 120, -300);
    QPainterPath p = stroked(arc, b.width() * 0.12);
    QPainterPath bar;
    bar.moveTo(at(b, 0.5, 0.1));
    bar.lineTo(at(b, 0.5, 0.5));
    return p.united(stroked(bar, b.width() * 0.12));
}

QPainterPath exitDoor(const QRectF &b)
{
    QPainterPath frame;
    frame.moveTo(at(b, 0.52, 0.16));
    frame.lineTo(at(b, 0.16, 0.16));
    frame.lineTo(at(b, 0.16, 0.84));
    frame.lineTo(at(b, 0.52, 0.84));
    // An open three-sided frame is stroked; the arrow through its open side is a separate stroke
    // united with it.
    QPainterPath p = stroked(frame, b.width() * 0.1);
    QPainterPath arrow;
    arrow.moveTo(at(b, 0.36, 0.5));
    arrow.lineTo(at(b, 0.86, 0.5));
    arrow.moveTo(at(b, 0.68, 0.32));
    arrow.lineTo(at(b, 0.87, 0.5));
    arrow.lineTo(at(b, 0.68, 0.68));
    return p.united(stroked(arrow, b.width() * 0.1));
}

QPainterPath info(const QRectF &b)
{
    QPainterPath p;
    p.addEllipse(at(b, 0.5, 0.2), b.width() * 0.09, b.width() * 0.09);
    // A rounded stem under a dot. The two plain rectangles add the top-left serif and the
    // full-width foot.
    p.addRoundedRect(QRectF(at(b, 0.41, 0.38), at(b, 0.59, 0.86)), b.width() * 0.04, b.width() * 0.04);
    p.addRect(QRectF(at(b, 0.32, 0.38), at(b, 0.5, 0.46)));
    p.addRect(QRectF(at(b, 0.32, 0.8), at(b, 0.68, 0.88)));
    return p.simplified();
}

QPainterPath bin(const QRectF &b)
{
    QPainterPath p;
    QPainterPath body;
    body.moveTo(at(b, 0.2, 0.3));
    body.lineTo(at(b, 0.8, 0.3));
    body.lineTo(at(b, 0.74, 0.92));
    body.lineTo(at(b, 0.26, 0.92));
    body.closeSubpath();
    p.addPath(body);
    p.addRoundedRect(QRectF(at(b, 0.12, 0.17), at(b, 0.88, 0.26)), 3, 3);
    p.addRoundedRect(QRectF(at(b, 0.4, 0.08), at(b, 0.6, 0.18)), 3, 3);
    // Body, lid bar and handle are merged before the slots are cut, so each slot removes area from
    // a single outline.
    p = p.simplified();
    // Three vertical slots, each 0.06 of the width, centred at 37%, 50% and 63% across.
    for (qreal x : {0.37, 0.5, 0.63}) {
        QPainterPath slot;
        slot.addRoundedRect(QRectF(at(b, x - 0.03, 0.4), at(b, x + 0.03, 0.82)), 3, 3);
        p = p.subtracted(slot);
    }
    return p;
}

QPainterPath cross(const QRectF &b)
{
    QPainterPath x;
    x.moveTo(at(b, 0.25, 0.25));
    x.lineTo(at(b, 0.75, 0.75));
    x.moveTo(at(b, 0.75, 0.25));
    x.lineTo(at(b, 0.25, 0.75));
    // Both diagonals are stroked together at 0.16w with round caps, so the crossing merges into
    // one filled area.
    return stroked(x, b.width() * 0.16);
}

QPainterPath tick(const QRectF &b)
{
    QPainterPath t;
    t.moveTo(at(b, 0.16, 0.52));
    t.lineTo(at(b, 0.42, 0.78));
    t.lineTo(at(b, 0.86, 0.2));
    return stroked(t, b.width() * 0.17);
}

} // namespace icons

QColor wheelColour(int number)
{
    // Ten segments in alternating deep colours.
    static const QColor segment[10] = {
        QColor(176, 22, 34), QColor(18, 18, 24), QColor(20, 110, 60), QColor(176, 22, 34), QColor(18, 18, 24),
        QColor(30, 70, 160), QColor(176, 22, 34), QColor(18, 18, 24), QColor(120, 36, 150), QColor(200, 110, 10),
    };
    // Wraps any integer, negatives included, onto the ten colours: −3 % 10 is −3, plus 10 gives 7,
    // and 7 % 10 is 7; 13 gives 3.
    return segment[((number % 10) + 10) % 10];
}

void drawNumberWheel(QPainter &p, QPointF c, qreal r, qreal rotationDeg, bool withNumbers, int alpha)
{
    p.save();
    // alpha is a 0..255 value applied as painter opacity; save/restore keeps it from leaking to
    // later drawing.
    p.setOpacity(alpha / 255.0);
    const QPainterPath rim = art::circle(c, r);
    p.fillPath(rim, art::goldGradient(rim.boundingRect()));
    const qreal inner = r * 0.9;
    for (int i = 0; i < 10; ++i) {
        QPainterPath seg;
        // rotationDeg + 36i is measured clockwise from 12 o'clock, and Qt arcs run
        // counter-clockwise from 3 o'clock, so the start angle is 90 − rotationDeg − 36i − 18.
        // Each segment is then centred on its direction, so with rotation 0 segment 0 is centred
        // at the top.
        seg.moveTo(c);
        seg.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), -(rotationDeg + i * 36.0) + 90 - 18,
                  36);
        seg.closeSubpath();
        QRadialGradient g(c, inner);
        g.setColorAt(0.3, wheelColour(i).darker(160));
        g.setColorAt(0.85, wheelColour(i));
        g.setColorAt(1, wheelColour(i).lighter(130));
        p.fillPath(seg, g);
        // The divider line is r·0.012 wide but never thinner than 1 px.
        p.strokePath(seg, QPen(QColor(240, 200, 90), std::max<qreal>(1, r * 0.012)));
        if (withNumbers) {
            // The same clockwise-from-top angle in screen coordinates (y down): with rotation 0
            // and i 0 it gives −90°, straight above the centre at 0.76 of the inner radius.
            const qreal a = qDegreesToRadians(rotationDeg + i * 36.0 - 90);
            const QPointF at(c.x() + std::cos(a) * inner * 0.76, c.y() + std::sin(a) * inner * 0.76);
            p.save();
            p.translate(at);
            // Rotating by the segment angle turns the digit so that its top faces the rim.
            p.rotate(rotationDeg + i * 36.0);
            const qreal s = r * 0.2;
            art::text(p, QString::number(i), QRectF(-s, -s, 2 * s, 2 * s), s * 1.2, 800, QColor(255, 255, 255),
                      QColor(0, 0, 0, 160), s * 0.05, Qt::AlignCenter, false);
            p.restore();
        }
    }
    // studs on the rim
    for (int i = 0; i < 20; ++i) {
        // Twenty studs, 18° apart, sit at 0.95r, between the segments' edge at 0.9r and the rim at
        // r.
        const qreal a = qDegreesToRadians(rotationDeg + i * 18.0);
        const QPointF s(c.x() + std::cos(a) * r * 0.95, c.y() + std::sin(a) * r * 0.95);
        // The gradient centre is moved up and to the left to place the highlight on each stud.
        QRadialGradient g(s - QPointF(r * 0.01, r * 0.01), r * 0.035);
        g.setColorAt(0, QColor(255, 255, 230));
        g.setColorAt(1, QColor(200, 150, 40));
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(s, r * 0.028, r * 0.028);
    }
    const QPainterPath hub = art::circle(c, r * 0.3);
    // A gold disc of radius 0.3r is covered by a green disc of 0.22r, which leaves a gold ring
    // around the hub.
    p.fillPath(hub, art::goldGradient(hub.boundingRect()));
    const QPainterPath hubIn = art::circle(c, r * 0.22);
    QRadialGradient hg(c - QPointF(0, r * 0.08), r * 0.3);
    hg.setColorAt(0, QColor(60, 170, 90));
    hg.setColorAt(1, QColor(10, 60, 30));
    p.fillPath(hubIn, hg);
    art::gloss(p, hubIn, 0.5);
    p.restore();
}
