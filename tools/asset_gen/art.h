#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <cstdint>

// Drawing helpers shared by every picture of the generator: the gold trim,
// glossy fills, soft shadows and outlined text that give the art one look.
namespace art {

// Palette
inline const QColor kFeltDark{6, 46, 26};
inline const QColor kFelt{14, 92, 50};
inline const QColor kFeltLight{34, 140, 74};
inline const QColor kGoldLight{255, 236, 160};
inline const QColor kGold{232, 180, 54};
inline const QColor kGoldDark{138, 94, 12};
inline const QColor kInk{20, 14, 6};

// A deterministic pseudo-random source (the art must not change between runs).
class Rng final
{
public:
    explicit Rng(std::uint32_t seed) : _state(seed ? seed : 1u) {}
    std::uint32_t next()
    {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uniform in [0, 1).
    double unit() { return (next() >> 8) / double(1u << 24); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint32_t _state;
};

QImage newImage(int w, int h);
void setup(QPainter &p);

QPainterPath roundRect(const QRectF &r, qreal radius);
QPainterPath circle(QPointF c, qreal r);

// Vertical gold with bands, as polished metal.
QLinearGradient goldGradient(const QRectF &r);
QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom);

// A copy of the image with its alpha blurred (three box passes, radius in px).
QImage blurred(const QImage &src, int radius);

// A soft shadow of the path, in the painter's current coordinates.
void shadow(QPainter &p, const QPainterPath &path, QPointF offset, qreal blur, const QColor &color);
// A coloured glow around the path.
inline void glow(QPainter &p, const QPainterPath &path, qreal blur, const QColor &color)
{
    shadow(p, path, {0, 0}, blur, color);
}

// Light reflected on the upper part of a shape.
void gloss(QPainter &p, const QPainterPath &shape, qreal strength = 0.55);

// A button body: shadow, gold rim, coloured face, gloss.
void button(QPainter &p, const QRectF &r, qreal radius, const QColor &face, const QColor &faceDark, qreal rim);
// A round button body.
void roundButton(QPainter &p, QPointF c, qreal r, const QColor &face, const QColor &faceDark, qreal rim);

QFont gameFont(qreal pixelSize, int weight);

// The outline of a text, fitted into a box: the size shrinks until the text fits.
QPainterPath textPath(const QString &text, const QRectF &box, qreal pixelSize, int weight,
                      Qt::Alignment align = Qt::AlignCenter);

// Text with an outline and a fill, optionally with a shadow.
void text(QPainter &p, const QString &text, const QRectF &box, qreal pixelSize, int weight, const QBrush &fill,
          const QColor &outline = Qt::transparent, qreal outlineWidth = 0, Qt::Alignment align = Qt::AlignCenter,
          bool withShadow = true);
// Gold lettering.
void goldText(QPainter &p, const QString &text, const QRectF &box, qreal pixelSize, int weight = 800,
              Qt::Alignment align = Qt::AlignCenter);

// A five-pointed star.
QPainterPath star(QPointF c, qreal outer, qreal inner, int points = 5, qreal rotationDeg = -90);

} // namespace art
