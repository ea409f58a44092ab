/*
 * Implements the window service on a widget. initialise forces the native window into existence
 * and starts following its active state. setFullScreen polls the window's geometry until it
 * matches the screen or a time bound runs out. Focus changes reach listeners through a
 * FocusListeners map. ManualWindowService answers on the next event-loop turn through timers tied
 * to its _alive object, so pending answers are dropped along with the service. watchWindowHandle
 * needs an existing native handle, and the event filter rearms it when the handle changes.
 */
#include "qt_window_service.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace platform {

QtWindowService::QtWindowService(QWidget *window, std::chrono::milliseconds fullScreenBound, QObject *parent)
    : QObject(parent), _window(window), _bound(fullScreenBound)
{
}

QtWindowService::~QtWindowService() = default;

void QtWindowService::initialise(Done done)
{
    // The native window must exist before the window can be switched or
    // watched; creating it does not show it.
    QTimer::singleShot(0, this, [this, done] {
        if (!_window) {
            done(false);
            return;
        }
        // winId() creates the native window if it does not exist yet, which is what gives
        // windowHandle() a value.
        _window->winId();
        watchWindowHandle();
        done(_window->windowHandle() != nullptr);
    });
}

void QtWindowService::watchWindowHandle()
{
    if (_watching || !_window || !_window->windowHandle())
        return;
    _watching = true;
    QWindow *handle = _window->windowHandle();
    _lastActive = handle->isActive();
    connect(handle, &QWindow::activeChanged, this, [this] {
        if (!_window || !_window->windowHandle())
            return;
        const bool active = _window->windowHandle()->isActive();
        // A signal that reports the state already known is dropped, so listeners hear only real
        // changes between focus and blur.
        if (active == _lastActive)
            return;
        _lastActive = active;
        notify(active);
    });
    // The native window can be recreated (e.g. when the widget is reparented);
    // follow the new one.
    _window->installEventFilter(this);
}

bool QtWindowService::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _window && event->type() == QEvent::WinIdChange) {
        // Clearing _watching lets the deferred call connect to the new handle. The call runs on
        // the next turn of the event loop, not inside this event.
        _watching = false;
        QTimer::singleShot(0, this, [this] { watchWindowHandle(); });
    }
    return QObject::eventFilter(watched, event);
}

void QtWindowService::setFullScreen(bool on, Done done)
{
    if (!_window) {
        QTimer::singleShot(0, this, [done] { done(false); });
        return;
    }
    // finished is shared by the polling and the give-up callbacks, so whichever completes first
    // calls done once; later calls return at once.
    auto finished = std::make_shared<bool>(false);
    auto *poll = new QTimer(this);
    auto check = [this, on, finished, poll, done](bool giveUp) {
        if (*finished)
            return;
        bool reached = false;
        if (_window && _window->windowHandle() && _window->screen()) {
            const QRect geometry = _window->windowHandle()->geometry();
            const QRect screen = _window->screen()->geometry();
            // Leaving full screen counts as reached as soon as the widget's full-screen flag is
            // clear; no geometry is compared.
            reached = on ? (_window->windowHandle()->isExposed() && geometry == screen)
                         : !_window->isFullScreen();
        }
        if (!reached && !giveUp)
            return;
        *finished = true;
        poll->stop();
        poll->deleteLater();
        watchWindowHandle();
        done(reached);
    };
    // The window manager resizes the window some time after the request; the
    // state flag changes at once and says nothing. Watch the geometry.
    connect(poll, &QTimer::timeout, this, [check] { check(false); });
    poll->start(10);
    // The give-up timer has poll as its context, so it is cancelled when poll is deleted after a
    // success. finished also guards against a second completion.
    QTimer::singleShot(_bound, poll, [check] { check(true); });
    if (on)
        _window->showFullScreen();
    else
        _window->showNormal();
}

int QtWindowService::addFocusListener(FocusListener listener)
{
    return _listeners.add(std::move(listener));
}

void QtWindowService::removeFocusListener(int id)
{
    _listeners.remove(id);
}

void ManualWindowService::initialise(Done done)
{
    QTimer::singleShot(0, &_alive, [done] { done(true); });
}

void ManualWindowService::setFullScreen(bool on, Done done)
{
    QTimer::singleShot(0, &_alive, [this, on, done] {
        _fullScreen = on;
        done(true);
    });
}

int ManualWindowService::addFocusListener(FocusListener listener)
{
    return _listeners.add(std::move(listener));
}

void ManualWindowService::removeFocusListener(int id)
{
    _listeners.remove(id);
}

} // namespace platform
