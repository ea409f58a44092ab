/*
 * Draws the row of betting-number buttons. BettingNumbers makes one CoinWidget per entry of kOrder
 * and spreads them evenly across its width. Each button sizes itself from the window's W and H and
 * follows the session's changed() signal. When its number is the shown winner, a winner animation
 * replaces the green picture beneath the text layer, and the stake is repainted whenever its text
 * changes. A tap passes the number to the session's onClickNumber.
 */
#include "green_game/widgets/betting_numbers.h"

#include "green_game/service/kiv_timer_provider.h"
#include "platform/riv/riv_widget.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kiv {

namespace betting_numbers {

const QString &CoinWidget::greenPicture()
{
    static const QString path = QStringLiteral("assets/green_game/butonn green.png");
    return path;
}

const QString &CoinWidget::winnerAnimation()
{
    static const QString path = QStringLiteral("assets/green_game/rive/ko_Green_ no_animaion.riv");
    return path;
}

// For example, with W 1000 and H 600 the box is the larger of 84 plus twice the margin and 94
// wide, and the larger of 84 plus twice the margin and 105 tall.
QSizeF CoinWidget::boxSize(double W, double H)
{
    // Large enough for the green picture with its margin and for the winner
    // animation, so the row does not move when the winner appears.
    return {qMax(0.084 * W + 2 * kPictureMargin, 0.094 * W), qMax(0.14 * H + 2 * kPictureMargin, 0.175 * H)};
}

// The text is drawn on a child paint layer so it can stay above the winner animation, which is
// stacked under it. The closing onSessionChanged call picks up a winner or a stake that is already
// present when the button is built.
CoinWidget::CoinWidget(KivTimerProvider &session, double H, double W, int number, QWidget *parent)
    : TapBox(parent), _session(session), _H(H), _W(W), _number(number), _numberText(QString::number(number))
{
    _face = new panel::PaintLayer([this](QPainter &painter, const QRect &area) { paintFace(painter, area); }, this);
    connect(&_session, &KivTimerProvider::changed, this, &CoinWidget::onSessionChanged);
    resize(boxSize(W, H).toSize());
    onSessionChanged();
}

// Only the size fractions change here. The button's own size is set by the parent, which
// BettingNumbers::setWindowSize reapplies through layoutButtons right after.
void CoinWidget::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    update();
    _face->update();
}

// The picture box is centred in the button at 0.084 W by 0.14 H, which is smaller than the whole
// box.
QRectF CoinWidget::pictureBox() const
{
    const QSizeF size(0.084 * _W, 0.14 * _H);
    return {(width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(), size.height()};
}

QRectF CoinWidget::animationBox() const
{
    const QSizeF size(0.094 * _W, 0.175 * _H);
    return {(width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(), size.height()};
}

// The face layer always covers the whole button. The animation, when there is one, is kept centred
// in its own box.
void CoinWidget::resizeEvent(QResizeEvent *)
{
    _face->setGeometry(rect());
    if (_animation)
        _animation->setGeometry(animationBox().toRect());
}

void CoinWidget::onTap()
{
    _session.onClickNumber(_number);
}

// The new state is compared with the cached one, so the animation is created or removed only when
// winner status actually changes, not on every notification.
void CoinWidget::onSessionChanged()
{
    const bool isWinner = _session.showWinner() && _session.winner() == _numberText;
    if (isWinner != _isWinner) {
        _isWinner = isWinner;
        if (isWinner) {
            _animation = new platform::riv::RivWidget(panel::assetFile(winnerAnimation()), platform::riv::RivWidget::Mode::PlayFirstAnimation,
                                                      platform::riv::RivWidget::Fit::Fill, this);
            _animation->setAttribute(Qt::WA_TransparentForMouseEvents);
            _animation->setGeometry(animationBox().toRect());
            _animation->stackUnder(_face);
            _animation->show();
        } else {
            delete _animation;
        }
        update();
    }

    // Bets are indexed by the button's number, so that number must lie in 0 to 9 for the ten-entry
    // array. A zero stake yields empty text, and nothing is drawn under the number.
    const qint64 stake = _session.bets()[std::size_t(_number)];
    const QString stakeText = stake == 0 ? QString() : QString::number(stake);
    if (stakeText != _stakeText) {
        _stakeText = stakeText;
        _face->update();
    }
}

// While the winner animation plays in its place, the green picture is skipped. paintFeedback then
// draws on top of the button in either case.
void CoinWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!_isWinner)
        panel::drawPicture(painter, pictureBox(), greenPicture());
    paintFeedback(painter);
}

