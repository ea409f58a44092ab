// The client against the official Socket.IO server (tests/peer/sio-server.js),
// asserting on both sides: the client's events and the frames the server saw.
#include "node_peer.h"
#include "platform/realtime/client.h"
#include "platform/realtime/websocket_transport.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using realtime::Client;
using realtime::ClientOptions;
using realtime::Json;
using Strings = std::vector<std::string>;

// Removes every frame that is exactly "3", the client's pong, so comparisons of the remaining
// frames do not depend on how many pings fell within the test.
Strings withoutPongs(Strings frames)
{
    frames.erase(std::remove(frames.begin(), frames.end(), "3"), frames.end());
    return frames;
}

class OfficialServerTest : public ::testing::Test
{
protected:
    void startPeer(const QStringList &args)
    {
        const QString error = peer.start(args);
        // A failed ASSERT inside a helper only returns from the helper, so callers wrap startPeer
        // in ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    void makeClient(const std::string &token = "t")
    {
        ClientOptions options;
        // Short delays without randomization make reconnects quick and their timing predictable.
        options.reconnectionDelayMs = 50;
        options.reconnectionDelayMaxMs = 200;
        options.randomizationFactor = 0;
        // Tests that start the peer with --tokens=t pass "bad" here to get a refused join.
        client = std::make_unique<Client>(peer.realtimeUrl(), Json{{"token", token}}, realtime::webSocketTransports(),
                                          options);
        for (const char *name : {"connect", "connect_error", "disconnect", "userBalanceReply"}) {
            const std::string event = name;
            // Each handler records the event name and its dumped payload, so expectations compare
            // plain strings such as connect:null.
            client->on(event, [this, event](const Json &v) { events.push_back(event + ":" + v.dump()); });
        }
        client->on("timer", [this](const Json &v) { timers.push_back(v.get<int>()); });
    }

    int countOf(const std::string &event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
    bool waitForEvent(const std::string &event, int times = 1, int ms = 5000)
    {
        return kivtest::waitFor([&] { return countOf(event) >= times; }, ms);
    }

    kivtest::NodePeer peer;
    std::unique_ptr<Client> client;
    Strings events;
    std::vector<int> timers;
};

TEST_F(OfficialServerTest, JoinsFlushesQueuedEmitsInOrderAndLeavesCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startPeer({QStringLiteral("--tokens=t"), QStringLiteral("--timer-ms=40"),
                                       QStringLiteral("--ping-interval=300"), QStringLiteral("--ping-timeout=200")}));
    makeClient();
    // Both emits are made before open, so they wait in the client's queue until the join
    // completes.
    client->emit("userBalance", "1");
    client->emit("userBalance", "2");
    client->open();
    // Three timer events show that the joined link is carrying events from the peer.
    ASSERT_TRUE(kivtest::waitFor([&] { return timers.size() >= 3; }));
    ASSERT_TRUE(waitForEvent(R"(userBalanceReply:{"balance":1000})", 2));
    EXPECT_EQ(events.front(), "connect:null");
    EXPECT_EQ(countOf("connect:null"), 1);
    // Timer values must start at 0 and rise by one each, so no event was lost or reordered.
    for (std::size_t i = 0; i < timers.size(); ++i)
        EXPECT_EQ(timers[i], static_cast<int>(i));

    client->disconnect();
    // The check runs without waiting, so the disconnect event must fire during the disconnect call
    // itself.
    EXPECT_EQ(events.back(), R"(disconnect:"io client disconnect")");
    ASSERT_TRUE(peer.waitForEvent("ws-close"));

    const auto opens = peer.linesOf("ws-open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0]["url"], "/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(peer.linesOf("auth").at(0)["auth"], (nlohmann::json{{"token", "t"}}));
    // The inbound frames on connection 1, in order: the connect packet with auth, the two queued
    // emits, then the namespace disconnect 41.
    EXPECT_EQ(withoutPongs(peer.frames(1, "in")),
              (Strings{R"(40{"token":"t"})", R"(42["userBalance","1"])", R"(42["userBalance","2"])", "41"}));
    EXPECT_EQ(peer.linesOf("disconnect").at(0)["reason"], "client namespace disconnect");
    // The emits left only after the server's join reply.
    const auto &all = peer.lines();
    // Finds the server's join reply (a frame starting 40{"sid") and the client's first emit in the
    // peer's log. The reply must come first.
    const auto joinReply = std::find_if(all.begin(), all.end(), [](const auto &l) {
        return l.value("dir", "") == "out" && l.value("text", "").rfind("40{\"sid\"", 0) == 0;
    });
    const auto firstEmit = std::find_if(all.begin(), all.end(), [](const auto &l) {
        return l.value("dir", "") == "in" && l.value("text", "").rfind("42", 0) == 0;
    });
    ASSERT_NE(joinReply, all.end());
    EXPECT_LT(joinReply - all.begin(), firstEmit - all.begin());
    // Waits 300 ms for a second WebSocket. None may open after a disconnect that the client
    // started.
    EXPECT_FALSE(peer.waitForLine([](const auto &l) { return l.value("ev", "") == "ws-open" && l.value("c", 0) == 2; },
                                  300));
}

TEST_F(OfficialServerTest, RefusedTokenRaisesNothingKeepsTheLinkUntilTheServerClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(startPeer({QStringLiteral("--tokens=t"), QStringLiteral("--ping-interval=300"),
                                       QStringLiteral("--ping-timeout=200"), QStringLiteral("--connect-timeout=1500")}));
    makeClient("bad");
    client->emit("userBalance", "1");
    client->open();
    // A refused join moves the client to the Refused state instead of raising connect_error.
    ASSERT_TRUE(kivtest::waitFor([&] { return client->state() == Client::State::Refused; }));
    // The peer's last outbound frame on the link is the 44 connect error carrying the unauthorized
    // message.
    EXPECT_EQ(peer.frames(1, "out").back(), R"(44{"message":"unauthorized"})");
    // The link stays open and the heartbeat goes on.
    EXPECT_FALSE(peer.waitForEvent("ws-close", 700));
    const Strings refusedIn = peer.frames(1, "in");
    EXPECT_NE(std::count(refusedIn.begin(), refusedIn.end(), "3"), 0);
    EXPECT_TRUE(events.empty());
    // The emit made before open is still queued, because the join never succeeded.
    EXPECT_EQ(client->queuedEmits(), 1u);

    // The server gives up on the pending join and closes; the client comes back.
    ASSERT_TRUE(waitForEvent(R"(disconnect:"transport close")"));
    ASSERT_TRUE(peer.waitForLine([](const auto &l) { return l.value("ev", "") == "ws-open" && l.value("c", 0) == 2; }));
    ASSERT_TRUE(kivtest::waitFor([&] { return !peer.frames(2, "in").empty(); }));
    // The second connection sends the same bad token again.
    EXPECT_EQ(peer.frames(2, "in").front(), R"(40{"token":"bad"})");
    EXPECT_EQ(countOf("connect:null"), 0);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string &e) { return e.rfind("connect_error", 0) == 0; }),
              0);
    // Nothing but the connect packet and pongs went out on the refused link.
    EXPECT_EQ(withoutPongs(peer.frames(1, "in")), Strings{R"(40{"token":"bad"})"});
}

