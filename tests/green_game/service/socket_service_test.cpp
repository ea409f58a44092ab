/*
 * Tests SocketService against fake transports that record what is sent and let a test open, fail,
 * drop or push frames into a connection, plus one live test against a peer process. Each fixture
 * builds the service with short, unrandomized reconnection delays, and collects log records as
 * tagged strings and received events as name:payload strings. The tests check the connection URL
 * and the Socket.IO packets sent: 40 with the token, 42 for events and 41 on disconnect. They also
 * check which records are written, and that handlers and queued emits follow only the current
 * connection. Record checks hold only when KIV_DIAGNOSTIC_LOGS is defined.
 */
#include "green_game/service/socket_service.h"
#include "node_peer.h"
#include "platform/realtime/websocket_transport.h"
#include "support/fake_transport.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kiv::SocketService;
using kiv::json::Json;
using Strings = std::vector<std::string>;

#ifdef KIV_DIAGNOSTIC_LOGS
constexpr bool logsOn = true;
#else
// logsOn gates every record count, so the same tests pass in both builds.
constexpr bool logsOn = false; // a release build writes no records
#endif

// The first reconnect comes after 10 ms and later ones after at most 40 ms, with no random spread,
// so a test waiting for the next transport sees it quickly and at a predictable time.
realtime::ClientOptions fastRetries()
{
    realtime::ClientOptions options;
    options.reconnectionDelayMs = 10;
    options.reconnectionDelayMaxMs = 40;
    options.randomizationFactor = 0;
    options.timeoutMs = 2000;
    return options;
}

class SocketServiceTest : public ::testing::Test
{
protected:
    explicit SocketServiceTest(const char *baseUrl = "http://game.test:8000/")
        : service(kiv::ServerSettings(QUrl(QString::fromUtf8(baseUrl))), net.factory(), fastRetries())
    {
        service.logger().setSink([this](kiv::LogLevel level, const QString &message) {
            // Debug records get "D ", Warning records get "W " and every other level gets "E ";
            // the tests match on these prefixes.
            const char *tag = level == kiv::LogLevel::Debug ? "D " : level == kiv::LogLevel::Warning ? "W " : "E ";
            records.push_back(tag + message.toStdString());
        });
    }

    // on() for `name`, landing in `heard` as name:payload.
    void listen(const std::string &name)
    {
        // name is captured by value because the handler outlives this call.
        service.on(name, [this, name](const Json &v) { heard.push_back(name + ":" + v.dump()); });
    }

    // rfind with position 0 only matches at the start, so this keeps the records that begin with
    // prefix.
    Strings recordsStartingWith(const std::string &prefix) const
    {
        Strings result;
        std::copy_if(records.begin(), records.end(), std::back_inserter(result),
                     [&](const std::string &r) { return r.rfind(prefix, 0) == 0; });
        return result;
    }

    // net is declared before service, so it is built before service's initializer calls
    // net.factory(), and it is destroyed after service.
    kivtest::FakeTransports net;
    SocketService service;
    Strings records;
    Strings heard;
};

TEST_F(SocketServiceTest, DoesNothingBeforeTheFirstConnect)
{
    listen("timer");
    service.emit("userBalance", "1");
    service.disconnect();
    EXPECT_EQ(service.currentConnection(), nullptr);
    // count() is the number of transports created, so zero means none of the three calls opened
    // anything.
    EXPECT_EQ(net.count(), 0u);
    EXPECT_TRUE(records.empty());
}

TEST_F(SocketServiceTest, ConnectPresentsTheTokenAndNeverLogsIt)
{
    const QString token = QStringLiteral("secret-token-42");
    service.connect(token);
    ASSERT_EQ(net.count(), 1u);
    // The http base becomes ws with the same host and port, plus the Engine.IO 4 websocket path.
    EXPECT_EQ(net.latest().url(), QUrl(QStringLiteral("ws://game.test:8000/socket.io/?EIO=4&transport=websocket")));
    ASSERT_TRUE(kivtest::joinLatest(net));
    // The first packet sent is the namespace connect (40), with the token as its JSON payload.
    EXPECT_EQ(net.latest().sentPackets().front(), R"(40{"token":"secret-token-42"})");
    EXPECT_TRUE(service.currentConnection()->joined());
    if (logsOn) {
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].rfind("D ", 0), 0u);
    }

    // The failure causes one reconnect; that transport also fails, so the final scan covers
    // records from both failed attempts.
    net.latest().fail(QStringLiteral("network down"));
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 2; }));
    net.latest().fail();
    service.disconnect();
    for (const std::string &record : records)
        EXPECT_EQ(record.find("secret-token-42"), std::string::npos) << record;
}

