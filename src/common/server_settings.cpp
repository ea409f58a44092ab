/*
 * Derives the sign-in and real-time addresses from the one base URL fixed at build time.
 */
#include "common/server_settings.h"

namespace kiv {

ServerSettings ServerSettings::shipped()
{
    return ServerSettings(QUrl(QStringLiteral(KIV_SERVER_BASE_URL)));
}

ServerSettings::ServerSettings(QUrl baseUrl) : _baseUrl(std::move(baseUrl)) {}

QUrl ServerSettings::signInUrl() const
{
    return QUrl(_baseUrl.toString() + QStringLiteral("login"));
}

QUrl ServerSettings::realtimeUrl() const
{
    const bool secure = _baseUrl.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    QUrl url;
    url.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(_baseUrl.host());
    const int defaultPort = secure ? 443 : 80;
    const int port = _baseUrl.port(defaultPort);
    url.setPort(port == defaultPort ? -1 : port);
    url.setPath(QStringLiteral("/socket.io/"));
    url.setQuery(QStringLiteral("EIO=4&transport=websocket"));
    return url;
}

} // namespace kiv
