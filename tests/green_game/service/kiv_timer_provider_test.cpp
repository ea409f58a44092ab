// The game session: round clock, lifecycle, notice line, title blink, wheel.

#include "green_game/service/session_rig.h"

#include <gtest/gtest.h>

#include <functional>

using kivtest::SessionRig;
using kivtest::timerFrame;

namespace {

const std::string kClaim = R"(42["claimTicket",{"ticketId":"","userId":"1234"}])";
const std::string kResults = R"(42["getLastWinners",{"drawDate":"2024-05-17","gameId":1,"limit":10,"offset":0}])";
const std::string kBalance = R"(42["userBalance","1234"])";
// The confirm frame for a stake of 50 on 3 from balance 1000: startPoint 1000, endPoint 950,
// betTotal 50, bet3 50 and every other bet 0.
const std::string kConfirm50On3 =
    R"(42["confirmBet",{"userId":"1234","startPoint":1000,"endPoint":950,"gameName":"KivTimer","gameId":1,)"
    R"("drawTime":"01:05 PM","betTotal":50,"bet1":0,"bet2":0,"bet3":50,"bet4":0,"bet5":0,"bet6":0,"bet7":0,)"
    R"("bet8":0,"bet9":0,"bet0":0,"advanceDraw":false,"advanceDrawTime":[]}])";

// Fresh has no stakes. Staked sets balance 1000 and stakes 50 on 3. StakedWinPending also claims a
// ticket whose reply carries winAmt 250.
enum class Setup { Fresh, Staked, StakedWinPending };

struct Flags
{
    bool bettingClosed;
    bool timerAnimationOn;
    bool showWinner;
};

// At 10 the confirmation notifies twice (its notice, then itself) before the
// tick's own notification.
//
// Steps: a decimal number is a "timer" event with that value; "begin"/"fail"
// start or fail the countdown sound; "mute" replaces the session's winner
// handler with one that does nothing; anything else is a raw server frame.
struct ClockRow
{
    const char *name;
    Setup setup;
    std::vector<std::string> steps;
    // Expected roundSeconds once every step has run.
    qint64 seconds;
    Flags flags;
    // Expected frames sent after the records are cleared, in order.
    std::vector<std::string> frames;
    // Expected count of notifications caused by the steps alone.
    int notifications;
    // Optional extra checks that run on the rig after the common ones.
    std::function<void(SessionRig &)> more = {};
};

// Accepts digits with an optional leading minus. The empty string and "-" alone are rejected, so
// "-1" becomes a timer step while "begin" and raw frames do not.
bool isNumber(const std::string &s)
{
    if (s.empty())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!(std::isdigit(static_cast<unsigned char>(s[i])) || (i == 0 && s[i] == '-' && s.size() > 1)))
            return false;
    return true;
}

