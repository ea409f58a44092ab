// What the session puts on the wire, and what it does with the server's replies,
// bad ones included.

#include "green_game/service/session_rig.h"

#include <gtest/gtest.h>

#include <limits>

using kivtest::SessionRig;

namespace {

// Captures every session value a reply handler may change. A row then states its expectation by
// editing a copy taken before the push, and the whole snapshot is compared at once.
struct Snapshot
{
    qint64 balance;
    qint64 winAmount;
    qint64 betTotal;
    QString ticketId;
    bool ticketReceived;
    QStringList lastWinners;
    QStringList lastMultipliers;
    QString winner;
    QString xValue;
    qint64 roundSeconds;

    // Aggregate initialisation is positional, so the accessors must be listed in the same order as
    // the fields above.
    static Snapshot of(const kiv::KivTimerProvider &s)
    {
        return {s.balance(), s.winAmount(), s.betTotal(), s.ticketId(), s.ticketReceived(), s.lastWinners(),
                s.lastMultipliers(), s.winner(), s.xValue(), s.roundSeconds()};
    }
    // The defaulted equality compares member by member. The QStringList members compare element by
    // element, so order and count both matter.
    bool operator==(const Snapshot &) const = default;
};

// Google Test finds this through argument-dependent lookup to print a failing comparison. betTotal
// and roundSeconds are not printed, so a mismatch in only those fields shows two identical-looking
// lines.
void PrintTo(const Snapshot &s, std::ostream *os)
{
    *os << "balance " << s.balance << ", winAmount " << s.winAmount << ", ticketId "
        << s.ticketId.toStdString() << ", ticketReceived " << s.ticketReceived << ", lastWinners "
        << s.lastWinners.join(QLatin1Char(',')).toStdString() << ", lastMultipliers "
        << s.lastMultipliers.join(QLatin1Char(',')).toStdString() << ", winner " << s.winner.toStdString()
        << ", xValue " << s.xValue.toStdString();
}

// A started session with a balance, a stake, a pending confirmation and a
// pending claim, so that every reply handler is registered.
struct Armed : SessionRig
{
    // Order matters: the balance must come before the stake so the stake can be paid, and the
    // stake before confirmBet so a confirmation is sent. Then a winner arrives, its queued delayed
    // actions run, and the records are cleared so each row sees only its own frames and
    // notifications.
    Armed()
    {
        EXPECT_TRUE(start());
        setBalance(1000);
        stake(3, 50);
        s().confirmBet();
        s().claimTicket();
        push(R"(42["greenChakriWinner",{"winner":5,"xValue":2}])");
        timers->runLater();
        clearRecords();
    }
};

// Builds the exact confirmation text the session is expected to write. b is indexed by the number
// staked on, so {10, 0, …} puts 10 on bet0, and the keys run bet1…bet9 before bet0, as in the
// first Payloads test.
std::string confirmFrame(const std::string &userId, qint64 start, qint64 end, const std::string &drawTime,
                         qint64 total, const std::array<qint64, 10> &b)
{
    std::string s = R"(42["confirmBet",{"userId":")" + userId + R"(","startPoint":)" + std::to_string(start)
                    + R"(,"endPoint":)" + std::to_string(end) + R"(,"gameName":"KivTimer","gameId":1,"drawTime":")"
                    + drawTime + R"(","betTotal":)" + std::to_string(total);
    // Numbers 1 to 9 are written first; index 0 is appended after them below.
    for (int n = 1; n <= 9; ++n)
        s += ",\"bet" + std::to_string(n) + "\":" + std::to_string(b[static_cast<std::size_t>(n)]);
    s += ",\"bet0\":" + std::to_string(b[0]) + R"(,"advanceDraw":false,"advanceDrawTime":[]}])";
    return s;
}

} // namespace

