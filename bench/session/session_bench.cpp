// Game session throughput over the scripted in-memory link: the whole path of
// a "timer" frame (decode, dispatch, round clock, notification of ten
// observers), and one notification on its own.

#include "green_game/service/kiv_timer_provider.h"
#include "green_game/service/session_fakes.h"
#include "green_game/service/socket_service.h"
#include "support/fake_transport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObservers = 10;

struct Bench
{
    kivtest::FakeTransports net;
    kivtest::PlayerControl countdown;
    kivtest::PlayerControl click;
    kivtest::PlayerControl wheel;
    std::vector<std::unique_ptr<QObject>> observers;
    std::unique_ptr<kiv::KivTimerProvider> session;
    long long seen = 0; // what the observers read, so the reads are not optimised away

    explicit Bench(int observerCount)
    {
        kiv::KivTimerProvider::Dependencies deps;
        deps.socketService = std::make_unique<kiv::SocketService>(
            kiv::ServerSettings(QUrl(QStringLiteral("http://bench.test:8000/"))), net.factory());
        deps.countdownPlayer = countdown.make();
        deps.clickPlayer = click.make();
        deps.wheelPlayer = wheel.make();
        deps.timers = std::make_unique<kivtest::FakeTimers>(std::make_shared<kivtest::TimersLog>());
        session = std::make_unique<kiv::KivTimerProvider>(std::move(deps));
        for (int i = 0; i < observerCount; ++i) {
            observers.push_back(std::make_unique<QObject>());
            // An observer rebuilds from the fields, as a panel does.
            QObject::connect(session.get(), &kiv::KivTimerProvider::changed, observers.back().get(), [this] {
                seen += session->roundSeconds() + session->balance() + session->bets()[3]
                        + (session->bettingClosed() ? 1 : 0) + session->lastWinners().size();
            });
        }
        session->init(QStringLiteral("bench"), QStringLiteral("tok"));
        kivtest::joinLatest(net);
    }
};

// One "timer" frame through the link and the round clock, with ten observers.
// Values 11 to 52 (betting open, no action), as most of a round is.
void BM_TimerEventWithTenObservers(benchmark::State &state)
{
    Bench bench(kObservers);
    std::vector<std::string> frames;
    for (int s = 11; s <= 52; ++s)
        frames.push_back("42[\"timer\"," + std::to_string(s) + "]");
    std::size_t i = 0;
    for (auto _ : state) {
        bench.net.latest().push(frames[i]);
        i = (i + 1) % frames.size();
    }
    benchmark::DoNotOptimize(bench.seen);
    state.counters["timer_events_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                              benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimerEventWithTenObservers);

// One notification and nothing else (testAni with no wheel bound), with
// 0 or 10 observers.
void BM_OneNotification(benchmark::State &state)
{
    Bench bench(static_cast<int>(state.range(0)));
    const QString number = QStringLiteral("15");
    const QString slider = QStringLiteral("11");
    for (auto _ : state)
        bench.session->testAni(number, slider);
    benchmark::DoNotOptimize(bench.seen);
    state.counters["notifications_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneNotification)->Arg(0)->Arg(kObservers);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The link's debug records would dominate the measurement.
    QLoggingCategory::setFilterRules(QStringLiteral("kiv.*=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
