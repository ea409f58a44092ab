/*
 * Builds the game screen's still pictures as catalogue entries: a path, a pixel size and a paint
 * lambda that runs only when the caller hands it a painter and the size. The entries are pushed in
 * a fixed order: felt background, two title layers, top-bar badges, countdown dial, ten winner
 * cards, multiplier marks, chips, bin, number button, value panels and the red button. Helpers in
 * the anonymous namespace hold geometry that several entries share. The title plate, bulb
 * positions and title text box are given in fractions of the picture, so the two title layers
 * place bulbs and text by one rule at their own sizes. The chip entries come from the kChips
 * table, one picture per row.
 */
#include "art.h"
#include "pictures.h"

#include <QRadialGradient>
#include <QtMath>

using namespace art;

namespace {

// One row of the chip table: the value that is printed on the chip and used in its file name, plus
// the three colours chip() paints with.
struct ChipStyle
{
    int value;
    // Base colour of the body and inner disc; chip() derives lighter and darker shades of it for
    // the radial gradients.
    QColor face;
    QColor ink;
    QColor insert; // the edge inserts
};

// Distinct colours, readable values.
const ChipStyle kChips[] = {
    {1, QColor(236, 236, 240), QColor(30, 30, 40), QColor(40, 110, 210)},
    {10, QColor(30, 100, 210), QColor(255, 255, 255), QColor(255, 255, 255)},
    {25, QColor(40, 170, 80), QColor(255, 255, 255), QColor(255, 255, 255)},
    {50, QColor(240, 130, 20), QColor(255, 255, 255), QColor(255, 255, 255)},
    {100, QColor(32, 32, 38), QColor(255, 255, 255), QColor(232, 180, 54)},
    {500, QColor(130, 50, 190), QColor(255, 255, 255), QColor(255, 255, 255)},
    {1000, QColor(240, 200, 40), QColor(60, 30, 0), QColor(180, 20, 30)},
    {5000, QColor(200, 24, 40), QColor(255, 255, 255), QColor(250, 220, 120)},
};

// Paints a chip into the square picture: shaded body, eight edge inserts, an inner disc with a
// dashed ring, then the value. The radius is 0.47 of the width, so on the 172-pixel chips r is
// about 80.8 and the inner disc radius ir = 0.66r is about 53.4. Only s.width() sets the scale, so
// a taller picture would centre the chip vertically without fitting it to the height.
void chip(QPainter &p, const QSizeF &s, const ChipStyle &st)
{
    const QPointF c(s.width() / 2, s.height() / 2);
    const qreal r = s.width() * 0.47;
    shadow(p, circle(c, r), {0, r * 0.04}, r * 0.06, QColor(0, 0, 0, 170));
    // The gradient centre sits up and left of the middle, so the chip looks lit from the top left;
    // with radius 1.5r even the far edge (about 1.46r away) stays short of the darkest stop.
    QRadialGradient body(c - QPointF(r * 0.3, r * 0.35), r * 1.5);
    body.setColorAt(0, st.face.lighter(125));
    body.setColorAt(0.6, st.face);
    body.setColorAt(1, st.face.darker(170));
    p.fillPath(circle(c, r), body);
    // edge inserts
    const QRectF outer(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const QRectF inner(c.x() - r * 0.76, c.y() - r * 0.76, r * 1.52, r * 1.52);
    // Eight inserts, one every 45 degrees. a0 = i*45 - 10 with a 20-degree sweep centres insert i
    // on i*45; insert 0, for example, spans -10 to 10 degrees. Each piece runs along the outer
    // arc, then back along the inner arc (0.76r) the opposite way, so closing the subpath makes
    // one ring sector.
    for (int i = 0; i < 8; ++i) {
        const qreal a0 = i * 45.0 - 10;
        QPainterPath seg;
        seg.arcMoveTo(outer, a0);
        seg.arcTo(outer, a0, 20);
        seg.arcTo(inner, a0 + 20, -20);
        seg.closeSubpath();
        p.fillPath(seg, st.insert);
    }
    // The dark rim line is drawn after the inserts and half a pixel inside r, so it sits over
    // their outer ends.
    p.strokePath(circle(c, r - 0.5), QPen(QColor(0, 0, 0, 90), 2));
    // inner disc with a dashed ring
    const qreal ir = r * 0.66;
    QRadialGradient disc(c - QPointF(ir * 0.3, ir * 0.3), ir * 1.5);
    disc.setColorAt(0, st.face.lighter(135));
    disc.setColorAt(1, st.face.darker(115));
    p.fillPath(circle(c, ir), disc);
    // Qt measures dash lengths in pen widths, so the 2.5/1.6 pattern scales with the chip because
    // the pen width is 0.045r.
    QPen dash(st.insert, r * 0.045);
    dash.setDashPattern({2.5, 1.6});
    p.strokePath(circle(c, ir * 0.93), dash);
    p.strokePath(circle(c, ir), QPen(QColor(0, 0, 0, 60), 1.5));
    const QString label = QString::number(st.value);
    // The text box is 1.56ir wide and ir tall around the centre, which keeps four-digit values
    // such as 5000 within the inner disc.
    const QRectF tb(c.x() - ir * 0.78, c.y() - ir * 0.5, ir * 1.56, ir * 1.0);
    // The outline contrasts with the ink. White ink (lightness 255) gets a translucent black
    // outline, and chip 1's dark ink (lightness 35) gets a translucent white one.
    const QColor outline = st.ink.lightness() > 128 ? QColor(0, 0, 0, 190) : QColor(255, 255, 255, 150);
    text(p, label, tb, ir * 0.95, 800, st.ink, outline, r * 0.03, Qt::AlignCenter, false);
    gloss(p, circle(c, r), 0.3);
}

// A value display: a dark window for the value on top, a label plate below.
Picture valuePanel(const QString &file, const QString &label, QPainterPath (*icon)(const QRectF &))
{
    // Returns a 434x238 panel under green_game/options/. The lambda copies label and the icon
    // function pointer, so the Picture outlives the caller's arguments. icon is called without a
    // null check each time the picture is painted. Traced at this size: frame (6,4,422,226), face
    // `in` (13,11,408,212), and a value window 384 wide and 95.2 tall (0.40 of 238) ending at y
    // 112.2.
    return {QStringLiteral("green_game/options/") + file, {434, 238}, [=](QPainter &p, const QSizeF &s) {
                // The bottom inset (8) is larger than the top inset (4), which leaves room for the
                // shadow offset 5 px downward.
                const QRectF r(6, 4, s.width() - 12, s.height() - 12);
                const QPainterPath outer = roundRect(r, 30);
                shadow(p, outer, {0, 5}, 7, QColor(0, 0, 0, 170));
                p.fillPath(outer, goldGradient(r));
                const QRectF in = r.adjusted(7, 7, -7, -7);
                const QPainterPath face = roundRect(in, 24);
                p.fillPath(face, vertical(in, QColor(22, 110, 56), QColor(4, 40, 20)));
                // value window: top 44 % of the picture, where the value text sits
                const QRectF win(in.left() + 12, in.top() + 6, in.width() - 24, s.height() * 0.40);
                const QPainterPath wp = roundRect(win, 16);
                p.fillPath(wp, vertical(win, QColor(0, 0, 0, 230), QColor(10, 30, 18, 230)));
                p.strokePath(wp, QPen(QColor(232, 180, 54, 160), 2.5));
                gloss(p, wp, 0.15);
                // label with icon
                const QRectF lab(in.left() + 14, win.bottom() + 10, in.width() - 28, in.bottom() - win.bottom() - 18);
                // The icon square is 80 % of the strip height (about 74 px) and is centred
                // vertically in the strip. The label starts 8 px to its right, with a font size of
                // 0.62 of the strip height (about 57.5).
                const qreal is = lab.height() * 0.8;
                const QRectF ib(lab.left() + 8, lab.center().y() - is / 2, is, is);
                const QPainterPath ic = icon(ib);
                p.fillPath(ic, goldGradient(ib));
                goldText(p, label, QRectF(ib.right() + 8, lab.top() + 6, lab.right() - ib.right() - 16, lab.height() - 10),
                         lab.height() * 0.62);
                // The gloss over the whole face comes last, so it lies over the window, icon and
                // label.
                gloss(p, face, 0.2);
            }};
}

// Balance icon: a disc of radius 0.45 of the box width with a star subtracted, so filling the path
// leaves the star as a see-through hole.
QPainterPath coinIcon(const QRectF &b)
{
    QPainterPath p = circle(b.center(), b.width() * 0.45);
    p = p.subtracted(star(b.center(), b.width() * 0.28, b.width() * 0.12));
    return p;
}

// Total-bet icon: three bars, each 0.2 of the box tall, with tops at 0.58, 0.36 and 0.14 of the
// height, so a 0.02 gap separates them. simplified() returns the three subpaths as one outline for
// a single fill.
QPainterPath chipsIcon(const QRectF &b)
{
    QPainterPath p;
    for (int i = 0; i < 3; ++i)
        p.addRoundedRect(QRectF(b.left() + b.width() * 0.1, b.top() + b.height() * (0.58 - i * 0.22), b.width() * 0.8,
                                b.height() * 0.2),
                         b.height() * 0.1, b.height() * 0.1);
    return p.simplified();
}

// Win icon. Only the width is read, so it relies on a square box, like those valuePanel builds.
QPainterPath starIcon(const QRectF &b)
{
    return star(b.center(), b.width() * 0.5, b.width() * 0.22);
}

// Geometry shared by the two title pictures, in fractions of the picture.
QPainterPath titlePlate(const QSizeF &s)
{
    // Hexagonal plate with pointed ends at 1 % and 99 % of the width on the middle line, and a
    // flat top and bottom at 6 % and 94 % of the height. Because it is built from fractions, the
    // shape fits whatever size it is given.
    const qreal w = s.width();
    const qreal h = s.height();
    QPainterPath p;
    p.moveTo(w * 0.01, h * 0.5);
    p.lineTo(w * 0.045, h * 0.06);
    p.lineTo(w * 0.955, h * 0.06);
    p.lineTo(w * 0.99, h * 0.5);
    p.lineTo(w * 0.955, h * 0.94);
    p.lineTo(w * 0.045, h * 0.94);
    p.closeSubpath();
    return p;
}

QRectF titleTextBox(const QSizeF &s)
{
    // The middle 60 % of the picture in both directions. Both title layers lay out kTitle in this
    // box.
    return QRectF(s.width() * 0.2, s.height() * 0.2, s.width() * 0.6, s.height() * 0.6);
}

// Returns 62 bulb centres: 30 on a top row at 17 % of the height, 30 on a bottom row at 83 %, then
// one near each pointed end. 0.86 * i is a double before the division by n - 1, so nothing is
// truncated. On the 1882-wide title, x runs from about 131.7 to 1750.3 in steps of about 55.8.
std::vector<QPointF> bulbs(const QSizeF &s)
{
    std::vector<QPointF> out;
    const qreal w = s.width();
    const qreal h = s.height();
    const int n = 30;
    for (int i = 0; i < n; ++i) {
        const qreal x = w * (0.07 + 0.86 * i / (n - 1));
        out.emplace_back(x, h * 0.17);
        out.emplace_back(x, h * 0.83);
    }
    // The two end bulbs sit on the middle line at 4.5 % and 95.5 % of the width, inside the
    // plate's pointed ends at 1 % and 99 %.
    for (qreal side : {0.045, 0.955})
        out.emplace_back(w * side, h * 0.5);
    return out;
}

// Both title layers draw this same string, so the lit text and the plate text match.
const QString kTitle = QStringLiteral("KIV TARGET");

} // namespace

// Each entry is a path relative to the asset root, a size and a paint lambda; nothing is painted
// here. The catalogue order follows the push_back calls.
std::vector<Picture> gamePictures()
{
    std::vector<Picture> out;

    out.push_back({QStringLiteral("green_game/bakcground.png"), {1920, 1080}, [](QPainter &p, const QSizeF &s) {
                       const qreal w = s.width();
                       const qreal h = s.height();
                       // The wheel spot is at half width and 0.47 of the height: 0.12 is the top
                       // bar's height, so the spot sits 0.35h below the bar, at (960, 507.6) on
                       // 1920x1080. The felt, rings and spotlight all centre on it. The rings use
                       // radii h*(0.18 + 0.055i) for i = 1..7 (253.8 to 610.2 px), with alpha 22 -
                       // 2i fading from 20 to 8 outward.
                       const QPointF wheel(w * 0.5, h * (0.12 + 0.35));
                       QRadialGradient felt(wheel, w * 0.62);
                       felt.setColorAt(0, QColor(30, 128, 68));
                       felt.setColorAt(0.5, QColor(12, 84, 44));
                       felt.setColorAt(1, QColor(3, 34, 18));
                       p.fillRect(QRectF(0, 0, w, h), felt);
                       // rings around the wheel spot
                       for (int i = 1; i <= 7; ++i)
                           p.strokePath(circle(wheel, h * (0.18 + i * 0.055)),
                                        QPen(QColor(255, 230, 150, 22 - i * 2), 3));
                       // spotlight on the wheel
                       QRadialGradient spot(wheel, h * 0.42);
                       spot.setColorAt(0, QColor(255, 240, 180, 60));
                       spot.setColorAt(1, QColor(255, 240, 180, 0));
                       // The spotlight is painted over the felt and rings and fades to transparent
                       // at 0.42h.
                       p.fillRect(QRectF(0, 0, w, h), spot);
                       // top bar
                       const QRectF top(0, 0, w, h * 0.12);
                       // The top bar is drawn after the felt and spotlight so it covers them. Its
                       // 6-px gold strip straddles the bar's bottom edge, 3 px on each side.
                       p.fillRect(top, vertical(top, QColor(2, 20, 10, 240), QColor(6, 40, 22, 230)));
                       p.fillRect(QRectF(0, top.bottom() - 3, w, 6), goldGradient(QRectF(0, top.bottom() - 3, w, 6)));
                       // a faint diamond weave in the felt
                       p.save();
                       // The clip limits the weave to the band from 0.12h to 0.82h, between the
                       // top bar and the wooden rail; restore drops the clip and pen afterwards.
                       // Lines start at x = -h, so 45-degree diagonals that begin left of the
                       // picture still cover its left part. The lines are 80 px apart.
                       p.setClipRect(QRectF(0, h * 0.12, w, h * 0.70));
                       p.setPen(QPen(QColor(255, 230, 150, 12), 2));
                       for (qreal x = -h; x < w + h; x += 80) {
                           p.drawLine(QPointF(x, 0), QPointF(x + h, h));
                           p.drawLine(QPointF(x, h), QPointF(x + h, 0));
                       }
                       p.restore();
                       // number row rail: dark polished wood
                       const QRectF bottom(0, h * 0.82, w, h * 0.18);
                       p.fillRect(bottom, vertical(bottom, QColor(48, 22, 8, 255), QColor(16, 7, 2, 255)));
                       // Wood grain: 60 S-shaped strokes with random height, amplitude, length,
                       // start and alpha, all drawn from one Rng seeded with a constant.
                       Rng grain(4242);
                       for (int i = 0; i < 60; ++i) {
                           const qreal y = bottom.top() + grain.range(4, bottom.height() - 2);
                           const qreal amp = grain.range(1.0, 5.0);
                           const qreal len = grain.range(400, 1400);
                           const qreal x0 = grain.range(-200, w);
                           QPainterPath line;
                           line.moveTo(x0, y);
                           // Control points at a third and two thirds of the length, offset by
                           // -amp and +amp, bend the stroke up and then down before it returns to
                           // y.
                           line.cubicTo(x0 + len * 0.33, y - amp, x0 + len * 0.66, y + amp, x0 + len, y);
                           p.strokePath(line, QPen(QColor(120, 60, 20, static_cast<int>(grain.range(10, 34))),
                                                   grain.range(1.0, 3.0)));
                       }
                       const QRectF rail(0, bottom.top() - 4, w, 8);
                       // An 8-px gold rail centred on the seam between the felt and the wood.
                       p.fillRect(rail, goldGradient(rail));
                       // side columns slightly darker, separating the panels from the wheel
                       QLinearGradient sides(QPointF(0, 0), QPointF(w, 0));
                       sides.setColorAt(0, QColor(0, 0, 0, 70));
                       sides.setColorAt(0.25, QColor(0, 0, 0, 0));
                       sides.setColorAt(0.75, QColor(0, 0, 0, 0));
                       sides.setColorAt(1, QColor(0, 0, 0, 70));
                       // The shade fills exactly the gap between the two gold strips: from 3 px
                       // below the top bar's edge to 4 px above the wood, hence the height
                       // bottom.top - top.bottom - 7. The gradient is darkest at both sides and
                       // clear from 25 % to 75 % of the width.
                       p.fillRect(QRectF(0, top.bottom() + 3, w, bottom.top() - top.bottom() - 7), sides);
                   }});

    // The title: the plate is always shown, the lit bulbs and the glow blink over it.
    out.push_back({QStringLiteral("green_game/rive/Frame 107.png"), {1882, 204}, [](QPainter &p, const QSizeF &s) {
                       // Unlit layer, 1882x204: gold plate, darker inset face, dim bulbs and gold
                       // title text.
                       const QPainterPath plate = titlePlate(s);
                       shadow(p, plate, {0, 4}, 6, QColor(0, 0, 0, 170));
                       p.fillPath(plate, goldGradient(plate.boundingRect()));
                       // The inset face is the plate scaled about the picture centre to 99.2 %
                       // width and 86 % height. That leaves a gold border of about 7.4 px at the
                       // points and about 12.6 px at the top and bottom at this size.
                       const QPainterPath inner = QTransform::fromTranslate(s.width() / 2, s.height() / 2)
                                                      .scale(0.992, 0.86)
                                                      .translate(-s.width() / 2, -s.height() / 2)
                                                      .map(plate);
                       p.fillPath(inner, vertical(inner.boundingRect(), QColor(8, 64, 32), QColor(2, 22, 10)));
                       for (const QPointF &b : bulbs(s)) {
                           QRadialGradient g(b, s.height() * 0.05);
                           g.setColorAt(0, QColor(140, 110, 60));
                           g.setColorAt(1, QColor(70, 50, 20));
                           // The pen is cleared so only the gradient brush fills each bulb. The
                           // radius is 0.035 of the height, about 7.1 px here.
                           p.setPen(Qt::NoPen);
                           p.setBrush(g);
                           p.drawEllipse(b, s.height() * 0.035, s.height() * 0.035);
                       }
                       goldText(p, kTitle, titleTextBox(s), s.height() * 0.6);
                   }});
    // Lit layer, 1882x210, with no plate: only haloed bulbs and glowing text. They are placed by
    // the same bulbs() and titleTextBox() fractions, applied to this height.
    out.push_back({QStringLiteral("green_game/rive/Frame 106.png"), {1882, 210}, [](QPainter &p, const QSizeF &s) {
                       for (const QPointF &b : bulbs(s)) {
                           // The halo has radius 0.1h (21 px here) and fades to transparent. The
                           // bright core goes on top at the unlit radius 0.035h, with its gradient
                           // centre offset up-left for a highlight.
                           QRadialGradient halo(b, s.height() * 0.1);
                           halo.setColorAt(0, QColor(255, 230, 120, 200));
                           halo.setColorAt(1, QColor(255, 200, 60, 0));
                           p.setPen(Qt::NoPen);
                           p.setBrush(halo);
                           p.drawEllipse(b, s.height() * 0.1, s.height() * 0.1);
                           QRadialGradient g(b - QPointF(s.height() * 0.01, s.height() * 0.01), s.height() * 0.04);
                           g.setColorAt(0, QColor(255, 255, 240));
                           g.setColorAt(1, QColor(255, 200, 60));
                           p.setBrush(g);
                           p.drawEllipse(b, s.height() * 0.035, s.height() * 0.035);
                       }
                       // The title is turned into a path (weight 800) so the glow and the gradient
                       // fill share one outline. The gradient runs top to bottom over the text's
                       // own bounds.
                       const QPainterPath t = textPath(kTitle, titleTextBox(s), s.height() * 0.6, 800);
                       glow(p, t, s.height() * 0.06, QColor(255, 230, 120, 230));
                       QLinearGradient g(t.boundingRect().topLeft(), t.boundingRect().bottomLeft());
                       g.setColorAt(0, QColor(255, 255, 235));
                       g.setColorAt(0.5, QColor(255, 236, 150));
                       g.setColorAt(1, QColor(255, 190, 60));
                       p.fillPath(t, g);
                   }});

    // Exit button of the top bar.
    out.push_back({QStringLiteral("green_game/Frame 84.png"), {138, 152}, [](QPainter &p, const QSizeF &s) {
                       // The button rect (8,8,122,132) leaves 12 px below it for the raised edge
                       // and shadow. The door icon is a square of 0.66 of the width (about 80.5
                       // px), centred on the rect.
                       const QRectF r(8, 8, s.width() - 16, s.height() - 20);
                       button(p, r, 24, QColor(210, 40, 40), QColor(100, 6, 10), 8);
                       const qreal is = r.width() * 0.66;
                       const QPainterPath ic = icons::exitDoor(QRectF(r.center().x() - is / 2, r.center().y() - is / 2, is, is));
                       shadow(p, ic, {0, 2}, 3, QColor(0, 0, 0, 160));
                       p.fillPath(ic, QColor(255, 255, 255));
                   }});

    // User badge; the id is written over its middle.
    out.push_back({QStringLiteral("green_game/USER.png"), {576, 108}, [](QPainter &p, const QSizeF &s) {
                       const QRectF r(6, 4, s.width() - 12, s.height() - 12);
                       // A pill shape: the corner radius is half the rect height, 96/2 = 48.
                       button(p, r, r.height() / 2, QColor(14, 80, 42), QColor(2, 26, 12), 6);
                       // The avatar disc's diameter is d = 96 - 20 = 76, and it sits 10 px in from
                       // the left end. The person icon is a 0.6d square placed 0.32d above the
                       // centre, so it is raised slightly within the disc.
                       const qreal d = r.height() - 20;
                       const QPointF c(r.left() + 10 + d / 2, r.center().y());
                       roundButton(p, c, d / 2, QColor(232, 180, 54), QColor(140, 90, 10), 3);
                       p.fillPath(icons::person(QRectF(c.x() - d * 0.3, c.y() - d * 0.32, d * 0.6, d * 0.6)),
                                  QColor(40, 24, 0));
                   }});

    // Countdown dial; the seconds are written over its middle.
    out.push_back({QStringLiteral("green_game/timer.png"), {368, 346}, [](QPainter &p, const QSizeF &s) {
                       const QPointF c(s.width() / 2, s.height() / 2);
                       // The radius comes from the smaller side (0.46 x 346 ≈ 159.2), so the dial
                       // fits the non-square picture.
                       const qreal r = std::min(s.width(), s.height()) * 0.46;
                       shadow(p, circle(c, r), {0, 5}, 8, QColor(0, 0, 0, 170));
                       p.fillPath(circle(c, r), goldGradient(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r)));
                       const qreal ir = r * 0.86;
                       QRadialGradient face(c - QPointF(0, ir * 0.3), ir * 1.3);
                       face.setColorAt(0, QColor(20, 90, 50));
                       face.setColorAt(1, QColor(1, 16, 8));
                       p.fillPath(circle(c, ir), face);
                       // Sixty ticks, one every 6 degrees. Every fifth tick (12 in all) is longer
                       // (0.14ir against 0.06ir), thicker and gold. Every tick ends at 0.94ir and
                       // runs inward.
                       for (int i = 0; i < 60; ++i) {
                           const qreal a = qDegreesToRadians(i * 6.0);
                           const qreal len = (i % 5 == 0) ? ir * 0.14 : ir * 0.06;
                           const QPointF o(c.x() + std::cos(a) * ir * 0.94, c.y() + std::sin(a) * ir * 0.94);
                           const QPointF in(c.x() + std::cos(a) * (ir * 0.94 - len), c.y() + std::sin(a) * (ir * 0.94 - len));
                           p.setPen(QPen(i % 5 == 0 ? kGold : QColor(200, 170, 90, 160), i % 5 == 0 ? 4 : 2,
                                         Qt::SolidLine, Qt::RoundCap));
                           p.drawLine(in, o);
                       }
                       p.strokePath(circle(c, ir * 0.62), QPen(QColor(232, 180, 54, 90), 2));
                       gloss(p, circle(c, ir), 0.18);
                   }});