// Two taps of 10 on 7 add up, so the stakes are 50 on 3 and 20 on 7: 1000 - 70 = 930 left.
TEST(Payloads, ConfirmationOfStakesOnThreeAndSeven)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    rig.setBalance(1000);
    rig.stake(3, 50);
    rig.stake(7, 10);
    rig.stake(7, 10);
    ASSERT_EQ(rig.s().balance(), 930);
    rig.clearRecords();

    // At 10 seconds the countdown sound is requested; once the test begins it, the confirmation
    // frame is expected on the link. startPoint is the balance before staking (1000) and endPoint
    // the balance after (930).
    rig.timer(10);
    rig.countdown.begin();
    const std::string expected =
        R"(42["confirmBet",{"userId":"1234","startPoint":1000,"endPoint":930,"gameName":"KivTimer","gameId":1,)"
        R"("drawTime":"01:05 PM","betTotal":70,"bet1":0,"bet2":0,"bet3":50,"bet4":0,"bet5":0,"bet6":0,)"
        R"("bet7":20,"bet8":0,"bet9":0,"bet0":0,"advanceDraw":false,"advanceDrawTime":[]}])";
    EXPECT_EQ(rig.events(), std::vector<std::string>{expected});
    // The notice carries betTotal, here 50 + 20 = 70.
    EXPECT_EQ(rig.s().notice(), QStringLiteral("Bet Accepted !! your bet amount is 70"));
    // prevBets keeps the stakes per number after confirmation: index 3 holds 50 and index 7 holds
    // 20.
    EXPECT_EQ(rig.s().prevBets()[3], 50);
    EXPECT_EQ(rig.s().prevBets()[7], 20);
}

