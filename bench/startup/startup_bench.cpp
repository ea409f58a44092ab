// Start-up time: from process start to the first painted frame of the
// sign-in screen, side by side with a bare Qt window started the same way
// (full screen, wait for the screen's geometry, first paint). Needs a display
// with a window manager: run under scripts/test-env.sh.
//
//   startup_bench [rounds]      measure and print
//   startup_bench --bare        the bare window (used by the measurement)
//
// With KIV_STARTUP_COMPARE set to another build of the game, that build is
// measured in the same rounds too, so that two builds can be compared on a
// shared machine under the same load.
#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class BareWindow final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (_painted || !windowHandle() || windowHandle()->geometry() != screen()->geometry())
            return;
        _painted = true;
        QTimer::singleShot(0, qApp, [this] {
            std::printf("first-frame %dx%d\n", width(), height());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    bool _painted = false;
};

int runBare(int argc, char **argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.showFullScreen();
    return app.exec();
}

// Milliseconds from start() to the "first-frame" line; negative on failure.
double timeToFirstFrame(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (!out.contains("first-frame")) {
        if (clock.elapsed() > 30000 || process.state() == QProcess::NotRunning) {
            out += process.readAllStandardOutput();
            if (out.contains("first-frame"))
                break;
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    process.waitForFinished(10000);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--bare") == 0)
        return runBare(argc, argv);

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIV_STARTUP_PROBE"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("KIV_ASSETS_DIR")))
        env.insert(QStringLiteral("KIV_ASSETS_DIR"), QStringLiteral(KIV_ASSETS_DIR));

    const QString other = qEnvironmentVariable("KIV_STARTUP_COMPARE");
    std::vector<double> game;
    std::vector<double> bare;
    std::vector<double> otherGame;
    // One warm-up of each (fonts, plugin and GStreamer caches), then alternate.
    timeToFirstFrame(QStringLiteral(KIV_GAME_EXECUTABLE), {}, env);
    timeToFirstFrame(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}, env);
    for (int i = 0; i < rounds; ++i) {
        const double g = timeToFirstFrame(QStringLiteral(KIV_GAME_EXECUTABLE), {}, env);
        const double b = timeToFirstFrame(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare")}, env);
        if (g < 0 || b < 0) {
            std::fprintf(stderr, "startup_bench: a start did not reach its first frame (display and window manager?)\n");
            return 1;
        }
        game.push_back(g);
        bare.push_back(b);
        if (!other.isEmpty()) {
            const double o = timeToFirstFrame(other, {}, env);
            if (o < 0) {
                std::fprintf(stderr, "startup_bench: the build to compare did not reach its first frame\n");
                return 1;
            }
            otherGame.push_back(o);
        }
    }
    const double g = median(game);
    const double b = median(bare);
    std::printf("start-up to first painted frame, median of %d\n", rounds);
    std::printf("  sign-in screen : %8.1f ms\n", g);
    std::printf("  bare Qt window : %8.1f ms\n", b);
    std::printf("  ratio          : %8.2f (goal <= 1.30) %s\n", g / b, g / b <= 1.3 ? "met" : "NOT met");
    if (!other.isEmpty()) {
        const double o = median(otherGame);
        std::printf("  compared build : %8.1f ms (ratio %.2f)\n", o, o / b);
    }
    return 0;
}
