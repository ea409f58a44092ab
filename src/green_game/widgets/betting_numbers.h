#pragma once

#include "platform/riv/riv_widget.h"
#include "green_game/widgets/panel_support.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>

namespace kiv {

class KivTimerProvider;

namespace betting_numbers {

// One number button: the green picture (or, on the winning number while the
// winner is shown, the winner animation in its place), the number, and the
// stake on it. A tap stakes the chip in hand on the number.
class CoinWidget final : public panel::TapBox
{
    Q_OBJECT

public:
    static const QString &greenPicture();
    static const QString &winnerAnimation();
    static constexpr double kPictureMargin = 4.0;

    CoinWidget(KivTimerProvider &session, double H, double W, int number, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);
    // The button's box for a window size.
    static QSizeF boxSize(double W, double H);

    int number() const { return _number; }
    bool showsWinnerAnimation() const { return _animation != nullptr; }
    bool showsGreenPicture() const { return !_isWinner; }
    // Empty when nothing is staked.
    QString stakeText() const { return _stakeText; }
    QRectF pictureBox() const;
    QRectF animationBox() const;
    platform::riv::RivWidget *animation() const { return _animation; }

protected:
    void onTap() override;
    QRectF tapShape() const override { return pictureBox(); }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSessionChanged();
    void paintFace(QPainter &painter, const QRect &area);

    KivTimerProvider &_session;
    double _H;
    double _W;
    int _number;
    QString _numberText;
    bool _isWinner = false;
    QString _stakeText;
    QPointer<platform::riv::RivWidget> _animation;
    panel::PaintLayer *_face;
};

} // namespace betting_numbers

// The row of the ten number buttons, 1 to 9 and then 0.
class BettingNumbers final : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::array<int, 10> kOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};

    BettingNumbers(KivTimerProvider &session, double H, double W, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);

    // The button of a number (0 to 9).
    betting_numbers::CoinWidget *button(int number) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutButtons();

    double _H;
    double _W;
    std::array<betting_numbers::CoinWidget *, 10> _buttons{}; // in row order
};

} // namespace kiv
