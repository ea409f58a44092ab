/*
 * Shared drawing helpers for the panels. Asset paths resolve through one process-wide locator,
 * each picture file is decoded once into a hash, and each scaled size of it is kept in a
 * size-bounded cache, so repaints mostly blit. useAssets switches the locator and empties both
 * caches. LookCache keeps a widget's drawn look as a pixmap, PaintLayer paints a callback without
 * taking input, and TapBox turns a left press and release inside it into onTap().
 */
#include "green_game/widgets/panel_support.h"

#include "platform/ui/asset_locator.h"

#include <QCache>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace kiv::panel {

namespace {

// Keeping failed reads means a missing file is tried once, not on every paint.
struct SourceImages
{
    QHash<QString, QImage> images; // null image: the file could not be read
};

SourceImages &sources()
{
    static SourceImages instance;
    return instance;
}

const QImage &sourceImage(const QString &assetPath)
{
    auto &cache = sources().images;
    auto it = cache.find(assetPath);
    if (it == cache.end()) {
        QImageReader reader(assetFile(assetPath));
        reader.setAutoTransform(true);
        QImage image = reader.read();
        // Originals are held premultiplied, the format QPainter blends fastest, so scaling and
        // blitting need no conversion per paint.
        if (!image.isNull() && image.format() != QImage::Format_ARGB32_Premultiplied)
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        it = cache.insert(assetPath, image);
    }
    return it.value();
}

QCache<QString, QPixmap> &scaledCache()
{
    // Cost in KiB: room for every picture of two window sizes at once.
    static QCache<QString, QPixmap> cache(96 * 1024);
    return cache;
}

QImage scaledImage(const QImage &src, QSize size, Fit fit)
{
    switch (fit) {
    case Fit::Fill:
        return src.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    case Fit::Contain:
        return src.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    case Fit::Cover: {
        // Cover example: a 100x50 picture into a 40x40 box scales to 80x40, then x = 20, y = 0
        // crops the centred 40x40.
        const QImage big = src.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const int x = (big.width() - size.width()) / 2;
        const int y = (big.height() - size.height()) / 2;
        return big.copy(x, y, size.width(), size.height());
    }
    }
    return {};
}

std::optional<platform::AssetLocator> &locator()
{
    static std::optional<platform::AssetLocator> instance;
    return instance;
}

} // namespace

void useAssets(const platform::AssetLocator &assets)
{
    // Same root: both caches are kept, since their paths still name the same files.
    if (locator() && locator()->root() == assets.root())
        return;
    locator() = assets;
    // Pictures of another folder are other pictures.
    sources().images.clear();
    scaledCache().clear();
}

QString assetFile(const QString &assetPath)
{
    if (QFileInfo(assetPath).isAbsolute())
        return assetPath;
    // The first relative lookup without useAssets() discovers a locator and keeps it.
    if (!locator())
        locator() = platform::AssetLocator::discover();
    return locator()->path(assetPath);
}

QPixmap picture(const QString &assetPath, QSize size, Fit fit)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    // Key example: "assets/a.png|200x100|1" is the Cover scaling at 200x100 device pixels (Fill 0,
    // Cover 1, Contain 2); another size or fit is another entry.
    const QString key = assetPath + QLatin1Char('|') + QString::number(size.width()) + QLatin1Char('x')
                        + QString::number(size.height()) + QLatin1Char('|') + QString::number(int(fit));
    if (QPixmap *hit = scaledCache().object(key))
        return *hit;
    const QImage &src = sourceImage(assetPath);
    if (src.isNull())
        return {};
    auto *pixmap = new QPixmap(QPixmap::fromImage(scaledImage(src, size, fit)));
    // The copy is taken before insert because the cache owns the pointer from then on and deletes
    // it at once when its cost exceeds the cache's limit.
    const QPixmap copy = *pixmap;
    // Cost in KiB at 4 bytes a pixel, at least 1: 200x100 gives 80000 / 1024 = 78.
    const qint64 cost = qMax<qint64>(1, qint64(pixmap->width()) * pixmap->height() * 4 / 1024);
    scaledCache().insert(key, pixmap, int(qMin<qint64>(cost, 1 << 30)));
    return copy;
}

QSize pictureSize(const QString &assetPath)
{
    return sourceImage(assetPath).size();
}

bool drawPicture(QPainter &painter, const QRectF &box, const QString &assetPath, Fit fit)
{
    if (box.isEmpty())
        return false;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A 100x50 box at ratio 2 asks for a 200x100 pixmap, so the picture stays sharp on
    // high-density screens.
    const QSize device = (box.size() * dpr).toSize();
    QPixmap pix = picture(assetPath, device, fit);
    if (pix.isNull())
        return false;
    // With the ratio set the pixmap is drawn at logical size; Contain may return one smaller than
    // the box, which is then centred.
    pix.setDevicePixelRatio(dpr);
    const QSizeF shown = QSizeF(pix.size()) / dpr;
    const QPointF at(box.x() + (box.width() - shown.width()) / 2, box.y() + (box.height() - shown.height()) / 2);
    painter.drawPixmap(at, pix);
    return true;
}

bool drawCircularPicture(QPainter &painter, const QRectF &box, const QString &assetPath)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(box);
    // The clip and antialiasing are undone by restore(), so the caller's later drawing is
    // unaffected.
    painter.setClipPath(circle);
    const bool drawn = drawPicture(painter, box, assetPath, Fit::Fill);
    painter.restore();
    return drawn;
}

QFont gameFont(qreal pixelSize, int weight)
{
    QFont font(QStringLiteral("gamefont"));
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

void drawPressedVeil(QPainter &painter, const QRectF &area, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawRoundedRect(area, radius, radius);
    painter.restore();
}

void LookCache::paint(QPainter &painter, QSize size, const Draw &draw)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    if (pixels.isEmpty())
        return;
    // Redrawn only when pixel size or ratio changed; a content change is not seen, so callers must
    // invalidate() after changing what they draw.
    if (_pixmap.size() != pixels || _pixmap.devicePixelRatio() != dpr) {
        _pixmap = QPixmap(pixels);
        _pixmap.setDevicePixelRatio(dpr);
        // A new QPixmap holds undefined pixels, so it is cleared before drawing.
        _pixmap.fill(Qt::transparent);
        QPainter p(&_pixmap);
        draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    painter.drawPixmap(QPointF(0, 0), _pixmap);
}

PaintLayer::PaintLayer(Painter painter, QWidget *parent) : QWidget(parent), _painter(std::move(painter))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void PaintLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (_painter)
        _painter(painter, rect());
}

TapBox::TapBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
}

void TapBox::paintFeedback(QPainter &painter, qreal radius) const
{
    if (_pressed)
        drawPressedVeil(painter, tapShape(), radius);
}

void TapBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    _pressed = true;
    update();
}

void TapBox::mouseMoveEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Leaving the box cancels the press for good; moving back in does not restore it.
    if (_pressed && !inside) {
        _pressed = false;
        update();
    }
}

void TapBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = _pressed;
    _pressed = false;
    if (wasPressed)
        update();
    // A tap needs all three: the press began here, the left button, and a release inside the
    // widget.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        onTap();
}

} // namespace kiv::panel
