/*
 * Draws the sign-in screen's still images and the frames of its looping opening animation.
 * loginPictures returns Picture entries, each pairing an output path and pixel size with a lambda
 * that paints into a painter of that size. The three panel buttons share labelButton, so only
 * their label and colours differ. openingFrame paints one frame from its index within count. The
 * background, rays, panel shade and title shapes stay fixed, while the wheel angle, sparkle
 * brightness and title glow follow phase, so the last frame leads smoothly back into the first.
 */
#include "art.h"
#include "pictures.h"

#include <QRadialGradient>
#include <QtMath>

using namespace art;

namespace {

// Lays out a pill button with its label inside it. For a 538x152 image, m is 15.2 and r is (15.2,
// 9.12, 507.6, 121.6). The corner radius of 60.8 is half the height, which gives round ends. The
// label box is inset about 48.6 px at each side, and the font is about 55.9 px.
void labelButton(QPainter &p, const QSizeF &s, const QString &label, const QColor &face, const QColor &dark,
                 const QColor &ink, const QColor &inkOutline)
{
    // The top margin is only 0.6 m against a full m at the bottom, so the button sits slightly
    // above centre.
    const qreal m = s.height() * 0.1;
    const QRectF r(m, m * 0.6, s.width() - 2 * m, s.height() - 2 * m);
    button(p, r, r.height() / 2, face, dark, r.height() * 0.08);
    const QRectF tb = r.adjusted(r.height() * 0.4, r.height() * 0.18, -r.height() * 0.4, -r.height() * 0.16);
    text(p, label, tb, r.height() * 0.46, 800, ink, inkOutline, r.height() * 0.03);
}

} // namespace

