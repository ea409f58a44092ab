/*
 * Drives realtime::Client against kivtest::FakeTransports, which hands out one scripted socket per
 * connection attempt. The fixture builds a client, records its connect, connect_error and
 * disconnect handlers as "name:payload" strings and opens it at once; each test then accepts,
 * fails or drops the latest socket and pushes Engine.IO and Socket.IO text or binary frames into
 * it. Results are read from the client's state (Opening, Joining, Joined, Refused, WaitingToRetry,
 * Closed), from the frames the socket received, from the recorded events and from how many sockets
 * were opened, which reveals reconnection.
 */
#include "platform/realtime/client.h"
#include "support/fake_transport.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

using realtime::Client;
using realtime::ClientOptions;
using realtime::Json;
using State = realtime::Client::State;
using Strings = std::vector<std::string>;

const QUrl endpoint(QStringLiteral("ws://game.test:8000/socket.io/?EIO=4&transport=websocket"));

class ClientTest : public ::testing::Test
{
protected:
    // Zero randomization keeps retry delays deterministic at 10, 20 and then 40 ms, so waits for a
    // new socket stay short; the 5000 ms attempt timeout keeps attempts from timing out unless a
    // test lowers it.
    static ClientOptions fast()
    {
        ClientOptions options;
        options.reconnectionDelayMs = 10;
        options.reconnectionDelayMaxMs = 40;
        options.randomizationFactor = 0;
        options.timeoutMs = 5000;
        return options;
    }

    // Each call replaces `client`, destroying any previous one; the handlers are registered before
    // open() so events raised while opening are captured.
    void make(ClientOptions options = fast())
    {
        client = std::make_unique<Client>(endpoint, Json{{"token", "t"}}, net.factory(), std::move(options));
        for (const char *name : {"connect", "connect_error", "disconnect"})
            record(name);
        client->open();
    }

    // Every call of the handler of `name` lands in `events` as name:payload.
    void record(const std::string &name)
    {
        // `name` is captured by value because the handler outlives this call.
        client->on(name, [this, name](const Json &payload) { events.push_back(name + ":" + payload.dump()); });
    }

    // The ASSERTs here return only from this helper, so a failure is reported but the calling test
    // body still runs; events.clear() drops the "connect:null" of the join.
    void makeJoined()
    {
        make();
        ASSERT_TRUE(kivtest::joinLatest(net));
        ASSERT_EQ(client->state(), State::Joined);
        events.clear();
    }

    kivtest::FakeTransports net;
    std::unique_ptr<Client> client;
    Strings events;
};

TEST_F(ClientTest, HandshakeOpensTheEndpointSendsTheAuthAndJoins)
{
    make();
    ASSERT_EQ(net.count(), 1u);
    EXPECT_EQ(net.latest().url(), endpoint);
    EXPECT_EQ(client->state(), State::Opening);
    EXPECT_TRUE(net.latest().sent().empty());

    // accept() only opens the WebSocket: nothing is sent until the server's open packet arrives.
    net.latest().accept();
    EXPECT_EQ(client->state(), State::Opening); // the open packet completes an attempt, not the WebSocket
    ASSERT_TRUE(net.latest().push(
        R"(0{"sid":"eio","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})"));
    EXPECT_EQ(client->state(), State::Joining);
    // The open packet makes the client send the connect packet carrying the auth object given to
    // the constructor.
    EXPECT_EQ(net.latest().sent(), Strings{R"(40{"token":"t"})"});

    net.latest().join("abc");
    EXPECT_EQ(client->state(), State::Joined);
    EXPECT_EQ(client->id(), "abc");
    EXPECT_EQ(events, Strings{"connect:null"});
}

TEST_F(ClientTest, EmitsBeforeTheJoinLeaveAfterItInOrderEachOnce)
{
    make();
    client->emit("getLastWinners", Json{{"limit", 10}});
    client->emit("userBalance", "7");
    net.latest().sendOpen();
    // Emits made before the join wait in a queue; only the connect packet has gone out so far.
    EXPECT_EQ(client->queuedEmits(), 2u);
    EXPECT_EQ(net.latest().sentPackets(), Strings{R"(40{"token":"t"})"});
    net.latest().join();
    client->emit("userBalance", "8");
    // After the join the queue is flushed in order, and a later emit follows it; the queue ends
    // empty, so nothing is sent twice.
    EXPECT_EQ(net.latest().sentPackets(), (Strings{R"(40{"token":"t"})", R"(42["getLastWinners",{"limit":10}])",
                                                   R"(42["userBalance","7"])", R"(42["userBalance","8"])"}));
    EXPECT_EQ(client->queuedEmits(), 0u);
}

