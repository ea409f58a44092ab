// The game screen's panels over a session driven through its link: what each
// panel shows for a state of the session, and what a real tap on it reaches.

#include "green_game/screen/game_rig.h"
#include "green_game/widgets/betting_numbers.h"
#include "green_game/widgets/betting_options.h"
#include "green_game/widgets/first_expanded.h"
#include "green_game/widgets/last_ten_data.h"
#include "green_game/widgets/third_expanded.h"
#include "green_game/widgets/top_expanded.h"

#include <gtest/gtest.h>

#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace {

using kivtest::GameRig;

// Builds a getLastWinnersReply frame with one {winner, xvalue} object per pair. Both strings are
// pasted in as raw JSON, so "7" becomes a number, "\"2\"" a string and "null" a null; {{"7","2"}}
// gives 42["getLastWinnersReply",{"data":[{"winner":7,"xvalue":2}]}].
std::string resultsFrame(const std::vector<std::pair<std::string, std::string>> &records)
{
    std::string data;
    for (const auto &[winner, xvalue] : records) {
        // The comma goes only between objects; an empty list gives "data":[].
        if (!data.empty())
            data += ",";
        data += "{\"winner\":" + winner + ",\"xvalue\":" + xvalue + "}";
    }
    return "42[\"getLastWinnersReply\",{\"data\":[" + data + "]}]";
}

class PanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen = rig.openGame();
        // Every test starts from a joined session; the panel pointers are taken only after that.
        ASSERT_TRUE(rig.joinAfterStart(0));
        top = screen->topBar();
        right = screen->rightPanel();
        chips = screen->chipRack();
        numbers = screen->numberRow();
        bar = screen->actionBar();
    }

    void click(QWidget *widget, QPoint at = {})
    {
        ASSERT_NE(widget, nullptr);
        // A null point (the default) means the widget's centre; mouseClick presses and releases
        // there.
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    }

    // Places a stake with the chip in hand, starting each tap's sound.
    void stake(int number, qint64 chip)
    {
        // Without the two begin calls neither the chip nor the stake would change, as the tap
        // tests below show.
        rig.session().onChangeCoin(chip);
        rig.click.begin();
        rig.session().onClickNumber(number);
        rig.click.begin();
    }

    // A round with a stake on `number`, confirmed at 10, claimed at 55 with
    // the server's win of `amount`; the clock stops at 55 (stakes still on).
    void winRound(int number, qint64 chip, qint64 amount)
    {
        rig.timer(40);
        stake(number, chip);
        rig.timer(10);
        // The countdown sound has to begin before the round confirms at 10.
        rig.countdown.begin();
        rig.timer(55);
        rig.push("42[\"claimTicket\",{\"success\":true,\"winAmt\":" + std::to_string(amount) + "}]");
    }

    std::vector<int> numbersWithWinnerAnimation() const
    {
        std::vector<int> out;
        for (int n = 0; n < 10; ++n)
            if (numbers->button(n)->showsWinnerAnimation())
                out.push_back(n);
        return out;
    }

    GameRig rig;
    // All are null until SetUp fills them from the opened screen.
    kiv::KivTargetTimer *screen = nullptr;
    kiv::TopExpanded *top = nullptr;
    kiv::ThirdExpanded *right = nullptr;
    kiv::FirstExpanded *chips = nullptr;
    kiv::BettingNumbers *numbers = nullptr;
    kiv::BettingOptions *bar = nullptr;
};

