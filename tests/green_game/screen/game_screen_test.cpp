// The game screen frame: start-up read, focus and blur through the window
// service, disposal, the exit flow and back requests, the wheel binding, the
// layout fractions, and a screenshot of a round in progress.

#include "green_game/screen/game_rig.h"
#include "green_game/widgets/betting_numbers.h"
#include "green_game/widgets/betting_options.h"
#include "green_game/widgets/first_expanded.h"
#include "green_game/widgets/last_ten_data.h"
#include "green_game/widgets/third_expanded.h"
#include "green_game/widgets/top_expanded.h"
#include "platform/riv/riv_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

using kivtest::GameRig;

// A session counts as live only when at least one connection exists and the newest one is live;
// the count check comes first, so latest() is never asked for when no connection was made.
bool isLive(GameRig &rig)
{
    return rig.net.count() > 0 && rig.net.latest().live();
}

// The store answers in order: once two probe reads made one after the other
// have completed, the screen's two reads (the second made from the first's
// completion) have completed as well.
bool settleStore(GameRig &rig)
{
    // The probe reads are tied to this local context object, which lives until waitFor has
    // returned.
    QObject context;
    int done = 0;
    rig.store.read(QStringLiteral("probe"), &context, [&](const platform::StoreRead &) {
        // The second probe is made from inside the first one's callback, the same way the screen
        // chains its own second read, so done becomes 1 only after both probes have finished.
        rig.store.read(QStringLiteral("probe"), &context, [&](const platform::StoreRead &) { done = 1; });
    });
    // Returns false if both probes have not completed within 3000 ms.
    return kivtest::waitFor([&] { return done == 1; }, 3000);
}

// Each test gets a fresh GameRig, and click() presses the left button at the centre of a widget.
class GameScreenTest : public ::testing::Test
{
protected:
    void click(QWidget *widget)
    {
        // A fatal assertion inside a void helper returns only from click(). The calling test goes
        // on after a null widget, but it is marked failed.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    GameRig rig;
};

TEST_F(GameScreenTest, StartReadsTheStoreThenInitsAndRestsTheWheel)
{
    auto *screen = rig.openGame();
    EXPECT_EQ(rig.manualWindow.listenerCount(), 1);
    EXPECT_EQ(rig.net.count(), 0u); // the reads complete later
    // The argument is the connection to join: 0 here, and 1 after a restart, when net.at(1) is the
    // new link.
    ASSERT_TRUE(rig.joinAfterStart(0));
    EXPECT_EQ(rig.session().userId(), QStringLiteral("1234"));
    EXPECT_EQ(rig.timers->activePeriodic(), 1);
    // Both events come from the start-up init, and the balance request for user 1234 is the second
    // of them.
    const auto events = rig.eventsSince(0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], R"(42["userBalance","1234"])");

    // The wheel is bound once and its inputs rest at 15 and 11.
    ASSERT_NE(rig.session().wheelMachine(), nullptr);
    ASSERT_NE(rig.session().numberInput(), nullptr);
    ASSERT_NE(rig.session().sliderInput(), nullptr);
    // Kept as a shared pointer so the same bound machine can be compared after the notifications
    // below.
    auto machine = screen->wheel()->boundStateMachine();
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->numberInput(QStringLiteral("Number"))->value(), 15.0);
    EXPECT_EQ(machine->numberInput(QStringLiteral("Slider"))->value(), 11.0);

    // The results move the wheel through the session's inputs.
    rig.push(R"(42["getLastWinnersReply",{"data":[{"winner":7,"xvalue":2}]}])");
    // A reply with winner 7 and xvalue 2 moves Number from 15 to 17 and Slider from 11 to 32. The
    // test pins these values but does not derive them.
    EXPECT_EQ(machine->numberInput(QStringLiteral("Number"))->value(), 17.0);
    EXPECT_EQ(machine->numberInput(QStringLiteral("Slider"))->value(), 32.0);

    // Notifications do not reload the wheel.
    const auto file = screen->wheel()->file();
    // tick() fires the blink timer and timer(40) delivers a round clock value of 40; each of them
    // notifies.
    rig.timers->tick();
    rig.timer(40);
    EXPECT_EQ(screen->wheel()->file(), file);
    EXPECT_EQ(screen->wheel()->boundStateMachine(), machine);
}