class SecureBaseUrlTest : public SocketServiceTest
{
protected:
    // https maps to wss, and the default port 443 is dropped from the URL.
    SecureBaseUrlTest() : SocketServiceTest("https://game.test:443/") {}
};

TEST_F(SecureBaseUrlTest, UsesWssWithoutTheDefaultPort)
{
    service.connect(QStringLiteral("t"));
    EXPECT_EQ(net.latest().url().toString(), QStringLiteral("wss://game.test/socket.io/?EIO=4&transport=websocket"));
}

TEST_F(SocketServiceTest, WritesTheConnectionRecords)
{
    if (!logsOn)
        GTEST_SKIP() << "records are compiled out of this build";
    service.connect(QStringLiteral("t"));
    net.latest().fail(QStringLiteral("Connection refused"));
    // The failure text "Connection refused" is not copied into the record; only the generic reason
    // is.
    EXPECT_EQ(records, Strings{"E Connection error: websocket error"});
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 2; }));
    ASSERT_TRUE(kivtest::joinLatest(net));
    // A dropped transport is recorded as "transport close" and reconnects. A server 41 packet is
    // recorded as "io server disconnect", and the final wait shows that no fourth transport
    // follows it.
    net.latest().drop();
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 3; }));
    ASSERT_TRUE(kivtest::joinLatest(net));
    net.latest().push("41");
    EXPECT_EQ(recordsStartingWith("W "),
              (Strings{"W Socket disconnected: transport close", "W Socket disconnected: io server disconnect"}));
    // One Debug record for each of the two joins.
    EXPECT_EQ(recordsStartingWith("D ").size(), 2u);
    EXPECT_FALSE(kivtest::waitFor([&] { return net.count() > 3; }, 100));
}

TEST_F(SocketServiceTest, RefusedJoinWritesNothing)
{
    service.connect(QStringLiteral("bad"));
    net.latest().sendOpen();
    // 44 is the connect-error packet; the refusal writes no record and leaves the transport open.
    net.latest().push(R"(44{"message":"unauthorized"})");
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(net.latest().live());
}

TEST_F(SocketServiceTest, DisconnectSendsTheDisconnectPacketOnceAndOnlyWhenJoined)
{
    service.connect(QStringLiteral("t"));
    service.emit("userBalance", "1");
    service.disconnect(); // never joined: nothing sent, nothing written
    EXPECT_TRUE(net.at(0).sent().empty());
    EXPECT_TRUE(recordsStartingWith("W ").empty());

    ASSERT_TRUE(kivtest::connectAndJoin(service, net, QStringLiteral("t")));
    service.disconnect();
    service.disconnect();
    // The second disconnect adds no second 41, and the client closes the transport itself.
    EXPECT_EQ(net.at(1).sentPackets(), (Strings{R"(40{"token":"t"})", "41"}));
    EXPECT_TRUE(net.at(1).closedByClient());
    if (logsOn) {
        EXPECT_EQ(recordsStartingWith("W "), Strings{"W Socket disconnected: io client disconnect"});
    }
    service.emit("userBalance", "2"); // dropped: the connection has ended
    EXPECT_EQ(net.at(1).sentPackets().size(), 2u);
    EXPECT_FALSE(kivtest::waitFor([&] { return net.count() > 2; }, 100));
}

TEST_F(SocketServiceTest, NewConnectionStartsWithoutHandlersAndNeverHearsTheOldOne)
{
    ASSERT_TRUE(kivtest::connectAndJoin(service, net, QStringLiteral("t")));
    listen("userBalanceReply");
    service.disconnect();
    ASSERT_TRUE(kivtest::connectAndJoin(service, net, QStringLiteral("t")));
    // A late reply to a request of the old connection.
    net.at(0).push(R"(42["userBalanceReply",{"balance":1}])");
    // The same event on the new connection: no handler registered there yet.
    net.at(1).push(R"(42["userBalanceReply",{"balance":2}])");
    // Neither the old connection's late reply nor the new connection's unhandled event reaches
    // heard.
    EXPECT_TRUE(heard.empty());
    listen("userBalanceReply");
    net.at(1).push(R"(42["userBalanceReply",{"balance":3}])");
    EXPECT_EQ(heard, Strings{R"(userBalanceReply:{"balance":3})"});
}

