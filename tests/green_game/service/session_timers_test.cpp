// The default timers and clock of the game session, on the real event loop.

#include "green_game/service/session_clock.h"
#include "green_game/service/session_timers.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace std::chrono_literals;

TEST(QtSessionTimers, PeriodicTicksUntilCancelledOrDestroyed)
{
    kiv::QtSessionTimers timers;
    int ticks = 0;
    auto timer = timers.startPeriodic(5ms, [&] { ++ticks; });
    // A tick only comes from the event loop, so none can run before startPeriodic returns.
    EXPECT_EQ(ticks, 0) << "never from inside the call";
    EXPECT_TRUE(timer->isActive());
    ASSERT_TRUE(kivtest::waitFor([&] { return ticks >= 3; }, 5000));

    timer->cancel();
    EXPECT_FALSE(timer->isActive());
    const int atCancel = ticks;
    int other = 0;
    // A second timer ticking three times runs the loop long enough that a leftover tick of the
    // cancelled one would show in ticks.
    auto second = timers.startPeriodic(5ms, [&] { ++other; });
    ASSERT_TRUE(kivtest::waitFor([&] { return other >= 3; }, 5000));
    EXPECT_EQ(ticks, atCancel);

    second.reset();
    const int atReset = other;
    int marker = 0;
    // The one-shot 20 ms action spans four 5 ms periods in which the reset timer would have
    // ticked.
    timers.runLater(20ms, [&] { ++marker; });
    ASSERT_TRUE(kivtest::waitFor([&] { return marker == 1; }, 5000));
    EXPECT_EQ(other, atReset) << "a destroyed handle stops its timer";
}

TEST(QtSessionTimers, DelayedActionRunsOnceLaterAndIsDroppedWithTheTimers)
{
    int ran = 0;
    int dropped = 0;
    {
        kiv::QtSessionTimers timers;
        timers.runLater(1ms, [&] { ++ran; });
        EXPECT_EQ(ran, 0);
        ASSERT_TRUE(kivtest::waitFor([&] { return ran == 1; }, 5000));
        // Queued 1 ms before the timers leave scope; their destruction must drop it unrun.
        timers.runLater(1ms, [&] { ++dropped; });
    }
    kiv::QtSessionTimers other;
    int marker = 0;
    // A separate timers object waits 30 ms, well past the dropped action's delay.
    other.runLater(30ms, [&] { ++marker; });
    ASSERT_TRUE(kivtest::waitFor([&] { return marker == 1; }, 5000));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dropped, 0);
}

TEST(SystemSessionClock, IsTheLocalWallClock)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = kiv::SystemSessionClock().now();
    const QDateTime after = QDateTime::currentDateTime();
    // now() must be in local time and fall between two readings taken around it.
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}
