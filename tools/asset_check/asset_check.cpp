/*
 * Validates an asset folder against the manifest. checkAssets resolves each manifest entry under
 * the folder and first applies generic file checks: present, a regular file that opens, and not
 * empty. The first of these to fail is the entry's only fault. Otherwise the entry is dispatched
 * by kind to a checker that returns an empty string (or list) when it finds no fault; every
 * non-empty fault is prefixed with the relative path. Animation checking is compiled in only with
 * KIV_ASSET_CHECK_RIV. Without it, animation entries get the generic checks alone, and
 * checksAnimations reports which case the build is in.
 */
#include "asset_check.h"

#include "common/asset_manifest.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QTimer>
#include <QUrl>

#ifdef KIV_ASSET_CHECK_RIV
#include "platform/riv/riv_reader.h"
#include "platform/riv/riv_runtime.h"
#endif

namespace kiv::assetcheck {
namespace {

using assets::Entry;
using assets::Kind;

QString toQString(std::string_view s)
{
    // A string_view is not null-terminated, so its length is passed explicitly.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Longest a sound may take to decode before it counts as broken.
constexpr int kDecodeTimeoutMs = 30000;

QString checkPicture(const QString &file)
{
    QImageReader reader(file);
    // The format is chosen from the bytes rather than the file extension.
    reader.setDecideFormatFromContent(true);
    const QImage img = reader.read();
    if (img.isNull())
        return QStringLiteral("picture does not decode (%1)").arg(reader.errorString());
    if (img.width() <= 0 || img.height() <= 0)
        return QStringLiteral("picture is empty");
    return {};
}

QString checkMovingPicture(const QString &file)
{
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    int frames = 0;
    // Frames are read while the reader has more. For a reader without animation support, the loop
    // stops after the first frame; the frame number in the message counts from 0.
    while (reader.canRead()) {
        const QImage img = reader.read();
        if (img.isNull())
            return QStringLiteral("animated picture frame %1 does not decode (%2)").arg(frames).arg(reader.errorString());
        ++frames;
        if (!reader.supportsAnimation())
            break;
    }
    // No frames means that canRead was already false before the first read.
    if (frames == 0)
        return QStringLiteral("animated picture does not decode (%1)").arg(reader.errorString());
    return {};
}

// Decodes the whole file; only a decode that reaches the end with audio in
// it counts, since that is what playing the file needs.
QString checkSound(const QString &file)
{
    // QAudioDecoder works asynchronously. A local event loop runs until the finished signal, an
    // error or the timeout quits it, and samples accumulates the frame count of every valid
    // buffer.
    QAudioDecoder decoder;
    QEventLoop loop;
    QString fault;
    qint64 samples = 0;
    bool finished = false;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        // Drains every buffer available on each signal, not just one.
        while (decoder.bufferAvailable()) {
            const QAudioBuffer buffer = decoder.read();
            if (buffer.isValid())
                samples += buffer.frameCount();
        }
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &loop,
                     [&](QAudioDecoder::Error) {
                         // Keeps the first error text; later errors only quit the loop.
                         if (fault.isEmpty())
                             fault = decoder.errorString();
                         loop.quit();
                     });
    // Because the timer's context is the loop, the callback cannot fire after the loop has been
    // destroyed.
    QTimer::singleShot(kDecodeTimeoutMs, &loop, [&] {
        fault = QStringLiteral("decoding did not finish within %1 s").arg(kDecodeTimeoutMs / 1000);
        loop.quit();
    });
    decoder.setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    decoder.start();
    // start() can fail or finish synchronously, so the loop is entered only when neither has
    // happened yet.
    if (decoder.error() != QAudioDecoder::NoError)
        fault = decoder.errorString();
    else if (!finished && fault.isEmpty())
        loop.exec();
    decoder.stop();
    if (!fault.isEmpty())
        return QStringLiteral("sound does not decode (%1)").arg(fault.isEmpty() ? QStringLiteral("error") : fault);
    // A decode that ended cleanly but produced no frames still fails.
    if (samples == 0)
        return QStringLiteral("sound decodes to no audio");
    return {};
}

QString checkFont(const QString &file)
{
    // The font is registered only long enough to read its family names, then removed, so checking
    // does not leave registrations behind.
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return QStringLiteral("font does not load");
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    QFontDatabase::removeApplicationFont(id);
    // contains() passes a file that declares several families as long as one of them matches.
    if (!families.contains(toQString(assets::kFontFamily)))
        return QStringLiteral("font family is \"%1\", not \"%2\"")
            .arg(families.join(QStringLiteral(", ")), toQString(assets::kFontFamily));
    return {};
}

#ifdef KIV_ASSET_CHECK_RIV
// Returns a list because several faults can be found at once. A load failure or a missing default
// artboard returns early, since every later step needs the artboard.
QStringList checkAnimation(const QString &file, const Entry &entry)
{
    namespace riv = platform::riv;
    const riv::ReadResult read = riv::readRivFile(file);
    if (!read.file)
        return {QStringLiteral("animation does not load (%1)").arg(read.error)};
    const riv::Artboard *board = read.file->defaultArtboard();
    if (!board)
        return {QStringLiteral("animation has no artboard")};
    QStringList faults;
    riv::ArtboardInstance artboard(read.file, 0);
    if (board->animations.empty()) {
        faults.append(QStringLiteral("animation lacks its first animation"));
    } else {
        // Advances the first animation by zero time, applies it and updates the artboard instance
        // shared with the state-machine step below.
        riv::LinearAnimationInstance first(&board->animations.front(), &artboard);
        first.advance(0.0);
        first.apply();
        artboard.update();
    }
    if (!entry.stateMachine.empty()) {
        const QString name = toQString(entry.stateMachine);
        const riv::StateMachine *machine = nullptr;
        // Exact name match; the first machine with that name is used.
        for (const riv::StateMachine &m : board->stateMachines) {
            if (m.name == name) {
                machine = &m;
                break;
            }
        }
        if (!machine) {
            faults.append(QStringLiteral("animation lacks the state machine \"%1\"").arg(name));
        } else {
            riv::StateMachineInstance instance(machine, &artboard);
            for (std::string_view input : entry.numberInputs) {
                // numberInput gives a negative value when no input has that name.
                if (instance.numberInput(toQString(input)) < 0)
                    faults.append(QStringLiteral("state machine \"%1\" lacks the numeric input \"%2\"")
                                      .arg(name, toQString(input)));
            }
            instance.advance(0.0);
        }
    }
    return faults;
}
#endif

} // namespace

bool checksAnimations()
{
#ifdef KIV_ASSET_CHECK_RIV
    return true;
#else
    return false;
#endif
}

QStringList checkAssets(const QString &assetsDir)
{
    const QDir dir(assetsDir);
    // A missing folder yields this single fault instead of one fault per entry.
    if (!dir.exists())
        return {QStringLiteral("%1: asset folder not found").arg(QDir::toNativeSeparators(assetsDir))};

    QStringList faults;
    for (const Entry &entry : assets::manifest()) {
        const QString rel = toQString(entry.path);
        const QString file = dir.filePath(rel);
        const QFileInfo info(file);
        if (!info.exists()) {
            faults.append(rel + QStringLiteral(": missing"));
            continue;
        }
        QFile f(file);
        // A directory with the listed name is reported as unreadable.
        if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
            faults.append(rel + QStringLiteral(": unreadable"));
            continue;
        }
        if (f.size() == 0) {
            faults.append(rel + QStringLiteral(": empty file"));
            continue;
        }
        // The file is closed again because each checker reopens it by path.
        f.close();

        QStringList found;
        switch (entry.kind) {
        case Kind::Picture:
            found.append(checkPicture(file));
            break;
        case Kind::MovingPicture:
            found.append(checkMovingPicture(file));
            break;
        case Kind::Sound:
            found.append(checkSound(file));
            break;
        case Kind::Font:
            found.append(checkFont(file));
            break;
        case Kind::Animation:
#ifdef KIV_ASSET_CHECK_RIV
            // In a build without the flag, found stays empty, so an animation that passed the
            // generic checks counts as fit.
            found = checkAnimation(file, entry);
#endif
            break;
        }
        // The checkers return an empty string for a pass, so those are dropped here.
        for (const QString &fault : found) {
            if (!fault.isEmpty())
                faults.append(rel + QStringLiteral(": ") + fault);
        }
    }
    return faults;
}

} // namespace kiv::assetcheck
