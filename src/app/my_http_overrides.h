#pragma once

#include "platform/realtime/transport.h"

#include <QList>
#include <QSslCertificate>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QObject;

namespace kiv {

// The process-wide HTTP client policy: every HTTP client of the program (one
// per sign-in attempt) and the TLS settings of the real-time link come from
// here. Server certificates are checked by the platform's normal rules; the
// policy never turns verification off.
//
// Extra trusted certificates widen the platform's trust store (for a server
// with a private certificate authority); they do not relax any check.
class MyHttpOverrides final
{
public:
    MyHttpOverrides();

    // A new HTTP client with the platform's default settings.
    std::unique_ptr<QNetworkAccessManager> createHttpClient(QObject *parent = nullptr) const;

    // A request to `url` carrying the policy's TLS configuration.
    QNetworkRequest request(const QUrl &url) const;

    // The TLS configuration for every connection: the platform's default with
    // peer verification on, plus the extra trusted certificates.
    QSslConfiguration sslConfiguration() const;

    // Transports of the real-time link (WebSocket) with the same TLS settings.
    realtime::TransportFactory transportFactory() const;

    void addTrustedCertificates(const QList<QSslCertificate> &certificates);

    // How many HTTP clients this policy has made.
    int clientsMade() const { return _made; }

private:
    QList<QSslCertificate> _extraCa;
    mutable int _made = 0;
};

} // namespace kiv
