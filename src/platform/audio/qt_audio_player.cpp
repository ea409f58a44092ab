#include "qt_audio_player.h"

#include "common/log.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace platform {

QtAudioPlayer::QtAudioPlayer(QString assetsRoot, std::chrono::milliseconds startBound, QObject *parent)
    : QObject(parent),
      _root(std::move(assetsRoot)),
      _bound(startBound),
      _deadline(new QTimer(this))
{
    _deadline->setSingleShot(true);
    connect(_deadline, &QTimer::timeout, this, [this] {
        if (_starting)
            settle(_generation, false);
    });
}

void QtAudioPlayer::wire()
{
    _player->setAudioOutput(_output.get());
    // Connected before any source is set: some backends report a bad file
    // from inside setSource().
    connect(_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error error, const QString &text) {
                if (error == QMediaPlayer::NoError)
                    return;
                _failed = true;
                kiv::Logger(kiv::lcPlatform()).warning(QStringLiteral("audio: %1: %2").arg(_pendingAsset, text));
                if (_starting)
                    settle(_generation, false);
            });
    connect(_player.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::InvalidMedia) {
            _failed = true;
            if (_starting)
                settle(_generation, false);
        }
    });
    connect(_player.get(), &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (_starting && !_failed && position > 0)
            settle(_generation, true);
    });
}

void QtAudioPlayer::renewPlayer()
{
    // A player that failed may still report errors of its broken stream for a
    // while; a fresh one keeps them from touching the next start.
    _player->disconnect(this);
    _player->stop();
    _player->setAudioOutput(nullptr);
    QMediaPlayer *old = _player.release();
    old->deleteLater();
    _player = std::make_unique<QMediaPlayer>();
    wire();
}

QtAudioPlayer::~QtAudioPlayer()
{
    // Waiting requests are dropped without a call.
    _waiting.clear();
    _starting = false;
    if (!_player)
        return;
    _player->disconnect(this);
    _player->stop();
    _player->setAudioOutput(nullptr);
}

QString QtAudioPlayer::filePath(const QString &asset) const
{
    QString relative = asset;
    const QString prefix = QStringLiteral("assets/");
    if (relative.startsWith(prefix))
        relative = relative.mid(prefix.size());
    return _root + QLatin1Char('/') + relative;
}

void QtAudioPlayer::play(const QString &asset, Done done)
{
    _waiting.push_back(std::move(done));
    _pendingAsset = asset;
    const quint64 generation = ++_generation;
    // Started on the next turn of the loop: the answer never comes from
    // inside play(), and a burst of requests starts the player once.
    QTimer::singleShot(0, this, [this, generation] { start(generation); });
}

void QtAudioPlayer::start(quint64 generation)
{
    if (generation != _generation)
        return;  // a newer request is on its way

    _deadline->stop();
    _starting = true;
    if (QMediaDevices::audioOutputs().isEmpty()) {
        kiv::Logger(kiv::lcPlatform()).warning(QStringLiteral("audio: no audio output device"));
        if (_player)
            _player->stop();
        settle(generation, false);
        return;
    }
    const QString path = filePath(_pendingAsset);
    if (!QFileInfo(path).isFile()) {
        if (_player)
            _player->stop();
        kiv::Logger(kiv::lcPlatform()).warning(QStringLiteral("audio: no such sound: %1").arg(_pendingAsset));
        settle(generation, false);
        return;
    }

    // The media backend is started on the first sound, not with the player:
    // a screen that never plays costs nothing at start-up.
    if (!_player) {
        _output = std::make_unique<QAudioOutput>();
        _player = std::make_unique<QMediaPlayer>();
        wire();
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool reuse = !_failed && _player->source() == url
        && _player->mediaStatus() != QMediaPlayer::InvalidMedia
        && _player->mediaStatus() != QMediaPlayer::NoMedia;
    _deadline->start(_bound);
    if (reuse) {
        // Same sound again: back to the start and (re)play.
        _player->setPosition(0);
        _player->play();
    } else {
        if (_failed || _player->mediaStatus() == QMediaPlayer::InvalidMedia)
            renewPlayer();
        else
            _player->stop();
        _failed = false;
        _player->setSource(url);
        if (_starting && !_failed)
            _player->play();
    }
}

void QtAudioPlayer::settle(quint64 generation, bool began)
{
    if (generation != _generation || !_starting)
        return;
    _starting = false;
    _deadline->stop();
    if (!began && _player)
        _player->stop();
    std::vector<Done> waiting;
    waiting.swap(_waiting);
    for (Done &done : waiting) {
        if (done)
            done(began);
    }
}

} // namespace platform