// Each row is the clock time at confirmation and the expected draw time, which is the next whole
// minute on a zero-padded 12-hour clock. 13:04:59 gives 01:05 PM, 23:59:10 rolls to 12:00 AM,
// midnight gives 12:01 AM, and 11:59 gives 12:00 PM.
TEST(Payloads, DrawTimeIsOneMinuteAheadOnTheTwelveHourClockSecondsDropped)
{
    struct Row
    {
        QTime at;
        const char *drawTime;
    };
    const std::vector<Row> rows = {
        {QTime(13, 4, 59), "01:05 PM"}, {QTime(13, 59, 30), "02:00 PM"}, {QTime(23, 59, 10), "12:00 AM"},
        {QTime(0, 0, 0), "12:01 AM"},   {QTime(11, 59, 0), "12:00 PM"},  {QTime(9, 7, 59), "09:08 AM"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.at.toString().toStdString());
        SessionRig rig;
        ASSERT_TRUE(rig.start(QStringLiteral("u-9")));
        rig.setBalance(20);
        // The clock is set after staking and before confirmBet, so the draw time is taken from the
        // clock at confirmation.
        rig.stake(0, 10);
        *rig.now = QDateTime(QDate(2024, 5, 17), row.at);
        rig.clearRecords();
        rig.s().confirmBet();
        // A balance of 20 with 10 on 0 gives startPoint 20, endPoint 10, betTotal 10 and bet0 10.
        EXPECT_EQ(rig.events(),
                  std::vector<std::string>{confirmFrame("u-9", 20, 10, row.drawTime, 10, {10, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
    }
}

// With no stakes, confirmBet writes nothing but still marks the bet confirmed, and prevBets stays
// all zero.
TEST(Payloads, ConfirmationIsSentOnlyWithStakesAndUntilTheTicketArrives)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    rig.setBalance(100);
    rig.clearRecords();
    rig.s().confirmBet();
    EXPECT_TRUE(rig.events().empty()) << "nothing staked, nothing sent";
    EXPECT_TRUE(rig.s().betConfirmed());
    EXPECT_EQ(rig.s().prevBets(), (std::array<qint64, 10>{}));

    // The round is moved to 53 and then 40 before the stake is placed, and the queued delayed
    // actions are run, so the second confirmation below starts from a fresh round.
    rig.timer(53);
    rig.timer(40);
    rig.stake(2, 10);
    rig.timers->runLater();
    rig.clearRecords();
    rig.s().confirmBet();
    rig.s().confirmBet();
    // Without a ticket reply, each confirmBet sends the frame again.
    EXPECT_EQ(rig.events().size(), 2u) << "sent again while no reply has come";
    EXPECT_EQ(rig.notifications, 3) << "one notice (the second is dropped) and one notification each";

    // Only the first ticket of the list is kept.
    rig.push(R"(42["confirmBetReply",{"tickets":["A-1","A-2"]}])");
    EXPECT_EQ(rig.s().ticketId(), QStringLiteral("A-1"));
    EXPECT_TRUE(rig.s().ticketReceived());
    rig.clearRecords();
    rig.s().confirmBet();
    EXPECT_TRUE(rig.events().empty()) << "the ticket blocks a second confirmation";

    // A numeric ticket is stored as its text, and a later reply replaces the earlier ticket.
    rig.push(R"(42["confirmBetReply",{"tickets":[77]}])");
    EXPECT_EQ(rig.s().ticketId(), QStringLiteral("77")) << "a second reply overwrites the ticket";
}

// Collects log records from before start, so anything the refusal logs would be caught.
TEST(Payloads, ABalanceThatWouldPushTheStartPointOutOfRangeIsRefused)
{
    SessionRig rig;
    std::vector<std::pair<kiv::LogLevel, QString>> records;
    rig.s().logger().setSink([&](kiv::LogLevel level, const QString &text) { records.emplace_back(level, text); });
    ASSERT_TRUE(rig.start());
    rig.setBalance(100);
    // After this stake the balance is 0 and 100 is staked, so any accepted balance B gives
    // startPoint B + 100.
    rig.stake(1, 100);
    // The server reports a balance so large that balance + stakes would not fit.
    rig.setBalance(std::numeric_limits<qint64>::max());
    // max + 100 would overflow qint64, so the reply is refused and the balance stays 0.
    ASSERT_EQ(rig.s().balance(), 0) << "that balance is refused";
    // Still at the edge: a balance that just fits.
    rig.setBalance(std::numeric_limits<qint64>::max() - 100);
    // max - 100 + 100 equals max exactly, so this balance is accepted.
    ASSERT_EQ(rig.s().balance(), std::numeric_limits<qint64>::max() - 100);
    rig.clearRecords();
    rig.s().confirmBet();
    ASSERT_EQ(rig.events().size(), 1u);
    // The startPoint written is 9223372036854775807, the qint64 maximum, with no wrap.
    EXPECT_NE(rig.events().front().find("\"startPoint\":9223372036854775807,"), std::string::npos);
#ifdef KIV_DIAGNOSTIC_LOGS
    // When built with this option, the test expects the logger to have received no record at all.
    EXPECT_TRUE(records.empty());
#endif
}

// The clock reads 00:00:05 on 2025-01-01, so the history request at start carries that day's date.
TEST(Payloads, RequestsOfBalanceClaimAndHistory)
{
    SessionRig rig;
    *rig.now = QDateTime(QDate(2025, 1, 1), QTime(0, 0, 5));
    ASSERT_TRUE(rig.start(QStringLiteral("77")));
    // start writes, in order, the handshake with the token, the history request, then the balance
    // request carrying the user id.
    EXPECT_EQ(rig.net.latest().sentPackets(),
              (std::vector<std::string>{
                  R"(40{"token":"tok"})",
                  R"(42["getLastWinners",{"drawDate":"2025-01-01","gameId":1,"limit":10,"offset":0}])",
                  R"(42["userBalance","77"])"}))
        << "just after midnight the new day's date";
    rig.setBalance(100);
    rig.stake(5, 10);
    rig.clearRecords();
    // No ticket has arrived yet, so the claim goes out with an empty ticketId.
    rig.s().claimTicket();
    rig.s().emitUserBalance();
    EXPECT_EQ(rig.events(), (std::vector<std::string>{R"(42["claimTicket",{"ticketId":"","userId":"77"}])",
                                                      R"(42["userBalance","77"])"}));
    EXPECT_EQ(rig.notifications, 0) << "requests do not notify";
}

// Before init no connection exists, so requests write nothing, yet confirmBet still changes local
// state.
TEST(Payloads, RequestsBeforeTheFirstInitGoNowhere)
{
    SessionRig rig;
    rig.s().getLastWinners();
    rig.s().emitUserBalance();
    rig.s().instanceCal();
    rig.s().confirmBet();
    EXPECT_EQ(rig.net.count(), 0u);
    EXPECT_TRUE(rig.s().betConfirmed()) << "the command runs on the local fields";
}

// Every reply handler against good and bad replies. Each row starts from the
// armed state; rows marked `changes` say what the reply does to it.
TEST(Replies, GoodAndBadRepliesOfEveryHandler)
{
    // One reply case: the frame to push, the number of change notifications expected, and an
    // optional edit to the snapshot.
    struct Row
    {
        const char *name;
        std::string frame;
        int notifications;
        // Left empty, the snapshot must come out unchanged.
        std::function<void(Snapshot &)> change = {}; // what the reply changes; empty: nothing
    };
    // An accepted balance also resets winAmount to 0, so every accepted balance row clears the
    // armed win.
    const auto setBalance = [](qint64 v) { return [v](Snapshot &s) { s.balance = v; s.winAmount = 0; }; };
    // Balances are taken as JSON integers or as strings holding one. Floats, booleans, null, free
    // text and values beyond 64 bits are refused, and so is a balance that, added to the 50
    // staked, overflows. success must be a JSON boolean, and every reply must carry exactly one
    // object argument.
    const std::vector<Row> rows = {
        // balance
        {"balance as an integer", R"(42["userBalanceReply",{"balance":1500}])", 1, setBalance(1500)},
        {"balance as a string holding one", R"(42["userBalanceReply",{"balance":"1500"}])", 1, setBalance(1500)},
        {"negative balance", R"(42["userBalanceReply",{"balance":-5}])", 1, setBalance(-5)},
        {"balance 1500.0", R"(42["userBalanceReply",{"balance":1500.0}])", 0},
        {"balance 1.5e3", R"(42["userBalanceReply",{"balance":1.5e3}])", 0},
        {"balance missing", R"(42["userBalanceReply",{"amount":1500}])", 0},
        {"balance null", R"(42["userBalanceReply",{"balance":null}])", 0},
        {"balance true", R"(42["userBalanceReply",{"balance":true}])", 0},
        {"balance text", R"(42["userBalanceReply",{"balance":"15 00"}])", 0},
        {"balance beyond 64 bits", R"(42["userBalanceReply",{"balance":9223372036854775808}])", 0},
        {"balance that the stakes push out of range", R"(42["userBalanceReply",{"balance":9223372036854775800}])", 0},
        {"balance reply not an object", R"(42["userBalanceReply","1500"])", 0},
        {"balance reply without argument", R"(42["userBalanceReply"])", 0},
        {"balance reply with two arguments", R"(42["userBalanceReply",{"balance":1},{"balance":2}])", 0},
        // claim
        {"claim won", R"(42["claimTicket",{"success":true,"winAmt":250}])", 1, [](Snapshot &s) { s.winAmount = 250; }},
        {"claim won, amount as text", R"(42["claimTicket",{"success":true,"winAmt":"250"}])", 1,
         [](Snapshot &s) { s.winAmount = 250; }},
        {"claim lost notifies and changes nothing", R"(42["claimTicket",{"success":false,"winAmt":250}])", 1,
         [](Snapshot &) {}},
        {"claim success as the text true", R"(42["claimTicket",{"success":"true","winAmt":250}])", 0},
        {"claim success missing", R"(42["claimTicket",{"winAmt":250}])", 0},
        {"claim success 1", R"(42["claimTicket",{"success":1,"winAmt":250}])", 0},
        {"claim won, amount 250.0", R"(42["claimTicket",{"success":true,"winAmt":250.0}])", 0},
        {"claim won, amount missing", R"(42["claimTicket",{"success":true}])", 0},
        {"claim reply a list", R"(42["claimTicket",[{"success":true,"winAmt":250}]])", 0},
        {"claim reply with two arguments", R"(42["claimTicket",{"success":true,"winAmt":1},2])", 0},
        // confirmation
        {"ticket", R"(42["confirmBetReply",{"tickets":["T-9"]}])", 1,
         [](Snapshot &s) { s.ticketId = QStringLiteral("T-9"); s.ticketReceived = true; }},
        {"ticket as a number", R"(42["confirmBetReply",{"tickets":[12.5]}])", 1,
         [](Snapshot &s) { s.ticketId = QStringLiteral("12.5"); s.ticketReceived = true; }},
        {"no tickets", R"(42["confirmBetReply",{"ticket":"T"}])", 0},
        {"tickets not a list", R"(42["confirmBetReply",{"tickets":"T"}])", 0},
        {"tickets empty", R"(42["confirmBetReply",{"tickets":[]}])", 0},
        {"confirmation reply not an object", R"(42["confirmBetReply",["T"]])", 0},
        {"confirmation reply with two arguments", R"(42["confirmBetReply",{"tickets":["T"]},{}])", 0},
        // history
        {"history of two", R"(42["getLastWinnersReply",{"data":[{"winner":7,"xvalue":2},{"winner":"7","xvalue":"4"}]}])",
         2, [](Snapshot &s) {
             // Winners and multipliers are read from numbers or strings alike and kept as text, in
             // reply order.
             s.lastWinners = {QStringLiteral("7"), QStringLiteral("7")};
             s.lastMultipliers = {QStringLiteral("2"), QStringLiteral("4")};
         }},
        {"history spelling xValue", R"(42["getLastWinnersReply",{"data":[{"winner":1,"xValue":2},{"winner":2,"xValue":4}]}])",
         2, [](Snapshot &s) {
             // Only the key spelled xvalue is read, so these multipliers fall back to "0".
             s.lastWinners = {QStringLiteral("1"), QStringLiteral("2")};
             s.lastMultipliers = {QStringLiteral("0"), QStringLiteral("0")};
         }},
        {"history records without winner or with null", R"(42["getLastWinnersReply",{"data":[{"xvalue":2.0},{"winner":null,"xvalue":null}]}])",
         2, [](Snapshot &s) {
             // A missing or null winner becomes "0", a null multiplier becomes "0", and 2.0 keeps
             // its written form "2.0".
             s.lastWinners = {QStringLiteral("0"), QStringLiteral("0")};
             s.lastMultipliers = {QStringLiteral("2.0"), QStringLiteral("0")};
         }},
        {"history empty replaces both lists without notifying", R"(42["getLastWinnersReply",{"data":[]}])", 0,
         [](Snapshot &s) {
             // An empty list empties both lists, yet the notification count for this row is 0.
             s.lastWinners = {};
             s.lastMultipliers = {};
         }},
        {"history data not a list", R"(42["getLastWinnersReply",{"data":{"winner":1}}])", 0},
        {"history data missing", R"(42["getLastWinnersReply",{}])", 0},
        {"history with a record that is not an object", R"(42["getLastWinnersReply",{"data":[{"winner":1},3]}])", 0},
        {"history reply a list", R"(42["getLastWinnersReply",[{"data":[]}]])", 0},
        {"history reply with two arguments", R"(42["getLastWinnersReply",{"data":[]},{"data":[]}])", 0},
        // winner
        {"winner", R"(42["greenChakriWinner",{"winner":9,"xValue":"4"}])", 1,
         [](Snapshot &s) { s.winner = QStringLiteral("9"); s.xValue = QStringLiteral("4"); }},
        {"winner not an object", R"(42["greenChakriWinner","9"])", 0},
        {"winner with two arguments", R"(42["greenChakriWinner",{"winner":9,"xValue":2},{}])", 0},
        {"winner without argument", R"(42["greenChakriWinner"])", 0},
        // clock
        {"timer as text", R"(42["timer","45"])", 0},
        {"timer asking for an acknowledgement", R"(421["timer",45])", 0},
        {"timer", R"(42["timer",45])", 1, [](Snapshot &s) { s.roundSeconds = 45; }},
        // unknown events are ignored
        {"an event nobody listens to", R"(42["somethingElse",{"balance":1}])", 0},
    };
    // Each row gets a fresh Armed session, so no row can leave state behind for the next.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Armed rig;
        Snapshot expected = Snapshot::of(rig.s());
        if (row.change)
            row.change(expected);
        // push reports success here even for refused replies, because the link stays live.
        ASSERT_TRUE(rig.push(row.frame));
        EXPECT_EQ(Snapshot::of(rig.s()), expected);
        EXPECT_EQ(rig.notifications, row.notifications);
        EXPECT_TRUE(rig.net.latest().live()) << "the link stays up";
        // The next good event is handled normally.
        rig.timer(44);
        EXPECT_EQ(rig.s().roundSeconds(), 44);
    }
}

// A won claim sets winAmount to 250, and the following balance reply resets it to 0. A string
// balance after that replaces the integer one. Each of the three replies notifies once.
TEST(Replies, AClaimThenABalanceReplyTakesTheWin)
{
    Armed rig;
    rig.push(R"(42["claimTicket",{"success":true,"winAmt":250}])");
    EXPECT_EQ(rig.s().winAmount(), 250);
    rig.push(R"(42["userBalanceReply",{"balance":1250}])");
    EXPECT_EQ(rig.s().balance(), 1250);
    EXPECT_EQ(rig.s().winAmount(), 0);
    rig.push(R"(42["userBalanceReply",{"balance":"1300"}])");
    EXPECT_EQ(rig.s().balance(), 1300) << "two replies in a row, the second wins";
    EXPECT_EQ(rig.notifications, 3);
}

// The wheel is driven from the first history record: the number input gets 10 + winner and the
// slider gets 30 + multiplier. So 7 and 2 give 17 and 32, a missing winner gives 10 with 4 giving
// 34, and 2.0 gives 32.
TEST(Replies, HistoryDrivesTheWheelFromTheLatestResult)
{
    struct Row
    {
        const char *name;
        std::string frame;
        std::vector<double> number;
        std::vector<double> slider;
        int notifications;
    };
    const std::vector<Row> rows = {
        {"winner 7, multiplier 2", R"(42["getLastWinnersReply",{"data":[{"winner":7,"xvalue":2},{"winner":1,"xvalue":4}]}])",
         {17.0}, {32.0}, 2},
        {"missing winner", R"(42["getLastWinnersReply",{"data":[{"xvalue":"4"}]}])", {10.0}, {34.0}, 2},
        {"multiplier 2.0", R"(42["getLastWinnersReply",{"data":[{"winner":3,"xvalue":2.0}]}])", {13.0}, {32.0}, 2},
        {"winner that is no number: stops at that input",
         R"(42["getLastWinnersReply",{"data":[{"winner":"x","xvalue":2}]}])", {}, {}, 0},
        {"no records: the wheel is not driven", R"(42["getLastWinnersReply",{"data":[]}])", {}, {}, 0},
    };
    // A fresh session per row, with recording inputs attached before start.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SessionRig rig;
        auto number = std::make_shared<kivtest::RecordingInput>();
        auto slider = std::make_shared<kivtest::RecordingInput>();
        rig.s().setNumberInput(number);
        rig.s().setSliderInput(slider);
        ASSERT_TRUE(rig.start());
        rig.clearRecords();
        rig.push(row.frame);
        EXPECT_EQ(number->values, row.number);
        EXPECT_EQ(slider->values, row.slider);
        EXPECT_EQ(rig.notifications, row.notifications);
    }
}

// After stopAll and a second start, the first connection's push returns false, and its reply
// leaves the balance at 0.
TEST(Replies, ARepliedRequestOnAnOldConnectionIsNotHeard)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    auto &old = rig.net.latest();
    rig.s().stopAll();
    ASSERT_TRUE(rig.start());
    EXPECT_FALSE(old.push(R"(42["userBalanceReply",{"balance":5}])"));
    EXPECT_EQ(rig.s().balance(), 0);
}

// Each round runs 55 down to 0, begins the countdown at 10 and stakes at 40. If a round
// re-registered a reply handler, the single balance reply afterwards would notify more than once.
TEST(Replies, TwentyRoundsOnOneConnectionStillRunEachReplyHandlerOnce)
{
    SessionRig rig;
    ASSERT_TRUE(rig.start());
    rig.setBalance(100000);
    for (int round = 0; round < 20; ++round) {
        for (qint64 s : {55, 54, 53, 40, 10, 0}) {
            rig.timer(s);
            if (s == 10)
                rig.countdown.begin();
            if (s == 40)
                rig.stake(1, 10);
        }
    }
    // The records are cleared so only the notification from the balance reply below is counted.
    rig.clearRecords();
    rig.setBalance(123);
    EXPECT_EQ(rig.s().balance(), 123);
    EXPECT_EQ(rig.notifications, 1);
}
