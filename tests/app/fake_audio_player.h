#pragma once

#include "platform/audio/audio_player.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace kivtest {

// What every fake player of a test run does; shared by the players a screen
// makes, so a test can switch sounds off or hold them.
struct FakeAudioControl
{
    enum class Mode { Begin, Fail, Hold };
    Mode mode = Mode::Begin;
    QStringList played;  // every asset asked for, in order
    std::vector<platform::AudioPlayer::Done> held;
    int playersMade = 0;

    // Completes every held request with `began`.
    void releaseHeld(bool began)
    {
        auto waiting = std::move(held);
        held.clear();
        for (auto &done : waiting)
            done(began);
    }
};

// An audio player that answers on the next turn of the event loop as the
// control says (began, failed, or held until the test releases it).
class FakeAudioPlayer final : public platform::AudioPlayer
{
public:
    explicit FakeAudioPlayer(std::shared_ptr<FakeAudioControl> control) : _control(std::move(control))
    {
        ++_control->playersMade;
    }

    void play(const QString &asset, Done done) override
    {
        _control->played.append(asset);
        switch (_control->mode) {
        case FakeAudioControl::Mode::Hold:
            _control->held.push_back(std::move(done));
            return;
        case FakeAudioControl::Mode::Begin:
        case FakeAudioControl::Mode::Fail: {
            const bool began = _control->mode == FakeAudioControl::Mode::Begin;
            QTimer::singleShot(0, &_alive, [done = std::move(done), began] { done(began); });
            return;
        }
        }
    }

private:
    std::shared_ptr<FakeAudioControl> _control;
    QObject _alive;  // drops pending answers with the player
};

} // namespace kivtest
