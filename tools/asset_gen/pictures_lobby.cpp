/*
 * Builds the lobby's still pictures, each a path under lobby/, a pixel size and a paint lambda to
 * run later: a full-screen background, small round badges, the title plate, eight game tiles and
 * eight menu buttons. The tiles come from tile(), which paints a shared card frame, rays and name
 * plate and calls a per-game emblem function with a square box in the upper part of the card. The
 * emblem functions draw from that box alone, so any of them can serve any tile. The menu buttons
 * come from frameButton(), numbered into "Frame N" file names and given an icon function from
 * icons. Only the Kiv Target tile is marked featured, which adds a glow and a PLAY ribbon.
 */
#include "art.h"
#include "pictures.h"

#include <QRadialGradient>
#include <QtMath>

#include <algorithm>

using namespace art;

namespace {

// ---- game tile emblems: each draws into the square `b` ----

void playingCard(QPainter &p, const QRectF &r, qreal angle, const QString &rank, const QColor &ink, bool heart)
{
    // Draws one card centred on r and turned by angle degrees, which is clockwise on screen. After
    // translate and rotate, all geometry is in local coordinates centred on the origin, and the
    // restore at the end undoes both. The rank goes top-left and the suit in the middle: a heart
    // when heart is true, otherwise a diamond.
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    const QRectF c(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    const QPainterPath card = roundRect(c, r.width() * 0.08);
    shadow(p, card, {r.width() * 0.03, r.width() * 0.05}, r.width() * 0.06, QColor(0, 0, 0, 160));
    p.fillPath(card, vertical(c, QColor(255, 255, 255), QColor(226, 226, 220)));
    p.strokePath(card, QPen(QColor(160, 140, 90), r.width() * 0.02));
    text(p, rank, QRectF(c.left() + c.width() * 0.06, c.top() + c.height() * 0.04, c.width() * 0.4, c.height() * 0.25),
         c.height() * 0.2, 800, ink, Qt::transparent, 0, Qt::AlignLeft | Qt::AlignTop, false);
    // suit in the middle
    const QPointF m = c.center() + QPointF(0, c.height() * 0.08);
    // The suit scale s is 0.3 of the card width. The heart runs from its bottom tip 0.9s below m,
    // through two mirrored cubics, to a notch 0.35s above m. The diamond is a rhombus reaching s
    // above and below and 0.75s to each side.
    const qreal s = c.width() * 0.3;
    QPainterPath suit;
    if (heart) {
        suit.moveTo(m + QPointF(0, s * 0.9));
        suit.cubicTo(m + QPointF(-s * 1.4, -s * 0.1), m + QPointF(-s * 0.6, -s * 1.1), m + QPointF(0, -s * 0.35));
        suit.cubicTo(m + QPointF(s * 0.6, -s * 1.1), m + QPointF(s * 1.4, -s * 0.1), m + QPointF(0, s * 0.9));
    } else {
        suit.moveTo(m + QPointF(0, -s));
        suit.lineTo(m + QPointF(s * 0.75, 0));
        suit.lineTo(m + QPointF(0, s));
        suit.lineTo(m + QPointF(-s * 0.75, 0));
        suit.closeSubpath();
    }
    p.fillPath(suit, ink);
    p.restore();
}

void ball(QPainter &p, QPointF c, qreal r, const QColor &col, const QString &num)
{
    // Lottery ball: a disc shaded as a sphere lit from the top left, a white face of 0.52r
    // carrying the number, then a white highlight over the whole disc.
    const QPainterPath b = circle(c, r);
    shadow(p, b, {r * 0.08, r * 0.12}, r * 0.15, QColor(0, 0, 0, 150));
    QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.4);
    g.setColorAt(0, col.lighter(170));
    g.setColorAt(0.5, col);
    g.setColorAt(1, col.darker(220));
    p.fillPath(b, g);
    const QPainterPath face = circle(c, r * 0.52);
    p.fillPath(face, QColor(255, 255, 255));
    text(p, num, QRectF(c.x() - r * 0.45, c.y() - r * 0.4, r * 0.9, r * 0.8), r * 0.62, 800, QColor(20, 20, 20),
         Qt::transparent, 0, Qt::AlignCenter, false);
    QRadialGradient hl(c - QPointF(r * 0.4, r * 0.45), r * 0.5);
    hl.setColorAt(0, QColor(255, 255, 255, 200));
    hl.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(b, hl);
}

void emblemAndarBahar(QPainter &p, const QRectF &b)
{
    // The cards are 0.42 by 0.6 of the box width. QRectF(point, size) treats the point as the
    // top-left, so the first card spans centre-0.38w to centre+0.04w and the second spans
    // centre-0.04w to centre+0.38w. That makes mirror images overlapping by 0.08w, with the second
    // drawn on top and set 0.1 card height higher.
    const QSizeF cs(b.width() * 0.42, b.width() * 0.6);
    playingCard(p, QRectF(b.center() - QPointF(b.width() * 0.38, cs.height() * 0.45), cs), -14, QStringLiteral("A"),
                QColor(190, 20, 30), true);
    playingCard(p, QRectF(b.center() - QPointF(b.width() * 0.04, cs.height() * 0.55), cs), 12, QStringLiteral("K"),
                QColor(20, 20, 30), false);
}

void emblemBingo(QPainter &p, const QRectF &b)
{
    // Two balls of radius 0.2w sit low at ±0.22w. The third is 10 % larger, sits above the centre
    // and is drawn last, so it overlaps both.
    const qreal r = b.width() * 0.2;
    ball(p, b.center() + QPointF(-b.width() * 0.22, b.height() * 0.12), r, QColor(220, 40, 40), QStringLiteral("7"));
    ball(p, b.center() + QPointF(b.width() * 0.22, b.height() * 0.12), r, QColor(30, 110, 220), QStringLiteral("22"));
    ball(p, b.center() + QPointF(0, -b.height() * 0.17), r * 1.1, QColor(240, 170, 20), QStringLiteral("45"));
}

void emblemKeno(QPainter &p, const QRectF &b)
{
    // A 5x4 board. The cell size is 0.16 of the box width, so the grid is 0.8w by 0.64w centred on
    // the box, on a gold plate 0.2 cell larger on every side.
    const int cols = 5;
    const int rows = 4;
    const qreal cell = b.width() * 0.8 / cols;
    const QPointF o = b.center() - QPointF(cell * cols / 2, cell * rows / 2);
    const QPainterPath board = roundRect(QRectF(o - QPointF(cell * 0.2, cell * 0.2),
                                                QSizeF(cell * (cols + 0.4), cell * (rows + 0.4))),
                                         cell * 0.3);
    shadow(p, board, {0, cell * 0.15}, cell * 0.2, QColor(0, 0, 0, 150));
    p.fillPath(board, goldGradient(board.boundingRect()));
    // The highlighted cell indices. std::find over these five entries picks each cell's colours.
    static const int hits[] = {2, 6, 9, 13, 17};
    // Cell i sits at column i % 5 and row i / 5 and shows i*3 + 1. For example, i = 6 is row 1,
    // column 1, labelled 19, and red because 6 is in hits.
    for (int i = 0; i < rows * cols; ++i) {
        const QRectF c(o.x() + (i % cols) * cell + cell * 0.06, o.y() + (i / cols) * cell + cell * 0.06, cell * 0.88,
                       cell * 0.88);
        const bool hit = std::find(std::begin(hits), std::end(hits), i) != std::end(hits);
        const QPainterPath cp = roundRect(c, cell * 0.15);
        p.fillPath(cp, hit ? vertical(c, QColor(255, 90, 90), QColor(170, 10, 30))
                           : vertical(c, QColor(250, 250, 245), QColor(210, 210, 200)));
        text(p, QString::number(i * 3 + 1), c.adjusted(cell * 0.12, cell * 0.14, -cell * 0.12, -cell * 0.14),
             cell * 0.5, 800, hit ? QColor(255, 255, 255) : QColor(40, 40, 40), Qt::transparent, 0, Qt::AlignCenter,
             false);
    }
}

void emblemDragonTiger(QPainter &p, const QRectF &b)
{
    // Two medallions of radius 0.2w at ±0.25w, slightly below the centre. The lambda captures p
    // and r by reference and is used only within this call.
    const qreal r = b.width() * 0.2;
    const QPointF l = b.center() + QPointF(-b.width() * 0.25, b.height() * 0.06);
    const QPointF rgt = b.center() + QPointF(b.width() * 0.25, b.height() * 0.06);
    auto medallion = [&](QPointF c, const QColor &col, const QString &letter) {
        roundButton(p, c, r, col, col.darker(250), r * 0.12);
        text(p, letter, QRectF(c.x() - r * 0.6, c.y() - r * 0.6, r * 1.2, r * 1.2), r, 800, QColor(255, 240, 200),
             QColor(60, 20, 0), r * 0.05);
    };
    medallion(l, QColor(200, 30, 30), QStringLiteral("D"));
    medallion(rgt, QColor(230, 130, 10), QStringLiteral("T"));
    // a lightning split between the two
    QPainterPath bolt;
    // A closed zig-zag bolt from 1.5r above the centre to 1.6r below it, drawn between the
    // medallions. It gets a glow, then a gold fill, and VS is written at the top of the box.
    const QPointF c = b.center();
    bolt.moveTo(c + QPointF(r * 0.1, -r * 1.5));
    bolt.lineTo(c + QPointF(-r * 0.28, r * 0.1));
    bolt.lineTo(c + QPointF(r * 0.05, r * 0.1));
    bolt.lineTo(c + QPointF(-r * 0.15, r * 1.6));
    bolt.lineTo(c + QPointF(r * 0.32, -r * 0.2));
    bolt.lineTo(c + QPointF(-r * 0.02, -r * 0.2));
    bolt.closeSubpath();
    glow(p, bolt, r * 0.15, QColor(255, 220, 100, 200));
    p.fillPath(bolt, goldGradient(bolt.boundingRect()));
    goldText(p, QStringLiteral("VS"), QRectF(c.x() - r * 0.7, b.top() + b.height() * 0.02, r * 1.4, r * 0.8), r * 0.7);
}

void emblemMoneyWheel(QPainter &p, const QRectF &b)
{
    // The wheel is centred slightly below the box centre, with radius 0.42w: a gold disc behind,
    // coloured segments out to 0.9r, a hub, gloss and a pointer.
    const QPointF c = b.center() + QPointF(0, b.height() * 0.04);
    const qreal r = b.width() * 0.42;
    static const QColor cols[] = {QColor(240, 190, 30), QColor(30, 140, 220), QColor(220, 50, 60),
                                  QColor(60, 180, 90), QColor(150, 70, 200), QColor(240, 120, 30)};
    static const char *labels[] = {"1", "2", "5", "10", "20", "40"};
    shadow(p, circle(c, r), {0, r * 0.05}, r * 0.08, QColor(0, 0, 0, 160));
    p.fillPath(circle(c, r), goldGradient(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)));
    const qreal in = r * 0.9;
    // Twelve 30-degree segments. Qt arc angles count counter-clockwise from 3 o'clock, so a start
    // of 90 - 30i - 15 with a sweep of 30 centres segment i on 90 - 30i: segment 0 at the top,
    // then clockwise. Colours and labels repeat every six, so segments i and i+6 match and face
    // each other.
    for (int i = 0; i < 12; ++i) {
        QPainterPath seg;
        seg.moveTo(c);
        seg.arcTo(QRectF(c.x() - in, c.y() - in, 2 * in, 2 * in), 90 - i * 30 - 15, 30);
        seg.closeSubpath();
        p.fillPath(seg, cols[i % 6]);
        p.strokePath(seg, QPen(QColor(255, 240, 200), r * 0.015));
        // The label angle i*30 - 90, in screen coordinates with y down, lands on the same segment.
        // i = 0 gives -90 (straight up), and i = 1 gives -60 (up and right), matching the segment
        // centred 60 degrees counter-clockwise from 3 o'clock. Rotating by i*30 turns each label's
        // top outward.
        const qreal a = qDegreesToRadians(i * 30.0 - 90);
        const QPointF at(c.x() + std::cos(a) * in * 0.72, c.y() + std::sin(a) * in * 0.72);
        p.save();
        p.translate(at);
        p.rotate(i * 30.0);
        text(p, QString::fromLatin1(labels[i % 6]), QRectF(-r * 0.16, -r * 0.12, r * 0.32, r * 0.24), r * 0.2, 800,
             QColor(255, 255, 255), QColor(0, 0, 0, 140), r * 0.012, Qt::AlignCenter, false);
        p.restore();
    }
    const QPainterPath hub = circle(c, r * 0.2);
    p.fillPath(hub, goldGradient(hub.boundingRect()));
    gloss(p, circle(c, in), 0.25);
    // pointer
    QPainterPath ptr;
    // The pointer triangle has its base 1.08r above the centre and its tip 0.78r above it, so it
    // points down into the segments.
    ptr.moveTo(c.x(), c.y() - r * 0.78);
    ptr.lineTo(c.x() - r * 0.14, c.y() - r * 1.08);
    ptr.lineTo(c.x() + r * 0.14, c.y() - r * 1.08);
    ptr.closeSubpath();
    shadow(p, ptr, {0, 3}, 3, QColor(0, 0, 0, 160));
    p.fillPath(ptr, vertical(ptr.boundingRect(), QColor(255, 80, 80), QColor(150, 0, 0)));
}

