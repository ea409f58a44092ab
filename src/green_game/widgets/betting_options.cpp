/*
 * Builds the action bar under the betting area: three GameValue displays on the left and three
 * BetOption buttons on the right, all sized from the window width W and height H given at
 * construction and again through setWindowSize. BettingOptions and each BetOption listen to the
 * session's changed signal. The bar copies balance, total stake and win into the displays and
 * relabels the main button, while each button recomputes whether it is live. A button whose size
 * flips emits sizeChanged, which makes the bar lay out its parts again. Taps go straight to the
 * session, the main button's through onMainButton.
 */
#include "green_game/widgets/betting_options.h"

#include "green_game/service/kiv_timer_provider.h"
#include "platform/riv/riv_widget.h"

#include <QPainter>

namespace kiv {

namespace {

// Labels are matched by text: refresh tests BET OK and TAKE, and onTap tests CLEAR and DOUBLE, so
// a button's behaviour follows only from the string it was given.
const QString kBetOk = QStringLiteral("BET OK");
const QString kTake = QStringLiteral("TAKE");
const QString kPrev = QStringLiteral("PREV");
const QString kClear = QStringLiteral("CLEAR");
const QString kDouble = QStringLiteral("DOUBLE");

} // namespace

// ---- GameValue --------------------------------------------------------------

GameValue::GameValue(double H, double W, QString value, QString picturePath, QWidget *parent)
    : QWidget(parent), _H(H), _W(W), _value(std::move(value)), _picturePath(std::move(picturePath))
{
    setAttribute(Qt::WA_NoSystemBackground);
    resize(boxSize(W, H).toSize());
}

QSizeF GameValue::boxSize(double W, double H)
{
    // Example: W = 1000 and H = 600 give a 113 by 66 box.
    return {0.113 * W, 0.11 * H};
}

void GameValue::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    update();
}

void GameValue::setValue(const QString &value)
{
    if (value == _value)
        return;
    _value = value;
    update();
}

void GameValue::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    panel::drawPicture(painter, QRectF(rect()), _picturePath);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = panel::gameFont(0.016 * _W, 700);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetricsF metrics(font);
    // The value sits at the top of the picture, 0.006 H down, in a strip exactly one font line
    // tall.
    painter.drawText(QRectF(0, 0.006 * _H, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop, _value);
}

// ---- BetOption --------------------------------------------------------------

const QString &BetOption::betOkAnimation()
{
    static const QString path = QStringLiteral("assets/green_game/rive/ko_bet_ok_animaion.riv");
    return path;
}

const QString &BetOption::redPicture()
{
    static const QString path = QStringLiteral("assets/green_game/options/Button red.png");
    return path;
}

BetOption::BetOption(KivTimerProvider &session, double W, double H, QString label, QWidget *parent)
    : TapBox(parent), _session(session), _W(W), _H(H), _label(std::move(label))
{
    // All drawing goes through this child layer so it can sit over the animation widget; it must
    // exist before refresh runs, because refresh updates it and stacks the animation under it.
    _face = new panel::PaintLayer([this](QPainter &painter, const QRect &) { paintFace(painter); }, this);
    // Every session change reruns refresh, since BET OK stops being live once the stake is
    // confirmed.
    connect(&_session, &KivTimerProvider::changed, this, &BetOption::refresh);
    refresh();
    // Sized after refresh so the first box already reflects the live state.
    resize(boxSize().toSize());
}

void BetOption::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    update();
    // Only repaints; the bar resizes each button to its new boxSize after calling this.
    _face->update();
}

void BetOption::setLabel(const QString &label)
{
    if (label == _label)
        return;
    _label = label;
    refresh();
    _face->update();
}

// With W = 1000 and H = 600 a live button is 140 by 79.8 (140 by 80 after rounding) and a lifted
// one is 127.6 by 60.6 (128 by 61).
QSizeF BetOption::boxSize() const
{
    if (_live) // the animation box and the space below it
        return {0.14 * _W, 0.12 * _H + 0.013 * _H};
    // The red picture with its right margin, lifted.
    return {0.1226 * _W + 0.005 * _W, 0.065 * _H + 0.036 * _H};
}

