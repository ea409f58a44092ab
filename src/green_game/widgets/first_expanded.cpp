/*
 * Builds the chip rack: eight tappable chips and a bin laid out in three rows of a centred column.
 * Each chip listens to the session's changed signal and glows while the session's selected chip
 * equals its value. A tap on a chip passes its value to onChangeCoin, and a tap on the bin calls
 * clickOnDustBin. A chip's drawing is kept in a LookCache, which is invalidated whenever the
 * window size or the glow changes, while the tap feedback is painted fresh over it on each paint.
 */
#include "green_game/widgets/first_expanded.h"

#include "green_game/service/kiv_timer_provider.h"

#include <QPainter>
#include <QRadialGradient>

namespace kiv {

namespace first_expanded {

CoinWidget::CoinWidget(KivTimerProvider &session, QString picturePath, qint64 value, double W, double H,
                       QWidget *parent)
    : TapBox(parent), _session(session), _picturePath(std::move(picturePath)), _value(value), _W(W), _H(H),
      _glowing(session.selectedChip() == value)
{
    connect(&_session, &KivTimerProvider::changed, this, &CoinWidget::onSessionChanged);
    // Example: W = 1000 and H = 600 give a 45 by 48 chip and a 53 by 56 widget.
    resize(chipSize() + QSize(2 * kGlowMargin, 2 * kGlowMargin));
}

void CoinWidget::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    _look.invalidate();
    update();
}

QSize CoinWidget::chipSize() const
{
    return QSizeF(0.045 * _W, 0.08 * _H).toSize();
}

QRectF CoinWidget::chipBox() const
{
    return QRectF(rect()).adjusted(kGlowMargin, kGlowMargin, -kGlowMargin, -kGlowMargin);
}

void CoinWidget::onTap()
{
    _session.onChangeCoin(_value);
}

void CoinWidget::onSessionChanged()
{
    const bool glowing = _session.selectedChip() == _value;
    // Session changes that leave the glow as it is keep the cached look and cause no repaint.
    if (glowing == _glowing)
        return;
    _glowing = glowing;
    _look.invalidate();
    update();
}

void CoinWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _look.paint(painter, size(), [this](QPainter &p, const QRectF &) { draw(p); });
    const QRectF box = chipBox();
    // The feedback is painted outside the cache, so it can change without the chip being redrawn;
    // it is passed half the chip box's shorter side.
    paintFeedback(painter, qMin(box.width(), box.height()) / 2);
}

void CoinWidget::draw(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = chipBox();
    const double diameter = qMin(box.width(), box.height());
    // The circle uses the shorter side, so a 45 by 48 box gives a 45-unit circle centred
    // vertically.
    const QRectF circle(box.center().x() - diameter / 2, box.center().y() - diameter / 2, diameter, diameter);

    if (_glowing) {
        // A white shadow spread 2 units beyond the circle and blurred over 2 more.
        const double r = diameter / 2;
        // With r = 22.5 the gradient radius is 26.5: solid white up to the circle's edge (stop
        // 0.85), alpha 150 at r + 2 (0.92) and clear at r + 4, which kGlowMargin of 4 keeps inside
        // the widget.
        QRadialGradient glow(circle.center(), r + 4);
        glow.setColorAt(0.0, Qt::white);
        glow.setColorAt(r / (r + 4), Qt::white);
        glow.setColorAt((r + 2) / (r + 4), QColor(255, 255, 255, 150));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(circle.adjusted(-4, -4, 4, 4));
    }

    // When the picture is not drawn, a dark disc with the chip's value as text takes its place.
    if (!panel::drawCircularPicture(painter, circle, _picturePath)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 40, 40));
        painter.drawEllipse(circle);
        painter.setPen(Qt::white);
        painter.setFont(panel::gameFont(diameter * 0.3, 700));
        painter.drawText(circle, Qt::AlignCenter, QString::number(_value));
    }
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width so the 1-unit border lies inside the circle.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
}

const QString &Bin::binPicture()
{
    static const QString path = QStringLiteral("assets/green_game/bin.png");
    return path;
}

Bin::Bin(KivTimerProvider &session, QWidget *parent) : TapBox(parent), _session(session) {}

void Bin::onTap()
{
    _session.clickOnDustBin();
}

void Bin::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    panel::drawPicture(painter, QRectF(rect()), binPicture());
    paintFeedback(painter);
}

} // namespace first_expanded

namespace {
// Space above the first row, in widget units and not scaled by W or H.
constexpr double kTopGap = 15.0;
}

QString FirstExpanded::chipPicture(qint64 value)
{
    return QStringLiteral("assets/green_game/chips/chip") + QString::number(value) + QStringLiteral(".png");
}

FirstExpanded::FirstExpanded(KivTimerProvider &session, double W, double H, QWidget *parent)
    : QWidget(parent), _W(W), _H(H)
{
    setAttribute(Qt::WA_NoSystemBackground);
    for (std::size_t i = 0; i < kChipValues.size(); ++i)
        _chips[i] = new first_expanded::CoinWidget(session, chipPicture(kChipValues[i]), kChipValues[i], W, H, this);
    _bin = new first_expanded::Bin(session, this);
    layoutParts();
}

void FirstExpanded::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    for (auto *chip : _chips)
        chip->setWindowSize(W, H);
    layoutParts();
}

void FirstExpanded::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void FirstExpanded::layoutParts()
{
    const double W = _W, H = _H;
    const double columnWidth = 0.21 * W;
    const double left = (width() - columnWidth) / 2.0;
    const QSizeF chip(0.045 * W, 0.08 * H);
    const QSizeF bin(0.043 * W, 0.08 * H);
    const int margin = first_expanded::CoinWidget::kGlowMargin;

    for (int row = 0; row < 3; ++row) {
        // Rows are 0.08 H tall with 0.04 H between them; with H = 600 their tops are at 15, 87 and
        // 159.
        const double top = kTopGap + row * (0.08 * H + 0.04 * H);
        const QSizeF third = row == 2 ? bin : chip;
        // Each row spreads its three items to the column's edges.
        const double gap = (columnWidth - 2 * chip.width() - third.width()) / 2.0;
        const double xs[3] = {left, left + chip.width() + gap, left + columnWidth - third.width()};
        for (int item = 0; item < 3; ++item) {
            const int index = row * 3 + item;
            // Indices 0 to 7 are the chips in kChipValues order; index 8, the last slot of the
            // last row, is the bin.
            if (index < 8) {
                const QRectF box(QPointF(xs[item], top), chip);
                // The widget grows by the glow margin on each side so that its chipBox falls on
                // the computed box.
                _chips[std::size_t(index)]->setGeometry(
                    box.toRect().adjusted(-margin, -margin, margin, margin));
            } else {
                _bin->setGeometry(QRectF(QPointF(xs[item], top), bin).toRect());
            }
        }
    }
}

} // namespace kiv