    // The winner picture for each number.
    for (int n = 0; n < 10; ++n) {
        // Ten winner cards for numbers 0 to 9. n is captured by value, so each lambda keeps its
        // own number. On 538x388 the face `in` is (17,15,504,352).
        out.push_back({QStringLiteral("green_game/lastwin/last win %1.png").arg(n), {538, 388},
                       [n](QPainter &p, const QSizeF &s) {
                           const QRectF r(8, 6, s.width() - 16, s.height() - 18);
                           const QPainterPath outer = roundRect(r, 34);
                           glow(p, outer, 12, QColor(255, 210, 80, 170));
                           shadow(p, outer, {0, 6}, 8, QColor(0, 0, 0, 170));
                           p.fillPath(outer, goldGradient(r));
                           const QRectF in = r.adjusted(9, 9, -9, -9);
                           const QPainterPath face = roundRect(in, 26);
                           QRadialGradient g(in.center(), in.width() * 0.6);
                           g.setColorAt(0, QColor(24, 110, 58));
                           g.setColorAt(1, QColor(2, 28, 12));
                           p.fillPath(face, g);
                           p.save();
                           p.setClipPath(face);
                           const QPointF rc(in.center().x(), in.top() + in.height() * 0.62);
                           // Eighteen translucent wedges, one every 20 degrees and each 8 wide, on
                           // a 500-radius circle around the disc centre. The clip to the face
                           // trims them.
                           for (int i = 0; i < 18; ++i) {
                               QPainterPath ray;
                               ray.moveTo(rc);
                               ray.arcTo(QRectF(rc.x() - 500, rc.y() - 500, 1000, 1000), i * 20.0, 8);
                               ray.closeSubpath();
                               p.fillPath(ray, QColor(255, 230, 150, 22));
                           }
                           p.restore();
                           goldText(p, QStringLiteral("WINNER"),
                                    QRectF(in.left() + 30, in.top() + 8, in.width() - 60, in.height() * 0.24),
                                    in.height() * 0.2);
                           // The digit disc's radius dr is 0.33 of the face height (about 116.2
                           // px), centred just below the ray centre. The stars at 1.75dr on either
                           // side land at x ≈ 65.7 and 472.3, inside the face edges at 17 and 521.
                           const qreal dr = in.height() * 0.33;
                           const QPointF dc(rc.x(), rc.y() + in.height() * 0.02);
                           roundButton(p, dc, dr, wheelColour(n).lighter(115), wheelColour(n).darker(200), dr * 0.1);
                           text(p, QString::number(n), QRectF(dc.x() - dr * 0.7, dc.y() - dr * 0.7, dr * 1.4, dr * 1.4),
                                dr * 1.25, 800, QColor(255, 255, 255), QColor(0, 0, 0, 170), dr * 0.04);
                           for (qreal side : {-1.0, 1.0}) {
                               const QPainterPath st =
                                   star(QPointF(dc.x() + side * dr * 1.75, dc.y()), dr * 0.34, dr * 0.14);
                               p.fillPath(st, goldGradient(st.boundingRect()));
                           }
                       }});
    }