TEST_F(SocketServiceTest, ConnectWhileConnectedEndsTheOldConnectionFirst)
{
    ASSERT_TRUE(kivtest::connectAndJoin(service, net, QStringLiteral("t")));
    listen("timer");
    const realtime::Client *first = service.currentConnection();
    ASSERT_TRUE(kivtest::connectAndJoin(service, net, QStringLiteral("t")));
    EXPECT_NE(service.currentConnection(), first);
    // Before the new connection joins, the old transport gets 41 and is closed; push returns false
    // once a transport is no longer live.
    EXPECT_EQ(net.at(0).sentPackets().back(), "41");
    EXPECT_FALSE(net.at(0).live());
    EXPECT_FALSE(net.at(0).push(R"(42["timer",40])"));
    listen("timer");
    // The handler registered on the first connection does not carry over, so only the new listen
    // hears 39.
    net.at(1).push(R"(42["timer",39])");
    EXPECT_EQ(heard, Strings{"timer:39"});
    // The ended connection object goes away on the next turn of the loop.
    QCoreApplication::processEvents();
    net.at(1).push(R"(42["timer",38])");
    EXPECT_EQ(heard, (Strings{"timer:39", "timer:38"}));
}

TEST_F(SocketServiceTest, OneHandlerPerNameSurvivesAReconnection)
{
    ASSERT_TRUE(kivtest::connectAndJoin(service, net, QStringLiteral("t")));
    int first = 0;
    service.on("timer", [&](const Json &) { ++first; });
    // Only one handler per name is kept, so listen replaces the counter, and first stays 0 even
    // for the 45 heard before the drop.
    listen("timer");
    net.latest().push(R"(42["timer",45])");
    net.latest().drop();
    // These are emitted while disconnected. They are held and sent in order on the next
    // connection, right after its 40 packet.
    service.emit("getLastWinners", Json{{"limit", 10}});
    service.emit("userBalance", "1234");
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 2; }));
    ASSERT_TRUE(kivtest::joinLatest(net));
    net.latest().push(R"(42["timer",44])");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(heard, (Strings{"timer:45", "timer:44"}));
    EXPECT_EQ(net.latest().sentPackets(), (Strings{R"(40{"token":"t"})", R"(42["getLastWinners",{"limit":10}])",
                                                   R"(42["userBalance","1234"])"}));
}

TEST_F(SocketServiceTest, HandlerMayStartANewConnection)
{
    ASSERT_TRUE(kivtest::connectAndJoin(service, net, QStringLiteral("t")));
    // connect is called from inside an event handler of the very connection it replaces.
    service.on("restart", [&](const Json &) { service.connect(QStringLiteral("t2")); });
    net.latest().push(R"(42["restart",1])");
    // The new transport exists as soon as push returns.
    ASSERT_EQ(net.count(), 2u);
    ASSERT_TRUE(kivtest::joinLatest(net));
    EXPECT_EQ(net.latest().sentPackets().front(), R"(40{"token":"t2"})");
    QCoreApplication::processEvents(); // the old connection is destroyed here
    EXPECT_TRUE(service.currentConnection()->joined());
}

TEST(SocketServiceLive, TalksToTheOfficialServer)
{
    kivtest::NodePeer peer;
    const QString error = peer.start({QStringLiteral("--tokens=tok"), QStringLiteral("--ping-interval=300"),
                                      QStringLiteral("--ping-timeout=200")});
    // start returns an empty string on success, otherwise the error text.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    SocketService service(kiv::ServerSettings(peer.baseUrl()), realtime::webSocketTransports(), fastRetries());
    Strings records;
    service.logger().setSink([&](kiv::LogLevel, const QString &m) { records.push_back(m.toStdString()); });
    service.connect(QStringLiteral("tok"));
    std::vector<Json> replies;
    service.on("userBalanceReply", [&](const Json &v) { replies.push_back(v); });
    service.emit("userBalance", "1234");
    ASSERT_TRUE(kivtest::waitFor([&] { return !replies.empty(); }));
    EXPECT_EQ(replies[0], (Json{{"balance", 1000}}));
    service.disconnect();
    ASSERT_TRUE(peer.waitForEvent("ws-close"));
    Strings in = peer.frames(1, "in");
    // Pong frames ("3") answer the peer's 300 ms pings; how many arrive depends on timing, so they
    // are removed before comparing.
    in.erase(std::remove(in.begin(), in.end(), "3"), in.end());
    EXPECT_EQ(in, (Strings{R"(40{"token":"tok"})", R"(42["userBalance","1234"])", "41"}));
#ifdef KIV_DIAGNOSTIC_LOGS
    EXPECT_EQ(records.back(), "Socket disconnected: io client disconnect");
#endif
}

} // namespace
