#pragma once

#include <QString>

#include <functional>

namespace platform {

// Plays one sound asset at a time and reports when playback has begun.
//
// play() asks for `asset` (a name under the asset prefix "assets/", e.g.
// "green_game/mp3/clear.mp3") to be played from its start, replacing whatever
// this player was playing. `done` is called exactly once, always later on the
// event loop and never from inside play(): with true once playback has really
// begun, with false when the sound cannot be started (missing or undecodable
// file, no audio output, no start within the player's bound).
//
// A request made while an earlier one is still waiting restarts the player with
// the new sound; every waiting request is then completed with the outcome of
// the newest start. Destroying the player drops every waiting callback
// without calling it.
class AudioPlayer
{
public:
    using Done = std::function<void(bool began)>;

    virtual ~AudioPlayer() = default;
    virtual void play(const QString &asset, Done done) = 0;
};

} // namespace platform
