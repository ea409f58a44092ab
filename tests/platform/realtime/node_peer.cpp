/*
 * Runs the Socket.IO peer script under node as a child process and collects the JSON lines it
 * prints on stdout. start checks that node and the installed packages exist, launches the script
 * with port 0, and waits for a listening line that carries the real port. Output arrives in
 * chunks, so readLines keeps a buffer for a partial line and appends each complete, parseable line
 * to _lines. Every query method refreshes _lines before reading it. Commands go to the peer's
 * stdin, and closing stdin in the destructor tells the peer to exit.
 */
#include "node_peer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

namespace kivtest {
namespace {

QString peerDir()
{
    // KIV_SOURCE_DIR must expand to a string literal for this concatenation, so the path points
    // into the source tree.
    return QStringLiteral(KIV_SOURCE_DIR "/tests/peer");
}

} // namespace

NodePeer::~NodePeer()
{
    if (_process.state() == QProcess::NotRunning)
        return;
    // The peer exits when its stdin ends.
    _process.closeWriteChannel();
    // Gives the peer three seconds to exit on its own, then kills it and waits two more seconds
    // for the kill to finish.
    if (!_process.waitForFinished(3000)) {
        _process.kill();
        _process.waitForFinished(2000);
    }
}

QString NodePeer::start(const QStringList &args)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        return QStringLiteral("node is not installed: the official Socket.IO server cannot run");
    if (!QFileInfo::exists(peerDir() + QStringLiteral("/node_modules/socket.io/package.json")))
        return QStringLiteral("tests/peer/node_modules is missing: run `npm ci` in tests/peer (scripts/install-deps.sh)");

    // Output is read as it arrives while the event loop runs, so lines are already buffered when
    // waitForLine polls.
    QObject::connect(&_process, &QProcess::readyReadStandardOutput, &_process, [this] { readLines(); });
    // The peer's stderr goes straight to the test's stderr; only stdout carries the JSON lines.
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _process.setWorkingDirectory(peerDir());
    // --port=0 leaves the choice of a free port to the peer, which reports the port in its
    // listening line.
    _process.start(node, QStringList{peerDir() + QStringLiteral("/sio-server.js"), QStringLiteral("--port=0")} + args);
    if (!_process.waitForStarted(10000))
        return QStringLiteral("node did not start: ") + _process.errorString();
    if (!waitForEvent("listening", 15000))
        return QStringLiteral("the Socket.IO peer did not report that it listens");
    // All lines are scanned, so if the peer reports listening more than once, the last port wins.
    for (const Line &line : _lines) {
        if (line.value("ev", "") == "listening")
            _port = line.value("port", 0);
    }
    // An empty string means success; a listening line without a positive port counts as failure.
    return _port > 0 ? QString() : QStringLiteral("the Socket.IO peer reported no port");
}

QUrl NodePeer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(_port));
}

QUrl NodePeer::realtimeUrl() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/socket.io/?EIO=4&transport=websocket").arg(_port));
}

void NodePeer::command(const QByteArray &line)
{
    _process.write(line + '\n');
    // Blocks for up to a second so the command is written before the test goes on to wait for its
    // effect.
    _process.waitForBytesWritten(1000);
}

void NodePeer::readLines()
{
    // _pending keeps any trailing partial line until its newline arrives, so a line split across
    // reads is parsed once, whole.
    _pending += _process.readAllStandardOutput();
    qsizetype newline;
    while ((newline = _pending.indexOf('\n')) >= 0) {
        const QByteArray text = _pending.left(newline);
        _pending.remove(0, newline + 1);
        // Parsed without exceptions; a line that is not JSON is discarded and silently dropped.
        Line line = Line::parse(text.constData(), text.constData() + text.size(), nullptr, false);
        if (!line.is_discarded())
            _lines.push_back(std::move(line));
    }
}

const std::vector<NodePeer::Line> &NodePeer::lines()
{
    readLines();
    return _lines;
}

std::vector<NodePeer::Line> NodePeer::linesOf(const std::string &ev)
{
    std::vector<Line> result;
    // Matching lines are copied, because the vector behind lines() can reallocate on a later read.
    for (const Line &line : lines()) {
        if (line.value("ev", "") == ev)
            result.push_back(line);
    }
    return result;
}

std::vector<std::string> NodePeer::frames(int c, const std::string &dir)
{
    std::vector<std::string> result;
    for (const Line &line : lines()) {
        // Lines without a text field are skipped even if the other fields match.
        if (line.value("ev", "") == "frame" && line.value("c", 0) == c && line.value("dir", "") == dir
            && line.contains("text"))
            result.push_back(line["text"].get<std::string>());
    }
    return result;
}

bool NodePeer::waitForLine(const std::function<bool(const Line &)> &match, int ms)
{
    // checked lives across polls, so each line is tested against match only once and earlier lines
    // are never rescanned.
    std::size_t checked = 0;
    return QTest::qWaitFor(
        [&] {
            const auto &all = lines();
            for (; checked < all.size(); ++checked) {
                if (match(all[checked]))
                    return true;
            }
            return false;
        },
        ms);
}

bool NodePeer::waitForEvent(const std::string &ev, int ms)
{
    return waitForLine([&](const Line &line) { return line.value("ev", "") == ev; }, ms);
}

} // namespace kivtest