    // Multiplier marks of the last-ten strip.
    auto multiplier = [](const QString &file, const QString &label, QColor col) {
        // 30x30 marks: a gold disc of radius 0.48 of the width (14.4 px), with a coloured disc at
        // 0.84 of that radius and a label sized to r.
        return Picture{QStringLiteral("green_game/options/") + file, {30, 30}, [=](QPainter &p, const QSizeF &s) {
                           const QPointF c(s.width() / 2, s.height() / 2);
                           const qreal r = s.width() * 0.48;
                           p.fillPath(circle(c, r), goldGradient(QRectF(0, 0, s.width(), s.height())));
                           QRadialGradient g(c - QPointF(0, r * 0.3), r * 1.2);
                           g.setColorAt(0, col.lighter(140));
                           g.setColorAt(1, col.darker(150));
                           p.fillPath(circle(c, r * 0.84), g);
                           text(p, label, QRectF(c.x() - r * 0.72, c.y() - r * 0.5, r * 1.44, r * 1.0), r * 1.0, 800,
                                QColor(255, 255, 255), Qt::transparent, 0, Qt::AlignCenter, false);
                       }};
    };
    out.push_back(multiplier(QStringLiteral("2xa.png"), QStringLiteral("2X"), QColor(230, 120, 10)));
    out.push_back(multiplier(QStringLiteral("4xa.png"), QStringLiteral("4X"), QColor(200, 20, 120)));