const std::vector<ClockRow> &clockRows()
{
    // Built once on first use and shared by every run of the table test.
    static const std::vector<ClockRow> rows = {
        {"56 and above: closed, no action", Setup::Staked, {"56"}, 56, {true, false, false}, {}, 1},
        {"55 claims the staked round", Setup::Staked, {"55"}, 55, {true, false, false}, {kClaim}, 1},
        {"55 without stakes claims nothing", Setup::Fresh, {"55"}, 55, {true, false, false}, {}, 1},
        {"54 asks for the results", Setup::Fresh, {"54"}, 54, {true, false, false}, {kResults}, 1},
        {"53 clears the stakes and asks for the balance", Setup::Staked, {"53"}, 53, {true, false, false},
         {kBalance}, 2,
         [](SessionRig &r) {
             // Clearing at 53 zeroes the total and the bet on 3, and the balance stays at 950
             // after the stake of 50.
             EXPECT_EQ(r.s().betTotal(), 0);
             EXPECT_EQ(r.s().bets()[3], 0);
             EXPECT_EQ(r.s().balance(), 950) << "clearing credits nothing back";
         }},
        {"53 with a win pending asks for no balance", Setup::StakedWinPending, {"53"}, 53,
         {true, false, false}, {}, 2, [](SessionRig &r) { EXPECT_EQ(r.s().betTotal(), 0); }},
        {"52 opens betting", Setup::Fresh, {"56", "52"}, 52, {false, false, false}, {}, 2},
        {"51 shows the winner", Setup::Fresh, {"51"}, 51, {false, false, true}, {}, 1},
        {"31 shows the winner", Setup::Fresh, {"31"}, 31, {false, false, true}, {}, 1},
        {"30 hides it again", Setup::Fresh, {"51", "30"}, 30, {false, false, false}, {}, 2},
        {"11 is the last open value", Setup::Fresh, {"11"}, 11, {false, false, false}, {}, 1},
        {"10 waits for the countdown sound", Setup::Staked, {"10"}, 10, {false, false, false}, {}, 0,
         [](SessionRig &r) {
             // At 10 only the countdown sound is requested, and nothing is confirmed until that
             // sound begins.
             EXPECT_EQ(r.countdown.requests(), std::vector<QString>{QStringLiteral("green_game/mp3/timer2.mp3")});
             EXPECT_FALSE(r.s().betConfirmed());
         }},
        {"10 confirms once the sound has begun", Setup::Staked, {"10", "begin"}, 10, {true, true, false},
         {kConfirm50On3}, 3, [](SessionRig &r) { EXPECT_TRUE(r.s().betConfirmed()); }},
        {"10 without stakes confirms and sends nothing", Setup::Fresh, {"10", "begin"}, 10,
         {true, true, false}, {}, 3,
         [](SessionRig &r) {
             // Without stakes the confirmation still happens, and its notice gives the amount as
             // 0.
             EXPECT_TRUE(r.s().betConfirmed());
             EXPECT_EQ(r.s().notice(), QStringLiteral("Bet Accepted !! your bet amount is 0"));
         }},
        {"10 whose sound fails does nothing more", Setup::Staked, {"10", "fail"}, 10, {false, false, false},
         {}, 0, [](SessionRig &r) { EXPECT_FALSE(r.s().betConfirmed()); }},
        {"9 counts down", Setup::Fresh, {"9"}, 9, {true, true, false}, {}, 1},
        {"5 is the last animated value", Setup::Fresh, {"5"}, 5, {true, true, false}, {}, 1},
        {"4 ends the animation", Setup::Fresh, {"4"}, 4, {true, false, false}, {}, 1},
        {"3", Setup::Fresh, {"3"}, 3, {true, false, false}, {}, 1},
        {"2 registers the winner handler again", Setup::Fresh,
         {"mute", "2", R"(42["greenChakriWinner",{"winner":7,"xValue":2}])"}, 2, {true, false, false}, {}, 2,
         [](SessionRig &r) {
             // The mute step replaced the winner handler; the value 2 registers it again, so the
             // following winner frame is stored.
             EXPECT_EQ(r.s().winner(), QStringLiteral("7"));
             EXPECT_EQ(r.s().xValue(), QStringLiteral("2"));
         }},
        {"1 registers the winner handler again", Setup::Fresh,
         {"mute", "1", R"(42["greenChakriWinner",{"winner":"4","xValue":"4"}])"}, 1, {true, false, false}, {},
         2, [](SessionRig &r) { EXPECT_EQ(r.s().winner(), QStringLiteral("4")); }},
        {"without 1 or 2 a muted winner handler stays muted", Setup::Fresh,
         {"mute", "3", R"(42["greenChakriWinner",{"winner":7,"xValue":2}])"}, 3, {true, false, false}, {}, 1,
         [](SessionRig &r) { EXPECT_EQ(r.s().winner(), QString()); }},
        {"0 starts the wheel sound and does not wait for it", Setup::Fresh, {"0"}, 0, {true, false, false},
         {}, 1,
         [](SessionRig &r) {
             // 0 requests the wheel sound, and the clock flags do not wait for that sound to
             // begin.
             EXPECT_EQ(r.wheel.requests(), std::vector<QString>{QStringLiteral("green_game/mp3/wheel.mp3")});
         }},
        {"100: closed, no action", Setup::Staked, {"100"}, 100, {true, false, false}, {}, 1},
        {"-1: closed, no action", Setup::Staked, {"-1"}, -1, {true, false, false}, {}, 1},
        {"10 never arrives (11 then 9): no sound, no confirmation", Setup::Staked, {"11", "9"}, 9,
         {true, true, false}, {}, 2,
         [](SessionRig &r) {
             // The confirmation depends on the value 10 itself, so skipping from 11 to 9 requests
             // no sound and confirms nothing.
             EXPECT_TRUE(r.countdown.requests().empty());
             EXPECT_FALSE(r.s().betConfirmed());
         }},
        {"values out of order follow the last one", Setup::Fresh, {"30", "5", "51", "12"}, 12,
         {false, false, false}, {}, 4},
        {"a tick during the countdown wait: the rest reads the newer value", Setup::Staked,
         {"10", "56", "begin"}, 56, {true, false, false}, {kConfirm50On3}, 4,
         [](SessionRig &r) { EXPECT_TRUE(r.s().betConfirmed()); }},
        {"values that are not JSON integers are dropped", Setup::Fresh,
         {R"(42["timer","45"])", R"(42["timer",45.0])", R"(42["timer",[45]])", R"(42["timer"])",
          R"(42["timer",45,46])", R"(42["timer",null])", R"(42["timer",18446744073709551615])",
          R"(42["timer",99999999999999999999])"},
         0, {false, false, false}, {}, 0},
    };
    return rows;
}

} // namespace

