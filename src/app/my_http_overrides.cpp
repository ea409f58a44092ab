/*
 * Gives HTTP clients, requests and real-time transports a TLS configuration built the same way
 * each time: the default configuration with peer verification forced on, plus any added
 * certificates.
 */
#include "app/my_http_overrides.h"

#include "platform/realtime/websocket_transport.h"

#include <QNetworkAccessManager>

namespace kiv {

MyHttpOverrides::MyHttpOverrides() = default;

QSslConfiguration MyHttpOverrides::sslConfiguration() const
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // With no added certificates, the default CA set is used unchanged.
    if (!_extraCa.isEmpty())
        config.addCaCertificates(_extraCa);
    return config;
}

std::unique_ptr<QNetworkAccessManager> MyHttpOverrides::createHttpClient(QObject *parent) const
{
    // _made is mutable, so this const method can still count for clientsMade().
    ++_made;
    auto client = std::make_unique<QNetworkAccessManager>(parent);
    return client;
}

QNetworkRequest MyHttpOverrides::request(const QUrl &url) const
{
    QNetworkRequest req(url);
    // Only https requests get the configuration; other schemes keep the request's own settings.
    if (url.scheme() == QLatin1String("https"))
        req.setSslConfiguration(sslConfiguration());
    return req;
}

realtime::TransportFactory MyHttpOverrides::transportFactory() const
{
    return realtime::webSocketTransports(sslConfiguration());
}

void MyHttpOverrides::addTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    _extraCa += certificates;
}

} // namespace kiv
