#pragma once

#include <QWidget>

namespace platform {

// A box that reports a tap: a left press and a release inside the box.
// Children that only draw should be transparent for mouse events so that the
// tap reaches the area (PictureWidget and TextLabel are, by default).
class TapArea : public QWidget
{
    Q_OBJECT

public:
    explicit TapArea(QWidget *parent = nullptr);

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool _pressed = false;
};

} // namespace platform