TEST(RoundClock, EveryPhaseAndActionFollowsTheValuesThatArrive)
{
    // Each row runs on a fresh rig that has started and joined.
    for (const ClockRow &row : clockRows()) {
        SCOPED_TRACE(row.name);
        SessionRig rig;
        ASSERT_TRUE(rig.start());
        if (row.setup != Setup::Fresh) {
            // Staked setups place 50 on 3 out of a balance of 1000.
            rig.setBalance(1000);
            rig.stake(3, 50);
            ASSERT_EQ(rig.s().betTotal(), 50);
        }
        if (row.setup == Setup::StakedWinPending) {
            // Claiming a ticket and answering with success and winAmt 250 leaves a win pending,
            // and the row at 53 then asks for no balance.
            rig.s().claimTicket();
            rig.push(R"(42["claimTicket",{"success":true,"winAmt":250}])");
            ASSERT_EQ(rig.s().winAmount(), 250);
        }
        // Clearing here leaves only what the steps cause in the events and notifications.
        rig.clearRecords();

        for (const std::string &step : row.steps) {
            // A numeric step goes through timer(), and that frame must be delivered.
            if (isNumber(step))
                ASSERT_TRUE(rig.timer(std::stoll(step)));
            else if (step == "begin")
                rig.countdown.begin();
            else if (step == "fail")
                rig.countdown.fail();
            else if (step == "mute")
                rig.s().socketService().on("greenChakriWinner", [](const kiv::json::Json &) {});
            else
                ASSERT_TRUE(rig.push(step));
        }

        EXPECT_EQ(rig.s().roundSeconds(), row.seconds);
        EXPECT_EQ(rig.s().bettingClosed(), row.flags.bettingClosed);
        EXPECT_EQ(rig.s().timerAnimationOn(), row.flags.timerAnimationOn);
        EXPECT_EQ(rig.s().showWinner(), row.flags.showWinner);
        EXPECT_EQ(rig.events(), row.frames);
        EXPECT_EQ(rig.notifications, row.notifications);
        if (row.more)
            row.more(rig);
    }
}

TEST(RoundClock, EveryValueFromMinusFiveToSixtyGivesItsPhase)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    // One rig counts down from 60 to −5; at 10 the countdown sound is begun so the flags are read
    // after confirmation.
    for (qint64 s = 60; s >= -5; --s) {
        SCOPED_TRACE(s);
        ASSERT_TRUE(rig.timer(s));
        if (s == 10)
            rig.countdown.begin();
        // Betting is open from 11 to 52, the timer animation runs from 5 to 10, and the winner
        // shows from 31 to 51.
        EXPECT_EQ(rig.s().bettingClosed(), !(s >= 11 && s <= 52));
        EXPECT_EQ(rig.s().timerAnimationOn(), s >= 5 && s <= 10);
        EXPECT_EQ(rig.s().showWinner(), s >= 31 && s <= 51);
    }
}

