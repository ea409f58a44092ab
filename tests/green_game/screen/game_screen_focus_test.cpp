// Focus and blur of a real window under a window manager: another window of
// the program taking the focus stops the session; the focus coming back starts
// it again on a new connection.

#include "green_game/screen/game_rig.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace {

TEST(GameScreenFocus, AnotherWindowStopsTheSessionAndFocusBackRestartsIt)
{
    if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
        GTEST_SKIP() << "needs a display with a window manager (scripts/test-env.sh)";

    // The window service watches the stack's own window.
    auto holder = std::make_unique<QWidget>();
    platform::QtWindowService service(holder.get());
    kivtest::GameRig rig(&service);
    // The rig's stack becomes the window the service watches.
    rig.stack->hide();
    rig.stack->setParent(holder.get());
    holder->resize(1280, 720);
    rig.stack->setGeometry(0, 0, 1280, 720);
    rig.stack->show();
    bool initialised = false;
    service.initialise([&](bool) { initialised = true; });
    ASSERT_TRUE(kivtest::waitFor([&] { return initialised; }));
    holder->show();
    holder->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(holder.get(), 5000));

    rig.openGame();
    ASSERT_TRUE(rig.joinAfterStart(0));
    ASSERT_EQ(rig.timers->activePeriodic(), 1);

    // Another window of the program takes the focus.
    QWidget other;
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 5000));
    ASSERT_TRUE(kivtest::waitFor([&] { return !rig.net.latest().live(); }, 5000));
    EXPECT_EQ(rig.timers->activePeriodic(), 0);
    EXPECT_EQ(rig.net.count(), 1u);

    // Back to the game window: a new connection and a new start.
    testing::internal::CaptureStdout();
    holder->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(holder.get(), 5000));
    ASSERT_TRUE(rig.joinAfterStart(1));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Window gained focus\n"), std::string::npos);
    EXPECT_EQ(rig.timers->activePeriodic(), 1);
    const auto events = rig.eventsSince(0);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].rfind(R"(42["getLastWinners")", 0), 0u);

    rig.stack.reset();
}

} // namespace