TEST_F(PanelsTest, FreshSessionShowsInitialFields)
{
    // The badge is "KIV " followed by the stored user id, 1234 in this rig.
    EXPECT_EQ(right->badgeText(), QStringLiteral("KIV 1234"));
    EXPECT_EQ(right->noticeText(), kiv::KivTimerProvider::defaultNotice());
    EXPECT_FALSE(right->winnerShown());
    EXPECT_EQ(right->timerBox()->secondsText(), QStringLiteral("0"));
    EXPECT_FALSE(right->timerBox()->animationShown());
    for (int column = 0; column < 10; ++column) {
        EXPECT_EQ(right->strip()->numberCell(column)->shownText(), QStringLiteral("0"));
        EXPECT_EQ(right->strip()->multiplierCell(column)->shownText(), QStringLiteral("Normal"));
        EXPECT_TRUE(right->strip()->multiplierCell(column)->shownPicture().isEmpty());
    }
    // Chip 1 is in hand at the start.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(chips->chip(i)->isGlowing(), kiv::FirstExpanded::kChipValues[std::size_t(i)] == 1) << i;
    for (int n = 0; n < 10; ++n) {
        EXPECT_TRUE(numbers->button(n)->showsGreenPicture());
        EXPECT_FALSE(numbers->button(n)->showsWinnerAnimation());
        EXPECT_TRUE(numbers->button(n)->stakeText().isEmpty());
    }
    // With no stakes and no win, the main button reads PREV and is dead and red.
    EXPECT_EQ(bar->mainButton()->label(), QStringLiteral("PREV"));
    EXPECT_FALSE(bar->mainButton()->isLive());
    EXPECT_TRUE(bar->mainButton()->showsRedPicture());
    EXPECT_EQ(bar->balanceValue()->value(), QStringLiteral("0"));
    EXPECT_EQ(bar->clearButton()->label(), QStringLiteral("CLEAR"));
    EXPECT_EQ(bar->doubleButton()->label(), QStringLiteral("DOUBLE"));
}

TEST_F(PanelsTest, BadgeWithoutUserIdIsKivAlone)
{
    GameRig fresh;
    // The store is emptied before the screen opens, so no user id is found.
    fresh.store.clear();
    auto *game = fresh.openGame();
    QCoreApplication::processEvents();
    EXPECT_EQ(game->rightPanel()->badgeText(), QStringLiteral("KIV "));
}

TEST_F(PanelsTest, TitleBlinksWithTheSession)
{
    // The only periodic timer is the title blink; each tick flips upperTitleShown, so two ticks
    // restore it.
    ASSERT_EQ(rig.timers->activePeriodic(), 1);
    const bool before = top->upperTitleShown();
    rig.timers->tick();
    EXPECT_NE(top->upperTitleShown(), before);
    rig.timers->tick();
    EXPECT_EQ(top->upperTitleShown(), before);
}

// The round clock's values against what the right panel and the number row show.
TEST_F(PanelsTest, ClockPhasesDriveTimerAnimationAndWinnerMarks)
{
    // The history has 7 as its latest winner, followed by the live winner 7 at x2.
    rig.push(resultsFrame({{"7", "2"}, {"3", "0"}}));
    rig.push(R"(42["greenChakriWinner",{"winner":7,"xValue":2}])");

    struct Phase
    {
        qint64 seconds;
        bool timerAnimation;
        bool winner;
    };
    // The winner mark shows at 51, 45 and 31 but not at 52 or 30. The timer animation shows at 10,
    // 8 and 6 only. At -1 and 100 the seconds text appears but no mark does.
    const Phase phases[] = {
        {52, false, false}, {51, false, true}, {45, false, true}, {31, false, true}, {30, false, false},
        {11, false, false}, {10, true, false}, {9, false, false},  {8, true, false},  {7, false, false},
        {6, true, false},   {5, false, false}, {4, false, false},  {-1, false, false}, {100, false, false},
    };
    for (const Phase &phase : phases) {
        rig.timer(phase.seconds);
        if (phase.seconds == 10)
            rig.countdown.begin();
        SCOPED_TRACE(phase.seconds);
        EXPECT_EQ(right->timerBox()->secondsText(), QString::number(phase.seconds));
        EXPECT_EQ(right->timerBox()->animationShown(), phase.timerAnimation);
        EXPECT_EQ(right->winnerShown(), phase.winner);
        EXPECT_EQ(right->winnerPicturePath(),
                  phase.winner ? QStringLiteral("assets/green_game/lastwin/last win 7.png") : QString());
        EXPECT_EQ(numbersWithWinnerAnimation(), phase.winner ? std::vector<int>{7} : std::vector<int>{});
        // Button 7 trades its green picture for the winner animation while marked; 3, which is
        // only in the history, stays green.
        EXPECT_EQ(numbers->button(7)->showsGreenPicture(), !phase.winner);
        EXPECT_TRUE(numbers->button(3)->showsGreenPicture());
    }
}

