// Events per second that the link decodes and dispatches, against the official
// Socket.IO server, side by side with the official JS client on the same
// server and the same stream. Not a test: it prints its figures.
//
// Each round asks the server for COUNT events and stops reading until the
// server has pushed the whole stream into the socket, then times reading,
// decoding and dispatching all of it to handlers. Both clients are measured the
// same way; the JS client pauses its socket, ours blocks its thread.
//
// Usage: bench_realtime [count=100000] [rounds=5]
// Needs node and tests/peer/node_modules (npm ci in tests/peer).
#include "platform/realtime/client.h"
#include "platform/realtime/websocket_transport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// peerDir holds the Socket.IO server script and the node_modules checked in main; benchDir holds
// js-client.js for runJs. Both are fixed at compile time from KIV_SOURCE_DIR, so the binary reads
// the scripts from the source tree.
const QString peerDir = QStringLiteral(KIV_SOURCE_DIR "/tests/peer");
const QString benchDir = QStringLiteral(KIV_SOURCE_DIR "/bench/realtime");

// Runs the Qt event loop in slices of at most 20 ms until done() returns true, and returns false
// if ms pass first. done is checked before each slice, so a condition that is already true returns
// at once without running the loop. With done always false, it simply runs the loop for ms.
bool pump(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// User plus system CPU time of the whole process in milliseconds. For example, 1 s and 250000 µs
// of user time count as 1250 ms. The difference between two calls is the CPU spent in between, by
// every thread.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return static_cast<double>(t.tv_sec) * 1000 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The vector is taken by value, so sorting leaves the caller's samples in order. With an even
// count it picks the upper middle value, e.g. index 2 of four. It must not get an empty vector;
// main calls it only after checking Rounds::empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A child node process that prints JSON lines.
class NodeProcess
{
public:
    // The child's stderr is forwarded to ours so node errors are shown, while stdout stays
    // readable for waitBlocking. Returns false if the process has not started within 10 s.
    bool start(const QString &node, const QStringList &args)
    {
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start(node, args);
        return _process.waitForStarted(10000);
    }

    // Closing the child's stdin comes first; a child still running after 3 s is killed.
    ~NodeProcess()
    {
        _process.closeWriteChannel();
        if (!_process.waitForFinished(3000))
            _process.kill();
    }

    // Each message is one newline-terminated line, pushed out by a wait of up to 1 s rather than
    // by the event loop.
    void write(const QByteArray &line) { _process.write(line + '\n'); _process.waitForBytesWritten(1000); }

    // The next line with "ev" == ev (or any line with `key` when ev is empty).
    // Blocking: waits on this process alone, so no other event is handled.
    nlohmann::json waitBlocking(const std::string &ev, const std::string &key = "ev", int ms = 60000)
    {
        QDeadlineTimer deadline(ms);
        for (;;) {
            while (_process.canReadLine()) {
                const QByteArray text = _process.readLine();
                // Parsing with exceptions off turns bad text into a discarded value. Such lines,
                // and lines without key, are consumed and skipped, so later calls never see them
                // either.
                auto line = nlohmann::json::parse(text.toStdString(), nullptr, false);
                if (line.is_discarded() || !line.contains(key))
                    continue;
                if (ev.empty() || line.value("ev", "") == ev)
                    return line;
            }
            // Returns a null json on timeout, or when the process has exited and no matching line
            // is left; callers test is_null.
            if (deadline.hasExpired() || _process.state() == QProcess::NotRunning)
                return {};
            // The wait is at least 1 ms, so a deadline that is nearly spent still gets one short
            // wait; the next pass then sees that it has expired.
            _process.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        }
    }

    QProcess &process() { return _process; }

private:
    QProcess _process;
};

// Both vectors get one entry per round, in step. An empty Rounds is how the run functions report
// failure.
struct Rounds
{
    std::vector<double> wallMs; // per round, to read and dispatch the events
    std::vector<double> cpuMs;  // CPU time of the client process meanwhile
    bool empty() const { return wallMs.empty(); }
};

// Per round: emits "flood", watches the server's stdout for flood-begin and flood-drained, then
// times the event loop until the floodEnd handler fires. Returns an empty Rounds on any timeout,
// or if any round's floodEnd count differed from the events received.
Rounds runOurs(NodeProcess &server, int port, int count, const std::string &kind, int rounds)
{
    realtime::Client client(
        QUrl(QStringLiteral("ws://127.0.0.1:%1/socket.io/?EIO=4&transport=websocket").arg(port)),
        realtime::Json{{"token", "bench"}}, realtime::webSocketTransports());
    long long received = 0;
    long long checksum = 0;
    bool ended = false;
    bool mismatch = false;
    // The handlers capture received, checksum, ended and mismatch by reference, so these must
    // outlive the client's use of the handlers. received counts events of both kinds.
    client.on("timer", [&](const realtime::Json &v) {
        ++received;
        if (v.is_number_integer())
            checksum += v.get<long long>();
    });
    client.on("greenChakriWinner", [&](const realtime::Json &v) {
        ++received;
        const auto it = v.find("winner");
        if (it != v.end() && it->is_number_integer())
            checksum += it->get<long long>();
    });
    client.on("floodEnd", [&](const realtime::Json &v) {
        // Once set, mismatch stays set for every later round, and it is acted on only after all
        // rounds.
        mismatch = mismatch || !v.is_number_integer() || v.get<long long>() != received;
        ended = true;
    });
    client.open();
    if (!pump([&] { return client.joined(); }, 10000)) {
        std::fprintf(stderr, "our client did not join\n");
        return {};
    }
    Rounds results;
    for (int round = 0; round < rounds; ++round) {
        received = 0;
        ended = false;
        client.emit("flood", realtime::Json{{"count", count}, {"kind", kind}});
        // Run the loop only until the request has reached the server...
        bool begun = false;
        QByteArray seen;
        pump(
            [&] {
                // peek leaves the server's output unread, so the flood-begin and flood-drained
                // lines are still there for waitBlocking below. Since this polls inside the event
                // loop, our client may already dispatch some events here.
                seen += server.process().peek(1 << 20);
                begun = seen.contains("\"flood-begin\"");
                return begun;
            },
            10000);
        // These blocking waits run no event loop, so our client reads nothing from its socket
        // until the server reports that the stream has drained into it.
        if (!begun || server.waitBlocking("flood-begin").is_null() || server.waitBlocking("flood-drained").is_null()) {
            std::fprintf(stderr, "the server did not send the stream\n");
            return {};
        }
        // ...then time the rest from the socket's buffers.
        const long long before = received;
        const double cpuBegin = cpuMs();
        QElapsedTimer timer;
        timer.start();
        if (!pump([&] { return ended; }, 120000)) {
            std::fprintf(stderr, "our client did not receive the stream\n");
            return {};
        }
        // Scales the timed part up to the full count. With count 100000 and before 2000, the 98000
        // timed events are scaled by 100000/98000 ≈ 1.0204. The max with 1 keeps the divisor
        // positive if every event arrived early.
        const double scale = static_cast<double>(count) / std::max<long long>(1, count - before);
        results.wallMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6 * scale);
        results.cpuMs.push_back((cpuMs() - cpuBegin) * scale);
    }
    client.disconnect();
    // Gives the event loop 50 ms to process the disconnect before client leaves scope.
    pump([] { return false; }, 50);
    if (mismatch) {
        std::fprintf(stderr, "our client lost events\n");
        return {};
    }
    return results;
}