// A wheel file that is missing, unreadable or without the state machine is
// shown undriven: no machine is kept and inputs bound before stay as they were.
TEST(GameScreenWheel, WheelFileWithoutItsMachineIsNotDriven)
{
    // Each case writes or withholds wheel.riv in a temporary asset root, and makeWheel returns
    // false when the preparation itself fails.
    struct Case
    {
        const char *name;
        std::function<bool(const QString &)> makeWheel; // writes <dir>/green_game/rive/wheel.riv
    };
    const QString source = kivtest::sourceAssets() + QStringLiteral("/green_game/rive/");
    // "missing" writes nothing, "garbage" writes bytes that are not an animation, and "other
    // machine" copies a different animation file into place.
    const Case cases[] = {
        {"missing", [](const QString &) { return true; }},
        {"garbage",
         [](const QString &path) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write("not an animation at all") > 0;
         }},
        {"other machine",
         [&](const QString &path) { return QFile::copy(source + QStringLiteral("ko_timer_animaion.riv"), path); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory and rig, so no state carries over from one case to the
        // next.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("green_game/rive"))));
        ASSERT_TRUE(c.makeWheel(dir.filePath(QStringLiteral("green_game/rive/wheel.riv"))));
        GameRig rig;
        // Pointing the asset locator at the temporary directory makes the screen load the prepared
        // wheel.riv.
        rig.ctx->assets = platform::AssetLocator(dir.path());
        // A fake machine and a recording input are bound before opening. The test can then see
        // that the failed load clears the machine but keeps the input.
        auto earlier = std::make_shared<kivtest::RecordingInput>();
        rig.session().setWheelMachine(std::make_shared<kivtest::FakeWheelMachine>());
        rig.session().setNumberInput(earlier);
        auto *screen = rig.openGame();
        EXPECT_EQ(rig.session().wheelMachine(), nullptr);
        EXPECT_EQ(rig.session().numberInput(), earlier.get());
        ASSERT_TRUE(rig.joinAfterStart(0));
        // The start still rests the earlier input at 15, through the input kept from before.
        EXPECT_EQ(earlier->values, std::vector<double>{15.0});
        // The rest of the screen works without its pictures.
        EXPECT_EQ(screen->grab().size(), QSize(1920, 1080));
    }
}

TEST_F(GameScreenTest, MissingStoredEntryLeavesTheSessionAlone)
{
    // The test runs once with userId missing and once with token missing; the entry that is
    // present holds "x".
    for (const char *missing : {"userId", "token"}) {
        GameRig fresh;
        fresh.store.clear();
        const QString present = QString::fromLatin1(missing) == QStringLiteral("userId") ? QStringLiteral("token")
                                                                                        : QStringLiteral("userId");
        fresh.store.set(present, QStringLiteral("x"));
        fresh.openGame();
        // Once both store reads have settled, no connection exists and no user id is set.
        ASSERT_TRUE(settleStore(fresh));
        EXPECT_EQ(fresh.net.count(), 0u) << missing;
        EXPECT_FALSE(fresh.session().userId().has_value()) << missing;
        // Every focus tries again.
        fresh.store.set(QStringLiteral("userId"), QStringLiteral("9"));
        fresh.store.set(QStringLiteral("token"), QStringLiteral("t"));
        // Focus reads the store again, and with both entries now present the session starts on
        // connection 0.
        fresh.manualWindow.notifyFocus(true);
        EXPECT_TRUE(fresh.joinAfterStart(0)) << missing;
    }
}

TEST_F(GameScreenTest, FailingStoreReadsCallNothing)
{
    rig.store.setFailReads(true);
    rig.openGame();
    // settleStore still succeeds here, so the probe callbacks run even when every read fails.
    ASSERT_TRUE(settleStore(rig));
    EXPECT_EQ(rig.net.count(), 0u);
}

TEST_F(GameScreenTest, ScreenLeavingBeforeTheReadsCompleteDoesNotStartTheSession)
{
    rig.openGame();
    rig.stack->pop(); // left the stack with the reads pending
    ASSERT_TRUE(settleStore(rig));
    EXPECT_EQ(rig.net.count(), 0u);
    // Leaving the stack also removes the focus listener that was registered when the screen
    // opened.
    EXPECT_EQ(rig.manualWindow.listenerCount(), 0);
}

TEST_F(GameScreenTest, BlurStopsFocusRestarts)
{
    rig.openGame();
    ASSERT_TRUE(rig.joinAfterStart(0));
    // Blur either closes or aborts the client's connection, and the blink timer is cancelled.
    rig.manualWindow.notifyFocus(false);
    EXPECT_FALSE(isLive(rig));
    EXPECT_TRUE(rig.net.latest().closedByClient() || rig.net.latest().abortedByClient());
    EXPECT_EQ(rig.timers->activePeriodic(), 0);

    // Stdout is captured around the focus call alone, so the log line can be compared exactly.
    testing::internal::CaptureStdout();
    rig.manualWindow.notifyFocus(true);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Window gained focus\n");
    ASSERT_TRUE(rig.joinAfterStart(1));
    // A new connection is made instead of reusing the closed one, so two are recorded.
    EXPECT_EQ(rig.net.count(), 2u);
    EXPECT_EQ(rig.timers->activePeriodic(), 1);
    const auto events = rig.eventsSince(0);
    ASSERT_EQ(events.size(), 2u); // a new init: results and balance again
    // rfind at position 0 checks that the first event starts with the results request.
    EXPECT_EQ(events[0].rfind(R"(42["getLastWinners")", 0), 0u);
}

TEST_F(GameScreenTest, FocusWithoutBlurStartsAgainWithOneLiveLink)
{
    rig.openGame();
    ASSERT_TRUE(rig.joinAfterStart(0));
    testing::internal::CaptureStdout();
    // Focus while already running starts the session again: the old link goes dead, the new one is
    // live, and there is still a single blink timer.
    rig.manualWindow.notifyFocus(true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Window gained focus\n");
    ASSERT_TRUE(rig.joinAfterStart(1));
    EXPECT_FALSE(rig.net.at(0).live());
    EXPECT_TRUE(rig.net.at(1).live());
    EXPECT_EQ(rig.timers->activePeriodic(), 1);
}

TEST_F(GameScreenTest, DisposalUnregistersAndKeepsTheSessionRunning)
{
    rig.openGame();
    ASSERT_TRUE(rig.joinAfterStart(0));
    // Popping the screen disposes it. The listener is removed, but the session keeps its
    // connection and its timer.
    rig.stack->pop();
    EXPECT_EQ(rig.manualWindow.listenerCount(), 0);
    EXPECT_TRUE(isLive(rig));
    EXPECT_EQ(rig.timers->activePeriodic(), 1);
    // Focus changes no longer reach the session.
    rig.manualWindow.notifyFocus(false);
    EXPECT_TRUE(isLive(rig));
}

// ---- Exit flow ---------------------------------------------------------------

struct ExitCase
{
    const char *name;
    // At 40, 52 and 11 betting is open; at 10 and 8 the countdown runs; 54 comes after the round.
    qint64 seconds;   // the clock when the exit is asked for
    bool pressBetOk;  // stakes confirmed by the player first
    // Whether the flow is expected to reach the lobby.
    bool leaves;
};

// Each ExitCase runs twice, once through a back request and once through the exit button.
class ExitFlowTest : public GameScreenTest, public ::testing::WithParamInterface<std::tuple<ExitCase, bool>>
{
};

TEST_P(ExitFlowTest, LeavesOnlyWhileOpenAndUnconfirmed)
{
    const auto &[c, byBack] = GetParam();
    auto *screen = rig.openGame();
    ASSERT_TRUE(rig.joinAfterStart(0));
    // Balance 1000 and clock 40 open betting. Clicking 3 with the default chip 1 stakes once the
    // click sound begins, which leaves 999.
    rig.setBalance(1000);
    rig.timer(40);
    rig.session().onClickNumber(3); // chip 1
    // Begins the pending click sound, which lets the stake go through.
    rig.click.begin();
    if (c.pressBetOk)
        click(screen->actionBar()->mainButton());
    rig.timer(c.seconds);
    // At 10 the confirmation waits for the countdown sound, so that sound is begun here.
    if (c.seconds == 10)
        rig.countdown.begin();
    // Delivers any queued events before the balance is read.
    QCoreApplication::processEvents();
    const qint64 balance = rig.session().balance();

    // The page under the game. A refused back request still removes the game page, and this page
    // is then on top.
    auto *below = rig.stack->at(0);
    if (byBack)
        rig.stack->requestBack();
    else
        click(screen->topBar()->exitButton());
    // Both paths first ask for the clear sound, and the lobby waits until that sound begins.
    ASSERT_EQ(rig.click.requests().back(), rig.session().clearSound());
    EXPECT_TRUE(rig.lobbies.empty()); // waits for the sound
    rig.click.begin();

    if (c.leaves) {
        ASSERT_EQ(rig.lobbies.size(), 1u);
        // The lobby gets the balance as text and the user id. Stakes still on the board are not
        // returned, so 1000 minus chip 1 gives 999.
        EXPECT_EQ(rig.lobbies[0].first, QString::number(balance));
        EXPECT_EQ(rig.lobbies[0].first, QStringLiteral("999")); // stakes not credited back
        EXPECT_EQ(rig.lobbies[0].second, QStringLiteral("1234"));
        // The lobby replaces the game, the session stops, and the bet total is cleared.
        ASSERT_EQ(rig.stack->depth(), 1);
        auto *lobby = qobject_cast<kiv::LobbyPage *>(rig.stack->top());
        ASSERT_NE(lobby, nullptr);
        EXPECT_EQ(lobby->balance(), QStringLiteral("999"));
        EXPECT_FALSE(isLive(rig));
        EXPECT_EQ(rig.timers->activePeriodic(), 0);
        EXPECT_EQ(rig.session().betTotal(), 0);
    } else {
        EXPECT_TRUE(rig.lobbies.empty());
        EXPECT_TRUE(isLive(rig));
        EXPECT_EQ(rig.timers->activePeriodic(), 1);
        if (byBack) {
            ASSERT_EQ(rig.stack->depth(), 1);
            EXPECT_EQ(rig.stack->top(), below);
        } else {
            EXPECT_EQ(rig.stack->depth(), 2);
            EXPECT_EQ(rig.stack->top(), screen);
        }
    }
}

// Clock values follow the open window of 11 to 52 checked in the round-clock tests; 30 together
// with the player's confirmation also stays.
const ExitCase kExitCases[] = {
    {"Open", 40, false, true},           {"OpenAt52", 52, false, true},   {"OpenAt11", 11, false, true},
    {"Countdown", 8, false, false},      {"AtTen", 10, false, false},     {"AfterRound", 54, false, false},
    {"ConfirmedByPlayer", 30, true, false},
};

INSTANTIATE_TEST_SUITE_P(Moments, ExitFlowTest,
                         ::testing::Combine(::testing::ValuesIn(kExitCases), ::testing::Bool()),
                         [](const auto &test) {
                             // Test names join the case name and the path, for example Open_Back
                             // or AtTen_ExitButton.
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) ? "_Back" : "_ExitButton");
                         });

