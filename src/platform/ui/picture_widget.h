#pragma once

#include "tap_area.h"

#include <QPixmap>
#include <QString>

#include <memory>

class QMovie;

namespace platform {

// Loads the toolkit's picture format readers. The first picture read pays for
// it otherwise; safe to call from any thread, e.g. a worker at start-up.
void loadPictureFormats();

// Draws one picture file (PNG, GIF, ...) into the widget's box.
//
// Fit::Fill stretches it over the box, Fit::Cover scales it to cover the box
// keeping its aspect ratio and crops the centre, Fit::Contain scales it to fit
// inside the box keeping its aspect ratio, centred. With a circle clip the
// result is clipped to the ellipse of the box, with smooth edges.
//
// The picture's size comes from the file's header at once, so layouts that
// follow a picture's aspect ratio are right from the start; its pixels are
// decoded on a worker thread and drawn when they arrive (loaded() is emitted
// then). Until then, and for good when the file is missing or cannot be
// decoded, the widget draws nothing: the box stays transparent. A missing or
// unreadable file reports a source size of 0x0. Decoded pictures are shared
// through Qt's pixmap cache, so a picture shown again appears at once.
//
// An animated GIF plays in a loop while the widget is visible.
//
// The widget is transparent for the mouse unless made tappable, so a picture
// inside a TapArea does not swallow the tap.
class PictureWidget : public TapArea
{
    Q_OBJECT

public:
    enum class Fit { Fill, Cover, Contain };

    explicit PictureWidget(const QString &filePath, Fit fit = Fit::Fill, QWidget *parent = nullptr);
    ~PictureWidget() override;

    void setSource(const QString &filePath);
    const QString &source() const { return _path; }
    // The pixels are there to be drawn.
    bool isLoaded() const;
    // Decoding, or waiting to be decoded once it is first drawn.
    bool isPending() const { return _pending || _decodeWanted != 0; }

Q_SIGNALS:
    void loaded();

public:

    // The picture's own size in pixels; 0x0 when not loaded.
    QSize sourceSize() const;
    // Width divided by height of the picture; 0 when not loaded.
    qreal aspectRatio() const;
    // The width that keeps the aspect ratio at the given height (0 when not loaded).
    qreal widthForHeight(qreal height) const;
    qreal heightForWidth(qreal width) const;

    void setFit(Fit fit);
    Fit fit() const { return _fit; }
    void setCircleClip(bool on);
    void setTappable(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void load();
    void startDecode();
    void decoded(quint64 generation, const QImage &image, bool animated);
    QPixmap currentFrame() const;

    QString _path;
    QSize _headerSize;
    bool _pending = false;
    int _decodeWanted = 0;  // 1: still picture, 2: animation
    quint64 _generation = 0;
    Fit _fit;
    bool _circle = false;
    QPixmap _still;
    std::unique_ptr<QMovie> _movie;
    // Scaled frame kept for the last box size (still pictures only).
    QPixmap _scaled;
    QSize _scaledFor;
};

} // namespace platform