    // One chip picture per kChips row, named by value (chip1.png to chip5000.png). The row is
    // copied into the lambda.
    for (const ChipStyle &st : kChips) {
        out.push_back({QStringLiteral("green_game/chips/chip%1.png").arg(st.value), {172, 172},
                       [st](QPainter &p, const QSizeF &s) { chip(p, s, st); }});
    }

    // Clear-chip bin.
    out.push_back({QStringLiteral("green_game/bin.png"), {166, 172}, [](QPainter &p, const QSizeF &s) {
                       const QPointF c(s.width() / 2, s.height() / 2);
                       const qreal r = s.width() * 0.46;
                       // The disc radius is 0.46 of the width (about 76.4 px). The bin icon square
                       // is 1.15r (about 87.8 px) and is centred on the disc.
                       roundButton(p, c, r, QColor(60, 60, 70), QColor(14, 14, 18), r * 0.1);
                       const qreal is = r * 1.15;
                       const QPainterPath ic = icons::bin(QRectF(c.x() - is / 2, c.y() - is / 2, is, is));
                       shadow(p, ic, {0, 2}, 3, QColor(0, 0, 0, 170));
                       p.fillPath(ic, QColor(250, 250, 250));
                   }});

    // Number button face; the number and the stake are written over it.
    out.push_back({QStringLiteral("green_game/butonn green.png"), {322, 302}, [](QPainter &p, const QSizeF &s) {
                       // Face rect (8,6,306,286). The faint ring inset 22 px frames the area where
                       // the number and stake are written.
                       const QRectF r(8, 6, s.width() - 16, s.height() - 16);
                       button(p, r, 34, QColor(34, 160, 76), QColor(4, 60, 24), 9);
                       const QRectF in = r.adjusted(22, 22, -22, -22);
                       p.strokePath(roundRect(in, 22), QPen(QColor(255, 230, 150, 60), 3));
                   }});

    // The three panels differ only in file, label and icon function.
    out.push_back(valuePanel(QStringLiteral("balance.png"), QStringLiteral("BALANCE"), coinIcon));
    out.push_back(valuePanel(QStringLiteral("totalbet.png"), QStringLiteral("TOTAL BET"), chipsIcon));
    out.push_back(valuePanel(QStringLiteral("winning.png"), QStringLiteral("WIN"), starIcon));

    // Red action button; the label is written over it.
    out.push_back({QStringLiteral("green_game/options/Button red.png"), {470, 140}, [](QPainter &p, const QSizeF &s) {
                       // Another pill: the radius is half the 124-px height.
                       const QRectF r(8, 5, s.width() - 16, s.height() - 16);
                       button(p, r, r.height() / 2, QColor(214, 36, 40), QColor(100, 4, 10), 8);
                   }});
    return out;
}
