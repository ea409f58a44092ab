// The game session over the real link against our own demo game server: sign
// in over HTTP as the sign-in screen does, start the session with the token,
// stake on a number while betting is open, and follow the round through the
// confirmation, the draw, the claim and the balance.

#include "green_game/service/kiv_timer_provider.h"
#include "green_game/service/session_fakes.h"
#include "green_game/service/socket_service.h"
#include "platform/realtime/websocket_transport.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 startingBalance = 5000;

// The demo server on a free port with a fast clock and a database of its own.
class DemoServer
{
public:
    explicit DemoServer(const QString &dbPath)
    {
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty()) {
            _problem = "node is not installed (scripts/install-deps.sh installs it)";
            return;
        }
        if (!QDir(QStringLiteral(KIV_SOURCE_DIR "/server/node_modules")).exists()) {
            _problem = "server/node_modules is missing: run scripts/install-deps.sh";
            return;
        }
        _process.setProgram(node);
        _process.setArguments({QStringLiteral(KIV_SOURCE_DIR "/server/index.js"), QStringLiteral("--port"),
                               QStringLiteral("0"), QStringLiteral("--tick-ms"), QStringLiteral("50"),
                               QStringLiteral("--db"), dbPath, QStringLiteral("--demo-user"),
                               QStringLiteral("E2E"), QStringLiteral("--demo-password"),
                               QStringLiteral("e2e-password"), QStringLiteral("--demo-balance"),
                               QString::number(startingBalance)});
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&_process, &QProcess::readyReadStandardOutput, &_process, [this] {
            while (_process.canReadLine()) {
                const Json line = Json::parse(_process.readLine().trimmed().toStdString(), nullptr, false);
                if (line.is_object() && line.value("ev", "") == "listening")
                    _port = line.value("port", 0);
            }
        });
        _process.start();
    }

    ~DemoServer()
    {
        _process.terminate();
        if (!_process.waitForFinished(5000))
            _process.kill();
    }

    // Waits for the readiness line; empty on success, else what went wrong.
    std::string waitReady()
    {
        if (!_problem.empty())
            return _problem;
        if (!kivtest::waitFor([this] { return _port > 0 || _process.state() == QProcess::NotRunning; }, 20000))
            return "the demo server printed no readiness line within 20 s";
        if (_port <= 0)
            return "the demo server exited before it was ready";
        return {};
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(_port)); }

private:
    QProcess _process;
    int _port = 0;
    std::string _problem;
};

// Signs in as the sign-in screen does and returns the reply's JSON.
Json signIn(const kiv::ServerSettings &settings, const QString &user, const QString &password)
{
    QNetworkAccessManager http;
    QNetworkRequest request(settings.signInUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=utf-8"));
    const Json body = {{"username", user.toStdString()}, {"password", password.toStdString()}};
    QNetworkReply *reply = http.post(request, QByteArray::fromStdString(body.dump()));
    kivtest::waitFor([reply] { return reply->isFinished(); }, 20000);
    const Json parsed = Json::parse(reply->readAll().toStdString(), nullptr, false);
    reply->deleteLater();
    return parsed;
}

struct Session
{
    kivtest::PlayerControl countdown, click, wheel;
    std::unique_ptr<kiv::KivTimerProvider> provider;

    explicit Session(const kiv::ServerSettings &settings)
    {
        realtime::ClientOptions options;
        options.reconnectionDelayMs = 100;
        options.reconnectionDelayMaxMs = 200;
        options.randomizationFactor = 0.0;
        kiv::KivTimerProvider::Dependencies deps;
        deps.socketService =
            std::make_unique<kiv::SocketService>(settings, realtime::webSocketTransports(), options);
        // Sounds begin at once: what is under test here is the exchange.
        deps.countdownPlayer = countdown.make(true);
        deps.clickPlayer = click.make(true);
        deps.wheelPlayer = wheel.make(true);
        provider = std::make_unique<kiv::KivTimerProvider>(std::move(deps));
    }
};

// Each test gets a fresh server with a database of its own.
class RoundAgainstTheDemoServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_dir.isValid());
        _server = std::make_unique<DemoServer>(_dir.filePath(QStringLiteral("e2e.db")));
        const std::string problem = _server->waitReady();
        ASSERT_TRUE(problem.empty()) << problem;
        settings.emplace(_server->baseUrl());
    }

    std::optional<kiv::ServerSettings> settings;

private:
    QTemporaryDir _dir;
    std::unique_ptr<DemoServer> _server;
};