std::vector<Picture> loginPictures()
{
    std::vector<Picture> out;

    // Close button of the sign-in screen: a red round button with a white cross.
    out.push_back({QStringLiteral("green_game/CLOSE.png"), {128, 128}, [](QPainter &p, const QSizeF &s) {
                       // The centre is raised 2 px. With a 128 px image the radius is 56.32, and
                       // the cross spans 1.5 r, about 84.5 px.
                       const QPointF c(s.width() / 2, s.height() / 2 - 2);
                       const qreal r = s.width() * 0.44;
                       roundButton(p, c, r, QColor(214, 40, 40), QColor(110, 8, 12), r * 0.12);
                       const QPainterPath x = icons::cross(QRectF(c.x() - r * 0.75, c.y() - r * 0.75, r * 1.5, r * 1.5));
                       // The shadow is painted first so the white cross covers it.
                       shadow(p, x, {0, 2}, 3, QColor(0, 0, 0, 160));
                       p.fillPath(x, QColor(255, 255, 255));
                   }});

    // Remember-me box: an empty, gold-rimmed square.
    out.push_back({QStringLiteral("login/empty box.png"), {96, 96}, [](QPainter &p, const QSizeF &s) {
                       // The insets are 8 px at the sides, 6 px at the top and 10 px at the
                       // bottom, so the rect ends at y 86 and the 3 px downward shadow stays
                       // inside the 96 px image.
                       const QRectF r(8, 6, s.width() - 16, s.height() - 16);
                       const QPainterPath outer = roundRect(r, 14);
                       shadow(p, outer, {0, 3}, 5, QColor(0, 0, 0, 150));
                       p.fillPath(outer, goldGradient(r));
                       // The inner well is inset 7 px with a smaller radius, so the gold rim stays
                       // about the same width around the corners.
                       const QRectF in = r.adjusted(7, 7, -7, -7);
                       const QPainterPath inner = roundRect(in, 9);
                       p.fillPath(inner, vertical(in, QColor(4, 30, 16), QColor(12, 70, 38)));
                       p.strokePath(inner, QPen(QColor(0, 0, 0, 120), 3));
                   }});

    // Tick shown over the box while remembering is on.
    out.push_back({QStringLiteral("login/tick.png"), {84, 84}, [](QPainter &p, const QSizeF &s) {
                       const QPainterPath t = icons::tick(QRectF(4, 4, s.width() - 8, s.height() - 8));
                       // The order is glow, then stroke, then fill. The fill covers the inner half
                       // of the stroke, so only the outer half shows as a dark edge.
                       glow(p, t, 6, QColor(120, 255, 140, 200));
                       QPen pen(QColor(10, 60, 20), 4);
                       pen.setJoinStyle(Qt::RoundJoin);
                       p.strokePath(t, pen);
                       p.fillPath(t, vertical(t.boundingRect(), QColor(190, 255, 170), QColor(40, 190, 70)));
                   }});

    // Labels of the remember row.
    out.push_back({QStringLiteral("login/Frame 65.png"), {384, 80}, [](QPainter &p, const QSizeF &s) {
                       // Left-aligned, while the matching "Forgot password?" label is
                       // right-aligned.
                       text(p, QStringLiteral("Remember me"), QRectF(4, 8, s.width() - 8, s.height() - 16),
                            s.height() * 0.62, 700, QColor(255, 244, 214), QColor(30, 20, 0, 200), 2,
                            Qt::AlignLeft | Qt::AlignVCenter);
                   }});
    out.push_back({QStringLiteral("login/Frame 66.png"), {460, 80}, [](QPainter &p, const QSizeF &s) {
                       // The box is 22 px shorter than the image, leaving room below the text for
                       // the underline.
                       const QRectF box(4, 6, s.width() - 8, s.height() - 22);
                       const QPainterPath t = textPath(QStringLiteral("Forgot password?"), box, s.height() * 0.6, 700,
                                                       Qt::AlignRight | Qt::AlignVCenter);
                       shadow(p, t, {0, 2}, 3, QColor(0, 0, 0, 170));
                       p.fillPath(t, goldGradient(t.boundingRect()));
                       const QRectF b = t.boundingRect();
                       // The underline follows the text's own bounding width, not the box's, and
                       // starts 6 px below the glyphs.
                       const QRectF line(b.left(), b.bottom() + 6, b.width(), 4);
                       p.fillRect(line, kGold);
                   }});

    // The three buttons of the sign-in panel.
    out.push_back({QStringLiteral("login/login.png"), {538, 152}, [](QPainter &p, const QSizeF &s) {
                       labelButton(p, s, QStringLiteral("LOGIN"), QColor(250, 196, 48), QColor(176, 102, 6), kInk,
                                   QColor(255, 240, 190, 120));
                   }});
    out.push_back({QStringLiteral("login/Register.png"), {538, 152}, [](QPainter &p, const QSizeF &s) {
                       labelButton(p, s, QStringLiteral("REGISTER"), QColor(30, 150, 80), QColor(6, 64, 30),
                                   QColor(255, 255, 255), QColor(0, 40, 10));
                   }});
    out.push_back({QStringLiteral("login/Contact Us.png"), {538, 152}, [](QPainter &p, const QSizeF &s) {
                       labelButton(p, s, QStringLiteral("CONTACT US"), QColor(28, 110, 170), QColor(8, 40, 86),
                                   QColor(255, 255, 255), QColor(0, 20, 50));
                   }});
    return out;
}