TEST_F(GameScreenTest, ExitWhoseSoundFailsStays)
{
    auto *screen = rig.openGame();
    ASSERT_TRUE(rig.joinAfterStart(0));
    rig.timer(40);
    click(screen->topBar()->exitButton());
    // When the clear sound fails, the flow ends there: no lobby is opened, the game stays on top,
    // and the session stays live.
    rig.click.fail();
    EXPECT_TRUE(rig.lobbies.empty());
    EXPECT_EQ(rig.stack->top(), screen);
    EXPECT_TRUE(isLive(rig));
}

TEST_F(GameScreenTest, ExitBeforeTheSessionStartedGivesAnEmptyUserId)
{
    // With an empty store the session never starts, so the lobby receives balance "0" and an empty
    // user id.
    rig.store.clear();
    auto *screen = rig.openGame();
    ASSERT_TRUE(settleStore(rig));
    click(screen->topBar()->exitButton());
    rig.click.begin();
    ASSERT_EQ(rig.lobbies.size(), 1u);
    EXPECT_EQ(rig.lobbies[0], std::make_pair(QStringLiteral("0"), QString()));
}

// ---- Geometry ----------------------------------------------------------------

QRectF in(const QWidget *widget, const QWidget *screen)
{
    // Maps a widget's whole rectangle into the screen's coordinates.
    return QRectF(QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size()));
}

