#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace kiv {

// A running periodic timer. Destroying the handle stops it as well.
class SessionTimer
{
public:
    virtual ~SessionTimer() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// The periodic timer and the one-shot delayed action of the game session.
// Callbacks always run later on the event loop, never from inside the call.
class SessionTimers
{
public:
    virtual ~SessionTimers() = default;

    virtual std::unique_ptr<SessionTimer> startPeriodic(std::chrono::milliseconds period,
                                                        std::function<void()> tick) = 0;

    // Runs `action` once after `delay`. Not cancellable; a pending action is
    // dropped when this object is destroyed.
    virtual void runLater(std::chrono::milliseconds delay, std::function<void()> action) = 0;
};

// The default: QTimer on the current thread's event loop.
class QtSessionTimers final : public SessionTimers
{
public:
    QtSessionTimers();
    ~QtSessionTimers() override;

    std::unique_ptr<SessionTimer> startPeriodic(std::chrono::milliseconds period,
                                                std::function<void()> tick) override;
    void runLater(std::chrono::milliseconds delay, std::function<void()> action) override;

private:
    // Context of the pending one-shot actions: destroying it drops them.
    std::unique_ptr<QObject> _context;
};

} // namespace kiv
