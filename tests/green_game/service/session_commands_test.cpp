// The stake commands and the exit flow: each acts only once its sound has
// begun, checks its guards then, and ends with its notifications.

#include "green_game/service/session_rig.h"

#include <gtest/gtest.h>

#include <limits>

using kivtest::SessionRig;

namespace {

// Tests for the stake commands (chip choice, bin, number tap, double, cancel, repeat) and the exit
// dialog of kiv::KivTimerProvider, each driven through a SessionRig. A test sets up a state with
// timer ticks, stakes and pushed server frames, then calls clearRecords so that only the command
// under test is counted. It then finishes the pending click sound with begin() or fail() and
// checks bets, balance, notice, notification count and the frames sent out. The ledger and
// liveBetFrame helpers build the expected ten-slot stake array and the exact showLiveBet text that
// results are compared against.
const QString kCoin = QStringLiteral("green_game/mp3/coin.mp3");
const QString kClear = QStringLiteral("green_game/mp3/clear.mp3");

// Builds a stake array indexed by number 0 to 9, with every unlisted slot zero and a later pair
// for the same number overwriting an earlier one. For example, ledger({{5, 10}}) gives slot 5 = 10
// and all others 0. The numbers passed in must lie in 0..9.
std::array<qint64, 10> ledger(std::initializer_list<std::pair<int, qint64>> stakes)
{
    std::array<qint64, 10> bets{};
    for (const auto &[n, v] : stakes)
        bets[static_cast<std::size_t>(n)] = v;
    return bets;
}

// Writes bet1 through bet9 first and bet0 last, always ten keys with no trailing comma. A ledger
// with only slot 0 = 50 therefore yields the literal checked in the number-tap test.
std::string liveBetFrame(const std::array<qint64, 10> &b)
{
    std::string s = R"(42["showLiveBet",{)";
    for (int n = 1; n <= 9; ++n)
        s += "\"bet" + std::to_string(n) + "\":" + std::to_string(b[static_cast<std::size_t>(n)]) + ",";
    s += "\"bet0\":" + std::to_string(b[0]) + "}]";
    return s;
}

struct Started : SessionRig
{
    // Balance defaults to 1000 and is set after start(). clearRecords then drops start's own
    // sounds, frames and notifications, so each test counts only what it triggers itself.
    explicit Started(qint64 balance = 1000)
    {
        EXPECT_TRUE(start());
        setBalance(balance);
        clearRecords();
    }
};

} // namespace