TEST_F(PanelsTest, WinnerTextsThatAreNoSingleNumberMarkNoButton)
{
    rig.timer(45);
    // An empty string, 10 (outside 0 to 9) and 7.0 (not an integer) mark no button; the text "0"
    // does mark button 0.
    for (const char *frame : {R"(42["greenChakriWinner",{"winner":"","xValue":2}])",
                              R"(42["greenChakriWinner",{"winner":10,"xValue":2}])",
                              R"(42["greenChakriWinner",{"winner":7.0,"xValue":2}])"}) {
        rig.push(frame);
        SCOPED_TRACE(frame);
        EXPECT_TRUE(numbersWithWinnerAnimation().empty());
        for (int n = 0; n < 10; ++n)
            EXPECT_TRUE(numbers->button(n)->showsGreenPicture());
    }
    rig.push(R"(42["greenChakriWinner",{"winner":"0","xValue":4}])");
    EXPECT_EQ(numbersWithWinnerAnimation(), std::vector<int>{0});
}

TEST_F(PanelsTest, StripRunsFromOldestAtLeftToLatestAtRight)
{
    // Ten entries with winners 0 to 9, whose multipliers cover numbers, a float, a null and a
    // string.
    rig.push(resultsFrame({{"0", "2"}, {"1", "4"}, {"2", "0"}, {"3", "2.0"}, {"4", "3"},
                           {"5", "null"}, {"6", "\"2\""}, {"7", "1"}, {"8", "4"}, {"9", "2"}}));
    const auto *strip = right->strip();
    // Column c shows the winner of entry 9 - c, so column 0 shows 9.
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(strip->numberCell(column)->shownText(), QString::number(9 - column)) << column;
    // Column 9 is entry 0 ("2"), column 8 entry 1 ("4"), ...
    EXPECT_EQ(strip->multiplierCell(9)->shownPicture(), QStringLiteral("assets/green_game/options/2xa.png"));
    EXPECT_EQ(strip->multiplierCell(8)->shownPicture(), QStringLiteral("assets/green_game/options/4xa.png"));
    EXPECT_EQ(strip->multiplierCell(7)->shownText(), QStringLiteral("Normal")); // "0"
    EXPECT_EQ(strip->multiplierCell(6)->shownText(), QStringLiteral("Normal")); // "2.0" is not "2"
    EXPECT_EQ(strip->multiplierCell(5)->shownText(), QStringLiteral("Normal")); // "3"
    EXPECT_EQ(strip->multiplierCell(4)->shownText(), QStringLiteral("Normal")); // null gives "0"
    // Entry 6's quoted "2" gets the same picture as the number 2.
    EXPECT_EQ(strip->multiplierCell(3)->shownPicture(), QStringLiteral("assets/green_game/options/2xa.png"));
    EXPECT_EQ(strip->multiplierCell(1)->shownPicture(), QStringLiteral("assets/green_game/options/4xa.png"));
}