TEST(SessionLifecycle, InitialFieldsBeforeAnyStart)
{
    SessionRig rig;
    auto &s = rig.s();
    EXPECT_EQ(s.blinkTimer(), nullptr);
    EXPECT_EQ(s.roundSeconds(), 0);
    EXPECT_TRUE(s.winner().isEmpty());
    EXPECT_TRUE(s.xValue().isEmpty());
    EXPECT_TRUE(s.ticketId().isEmpty());
    EXPECT_EQ(s.notice(), QStringLiteral("For Amusement Only. Your minimun Bet 10 and the maximum Bet 50000"));
    EXPECT_FALSE(s.userId().has_value());
    EXPECT_TRUE(s.titleVisible());
    EXPECT_FALSE(s.bettingClosed() || s.timerAnimationOn() || s.showWinner() || s.noticeBusy()
                 || s.betConfirmed() || s.ticketReceived());
    EXPECT_EQ(s.coinSound(), QStringLiteral("green_game/mp3/coin.mp3"));
    EXPECT_EQ(s.timerSound(), QStringLiteral("green_game/mp3/timer2.mp3"));
    EXPECT_EQ(s.clearSound(), QStringLiteral("green_game/mp3/clear.mp3"));
    EXPECT_EQ(s.wheelSound(), QStringLiteral("green_game/mp3/wheel.mp3"));
    // Before any reply, the last winners and multipliers are ten "0" entries.
    const QStringList tenZeros(10, QStringLiteral("0"));
    EXPECT_EQ(s.lastWinners(), tenZeros);
    EXPECT_EQ(s.lastMultipliers(), tenZeros);
    EXPECT_EQ(s.bets(), (std::array<qint64, 10>{}));
    EXPECT_EQ(s.prevBets(), (std::array<qint64, 10>{}));
    EXPECT_EQ(s.selectedChip(), 1);
    EXPECT_EQ(s.winAmount(), 0);
    EXPECT_EQ(s.betTotal(), 0);
    EXPECT_EQ(s.balance(), 0);
    EXPECT_EQ(s.wheelMachine(), nullptr);
    EXPECT_EQ(s.numberInput(), nullptr);
    EXPECT_EQ(s.sliderInput(), nullptr);
    EXPECT_EQ(s.socketService().currentConnection(), nullptr);
    EXPECT_EQ(rig.net.count(), 0u);
}

TEST(SessionLifecycle, InitConnectsAsksResultsThenBalanceAndNotifiesOnce)
{
    SessionRig rig;
    // init sets the user id, connects, starts a 500 ms blink timer and notifies once, all before
    // the connection joins.
    rig.s().init(QStringLiteral("1234"), QStringLiteral("tok"));
    EXPECT_EQ(rig.notifications, 1);
    EXPECT_EQ(rig.s().userId(), QStringLiteral("1234"));
    ASSERT_EQ(rig.net.count(), 1u);
    EXPECT_EQ(rig.timers->activePeriodic(), 1);
    EXPECT_EQ(rig.timers->periodic.back()->period, std::chrono::milliseconds(500));
    ASSERT_TRUE(kivtest::joinLatest(rig.net));
    // Once joined, the connection sends the token auth, then the results request, then the balance
    // request.
    EXPECT_EQ(rig.net.latest().sentPackets(),
              (std::vector<std::string>{R"(40{"token":"tok"})", kResults, kBalance}));
    // The handlers of init are in place: timer, winner and both replies.
    rig.push(R"(42["getLastWinnersReply",{"data":[{"winner":3,"xvalue":1}]}])");
    rig.setBalance(700);
    rig.push(R"(42["greenChakriWinner",{"winner":5,"xValue":4}])");
    rig.timer(40);
    // The reply replaces the ten zeros with its single entry and is not padded back to ten.
    EXPECT_EQ(rig.s().lastWinners(), QStringList{QStringLiteral("3")});
    EXPECT_EQ(rig.s().balance(), 700);
    EXPECT_EQ(rig.s().winner(), QStringLiteral("5"));
    EXPECT_EQ(rig.s().roundSeconds(), 40);
}

