#include "platform/realtime/websocket_transport.h"

#include <QTimer>

namespace realtime {
namespace {

// How long a graceful close may wait for the server's side of the closing
// handshake before the socket is dropped.
constexpr int closeGraceMs = 3000;

} // namespace

WebSocketTransport::WebSocketTransport(QSslConfiguration ssl) : _ssl(std::move(ssl)) {}

WebSocketTransport::~WebSocketTransport()
{
    abort();
}

void WebSocketTransport::open(const QUrl &url, TransportListener *listener)
{
    if (_socket || _ended)
        return;
    _listener = listener;
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest);
    _socket = socket;
    socket->setSslConfiguration(_ssl);
    connect(socket, &QWebSocket::connected, this, &WebSocketTransport::onConnected);
    connect(socket, &QWebSocket::textMessageReceived, this, &WebSocketTransport::onText);
    connect(socket, &QWebSocket::binaryMessageReceived, this, &WebSocketTransport::onBinary);
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &WebSocketTransport::onError);
    connect(socket, &QWebSocket::disconnected, this, &WebSocketTransport::onDisconnected);
    _inOpen = true;
    socket->open(url);
    _inOpen = false;
}

void WebSocketTransport::sendText(const std::string &frame)
{
    if (_socket && _open && !_ended)
        _socket->sendTextMessage(QString::fromStdString(frame));
}

void WebSocketTransport::close()
{
    _listener = nullptr;
    if (!_socket)
        return;
    if (!_open || _ended) {
        abort();
        return;
    }
    // The socket lives on by itself until the closing handshake is done, so
    // that what was written still goes out.
    QWebSocket *socket = _socket;
    detach();
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(closeGraceMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->close();
}

void WebSocketTransport::abort()
{
    _listener = nullptr;
    if (!_socket)
        return;
    QWebSocket *socket = _socket;
    detach();
    socket->abort();
    socket->deleteLater();
}

void WebSocketTransport::detach()
{
    if (_socket)
        QObject::disconnect(_socket, nullptr, this, nullptr);
    _socket = nullptr;
}

void WebSocketTransport::onConnected()
{
    if (_ended)
        return;
    _open = true;
    if (_listener)
        _listener->transportOpened();
}

void WebSocketTransport::onText(const QString &text)
{
    if (!_listener || _ended)
        return;
    // Encoded into a buffer kept between frames: no allocation per frame.
    const qsizetype needed = _encoder.requiredSpace(text.size());
    if (static_cast<qsizetype>(_utf8.size()) < needed)
        _utf8.resize(static_cast<std::size_t>(needed));
    char *const end = _encoder.appendToBuffer(_utf8.data(), text);
    _listener->transportText(std::string_view(_utf8.data(), static_cast<std::size_t>(end - _utf8.data())));
}

void WebSocketTransport::onBinary(const QByteArray &data)
{
    if (_listener && !_ended)
        _listener->transportBinary(data);
}

void WebSocketTransport::onError(QAbstractSocket::SocketError error)
{
    if (_ended || !_socket)
        return;
    const QString description = _socket->errorString();
    if (!_open)
        end(TransportEnd::Error, description);
    else
        end(error == QAbstractSocket::RemoteHostClosedError ? TransportEnd::Closed : TransportEnd::Error, description);
}

void WebSocketTransport::onDisconnected()
{
    if (_ended)
        return;
    if (!_open) {
        // A refused connection reports "disconnected" before the error that
        // says why; give the error its turn first.
        QTimer::singleShot(0, this, [this] {
            if (!_ended)
                end(TransportEnd::Error, QStringLiteral("websocket closed during the opening handshake"));
        });
        return;
    }
    end(TransportEnd::Closed, QStringLiteral("websocket closed"));
}

void WebSocketTransport::end(TransportEnd how, const QString &description)
{
    if (_inOpen) {
        // Reported from inside open(): hand it over on the event loop instead.
        QTimer::singleShot(0, this, [this, how, description] {
            if (!_ended)
                end(how, description);
        });
        return;
    }
    _ended = true;
    TransportListener *listener = _listener;
    _listener = nullptr;
    if (listener)
        listener->transportEnded(how, description);
}

TransportFactory webSocketTransports(QSslConfiguration ssl)
{
    return [ssl]() -> std::unique_ptr<Transport> { return std::make_unique<WebSocketTransport>(ssl); };
}

} // namespace realtime
