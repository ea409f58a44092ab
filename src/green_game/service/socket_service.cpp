/*
 * Keeps at most one real-time client current. connect() disconnects and retires any existing
 * client, builds a new one with the token as auth, hooks the join, error and disconnect logging,
 * and then opens it. on(), emit() and disconnect() forward to the current client and do nothing
 * before the first connect(). Retired clients stay alive until the event loop's next turn.
 */
#include "green_game/service/socket_service.h"

#include "platform/realtime/websocket_transport.h"

#include <QTimer>

namespace kiv {
namespace {

QString textOf(const json::Json &value)
{
    // A string payload is logged as its plain text, and any other JSON value as its serialized
    // form.
    return QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump());
}

} // namespace

SocketService::SocketService() : SocketService(ServerSettings::shipped(), realtime::webSocketTransports()) {}

SocketService::SocketService(ServerSettings settings, realtime::TransportFactory transports,
                             realtime::ClientOptions options)
    : _settings(std::move(settings)), _transports(std::move(transports)), _options(std::move(options))
{
}

SocketService::~SocketService() = default;

void SocketService::connect(const QString &token)
{
    if (_socket) {
        _socket->disconnect();
        retire(std::move(_socket));
    }
    json::Json auth = json::Json::object();
    auth["token"] = token.toStdString();
    _socket = std::make_unique<realtime::Client>(_settings.realtimeUrl(), std::move(auth), _transports, _options);
    _socket->on("connect", [this](const json::Json &) { _logger.debug(QStringLiteral("Socket connected")); });
    _socket->on("connect_error", [this](const json::Json &error) {
        _logger.error(QStringLiteral("Connection error: ") + textOf(error));
    });
    _socket->on("disconnect", [this](const json::Json &reason) {
        _logger.warning(QStringLiteral("Socket disconnected: ") + textOf(reason));
    });
    _socket->open();
}

void SocketService::on(const std::string &event, Handler handler)
{
    if (_socket)
        _socket->on(event, std::move(handler));
}

void SocketService::emit(const std::string &event, const json::Json &payload)
{
    if (_socket)
        _socket->emit(event, payload);
}

void SocketService::disconnect()
{
    if (_socket)
        _socket->disconnect();
}

void SocketService::retire(std::unique_ptr<realtime::Client> client)
{
    _retired.push_back(std::move(client));
    // Deferring the clear lets a retired client's own handler call connect() without destroying
    // the client it is running in. Because the single shot is bound to _context, it is dropped if
    // the service goes away first.
    QTimer::singleShot(0, &_context, [this] { _retired.clear(); });
}

} // namespace kiv
