/*
 * Drawing helpers for generated art. Images start as transparent premultiplied canvases, and
 * shapes are built as QPainterPaths. blurred approximates a Gaussian with repeated box passes, and
 * shadow uses it on an offscreen layer drawn in device pixels beneath a shape. button and
 * roundButton stack shadow, gold rim, face gradient and gloss in that order. textPath shrinks text
 * until its ink fits a box and then aligns it, and text and goldText paint that path with shadow,
 * outline and fill.
 */
#include "art.h"

#include <QFontMetricsF>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace art {

QImage newImage(int w, int h)
{
    // The premultiplied format is what blurred's per-channel averaging works on, and the
    // transparent fill keeps unpainted areas at alpha 0.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

void setup(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterPath roundRect(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath circle(QPointF c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

QLinearGradient goldGradient(const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, kGoldLight);
    g.setColorAt(0.28, QColor(250, 206, 90));
    g.setColorAt(0.5, kGold);
    g.setColorAt(0.62, kGoldDark);
    g.setColorAt(0.85, QColor(240, 196, 80));
    g.setColorAt(1.0, QColor(120, 80, 10));
    return g;
}

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

namespace {

// One horizontal box pass over premultiplied ARGB, all four channels.
void boxPass(const QImage &src, QImage &dst, int radius, bool horizontal)
{
    // Each row or column is copied into a buffer, then a running per-channel sum over a window of
    // 2*radius+1 produces each output pixel. Samples outside the line count as zero but the
    // divisor stays the full window, so edges fade: with radius 1 and alpha 255 at the edge, the
    // first output alpha is (0+255+255)/3 = 170.
    const int w = src.width();
    const int h = src.height();
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    const int window = 2 * radius + 1;
    std::vector<quint32> line(static_cast<std::size_t>(len));
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i) {
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            line[static_cast<std::size_t>(i)] = reinterpret_cast<const quint32 *>(src.constScanLine(y))[x];
        }
        long sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= len)
                return;
            const quint32 px = line[static_cast<std::size_t>(i)];
            for (int c = 0; c < 4; ++c)
                sum[c] += sign * static_cast<long>((px >> (8 * c)) & 0xffu);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < len; ++i) {
            quint32 out = 0;
            for (int c = 0; c < 4; ++c)
                out |= static_cast<quint32>(sum[c] / window) << (8 * c);
            const int x = horizontal ? i : l;
            const int y = horizontal ? l : i;
            reinterpret_cast<quint32 *>(dst.scanLine(y))[x] = out;
            // Sliding the window drops the sample leaving on the left and adds the one entering on
            // the right, so each output costs constant work whatever the radius.
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace

QImage blurred(const QImage &src, int radius)
{
    QImage a = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0)
        return a;
    QImage b(a.size(), a.format());
    // The radius is halved with a minimum of 1: a blur of 7 gives r = 3, a window of 7, applied
    // three times in each direction. Passes alternate a to b horizontally, then b to a vertically,
    // so the result ends in a and b is only scratch.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, b, r, true);
        boxPass(b, a, r, false);
    }
    return a;
}

void shadow(QPainter &p, const QPainterPath &path, QPointF offset, qreal blur, const QColor &color)
{
    // The shadow works in device pixels: the path's bounds are mapped through the current
    // transform, and the layer is drawn with the same transform shifted to the layer's origin.
    const QTransform t = p.worldTransform();
    const QRectF devRect = t.map(path).boundingRect();
    // The margin ceil(2*blur+2) keeps the blurred edge inside the layer; a blur of 4 gives 10 px
    // on each side.
    const int pad = static_cast<int>(std::ceil(blur * 2 + 2));
    const QRect area = devRect.toAlignedRect().adjusted(-pad, -pad, pad, pad);
    QImage layer = newImage(area.width(), area.height());
    {
        QPainter lp(&layer);
        setup(lp);
        lp.translate(-area.topLeft());
        lp.setTransform(t, true);
        lp.fillPath(path, color);
    }
    layer = blurred(layer, static_cast<int>(blur));
    p.save();
    p.resetTransform();
    // Subtracting the mapped origin leaves only the scale and rotation of the offset vector. The
    // transform is reset because the layer is already device-aligned, and save/restore hands the
    // caller back its own transform.
    p.drawImage(QPointF(area.topLeft()) + t.map(offset) - t.map(QPointF(0, 0)), layer);
    p.restore();
}

void gloss(QPainter &p, const QPainterPath &shape, qreal strength)
{
    const QRectF b = shape.boundingRect();
    QPainterPath upper;
    // The clipping shape runs from 35% of the height above the top down to the shape's mid-height
    // and reaches 10% beyond each side, so only the upper half is lit.
    upper.addRoundedRect(QRectF(b.left() - b.width() * 0.1, b.top() - b.height() * 0.35, b.width() * 1.2,
                                b.height() * 0.85),
                         b.height() * 0.6, b.height() * 0.6);
    QLinearGradient g(b.topLeft(), QPointF(b.left(), b.top() + b.height() * 0.5));
    // strength scales the alpha: 0.5 fades from 100 at the top to 10 at mid-height.
    g.setColorAt(0, QColor(255, 255, 255, static_cast<int>(200 * strength)));
    g.setColorAt(1, QColor(255, 255, 255, static_cast<int>(20 * strength)));
    p.fillPath(shape.intersected(upper), g);
}

// Each step paints over the previous one: shadow, gold rim, dark outline, then the face inset by
// rim, its inner edge and gloss. The face radius radius - rim is kept at 1 or more.
void button(QPainter &p, const QRectF &r, qreal radius, const QColor &face, const QColor &faceDark, qreal rim)
{
    const QPainterPath outer = roundRect(r, radius);
    shadow(p, outer, {0, rim * 0.8}, rim * 1.6, QColor(0, 0, 0, 150));
    p.fillPath(outer, goldGradient(r));
    p.strokePath(outer, QPen(QColor(90, 60, 6), std::max<qreal>(1.0, rim * 0.15)));
    const QRectF inner = r.adjusted(rim, rim, -rim, -rim);
    const QPainterPath face_ = roundRect(inner, std::max<qreal>(1, radius - rim));
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    g.setColorAt(0, face.lighter(125));
    g.setColorAt(0.5, face);
    g.setColorAt(1, faceDark);
    p.fillPath(face_, g);
    // a darker inner edge for depth
    p.strokePath(face_, QPen(QColor(0, 0, 0, 70), std::max<qreal>(1.0, rim * 0.35)));
    gloss(p, face_, 0.5);
}

void roundButton(QPainter &p, QPointF c, qreal r, const QColor &face, const QColor &faceDark, qreal rim)
{
    const QPainterPath outer = circle(c, r);
    shadow(p, outer, {0, rim * 0.7}, rim * 1.5, QColor(0, 0, 0, 150));
    p.fillPath(outer, goldGradient(outer.boundingRect()));
    const QPainterPath face_ = circle(c, r - rim);
    QRadialGradient g(c - QPointF(0, r * 0.35), r * 1.3);
    g.setColorAt(0, face.lighter(135));
    g.setColorAt(0.6, face);
    g.setColorAt(1, faceDark);
    p.fillPath(face_, g);
    p.strokePath(face_, QPen(QColor(0, 0, 0, 80), std::max<qreal>(1.0, rim * 0.3)));
    gloss(p, face_, 0.45);
}

QFont gameFont(qreal pixelSize, int weight)
{
    QFont f(QStringLiteral("gamefont"));
    // The pixel size is rounded and kept at 1 or more, so a size of 0.3 becomes 1.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QPainterPath textPath(const QString &text, const QRectF &box, qreal pixelSize, int weight, Qt::Alignment align)
{
    qreal size = pixelSize;
    QPainterPath path;
    // Up to 40 tries, each 6% smaller (100, 94, 88.36, ...) until the ink bounds fit the box. Each
    // line is aligned around x = 0, so lines centre on each other before the block is placed.
    for (int attempt = 0; attempt < 40; ++attempt) {
        path = QPainterPath();
        const QFont f = gameFont(size, weight);
        const QStringList lines = text.split(QLatin1Char('\n'));
        const QFontMetricsF fm(f);
        qreal y = 0;
        for (const QString &line : lines) {
            QPainterPath lp;
            lp.addText(0, y + fm.ascent(), f, line);
            const qreal adv = fm.horizontalAdvance(line);
            qreal dx = 0;
            if (align & Qt::AlignHCenter)
                dx = -adv / 2;
            else if (align & Qt::AlignRight)
                dx = -adv;
            path.addPath(lp.translated(dx, 0));
            // Lines are stacked at 95% of the font height.
            y += fm.height() * 0.95;
        }
        const QRectF b = path.boundingRect();
        // Below 4 px the loop stops even if the text still overflows the box.
        if ((b.width() <= box.width() && b.height() <= box.height()) || size < 4)
            break;
        size *= 0.94;
    }
    // Align by the ink, so glyphs sit optically centred in their box.
    const QRectF b = path.boundingRect();
    qreal x = 0;
    if (align & Qt::AlignHCenter)
        x = box.center().x() - b.center().x();
    else if (align & Qt::AlignRight)
        x = box.right() - b.right();
    else
        x = box.left() - b.left();
    // Vertical placement defaults to centring when neither top nor bottom alignment is set.
    qreal y = 0;
    if (align & Qt::AlignTop)
        y = box.top() - b.top();
    else if (align & Qt::AlignBottom)
        y = box.bottom() - b.bottom();
    else
        y = box.center().y() - b.center().y();
    return path.translated(x, y);
}

void text(QPainter &p, const QString &str, const QRectF &box, qreal pixelSize, int weight, const QBrush &fill,
          const QColor &outline, qreal outlineWidth, Qt::Alignment align, bool withShadow)
{
    const QPainterPath path = textPath(str, box, pixelSize, weight, align);
    if (withShadow)
        shadow(p, path, {0, pixelSize * 0.06}, std::max<qreal>(2, pixelSize * 0.08), QColor(0, 0, 0, 170));
    if (outlineWidth > 0 && outline.alpha() > 0) {
        // The width is doubled because a stroke straddles the path and the fill drawn after it
        // covers the inner half, leaving outlineWidth visible.
        QPen pen(outline, outlineWidth * 2);
        pen.setJoinStyle(Qt::RoundJoin);
        p.strokePath(path, pen);
    }
    p.fillPath(path, fill);
}

void goldText(QPainter &p, const QString &str, const QRectF &box, qreal pixelSize, int weight, Qt::Alignment align)
{
    const QPainterPath path = textPath(str, box, pixelSize, weight, align);
    // Every size scales with pixelSize: at 60 px the shadow drops 4.2 px with a blur of 6, and the
    // dark stroke is 5.4 px wide.
    shadow(p, path, {0, pixelSize * 0.07}, std::max<qreal>(2, pixelSize * 0.1), QColor(0, 0, 0, 190));
    QPen pen(QColor(70, 40, 0), std::max<qreal>(2, pixelSize * 0.09));
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(path, pen);
    p.fillPath(path, goldGradient(path.boundingRect()));
    // a thin light edge on top of the letters
    p.strokePath(path, QPen(QColor(255, 250, 220, 90), std::max<qreal>(0.8, pixelSize * 0.015)));
}

QPainterPath star(QPointF c, qreal outer, qreal inner, int points, qreal rotationDeg)
{
    QPainterPath path;
    // The vertices alternate between the outer and inner radius, 180/points degrees apart (36
    // degrees for 5 points). At rotation 0 the first outer point lies to the right of centre, and
    // with y pointing down the angles advance clockwise.
    for (int i = 0; i < points * 2; ++i) {
        const qreal a = qDegreesToRadians(rotationDeg + i * 180.0 / points);
        const qreal r = (i % 2 == 0) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

} // namespace art
