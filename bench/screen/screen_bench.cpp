// Game screen timings on the software raster (offscreen platform):
//  1. a full repaint of the game screen at 1920x1080 into an image;
//  2. a "timer" frame arriving on the link until the panels it changed are
//     repainted into the window's backing store.
// Run: bench_screen [iterations]

#include "green_game/screen/game_rig.h"
#include "green_game/widgets/betting_numbers.h"
#include "green_game/widgets/betting_options.h"
#include "green_game/widgets/first_expanded.h"
#include "green_game/widgets/last_ten_data.h"
#include "green_game/widgets/third_expanded.h"
#include "green_game/widgets/top_expanded.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Stats
{
    double median;
    double p90;
    double p99;
    double max;
};

// Sorts a copy and takes the value at index q·n, clamped to the last. With 300 samples, p90 is
// index 270 and p99 index 297. Callers pass at least 3 samples, since iterations is at least 10.
Stats stats(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, std::size_t(q * double(samples.size())))]; };
    return {at(0.5), at(0.9), at(0.99), samples.back()};
}

// CPU time of this thread: what the paint costs without the waits of a busy
// machine (the wall-clock figures include them).
double threadCpuMs()
{
    timespec ts{};
    // The clock of this thread alone, so other threads of the process are not counted.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void print(const char *name, const Stats &s, std::size_t n)
{
    std::printf("%-44s n=%zu  median %.3f ms  p90 %.3f ms  p99 %.3f ms  max %.3f ms\n", name, n, s.median, s.p90,
                s.p99, s.max);
}

// Counts paints of the whole window tree.
class PaintCounter final : public QObject
{
public:
    int paints = 0;

protected:
    // Returns false so every event still reaches its widget; only Paint events are counted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, since the platform plugin is chosen when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;

    const QDir fonts(kivtest::sourceAssets() + QStringLiteral("/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")}))
        QFontDatabase::addApplicationFont(fonts.filePath(file));

    kivtest::GameRig rig;
    auto *screen = rig.openGame();
    if (!rig.joinAfterStart(0)) {
        std::fputs("the session did not start\n", stderr);
        return 1;
    }
    // Before timing, the screen gets ten last winners, a balance, the timer at 45 and a winner
    // event, and each of the ten numbers is clicked. processEvents then handles the work this
    // posted.
    rig.push(R"(42["getLastWinnersReply",{"data":[{"winner":7,"xvalue":2},{"winner":3,"xvalue":1},{"winner":9,"xvalue":4},{"winner":0,"xvalue":1},{"winner":5,"xvalue":1},{"winner":2,"xvalue":2},{"winner":8,"xvalue":1},{"winner":1,"xvalue":1},{"winner":6,"xvalue":4},{"winner":4,"xvalue":1}]}])");
    rig.setBalance(100000);
    rig.timer(45);
    rig.push(R"(42["greenChakriWinner",{"winner":7,"xValue":2}])");
    for (int n = 0; n < 10; ++n) {
        rig.session().onClickNumber(n);
        rig.click.begin();
    }
    QCoreApplication::processEvents();

    // With KIV_BENCH_STRIP set, the program only renders the right panel's strip iterations times
    // and exits, without timing or printing.
    if (qEnvironmentVariableIsSet("KIV_BENCH_STRIP")) {
        QWidget *strip = screen->rightPanel()->strip();
        QImage partImage(strip->size(), QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < iterations; ++i)
            strip->render(&partImage);
        return 0;
    }

    // 1. Full repaint.
    {
        QImage image(screen->size(), QImage::Format_ARGB32_Premultiplied);
        // The first renders are untimed.
        for (int i = 0; i < 5; ++i)
            screen->render(&image); // warm the picture caches
        std::vector<double> samples;
        std::vector<double> cpu;
        QElapsedTimer timer;
        for (int i = 0; i < iterations; ++i) {
            const double cpuStart = threadCpuMs();
            timer.start();
            screen->render(&image);
            samples.push_back(double(timer.nsecsElapsed()) / 1e6);
            cpu.push_back(threadCpuMs() - cpuStart);
        }
        print("full repaint 1920x1080 (goal median <= 4 ms)", stats(samples), samples.size());
        print("  same, thread CPU time", stats(cpu), cpu.size());
        if (qEnvironmentVariableIsSet("KIV_BENCH_PARTS")) {
            const std::vector<QWidget *> parts = {static_cast<QWidget *>(screen->topBar()),
                                                  static_cast<QWidget *>(screen->chipRack()),
                                                  static_cast<QWidget *>(screen->wheel()),
                                                  static_cast<QWidget *>(screen->rightPanel()),
                                                  static_cast<QWidget *>(screen->actionBar()),
                                                  static_cast<QWidget *>(screen->numberRow()),
                                                  static_cast<QWidget *>(screen->rightPanel()->strip()),
                                                  static_cast<QWidget *>(screen->rightPanel()->timerBox())};
            std::vector<double> frameOnly;
            for (int i = 0; i < iterations / 3; ++i) {
                timer.start();
                // DrawWindowBackground without DrawChildren paints the screen's own background and
                // none of its children.
                screen->render(&image, {}, {}, QWidget::DrawWindowBackground);
                frameOnly.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            print("background only", stats(frameOnly), frameOnly.size());
            // Each part is rendered on its own into an image of its size, a third as many times as
            // the full repaint.
            for (QWidget *part : parts) {
                QImage partImage(part->size(), QImage::Format_ARGB32_Premultiplied);
                std::vector<double> partSamples;
                for (int i = 0; i < iterations / 3; ++i) {
                    timer.start();
                    part->render(&partImage);
                    partSamples.push_back(double(timer.nsecsElapsed()) / 1e6);
                }
                print(part->metaObject()->className(), stats(partSamples), partSamples.size());
            }
        }
    }

    // 2. A "timer" frame to repainted panels.
    {
        PaintCounter counter;
        // The filter is installed on the children that exist now; widgets created later and the
        // screen itself are not counted.
        for (QWidget *widget : screen->findChildren<QWidget *>())
            widget->installEventFilter(&counter);
        // Delivers posted update events at once, so the repaints fall inside the timed span rather
        // than on a later loop pass. The first flush clears updates left over from part 1.
        auto flush = [] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        };
        flush();
        std::vector<double> samples;
        std::vector<double> cpu;
        QElapsedTimer timer;
        // The first frame is 51. The sequence then runs down to 11 and wraps to 52: …, 12, 11, 52,
        // 51, …
        qint64 seconds = 52;
        int paints = 0;
        for (int i = 0; i < iterations; ++i) {
            // Within the open phase the seconds and phase marks change; 53 to 55
            // and 10 to 0 are left out (they wait for sounds and reset stakes).
            seconds = seconds <= 11 ? 52 : seconds - 1;
            counter.paints = 0;
            const double cpuStart = threadCpuMs();
            timer.start();
            rig.timer(seconds);
            flush();
            samples.push_back(double(timer.nsecsElapsed()) / 1e6);
            cpu.push_back(threadCpuMs() - cpuStart);
            paints += counter.paints;
        }
        print("timer frame to repainted panels (goal p99 <= 2 ms)", stats(samples), samples.size());
        if (qEnvironmentVariableIsSet("KIV_BENCH_PARTS")) {
            // The slowest seconds of the cycle.
            std::vector<std::pair<double, qint64>> bySecond;
            // Replays the same sequence so that cpu[i] is paired with the second it was measured
            // at.
            qint64 s2 = 52;
            for (std::size_t i = 0; i < cpu.size(); ++i) {
                s2 = s2 <= 11 ? 52 : s2 - 1;
                bySecond.emplace_back(cpu[i], s2);
            }
            // Reverse iterators sort in descending order, so the eight largest CPU times are
            // printed first; ties are ordered by the higher second.
            std::sort(bySecond.rbegin(), bySecond.rend());
            for (std::size_t i = 0; i < 8 && i < bySecond.size(); ++i)
                std::printf("    %.3f ms at %lld\n", bySecond[i].first, static_cast<long long>(bySecond[i].second));
        }
        print("  same, thread CPU time", stats(cpu), cpu.size());
        // The average over all frames of paints counted by the filter.
        std::printf("  widgets painted per frame: %.1f\n", double(paints) / iterations);

        // The blink tick: only the title.
        std::vector<double> blink;
        paints = 0;
        for (int i = 0; i < iterations; ++i) {
            // The counter is reset every tick, and the total gives the per-tick average printed
            // below.
            counter.paints = 0;
            timer.start();
            rig.timers->tick();
            flush();
            blink.push_back(double(timer.nsecsElapsed()) / 1e6);
            paints += counter.paints;
        }
        print("blink tick to repainted title", stats(blink), blink.size());
        std::printf("  widgets painted per tick: %.1f\n", double(paints) / iterations);
    }
    return 0;
}