TEST_F(ClientTest, EventsBeforeTheJoinAreDeliveredAfterConnectAndBeforeQueuedEmits)
{
    make();
    std::vector<std::size_t> sentWhenDelivered;
    client->on("timer", [&](const Json &v) {
        events.push_back("timer:" + v.dump());
        sentWhenDelivered.push_back(net.latest().sentPackets().size());
    });
    client->on("connect", [&](const Json &) {
        events.push_back("connect");
        client->emit("fromConnect", 1); // must not jump the queue
    });
    client->emit("queued", 0);
    net.latest().sendOpen();
    // Events arriving while joining are held and nothing is raised until the join completes.
    net.latest().push(R"(42["timer",0])");
    net.latest().push(R"(42["timer",1])");
    EXPECT_TRUE(events.empty());
    net.latest().join();
    // On join, connect fires first, then the held events in arrival order; the queued emits,
    // including the one made inside the connect handler, go out after them.
    EXPECT_EQ(events, (Strings{"connect", "timer:0", "timer:1"}));
    EXPECT_EQ(sentWhenDelivered, (std::vector<std::size_t>{1, 1})); // only the connect packet so far
    EXPECT_EQ(net.latest().sentPackets(),
              (Strings{R"(40{"token":"t"})", R"(42["queued",0])", R"(42["fromConnect",1])"}));
}

TEST_F(ClientTest, HandlerReceivesTheOneValueNullOrAListOfValues)
{
    makeJoined();
    record("e");
    // One argument arrives as that value, none as null and several as an array; a frame with an
    // ack id (421) delivers its arguments as an array even for one value; the numeric-named frame
    // is dropped here because no handler for "7" exists yet.
    for (const char *frame : {R"(42["e",45])", R"(42["e",{"winner":7,"xvalue":2.0}])", R"(42["e"])",
                              R"(42["e",1,"offset"])", R"(421["e",1])", R"(42[7,"numeric name"])"})
        net.latest().push(frame);
    record("7");
    // A numeric event name is matched against the handler registered under its decimal text.
    net.latest().push(R"(42[7,"numeric name"])");
    EXPECT_EQ(events, (Strings{"e:45", R"(e:{"winner":7,"xvalue":2.0})", "e:null", R"(e:[1,"offset"])", "e:[1]",
                               R"(7:"numeric name")"}));
    // No acknowledgement goes back.
    EXPECT_EQ(net.latest().sentPackets().size(), 1u);
}

TEST_F(ClientTest, BinaryEventsConsumeTheirAttachments)
{
    makeJoined();
    record("bin");
    record("timer");
    // The "2-" header announces two attachments, so the event is held until both binary frames
    // have arrived; the payload is then delivered with its placeholders unchanged.
    net.latest().push(R"(452-["bin",{"_placeholder":true,"num":0},{"_placeholder":true,"num":1}])");
    EXPECT_TRUE(events.empty());
    net.latest().pushBinary(QByteArray("\x01\x02", 2));
    EXPECT_TRUE(events.empty());
    net.latest().pushBinary(QByteArray("\x03", 1));
    EXPECT_EQ(events, Strings{R"(bin:[{"_placeholder":true,"num":0},{"_placeholder":true,"num":1}])"});
    events.clear();
    // A stray attachment, a binary ack and an attachment cut short by text.
    net.latest().pushBinary(QByteArray("\x09", 1));
    net.latest().push(R"(461-1[{"_placeholder":true,"num":0}])");
    net.latest().pushBinary(QByteArray("\x09", 1));
    // A text frame arriving while this event still waits for its attachment abandons it; the
    // binary frame after the timer event is then stray, so only timer:3 is raised.
    net.latest().push(R"(451-["bin",{"_placeholder":true,"num":0}])");
    net.latest().push(R"(42["timer",3])");
    net.latest().pushBinary(QByteArray("\x09", 1));
    EXPECT_EQ(events, Strings{"timer:3"});
    EXPECT_EQ(client->state(), State::Joined);
}