QRectF BetOption::animationBox() const
{
    // Centred at the top of the box; in the live box, which is exactly 0.14 W wide, x is 0 and the
    // 0.013 H below the animation stays empty.
    return {(width() - 0.14 * _W) / 2.0, 0, 0.14 * _W, 0.12 * _H};
}

QRectF BetOption::redPictureBox() const
{
    const QSizeF red(0.1226 * _W, 0.065 * _H);
    const QSizeF item(red.width() + 0.005 * _W, red.height());
    // The layers are centred in the part above the lift.
    const double stackHeight = _live ? height() : height() - 0.036 * _H;
    // The picture is placed as if it carried its 0.005 W right margin, so it sits half that margin
    // left of centre; in the lifted box the stack height equals the picture height, so y is 0 and
    // the 0.036 H lift lies below it.
    return {(width() - item.width()) / 2.0, (stackHeight - item.height()) / 2.0, red.width(), red.height()};
}

QRectF BetOption::tapShape() const
{
    // Taps count only on what is shown: the animation while live, the red picture otherwise.
    return _live ? animationBox() : redPictureBox();
}

void BetOption::resizeEvent(QResizeEvent *)
{
    _face->setGeometry(rect());
    if (_animation)
        _animation->setGeometry(animationBox().toRect());
}

void BetOption::refresh()
{
    const bool confirmed = _session.betConfirmed();
    // TAKE is always live, BET OK is live until the stake is confirmed, and PREV, CLEAR and DOUBLE
    // never are. The red picture shows for every other label, and for TAKE and BET OK once
    // confirmed, so a TAKE button can be live and red at once.
    const bool live = _label == kTake || (_label == kBetOk && !confirmed);
    const bool red = (_label != kTake && _label != kBetOk) || confirmed;
    const bool sizeChange = live != _live;
    // A change of colour alone only needs a repaint; the size and the animation stay as they are.
    if (red != _red) {
        _red = red;
        _face->update();
    }
    if (!sizeChange)
        return;
    _live = live;
    if (live) {
        _animation = new platform::riv::RivWidget(panel::assetFile(betOkAnimation()), platform::riv::RivWidget::Mode::PlayFirstAnimation,
                                                  platform::riv::RivWidget::Fit::Fill, this);
        // The animation ignores the mouse so taps reach this button's tapShape, and it is stacked
        // under the face so the label and the red picture draw over it.
        _animation->setAttribute(Qt::WA_TransparentForMouseEvents);
        _animation->stackUnder(_face);
    } else {
        // Deleting through the QPointer leaves it null, so the block below skips the geometry step
        // once the button is no longer live.
        delete _animation;
    }
    // Resize before placing the animation, since animationBox reads the new width.
    resize(boxSize().toSize());
    if (_animation) {
        _animation->setGeometry(animationBox().toRect());
        _animation->show();
    }
    _face->update();
    // The bar listens to this to lay out its buttons again, because a live button is wider and
    // taller than a lifted one.
    Q_EMIT sizeChanged();
}

void BetOption::onTap()
{
    // Only the label picks the action, so the main button, whatever its label, goes through
    // onMainButton.
    if (_label == kClear)
        _session.onClickedCancel();
    else if (_label == kDouble)
        _session.clickOnDouble();
    else
        BettingOptions::onMainButton(_session);
}

void BetOption::paintEvent(QPaintEvent *)
{
    // Everything is drawn by the face, above the animation.
}

void BetOption::paintFace(QPainter &painter)
{
    if (_red)
        panel::drawPicture(painter, redPictureBox(), redPicture());
    paintFeedback(painter, 0.03 * _H);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(panel::gameFont(0.013 * _W, 700));
    painter.setPen(Qt::white);
    // The label is centred in the same stack area as the picture; a live label is raised by 0.01
    // H.
    const double stackHeight = _live ? height() : height() - 0.036 * _H;
    const double below = _live ? 0.01 * _H : 0.0;
    painter.drawText(QRectF(0, 0, width(), stackHeight - below), Qt::AlignCenter, _label);
}

// ---- BettingOptions ---------------------------------------------------------

const QString &BettingOptions::balancePicture()
{
    static const QString path = QStringLiteral("assets/green_game/options/balance.png");
    return path;
}

