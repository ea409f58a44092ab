// The client over real WebSockets against an in-process scripted server, for
// what the official server never does: an older protocol's reply, events
// before the join, ack ids, binary attachments, garbage, silence, and TLS with
// a certificate that must not be trusted.
#include "platform/realtime/client.h"
#include "platform/realtime/websocket_transport.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using realtime::Client;
using realtime::ClientOptions;
using realtime::Json;
using Strings = std::vector<std::string>;

// The open packet the default onConnection handler sends. It carries a session id, no upgrades,
// ping settings and maxPayload.
const std::string openPacket =
    R"(0{"sid":"scripted","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})";

// A WebSocket server on a free loopback port whose replies the test scripts.
// By default it sends the open packet on connection and answers the connect
// packet with a join reply.
class ScriptedServer
{
public:
    explicit ScriptedServer(QWebSocketServer::SslMode mode = QWebSocketServer::NonSecureMode)
        : _server(QStringLiteral("scripted"), mode)
    {
        // Takes every pending connection. Each socket gets the next index, and its received list
        // is created at the same index, so the two vectors stay aligned.
        QObject::connect(&_server, &QWebSocketServer::newConnection, &_server, [this] {
            while (QWebSocket *socket = _server.nextPendingConnection()) {
                const int index = static_cast<int>(_sockets.size());
                _sockets.emplace_back(socket);
                _received.emplace_back();
                // The index is captured per socket, so each message is stored under the connection
                // it came from before the onText script runs.
                QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this, index](const QString &text) {
                    _received[index].push_back(text.toStdString());
                    if (onText)
                        onText(index, text.toStdString());
                });
                // onConnection is read at call time, so a test that replaces it before listen
                // changes the server's reply.
                if (onConnection)
                    onConnection(index);
            }
        });
        // The default script sends the open packet on connection and answers any frame starting
        // with 40 with a join reply.
        onConnection = [this](int index) { send(index, openPacket); };
        onText = [this](int index, const std::string &text) {
            if (text.rfind("40", 0) == 0)
                send(index, R"(40{"sid":"joined"})");
        };
    }

    ~ScriptedServer()
    {
        // A QPointer turns null if its socket was already destroyed, and deleting null does
        // nothing, so each live socket is freed once.
        for (const QPointer<QWebSocket> &socket : _sockets)
            delete socket.data();
    }

    ScriptedServer(const ScriptedServer &) = delete;
    ScriptedServer &operator=(const ScriptedServer &) = delete;

    bool listen(const QSslConfiguration *ssl = nullptr)
    {
        if (ssl)
            _server.setSslConfiguration(*ssl);
        // Port 0 takes any free loopback port; url reads back the port actually bound.
        return _server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl url(const QString &scheme = QStringLiteral("ws")) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/socket.io/?EIO=4&transport=websocket")
                        .arg(scheme)
                        .arg(_server.serverPort()));
    }

    // at throws for the index of a connection that never arrived.
    void send(int index, const std::string &text) { _sockets.at(index)->sendTextMessage(QString::fromStdString(text)); }
    void sendBinary(int index, const QByteArray &data) { _sockets.at(index)->sendBinaryMessage(data); }

    int connections() const { return static_cast<int>(_sockets.size()); }
    bool connected(int index) const
    {
        // A socket that was already destroyed counts as not connected.
        return _sockets.at(index) && _sockets.at(index)->state() == QAbstractSocket::ConnectedState;
    }
    const Strings &received(int index) const { return _received.at(index); }

    std::function<void(int)> onConnection;
    std::function<void(int, const std::string &)> onText;

private:
    QWebSocketServer _server;
    std::vector<QPointer<QWebSocket>> _sockets;
    std::vector<Strings> _received;
};

class ScriptedServerTest : public ::testing::Test
{
protected:
    void makeClient(const QUrl &url, ClientOptions options = {},
                    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration())
    {
        options.reconnectionDelayMs = 50;
        options.reconnectionDelayMaxMs = 100;
        options.randomizationFactor = 0;
        client = std::make_unique<Client>(url, Json{{"token", "t"}}, realtime::webSocketTransports(ssl), options);
        for (const char *name : {"connect", "connect_error", "disconnect", "timer", "needsAck", "bin"}) {
            const std::string event = name;
            client->on(event, [this, event](const Json &v) { events.push_back(event + ":" + v.dump()); });
        }
        client->open();
    }