TEST_F(PanelsTest, ShortAndEmptyHistoriesShowDashesAndNoWinnerPicture)
{
    rig.timer(45);
    // Three entries fill columns 9, 8 and 7 with 5, 6 and 7, and the winner picture comes from
    // entry 0.
    rig.push(resultsFrame({{"5", "2"}, {"6", "0"}, {"7", "4"}}));
    const auto *strip = right->strip();
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(strip->numberCell(column)->shownText(), QStringLiteral("-")) << column;
        EXPECT_TRUE(strip->multiplierCell(column)->shownText().isEmpty()) << column;
        EXPECT_TRUE(strip->multiplierCell(column)->shownPicture().isEmpty()) << column;
    }
    EXPECT_EQ(strip->numberCell(9)->shownText(), QStringLiteral("5"));
    EXPECT_EQ(strip->numberCell(7)->shownText(), QStringLiteral("7"));
    EXPECT_EQ(right->winnerPicturePath(), QStringLiteral("assets/green_game/lastwin/last win 5.png"));
    // 5 has a picture, so it is not drawn as text.
    EXPECT_FALSE(right->winnerDrawnAsText());

    // An empty list: nothing notifies, the next notification shows it.
    rig.push(resultsFrame({}));
    rig.timer(44);
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(strip->numberCell(column)->shownText(), QStringLiteral("-"));
    // The winner stays shown, but its picture path is empty.
    EXPECT_TRUE(right->winnerShown());
    EXPECT_TRUE(right->winnerPicturePath().isEmpty());
}

TEST_F(PanelsTest, WinnerWithoutPictureIsDrawnAsText)
{
    rig.timer(45);
    // 12 is not a button number; the path is still built, but the winner is drawn as text.
    rig.push(resultsFrame({{"12", "2"}}));
    EXPECT_EQ(right->winnerPicturePath(), QStringLiteral("assets/green_game/lastwin/last win 12.png"));
    EXPECT_TRUE(right->winnerDrawnAsText());
}

TEST_F(PanelsTest, StakesAndMainButtonFollowTheLedger)
{
    rig.setBalance(1000);
    rig.timer(40);
    // 50 + 10 + 10 = 70 is taken from 1000, leaving 930; the two 10 chips on 7 add up to 20.
    stake(3, 50);
    stake(7, 10);
    stake(7, 10);
    EXPECT_EQ(numbers->button(3)->stakeText(), QStringLiteral("50"));
    EXPECT_EQ(numbers->button(7)->stakeText(), QStringLiteral("20"));
    EXPECT_TRUE(numbers->button(0)->stakeText().isEmpty());
    EXPECT_EQ(bar->balanceValue()->value(), QStringLiteral("930"));
    EXPECT_EQ(bar->totalBetValue()->value(), QStringLiteral("70"));
    EXPECT_EQ(bar->winValue()->value(), QStringLiteral("0"));

    auto *main = bar->mainButton();
    EXPECT_EQ(main->label(), QStringLiteral("BET OK"));
    EXPECT_TRUE(main->isLive());
    EXPECT_TRUE(main->showsAnimation());
    EXPECT_FALSE(main->showsRedPicture());
    EXPECT_FALSE(bar->clearButton()->isLive());
    EXPECT_TRUE(bar->clearButton()->showsRedPicture());

    // Confirmed at 10: red picture, no animation, lifted.
    rig.timer(10);
    rig.countdown.begin();
    EXPECT_TRUE(rig.session().betConfirmed());
    EXPECT_EQ(main->label(), QStringLiteral("BET OK"));
    EXPECT_FALSE(main->isLive());
    EXPECT_FALSE(main->showsAnimation());
    EXPECT_TRUE(main->showsRedPicture());

    // A win to take while the stakes are still on the board reads BET OK.
    rig.timer(55);
    // A successful claimTicket sets the win to 250, while the label stays BET OK.
    rig.push(R"(42["claimTicket",{"success":true,"winAmt":250}])");
    EXPECT_EQ(main->label(), QStringLiteral("BET OK"));
    EXPECT_EQ(bar->winValue()->value(), QStringLiteral("250"));

    // Stakes cleared at 53 with the win pending: TAKE, live, no red picture
    // (the reset cleared the confirmation).
    rig.timer(53);
    EXPECT_EQ(main->label(), QStringLiteral("TAKE"));
    EXPECT_TRUE(main->isLive());
    EXPECT_TRUE(main->showsAnimation());
    EXPECT_FALSE(main->showsRedPicture());
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(numbers->button(n)->stakeText().isEmpty());
}

