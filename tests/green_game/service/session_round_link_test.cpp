// One whole round over the real link: SocketService on the QWebSocket transport
// against the official Socket.IO server, scripted by tests/peer/session-round-peer.js.

#include "green_game/service/kiv_timer_provider.h"
#include "green_game/service/session_fakes.h"
#include "green_game/service/socket_service.h"
#include "platform/realtime/websocket_transport.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The peer process and the JSON lines it prints.
class Peer
{
public:
    // Runs the peer script with node found on the PATH, from the peer directory under
    // KIV_SOURCE_DIR, with stderr forwarded. Each complete stdout line that parses as JSON is kept
    // in order, and other lines are dropped.
    Peer()
    {
        _process.setProgram(QStandardPaths::findExecutable(QStringLiteral("node")));
        _process.setArguments({QStringLiteral(KIV_SOURCE_DIR "/tests/peer/session-round-peer.js")});
        _process.setWorkingDirectory(QStringLiteral(KIV_SOURCE_DIR "/tests/peer"));
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // canReadLine holds back a partial line until a later signal completes it.
        QObject::connect(&_process, &QProcess::readyReadStandardOutput, &_process, [this] {
            while (_process.canReadLine()) {
                const QByteArray line = _process.readLine().trimmed();
                // With exceptions off, bad JSON gives a discarded value instead of throwing.
                Json value = Json::parse(line.toStdString(), nullptr, false);
                if (!value.is_discarded())
                    lines.push_back(std::move(value));
            }
        });
        _process.start();
    }

    // Closing stdin is what makes the peer exit. If it is still running after 5 seconds, it is
    // killed.
    ~Peer()
    {
        _process.closeWriteChannel(); // the peer exits when its stdin ends
        if (!_process.waitForFinished(5000))
            _process.kill();
    }

    bool started() { return _process.waitForStarted(10000); }

    // Returns the nth line whose "ev" equals ev, counting from 0. With nth = 1, the first match
    // fails the check and lowers nth to 0, so the second match is returned.
    const Json *find(const std::string &ev, std::size_t nth = 0) const
    {
        for (const Json &line : lines)
            if (line.value("ev", "") == ev && nth-- == 0)
                return &line;
        return nullptr;
    }

    // The frames the peer reports receiving, in the order it printed them.
    std::vector<std::string> received() const
    {
        std::vector<std::string> frames;
        for (const Json &line : lines)
            if (line.value("ev", "") == "recv")
                frames.push_back(line.value("frame", ""));
        return frames;
    }

    std::vector<Json> lines;

private:
    QProcess _process;
};

} // namespace

