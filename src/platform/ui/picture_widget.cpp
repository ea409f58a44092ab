/*
 * Shows a picture file with lazy decoding. load() reads only the header for the size and, unless a
 * still picture is already in the pixmap cache, marks a decode as wanted. The first paint queues
 * startDecode(), which decodes on the global thread pool and posts the image back through the
 * application object. decoded() accepts it only while the generation still matches, caches stills
 * and builds a QMovie for animations. paintEvent maps the frame into the box by the fit mode and
 * keeps one smoothly scaled copy per box size for stills.
 */
#include "picture_widget.h"

#include <QImageReader>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QApplication>

namespace platform {

void loadPictureFormats()
{
    // Listing the formats loads every reader plugin once for the process.
    (void)QImageReader::supportedImageFormats();
}

PictureWidget::PictureWidget(const QString &filePath, Fit fit, QWidget *parent)
    : TapArea(parent), _fit(fit)
{
    // The widget is transparent for the mouse by default so taps reach the widget beneath;
    // setTappable reverses this.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setSource(filePath);
}

PictureWidget::~PictureWidget() = default;

void PictureWidget::setSource(const QString &filePath)
{
    _path = filePath;
    load();
    update();
}

void PictureWidget::load()
{
    // Resetting everything and bumping the generation means a decode still in flight for the old
    // path is discarded when it arrives.
    _movie.reset();
    _still = QPixmap();
    _scaled = QPixmap();
    _scaledFor = QSize();
    _headerSize = QSize();
    _pending = false;
    _decodeWanted = 0;
    ++_generation;
    // With an empty path, nothing is drawn, the size is 0x0 and nothing is pending.
    if (_path.isEmpty())
        return;

    // The header alone: cheap, and enough for layouts.
    QImageReader header(_path);
    if (!header.canRead())
        return;
    _headerSize = header.size();
    // A reader that reports 0 images is treated as animated; only a count of exactly 1 makes a
    // still.
    const bool animated = header.supportsAnimation() && header.imageCount() != 1;

    const QString key = QStringLiteral("kiv-picture:") + _path;
    // Only stills are looked up here, so each animated widget builds its own movie.
    if (!animated && QPixmapCache::find(key, &_still))
        return;

    // Decoding starts when the picture is first drawn, so that it never
    // competes with the window's first frame.
    _decodeWanted = animated ? 2 : 1;
}

void PictureWidget::startDecode()
{
    if (!_decodeWanted)
        return;
    const bool animated = _decodeWanted == 2;
    // The flag is cleared before the worker starts, so paints that come before the answer queue no
    // second decode.
    _decodeWanted = 0;
    _pending = true;
    // The worker carries a QPointer and the generation by value, and the result is posted to qApp
    // rather than to the widget. The callback is then skipped if the widget is gone.
    QPointer<PictureWidget> guard(this);
    const QString path = _path;
    const quint64 generation = _generation;
    QThreadPool::globalInstance()->start([guard, path, generation, animated] {
        QImageReader reader(path);
        // Applies the orientation stored in the file, such as EXIF rotation.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        QMetaObject::invokeMethod(
            qApp,
            [guard, generation, image, animated] {
                if (guard)
                    guard->decoded(generation, image, animated);
            },
            Qt::QueuedConnection);
    });
}

void PictureWidget::decoded(quint64 generation, const QImage &image, bool animated)
{
    if (generation != _generation)
        return;  // the source changed meanwhile
    _pending = false;
    // A failed decode also clears the header size, so sourceSize and aspectRatio drop to zero and
    // layouts stop reserving room.
    if (image.isNull()) {
        _headerSize = QSize();
        update();
        return;
    }
    // For animations, this first image serves as the still frame until the movie runs.
    _still = QPixmap::fromImage(image);
    _scaled = QPixmap();
    _scaledFor = QSize();
    if (animated) {
        auto movie = std::make_unique<QMovie>(_path);
        if (movie->isValid()) {
            movie->setCacheMode(QMovie::CacheAll);
            connect(movie.get(), &QMovie::frameChanged, this, [this] { update(); });
            _movie = std::move(movie);
            // A hidden widget leaves the movie stopped; showEvent starts it.
            if (isVisible())
                _movie->start();
        }
    } else {
        // The key matches the lookup in load(). Animated pictures are never inserted.
        QPixmapCache::insert(QStringLiteral("kiv-picture:") + _path, _still);
    }
    update();
    Q_EMIT loaded();
}

bool PictureWidget::isLoaded() const
{
    return !_still.isNull();
}

QSize PictureWidget::sourceSize() const
{
    if (!_still.isNull())
        return _still.size();
    // Until the pixels are decoded, the header size answers; a missing or unreadable file gives
    // 0x0.
    return _headerSize.isValid() ? _headerSize : QSize(0, 0);
}