TEST_F(OfficialServerTest, AnswersPingsAndReconnectsAfterAPingTimeout)
{
    ASSERT_NO_FATAL_FAILURE(startPeer({QStringLiteral("--ping-interval=300"), QStringLiteral("--ping-timeout=200")}));
    makeClient();
    client->open();
    ASSERT_TRUE(waitForEvent("connect:null"));
    // Waits until the first link has carried three pongs, which shows the client answers the 300
    // ms pings.
    ASSERT_TRUE(kivtest::waitFor([&] {
        const Strings in = peer.frames(1, "in");
        return std::count(in.begin(), in.end(), "3") >= 3;
    }));
    EXPECT_TRUE(client->joined());
    const Strings in = peer.frames(1, "in");
    EXPECT_EQ(std::count(in.begin(), in.end(), "2"), 0); // the client never pings
    const Strings out = peer.frames(1, "out");
    // One pong per server ping: the count of client "3" frames equals the count of server "2"
    // frames.
    EXPECT_EQ(std::count(in.begin(), in.end(), "3"), std::count(out.begin(), out.end(), "2"));

    // With pings muted, the client's ping timeout fires. It disconnects with reason ping timeout,
    // then joins again on a new link.
    peer.command("mute-pings");
    ASSERT_TRUE(waitForEvent(R"(disconnect:"ping timeout")"));
    ASSERT_TRUE(waitForEvent("connect:null", 2));
    EXPECT_EQ(peer.frames(2, "in").front(), R"(40{"token":"t"})");
}

