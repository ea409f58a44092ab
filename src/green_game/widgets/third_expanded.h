#pragma once

#include "platform/riv/riv_widget.h"
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace kiv {

class KivTimerProvider;
class LastTenData;

namespace panel {
class PaintLayer;
}

namespace third_expanded {

// The countdown box: the timer picture, the countdown animation on even
// seconds while it is on, and the seconds text on top. It follows the session
// by itself.
class TimerBox final : public QWidget
{
    Q_OBJECT

public:
    static const QString &timerPicture();
    static const QString &timerAnimation();

    TimerBox(KivTimerProvider &session, double W, double H, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);

    bool animationShown() const { return _animation != nullptr; }
    platform::riv::RivWidget *animation() const { return _animation; }
    QString secondsText() const { return _secondsText; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSessionChanged();
    void setAnimationShown(bool shown);

    KivTimerProvider &_session;
    double _W;
    double _H;
    QString _secondsText;
    QPointer<platform::riv::RivWidget> _animation;
    panel::PaintLayer *_secondsLayer;
};

} // namespace third_expanded

// The right panel: user badge, winner picture, countdown, notice box and the
// last-ten strip.
class ThirdExpanded final : public QWidget
{
    Q_OBJECT

public:
    static const QString &badgePicture();
    // The winner picture of a winning-number text.
    static QString winnerPicture(const QString &winner);

    ThirdExpanded(KivTimerProvider &session, double W, double H, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);

    // Inspection.
    QString badgeText() const { return _badgeText; }
    bool winnerShown() const { return _winnerShown; }
    // The winner picture's path while the winner is shown (empty when there
    // is no latest entry).
    QString winnerPicturePath() const;
    // True when the winner's picture file is missing and the number is drawn
    // as text in its place.
    bool winnerDrawnAsText() const;
    QString noticeText() const { return _noticeText; }
    QRectF badgeBox() const { return _badgeBox; }
    QRectF winnerBox() const { return _winnerBox; }
    QRectF noticeBox() const { return _noticeBox; }
    third_expanded::TimerBox *timerBox() const { return _timer; }
    LastTenData *strip() const { return _strip; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSessionChanged();
    void layoutParts();

    KivTimerProvider &_session;
    double _W;
    double _H;
    QString _badgeText;
    bool _winnerShown = false;
    QString _latestWinner; // entry 0 of the results; absent shows nothing
    bool _hasLatestWinner = false;
    QString _noticeText;
    QRectF _badgeBox;
    QRectF _winnerBox;
    QRectF _noticeBox;
    third_expanded::TimerBox *_timer;
    LastTenData *_strip;
};

} // namespace kiv