qreal PictureWidget::aspectRatio() const
{
    const QSize s = sourceSize();
    // isEmpty also catches a zero height, so this never divides by zero.
    if (s.isEmpty())
        return 0;
    return qreal(s.width()) / qreal(s.height());
}

qreal PictureWidget::widthForHeight(qreal height) const
{
    return aspectRatio() * height;
}

qreal PictureWidget::heightForWidth(qreal width) const
{
    const qreal a = aspectRatio();
    // A zero ratio gives 0 rather than a division by it. A 200x100 picture has ratio 2, so width
    // 50 gives height 25.
    return a > 0 ? width / a : 0;
}

void PictureWidget::setFit(Fit fit)
{
    _fit = fit;
    // Clearing the remembered box makes the next paint rebuild the scaled copy for the new fit.
    _scaledFor = QSize();
    update();
}

void PictureWidget::setCircleClip(bool on)
{
    _circle = on;
    update();
}

void PictureWidget::setTappable(bool on)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

QPixmap PictureWidget::currentFrame() const
{
    // Returns the movie's frame while it runs or is paused; otherwise, or while it has no frame
    // yet, the decoded still.
    if (_movie && _movie->state() != QMovie::NotRunning) {
        const QPixmap frame = _movie->currentPixmap();
        if (!frame.isNull())
            return frame;
    }
    return _still;
}

void PictureWidget::showEvent(QShowEvent *event)
{
    TapArea::showEvent(event);
    // A movie never started, for example one decoded while hidden, starts here; a paused one
    // resumes.
    if (_movie && _movie->state() == QMovie::NotRunning)
        _movie->start();
    else if (_movie && _movie->state() == QMovie::Paused)
        _movie->setPaused(false);
}

void PictureWidget::hideEvent(QHideEvent *event)
{
    TapArea::hideEvent(event);
    if (_movie)
        _movie->setPaused(true);
}

void PictureWidget::paintEvent(QPaintEvent *)
{
    // Every paint while a decode is wanted queues a start. startDecode clears the flag, so any
    // later queued starts return at once.
    if (_decodeWanted) {
        // After this frame is out.
        QTimer::singleShot(0, this, [this] { startDecode(); });
    }
    const QPixmap frame = currentFrame();
    // There is nothing to draw until the pixels are decoded, and a zero-size box would give zero
    // scales.
    if (frame.isNull() || width() <= 0 || height() <= 0)
        return;

    const QSize box = size();
    const QSize src = frame.size();
    QRectF target(QPointF(0, 0), QSizeF(box));
    QRectF source(QPointF(0, 0), QSizeF(src));
    switch (_fit) {
    case Fit::Fill:
        break;
    case Fit::Cover: {
        // Crop the centre of the source to the box's aspect ratio.
        const qreal scale = qMax(qreal(box.width()) / src.width(), qreal(box.height()) / src.height());
        // For a 100x100 box and a 200x100 source, scale is max(0.5, 1) = 1, so used is 100x100,
        // cropped from x 50.
        const QSizeF used(box.width() / scale, box.height() / scale);
        source = QRectF(QPointF((src.width() - used.width()) / 2, (src.height() - used.height()) / 2), used);
        break;
    }
    case Fit::Contain: {
        // For a 100x100 box and a 200x100 source, scale is min(0.5, 1) = 0.5, so shown is 100x50,
        // placed at y 25, with transparent bands above and below.
        const qreal scale = qMin(qreal(box.width()) / src.width(), qreal(box.height()) / src.height());
        const QSizeF shown(src.width() * scale, src.height() * scale);
        target = QRectF(QPointF((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2), shown);
        break;
    }
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (_circle) {
        QPainterPath clip;
        // The clip is the ellipse of the whole widget, not of target, so with Contain it cuts the
        // box rather than the shown picture.
        clip.addEllipse(QRectF(rect()));
        painter.setClipPath(clip);
    }

    // Movie frames change often, so they are scaled at each paint instead of kept.
    if (_movie && _movie->state() != QMovie::NotRunning) {
        painter.drawPixmap(target, frame, source);
        return;
    }
    // Still pictures: scale once per box size with a smooth filter, then blit.
    const QSize targetSize = target.size().toSize();
    // The copy is rebuilt only when the box differs or load, decoded or setFit has cleared it. A
    // new circle clip needs no rebuild.
    if (_scaledFor != box || _scaled.isNull()) {
        // toAlignedRect rounds the crop outward to whole pixels.
        const QPixmap part = frame.copy(source.toAlignedRect());
        _scaled = targetSize.isEmpty()
            ? QPixmap()
            : part.scaled(targetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        _scaledFor = box;
    }
    if (!_scaled.isNull())
        painter.drawPixmap(target.topLeft(), _scaled);
}

} // namespace platform