TEST_F(ClientTest, MalformedFramesAreDroppedAndTheLinkStaysUp)
{
    makeJoined();
    record("timer");
    // Every frame here is dropped without raising an event, changing state or reconnecting: empty
    // and unknown types, broken or over-deep JSON, reserved names, acks, a second open packet,
    // Engine.IO close, pong, upgrade and noop, another namespace, and a late connect reply or
    // refusal.
    for (const std::string &frame : Strings{"", "9", "x", "4abc", "4", "42", "42{}", "42[]", R"(42["connect"])",
                                    R"(42["disconnect","x"])", R"(42["timer",)", R"(43["timer",1])", "47",
                                    R"(0{"sid":"again","pingInterval":1,"pingTimeout":1})", "1", "5", "6", "3",
                                    "4" + std::string(2000, '['), R"(42/other,["timer",1])", "40{\"sid\":\"x\"}",
                                    "44{\"message\":\"late\"}"})
        net.latest().push(frame);
    net.latest().push(R"(42["timer",9])");
    EXPECT_EQ(events, Strings{"timer:9"});
    EXPECT_EQ(client->state(), State::Joined);
    EXPECT_EQ(net.count(), 1u);
    EXPECT_TRUE(net.latest().live());
}

TEST_F(ClientTest, OneHandlerPerNameAndAHandlerMayReplaceItself)
{
    makeJoined();
    int first = 0;
    int second = 0;
    client->on("userBalanceReply", [&](const Json &) { ++first; });
    // A second on() for the same name replaces the first handler rather than adding one.
    client->on("userBalanceReply", [&](const Json &) { ++second; });
    net.latest().push(R"(42["userBalanceReply",{"balance":1}])");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    std::string captured = "kept alive while running";
    int replaced = 0;
    client->on("reply", [&, captured](const Json &) {
        client->on("reply", [&](const Json &) { ++replaced; });
        events.push_back(captured); // the running handler's state survives its replacement
    });
    net.latest().push(R"(42["reply",1])");
    net.latest().push(R"(42["reply",2])");
    EXPECT_EQ(events, Strings{"kept alive while running"});
    EXPECT_EQ(replaced, 1);
}

TEST_F(ClientTest, ReservedNamesNeverGoOut)
{
    makeJoined();
    for (const char *name : {"connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"})
        EXPECT_THROW(client->emit(name, 1), realtime::EmitError) << name;
    EXPECT_THROW(client->emit("e", std::string("\xc3\x28")), realtime::EmitError);
    EXPECT_EQ(net.latest().sentPackets().size(), 1u);
    EXPECT_EQ(client->state(), State::Joined);
}

TEST_F(ClientTest, PongsEveryPingAndTimesOutWithoutPings)
{
    make();
    // Ping interval and timeout of 100 ms each give the 200 ms budget below.
    net.latest().sendOpen(100, 100);
    net.latest().join();
    // Pings every 20 ms keep a 200 ms budget from running out.
    int pings = 0;
    QTimer pinger;
    QObject::connect(&pinger, &QTimer::timeout, &pinger, [&] {
        // push() returns false when the socket can no longer take frames, so only delivered pings
        // are counted; the expectation of eight "3" replies means each ping is answered with one
        // pong.
        if (pings < 8 && net.latest().push("2"))
            ++pings;
    });
    pinger.start(20);
    ASSERT_TRUE(kivtest::waitFor([&] { return pings == 8; }));
    pinger.stop();
    EXPECT_EQ(client->state(), State::Joined);
    EXPECT_EQ(std::count(net.at(0).sent().begin(), net.at(0).sent().end(), "3"), 8);
    EXPECT_EQ(std::count(events.begin(), events.end(), R"(disconnect:"ping timeout")"), 0);

    // Then silence: the link is closed as lost, and a new attempt follows.
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 2; }));
    EXPECT_EQ(events, (Strings{"connect:null", R"(disconnect:"ping timeout")"}));
    EXPECT_TRUE(net.at(0).closedByClient());
    // A client never pings the server.
    EXPECT_EQ(std::count(net.at(0).sent().begin(), net.at(0).sent().end(), "2"), 0);
}