void emblemKivTarget(QPainter &p, const QRectF &b)
{
    // The shared number wheel, at radius 0.44w, unrotated and with numbers, with a glow behind it.
    // The gold pointer is built like the money wheel's, with its tip 0.74r above the centre.
    const QPointF c = b.center() + QPointF(0, b.height() * 0.04);
    const qreal r = b.width() * 0.44;
    glow(p, circle(c, r), r * 0.12, QColor(255, 220, 90, 200));
    drawNumberWheel(p, c, r, 0, true);
    QPainterPath ptr;
    ptr.moveTo(c.x(), c.y() - r * 0.74);
    ptr.lineTo(c.x() - r * 0.13, c.y() - r * 1.06);
    ptr.lineTo(c.x() + r * 0.13, c.y() - r * 1.06);
    ptr.closeSubpath();
    shadow(p, ptr, {0, 3}, 3, QColor(0, 0, 0, 160));
    p.fillPath(ptr, goldGradient(ptr.boundingRect()));
}

void emblemSorat(QPainter &p, const QRectF &b)
{
    // A twelve-pointed gold sun with a shaded face disc of 0.22r on top. Twelve tokens of radius
    // 0.17r sit on a 0.78r circle, starting at the top (angle i*30 - 90) and going clockwise.
    const QPointF c = b.center() + QPointF(0, b.height() * 0.03);
    const qreal r = b.width() * 0.42;
    // a sun in the middle of a ring of twelve picture tokens
    const QPainterPath sun = star(c, r * 0.38, r * 0.26, 12, 0);
    glow(p, sun, r * 0.08, QColor(255, 200, 60, 200));
    p.fillPath(sun, goldGradient(sun.boundingRect()));
    const QPainterPath face = circle(c, r * 0.22);
    QRadialGradient g(c - QPointF(r * 0.06, r * 0.06), r * 0.3);
    g.setColorAt(0, QColor(255, 250, 200));
    g.setColorAt(1, QColor(250, 150, 20));
    p.fillPath(face, g);
    static const QColor cols[] = {QColor(220, 40, 50), QColor(40, 120, 220), QColor(40, 170, 80),
                                  QColor(150, 60, 200)};
    for (int i = 0; i < 12; ++i) {
        const qreal a = qDegreesToRadians(i * 30.0 - 90);
        const QPointF at(c.x() + std::cos(a) * r * 0.78, c.y() + std::sin(a) * r * 0.78);
        const qreal t = r * 0.17;
        roundButton(p, at, t, cols[i % 4], cols[i % 4].darker(230), t * 0.16);
        QPainterPath sym;
        // Colour and symbol both cycle with i % 4, so tokens i, i+4 and i+8 match and sit 120
        // degrees apart. The cases give a star, a circle, a square, and a last star() call with
        // the extra arguments 3 and -90.
        switch (i % 4) {
        case 0: sym = star(at, t * 0.6, t * 0.27); break;
        case 1: sym.addEllipse(at, t * 0.42, t * 0.42); break;
        case 2: sym.addRect(QRectF(at.x() - t * 0.38, at.y() - t * 0.38, t * 0.76, t * 0.76)); break;
        default: sym = star(at, t * 0.55, t * 0.55 * 0.5, 3, -90); break;
        }
        p.fillPath(sym, QColor(255, 245, 220));
    }
}

