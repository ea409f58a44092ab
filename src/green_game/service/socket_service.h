#pragma once

#include "common/json_read.h"
#include "common/log.h"
#include "common/server_settings.h"
#include "platform/realtime/client.h"
#include "platform/realtime/transport.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kiv {

// The game session's real-time link to the game server.
//
// connect() builds a fresh connection object for the server's real-time
// endpoint with the token as its auth; on(), emit() and disconnect() act on
// that current connection and do nothing before the first connect(). Each
// connection keeps its own handler table and its own queue of emits waiting
// for the join, so nothing registered on an earlier connection is heard on a
// later one. There is never more than one live connection: connect() ends the
// previous one for good first.
//
// The service writes its own records: a debug record on each join, "Connection
// error: <text>" for a failed attempt and "Socket disconnected: <reason>" when
// a link goes away. The token is never written.
class SocketService final
{
public:
    using Handler = std::function<void(const json::Json &payload)>;

    // The shipped server settings and a WebSocket transport with the
    // platform's normal certificate verification.
    SocketService();
    SocketService(ServerSettings settings, realtime::TransportFactory transports,
                  realtime::ClientOptions options = {});
    ~SocketService();

    SocketService(const SocketService &) = delete;
    SocketService &operator=(const SocketService &) = delete;

    // Starts a new connection presenting {"token": token}. Returns at once.
    void connect(const QString &token);

    // Registers the one handler of `event` on the current connection.
    void on(const std::string &event, Handler handler);

    // Sends `event` with `payload` now when joined, otherwise after the next
    // join. Throws realtime::EmitError for a reserved event name or a payload
    // that cannot be written as JSON.
    void emit(const std::string &event, const json::Json &payload);

    // Ends the current connection for good. A second call does nothing.
    void disconnect();

    Logger &logger() { return _logger; }

    // The current connection object; nullptr before the first connect().
    const realtime::Client *currentConnection() const { return _socket.get(); }

private:
    void retire(std::unique_ptr<realtime::Client> client);

    ServerSettings _settings;
    realtime::TransportFactory _transports;
    realtime::ClientOptions _options;
    std::unique_ptr<realtime::Client> _socket;
    // Ended connections, destroyed on the next turn of the event loop so that
    // one of their own handlers may start a new connection safely.
    std::vector<std::unique_ptr<realtime::Client>> _retired;
    QObject _context;
    Logger _logger{lcLink()};
};

} // namespace kiv