    int countOf(const std::string &event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

    std::unique_ptr<Client> client;
    Strings events;
};

TEST_F(ScriptedServerTest, JoinReplyOfAnOlderProtocolIsAConnectionErrorAndNoJoin)
{
    ScriptedServer server;
    // This script sends a different open packet and answers the connect packet with a bare 40 that
    // carries no payload.
    server.onConnection = [&](int index) {
        server.send(index, R"(0{"sid":"FAKEsid0000000000001","upgrades":[],"pingInterval":25000,"pingTimeout":5000})");
    };
    server.onText = [&](int index, const std::string &text) {
        if (text.rfind("40", 0) == 0)
            server.send(index, "40");
    };
    ASSERT_TRUE(server.listen());
    makeClient(server.url());
    // Expects exactly one event: a connect_error naming an older, incompatible revision, and no
    // connect.
    ASSERT_TRUE(kivtest::waitFor([&] { return !events.empty(); }));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("connect_error:", 0), 0u);
    EXPECT_NE(events[0].find("older, incompatible revision"), std::string::npos);
    EXPECT_EQ(server.received(0), Strings{R"(40{"token":"t"})"});
    // For 300 ms the client must neither open a second connection nor close the first socket.
    EXPECT_FALSE(kivtest::waitFor([&] { return server.connections() > 1 || !server.connected(0); }, 300));
    EXPECT_FALSE(client->joined());
}

TEST_F(ScriptedServerTest, EventsBeforeTheJoinArriveAfterConnectInOrder)
{
    ScriptedServer server;
    // Two events are sent before the join reply. The client must hold them and deliver them after
    // connect, in their original order.
    server.onText = [&](int index, const std::string &text) {
        if (text.rfind("40", 0) != 0)
            return;
        server.send(index, R"(42["timer",0])");
        server.send(index, R"(42["timer",1])");
        server.send(index, R"(40{"sid":"joined"})");
    };
    ASSERT_TRUE(server.listen());
    makeClient(server.url());
    ASSERT_TRUE(kivtest::waitFor([&] { return events.size() >= 3; }));
    EXPECT_EQ(events, (Strings{"connect:null", "timer:0", "timer:1"}));
}

TEST_F(ScriptedServerTest, AckIdsBinaryAttachmentsAndGarbageLeaveTheLinkUp)
{
    ScriptedServer server;
    ASSERT_TRUE(server.listen());
    makeClient(server.url());
    ASSERT_TRUE(kivtest::waitFor([&] { return client->joined(); }));
    // 421 carries ack id 1. The handler still gets the array payload, and no acknowledgement goes
    // back.
    server.send(0, R"(421["needsAck",1])");
    // A binary event announcing one attachment, followed by one binary frame. The handler receives
    // the placeholder object as it stands.
    server.send(0, R"(451-["bin",{"_placeholder":true,"num":0}])");
    server.sendBinary(0, QByteArray::fromHex("01020304"));
    // Malformed packets, an empty frame, an event named connect, truncated JSON, a second open
    // packet, and then a stray binary frame. None of these may disconnect the client or raise an
    // event.
    for (const std::string &garbage : Strings{"4abc", "9", "", R"(42["connect"])", "1", "6", "4", "42[", "0{}"})
        server.send(0, garbage);
    server.sendBinary(0, QByteArray::fromHex("ff"));
    server.send(0, R"(42["timer",9])");
    // timer:9 is sent last on the same socket, so once it arrives, every earlier frame has been
    // handled.
    ASSERT_TRUE(kivtest::waitFor([&] { return countOf("timer:9") == 1; }));
    // Only the valid events appear. The 42["connect"] frame raised no second connect.
    EXPECT_EQ(events, (Strings{"connect:null", "needsAck:[1]", R"(bin:{"_placeholder":true,"num":0})", "timer:9"}));
    EXPECT_TRUE(client->joined());
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(server.connected(0));
    // No acknowledgement was sent back.
    EXPECT_EQ(server.received(0), Strings{R"(40{"token":"t"})"});
}

