/*
 * Implements the fake transport. The factory's closure creates a FakeConnection for each transport
 * the client asks for, appends it to the shared list, and returns a FakeTransport that records the
 * client's URL, frames, close and abort on that connection. Server-side methods reach the client
 * by calling the stored listener directly and at once. They return false once the listener is
 * cleared by close, abort, transport destruction, drop or fail. The connection is shared between
 * the list and the transport, so it stays readable after the client lets go.
 */
#include "support/fake_transport.h"

namespace kivtest {

// The transport handed to the client: a thin handle on one FakeConnection.
class FakeTransport final : public realtime::Transport
{
public:
    explicit FakeTransport(std::shared_ptr<FakeConnection> connection) : _connection(std::move(connection)) {}
    // Clearing the listener here makes later server actions return false instead of calling into a
    // listener the destroyed transport was serving.
    ~FakeTransport() override { _connection->_listener = nullptr; }

    void open(const QUrl &url, realtime::TransportListener *listener) override
    {
        _connection->_url = url;
        _connection->_listener = listener;
    }
    void sendText(const std::string &frame) override { _connection->_sent.push_back(frame); }
    void close() override
    {
        _connection->_closedByClient = true;
        _connection->_listener = nullptr;
    }
    void abort() override
    {
        _connection->_abortedByClient = true;
        _connection->_listener = nullptr;
    }

private:
    std::shared_ptr<FakeConnection> _connection;
};

std::vector<std::string> FakeConnection::sentPackets() const
{
    std::vector<std::string> packets;
    for (const std::string &frame : _sent) {
        // Only frames exactly equal to "3" are left out; every other frame keeps its place and
        // order.
        if (frame != "3")
            packets.push_back(frame);
    }
    return packets;
}

bool FakeConnection::accept()
{
    // A second accept, or one after the client let go, returns false and does not call
    // transportOpened again.
    if (_listener == nullptr || _accepted)
        return false;
    _accepted = true;
    _listener->transportOpened();
    return true;
}

bool FakeConnection::sendOpen(int pingIntervalMs, int pingTimeoutMs, const std::string &engineSid)
{
    // Short-circuit: accept runs only when not yet accepted, so calling sendOpen after accept does
    // not trip the second-accept guard.
    if (!_accepted && !accept())
        return false;
    return push("0{\"sid\":\"" + engineSid + "\",\"upgrades\":[],\"pingInterval\":" + std::to_string(pingIntervalMs)
                + ",\"pingTimeout\":" + std::to_string(pingTimeoutMs) + ",\"maxPayload\":1000000}");
}

bool FakeConnection::join(const std::string &sid)
{
    return push("40{\"sid\":\"" + sid + "\"}");
}

bool FakeConnection::push(const std::string &frame)
{
    if (_listener == nullptr)
        return false;
    _listener->transportText(frame);
    return true;
}

bool FakeConnection::pushBinary(const QByteArray &frame)
{
    if (_listener == nullptr)
        return false;
    _listener->transportBinary(frame);
    return true;
}

bool FakeConnection::drop(const QString &description)
{
    if (_listener == nullptr)
        return false;
    // The listener is cleared before the callback, so if transportEnded calls back into the
    // transport or this connection, the link already reads as gone and a nested drop or fail
    // returns false.
    auto *listener = _listener;
    _listener = nullptr;
    listener->transportEnded(realtime::TransportEnd::Closed, description);
    return true;
}

bool FakeConnection::fail(const QString &description)
{
    if (_listener == nullptr)
        return false;
    auto *listener = _listener;
    _listener = nullptr;
    listener->transportEnded(realtime::TransportEnd::Error, description);
    return true;
}

FakeTransports::FakeTransports() : _connections(std::make_shared<std::vector<std::shared_ptr<FakeConnection>>>()) {}

realtime::TransportFactory FakeTransports::factory()
{
    // Captures the shared list by value, so the factory keeps appending to it even if it outlives
    // this FakeTransports.
    return [connections = _connections]() -> std::unique_ptr<realtime::Transport> {
        auto connection = std::make_shared<FakeConnection>();
        connections->push_back(connection);
        return std::make_unique<FakeTransport>(connection);
    };
}

bool joinLatest(FakeTransports &net, const std::string &sid)
{
    if (net.count() == 0)
        return false;
    FakeConnection &connection = net.latest();
    if (!connection.sendOpen())
        return false;
    const auto &sent = connection.sent();
    // rfind at position 0 is a prefix test: the join reply goes out only when the client's last
    // frame starts with "40", its connect packet.
    if (sent.empty() || sent.back().rfind("40", 0) != 0)
        return false;
    return connection.join(sid);
}

} // namespace kivtest