TEST_F(RoundAgainstTheDemoServer, StakeConfirmDrawClaimAndBalanceAgree)
{

    // The client upper-cases the name; the server matches names whatever their case.
    const Json reply = signIn(*settings, QStringLiteral("E2E"), QStringLiteral("e2e-password"));
    ASSERT_TRUE(reply.is_object()) << "sign-in reply is not JSON";
    ASSERT_EQ(reply.value("success", false), true) << reply.dump();
    const QString token = QString::fromStdString(reply.value("token", ""));
    const QString userId = QString::fromStdString(kiv::json::textForm(reply["user"]["userId"]));
    ASSERT_FALSE(token.isEmpty());

    Session session(*settings);
    kiv::KivTimerProvider &s = *session.provider;
    s.init(userId, token);

    // The start-up balance request is answered with the account's balance.
    ASSERT_TRUE(kivtest::waitFor([&] { return s.balance() == startingBalance; }, 20000))
        << "balance " << s.balance();

    // Wait for a fresh round with betting open and time to spare, then stake
    // 2 x 100 on the number 3.
    ASSERT_TRUE(kivtest::waitFor([&] { return s.roundSeconds() >= 40 && s.roundSeconds() <= 50; }, 20000));
    ASSERT_FALSE(s.bettingClosed());
    s.onChangeCoin(100);
    s.onClickNumber(3);
    s.onClickNumber(3);
    ASSERT_TRUE(kivtest::waitFor([&] { return s.betTotal() == 200; }, 5000));
    EXPECT_EQ(s.balance(), startingBalance - 200);
    EXPECT_EQ(s.bets()[3], 200);

    // At 10 the stakes are confirmed and the server answers with a ticket.
    ASSERT_TRUE(kivtest::waitFor([&] { return s.ticketReceived(); }, 20000));
    EXPECT_TRUE(s.betConfirmed());
    EXPECT_FALSE(s.ticketId().isEmpty());

    // The draw arrives before 0 and the wheel spins at 0.
    ASSERT_TRUE(kivtest::waitFor([&] { return !s.winner().isEmpty() && s.roundSeconds() == 0; }, 20000));
    const QString winner = s.winner();
    const QString multiplier = s.xValue();
    ASSERT_TRUE(kiv::json::parseInt(winner.toStdString()).has_value()) << winner.toStdString();
    ASSERT_TRUE(kiv::json::parseInt(multiplier.toStdString()).has_value()) << multiplier.toStdString();

    // The next round claims the ticket at 55, asks for the results at 54 and
    // clears the stakes at 53.
    ASSERT_TRUE(kivtest::waitFor([&] { return s.roundSeconds() <= 52 && s.roundSeconds() >= 40; }, 20000));
    EXPECT_EQ(s.betTotal(), 0);
    EXPECT_FALSE(s.betConfirmed());
    ASSERT_FALSE(s.lastWinners().isEmpty());
    EXPECT_EQ(s.lastWinners().front(), winner);
    EXPECT_EQ(s.lastMultipliers().front(), multiplier);

    if (winner == QStringLiteral("3")) {
        // A pending win: no balance request at 53; TAKE asks for it.
        const qint64 win = 200 * 9 * kiv::json::parseInt(multiplier.toStdString()).value();
        EXPECT_EQ(s.winAmount(), win);
        s.emitUserBalance();
        ASSERT_TRUE(kivtest::waitFor([&] { return s.winAmount() == 0; }, 5000));
        EXPECT_EQ(s.balance(), startingBalance - 200 + win);
    } else {
        EXPECT_EQ(s.winAmount(), 0);
        ASSERT_TRUE(kivtest::waitFor([&] { return s.balance() == startingBalance - 200; }, 5000));
    }

    s.stopAll();
    s.dispose();
}

TEST_F(RoundAgainstTheDemoServer, AWrongTokenNeverJoinsAndNothingMoves)
{

    const Json refused = signIn(*settings, QStringLiteral("E2E"), QStringLiteral("wrong-password"));
    ASSERT_TRUE(refused.is_object());
    EXPECT_EQ(refused.value("success", true), false);

    Session session(*settings);
    kiv::KivTimerProvider &s = *session.provider;
    s.init(QStringLiteral("1"), QStringLiteral("not-a-token"));

    // The server refuses the join: no clock tick, no balance and no results
    // reach the session while thirty ticks of the round go by.
    const bool moved = kivtest::waitFor(
        [&] { return s.roundSeconds() != 0 || s.balance() != 0 || s.lastWinners().size() != 10; }, 1500);
    EXPECT_FALSE(moved);
    EXPECT_EQ(s.balance(), 0);
    EXPECT_EQ(s.lastWinners(), QStringList(10, QStringLiteral("0")));
    s.stopAll();
    s.dispose();
}

} // namespace