TEST(Commands, EachPlaysItsSoundOnTheClickPlayerAndActsOnlyOnceItHasBegun)
{
    struct Row
    {
        const char *name;
        std::function<void(kiv::KivTimerProvider &)> command;
        QString sound;
        std::function<bool(kiv::KivTimerProvider &)> acted;
    };
    // Each predicate must be false right after the tap. This holds because stake(9, 10) leaves
    // chip 10 selected and 10 on number 9, so chip 500, bin 0, number 4 at 10, number 9 doubled to
    // 20 and a zero total are all new states.
    const std::vector<Row> rows = {
        {"chip", [](auto &s) { s.onChangeCoin(500); }, kCoin, [](auto &s) { return s.selectedChip() == 500; }},
        {"bin", [](auto &s) { s.clickOnDustBin(); }, kCoin, [](auto &s) { return s.selectedChip() == 0; }},
        {"number", [](auto &s) { s.onClickNumber(4); }, kCoin, [](auto &s) { return s.bets()[4] == 10; }},
        {"double", [](auto &s) { s.clickOnDouble(); }, kClear, [](auto &s) { return s.bets()[9] == 20; }},
        {"cancel", [](auto &s) { s.onClickedCancel(); }, kClear, [](auto &s) { return s.betTotal() == 0; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Both outcomes are run for every row: a failed sound must leave the state unchanged and
        // send no notification.
        for (bool began : {true, false}) {
            SCOPED_TRACE(began ? "sound began" : "sound failed");
            Started rig;
            rig.stake(9, 10);
            rig.clearRecords();
            // Counted after stake(), which issues its own click requests, so exactly one new
            // request is expected from the command.
            const auto requestsBefore = rig.click.requests().size();

            row.command(rig.s());
            ASSERT_EQ(rig.click.requests().size(), requestsBefore + 1);
            EXPECT_EQ(rig.click.requests().back(), row.sound);
            EXPECT_FALSE(row.acted(rig.s())) << "nothing happens before the sound has begun";
            EXPECT_EQ(rig.notifications, 0);

            if (began)
                rig.click.begin();
            else
                rig.click.fail();
            EXPECT_EQ(row.acted(rig.s()), began);
            EXPECT_EQ(rig.notifications > 0, began);
            // The commands use only the click player. The countdown and wheel players must get no
            // requests either way.
            EXPECT_TRUE(rig.countdown.requests().empty());
            EXPECT_TRUE(rig.wheel.requests().empty());
        }
    }
}

// The tap is made with betting open and the sound begins after betting has closed. The guard seen
// when the sound begins wins, so the tap does nothing and sets no notice.
TEST(Commands, GuardsAreCheckedWhenTheSoundHasBegunNotAtTheTap)
{
    struct Row
    {
        const char *name;
        std::function<void(kiv::KivTimerProvider &)> command;
    };
    const std::vector<Row> rows = {
        {"number", [](auto &s) { s.onClickNumber(1); }},
        {"double", [](auto &s) { s.clickOnDouble(); }},
        {"cancel", [](auto &s) { s.onClickedCancel(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Started rig;
        rig.timer(12);
        rig.stake(5, 10);
        row.command(rig.s()); // tapped while open
        rig.timer(9);         // betting closes before the tap's sound starts
        rig.clearRecords();
        rig.click.begin();
        EXPECT_EQ(rig.s().bets(), ledger({{5, 10}}));
        EXPECT_EQ(rig.s().balance(), 990);
        EXPECT_EQ(rig.s().notice(), kiv::KivTimerProvider::defaultNotice()) << "ignored without a message";
        EXPECT_EQ(rig.notifications, 0);
        EXPECT_TRUE(rig.events().empty());
    }

    // And the other way round: tapped while closed, acted on once open again.
    Started rig;
    rig.timer(5);
    rig.s().onClickNumber(2);
    rig.timer(40);
    rig.click.begin();
    EXPECT_EQ(rig.s().bets()[2], 1);
}

TEST(Commands, NumberTapIsIgnoredWhileClosedConfirmedOrAWinIsPending)
{
    {
        // Tick 56 counts as closed here, so stake() places nothing.
        Started rig;
        rig.timer(56);
        rig.stake(1, 10);
        EXPECT_EQ(rig.s().betTotal(), 0);
    }
    {
        Started rig;
        rig.stake(1, 10);
        rig.s().confirmBet();
        rig.clearRecords();
        rig.stake(1, 10);
        EXPECT_EQ(rig.s().betTotal(), 10);
        // stake() makes a chip choice and a number tap. Only the chip choice notifies, since the
        // confirmed tap is ignored silently.
        EXPECT_EQ(rig.notifications, 1) << "only the chip choice notifies";
    }
    {
        Started rig;
        rig.stake(1, 10);
        // A claimed ticket answered with a win leaves a win pending, and further number taps are
        // ignored while it is.
        rig.s().claimTicket();
        rig.push(R"(42["claimTicket",{"success":true,"winAmt":5}])");
        rig.stake(1, 10);
        EXPECT_EQ(rig.s().betTotal(), 10);
    }
}

TEST(Commands, NumberTapTakesTheChipOffTheBalanceReportsLiveStakesAndNotifiesOnce)
{
    // With balance 60 and chip 50, one tap on number 0 leaves 10.
    Started rig(60);
    rig.s().onChangeCoin(50);
    rig.click.begin();
    rig.clearRecords();

    rig.s().onClickNumber(0);
    rig.click.begin();
    EXPECT_EQ(rig.s().balance(), 10);
    EXPECT_EQ(rig.s().bets(), ledger({{0, 50}}));
    EXPECT_EQ(rig.s().betTotal(), 50);
    EXPECT_EQ(rig.notifications, 1);
    EXPECT_EQ(rig.events(), std::vector<std::string>{liveBetFrame(ledger({{0, 50}}))});
    // Checked against a literal as well, so a fault in liveBetFrame cannot hide a wrong frame
    // order.
    EXPECT_EQ(rig.events().front(),
              R"(42["showLiveBet",{"bet1":0,"bet2":0,"bet3":0,"bet4":0,"bet5":0,"bet6":0,"bet7":0,"bet8":0,"bet9":0,"bet0":50}])");

    // The reply to the live report is ignored.
    rig.push(R"(42["showLiveBetAd",{"anything":1}])");
    EXPECT_EQ(rig.notifications, 1);
}

// The check is balance >= chip, so 100 against 100 passes and 99 fails. A zero chip is accepted
// even at zero balance. The minimum qint64 chip must be refused, because 0 minus it does not fit
// in the type. Accepted or not, the tap notifies exactly once.
TEST(Commands, BalanceTestOfANumberTap)
{
    struct Row
    {
        const char *name;
        qint64 balance;
        qint64 chip;
        bool accepted;
    };
    const std::vector<Row> rows = {
        {"balance equal to the chip", 100, 100, true},
        {"one point short", 99, 100, false},
        {"chip 0 with balance 0", 0, 0, true},
        {"chip 1 with balance 0", 0, 1, false},
        {"a chip that would push the balance out of range", 0, std::numeric_limits<qint64>::min(), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Started rig(row.balance);
        rig.s().onChangeCoin(row.chip);
        rig.click.begin();
        rig.clearRecords();
        rig.s().onClickNumber(6);
        rig.click.begin();
        EXPECT_EQ(rig.notifications, 1);
        if (row.accepted) {
            EXPECT_EQ(rig.s().balance(), row.balance - row.chip);
            EXPECT_EQ(rig.s().bets()[6], row.chip);
            EXPECT_EQ(rig.events(), std::vector<std::string>{liveBetFrame(ledger({{6, row.chip}}))});
            EXPECT_EQ(rig.s().notice(), kiv::KivTimerProvider::defaultNotice());
        } else {
            EXPECT_EQ(rig.s().balance(), row.balance);
            EXPECT_EQ(rig.s().betTotal(), 0);
            EXPECT_TRUE(rig.events().empty());
            // A refused tap sets this notice and sends no live report.
            EXPECT_EQ(rig.s().notice(), QStringLiteral("Low Balance."));
        }
    }
}

TEST(Commands, NumberOutsideZeroToNineIsIgnored)
{
    Started rig;
    rig.clearRecords();
    // Both -1 and 10 are ignored without any notification, and the balance stays at 1000.
    for (int n : {-1, 10}) {
        rig.s().onClickNumber(n);
        rig.click.begin();
    }
    EXPECT_EQ(rig.s().balance(), 1000);
    EXPECT_EQ(rig.notifications, 0);
}

TEST(Commands, DoubleNeedsMoreThanTwiceTheTotalAndDebitsTheTotalOnce)
{
    struct Row
    {
        const char *name;
        qint64 stake; // on number 8; 0 for an empty ledger
        qint64 balanceAfterStake;
        bool doubled;
        bool lowBalance;
    };
    // Doubling needs balance > 2 * total, strictly. Total 100 with balance 200 is refused, while
    // 201 is doubled and debited once, to 101. An empty ledger passes whenever the balance is
    // positive, since 50 > 0, and changes nothing. At balance 0 it is refused because 0 > 0 is
    // false.
    const std::vector<Row> rows = {
        {"total 100, balance 200: refused", 100, 200, false, true},
        {"total 100, balance 201: doubled", 100, 201, true, false},
        {"empty ledger, positive balance: nothing changes, no message", 0, 50, true, false},
        {"empty ledger, balance 0: refused", 0, 0, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The start balance includes the stake, so after staking the balance equals
        // balanceAfterStake.
        Started rig(row.stake + row.balanceAfterStake);
        if (row.stake)
            rig.stake(8, row.stake);
        rig.clearRecords();
        rig.s().clickOnDouble();
        rig.click.begin();
        EXPECT_EQ(rig.notifications, 1);
        EXPECT_TRUE(rig.events().empty()) << "doubling sends no live report";
        if (row.doubled) {
            EXPECT_EQ(rig.s().bets()[8], 2 * row.stake);
            EXPECT_EQ(rig.s().betTotal(), 2 * row.stake);
            EXPECT_EQ(rig.s().balance(), row.balanceAfterStake - row.stake);
        } else {
            EXPECT_EQ(rig.s().bets()[8], row.stake);
            EXPECT_EQ(rig.s().balance(), row.balanceAfterStake);
        }
        EXPECT_EQ(rig.s().notice() == QStringLiteral("Low Balance."), row.lowBalance);
    }
}

TEST(Commands, DoubleOfAHugeTotalIsRefusedInsteadOfOverflowing)
{
    // Balance is 2^63-1 and the chip is 2^62, so after the tap the balance is 2^62-1. Doubling
    // would need a total of 2^63, which overflows qint64. The command must refuse it with Low
    // Balance and leave the total and balance as they were.
    Started rig(std::numeric_limits<qint64>::max());
    rig.s().onChangeCoin(std::numeric_limits<qint64>::max() / 2 + 1);
    rig.click.begin();
    rig.s().onClickNumber(1);
    rig.click.begin();
    ASSERT_EQ(rig.s().betTotal(), std::numeric_limits<qint64>::max() / 2 + 1);
    const qint64 balance = rig.s().balance();
    rig.s().clickOnDouble();
    rig.click.begin();
    EXPECT_EQ(rig.s().betTotal(), std::numeric_limits<qint64>::max() / 2 + 1);
    EXPECT_EQ(rig.s().balance(), balance);
    EXPECT_EQ(rig.s().notice(), QStringLiteral("Low Balance."));
}

TEST(Commands, CancelCreditsTheStakesBackReportsThemThenClears)
{
    Started rig(1000);
    rig.stake(3, 50);
    rig.stake(7, 25);
    rig.s().confirmBet();
    rig.push(R"(42["confirmBetReply",{"tickets":["T1"]}])");
    // Tick 53 starts a new round and tick 40 reopens betting. The first round's 75 stays debited
    // and becomes the previous round.
    rig.timer(53); // a new round: clears confirmation and ticket, keeps the balance
    rig.timer(40);
    rig.stake(1, 100);
    rig.clearRecords();

    rig.s().onClickedCancel();
    rig.click.begin();
    // Only the open 100 on number 1 is credited back, giving 925. The live report sent just before
    // clearing still shows that 100.
    EXPECT_EQ(rig.s().balance(), 1000 - 75);
    EXPECT_EQ(rig.s().bets(), (std::array<qint64, 10>{}));
    EXPECT_EQ(rig.s().betTotal(), 0);
    EXPECT_EQ(rig.events(), std::vector<std::string>{liveBetFrame(ledger({{1, 100}}))});
    EXPECT_EQ(rig.notifications, 1);
    EXPECT_FALSE(rig.s().betConfirmed());
    EXPECT_TRUE(rig.s().ticketId().isEmpty());
    // Cancel clears the board but keeps prevBets, so repeat stays available.
    EXPECT_EQ(rig.s().prevBets(), ledger({{3, 50}, {7, 25}})) << "cancel keeps the previous round";
}

TEST(Commands, CancelIsIgnoredOnceConfirmed)
{
    Started rig(1000);
    rig.stake(3, 50);
    rig.s().confirmBet();
    rig.clearRecords();
    rig.s().onClickedCancel();
    rig.click.begin();
    EXPECT_EQ(rig.s().betTotal(), 50);
    EXPECT_EQ(rig.s().balance(), 950);
    EXPECT_EQ(rig.notifications, 0);
}

// Round one stakes 50 on 3 and 10 twice on 7, a total of 70, and confirms it. Ticks 53 and 45
// start and reopen the next round.
TEST(Commands, RepeatStakesThePreviousRoundOnceWithTenNotifications)
{
    Started rig(1000);
    rig.stake(3, 50);
    rig.stake(7, 10);
    rig.stake(7, 10);
    rig.s().confirmBet();
    rig.timer(53);
    rig.timer(45);
    rig.clearRecords();

    rig.s().setPrevBetValues();
    EXPECT_EQ(rig.click.requests().back(), kClear);
    rig.click.begin();
    EXPECT_EQ(rig.notifications, 10);
    EXPECT_EQ(rig.s().bets(), ledger({{3, 50}, {7, 20}}));
    EXPECT_EQ(rig.s().betTotal(), 70);
    // 1000 minus round one's 70, which was not credited at tick 53, minus the repeated 70, gives
    // 860.
    EXPECT_EQ(rig.s().balance(), 1000 - 70 - 70) << "the first round's stakes were cleared at 53 without credit";
    // Repeat empties prevBets, so a second repeat in the same round has nothing to stake.
    EXPECT_EQ(rig.s().prevBets(), (std::array<qint64, 10>{}));
    EXPECT_TRUE(rig.events().empty()) << "repeat sends no live report";

    // A second press is refused until the next confirmation.
    rig.s().onClickedCancel();
    rig.click.begin();
    rig.timers->runLater(); // the confirmation's notice has had its 3 seconds
    rig.clearRecords();
    rig.s().setPrevBetValues();
    rig.click.begin();
    EXPECT_EQ(rig.s().betTotal(), 0);
    EXPECT_EQ(rig.s().notice(), QStringLiteral("Previous bet amount is more than your current balance."));
    EXPECT_EQ(rig.notifications, 1);
}

TEST(Commands, RepeatIsRefusedWithItsTextForEveryReason)
{
    struct Row
    {
        const char *name;
        std::function<void(SessionRig &)> arrange;
    };
    // Six different causes, from no previous stakes through a pending win to a balance of 9 below
    // the previous total of 10, all give the same notice text and leave bets and balance
    // untouched.
    const std::vector<Row> rows = {
        {"no previous stakes", [](SessionRig &) {}},
        {"a round without stakes was confirmed", [](SessionRig &r) { r.s().confirmBet(); }},
        {"a stake on the board",
         [](SessionRig &r) {
             r.stake(1, 10);
             r.s().confirmBet();
             r.timer(53);
             r.timer(40);
             r.stake(2, 1);
         }},
        {"betting closed",
         [](SessionRig &r) {
             r.stake(1, 10);
             r.s().confirmBet();
             r.timer(53);
         }},
        {"a win pending",
         [](SessionRig &r) {
             r.stake(1, 10);
             r.s().confirmBet();
             r.s().claimTicket();
             r.push(R"(42["claimTicket",{"success":true,"winAmt":40}])");
             r.timer(53);
             r.timer(40);
         }},
        {"balance below the previous total",
         [](SessionRig &r) {
             r.stake(1, 10);
             r.s().confirmBet();
             r.timer(53);
             r.timer(40);
             r.setBalance(9);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Started rig(1000);
        row.arrange(rig);
        // Sets a notice and then runs the pending timers, so any notice left over from the setup
        // has gone. The refusal's own notice is then the only notification counted.
        rig.s().onMessageChange(QStringLiteral("x"));
        rig.timers->runLater(); // let any earlier notice go
        const auto bets = rig.s().bets();
        const auto balance = rig.s().balance();
        rig.clearRecords();
        rig.s().setPrevBetValues();
        rig.click.begin();
        EXPECT_EQ(rig.s().notice(), QStringLiteral("Previous bet amount is more than your current balance."));
        EXPECT_EQ(rig.s().bets(), bets);
        EXPECT_EQ(rig.s().balance(), balance);
        EXPECT_EQ(rig.notifications, 1) << "only the notice notifies";
    }
}

TEST(Commands, ChipChoiceAndBinWorkInEveryStateAndNotifyOnce)
{
    // Tick 5 closes betting and confirmBet follows. Chip choice and bin must still work in this
    // state, with one notification each and no frames.
    Started rig;
    rig.timer(5);
    rig.s().confirmBet();
    rig.clearRecords();
    rig.s().onChangeCoin(5000);
    rig.click.begin();
    EXPECT_EQ(rig.s().selectedChip(), 5000);
    rig.s().clickOnDustBin();
    rig.click.begin();
    EXPECT_EQ(rig.s().selectedChip(), 0);
    EXPECT_EQ(rig.notifications, 2);
    EXPECT_TRUE(rig.events().empty());
}

TEST(Commands, ASupersededSoundCompletesBothWaitsWithTheNewestOutcome)
{
    Started rig;
    // Two taps share one click sound. Beginning it completes both waits, so each tap stakes the
    // start-up chip of 1.
    rig.s().onClickNumber(1);
    rig.s().onClickNumber(2);
    rig.click.begin();
    EXPECT_EQ(rig.s().bets(), ledger({{1, 1}, {2, 1}}));
}

TEST(ExitFlow, LeavesOnlyWhileBettingIsOpenAndNothingIsConfirmed)
{
    struct Row
    {
        const char *name;
        std::function<void(SessionRig &)> arrange;
        bool leaves;
    };
    const std::vector<Row> rows = {
        {"open", [](SessionRig &r) { r.timer(40); }, true},
        {"never ticked", [](SessionRig &) {}, true},
        {"betting closed", [](SessionRig &r) { r.timer(9); }, false},
        {"confirmed", [](SessionRig &r) { r.timer(40); r.s().confirmBet(); }, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Started rig(500);
        rig.stake(4, 25);
        row.arrange(rig);
        rig.clearRecords();
        int left = 0;
        QString balanceText;
        QString userText;
        // The callback gets the balance and user id as text and runs only once the clear sound has
        // begun.
        rig.s().showExitDialog([&](const QString &balance, const QString &userId) {
            ++left;
            balanceText = balance;
            userText = userId;
        });
        EXPECT_EQ(rig.click.requests().back(), kClear);
        EXPECT_EQ(left, 0);
        rig.click.begin();
        EXPECT_EQ(left, row.leaves ? 1 : 0);
        if (row.leaves) {
            // 500 minus the unconfirmed 25 on number 4. Leaving drops the stakes without credit.
            EXPECT_EQ(balanceText, QStringLiteral("475")) << "unconfirmed stakes are not added back";
            EXPECT_EQ(userText, QStringLiteral("1234"));
            EXPECT_EQ(rig.s().betTotal(), 0);
            // The last frame sent is expected to be this stop text, and no periodic timer may
            // remain afterwards.
            EXPECT_EQ(rig.net.latest().sent().back(), "41") << "the session was stopped";
            EXPECT_EQ(rig.timers->activePeriodic(), 0);
            EXPECT_EQ(rig.notifications, 1) << "the stakes' reset notifies";
        } else {
            EXPECT_EQ(rig.s().betTotal(), 25);
            EXPECT_TRUE(rig.net.latest().live());
            EXPECT_EQ(rig.timers->activePeriodic(), 1);
            EXPECT_EQ(rig.notifications, 0);
        }
    }
}

TEST(ExitFlow, NoSoundNoExitAndANeverStartedSessionLeavesWithAnEmptyUserId)
{
    // A rig that was never started: a failed sound prevents the exit, and a begun one leaves with
    // an empty user id.
    SessionRig rig;
    int left = 0;
    QString userText = QStringLiteral("unset");
    auto leave = [&](const QString &, const QString &userId) {
        ++left;
        userText = userId;
    };
    rig.s().showExitDialog(leave);
    rig.click.fail();
    EXPECT_EQ(left, 0);

    rig.s().showExitDialog(leave);
    rig.click.begin();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(userText, QString());
}
