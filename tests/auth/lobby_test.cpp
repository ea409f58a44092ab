// The lobby: tiles, picture buttons, the game tile and the power button.
#include "app/app_harness.h"
#include "auth/lobby_page.h"
#include "auth/login.h"
#include "platform/ui/text_label.h"

#include <gtest/gtest.h>

#include <QTest>

using kivtest::AppHarness;

namespace {

// Each test starts on a lobby at 1366x768, built with balance 150.0 and user id 123, over a store
// that already holds a token.
class LobbyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<AppHarness>();
        harness->app->resize(1366, 768);
        harness->app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness->app.get()));
        // Seeded before the lobby exists. The sign-out test later expects this value unchanged and
        // the write log still empty.
        harness->memoryStore.set(QStringLiteral("token"), QStringLiteral("kept"));
        harness->app->screens().replaceTop(std::make_unique<kiv::LobbyPage>(
            harness->app->context(), QStringLiteral("150.0"), QStringLiteral("123")));
        lobby = harness->top<kiv::LobbyPage>();
        ASSERT_NE(lobby, nullptr);
    }

    // A left click at the centre of the widget.
    static void tap(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    std::unique_ptr<AppHarness> harness;
    kiv::LobbyPage *lobby = nullptr;
};

TEST_F(LobbyTest, ShowsItsTextsUnchanged)
{
    EXPECT_EQ(lobby->balanceLabel()->text(), QStringLiteral("150.0"));
    // The user label is the id with KIV in front. The balance text is shown exactly as it was
    // passed, decimals included.
    EXPECT_EQ(lobby->userLabel()->text(), QStringLiteral("KIV123"));
    EXPECT_EQ(lobby->balanceLabel()->font().family(), platform::gameFontFamily());
    // Eight tiles (five in the first row, three in the second) and eight picture buttons (three
    // upper, five lower), matching the geometry test's layout.
    EXPECT_EQ(lobby->tiles().size(), 8);
    EXPECT_EQ(lobby->pictureButtons().size(), 8);
}

TEST_F(LobbyTest, EveryOtherTileAndPictureButtonOnlyPlaysTheCoinSound)
{
    int taps = 0;
    for (kiv::GameImage *t : lobby->tiles()) {
        // The game tile is skipped because it opens a screen.
        if (t->name() == QLatin1String("kivtarget"))
            continue;
        tap(t);
        ++taps;
    }
    for (kiv::ImageWidget *b : lobby->pictureButtons()) {
        tap(b);
        ++taps;
    }
    // Waits until one sound per tap has played. The zero wait then lets any queued reaction to the
    // last tap run before the stack is checked.
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->sounds->played.size() == taps; }));
    QTest::qWait(0);
    EXPECT_EQ(harness->sounds->played.count(QStringLiteral("green_game/mp3/coin.mp3")), taps);
    EXPECT_EQ(harness->app->screens().depth(), 1);
    EXPECT_EQ(harness->app->screens().top(), lobby);
}

TEST_F(LobbyTest, GameTileOpensTheGameOverTheLobbyWithOneSession)
{
    tap(lobby->tile(QStringLiteral("kivtarget")));
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->app->screens().depth() == 2; }));
    EXPECT_EQ(harness->app->screens().at(0), lobby);
    // The game screen records the timer provider it was given, so pointer equality shows whether a
    // session was shared.
    auto *game = harness->top<kivtest::SessionReadingScreen>();
    ASSERT_NE(game, nullptr);
    kiv::KivTimerProvider *first = game->seen;
    ASSERT_NE(first, nullptr);

    // Back to the lobby, then into the game again: the same session.
    harness->app->screens().requestBack();
    EXPECT_EQ(harness->app->screens().top(), lobby);
    tap(lobby->tile(QStringLiteral("kivtarget")));
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->app->screens().depth() == 2; }));
    // The same provider and a single created session across both visits show that the session
    // lives on after the game screen is popped.
    EXPECT_EQ(harness->top<kivtest::SessionReadingScreen>()->seen, first);
    EXPECT_EQ(harness->app->session().createdCount(), 1);
}

TEST_F(LobbyTest, GameTileDoesNothingWhenItsSoundFails)
{
    harness->sounds->mode = kivtest::FakeAudioControl::Mode::Fail;
    tap(lobby->tile(QStringLiteral("kivtarget")));
    tap(lobby->powerButton());
    // In Fail mode each tap still attempts its sound, which is what played counts, but neither tap
    // acts.
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->sounds->played.size() == 2; }));
    QTest::qWait(0);
    EXPECT_EQ(harness->app->screens().top(), lobby);
    EXPECT_FALSE(harness->app->session().isCreated());
}

TEST_F(LobbyTest, PowerButtonLeavesOnlyAFreshSignInScreenAndKeepsTheStore)
{
    // Opening and leaving the game first means a session exists when the power button is pressed.
    tap(lobby->tile(QStringLiteral("kivtarget")));
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->app->screens().depth() == 2; }));
    harness->app->screens().requestBack();
    QPointer<kiv::LobbyPage> guard(lobby);
    tap(lobby->powerButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->top<kiv::LoginPage>() != nullptr; }));
    EXPECT_EQ(harness->sounds->played.last(), QStringLiteral("green_game/mp3/clear.mp3"));
    EXPECT_EQ(harness->app->screens().depth(), 1);
    // The old lobby may be deleted later in the event loop, hence the wait rather than an
    // immediate check.
    EXPECT_TRUE(kivtest::waitFor([&] { return guard.isNull(); }));
    EXPECT_EQ(harness->memoryStore.value(QStringLiteral("token")), QStringLiteral("kept"));
    EXPECT_TRUE(harness->memoryStore.writeLog().isEmpty());
}

} // namespace