void emblemAmerican(QPainter &p, const QRectF &b)
{
    const QPointF c = b.center() + QPointF(0, b.height() * 0.03);
    // A wheel of radius 0.43w: wooden disc, gold rim, a ring of 38 pockets between 0.62r and
    // 0.86r, a shaded cone, a gold four-arm turret and hub, a ball, then gloss.
    const qreal r = b.width() * 0.43;
    shadow(p, circle(c, r), {0, r * 0.05}, r * 0.08, QColor(0, 0, 0, 170));
    QRadialGradient wood(c, r);
    wood.setColorAt(0.8, QColor(110, 50, 20));
    wood.setColorAt(1, QColor(60, 24, 8));
    p.fillPath(circle(c, r), wood);
    p.strokePath(circle(c, r * 0.99), QPen(kGold, r * 0.03));
    const qreal outer = r * 0.86;
    const qreal inner = r * 0.62;
    const int pockets = 38;
    // Each pocket spans 360/38 ≈ 9.47 degrees, starting at the top (90) and going clockwise with a
    // negative sweep. The inner arc runs back the other way, so each closed path is one ring
    // sector.
    for (int i = 0; i < pockets; ++i) {
        QPainterPath seg;
        const QRectF ro(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
        const QRectF ri(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner);
        const qreal a0 = 90 - i * 360.0 / pockets;
        seg.arcMoveTo(ro, a0);
        seg.arcTo(ro, a0, -360.0 / pockets);
        seg.arcTo(ri, a0 - 360.0 / pockets, 360.0 / pockets);
        seg.closeSubpath();
        // Pockets 0 and 19 are green, and 19 × 9.47 ≈ 180 degrees, so they face each other. The
        // rest alternate: red for odd i, black for even i.
        const QColor col = (i == 0 || i == 19) ? QColor(20, 140, 60)
                                               : (i % 2 ? QColor(200, 20, 30) : QColor(20, 20, 24));
        p.fillPath(seg, col);
        p.strokePath(seg, QPen(QColor(230, 190, 90), r * 0.008));
    }
    QRadialGradient cone(c, inner);
    cone.setColorAt(0, QColor(150, 80, 30));
    cone.setColorAt(1, QColor(80, 34, 10));
    p.fillPath(circle(c, inner), cone);
    // turret: gold cross
    for (int i = 0; i < 4; ++i) {
        // Each arm is built pointing up from the origin (y from -0.7·inner to 0), then moved to
        // the centre and turned 45 + 90i degrees, which gives an X. All four arms use one gradient
        // rect, so the gold shading lines up across them.
        QPainterPath arm;
        arm.addRoundedRect(QRectF(-r * 0.04, -inner * 0.7, r * 0.08, inner * 0.7), r * 0.03, r * 0.03);
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 90 + 45);
        p.fillPath(t.map(arm), goldGradient(QRectF(c.x() - inner, c.y() - inner, inner * 2, inner * 2)));
    }
    const QPainterPath hub = circle(c, r * 0.12);
    p.fillPath(hub, goldGradient(hub.boundingRect()));
    // the ball
    const QPointF bp(c.x() + outer * 0.72, c.y() - outer * 0.35);
    QRadialGradient bg(bp - QPointF(r * 0.015, r * 0.015), r * 0.06);
    bg.setColorAt(0, QColor(255, 255, 255));
    bg.setColorAt(1, QColor(170, 170, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawEllipse(bp, r * 0.05, r * 0.05);
    gloss(p, circle(c, r), 0.2);
}

using Emblem = void (*)(QPainter &, const QRectF &);

Picture tile(const QString &name, const QString &label, QColor top, QColor bottom, Emblem emblem, bool featured)
{
    // Builds a 468x584 tile named lobby/<name>.png. The card is inset 14 px at the sides, 8.4 at
    // the top and 19.6 at the bottom, leaving room for the shadow 8 px below: card (14, 8.4, 440,
    // 556) and face `in` (24, 18.4, 420, 536).
    return {QStringLiteral("lobby/") + name + QStringLiteral(".png"), {468, 584},
            [=](QPainter &p, const QSizeF &s) {
                const qreal m = 14;
                const QRectF card(m, m * 0.6, s.width() - 2 * m, s.height() - 2 * m);
                const qreal radius = 34;
                const QPainterPath outer = roundRect(card, radius);
                if (featured)
                    glow(p, outer, 14, QColor(255, 210, 80, 230));
                shadow(p, outer, {0, 8}, 12, QColor(0, 0, 0, 170));
                p.fillPath(outer, goldGradient(card));
                const qreal rim = 10;
                const QRectF in = card.adjusted(rim, rim, -rim, -rim);
                // The face radius is 34 - 10 = 24, which keeps the inner corners concentric with
                // the frame's.
                const QPainterPath face = roundRect(in, radius - rim);
                QRadialGradient g(QPointF(in.center().x(), in.top() + in.height() * 0.38), in.height() * 0.75);
                g.setColorAt(0, top);
                g.setColorAt(1, bottom);
                p.fillPath(face, g);
                // faint rays behind the emblem
                p.save();
                p.setClipPath(face);
                const QPointF rc(in.center().x(), in.top() + in.height() * 0.4);
                // Sixteen faint wedges, one every 22.5 degrees and each 9 wide, centred 40 % down
                // the face. Their 500-radius arcs reach past the face, and the clip trims them.
                for (int i = 0; i < 16; ++i) {
                    QPainterPath ray;
                    ray.moveTo(rc);
                    ray.arcTo(QRectF(rc.x() - 500, rc.y() - 500, 1000, 1000), i * 22.5, 9);
                    ray.closeSubpath();
                    p.fillPath(ray, QColor(255, 255, 255, 14));
                }
                p.restore();
                // The emblem square is 0.9 of the face width (378 px), starting 5 % down, so y
                // runs from 45.2 to 423.2. The name plate starts at y ≈ 436.5, so the two do not
                // overlap.
                const QRectF emblemBox(in.center().x() - in.width() * 0.45, in.top() + in.height() * 0.05,
                                       in.width() * 0.9, in.width() * 0.9);
                emblem(p, emblemBox);
                // name plate
                const QRectF plate(in.left() - rim * 0.5, in.bottom() - in.height() * 0.22, in.width() + rim,
                                   in.height() * 0.2);
                // The plate is 20 % of the face height (107.2 px), placed 22 % up from the face
                // bottom. It is wider than the face by half the rim on each side, so it overhangs
                // the gold frame.
                const QPainterPath pp = roundRect(plate, plate.height() * 0.3);
                shadow(p, pp, {0, 4}, 6, QColor(0, 0, 0, 160));
                p.fillPath(pp, vertical(plate, QColor(40, 16, 4), QColor(10, 4, 0)));
                p.strokePath(pp, QPen(goldGradient(plate), 4));
                goldText(p, label, plate.adjusted(18, 12, -18, -10), plate.height() * 0.55);
                // The ribbon is a 300x52 band turned 45 degrees about a point 70 px in from the
                // face's top-right corner. It is clipped to the face so its ends are cut at the
                // edge, and the 90-px text inset keeps PLAY in the visible middle.
                if (featured) {
                    // a "PLAY" ribbon across the top corner
                    p.save();
                    p.setClipPath(face);
                    p.translate(in.right() - 70, in.top() + 70);
                    p.rotate(45);
                    const QRectF band(-150, -26, 300, 52);
                    p.fillRect(band, vertical(band, QColor(240, 50, 50), QColor(150, 0, 10)));
                    p.fillRect(QRectF(band.left(), band.top(), band.width(), 4), kGold);
                    p.fillRect(QRectF(band.left(), band.bottom() - 4, band.width(), 4), kGold);
                    text(p, QStringLiteral("PLAY"), band.adjusted(90, 8, -90, -8), 34, 800, QColor(255, 255, 255),
                         QColor(80, 0, 0), 1.5, Qt::AlignCenter, false);
                    p.restore();
                }
                // The gloss comes last, over the emblem, plate and ribbon.
                gloss(p, face, 0.25);
            }};
}

Picture frameButton(int number, const QString &label, QPainterPath (*icon)(const QRectF &), QColor face, QColor dark)
{
    // Builds a 460x227 button named lobby/Frame <number>.png, with button rect (12,8,436,197). The
    // icon square is 0.56 of that height (about 110 px), placed 0.22h from the left. The label box
    // runs from 0.12h right of the icon to 0.18h short of the right edge, and lies level with the
    // icon, from 0.22h to 0.78h. icon is called without a null check whenever the picture is
    // painted.
    return {QStringLiteral("lobby/Frame %1.png").arg(number), {460, 227}, [=](QPainter &p, const QSizeF &s) {
                const QRectF r(12, 8, s.width() - 24, s.height() - 22);
                button(p, r, 36, face, dark, 10);
                const qreal iconSize = r.height() * 0.56;
                const QRectF ib(r.left() + r.height() * 0.22, r.center().y() - iconSize / 2, iconSize, iconSize);
                const QPainterPath ic = icon(ib);
                shadow(p, ic, {0, 3}, 4, QColor(0, 0, 0, 170));
                p.fillPath(ic, goldGradient(ib));
                p.strokePath(ic, QPen(QColor(90, 60, 0), 1.5));
                const QRectF tb(ib.right() + r.height() * 0.12, r.top() + r.height() * 0.22,
                                r.right() - ib.right() - r.height() * 0.3, r.height() * 0.56);
                text(p, label, tb, r.height() * 0.3, 800, QColor(255, 255, 255), QColor(0, 0, 0, 150), 2);
            }};
}

} // namespace

std::vector<Picture> lobbyPictures()
{
    // The catalogue order follows the push_back calls, and every path here is under lobby/.
    std::vector<Picture> out;

    out.push_back({QStringLiteral("lobby/lobby_bg.png"), {1920, 1080}, [](QPainter &p, const QSizeF &s) {
                       const qreal w = s.width();
                       const qreal h = s.height();
                       // Radial green centred slightly above the middle, with a radius of 0.7w.
                       QRadialGradient bg(QPointF(w * 0.5, h * 0.45), w * 0.7);
                       bg.setColorAt(0, QColor(22, 110, 60));
                       bg.setColorAt(0.55, QColor(9, 66, 36));
                       bg.setColorAt(1, QColor(2, 24, 13));
                       p.fillRect(QRectF(0, 0, w, h), bg);
                       // diamond lattice
                       p.setPen(QPen(QColor(255, 220, 130, 16), 2));
                       // The lattice is 96 px apart and unclipped, covering the whole picture.
                       // Lines start at x = -h so diagonals that begin off-screen cover the left
                       // edge.
                       for (qreal x = -h; x < w + h; x += 96) {
                           p.drawLine(QPointF(x, 0), QPointF(x + h, h));
                           p.drawLine(QPointF(x, h), QPointF(x + h, 0));
                       }
                       // light from the top
                       QRadialGradient light(QPointF(w * 0.5, -h * 0.1), h * 0.9);
                       light.setColorAt(0, QColor(255, 230, 150, 70));
                       light.setColorAt(1, QColor(255, 230, 150, 0));
                       p.fillRect(QRectF(0, 0, w, h), light);
                       // header band with gold trim
                       const QRectF header(0, 0, w, h * 0.12);
                       // The header covers the top 12 % and the footer the bottom 12.5 %. Each
                       // gold strip is 6 px, centred on its band's inner edge.
                       p.fillRect(header, vertical(header, QColor(4, 26, 14, 235), QColor(8, 44, 24, 220)));
                       p.fillRect(QRectF(0, header.bottom() - 3, w, 6), goldGradient(QRectF(0, header.bottom() - 3, w, 6)));
                       // footer band behind the lower row of buttons
                       const QRectF footer(0, h * 0.875, w, h * 0.125);
                       p.fillRect(footer, vertical(footer, QColor(8, 44, 24, 200), QColor(2, 18, 9, 240)));
                       p.fillRect(QRectF(0, footer.top() - 3, w, 6), goldGradient(QRectF(0, footer.top() - 3, w, 6)));
                       // vignette
                       QRadialGradient v(QPointF(w / 2, h / 2), w * 0.65);
                       // The vignette is drawn last, so it darkens the bands too. It stays clear
                       // up to 65 % of its 0.65w radius.
                       v.setColorAt(0.65, QColor(0, 0, 0, 0));
                       v.setColorAt(1, QColor(0, 0, 0, 130));
                       p.fillRect(QRectF(0, 0, w, h), v);
                   }});

    out.push_back({QStringLiteral("lobby/coin.png"), {130, 130}, [](QPainter &p, const QSizeF &s) {
                       // The centre is raised 2 px so the shadow, offset 3 px down, stays inside
                       // the 130-px picture. The radius is 0.44w ≈ 57.2.
                       const QPointF c(s.width() / 2, s.height() / 2 - 2);
                       const qreal r = s.width() * 0.44;
                       shadow(p, circle(c, r), {0, 3}, 4, QColor(0, 0, 0, 150));
                       QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.4);
                       g.setColorAt(0, kGoldLight);
                       g.setColorAt(0.5, kGold);
                       g.setColorAt(1, kGoldDark);
                       p.fillPath(circle(c, r), g);
                       p.strokePath(circle(c, r * 0.8), QPen(QColor(150, 100, 10), r * 0.06));
                       const QPainterPath st = star(c, r * 0.5, r * 0.22);
                       p.fillPath(st, vertical(st.boundingRect(), QColor(255, 250, 210), QColor(210, 150, 30)));
                       p.strokePath(st, QPen(QColor(140, 90, 10), 2));
                       gloss(p, circle(c, r), 0.4);
                   }});

    out.push_back({QStringLiteral("lobby/user.png"), {116, 130}, [](QPainter &p, const QSizeF &s) {
                       const QPointF c(s.width() / 2, s.height() / 2);
                       const qreal r = s.width() * 0.45;
                       roundButton(p, c, r, QColor(30, 120, 70), QColor(4, 40, 20), r * 0.12);
                       // Green disc of radius 0.45w (52.2 px). The person icon's 1.24r square
                       // reaches 0.66r above the centre but only 0.58r below, so the figure sits
                       // slightly high.
                       const QRectF ib(c.x() - r * 0.62, c.y() - r * 0.66, r * 1.24, r * 1.24);
                       p.fillPath(icons::person(ib), QColor(255, 245, 220));
                   }});

    out.push_back({QStringLiteral("lobby/title.png"), {1040, 260}, [](QPainter &p, const QSizeF &s) {
                       // 1040x260 title. The plate is 90 % wide and 66 % tall, at (52, 46.8, 936,
                       // 171.6). The hexagon's slanted ends are half the plate height wide, and
                       // the inner face is the hexagon scaled about the plate centre to 96 % by 84
                       // %.
                       const QRectF r(0, 0, s.width(), s.height());
                       // plate behind the words
                       const QRectF plate(r.width() * 0.05, r.height() * 0.18, r.width() * 0.9, r.height() * 0.66);
                       QPainterPath pp;
                       pp.moveTo(plate.left(), plate.center().y());
                       pp.lineTo(plate.left() + plate.height() * 0.5, plate.top());
                       pp.lineTo(plate.right() - plate.height() * 0.5, plate.top());
                       pp.lineTo(plate.right(), plate.center().y());
                       pp.lineTo(plate.right() - plate.height() * 0.5, plate.bottom());
                       pp.lineTo(plate.left() + plate.height() * 0.5, plate.bottom());
                       pp.closeSubpath();
                       shadow(p, pp, {0, 6}, 10, QColor(0, 0, 0, 170));
                       p.fillPath(pp, goldGradient(plate));
                       const QPainterPath inner = QTransform::fromTranslate(plate.center().x(), plate.center().y())
                                                      .scale(0.96, 0.84)
                                                      .translate(-plate.center().x(), -plate.center().y())
                                                      .map(pp);
                       p.fillPath(inner, vertical(plate, QColor(10, 70, 36), QColor(2, 26, 12)));
                       // The text box is inset 0.6 plate height (about 103 px) on each side to
                       // clear the stars at 0.36 plate height from each end. The left star's
                       // centre is at x ≈ 113.8, while the text box starts at 155.
                       goldText(p, QStringLiteral("KIV GAMES"), plate.adjusted(plate.height() * 0.6, plate.height() * 0.12,
                                                                               -plate.height() * 0.6, -plate.height() * 0.12),
                                plate.height() * 0.72);
                       for (qreal x : {plate.left() + plate.height() * 0.36, plate.right() - plate.height() * 0.36}) {
                           const QPainterPath st = star(QPointF(x, plate.center().y()), plate.height() * 0.16,
                                                        plate.height() * 0.07);
                           p.fillPath(st, goldGradient(st.boundingRect()));
                       }
                   }});

    out.push_back({QStringLiteral("lobby/power.png"), {152, 152}, [](QPainter &p, const QSizeF &s) {
                       // Red round button of radius 0.44w, with its centre raised 2 px like the
                       // coin. The power icon fills a 1.24r square.
                       const QPointF c(s.width() / 2, s.height() / 2 - 2);
                       const qreal r = s.width() * 0.44;
                       roundButton(p, c, r, QColor(214, 40, 40), QColor(110, 8, 12), r * 0.12);
                       const QPainterPath ic = icons::power(QRectF(c.x() - r * 0.62, c.y() - r * 0.62, r * 1.24, r * 1.24));
                       shadow(p, ic, {0, 2}, 3, QColor(0, 0, 0, 160));
                       p.fillPath(ic, QColor(255, 255, 255));
                   }});

    // Each tile call gives: the file name, the plate label, the face gradient's centre and edge
    // colours, the emblem function, and the featured flag, which is true only for kivtarget.
    out.push_back(tile(QStringLiteral("andarbahar"), QStringLiteral("ANDAR BAHAR"), QColor(150, 30, 50),
                       QColor(50, 6, 16), emblemAndarBahar, false));
    out.push_back(tile(QStringLiteral("bingo"), QStringLiteral("BINGO"), QColor(40, 90, 190), QColor(8, 24, 70),
                       emblemBingo, false));
    out.push_back(tile(QStringLiteral("keno"), QStringLiteral("KENO"), QColor(120, 50, 170), QColor(36, 10, 60),
                       emblemKeno, false));
    out.push_back(tile(QStringLiteral("dragontiger"), QStringLiteral("DRAGON TIGER"), QColor(60, 60, 70),
                       QColor(14, 12, 16), emblemDragonTiger, false));
    out.push_back(tile(QStringLiteral("moneywheel"), QStringLiteral("MONEY WHEEL"), QColor(20, 140, 150),
                       QColor(4, 40, 50), emblemMoneyWheel, false));
    out.push_back(tile(QStringLiteral("kivtarget"), QStringLiteral("KIV TARGET"), QColor(40, 170, 80),
                       QColor(4, 50, 22), emblemKivTarget, true));
    out.push_back(tile(QStringLiteral("sorat"), QStringLiteral("SORAT"), QColor(220, 120, 30), QColor(90, 30, 4),
                       emblemSorat, false));
    out.push_back(tile(QStringLiteral("american"), QStringLiteral("AMERICAN ROULETTE"), QColor(150, 20, 20),
                       QColor(40, 4, 4), emblemAmerican, false));

    const QColor green(24, 120, 64), greenDark(4, 44, 22);
    const QColor red(170, 30, 40), redDark(70, 6, 12);
    const QColor blue(30, 90, 170), blueDark(8, 30, 76);
    // Frame numbers 73 to 80 give the file names. The DAILY\nBONUS label holds a newline and is
    // passed to text() as it stands.
    out.push_back(frameButton(73, QStringLiteral("PROFILE"), icons::person, green, greenDark));
    out.push_back(frameButton(74, QStringLiteral("HISTORY"), icons::clock, green, greenDark));
    out.push_back(frameButton(75, QStringLiteral("RULES"), icons::book, green, greenDark));
    out.push_back(frameButton(76, QStringLiteral("SETTINGS"), icons::gear, green, greenDark));
    out.push_back(frameButton(77, QStringLiteral("HELP"), icons::question, green, greenDark));
    out.push_back(frameButton(78, QStringLiteral("DAILY\nBONUS"), icons::gift, red, redDark));
    out.push_back(frameButton(79, QStringLiteral("RANKING"), icons::podium, blue, blueDark));
    out.push_back(frameButton(80, QStringLiteral("EVENTS"), icons::cup, red, redDark));

    // Inert button of the game's top bar: an information badge.
    out.push_back({QStringLiteral("lobby/Frame 83.png"), {104, 104}, [](QPainter &p, const QSizeF &s) {
                       // 104-px badge with radius 0.43w (about 44.7 px) and its centre raised 2
                       // px. The info icon fills a 1.2r square.
                       const QPointF c(s.width() / 2, s.height() / 2 - 2);
                       const qreal r = s.width() * 0.43;
                       roundButton(p, c, r, QColor(30, 90, 170), QColor(8, 30, 76), r * 0.13);
                       const QPainterPath ic = icons::info(QRectF(c.x() - r * 0.6, c.y() - r * 0.6, r * 1.2, r * 1.2));
                       shadow(p, ic, {0, 2}, 2, QColor(0, 0, 0, 160));
                       p.fillPath(ic, QColor(255, 255, 255));
                   }});
    return out;
}
