#pragma once

#include "platform/riv/riv_widget.h"
#include "platform/ui/screen.h"

#include <QPointer>
#include <QRectF>

#include <memory>

namespace kiv {

struct AppContext;
class KivTimerProvider;
class TopExpanded;
class ThirdExpanded;
class FirstExpanded;
class BettingOptions;
class BettingNumbers;

// The wheel game's screen.
//
// It keeps no game state: the panels show the one game session and forward
// taps to it. The screen starts the session from the stored user id and
// token when it joins the stack and on every focus of the window, stops it
// when the window loses the focus, and leads back to a fresh lobby through the
// session's exit flow (the exit button, or a back request after the stack has
// removed the screen). Leaving the stack alone does not stop the session.
class KivTargetTimer final : public platform::Screen
{
    Q_OBJECT

public:
    static const QString &backgroundPicture();
    static const QString &wheelAnimation();

    explicit KivTargetTimer(AppContext &context, QWidget *parent = nullptr);
    ~KivTargetTimer() override;

    // The start-up read: "userId" and "token" from the secure store, then
    // init and the wheel's resting inputs. Its callers do not wait for it.
    void getDataFromSP();

    // The exit flow for a screen stack: the session decides whether leaving is
    // allowed and, if so, the stack is replaced by a fresh lobby.
    static void runExitFlow(AppContext &context);

    // Inspection.
    TopExpanded *topBar() const { return _top; }
    FirstExpanded *chipRack() const { return _chips; }
    ThirdExpanded *rightPanel() const { return _right; }
    BettingOptions *actionBar() const { return _options; }
    BettingNumbers *numberRow() const { return _numbers; }
    platform::riv::RivWidget *wheel() const { return _wheel; }
    bool isListeningForFocus() const;

protected:
    void inserted() override;
    void disposed() override;
    void removedByBack(platform::ScreenStack &stack) override;
    void relayout(qreal width, qreal height) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What lives while the screen is on the stack: the focus listener.
    class State;

    void bindWheel();

    AppContext &_context;
    KivTimerProvider &_session;
    std::unique_ptr<State> _state;
    TopExpanded *_top;
    FirstExpanded *_chips;
    ThirdExpanded *_right;
    BettingOptions *_options;
    BettingNumbers *_numbers;
    QPointer<platform::riv::RivWidget> _wheel;
};

} // namespace kiv