// With W 1000 and H 600 the fonts are sized 33.5 and 16. The column is 3, plus the number height,
// plus the stake height, plus 6. It is centred in the area, and its top is shifted down by 3 so
// the number starts below the top padding.
void CoinWidget::paintFace(QPainter &painter, const QRect &area)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont numberFont = panel::gameFont(0.0335 * _W, 800);
    const QFont stakeFont = panel::gameFont(0.016 * _W, 700);
    const double numberHeight = QFontMetricsF(numberFont).height();
    const double stakeHeight = QFontMetricsF(stakeFont).height();
    // The text column: 0.005 H, the number, the stake, 0.01 H; centred in the button.
    const double columnHeight = 0.005 * _H + numberHeight + stakeHeight + 0.01 * _H;
    const double top = area.top() + (area.height() - columnHeight) / 2.0 + 0.005 * _H;
    painter.setFont(numberFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(area.left(), top, area.width(), numberHeight), Qt::AlignCenter, _numberText);
    if (!_stakeText.isEmpty()) {
        painter.setFont(stakeFont);
        painter.setPen(QColor(255, 221, 87));
        painter.drawText(QRectF(area.left(), top + numberHeight, area.width(), stakeHeight), Qt::AlignCenter,
                         _stakeText);
    }
}

} // namespace betting_numbers

// The buttons are created in kOrder sequence, and that same order sets their left-to-right
// position in layoutButtons.
BettingNumbers::BettingNumbers(KivTimerProvider &session, double H, double W, QWidget *parent)
    : QWidget(parent), _H(H), _W(W)
{
    setAttribute(Qt::WA_NoSystemBackground);
    for (std::size_t i = 0; i < kOrder.size(); ++i)
        _buttons[i] = new betting_numbers::CoinWidget(session, H, W, kOrder[i], this);
    layoutButtons();
}

// Searches by the button's number rather than its position, and returns nullptr when no button has
// that number.
betting_numbers::CoinWidget *BettingNumbers::button(int number) const
{
    for (auto *button : _buttons) {
        if (button->number() == number)
            return button;
    }
    return nullptr;
}

void BettingNumbers::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    for (auto *button : _buttons)
        button->setWindowSize(W, H);
    layoutButtons();
}

void BettingNumbers::resizeEvent(QResizeEvent *)
{
    layoutButtons();
}

// For example, ten boxes 94 wide in a row 1000 wide leave (1000 − 940) / 11 ≈ 5.45 between
// neighbours and at each end. When the boxes are wider than the row, the gap clamps to 0 and the
// buttons run past the right edge.
void BettingNumbers::layoutButtons()
{
    const QSizeF box = betting_numbers::CoinWidget::boxSize(_W, _H);
    const int count = int(_buttons.size());
    // Spread over the full width with equal space between and at both ends.
    const double gap = qMax(0.0, (width() - count * box.width()) / (count + 1));
    // All buttons share one top, which centres them vertically. A row shorter than the box gives a
    // negative top.
    const double top = (height() - box.height()) / 2.0;
    for (int i = 0; i < count; ++i)
        _buttons[std::size_t(i)]->setGeometry(QRectF(QPointF(gap + i * (box.width() + gap), top), box).toRect());
}

} // namespace kiv
