#pragma once

#include "green_game/widgets/panel_support.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace kiv {

class KivTimerProvider;

namespace top_expanded {

// A picture as a tap area (the inert button and the exit button).
class PictureButton final : public panel::TapBox
{
public:
    PictureButton(QString assetPath, std::function<void()> action, QWidget *parent = nullptr);

    const QString &assetPath() const { return _assetPath; }

protected:
    void onTap() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString _assetPath;
    std::function<void()> _action;
};

} // namespace top_expanded

// The top bar: the fixed label, the blinking title and the two picture
// buttons. Only the upper title picture follows the session (its blink
// phase); the rest is drawn once per layout.
class TopExpanded final : public QWidget
{
    Q_OBJECT

public:
    static const QString &fixedLabel();
    static const QString &lowerTitlePicture();
    static const QString &upperTitlePicture();
    static const QString &inertButtonPicture();
    static const QString &exitButtonPicture();

    TopExpanded(KivTimerProvider &session, double H, double W, QWidget *parent = nullptr);

    // The window size changed: every size is taken anew from it.
    void setWindowSize(double W, double H);

    // Run by the exit button (the game screen hands in its exit flow).
    void setExitAction(std::function<void()> action) { _exitAction = std::move(action); }

    // Inspection.
    bool upperTitleShown() const { return _upperShown; }
    QRectF titleBox() const { return _titleBox; }
    QRectF labelBox() const { return _labelBox; }
    QWidget *inertButton() const { return _inert; }
    QWidget *exitButton() const { return _exit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onSessionChanged();
    void layoutParts();

    KivTimerProvider &_session;
    double _W;
    double _H;
    bool _upperShown;
    QRectF _labelBox;
    QRectF _titleBox;
    top_expanded::PictureButton *_inert;
    top_expanded::PictureButton *_exit;
    std::function<void()> _exitAction;
};

} // namespace kiv