QImage openingFrame(int index, int count, QSize size)
{
    // The image starts uninitialised. The opaque background fill below covers every pixel before
    // anything else is drawn.
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    const qreal w = size.width();
    const qreal h = size.height();
    // count must be nonzero. Indices 0 to count-1 give a phase in [0, 1).
    const qreal phase = qreal(index) / count; // 0..1, loops
    QPainter p(&img);
    setup(p);

    // Felt with a light above the sign-in panel.
    QRadialGradient bg(QPointF(w * 0.5, h * 0.28), w * 0.75);
    bg.setColorAt(0, QColor(26, 120, 64));
    bg.setColorAt(0.45, QColor(10, 70, 38));
    bg.setColorAt(1, QColor(2, 22, 12));
    p.fillRect(img.rect(), bg);

    // Rays of light; they stand still so that the frames differ only where
    // something moves, which keeps the GIF small.
    p.save();
    // The origin lies below the bottom edge, so the rays fan upward into the frame.
    p.translate(w * 0.5, h * 1.05);
    p.rotate(7.5);
    for (int i = 0; i < 12; ++i) {
        QPainterPath ray;
        ray.moveTo(0, 0);
        // Each ray is a 7° wedge centred 15° from its neighbour. The 2.8w circle makes the wedges
        // reach past the frame edges.
        ray.arcTo(QRectF(-w * 1.4, -w * 1.4, w * 2.8, w * 2.8), 180 - i * 15.0 - 3.5, 7);
        ray.closeSubpath();
        QRadialGradient g(QPointF(0, 0), w * 1.3);
        g.setColorAt(0, QColor(255, 220, 120, 50));
        g.setColorAt(1, QColor(255, 220, 120, 0));
        p.fillPath(ray, g);
    }
    p.restore();

    // A large wheel rising behind the title; ten segments turn by one segment per loop.
    drawNumberWheel(p, QPointF(w * 0.5, h * 1.1), h * 0.52, phase * 36.0, false, 120);

    // A darker, soft backing where the sign-in panel stands, for contrast.
    {
        // The backing is drawn on its own image and blurred before it is composited, so its edges
        // fade into the felt.
        QImage shade = newImage(size.width(), size.height());
        QPainter sp(&shade);
        setup(sp);
        sp.fillPath(roundRect(QRectF(w * 0.24, h * 0.01, w * 0.52, h * 0.38), h * 0.05), QColor(0, 18, 8, 150));
        sp.end();
        p.drawImage(0, 0, blurred(shade, 24));
    }

    // Sparkles that twinkle with the loop.
    Rng rng(20241);
    // Because of the fixed seed, every frame draws the same points, sizes and offsets, and only t
    // changes with phase. Reordering the rng calls would move every sparkle.
    for (int i = 0; i < 46; ++i) {
        const QPointF pt(rng.range(0, w), rng.range(0, h));
        const qreal off = rng.unit();
        const qreal sz = rng.range(2.0, 7.0);
        const qreal t = 0.5 + 0.5 * std::sin(2 * M_PI * (phase + off));
        // When t runs from 0 to 1, alpha goes from 40 to 255 and the size factor from 0.6 to 1.4.
        // At t = 0.5, alpha is 93.
        const int a = static_cast<int>(40 + 215 * t * t);
        p.fillPath(star(pt, sz * (0.6 + 0.8 * t), sz * 0.25, 4, 0), QColor(255, 236, 160, a));
    }

    // Title in the lower part of the screen, below the sign-in panel.
    const QRectF title(w * 0.2, h * 0.6, w * 0.6, h * 0.2);
    const QPainterPath tp = textPath(QStringLiteral("KIV GAMES"), title, h * 0.16, 800);
    const qreal pulse = 0.5 + 0.5 * std::sin(2 * M_PI * phase);
    // The glow alpha pulses between 90 and 190. It is painted before the gold text so it sits
    // beneath it.
    glow(p, tp, 10, QColor(255, 200, 60, static_cast<int>(90 + 100 * pulse)));
    goldText(p, QStringLiteral("KIV GAMES"), title, h * 0.16);
    text(p, QStringLiteral("FOR AMUSEMENT ONLY"), QRectF(w * 0.3, h * 0.8, w * 0.4, h * 0.06), h * 0.045, 700,
         QColor(240, 230, 200), QColor(0, 0, 0, 160), 1);

    // Vignette
    QRadialGradient v(QPointF(w / 2, h / 2), w * 0.7);
    // The vignette stays clear out to 60% of its 0.7w radius, then darkens to alpha 150. The
    // default pad spread keeps the corners at 150.
    v.setColorAt(0.6, QColor(0, 0, 0, 0));
    v.setColorAt(1, QColor(0, 0, 0, 150));
    p.fillRect(img.rect(), v);
    return img;
}