// Starts js-client.js with the peer directory, port, count, kind and rounds. Each round waits for
// the script's "waiting" line and the server's "flood-drained" line before writing "go". The
// script's final line, holding "rounds" and "cpu", becomes the result, taken as the per-round
// figures the script reports.
Rounds runJs(NodeProcess &server, const QString &node, int port, int count, const std::string &kind, int rounds)
{
    NodeProcess js;
    if (!js.start(node, {benchDir + QStringLiteral("/js-client.js"), peerDir, QString::number(port),
                         QString::number(count), QString::fromStdString(kind), QString::number(rounds)}))
        return {};
    for (int round = 0; round < rounds; ++round) {
        if (js.waitBlocking("waiting").is_null() || server.waitBlocking("flood-drained").is_null()) {
            std::fprintf(stderr, "the JS client's round did not start\n");
            return {};
        }
        js.write("go");
    }
    const nlohmann::json result = js.waitBlocking("", "rounds", 120000);
    if (result.is_null() || !result.contains("cpu"))
        return {};
    // get throws if either field is not an array of numbers.
    return Rounds{result["rounds"].get<std::vector<double>>(), result["cpu"].get<std::vector<double>>()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi yields 0 for non-numeric text, which the max turns into 1, as it does for negative
    // input.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    // The socket.io-client package file serves as the sign that npm ci has run in tests/peer.
    if (node.isEmpty() || !QFileInfo::exists(peerDir + QStringLiteral("/node_modules/socket.io-client/package.json"))) {
        std::fprintf(stderr, "needs node and tests/peer/node_modules (npm ci in tests/peer)\n");
        return 2;
    }
    NodeProcess server;
    // With --port=0 the server picks its own port and reports it in the "listening" line read
    // below.
    if (!server.start(node, {peerDir + QStringLiteral("/sio-server.js"), QStringLiteral("--port=0"),
                             QStringLiteral("--quiet")})) {
        std::fprintf(stderr, "the Socket.IO server did not start\n");
        return 2;
    }
    const nlohmann::json listening = server.waitBlocking("listening", "ev", 15000);
    if (listening.is_null()) {
        std::fprintf(stderr, "the Socket.IO server did not listen\n");
        return 2;
    }
    const int port = listening.value("port", 0);

    std::printf("%d events per round, %d rounds, median of the rounds\n", count, rounds);
    std::printf("%-7s | %11s %11s %7s | %13s %13s %7s\n", "stream", "ours ev/s", "JS ev/s", "ratio", "ours ev/cpu-s",
                "JS ev/cpu-s", "ratio");
    int status = 0;
    // A failed stream sets status 1, and the next kind is still measured.
    for (const std::string kind : {"timer", "winner"}) {
        // The warm-up runs one round with a tenth of the events (at least 1) and its result is
        // discarded.
        runOurs(server, port, std::max(1, count / 10), kind, 1); // warm-up
        const Rounds ours = runOurs(server, port, count, kind, rounds);
        const Rounds js = runJs(server, node, port, count, kind, rounds);
        if (ours.empty() || js.empty()) {
            status = 1;
            continue;
        }
        // The 0.001 ms floor keeps the divisions below finite. For example, a median of 50 ms for
        // 100000 events prints 2000000 ev/s, and a ratio above 1 means our client took less time.
        const double oursMs = std::max(median(ours.wallMs), 0.001);
        const double jsMs = std::max(median(js.wallMs), 0.001);
        const double oursCpu = std::max(median(ours.cpuMs), 0.001);
        const double jsCpu = std::max(median(js.cpuMs), 0.001);
        std::printf("%-7s | %11.0f %11.0f %6.2fx | %13.0f %13.0f %6.2fx\n", kind.c_str(), count / (oursMs / 1000),
                    count / (jsMs / 1000), jsMs / oursMs, count / (oursCpu / 1000), count / (jsCpu / 1000),
                    jsCpu / oursCpu);
    }
    std::printf("timer: 42[\"timer\",n]; winner: 42[\"greenChakriWinner\",{\"winner\":n,\"xvalue\":2}].\n"
                "ev/s: events read, decoded and handed to a handler per second of wall time, the stream\n"
                "already waiting in the socket; ev/cpu-s: the same per second of the client's CPU time.\n"
                "ratio = JS time / our time (goal: 3x or more).\n");
    return status;
}