QRectF in(const QWidget *widget, const QRectF &local, const QWidget *screen)
{
    // Maps a rectangle given in the widget's own coordinates, such as a picture box, into the
    // screen's coordinates.
    return local.translated(widget->mapTo(screen, QPoint(0, 0)));
}

void expectNear(const QRectF &actual, const QRectF &expected, const char *what)
{
    // One pixel either way on each value absorbs the rounding of fractional layouts.
    const double tolerance = 1.0;
    EXPECT_LE(std::abs(actual.x() - expected.x()), tolerance) << what << " x " << actual.x() << " vs " << expected.x();
    EXPECT_LE(std::abs(actual.y() - expected.y()), tolerance) << what << " y " << actual.y() << " vs " << expected.y();
    EXPECT_LE(std::abs(actual.width() - expected.width()), tolerance)
        << what << " w " << actual.width() << " vs " << expected.width();
    EXPECT_LE(std::abs(actual.height() - expected.height()), tolerance)
        << what << " h " << actual.height() << " vs " << expected.height();
}

class GeometryTest : public ::testing::TestWithParam<QSize>
{
};

TEST_P(GeometryTest, AreasFollowTheWindowFractions)
{
    // No window service is given, and the rig is built at the parameter size.
    GameRig rig(nullptr, GetParam());
    auto *screen = rig.openGame();
    ASSERT_TRUE(rig.joinAfterStart(0));
    rig.setBalance(1000);
    rig.timer(40);
    const double W = GetParam().width(), H = GetParam().height();
    ASSERT_EQ(screen->size(), GetParam());

    // The top bar is 12% high. Below it sit the rack at 4/15, the wheel at 7/15 with 1.3% of W
    // trimmed on each side, and the panel at 4/15 less 5 px. At 1920 the wheel starts at 512 +
    // 24.96 = 536.96 and is 896 − 49.92 = 846.08 wide.
    expectNear(in(screen->topBar(), screen), {0, 0, W, 0.12 * H}, "top bar");
    expectNear(in(screen->chipRack(), screen), {0, 0.12 * H, 4 * W / 15, 0.70 * H}, "chip rack");
    expectNear(in(screen->wheel(), screen), {4 * W / 15 + 0.013 * W, 0.12 * H, 7 * W / 15 - 0.026 * W, 0.70 * H},
               "wheel");
    expectNear(in(screen->rightPanel(), screen), {11 * W / 15, 0.12 * H, 4 * W / 15 - 5, 0.70 * H}, "right panel");
    // The action bar starts at 67% and so overlaps the middle row, which ends at 0.12 + 0.70 =
    // 82%. The number row fills the last 18%.
    expectNear(in(screen->actionBar(), screen), {0, 0.67 * H, W, 0.15 * H}, "action bar");
    expectNear(in(screen->numberRow(), screen), {0, 0.82 * H, W, 0.18 * H}, "number row");

    // Top bar.
    auto *top = screen->topBar();
    // The title box's width travels in the x slot and its height in the height slot; they are
    // compared with 49% of W and 10% of H.
    expectNear(QRectF(top->titleBox().size().width(), 0, 0, top->titleBox().height()), {0.49 * W, 0, 0, 0.1 * H},
               "title box");
    EXPECT_NEAR(top->titleBox().y(), 6, 1);
    // The exit button's x is taken from the button itself, so only its top of 5 px and its size of
    // 3.6% W by 7% H are checked here.
    expectNear(in(top->exitButton(), screen), {in(top->exitButton(), screen).x(), 5, 0.036 * W, 0.07 * H}, "exit");
    EXPECT_NEAR(in(top->exitButton(), screen).right(), W - 0.01 * W, 1.0);
    EXPECT_NEAR(in(top->inertButton(), screen).width(), 0.027 * W, 1.0);
    EXPECT_NEAR(in(top->inertButton(), screen).y(), 0.02 * H, 1.0);

    // Right panel.
    auto *right = screen->rightPanel();
    const QRectF panel = in(right, screen);
    // The badge is 15% W by 5% H at the panel's top, with its right edge 4.2% of W inside the
    // panel's right edge.
    expectNear(in(right, right->badgeBox(), screen), {panel.right() - 0.042 * W - 0.15 * W, panel.y(), 0.15 * W, 0.05 * H},
               "badge");
    const QRectF timer = in(right->timerBox(), screen);
    EXPECT_NEAR(timer.width(), 0.096 * W, 1.0);
    EXPECT_NEAR(timer.height(), 0.173 * H, 1.0);
    EXPECT_NEAR(timer.right(), panel.right() - 0.016 * W, 1.0);
    // The notice spans the panel's width, 4W/15 − 5, and is 13% of H high; its y is taken from
    // itself.
    expectNear(in(right, right->noticeBox(), screen).adjusted(0, 0, 0, 0),
               {panel.x(), in(right, right->noticeBox(), screen).y(), 4 * W / 15 - 5, 0.13 * H}, "notice");
    const QRectF strip = in(right->strip(), screen);
    EXPECT_NEAR(strip.height(), 0.138 * H, 1.0);
    // The strip starts 2.6% of H below the notice's bottom edge.
    EXPECT_NEAR(strip.y(), in(right, right->noticeBox(), screen).bottom() + 0.026 * H, 1.0);
    const QRectF cell = in(right->strip()->numberCell(0), screen);
    EXPECT_NEAR(cell.width(), 0.0257 * W, 1.0);
    EXPECT_NEAR(cell.height(), 0.068 * H, 1.0);
    EXPECT_LT(in(right->strip()->numberCell(0), screen).x(), in(right->strip()->numberCell(9), screen).x());

    // Chip rack.
    auto *chips = screen->chipRack();
    const QRectF rack = in(chips, screen);
    const QRectF chip1 = in(chips->chip(0), chips->chip(0)->chipBox(), screen);
    // chip(0) to chip(2) fill one row 21% of W wide, and chip(3) starts the next row 4% of H below
    // chip(0).
    const QRectF chip25 = in(chips->chip(2), chips->chip(2)->chipBox(), screen);
    EXPECT_NEAR(chip1.width(), 0.045 * W, 1.0);
    EXPECT_NEAR(chip1.height(), 0.08 * H, 1.0);
    EXPECT_NEAR(chip1.y(), rack.y() + 15, 1.0);
    EXPECT_NEAR(chip25.right() - chip1.left(), 0.21 * W, 1.0);
    const QRectF chip50 = in(chips->chip(3), chips->chip(3)->chipBox(), screen);
    EXPECT_NEAR(chip50.y() - chip1.bottom(), 0.04 * H, 1.0);
    const QRectF bin = in(chips->bin(), screen);
    EXPECT_NEAR(bin.width(), 0.043 * W, 1.0);
    // The bin is right-aligned with chip(2).
    EXPECT_NEAR(bin.right(), chip25.right(), 1.0);

    // Number row.
    auto *row = screen->numberRow();
    const QRectF green = in(row->button(1), row->button(1)->pictureBox(), screen);
    EXPECT_NEAR(green.width(), 0.084 * W, 1.0);
    EXPECT_NEAR(green.height(), 0.14 * H, 1.0);
    const QRectF anim = in(row->button(1), row->button(1)->animationBox(), screen);
    EXPECT_NEAR(anim.width(), 0.094 * W, 1.0);
    EXPECT_NEAR(anim.height(), 0.175 * H, 1.0);
    EXPECT_LT(in(row->button(1), screen).x(), in(row->button(0), screen).x()); // 1 ... 9, 0

    // Action bar.
    auto *bar = screen->actionBar();
    const QRectF balance = in(bar->balanceValue(), screen);
    // The balance display sits on the action bar's bottom at 82% of H. At 1080 its top is 885.6 −
    // 118.8 = 766.8.
    expectNear(balance, {0.01 * W, 0.82 * H - 0.11 * H, 0.113 * W, 0.11 * H}, "balance display");
    EXPECT_NEAR(in(bar->totalBetValue(), screen).x(), balance.right() + 0.005 * W, 1.0);
    auto *clear = bar->clearButton();
    const QRectF red = in(clear, clear->redPictureBox(), screen);
    EXPECT_NEAR(red.width(), 0.1226 * W, 1.0);
    EXPECT_NEAR(red.height(), 0.065 * H, 1.0);
    EXPECT_NEAR(red.bottom(), 0.82 * H - 0.036 * H, 1.0); // lifted
    EXPECT_NEAR(in(bar->doubleButton(), screen).right(), W, 1.0);

    // A live BET OK: the animation box sits 0.013 H above the bar's bottom.
    rig.session().onClickNumber(2);
    rig.click.begin();
    auto *main = bar->mainButton();
    ASSERT_TRUE(main->isLive());
    const QRectF live = in(main, main->animationBox(), screen);
    // At 1080 the animation's top is 885.6 − 14.04 − 129.6 = 741.96.
    expectNear(live, {live.x(), 0.82 * H - 0.013 * H - 0.12 * H, 0.14 * W, 0.12 * H}, "bet-ok animation");
    // The main button ends where the clear button begins.
    EXPECT_NEAR(in(main, screen).right(), in(clear, screen).left(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeometryTest, ::testing::Values(QSize(1920, 1080), QSize(1366, 768)),
                         [](const auto &test) {
                             return std::to_string(test.param.width()) + "x" + std::to_string(test.param.height());
                         });

TEST(GameScreenResize, LayoutFollowsTheWindow)
{
    GameRig rig;
    auto *screen = rig.openGame();
    // The screen follows the stack's new size later, so the check waits up to 3000 ms.
    rig.stack->resize(1366, 768);
    ASSERT_TRUE(kivtest::waitFor([&] { return screen->size() == QSize(1366, 768); }, 3000));
    // 0.82 × 768 = 629.76.
    EXPECT_NEAR(in(screen->numberRow(), screen).y(), 0.82 * 768, 1.0);
    // 0.49 × 1366 = 669.34.
    EXPECT_NEAR(screen->topBar()->titleBox().width(), 0.49 * 1366, 1.0);
}

// ---- Screenshot --------------------------------------------------------------

void loadGameFont()
{
    // Registers every .ttf file under the source assets' fonts folder so the grabs use those
    // fonts; the result of each registration is ignored.
    const QDir fonts(kivtest::sourceAssets() + QStringLiteral("/fonts"));
    for (const QString &file : fonts.entryList({QStringLiteral("*.ttf")}))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

TEST(GameScreenPicture, RoundInProgressIsSavedForAPerson)
{
    loadGameFont();
    GameRig rig;
    auto *screen = rig.openGame();
    ASSERT_TRUE(rig.joinAfterStart(0));
    // Ten results fill the results strip.
    rig.push(R"(42["getLastWinnersReply",{"data":[{"winner":7,"xvalue":2},{"winner":3,"xvalue":1},{"winner":9,"xvalue":4},{"winner":0,"xvalue":1},{"winner":5,"xvalue":1},{"winner":2,"xvalue":2},{"winner":8,"xvalue":1},{"winner":1,"xvalue":1},{"winner":6,"xvalue":4},{"winner":4,"xvalue":1}]}])");
    rig.setBalance(5000);
    rig.timer(45);
    rig.push(R"(42["greenChakriWinner",{"winner":7,"xValue":2}])");
    // Each pair picks a chip and then a number, beginning the click sound after each step so every
    // stake goes through. Number 7 gets two stakes of 100.
    for (auto [number, chip] : {std::pair{3, 50}, {7, 100}, {7, 100}, {0, 25}, {9, 10}}) {
        rig.session().onChangeCoin(chip);
        rig.click.begin();
        rig.session().onClickNumber(number);
        rig.click.begin();
    }
    // Leaves the 100 chip as the selected one.
    rig.session().onChangeCoin(100);
    rig.click.begin();
    // Let the animations run a little.
    for (auto *anim : screen->findChildren<platform::riv::RivWidget *>())
        anim->advanceBy(400);

    // The folder comes from the KIV_SCREENSHOT_DIR build definition, and mkpath creates it when it
    // is absent.
    QDir().mkpath(QStringLiteral(KIV_SCREENSHOT_DIR));
    const QImage betting = screen->grab().toImage();
    ASSERT_EQ(betting.size(), QSize(1920, 1080));
    ASSERT_TRUE(betting.save(QStringLiteral(KIV_SCREENSHOT_DIR "/game_screen_betting.png")));

    // The countdown: stakes confirmed, animation on.
    rig.timer(10);
    rig.countdown.begin();
    rig.timer(8);
    ASSERT_TRUE(screen->rightPanel()->timerBox()->animationShown());
    screen->rightPanel()->timerBox()->animation()->advanceBy(300);
    const QImage countdown = screen->grab().toImage();
    ASSERT_TRUE(countdown.save(QStringLiteral(KIV_SCREENSHOT_DIR "/game_screen_countdown.png")));

    // The pictures are drawn: the background is not the plain fallback fill.
    EXPECT_NE(betting.pixelColor(960, 540), QColor(10, 60, 30));
}

} // namespace
