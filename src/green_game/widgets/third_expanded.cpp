/*
 * The right panel and its countdown box, both driven by the session's changed signal.
 * ThirdExpanded copies badge text, latest winner and notice into fields, repaints only the box
 * whose value moved, and in paintEvent draws each box only where the repaint region touches it.
 * layoutParts stacks badge, the winner and timer row, notice and last-ten strip down the column,
 * all sized from W and H. TimerBox layers the timer picture, an animation recreated on even
 * seconds, and the seconds text on top.
 */
#include "green_game/widgets/third_expanded.h"

#include "green_game/service/kiv_timer_provider.h"
#include "green_game/widgets/last_ten_data.h"
#include "green_game/widgets/panel_support.h"
#include "platform/riv/riv_widget.h"

#include <QPaintEvent>
#include <QPainter>

namespace kiv {

namespace third_expanded {

const QString &TimerBox::timerPicture()
{
    static const QString path = QStringLiteral("assets/green_game/timer.png");
    return path;
}

const QString &TimerBox::timerAnimation()
{
    static const QString path = QStringLiteral("assets/green_game/rive/ko_timer_animaion.riv");
    return path;
}

// _secondsText starts at the current seconds, so the first onSessionChanged finds the text
// unchanged.
TimerBox::TimerBox(KivTimerProvider &session, double W, double H, QWidget *parent)
    : QWidget(parent), _session(session), _W(W), _H(H), _secondsText(QString::number(session.roundSeconds()))
{
    setAttribute(Qt::WA_NoSystemBackground);
    // The layer reads _W at paint time, so the text follows setWindowSize: at W = 1000 the font is
    // 30 px bold.
    _secondsLayer = new panel::PaintLayer([this](QPainter &painter, const QRect &area) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(panel::gameFont(0.03 * _W, 700));
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter, _secondsText);
    }, this);
    connect(&_session, &KivTimerProvider::changed, this, &TimerBox::onSessionChanged);
    onSessionChanged();
}

void TimerBox::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    update();
    _secondsLayer->update();
}

void TimerBox::resizeEvent(QResizeEvent *)
{
    _secondsLayer->setGeometry(rect());
    if (_animation)
        _animation->setGeometry(rect());
}

void TimerBox::onSessionChanged()
{
    const qint64 seconds = _session.roundSeconds();
    // Example with the animation on: second 10 shows it, 9 removes it, 8 creates a new one, so it
    // replays every two seconds.
    setAnimationShown(_session.timerAnimationOn() && seconds % 2 == 0);
    const QString text = QString::number(seconds);
    if (text != _secondsText) {
        _secondsText = text;
        _secondsLayer->update();
    }
}

void TimerBox::setAnimationShown(bool shown)
{
    if (shown == (_animation != nullptr))
        return;
    if (!shown) {
        // _animation is a QPointer, so deleting the player leaves it null and animationShown()
        // reports false.
        delete _animation;
        return;
    }
    // A fresh player each time it appears, so the animation starts over on
    // every even second.
    _animation = new platform::riv::RivWidget(panel::assetFile(timerAnimation()), platform::riv::RivWidget::Mode::PlayFirstAnimation,
                                              platform::riv::RivWidget::Fit::Fill, this);
    _animation->setAttribute(Qt::WA_TransparentForMouseEvents);
    _animation->setGeometry(rect());
    // Under the seconds layer, so the number stays above the animation.
    _animation->stackUnder(_secondsLayer);
    _animation->show();
}

void TimerBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The picture is 0.096 W by 0.16 H, centred; in the 0.096 W by 0.173 H box ThirdExpanded gives
    // it, 0.0065 H stays free above and below.
    const QRectF picture((width() - 0.096 * _W) / 2, (height() - 0.16 * _H) / 2, 0.096 * _W, 0.16 * _H);
    panel::drawPicture(painter, picture, timerPicture());
}

} // namespace third_expanded

namespace {
constexpr double kBadgeGap = 5.0;
constexpr double kNoticeRadius = 4.0;

QString badgeTextOf(const KivTimerProvider &session)
{
    const auto id = session.userId();
    return QStringLiteral("KIV ") + (id ? *id : QString());
}
} // namespace

const QString &ThirdExpanded::badgePicture()
{
    static const QString path = QStringLiteral("assets/green_game/USER.png");
    return path;
}

QString ThirdExpanded::winnerPicture(const QString &winner)
{
    // Built from the winner text itself; a text with no matching file makes drawPicture fail and
    // the number is drawn instead.
    return QStringLiteral("assets/green_game/lastwin/last win ") + winner + QStringLiteral(".png");
}

ThirdExpanded::ThirdExpanded(KivTimerProvider &session, double W, double H, QWidget *parent)
    : QWidget(parent), _session(session), _W(W), _H(H)
{
    setAttribute(Qt::WA_NoSystemBackground);
    _timer = new third_expanded::TimerBox(session, W, H, this);
    _strip = new LastTenData(session, H, W, this);
    connect(&_session, &KivTimerProvider::changed, this, &ThirdExpanded::onSessionChanged);
    // The session is read before the first layout: the boxes are still empty, so its updates cover
    // nothing, and the first full paint shows the values.
    onSessionChanged();
    layoutParts();
}