TEST_F(PanelsTest, TakeWhileConfirmedShowsAnimationAndRedPicture)
{
    rig.setBalance(1000);
    // Wins 90 on 5; the stakes clear at 53, then a round with no stakes confirms at 10.
    winRound(5, 10, 90);
    rig.timer(53);
    rig.timer(10); // confirms a round without stakes
    rig.countdown.begin();
    ASSERT_TRUE(rig.session().betConfirmed());
    auto *main = bar->mainButton();
    EXPECT_EQ(main->label(), QStringLiteral("TAKE"));
    EXPECT_TRUE(main->isLive());
    EXPECT_TRUE(main->showsAnimation());
    EXPECT_TRUE(main->showsRedPicture());
}

TEST_F(PanelsTest, NoticeLineShowsTheSessionNotice)
{
    rig.timer(40);
    // The 5000 chip exceeds the balance, which is 0 in a fresh rig.
    rig.session().onChangeCoin(5000);
    rig.click.begin();
    rig.session().onClickNumber(4); // balance 0: refused
    rig.click.begin();
    EXPECT_EQ(right->noticeText(), QStringLiteral("Low Balance."));
}

// ---- Repaints ----------------------------------------------------------------

// Records which widgets paint.
class PaintLog final : public QObject
{
public:
    // Watches the root and every descendant that exists now; widgets added later are not watched.
    explicit PaintLog(QWidget *root)
    {
        root->installEventFilter(this);
        for (QWidget *widget : root->findChildren<QWidget *>())
            widget->installEventFilter(this);
    }
    std::set<QString> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted.insert(QString::fromLatin1(watched->metaObject()->className()));
        // Returning false lets each paint go ahead.
        return false;
    }
};

// Sends the queued update requests now, so paints happen before the log is read.
void flushPaints()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

TEST_F(PanelsTest, NotificationsRepaintOnlyWhatChanged)
{
    rig.timer(40);
    flushPaints();
    // The log is made after the first flush, so paints from before it are not counted.
    PaintLog log(screen);

    rig.timers->tick(); // the blink: only the title
    flushPaints();
    EXPECT_EQ(log.painted, (std::set<QString>{QStringLiteral("kiv::KivTargetTimer"), QStringLiteral("kiv::TopExpanded")}));

    log.painted.clear();
    rig.timer(39); // the seconds text only
    flushPaints();
    EXPECT_EQ(log.painted.count(QStringLiteral("kiv::betting_numbers::CoinWidget")), 0u);
    EXPECT_EQ(log.painted.count(QStringLiteral("kiv::first_expanded::CoinWidget")), 0u);
    EXPECT_EQ(log.painted.count(QStringLiteral("kiv::LastDataNumbers2")), 0u);
    EXPECT_EQ(log.painted.count(QStringLiteral("kiv::TopExpanded")), 0u);
    EXPECT_EQ(log.painted.count(QStringLiteral("kiv::third_expanded::TimerBox")), 1u);

    log.painted.clear();
    // The same value again repaints nothing.
    rig.timer(39); // nothing shown changes
    flushPaints();
    EXPECT_TRUE(log.painted.empty()) << log.painted.size();
}

// ---- Real taps ---------------------------------------------------------------