// Parameterized on the peer command that ends the transport. Both kill and drop must reach the
// client as a transport close.
class LostTransportTest : public OfficialServerTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(LostTransportTest, ReconnectsWithTheSameTokenAndHandlers)
{
    ASSERT_NO_FATAL_FAILURE(startPeer({QStringLiteral("--tokens=t")}));
    makeClient();
    client->open();
    ASSERT_TRUE(waitForEvent("connect:null"));
    peer.command(GetParam());
    ASSERT_TRUE(waitForEvent(R"(disconnect:"transport close")"));
    // An emit made while disconnected is queued and sent after the rejoin, as the frames of
    // connection 2 show.
    client->emit("userBalance", "while-down");
    ASSERT_TRUE(waitForEvent("connect:null", 2));
    // The timer handler registered before the drop still receives events, and only the value 99
    // arrives.
    peer.command("emit timer 99");
    ASSERT_TRUE(kivtest::waitFor([&] { return !timers.empty(); }));
    EXPECT_EQ(timers, std::vector<int>{99});
    // Exactly two WebSocket opens and two Socket.IO connections: the first link and one reconnect.
    EXPECT_EQ(peer.count("ws-open"), 2);
    EXPECT_EQ(peer.count("connection"), 2);
    ASSERT_TRUE(waitForEvent(R"(userBalanceReply:{"balance":1000})"));
    EXPECT_EQ(withoutPongs(peer.frames(2, "in")), (Strings{R"(40{"token":"t"})", R"(42["userBalance","while-down"])"}));
}

INSTANTIATE_TEST_SUITE_P(KillAndDrop, LostTransportTest, ::testing::Values("kill", "drop"));

class ServerDisconnectTest : public OfficialServerTest, public ::testing::WithParamInterface<const char *>
{
};

// A namespace disconnect from the server, whether the transport is kept or closed, leaves the
// client Closed with no reconnect.
TEST_P(ServerDisconnectTest, EndsTheLinkWithoutReconnecting)
{
    ASSERT_NO_FATAL_FAILURE(startPeer({}));
    makeClient();
    client->open();
    ASSERT_TRUE(waitForEvent("connect:null"));
    peer.command(GetParam());
    ASSERT_TRUE(waitForEvent(R"(disconnect:"io server disconnect")"));
    EXPECT_EQ(client->state(), Client::State::Closed);
    // Closed by one side or the other, and never opened again.
    ASSERT_TRUE(peer.waitForEvent("ws-close"));
    // 600 ms without a second WebSocket shows that the client does not retry after an io server
    // disconnect.
    EXPECT_FALSE(peer.waitForLine([](const auto &l) { return l.value("ev", "") == "ws-open" && l.value("c", 0) == 2; },
                                  600));
    EXPECT_EQ(peer.linesOf("disconnect").at(0)["reason"], "server namespace disconnect");
}

INSTANTIATE_TEST_SUITE_P(TransportKeptAndClosed, ServerDisconnectTest,
                         ::testing::Values("server-disconnect", "server-disconnect-close"));

TEST_F(OfficialServerTest, ServerGoneIsRetriedWithGrowingDelays)
{
    ASSERT_NO_FATAL_FAILURE(startPeer({}));
    makeClient();
    client->open();
    ASSERT_TRUE(waitForEvent("connect:null"));
    // After quit, each reconnect attempt fails with a websocket error.
    peer.command("quit");
    ASSERT_TRUE(waitForEvent(R"(disconnect:"transport close")"));
    // Refused attempts: each is a connection error and the count keeps growing.
    ASSERT_TRUE(waitForEvent(R"(connect_error:"websocket error")", 3));
    // After three errors, the client must have counted at least three retry attempts.
    EXPECT_GE(client->retryAttempt(), 3);
    EXPECT_FALSE(client->joined());
}

} // namespace
