// The window service on a real window under Xvfb with a window manager
// (run under scripts/test-env.sh).
#include "platform/window/qt_window_service.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

using platform::QtWindowService;

namespace {

class QtWindowServiceTest : public ::testing::Test
{
protected:
    // Requires the xcb platform. Under any other platform the fixture fails in SetUp instead of
    // testing a window that cannot really go full screen.
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "needs a real display with a window manager: run under scripts/test-env.sh";
    }
};

TEST_F(QtWindowServiceTest, FullScreenReachesTheScreenSize)
{
    QWidget window;
    QtWindowService service(&window);
    std::optional<bool> initialised;
    bool returned = false;
    // returned becomes true only after initialise returns. A callback run from inside initialise
    // would fail this expectation, so the answer must come later.
    service.initialise([&](bool ok) {
        EXPECT_TRUE(returned);
        initialised = ok;
    });
    returned = true;
    ASSERT_TRUE(kivtest::waitFor([&] { return initialised.has_value(); }));
    EXPECT_TRUE(*initialised);

    std::optional<bool> full;
    // Completion can take a while on a real window manager, so the wait allows 5 s.
    service.setFullScreen(true, [&](bool ok) { full = ok; });
    ASSERT_TRUE(kivtest::waitFor([&] { return full.has_value(); }, 5000));
    EXPECT_TRUE(*full);
    // Done means done: the window already has the screen's geometry.
    EXPECT_EQ(window.windowHandle()->geometry(), window.screen()->geometry());
    EXPECT_EQ(window.size(), window.screen()->size());
}

TEST_F(QtWindowServiceTest, FullScreenThatNeverHappensCompletesAfterTheBound)
{
    // A window that is never shown never gets the screen's geometry: the
    // switch still completes (with false) after its bound.
    QWidget window;
    // The 300 ms bound limits how long the service waits for the screen geometry before answering
    // false.
    QtWindowService service(&window, std::chrono::milliseconds(300));
    std::optional<bool> full;
    service.setFullScreen(true, [&](bool ok) { full = ok; });
    // The window is hidden, so the geometry never changes and only the bound can end the request.
    window.hide();
    ASSERT_TRUE(kivtest::waitFor([&] { return full.has_value(); }, 5000));
    EXPECT_FALSE(*full);
}

TEST_F(QtWindowServiceTest, ListenersHearFocusAndBlurUntilRemoved)
{
    QWidget window;
    window.resize(400, 300);
    QtWindowService service(&window);
    std::optional<bool> initialised;
    service.initialise([&](bool ok) { initialised = ok; });
    ASSERT_TRUE(kivtest::waitFor([&] { return initialised.has_value(); }));
    window.show();
    window.activateWindow();
    // The window must be active before a listener is added, so the first event heard is the loss
    // of focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));

    QList<bool> heard;
    // The returned id is the handle for removing this listener later.
    const int id = service.addFocusListener([&](bool focused) { heard.append(focused); });
    EXPECT_EQ(service.listenerCount(), 1);

    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    // Activating another window takes focus away from the first and delivers false.
    ASSERT_TRUE(kivtest::waitFor([&] { return heard.contains(false); }, 5000));
    window.activateWindow();
    ASSERT_TRUE(kivtest::waitFor([&] { return !heard.isEmpty() && heard.last(); }, 5000));
    // Exactly one false then one true: each change is reported once, with no repeats.
    EXPECT_EQ(heard, QList<bool>({false, true}));

    service.removeFocusListener(id);
    EXPECT_EQ(service.listenerCount(), 0);
    // After removal, a further focus loss is not heard, so the list keeps its two entries.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 5000));
    EXPECT_EQ(heard.size(), 2);
}

TEST(ManualWindowServiceTest, NotifiesListenersByHand)
{
    platform::ManualWindowService service;
    QList<bool> heard;
    const int id = service.addFocusListener([&](bool f) { heard.append(f); });
    // notifyFocus reaches listeners at once; the list is checked with no event loop run. After
    // removal, the last false is not heard.
    service.notifyFocus(false);
    service.notifyFocus(true);
    service.removeFocusListener(id);
    service.notifyFocus(false);
    EXPECT_EQ(heard, QList<bool>({false, true}));
}

} // namespace
