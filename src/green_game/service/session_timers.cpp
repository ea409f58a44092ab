/*
 * Implements the default timers with QTimer. Each periodic handle owns its own QTimer, started as
 * soon as it is built. One-shot actions go through QTimer::singleShot bound to a private context
 * object, so destroying the timers object drops any action still pending.
 */
#include "green_game/service/session_timers.h"

#include <QTimer>

namespace kiv {

namespace {

class QtSessionTimer final : public SessionTimer
{
public:
    QtSessionTimer(std::chrono::milliseconds period, std::function<void()> tick)
    {
        _timer.setInterval(period);
        // The QTimer is also the connection's context, so destroying the handle destroys the timer
        // and the tick together, and no tick arrives afterwards.
        QObject::connect(&_timer, &QTimer::timeout, &_timer, std::move(tick));
        _timer.start();
    }

    void cancel() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }

private:
    QTimer _timer;
};

} // namespace

QtSessionTimers::QtSessionTimers() : _context(std::make_unique<QObject>()) {}

QtSessionTimers::~QtSessionTimers() = default;

std::unique_ptr<SessionTimer> QtSessionTimers::startPeriodic(std::chrono::milliseconds period,
                                                             std::function<void()> tick)
{
    return std::make_unique<QtSessionTimer>(period, std::move(tick));
}

void QtSessionTimers::runLater(std::chrono::milliseconds delay, std::function<void()> action)
{
    QTimer::singleShot(delay, _context.get(), std::move(action));
}

} // namespace kiv
