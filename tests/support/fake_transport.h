#pragma once

// A scripted, in-memory stand-in for the WebSocket under realtime::Client and
// kiv::SocketService. No sockets and no event loop are needed: every server
// action below reaches the client synchronously.
//
// Usage:
//
//   kivtest::FakeTransports net;
//   kiv::SocketService service(kiv::ServerSettings(QUrl(QStringLiteral("http://h:8000/"))),
//                              net.factory());
//   ASSERT_TRUE(kivtest::connectAndJoin(service, net, QStringLiteral("tok")));
//   service.on("timer", [&](const kiv::json::Json &v) { ... });
//   net.latest().push(R"(42["timer",45])");          // a server event
//   service.emit("userBalance", "7");
//   EXPECT_EQ(net.latest().sent().back(), R"(42["userBalance","7"])");
//
// Step by step instead of connectAndJoin():
//   service.connect(token);          // the client opens net.latest()
//   net.latest().sendOpen();         // WebSocket accepted + Engine.IO open packet
//   net.latest().sent()              // now holds 40{"token":"..."}
//   net.latest().join();             // 40{"sid":"sio-sid"}: the link is joined
//
// Faults: drop() ends the link like a server close ("transport close"),
// fail() like a network error ("transport error"); before sendOpen() both make
// the attempt fail ("connect_error"). Each reconnection attempt opens a new
// FakeConnection (net.count() grows); the client's retry delay runs on a
// QTimer, so shorten it in ClientOptions and wait with kivtest::waitFor().
//
// sent() keeps every text frame the client wrote on that connection, including
// pongs ("3") and the disconnect packet ("41"). A connection the client has
// let go of ignores server actions (they return false).

#include "platform/realtime/transport.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kivtest {

class FakeConnection
{
public:
    // --- what the client did ---
    const QUrl &url() const { return _url; }
    const std::vector<std::string> &sent() const { return _sent; }
    // Frames written after the Engine.IO handshake other than pongs.
    std::vector<std::string> sentPackets() const;
    bool accepted() const { return _accepted; }
    // The client closed the WebSocket gracefully (after its writes).
    bool closedByClient() const { return _closedByClient; }
    // The client dropped the WebSocket at once.
    bool abortedByClient() const { return _abortedByClient; }
    // The client still listens to this connection.
    bool live() const { return _listener != nullptr; }

    // --- what the server does; false when the client no longer listens ---
    // Completes the WebSocket opening handshake.
    bool accept();
    // accept() if needed, then the Engine.IO open packet.
    bool sendOpen(int pingIntervalMs = 25000, int pingTimeoutMs = 20000,
                  const std::string &engineSid = "eio-sid");
    // The namespace join reply 40{"sid":...}.
    bool join(const std::string &sid = "sio-sid");
    // Any text frame, e.g. R"(42["timer",45])", "2", "44{\"message\":\"no\"}".
    bool push(const std::string &frame);
    bool pushBinary(const QByteArray &frame);
    // The server closes the WebSocket.
    bool drop(const QString &description = QStringLiteral("closed by the server"));
    // A network fault ends the WebSocket (before accept(): the attempt fails).
    bool fail(const QString &description = QStringLiteral("Connection refused"));

private:
    friend class FakeTransport;
    QUrl _url;
    std::vector<std::string> _sent;
    realtime::TransportListener *_listener = nullptr;
    bool _accepted = false;
    bool _closedByClient = false;
    bool _abortedByClient = false;
};

// The factory side: every transport the client asks for becomes a new
// FakeConnection, kept here in order.
class FakeTransports
{
public:
    FakeTransports();

    realtime::TransportFactory factory();

    std::size_t count() const { return _connections->size(); }
    FakeConnection &at(std::size_t index) { return *_connections->at(index); }
    // The most recent connection. Only when count() > 0.
    FakeConnection &latest() { return *_connections->back(); }

private:
    std::shared_ptr<std::vector<std::shared_ptr<FakeConnection>>> _connections;
};

// Answers the latest connection's handshake: open packet, then (once the
// client has written its connect packet) the join reply.
bool joinLatest(FakeTransports &net, const std::string &sid = "sio-sid");

// service.connect(token) on a kiv::SocketService, then joinLatest(). True when
// the service's connection is joined.
template <class Service>
bool connectAndJoin(Service &service, FakeTransports &net, const QString &token,
                    const std::string &sid = "sio-sid")
{
    const std::size_t before = net.count();
    service.connect(token);
    if (net.count() != before + 1 || !joinLatest(net, sid))
        return false;
    const auto *connection = service.currentConnection();
    return connection != nullptr && connection->joined();
}

} // namespace kivtest