const QString &BettingOptions::totalBetPicture()
{
    static const QString path = QStringLiteral("assets/green_game/options/totalbet.png");
    return path;
}

const QString &BettingOptions::winningPicture()
{
    static const QString path = QStringLiteral("assets/green_game/options/winning.png");
    return path;
}

QString BettingOptions::mainLabel(const KivTimerProvider &session)
{
    // A stake takes precedence over a pending win, and PREV shows only when both are zero;
    // onMainButton tests in the same order, so the action matches the label.
    if (session.betTotal() != 0)
        return kBetOk;
    if (session.winAmount() != 0)
        return kTake;
    return kPrev;
}

void BettingOptions::onMainButton(KivTimerProvider &session)
{
    if (session.betTotal() != 0) {
        // Tapping BET OK after betting has closed or after confirmation still plays the click but
        // confirms nothing.
        if (!session.bettingClosed() && !session.betConfirmed())
            session.confirmBet();
        session.clickPlayer().play(session.clearSound(), [](bool) {});
    } else if (session.winAmount() != 0) {
        // TAKE calls emitUserBalance and plays the same click sound as BET OK.
        session.emitUserBalance();
        session.clickPlayer().play(session.clearSound(), [](bool) {});
    } else {
        // PREV calls setPrevBetValues and plays no sound.
        session.setPrevBetValues();
    }
}

BettingOptions::BettingOptions(KivTimerProvider &session, double W, double H, QWidget *parent)
    : QWidget(parent), _session(session), _W(W), _H(H)
{
    setAttribute(Qt::WA_NoSystemBackground);
    _values[0] = new GameValue(H, W, QString::number(session.balance()), balancePicture(), this);
    _values[1] = new GameValue(H, W, QString::number(session.betTotal()), totalBetPicture(), this);
    _values[2] = new GameValue(H, W, QString::number(session.winAmount()), winningPicture(), this);
    _main = new BetOption(session, W, H, mainLabel(session), this);
    _clear = new BetOption(session, W, H, kClear, this);
    _double = new BetOption(session, W, H, kDouble, this);
    // Only the main button's label can make it live, but all three are connected to the layout.
    for (BetOption *button : {_main, _clear, _double})
        connect(button, &BetOption::sizeChanged, this, &BettingOptions::layoutParts);
    connect(&_session, &KivTimerProvider::changed, this, &BettingOptions::onSessionChanged);
    layoutParts();
}

void BettingOptions::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    for (GameValue *value : _values)
        value->setWindowSize(W, H);
    for (BetOption *button : {_main, _clear, _double}) {
        button->setWindowSize(W, H);
        // The bar resizes each button itself because BetOption::setWindowSize only repaints.
        button->resize(button->boxSize().toSize());
    }
    layoutParts();
}

void BettingOptions::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void BettingOptions::onSessionChanged()
{
    _values[0]->setValue(QString::number(_session.balance()));
    _values[1]->setValue(QString::number(_session.betTotal()));
    _values[2]->setValue(QString::number(_session.winAmount()));
    _main->setLabel(mainLabel(_session));
}

void BettingOptions::layoutParts()
{
    const double W = _W, H = _H;
    // Every part is aligned to the bar's bottom edge, so taller parts grow upward.
    const double bottom = height();
    const QSizeF valueBox = GameValue::boxSize(W, H);
    double x = 0.01 * W;
    for (std::size_t i = 0; i < _values.size(); ++i) {
        _values[i]->setGeometry(QRectF(QPointF(x, bottom - valueBox.height()), valueBox).toRect());
        // With W = 1000 the three displays start at x = 10, 128 and 246.
        x += valueBox.width() + 0.005 * W;
    }
    // The buttons stand at the right end, all on the bar's bottom edge.
    double right = width();
    // Placed from the right edge leftward with no gaps, so DOUBLE ends at the bar's right edge and
    // the main button is leftmost.
    for (BetOption *button : {_double, _clear, _main}) {
        const QSizeF size = button->boxSize();
        right -= size.width();
        button->setGeometry(QRectF(QPointF(right, bottom - size.height()), size).toRect());
    }
}

} // namespace kiv
