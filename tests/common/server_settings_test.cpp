/*
 * Tests how ServerSettings derives its endpoints from one base URL. The sign-in URL is the base
 * with the path /login, and the realtime URL is the Socket.IO websocket address on the same host,
 * using ws for http and wss for https.
 */
#include "common/server_settings.h"

#include <gtest/gtest.h>

namespace {

// The shipped settings point to plain http on port 8000, with sign-in at /login.
TEST(ServerSettings, ShippedSettingsArePlainHttpOnPort8000)
{
    const auto settings = kiv::ServerSettings::shipped();
    EXPECT_EQ(settings.baseUrl().scheme(), QStringLiteral("http"));
    EXPECT_EQ(settings.baseUrl().port(), 8000);
    EXPECT_EQ(settings.signInUrl().path(), QStringLiteral("/login"));
}

TEST(ServerSettings, SignInAndRealtimeFollowTheBaseUrl)
{
    struct Case
    {
        const char *base;
        const char *signIn;
        const char *realtime;
    };
    // The default ports, 443 for https and 80 for http, are dropped from the realtime URL but kept
    // in the sign-in URL. Other ports, such as 9100 and 8443, stay in both.
    const Case cases[] = {
        {"http://127.0.0.1:8000/", "http://127.0.0.1:8000/login",
         "ws://127.0.0.1:8000/socket.io/?EIO=4&transport=websocket"},
        {"http://game.example:9100/", "http://game.example:9100/login",
         "ws://game.example:9100/socket.io/?EIO=4&transport=websocket"},
        {"https://game.example/", "https://game.example/login",
         "wss://game.example/socket.io/?EIO=4&transport=websocket"},
        {"https://game.example:443/", "https://game.example:443/login",
         "wss://game.example/socket.io/?EIO=4&transport=websocket"},
        {"http://game.example:80/", "http://game.example:80/login",
         "ws://game.example/socket.io/?EIO=4&transport=websocket"},
        {"https://game.example:8443/", "https://game.example:8443/login",
         "wss://game.example:8443/socket.io/?EIO=4&transport=websocket"},
    };
    for (const auto &c : cases) {
        const kiv::ServerSettings settings(QUrl(QString::fromUtf8(c.base)));
        EXPECT_EQ(settings.signInUrl().toString(), QString::fromUtf8(c.signIn)) << c.base;
        // The realtime URL is compared FullyEncoded so that its query matches the form actually
        // sent.
        EXPECT_EQ(settings.realtimeUrl().toString(QUrl::FullyEncoded), QString::fromUtf8(c.realtime)) << c.base;
    }
}

} // namespace
