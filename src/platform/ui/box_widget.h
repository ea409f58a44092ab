#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// A box with an optional fill, an optional border line and rounded corners.
// It draws only; children are laid out by the owner.
class BoxWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BoxWidget(QWidget *parent = nullptr);

    void setFill(const QColor &color);           // invalid colour: no fill
    void setBorder(const QColor &color, qreal width = 1);  // invalid colour: no line
    void setRadius(qreal radius);

    QColor fill() const { return _fill; }
    QColor border() const { return _border; }
    qreal borderWidth() const { return _borderWidth; }
    qreal radius() const { return _radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor _fill;
    QColor _border;
    qreal _borderWidth = 1;
    qreal _radius = 0;
};

} // namespace platform
