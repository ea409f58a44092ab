#pragma once

#include "window_service.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <map>

namespace platform {

// The window service on a QWidget top-level window.
//
// Full screen is done when the window's geometry equals its screen's (the
// window manager resizes it some time after the request); if that does not
// happen within `fullScreenBound`, the switch completes anyway with false.
// Focus and blur follow QWindow::activeChanged of the window.
class QtWindowService final : public QObject, public WindowService
{
    Q_OBJECT

public:
    explicit QtWindowService(QWidget *window,
                             std::chrono::milliseconds fullScreenBound = std::chrono::seconds(3),
                             QObject *parent = nullptr);
    ~QtWindowService() override;

    void initialise(Done done) override;
    void setFullScreen(bool on, Done done) override;
    int addFocusListener(FocusListener listener) override;
    void removeFocusListener(int id) override;

    QWidget *window() const { return _window; }
    int listenerCount() const { return _listeners.count(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindowHandle();
    void notify(bool focused) { _listeners.notify(focused); }

    QPointer<QWidget> _window;
    std::chrono::milliseconds _bound;
    FocusListeners _listeners;
    bool _watching = false;
    bool _lastActive = false;
};

// A window service driven by hand: initialise and full screen succeed on the
// next turn of the event loop, and notifyFocus() calls the listeners. For tests
// of screens that listen for focus and blur.
class ManualWindowService final : public WindowService
{
public:
    void initialise(Done done) override;
    void setFullScreen(bool on, Done done) override;
    int addFocusListener(FocusListener listener) override;
    void removeFocusListener(int id) override;

    void notifyFocus(bool focused) { _listeners.notify(focused); }
    int listenerCount() const { return _listeners.count(); }
    bool isFullScreen() const { return _fullScreen; }

private:
    FocusListeners _listeners;
    bool _fullScreen = false;
    QObject _alive;
};

} // namespace platform
