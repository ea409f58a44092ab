#pragma once

#include "platform/realtime/transport.h"

#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringEncoder>
#include <QWebSocket>

#include <string>

namespace realtime {

// The Transport over QWebSocket. TLS uses the given configuration, by default
// the platform's normal certificate verification; certificate errors are never
// ignored.
class WebSocketTransport final : public QObject, public Transport
{
    Q_OBJECT
public:
    explicit WebSocketTransport(QSslConfiguration ssl = QSslConfiguration::defaultConfiguration());
    ~WebSocketTransport() override;

    void open(const QUrl &url, TransportListener *listener) override;
    void sendText(const std::string &frame) override;
    void close() override;
    void abort() override;

private:
    void onConnected();
    void onText(const QString &text);
    void onBinary(const QByteArray &data);
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void end(TransportEnd how, const QString &description);
    void detach();

    QSslConfiguration _ssl;
    QPointer<QWebSocket> _socket;
    TransportListener *_listener = nullptr;
    bool _open = false;
    bool _ended = false;
    bool _inOpen = false;
    QStringEncoder _encoder{QStringEncoder::Utf8};
    std::string _utf8;
};

// A factory of WebSocketTransports sharing one TLS configuration.
TransportFactory webSocketTransports(QSslConfiguration ssl = QSslConfiguration::defaultConfiguration());

} // namespace realtime