TEST(SessionLifecycle, InitOnARunningSessionLeavesOneConnectionAndOneBlink)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.start());
    ASSERT_EQ(rig.net.count(), 2u);
    EXPECT_FALSE(rig.net.at(0).live()) << "the first connection no longer delivers events";
    // A push on the dropped connection returns false.
    EXPECT_FALSE(rig.net.at(0).push(timerFrame(40)));
    EXPECT_EQ(rig.timers->activePeriodic(), 1);

    rig.clearRecords();
    rig.timer(45);
    // One timer value gives one notification, so the timer handler is registered only once.
    EXPECT_EQ(rig.notifications, 1) << "one tick, handled once";
    rig.timers->tick();
    EXPECT_EQ(rig.notifications, 2) << "one blink timer";
}

TEST(SessionLifecycle, StopAllDisconnectsCancelsTheBlinkAndNotifiesNothing)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    rig.setBalance(1000);
    rig.stake(2, 10);
    rig.timer(40);
    rig.clearRecords();

    // stopAll sends "41" last, cancels the blink timer, sets it to null, and does not notify.
    rig.s().stopAll();
    EXPECT_EQ(rig.notifications, 0);
    EXPECT_EQ(rig.s().blinkTimer(), nullptr);
    EXPECT_EQ(rig.timers->activePeriodic(), 0);
    EXPECT_EQ(rig.net.latest().sent().back(), "41");
    EXPECT_FALSE(rig.net.latest().push(timerFrame(30)));
    // Round state stays as it was: clock 40, balance 990 after the stake of 10, the bet on 2, and
    // the user id.
    EXPECT_EQ(rig.s().roundSeconds(), 40);
    EXPECT_EQ(rig.s().balance(), 990);
    EXPECT_EQ(rig.s().bets()[2], 10);
    EXPECT_EQ(rig.s().userId(), QStringLiteral("1234"));

    // Started again: a fresh connection with every handler registered anew.
    ASSERT_TRUE(rig.start());
    rig.timer(30);
    EXPECT_EQ(rig.s().roundSeconds(), 30);
    EXPECT_EQ(rig.timers->activePeriodic(), 1);
}

TEST(SessionLifecycle, StopAllBeforeTheFirstInitChangesNothing)
{
    SessionRig rig;
    // With no connection yet, stopAll sends nothing, makes no connection, and leaves the blink
    // timer null.
    rig.s().stopAll();
    EXPECT_EQ(rig.notifications, 0);
    EXPECT_EQ(rig.net.count(), 0u);
    EXPECT_EQ(rig.s().blinkTimer(), nullptr);
}

TEST(SessionLifecycle, DisposeReleasesObserversAndDropsPendingWork)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    rig.setBalance(100);
    // With balance 100, the stake on 1 waits for the click sound.
    rig.s().onClickNumber(1); // sound pending
    rig.clearRecords();

    rig.s().dispose();
    EXPECT_EQ(rig.net.latest().sent().back(), "41");
    EXPECT_EQ(rig.timers->activePeriodic(), 0);

    // The click sound begins after dispose; testAni would otherwise notify once.
    rig.click.begin();
    rig.s().testAni(QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_EQ(rig.notifications, 0) << "no observer is left";
    EXPECT_EQ(rig.s().balance(), 100) << "a continuation pending at dispose does not act";
}

TEST(SessionLifecycle, ASoundThatBeginsAfterTheSessionIsGoneDoesNothing)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    // The click sound and the exit's clear sound wait on the click player, and the value 0 leaves
    // the wheel sound waiting.
    rig.s().onClickNumber(1);
    rig.s().showExitDialog([](const QString &, const QString &) { ADD_FAILURE() << "left after destruction"; });
    rig.timer(0);
    ASSERT_EQ(rig.click.pending(), 2u);
    ASSERT_EQ(rig.wheel.pending(), 1u);
    // The session is destroyed while the players still hold its waiting callbacks.
    rig.session.reset();
    // The players kept their waiting callbacks in the test's log; run them now.
    rig.click.begin();
    rig.wheel.begin();
    rig.timers->runLater();
    // The test passes once the late callbacks and the delayed tasks have run without the exit
    // handler being called.
    SUCCEED();
}