TEST_F(ClientTest, DisconnectWhenJoinedSendsTheDisconnectPacketAndEndsForGood)
{
    makeJoined();
    client->emit("a", 1);
    client->disconnect();
    // "41" is the disconnect packet; it is sent before the socket is closed.
    EXPECT_EQ(net.latest().sentPackets().back(), "41");
    EXPECT_TRUE(net.latest().closedByClient());
    EXPECT_EQ(events, Strings{R"(disconnect:"io client disconnect")"});
    EXPECT_EQ(client->state(), State::Closed);

    client->emit("late", 1); // dropped
    client->disconnect();    // harmless
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(net.latest().sentPackets(), (Strings{R"(40{"token":"t"})", R"(42["a",1])", "41"}));
    // No new socket appears within 150 ms, so a client-side disconnect never schedules a retry.
    EXPECT_FALSE(kivtest::waitFor([&] { return net.count() > 1; }, 150));
}

TEST_F(ClientTest, DisconnectBeforeTheJoinSendsNothingAndRaisesNothing)
{
    make();
    client->emit("queued", 1);
    client->disconnect(); // still opening: the socket is dropped, not closed
    // The first client is replaced by the next make(), so its queued emit is discarded with it.
    EXPECT_TRUE(net.at(0).abortedByClient());
    EXPECT_TRUE(net.at(0).sent().empty());

    make();
    net.latest().sendOpen();
    client->disconnect(); // joining: the WebSocket had opened, so it is closed
    // Neither disconnect raises an event, because the client never joined.
    EXPECT_TRUE(net.at(1).closedByClient());
    EXPECT_EQ(net.at(1).sentPackets(), Strings{R"(40{"token":"t"})"});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(client->queuedEmits(), 0u);
    EXPECT_FALSE(kivtest::waitFor([&] { return net.count() > 2; }, 150));
}

TEST_F(ClientTest, ServerDisconnectPacketEndsForGood)
{
    makeJoined();
    net.latest().push("41");
    EXPECT_EQ(events, Strings{R"(disconnect:"io server disconnect")"});
    EXPECT_EQ(client->state(), State::Closed);
    // The client, not the server, closes the socket after "41", and no retry follows.
    EXPECT_TRUE(net.latest().closedByClient());
    client->emit("after", 1);
    EXPECT_EQ(client->queuedEmits(), 0u);
    EXPECT_FALSE(kivtest::waitFor([&] { return net.count() > 1; }, 150));
}

TEST_F(ClientTest, RefusedJoinRaisesNothingKeepsTheLinkAndRetriesOnlyAfterItCloses)
{
    make();
    client->emit("userBalance", "1");
    net.latest().sendOpen();
    net.latest().push(R"(44{"message":"unauthorized"})");
    // A refusal ("44") raises nothing and keeps the socket and its heartbeat alive; no retry
    // starts while the link lives, and the queued emit is kept.
    EXPECT_EQ(client->state(), State::Refused);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(net.latest().live());
    net.latest().push("2");
    EXPECT_EQ(net.latest().sent().back(), "3"); // heartbeat goes on
    EXPECT_FALSE(kivtest::waitFor([&] { return net.count() > 1; }, 100));
    EXPECT_EQ(client->queuedEmits(), 1u);

    net.latest().drop();
    // Only when the refused link closes is disconnect raised and a retry scheduled; the kept emit
    // goes out after the next successful join.
    EXPECT_EQ(events, Strings{R"(disconnect:"transport close")"});
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 2; }));
    ASSERT_TRUE(kivtest::joinLatest(net));
    EXPECT_EQ(net.latest().sentPackets(), (Strings{R"(40{"token":"t"})", R"(42["userBalance","1"])"}));
}

TEST_F(ClientTest, JoinReplyWithoutSidIsAnOlderProtocol)
{
    make();
    net.latest().sendOpen();
    // A connect reply without sid raises connect_error, leaves the state at Joining and keeps the
    // socket; a later reply that also lacks sid is refused the same way.
    net.latest().push("40");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].rfind("connect_error:", 0), 0u);
    EXPECT_NE(events[0].find("older, incompatible revision"), std::string::npos);
    EXPECT_EQ(client->state(), State::Joining);
    EXPECT_TRUE(net.latest().live());
    net.latest().push(R"(40{"pid":"p"})");
    EXPECT_EQ(events.size(), 2u);
    EXPECT_FALSE(client->joined());
}

