#pragma once

#include "audio_player.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class QAudioOutput;
class QMediaPlayer;
class QTimer;

namespace platform {

// The audio player on QtMultimedia (QMediaPlayer into a QAudioOutput).
//
// Playback has begun at the first position report above zero with no error
// before it. The start fails when the file is missing or cannot be decoded,
// when the system has no audio output at all (the media backend would
// otherwise play into nothing and still report progress), or when playback
// has not begun within `startBound`.
//
// Asset names are resolved under `assetsRoot` ("green_game/mp3/clear.mp3" or
// "assets/green_game/mp3/clear.mp3").
class QtAudioPlayer final : public QObject, public AudioPlayer
{
    Q_OBJECT

public:
    explicit QtAudioPlayer(QString assetsRoot,
                           std::chrono::milliseconds startBound = std::chrono::seconds(3),
                           QObject *parent = nullptr);
    ~QtAudioPlayer() override;

    void play(const QString &asset, Done done) override;

    // The file path that play() uses for an asset name.
    QString filePath(const QString &asset) const;

private:
    void wire();
    void renewPlayer();
    void start(quint64 generation);
    void settle(quint64 generation, bool began);

    QString _root;
    std::chrono::milliseconds _bound;
    std::unique_ptr<QMediaPlayer> _player;
    std::unique_ptr<QAudioOutput> _output;
    QTimer *_deadline;
    QString _pendingAsset;
    std::vector<Done> _waiting;
    quint64 _generation = 0;
    bool _starting = false;
    bool _failed = false;
};

} // namespace platform