TEST(NoticeLine, ShowsForThreeSecondsDropsOffersMeanwhileAndRevertsSilently)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    rig.clearRecords();

    // Shows the message, marks the line busy, notifies, and schedules a revert after 3000 ms.
    rig.s().onMessageChange(QStringLiteral("Low Balance."));
    EXPECT_EQ(rig.s().notice(), QStringLiteral("Low Balance."));
    EXPECT_TRUE(rig.s().noticeBusy());
    EXPECT_EQ(rig.notifications, 1);
    ASSERT_EQ(rig.timers->later.size(), 1u);
    EXPECT_EQ(rig.timers->later.front().first, std::chrono::milliseconds(3000));

    rig.s().onMessageChange(QStringLiteral("second"));
    EXPECT_EQ(rig.s().notice(), QStringLiteral("Low Balance."));
    EXPECT_EQ(rig.notifications, 1) << "dropped while busy, no notification";
    EXPECT_EQ(rig.timers->later.size(), 1u);

    // The delayed revert restores the default notice and clears busy without notifying.
    rig.timers->runLater();
    EXPECT_EQ(rig.s().notice(), kiv::KivTimerProvider::defaultNotice());
    EXPECT_FALSE(rig.s().noticeBusy());
    EXPECT_EQ(rig.notifications, 1) << "the revert does not notify";

    rig.s().onMessageChange(QStringLiteral("third"));
    EXPECT_EQ(rig.s().notice(), QStringLiteral("third"));
    EXPECT_EQ(rig.notifications, 2);
}

TEST(NoticeLine, RevertStillRunsAfterStopAll)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    rig.s().onMessageChange(QStringLiteral("x"));
    rig.s().stopAll();
    // The revert was scheduled before stopAll, and it still runs.
    rig.timers->runLater();
    EXPECT_FALSE(rig.s().noticeBusy());
    EXPECT_EQ(rig.s().notice(), kiv::KivTimerProvider::defaultNotice());
}

TEST(TitleBlink, EachTickFlipsTheTitleAndNotifiesOnce)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    rig.clearRecords();
    // Each tick flips the title's visibility and notifies once.
    rig.timers->tick();
    EXPECT_FALSE(rig.s().titleVisible());
    rig.timers->tick();
    EXPECT_TRUE(rig.s().titleVisible());
    EXPECT_EQ(rig.notifications, 2);
    ASSERT_NE(rig.s().blinkTimer(), nullptr);
    EXPECT_TRUE(rig.s().blinkTimer()->isActive());
}

TEST(Wheel, TestAniWithoutAWheelOnlyNotifies)
{
    SessionRig rig;
    // With nothing bound, testAni does not parse its text and only notifies, even for text that is
    // not a number.
    rig.s().testAni(QStringLiteral("15"), QStringLiteral("11"));
    EXPECT_EQ(rig.notifications, 1);
    rig.s().testAni(QStringLiteral("not a number"), QStringLiteral("x"));
    EXPECT_EQ(rig.notifications, 2) << "nothing to parse when nothing is bound";
}

TEST(Wheel, TestAniPutsRealsOnBothInputsAndStopsAtOneThatDoesNotParse)
{
    SessionRig rig;
    auto number = std::make_shared<kivtest::RecordingInput>();
    auto slider = std::make_shared<kivtest::RecordingInput>();
    rig.s().setWheelMachine(std::make_shared<kivtest::FakeWheelMachine>());
    rig.s().setNumberInput(number);
    rig.s().setSliderInput(slider);

    // " 1.1e1 ", with surrounding spaces and an exponent, parses to 11.
    rig.s().testAni(QStringLiteral("15"), QStringLiteral(" 1.1e1 "));
    EXPECT_EQ(number->values, std::vector<double>{15.0});
    EXPECT_EQ(slider->values, std::vector<double>{11.0});
    EXPECT_EQ(rig.notifications, 1);

    // "null" does not parse as a number. The number input already holds 7, the slider gets
    // nothing, and no notification follows.
    rig.s().testAni(QStringLiteral("7"), QStringLiteral("null"));
    EXPECT_EQ(number->values, (std::vector<double>{15.0, 7.0})) << "the first input keeps its new value";
    EXPECT_EQ(slider->values, std::vector<double>{11.0});
    EXPECT_EQ(rig.notifications, 1) << "no notification after a fault";

    // Empty text stops at the number input, so the slider is never reached.
    rig.s().testAni(QStringLiteral(""), QStringLiteral("3"));
    EXPECT_EQ(number->values.size(), 2u);
    EXPECT_EQ(slider->values.size(), 1u) << "stops at the first input";
}

