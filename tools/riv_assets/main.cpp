// Writes the game's four animation files:
//   riv_assets [output-dir]     (default: the source tree's assets/green_game/rive)
#include "game_art.h"

#include "platform/riv/riv_writer.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    // With no argument, files go to the directory given by the KIV_RIV_ASSETS_DIR build
    // definition.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KIV_RIV_ASSETS_DIR);
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
        return 1;
    }
    const struct
    {
        const char *name;
        platform::riv::RivFile (*make)();
    } files[] = {
        {"wheel.riv", riv_assets::wheelFile},
        {"ko_timer_animaion.riv", riv_assets::timerFile},
        {"ko_Green_ no_animaion.riv", riv_assets::winnerFile},
        {"ko_bet_ok_animaion.riv", riv_assets::betOkFile},
    };
    // Files are built and written one at a time; the first failure ends the run and keeps files
    // already written.
    for (const auto &f : files) {
        const platform::riv::WriteResult w = platform::riv::writeRiv(f.make());
        // An empty result means the writer failed, and w.error holds the reason.
        if (w.bytes.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", f.name, qPrintable(w.error));
            return 1;
        }
        const QString path = QDir(dir).filePath(QString::fromUtf8(f.name));
        QFile out(path);
        // A short write counts as a failure.
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(w.bytes) != w.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s: %lld bytes\n", qPrintable(path), static_cast<long long>(w.bytes.size()));
    }
    return 0;
}