TEST_F(PanelsTest, ChipAndBinTapsActOnceTheSoundHasBegun)
{
    // Index 4 of the rack holds the 100 chip.
    auto *chip100 = chips->chip(4);
    ASSERT_EQ(chip100->value(), 100);
    click(chip100);
    ASSERT_EQ(rig.click.requests().back(), rig.session().coinSound());
    EXPECT_EQ(rig.session().selectedChip(), 1); // not before the sound
    rig.click.begin();
    EXPECT_EQ(rig.session().selectedChip(), 100);
    EXPECT_TRUE(chip100->isGlowing());
    EXPECT_FALSE(chips->chip(0)->isGlowing());

    // The bin empties the hand, so the selected chip becomes 0.
    click(chips->bin());
    rig.click.begin();
    EXPECT_EQ(rig.session().selectedChip(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(chips->chip(i)->isGlowing());

    // A sound that cannot start: nothing changes.
    click(chips->chip(7));
    // fail reports that the sound could not start, so chip 7 is never taken.
    rig.click.fail();
    EXPECT_EQ(rig.session().selectedChip(), 0);
}

TEST_F(PanelsTest, NumberTapStakesAndReportsLiveStakes)
{
    rig.setBalance(500);
    rig.timer(40);
    click(chips->chip(1)); // 10
    rig.click.begin();
    // mark is the count of frames sent so far; eventsSince returns only frames sent after it.
    const std::size_t mark = rig.sentCount();
    click(numbers->button(3));
    EXPECT_TRUE(rig.eventsSince(mark).empty());
    rig.click.begin();
    EXPECT_EQ(rig.session().bets()[3], 10);
    EXPECT_EQ(numbers->button(3)->stakeText(), QStringLiteral("10"));
    const auto events = rig.eventsSince(mark);
    ASSERT_EQ(events.size(), 1u);
    // showLiveBet lists all ten numbers, bet1 to bet9 then bet0, with the only stake on 3.
    EXPECT_EQ(events[0], R"(42["showLiveBet",{"bet1":0,"bet2":0,"bet3":10,"bet4":0,"bet5":0,"bet6":0,"bet7":0,"bet8":0,"bet9":0,"bet0":0}])");

    // A press that leaves the button before release is no tap.
    QTest::mousePress(numbers->button(5), Qt::LeftButton, {}, numbers->button(5)->rect().center());
    // The release lands outside the button, so no sound is requested.
    QTest::mouseRelease(numbers->button(5), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(rig.click.pending(), 0u);
}

TEST_F(PanelsTest, BetOkConfirmsAtOnceThenPlaysTheSound)
{
    rig.setBalance(1000);
    rig.timer(40);
    stake(3, 50);
    const std::size_t mark = rig.sentCount();
    const std::size_t soundsBefore = rig.click.requests().size();
    click(bar->mainButton());
    const auto events = rig.eventsSince(mark);
    ASSERT_EQ(events.size(), 1u);
    // confirmBet goes out at once, before any sound, with start point 1000 and end point 950 after
    // the 50 stake; the rest of the payload is not checked.
    EXPECT_EQ(events[0].rfind(R"(42["confirmBet",{"userId":"1234","startPoint":1000,"endPoint":950,)", 0), 0u)
        << events[0];
    EXPECT_TRUE(rig.session().betConfirmed());
    ASSERT_EQ(rig.click.requests().size(), soundsBefore + 1);
    EXPECT_EQ(rig.click.requests().back(), rig.session().clearSound());
    rig.click.begin();

    // Pressed again once confirmed: only the sound.
    const std::size_t mark2 = rig.sentCount();
    click(bar->mainButton());
    EXPECT_TRUE(rig.eventsSince(mark2).empty());
    // Once confirmed, a second press only requests the sound.
    EXPECT_EQ(rig.click.requests().size(), soundsBefore + 2);
}

TEST_F(PanelsTest, BetOkWhileBettingClosedOnlyPlaysTheSound)
{
    rig.setBalance(1000);
    rig.timer(40);
    stake(2, 10);
    // At 9 betting is closed, so the press sends nothing and does not confirm.
    rig.timer(9);
    const std::size_t mark = rig.sentCount();
    click(bar->mainButton());
    EXPECT_TRUE(rig.eventsSince(mark).empty());
    EXPECT_FALSE(rig.session().betConfirmed());
    EXPECT_EQ(rig.click.requests().back(), rig.session().clearSound());
}

TEST_F(PanelsTest, TakeAsksForTheBalanceThenPlaysTheSound)
{
    rig.setBalance(1000);
    winRound(2, 10, 250);
    rig.timer(53);
    ASSERT_EQ(bar->mainButton()->label(), QStringLiteral("TAKE"));
    const std::size_t mark = rig.sentCount();
    click(bar->mainButton());
    // TAKE asks for the balance with the user id. When 1250 (1000 + 250) arrives, the win resets
    // to 0 and the label returns to PREV.
    EXPECT_EQ(rig.eventsSince(mark), std::vector<std::string>{R"(42["userBalance","1234"])"});
    EXPECT_EQ(rig.click.requests().back(), rig.session().clearSound());
    rig.setBalance(1250);
    EXPECT_EQ(bar->mainButton()->label(), QStringLiteral("PREV"));
    EXPECT_EQ(bar->balanceValue()->value(), QStringLiteral("1250"));
    EXPECT_EQ(bar->winValue()->value(), QStringLiteral("0"));
}

TEST_F(PanelsTest, PrevRepeatsTheLastConfirmedStakes)
{
    rig.setBalance(1000);
    rig.timer(40);
    stake(4, 25);
    rig.timer(10);
    rig.countdown.begin();
    rig.timer(53); // cleared, balance asked again
    // 1000 less the 25 staked.
    rig.setBalance(975);
    rig.timer(50);
    ASSERT_EQ(bar->mainButton()->label(), QStringLiteral("PREV"));
    click(bar->mainButton());
    EXPECT_EQ(rig.session().bets()[4], 0); // waits for its sound
    EXPECT_EQ(rig.click.requests().back(), rig.session().clearSound());
    rig.click.begin();
    // PREV puts back the 25 on 4, which turns the button to BET OK.
    EXPECT_EQ(rig.session().bets()[4], 25);
    EXPECT_EQ(numbers->button(4)->stakeText(), QStringLiteral("25"));
    EXPECT_EQ(bar->mainButton()->label(), QStringLiteral("BET OK"));
}

TEST_F(PanelsTest, ClearAndDoubleReachTheirCommands)
{
    rig.setBalance(1000);
    rig.timer(40);
    stake(1, 100);
    // DOUBLE waits for its sound, then 100 becomes 200, leaving 1000 - 200 = 800.
    click(bar->doubleButton());
    EXPECT_EQ(rig.session().bets()[1], 100);
    rig.click.begin();
    EXPECT_EQ(rig.session().bets()[1], 200);
    EXPECT_EQ(numbers->button(1)->stakeText(), QStringLiteral("200"));
    EXPECT_EQ(bar->balanceValue()->value(), QStringLiteral("800"));

    const std::size_t mark = rig.sentCount();
    click(bar->clearButton());
    EXPECT_EQ(rig.session().betTotal(), 200);
    EXPECT_TRUE(rig.eventsSince(mark).empty());
    rig.click.begin();
    EXPECT_EQ(rig.session().betTotal(), 0);
    EXPECT_EQ(bar->balanceValue()->value(), QStringLiteral("1000"));
    EXPECT_TRUE(numbers->button(1)->stakeText().isEmpty());
    const auto events = rig.eventsSince(mark);
    ASSERT_EQ(events.size(), 1u);
    // The frame sent on clearing carries the stakes as they were before, 200 on 1.
    EXPECT_NE(events[0].find("\"bet1\":200"), std::string::npos);
}

TEST_F(PanelsTest, InertTopButtonDoesNothing)
{
    const std::size_t sounds = rig.click.requests().size();
    // The press requests no sound, and the stack depth stays at 2.
    click(top->inertButton());
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.click.requests().size(), sounds);
    EXPECT_EQ(rig.stack->depth(), 2);
}

} // namespace