void ThirdExpanded::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    _timer->setWindowSize(W, H);
    _strip->setWindowSize(W, H);
    layoutParts();
    update();
}

void ThirdExpanded::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

void ThirdExpanded::layoutParts()
{
    const double W = _W, H = _H;
    // Example with W = 1000, H = 600 and a 300 px column: badge (108, 0, 150x30); row top 35,
    // height 108; winner (0, 35, 140x108); timer at x 188, y 37.1, 96x103.8; notice (20, 143,
    // 280x78); strip at y 236.6, 82.8 high.
    const double column = width();
    // Badge: right-aligned, 0.042 W free to its right.
    _badgeBox = QRectF(column - 0.042 * W - 0.15 * W, 0, 0.15 * W, 0.05 * H);
    // The row of winner and timer, as high as the taller of the two.
    const double rowTop = _badgeBox.bottom() + kBadgeGap;
    // 0.18 H is always the larger, so the winner fills the row and only the timer is offset, by
    // 0.0035 H.
    const double rowHeight = qMax(0.18 * H, 0.173 * H);
    _winnerBox = QRectF(0, rowTop + (rowHeight - 0.18 * H) / 2, 0.14 * W, 0.18 * H);
    const QRectF timer(column - 0.016 * W - 0.096 * W, rowTop + (rowHeight - 0.173 * H) / 2, 0.096 * W, 0.173 * H);
    _timer->setGeometry(timer.toRect());
    // In a column narrower than 0.28 W the notice takes the whole column.
    const double noticeWidth = qMin(0.28 * W, column);
    _noticeBox = QRectF(column - noticeWidth, rowTop + rowHeight, noticeWidth, 0.13 * H);
    const QRectF strip(0, _noticeBox.bottom() + 0.026 * H, column, 0.138 * H);
    _strip->setGeometry(strip.toRect());
}

QString ThirdExpanded::winnerPicturePath() const
{
    if (!_winnerShown || !_hasLatestWinner)
        return {};
    return winnerPicture(_latestWinner);
}

bool ThirdExpanded::winnerDrawnAsText() const
{
    const QString path = winnerPicturePath();
    // An unreadable picture gives an empty size, the same case in which drawPicture falls back to
    // text.
    return !path.isEmpty() && panel::pictureSize(path).isEmpty();
}

void ThirdExpanded::onSessionChanged()
{
    const QString badge = badgeTextOf(_session);
    if (badge != _badgeText) {
        _badgeText = badge;
        update(_badgeBox.toAlignedRect());
    }

    const QStringList &winners = _session.lastWinners();
    const bool hasLatest = !winners.isEmpty();
    const QString latest = hasLatest ? winners.first() : QString();
    const bool shown = _session.showWinner();
    if (shown != _winnerShown || hasLatest != _hasLatestWinner || latest != _latestWinner) {
        const bool visibleBefore = _winnerShown && _hasLatestWinner;
        _winnerShown = shown;
        _hasLatestWinner = hasLatest;
        _latestWinner = latest;
        // Repaint when the winner was visible before or is now, so hiding clears the old picture
        // and showing draws the new one; a change while hidden costs nothing.
        if (visibleBefore || (shown && hasLatest))
            update(_winnerBox.toAlignedRect());
    }

    if (_session.notice() != _noticeText) {
        _noticeText = _session.notice();
        // One pixel wider on each side so the antialiased border is repainted; paintEvent tests
        // the same widened rect.
        update(_noticeBox.toAlignedRect().adjusted(-1, -1, 1, 1));
    }
}

void ThirdExpanded::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect dirty = event->rect();

    // Each part is drawn only when the repaint region touches it, so a notice update leaves badge
    // and winner alone.
    if (dirty.intersects(_badgeBox.toAlignedRect())) {
        panel::drawPicture(painter, _badgeBox, badgePicture());
        painter.setFont(panel::gameFont(0.011 * _W, 700));
        painter.setPen(Qt::white);
        painter.drawText(_badgeBox, Qt::AlignCenter, _badgeText);
    }

    if (_winnerShown && _hasLatestWinner && dirty.intersects(_winnerBox.toAlignedRect())) {
        if (!panel::drawPicture(painter, _winnerBox, winnerPicture(_latestWinner))) {
            // No picture for this winner: the number itself.
            painter.setFont(panel::gameFont(0.09 * _H, 800));
            painter.setPen(Qt::white);
            painter.drawText(_winnerBox, Qt::AlignCenter, _latestWinner);
        }
    }

    if (dirty.intersects(_noticeBox.toAlignedRect().adjusted(-1, -1, 1, 1))) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
        painter.setBrush(QColor(0, 0, 0, 70));
        // Inset by half a pixel so the 1 px pen falls on whole pixels inside the box.
        painter.drawRoundedRect(_noticeBox.adjusted(0.5, 0.5, -0.5, -0.5), kNoticeRadius, kNoticeRadius);
        painter.restore();
        painter.setFont(panel::gameFont(0.01 * _W));
        painter.setPen(Qt::white);
        painter.drawText(_noticeBox.adjusted(6, 4, -6, -4), Qt::AlignCenter | Qt::TextWordWrap, _noticeText);
    }
}

} // namespace kiv