TEST(Wheel, ZeroSpinsToTheWinnerOnceTheWheelSoundHasBegun)
{
    SessionRig rig;
    auto number = std::make_shared<kivtest::RecordingInput>();
    auto slider = std::make_shared<kivtest::RecordingInput>();
    rig.s().setNumberInput(number);
    rig.s().setSliderInput(slider);
    ASSERT_TRUE(rig.start());
    // The winner arrives as the text "7", and the wheel still receives 7.0.
    rig.push(R"(42["greenChakriWinner",{"winner":"7","xValue":2}])");
    // 0 requests the wheel sound, and the inputs are set only once that sound begins.
    rig.timer(0);
    rig.clearRecords();
    EXPECT_TRUE(number->values.empty());

    rig.wheel.begin();
    EXPECT_EQ(number->values, std::vector<double>{7.0});
    EXPECT_EQ(slider->values, std::vector<double>{2.0});
    EXPECT_EQ(rig.notifications, 1);
}

TEST(Wheel, ZeroWithoutAWinnerSetsNoInputAndDoesNotNotify)
{
    SessionRig rig;
    auto number = std::make_shared<kivtest::RecordingInput>();
    rig.s().setNumberInput(number);
    ASSERT_TRUE(rig.start());
    rig.timer(0);
    rig.clearRecords();
    // With no winner stored, the begun wheel sound sets no input and does not notify.
    rig.wheel.begin();
    EXPECT_TRUE(number->values.empty());
    EXPECT_EQ(rig.notifications, 0);
}

TEST(Wheel, StartAnimationWithoutAWheelPlaysTheSoundAndOnlyNotifies)
{
    SessionRig rig;
    // The sound is requested at once, and the notification waits until the sound begins.
    rig.s().startAnimation();
    EXPECT_EQ(rig.wheel.requests(), std::vector<QString>{QStringLiteral("green_game/mp3/wheel.mp3")});
    EXPECT_EQ(rig.notifications, 0);
    rig.wheel.begin();
    EXPECT_EQ(rig.notifications, 1);

    rig.s().startAnimation();
    // When the sound fails, nothing follows.
    rig.wheel.fail();
    EXPECT_EQ(rig.notifications, 1) << "no sound, no action";
}

TEST(Wheel, WinnerEventStoresTextFormsAndDrivesNothing)
{
    SessionRig rig;
    auto number = std::make_shared<kivtest::RecordingInput>();
    rig.s().setNumberInput(number);
    ASSERT_TRUE(rig.start());
    rig.clearRecords();
    // The winner and the multiplier are stored as text: 7 becomes "7" and 2.0 keeps its form,
    // "2.0". The inputs are not driven.
    rig.push(R"(42["greenChakriWinner",{"winner":7,"xValue":2.0}])");
    EXPECT_EQ(rig.s().winner(), QStringLiteral("7"));
    EXPECT_EQ(rig.s().xValue(), QStringLiteral("2.0"));
    EXPECT_EQ(rig.notifications, 1);
    EXPECT_TRUE(number->values.empty());

    // A frame without xValue stores the text "null".
    rig.push(R"(42["greenChakriWinner",{"winner":8}])");
    EXPECT_EQ(rig.s().winner(), QStringLiteral("8"));
    EXPECT_EQ(rig.s().xValue(), QStringLiteral("null")) << "a missing key is the text null";
    EXPECT_EQ(rig.notifications, 2);
}