// Needs node and the peer's installed packages. The peer prints a "listening" line with its port,
// which the session then connects to over a real WebSocket.
TEST(SessionRoundOverTheRealLink, AWholeRoundFromBalanceToClaimedWin)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty()) << "node is needed";
    Peer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(kivtest::waitFor([&] { return peer.find("listening") != nullptr; }, 20000))
        << "the peer did not start; run scripts/install-deps.sh";
    const int port = peer.find("listening")->value("port", 0);
    ASSERT_GT(port, 0);

    kivtest::PlayerControl countdown;
    kivtest::PlayerControl click;
    kivtest::PlayerControl wheel;
    kiv::KivTimerProvider::Dependencies deps;
    deps.socketService = std::make_unique<kiv::SocketService>(
        kiv::ServerSettings(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port))),
        [] { return std::make_unique<realtime::WebSocketTransport>(); });
    // Sounds that begin on their own, one event-loop turn after each request, so the round runs
    // without the test beginning them.
    deps.countdownPlayer = countdown.make(true);
    deps.clickPlayer = click.make(true);
    deps.wheelPlayer = wheel.make(true);
    // A fixed clock of 13:04:59 on 2024-05-17 gives the draw time "01:05 PM" and the draw date
    // "2024-05-17" in the expected frames.
    deps.clock = std::make_unique<kivtest::FakeClock>(
        std::make_shared<QDateTime>(QDate(2024, 5, 17), QTime(13, 4, 59)));
    kiv::KivTimerProvider session(std::move(deps));
    auto number = std::make_shared<kivtest::RecordingInput>();
    auto slider = std::make_shared<kivtest::RecordingInput>();
    session.setWheelMachine(std::make_shared<kivtest::FakeWheelMachine>());
    session.setNumberInput(number);
    session.setSliderInput(slider);
    int notifications = 0;
    QObject observer;
    QObject::connect(&session, &kiv::KivTimerProvider::changed, &observer, [&] { ++notifications; });

    session.init(QStringLiteral("u-42"), QStringLiteral("round-token"));

    // Betting opens with the balance known.
    ASSERT_TRUE(kivtest::waitFor([&] { return session.roundSeconds() == 52 && session.balance() == 1000; }, 20000));
    EXPECT_FALSE(session.bettingClosed());
    // The first history record is winner 4 with multiplier 2, so the number input gets 10 + 4 = 14
    // and the slider 30 + 2 = 32.
    EXPECT_EQ(session.lastWinners().front(), QStringLiteral("4"));
    EXPECT_EQ(number->values.front(), 14.0);
    EXPECT_EQ(slider->values.front(), 32.0);

    // 50 on 3, then 20 on 7. Each tap sends a showLiveBet frame holding the running stakes.
    session.onChangeCoin(50);
    session.onClickNumber(3);
    session.onChangeCoin(20);
    session.onClickNumber(7);

    // The peer runs the rest of the round: countdown, confirmation, winner,
    // wheel, claim, results, and the next round's clearing.
    ASSERT_TRUE(kivtest::waitFor([&] { return session.winAmount() == 250
                                              && session.roundSeconds() == 52 && session.betTotal() == 0; },
                                 20000));
    // The third value comes from the history request sent at 54.
    ASSERT_TRUE(kivtest::waitFor([&] { return number->values.size() >= 3; }, 10000));

    EXPECT_FALSE(session.bettingClosed());
    // 1000 - 70 = 930, unchanged by the win.
    EXPECT_EQ(session.balance(), 930) << "no balance request while a win is pending";
    EXPECT_EQ(session.prevBets()[3], 50);
    EXPECT_EQ(session.prevBets()[7], 20);
    EXPECT_EQ(session.winner(), QStringLiteral("7"));
    EXPECT_EQ(session.xValue(), QStringLiteral("2"));
    EXPECT_TRUE(session.ticketId().isEmpty()) << "cleared at 53";
    EXPECT_EQ(countdown.requests(), std::vector<QString>{QStringLiteral("green_game/mp3/timer2.mp3")});
    EXPECT_EQ(wheel.requests(), std::vector<QString>{QStringLiteral("green_game/mp3/wheel.mp3")});
    // History at start (14/32), the wheel at 0 (7/2), history again at 54.
    EXPECT_EQ(number->values, (std::vector<double>{14.0, 7.0, 14.0}));
    EXPECT_EQ(slider->values, (std::vector<double>{32.0, 2.0, 32.0}));
    EXPECT_GT(notifications, 0);

    // stopAll sends the namespace disconnect "41", which the peer reports with its reason.
    session.stopAll();
    ASSERT_TRUE(kivtest::waitFor([&] { return peer.find("disconnect") != nullptr; }, 10000));
    EXPECT_EQ(peer.find("disconnect")->value("reason", ""), "client namespace disconnect");

    // What the server received, byte for byte, in order.
    ASSERT_NE(peer.find("auth"), nullptr);
    // The handshake's auth object must be exactly the token given to init.
    EXPECT_EQ(peer.find("auth")->at("auth").dump(), R"({"token":"round-token"})");
    // Every frame the session wrote, in order, from the handshake to the disconnect.
    const std::vector<std::string> expected = {
        R"(40{"token":"round-token"})",
        R"(42["getLastWinners",{"drawDate":"2024-05-17","gameId":1,"limit":10,"offset":0}])",
        R"(42["userBalance","u-42"])",
        R"(42["showLiveBet",{"bet1":0,"bet2":0,"bet3":50,"bet4":0,"bet5":0,"bet6":0,"bet7":0,"bet8":0,"bet9":0,"bet0":0}])",
        R"(42["showLiveBet",{"bet1":0,"bet2":0,"bet3":50,"bet4":0,"bet5":0,"bet6":0,"bet7":20,"bet8":0,"bet9":0,"bet0":0}])",
        R"(42["confirmBet",{"userId":"u-42","startPoint":1000,"endPoint":930,"gameName":"KivTimer","gameId":1,)"
        R"("drawTime":"01:05 PM","betTotal":70,"bet1":0,"bet2":0,"bet3":50,"bet4":0,"bet5":0,"bet6":0,)"
        R"("bet7":20,"bet8":0,"bet9":0,"bet0":0,"advanceDraw":false,"advanceDrawTime":[]}])",
        R"(42["claimTicket",{"ticketId":"T-100","userId":"u-42"}])",
        R"(42["getLastWinners",{"drawDate":"2024-05-17","gameId":1,"limit":10,"offset":0}])",
        "41",
    };
    EXPECT_EQ(peer.received(), expected);
    EXPECT_EQ(peer.find("error"), nullptr);
}