TEST_F(ScriptedServerTest, SilentServerTimesOutAndTheSocketIsDropped)
{
    ScriptedServer server;
    // No open packet is ever sent, so the client waits out timeoutMs of 300 and reports
    // connect_error timeout.
    server.onConnection = [](int) {};
    ASSERT_TRUE(server.listen());
    ClientOptions options;
    options.timeoutMs = 300;
    makeClient(server.url(), options);
    ASSERT_TRUE(kivtest::waitFor([&] { return countOf(R"(connect_error:"timeout")") == 1; }));
    // The client closes the timed-out socket within two seconds.
    EXPECT_TRUE(kivtest::waitFor([&] { return !server.connected(0); }, 2000));
    // A second connection is the retry after the reconnection delay.
    ASSERT_TRUE(kivtest::waitFor([&] { return server.connections() == 2; }));
    EXPECT_FALSE(client->joined());
}

TEST_F(ScriptedServerTest, NothingListeningIsAConnectionErrorAndRetried)
{
    QUrl url;
    {
        // This server listens and is destroyed at the end of the block, leaving a URL whose port
        // has nothing listening.
        ScriptedServer gone;
        ASSERT_TRUE(gone.listen());
        url = gone.url();
    }
    makeClient(url);
    ASSERT_TRUE(kivtest::waitFor([&] { return countOf(R"(connect_error:"websocket error")") >= 2; }));
    EXPECT_EQ(countOf("connect:null"), 0);
    // Between attempts the client is either opening or waiting to retry.
    EXPECT_TRUE(client->state() == Client::State::Opening || client->state() == Client::State::WaitingToRetry);
}

// A self-signed certificate for 127.0.0.1, made with openssl for this run.
struct SelfSigned
{
    // Holds the key and certificate files, which QTemporaryDir removes when the struct is
    // destroyed.
    QTemporaryDir dir;
    QSslCertificate certificate;
    QSslKey key;
    // Stays empty on success; otherwise it says why the certificate could not be made.
    QString error;

    SelfSigned()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty()) {
            error = QStringLiteral("openssl is not installed");
            return;
        }
        QProcess process;
        // Merged channels let the failure message include what openssl wrote to stderr.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                                dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                                dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("2"),
                                QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                                QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(process.readAll());
            return;
        }
        QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
        keyFile.open(QIODevice::ReadOnly);
        // The key is read as RSA; a null key counts as failure below.
        key = QSslKey(&keyFile, QSsl::Rsa);
        const auto certificates = QSslCertificate::fromPath(dir.filePath(QStringLiteral("cert.pem")));
        if (certificates.isEmpty() || key.isNull()) {
            error = QStringLiteral("could not read the generated certificate");
            return;
        }
        certificate = certificates.first();
    }

    QSslConfiguration serverConfiguration() const
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        // The server does not ask the client for a certificate.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        return configuration;
    }
};

TEST_F(ScriptedServerTest, SecureLinkRefusesAnUntrustedCertificate)
{
    SelfSigned material;
    ASSERT_TRUE(material.error.isEmpty()) << material.error.toStdString();
    ScriptedServer server(QWebSocketServer::SecureMode);
    const QSslConfiguration serverSsl = material.serverConfiguration();
    ASSERT_TRUE(server.listen(&serverSsl));

    makeClient(server.url(QStringLiteral("wss")));
    // With the default trust store the self-signed certificate fails verification. Each failure is
    // a websocket error and is retried.
    ASSERT_TRUE(kivtest::waitFor([&] { return countOf(R"(connect_error:"websocket error")") >= 2; }));
    EXPECT_EQ(countOf("connect:null"), 0);
    // A handshake that fails never reaches newConnection, so the server records no socket.
    EXPECT_EQ(server.connections(), 0);

    // The same server with its certificate trusted explicitly: the failure
    // above was the verification, not the server.
    events.clear();
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificate(material.certificate);
    // Assigning a new client destroys the first one.
    makeClient(server.url(QStringLiteral("wss")), {}, trusting);
    ASSERT_TRUE(kivtest::waitFor([&] { return client->joined(); }));
    // The last connection is the trusted one, and it sent only the connect packet with the token.
    EXPECT_EQ(server.received(server.connections() - 1), Strings{R"(40{"token":"t"})"});
}

} // namespace
