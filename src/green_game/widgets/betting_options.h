#pragma once

#include "platform/riv/riv_widget.h"
#include "green_game/widgets/panel_support.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>

namespace kiv {

class KivTimerProvider;

// One value display of the action bar: its picture with the value over it.
class GameValue final : public QWidget
{
public:
    GameValue(double H, double W, QString value, QString picturePath, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);
    void setValue(const QString &value);
    static QSizeF boxSize(double W, double H);

    const QString &value() const { return _value; }
    const QString &picturePath() const { return _picturePath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double _H;
    double _W;
    QString _value;
    QString _picturePath;
};

// One action button. The main button ("BET OK", "TAKE" or "PREV") is live
// while it reads "TAKE", or "BET OK" before the stakes are confirmed: it then
// shows the bet-ok animation and is not lifted. Otherwise it shows the red
// picture and is lifted.
class BetOption final : public panel::TapBox
{
    Q_OBJECT

public:
    static const QString &betOkAnimation();
    static const QString &redPicture();

    BetOption(KivTimerProvider &session, double W, double H, QString label, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);
    void setLabel(const QString &label);

    const QString &label() const { return _label; }
    bool isLive() const { return _live; }
    bool showsRedPicture() const { return _red; }
    bool showsAnimation() const { return _animation != nullptr; }
    // The size the button takes in the bar for how it looks now.
    QSizeF boxSize() const;
    QRectF redPictureBox() const;
    QRectF animationBox() const;
    platform::riv::RivWidget *animation() const { return _animation; }

Q_SIGNALS:
    // The button's size in the bar changed (it became live or stopped being so).
    void sizeChanged();

protected:
    void onTap() override;
    QRectF tapShape() const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void paintFace(QPainter &painter);

    KivTimerProvider &_session;
    double _W;
    double _H;
    QString _label;
    bool _live = false;
    bool _red = false;
    QPointer<platform::riv::RivWidget> _animation;
    panel::PaintLayer *_face;
};

// The action bar: balance, total stake and win, then the main button, CLEAR and DOUBLE.
class BettingOptions final : public QWidget
{
    Q_OBJECT

public:
    static const QString &balancePicture();
    static const QString &totalBetPicture();
    static const QString &winningPicture();

    // The main button's label (and action) for the session's state.
    static QString mainLabel(const KivTimerProvider &session);
    // What a tap on the main button does, decided from the state at the tap.
    static void onMainButton(KivTimerProvider &session);

    BettingOptions(KivTimerProvider &session, double W, double H, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);

    GameValue *balanceValue() const { return _values[0]; }
    GameValue *totalBetValue() const { return _values[1]; }
    GameValue *winValue() const { return _values[2]; }
    BetOption *mainButton() const { return _main; }
    BetOption *clearButton() const { return _clear; }
    BetOption *doubleButton() const { return _double; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSessionChanged();
    void layoutParts();

    KivTimerProvider &_session;
    double _W;
    double _H;
    std::array<GameValue *, 3> _values{};
    BetOption *_main;
    BetOption *_clear;
    BetOption *_double;
};

} // namespace kiv
