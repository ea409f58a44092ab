#pragma once

#include "tap_area.h"

#include <QPixmap>
#include <QString>

#include <memory>

class QMovie;

namespace platform {

// Draws one picture file (PNG, GIF, ...) into the widget's box.
//
// Fit::Fill stretches it over the box, Fit::Cover scales it to cover the box
// keeping its aspect ratio and crops the centre, Fit::Contain scales it to fit
// inside the box keeping its aspect ratio, centred. With a circle clip the
// result is clipped to the ellipse of the box, with smooth edges.
//
// An animated GIF plays in a loop while the widget is visible. A picture that
// is missing or cannot be decoded draws nothing (the box stays transparent)
// and reports a source size of 0x0.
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
    bool isLoaded() const;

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
    QPixmap currentFrame() const;

    QString _path;
    Fit _fit;
    bool _circle = false;
    QPixmap _still;
    std::unique_ptr<QMovie> _movie;
    // Scaled frame kept for the last box size (still pictures only).
    QPixmap _scaled;
    QSize _scaledFor;
};

} // namespace platform
