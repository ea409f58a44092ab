#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace kivtest {

// The official Socket.IO server (tests/peer/sio-server.js) in a child process,
// one per test. It reports what it sees as JSON lines, read here without
// blocking while the test runs the event loop.
class NodePeer
{
public:
    using Line = nlohmann::json;

    NodePeer() = default;
    ~NodePeer();
    NodePeer(const NodePeer &) = delete;
    NodePeer &operator=(const NodePeer &) = delete;

    // Starts the peer on a free port with `args` (e.g. --ping-interval=300)
    // and waits for it to listen. Returns an empty text on success, otherwise
    // what is missing (node, the installed packages) or what went wrong.
    QString start(const QStringList &args = {});

    int port() const { return _port; }
    // http://127.0.0.1:<port>/
    QUrl baseUrl() const;
    // ws://127.0.0.1:<port>/socket.io/?EIO=4&transport=websocket
    QUrl realtimeUrl() const;

    // A stdin command such as "kill", "drop", "mute-pings", "emit timer 5".
    void command(const QByteArray &line);

    const std::vector<Line> &lines();
    // Lines with "ev" == ev.
    std::vector<Line> linesOf(const std::string &ev);
    int count(const std::string &ev) { return static_cast<int>(linesOf(ev).size()); }
    // Text frames of WebSocket connection `c` (1-based) in direction "in"
    // (client to server) or "out".
    std::vector<std::string> frames(int c, const std::string &dir);
    // Runs the event loop until a line satisfies `match`, or `ms` passed.
    bool waitForLine(const std::function<bool(const Line &)> &match, int ms = 5000);
    bool waitForEvent(const std::string &ev, int ms = 5000);

private:
    void readLines();

    QProcess _process;
    std::vector<Line> _lines;
    QByteArray _pending;
    int _port = 0;
};

} // namespace kivtest
