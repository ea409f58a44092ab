#pragma once

// Stand-ins for what the game session touches in the world, driven by the test:
// a sound starts or fails only when the test says so, timers tick and delayed
// actions run only when the test fires them, and the clock shows what the test
// sets.

#include "green_game/service/session_clock.h"
#include "green_game/service/session_timers.h"
#include "green_game/service/wheel_inputs.h"
#include "platform/audio/audio_player.h"

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace kivtest {

// What a FakePlayer saw; outlives the player so a test can complete a request
// after the session (which owns the player) is gone.
struct PlayerLog
{
    std::vector<QString> requests;                         // every play(), in order
    std::vector<platform::AudioPlayer::Done> waiting;      // not completed yet
};

class FakePlayer final : public platform::AudioPlayer
{
public:
    explicit FakePlayer(std::shared_ptr<PlayerLog> log, bool autoBegin = false)
        : _log(std::move(log)), _autoBegin(autoBegin)
    {
    }

    void play(const QString &asset, Done done) override
    {
        _log->requests.push_back(asset);
        _log->waiting.push_back(std::move(done));
        if (_autoBegin) {
            auto log = _log;
            QTimer::singleShot(0, &_context, [log] { complete(*log, true); });
        }
    }

    // Completes every waiting request with one outcome: a newer request
    // supersedes the older ones, which then report the newest start.
    static void complete(PlayerLog &log, bool began)
    {
        auto waiting = std::exchange(log.waiting, {});
        for (auto &done : waiting)
            done(began);
    }

private:
    std::shared_ptr<PlayerLog> _log;
    bool _autoBegin;
    QObject _context;
};

// A test-side handle on one player.
struct PlayerControl
{
    std::shared_ptr<PlayerLog> log = std::make_shared<PlayerLog>();

    std::unique_ptr<FakePlayer> make(bool autoBegin = false) const
    {
        return std::make_unique<FakePlayer>(log, autoBegin);
    }
    void begin() const { FakePlayer::complete(*log, true); }
    void fail() const { FakePlayer::complete(*log, false); }
    std::size_t pending() const { return log->waiting.size(); }
    const std::vector<QString> &requests() const { return log->requests; }
};

struct TimersLog
{
    struct Periodic
    {
        std::chrono::milliseconds period{};
        std::function<void()> tick;
        bool active = true;
    };
    std::vector<std::shared_ptr<Periodic>> periodic;
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> later;

    int activePeriodic() const
    {
        int n = 0;
        for (const auto &p : periodic)
            n += p->active ? 1 : 0;
        return n;
    }
    // One tick of every active periodic timer.
    void tick() const
    {
        for (const auto &p : std::vector(periodic))
            if (p->active)
                p->tick();
    }
    // Runs every pending delayed action.
    void runLater()
    {
        auto actions = std::exchange(later, {});
        for (auto &a : actions)
            a.second();
    }
};

class FakeTimers final : public kiv::SessionTimers
{
public:
    explicit FakeTimers(std::shared_ptr<TimersLog> log) : _log(std::move(log)) {}

    std::unique_ptr<kiv::SessionTimer> startPeriodic(std::chrono::milliseconds period,
                                                     std::function<void()> tick) override
    {
        auto entry = std::make_shared<TimersLog::Periodic>();
        entry->period = period;
        entry->tick = std::move(tick);
        _log->periodic.push_back(entry);
        return std::make_unique<Handle>(entry);
    }

    void runLater(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        _log->later.emplace_back(delay, std::move(action));
    }

private:
    class Handle final : public kiv::SessionTimer
    {
    public:
        explicit Handle(std::shared_ptr<TimersLog::Periodic> entry) : _entry(std::move(entry)) {}
        ~Handle() override { _entry->active = false; }
        void cancel() override { _entry->active = false; }
        bool isActive() const override { return _entry->active; }

    private:
        std::shared_ptr<TimersLog::Periodic> _entry;
    };

    std::shared_ptr<TimersLog> _log;
};

class FakeClock final : public kiv::SessionClock
{
public:
    explicit FakeClock(std::shared_ptr<QDateTime> now) : _now(std::move(now)) {}
    QDateTime now() const override { return *_now; }

private:
    std::shared_ptr<QDateTime> _now;
};

// A wheel input that records every value it is given.
class RecordingInput final : public kiv::NumberInput
{
public:
    void setValue(double value) override { values.push_back(value); }
    std::vector<double> values;
};

class FakeWheelMachine final : public kiv::WheelMachine
{
};

} // namespace kivtest
