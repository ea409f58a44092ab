#pragma once

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {
class AssetLocator;
}

class QPainter;

namespace kiv::panel {

// How a picture is laid into its box.
enum class Fit { Fill, Cover, Contain };

// Where the panels' assets are found. Until set, the locator's own discovery
// decides (KIV_ASSETS_DIR, beside the executable, up the tree, the source tree).
void useAssets(const platform::AssetLocator &assets);

// The file path of an asset named "assets/...". Absolute paths pass unchanged.
QString assetFile(const QString &assetPath);

// The picture at `assetPath` scaled into `size` device pixels, from a
// process-wide cache: every file is decoded once and every (size, fit) is
// scaled once, so a repaint only blits. A missing or undecodable file gives a
// null pixmap.
QPixmap picture(const QString &assetPath, QSize size, Fit fit = Fit::Fill);

// The picture's own size in pixels; empty when the file cannot be read.
QSize pictureSize(const QString &assetPath);

// Draws the picture into `box` (logical coordinates), honouring the painter's
// device pixel ratio. Returns false when there is nothing to draw.
bool drawPicture(QPainter &painter, const QRectF &box, const QString &assetPath, Fit fit = Fit::Fill);

// Same, stretched over `box` and clipped to its ellipse with a smooth edge.
bool drawCircularPicture(QPainter &painter, const QRectF &box, const QString &assetPath);

// The game's font family at a pixel size and a weight (400 normal, 700 bold, 800 extra bold).
QFont gameFont(qreal pixelSize, int weight = 400);

// The ordinary tap feedback: a light veil over the pressed area.
void drawPressedVeil(QPainter &painter, const QRectF &area, qreal radius = 6.0);

// Keeps a widget's drawn look as a pixmap until invalidate() or a change of
// size: static looks (chips, strip cells) then cost one blit per repaint.
class LookCache final
{
public:
    using Draw = std::function<void(QPainter &, const QRectF &)>;

    void invalidate() { _pixmap = QPixmap(); }
    // Draws the cached look of a `size` box at the painter's origin, making it
    // with `draw` first when needed.
    void paint(QPainter &painter, QSize size, const Draw &draw);

private:
    QPixmap _pixmap;
};

// A transparent layer stacked over its siblings that paints with a callback
// (texts over an animation). It never takes input.
class PaintLayer final : public QWidget
{
public:
    using Painter = std::function<void(QPainter &, const QRect &)>;

    explicit PaintLayer(Painter painter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter _painter;
};

// A box that reacts to a tap (press and release inside) and shows the
// ordinary feedback while pressed. Subclasses paint themselves and call
// paintFeedback() last; onTap() runs on release inside the box.
class TapBox : public QWidget
{
public:
    explicit TapBox(QWidget *parent = nullptr);

    bool isPressed() const { return _pressed; }

protected:
    virtual void onTap() = 0;
    // The area the feedback covers; the whole widget by default.
    virtual QRectF tapShape() const { return QRectF(rect()); }
    void paintFeedback(QPainter &painter, qreal radius = 6.0) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool _pressed = false;
};

} // namespace kiv::panel
