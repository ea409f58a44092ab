#pragma once

#include <QUrl>

namespace kiv {

// Where the game server is. Fixed when the program is built; the sign-in URL
// and the real-time endpoint both follow the one base URL.
class ServerSettings final
{
public:
    // The shipped settings (the build's KIV_SERVER_BASE_URL).
    static ServerSettings shipped();

    // Any base URL with scheme, host, port and a closing slash.
    explicit ServerSettings(QUrl baseUrl);

    const QUrl &baseUrl() const { return _baseUrl; }

    // The base URL followed by "login".
    QUrl signInUrl() const;

    // The WebSocket address of the Socket.IO endpoint:
    // ws(s)://host[:port]/socket.io/?EIO=4&transport=websocket, the port left
    // out when it is the scheme's default.
    QUrl realtimeUrl() const;

private:
    QUrl _baseUrl;
};

} // namespace kiv