TEST_F(ClientTest, FailedAttemptsRetryWithGrowingBackoffThatResetsAtTheOpenPacket)
{
    make();
    net.latest().fail(QStringLiteral("Connection refused"));
    // A socket error counts as a failed attempt: connect_error is raised, and the first retry is
    // scheduled with attempt 1.
    EXPECT_EQ(events, Strings{R"(connect_error:"websocket error")"});
    EXPECT_EQ(client->state(), State::WaitingToRetry);
    EXPECT_EQ(client->retryAttempt(), 1);
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 2; }));
    net.latest().accept();
    net.latest().drop(); // opened, then closed before the open packet: still a failed attempt
    EXPECT_EQ(client->retryAttempt(), 2);
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 3; }));
    net.latest().sendOpen();
    // The open packet, not the WebSocket opening, resets the attempt counter to 0; every retry
    // reuses the same endpoint.
    EXPECT_EQ(client->retryAttempt(), 0);
    EXPECT_EQ(events, (Strings{R"(connect_error:"websocket error")", R"(connect_error:"websocket error")"}));
    EXPECT_EQ(net.latest().url(), endpoint);
}

TEST_F(ClientTest, AttemptTimesOutWithoutAnOpenPacket)
{
    ClientOptions options = fast();
    options.timeoutMs = 50;
    make(options);
    // With timeoutMs 50 and no open packet, the attempt is abandoned by aborting the socket, then
    // retried like any other failure.
    net.latest().accept(); // the WebSocket opens but the server stays silent
    ASSERT_TRUE(kivtest::waitFor([&] { return !events.empty(); }));
    EXPECT_EQ(events, Strings{R"(connect_error:"timeout")"});
    EXPECT_TRUE(net.at(0).abortedByClient());
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 2; }));
    ASSERT_TRUE(kivtest::joinLatest(net));
    EXPECT_TRUE(client->joined());
}

TEST_F(ClientTest, LostLinkReconnectsWithTheSameAuthAndKeepsHandlersAndQueuedEmits)
{
    makeJoined();
    record("timer");
    net.latest().drop();
    EXPECT_EQ(events, Strings{R"(disconnect:"transport close")"});
    // Emits made while the link is down are queued and sent after the next join, right after the
    // connect packet carrying the same auth.
    client->emit("whileDown", 1);
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 2; }));
    ASSERT_TRUE(kivtest::joinLatest(net, "second"));
    EXPECT_EQ(net.latest().sentPackets(), (Strings{R"(40{"token":"t"})", R"(42["whileDown",1])"}));
    net.latest().push(R"(42["timer",12])");

    net.latest().fail(QStringLiteral("network down"));
    ASSERT_TRUE(kivtest::waitFor([&] { return net.count() == 3; }));
    EXPECT_EQ(events, (Strings{R"(disconnect:"transport close")", "connect:null", "timer:12",
                               R"(disconnect:"transport error")"}));
    EXPECT_EQ(client->retryAttempt(), 1); // counted from 0 again after each lost link
}

TEST_F(ClientTest, HandlerMayDestroyTheClient)
{
    makeJoined();
    // The handler destroys the client while the client is still delivering the frame; the test
    // passes only if nothing touches the client afterwards and its socket is no longer live.
    client->on("bye", [&](const Json &) { client.reset(); });
    net.latest().push(R"(42["bye",1])");
    EXPECT_EQ(client, nullptr);
    EXPECT_FALSE(net.latest().live());
    EXPECT_FALSE(net.latest().push(R"(42["bye",2])"));
}

TEST_F(ClientTest, HandlerMayDisconnectDuringTheJoin)
{
    make();
    client->emit("queued", 1);
    // Disconnecting from inside the connect handler stops the flush: the queued emit is never sent
    // and the held event is not delivered; "41" follows the connect packet.
    client->on("connect", [&](const Json &) { client->disconnect(); });
    net.latest().sendOpen();
    net.latest().push(R"(42["held",1])");
    net.latest().join();
    EXPECT_EQ(client->state(), State::Closed);
    EXPECT_EQ(net.latest().sentPackets(), (Strings{R"(40{"token":"t"})", "41"}));
}

} // namespace
