// The application root and start-up: title, theme, locale, first screen, the
// session scope, the close button's exit code and the real program's start.
#include "app/app_harness.h"
#include "auth/login.h"
#include "green_game/service/kiv_timer_provider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QProcess>

using kivtest::AppHarness;

namespace {

TEST(MyAppTest, RootSetsTitleThemeLocaleAndOpensTheSignInScreen)
{
    // A default harness uses an in-memory store, a window service driven by hand and fake audio
    // players.
    AppHarness harness;
    EXPECT_EQ(kiv::MyApp::title(), QStringLiteral("Kiv Game Orba"));
    EXPECT_EQ(harness.app->windowTitle(), QStringLiteral("Kiv Game Orba"));
    // These are process-wide defaults, read after the root has been constructed.
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0xFF, 0xC1, 0x07));
    // Exactly one screen, the sign-in page, is on the stack, and no session has been made yet.
    EXPECT_EQ(harness.app->screens().depth(), 1);
    EXPECT_NE(harness.top<kiv::LoginPage>(), nullptr);
    EXPECT_FALSE(harness.app->session().isCreated());
}

TEST(MyAppTest, SessionIsMadeOnFirstReadAndKeptForTheRun)
{
    AppHarness harness;
    // peek looks without creating, unlike read.
    EXPECT_EQ(harness.app->session().peek(), nullptr);
    kiv::KivTimerProvider &first = harness.app->session().read();
    kiv::KivTimerProvider &second = harness.app->session().read();
    // Both reads give the same object, and the factory ran only once.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(harness.app->session().createdCount(), 1);
    // Three players for the session (countdown, clicks, wheel), besides the
    // sign-in screen's own.
    EXPECT_EQ(harness.sounds->playersMade, 1 + 3);
}

TEST(MyAppTest, LobbyGameTileLeadsToTheWheelGameScreenByDefault)
{
    // This test builds the root by hand instead of using AppHarness, because the harness replaces
    // makeGameScreen; here the factory that MyApp installs itself is checked.
    platform::MemoryStore store;
    platform::ManualWindowService window;
    const kiv::MyHttpOverrides http;
    auto sounds = std::make_shared<kivtest::FakeAudioControl>();
    kiv::MyApp app({
        store,
        window,
        http,
        kiv::ServerSettings(QUrl(QStringLiteral("http://127.0.0.1:9/"))),
        platform::AssetLocator(QStringLiteral(KIV_ASSETS_DIR)),
        [sounds]() -> std::unique_ptr<platform::AudioPlayer> { return std::make_unique<kivtest::FakeAudioPlayer>(sounds); },
        [](int) {},
    });
    // The factory is called directly; the screen it returns is never pushed onto the stack.
    std::unique_ptr<platform::Screen> game = app.context().makeGameScreen(app.context());
    ASSERT_NE(game, nullptr);
    // className returns the qualified name, so the namespace is part of the string compared.
    EXPECT_STREQ(game->metaObject()->className(), "kiv::KivTargetTimer");
}

TEST(SessionScopeTest, FactoryRunsOnceOnFirstUseOnly)
{
    int made = 0;
    {
        // The factory counts its runs and builds a provider with three fake players that share one
        // control.
        kiv::SessionScope scope([&]() -> std::unique_ptr<kiv::KivTimerProvider> {
            ++made;
            auto control = std::make_shared<kivtest::FakeAudioControl>();
            kiv::KivTimerProvider::Dependencies deps;
            deps.countdownPlayer = std::make_unique<kivtest::FakeAudioPlayer>(control);
            deps.clickPlayer = std::make_unique<kivtest::FakeAudioPlayer>(control);
            deps.wheelPlayer = std::make_unique<kivtest::FakeAudioPlayer>(control);
            return std::make_unique<kiv::KivTimerProvider>(std::move(deps));
        });
        // Constructing the scope does not call the factory.
        EXPECT_EQ(made, 0);
        scope.read();
        scope.read();
        EXPECT_EQ(made, 1);
    }
    // A scope that never made its session ends without making one.
    { kiv::SessionScope unused([&]() -> std::unique_ptr<kiv::KivTimerProvider> {
          ++made;
          return nullptr;
      }); }
    // made is still 1, so the second factory, which would have returned null, never ran.
    EXPECT_EQ(made, 1);
}

#ifdef KIV_CLOSE_PROBE

// Real windows and the real audio sink: run under scripts/test-env.sh.
TEST(StartupTest, CloseButtonEndsTheProcessWithZero)
{
    // A separate process is used because the probe needs real windows and ends itself through
    // QCoreApplication::exit.
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(KIV_CLOSE_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(10000));
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << "7: nothing ended it; 8: never shown; 9: no sign-in screen";
}

TEST(StartupTest, GameStartsFullScreenOnTheSignInScreen)
{
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With KIV_STARTUP_PROBE set, the test expects the game to print one line on standard output
    // and to end with code 0. The assets directory is passed on in the environment.
    env.insert(QStringLiteral("KIV_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("KIV_ASSETS_DIR"), QStringLiteral(KIV_ASSETS_DIR));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    game.start(QStringLiteral(KIV_GAME_EXECUTABLE), {});
    ASSERT_TRUE(game.waitForStarted(10000));
    ASSERT_TRUE(game.waitForFinished(30000));
    EXPECT_EQ(game.exitCode(), 0);
    // The output is trimmed and split on single spaces into exactly three fields, for example
    // "first-frame A B". The last two fields are compared as raw bytes.
    const QByteArray out = game.readAllStandardOutput().trimmed();
    const QList<QByteArray> parts = out.split(' ');
    ASSERT_EQ(parts.size(), 3) << out.constData();
    EXPECT_EQ(parts.at(0), "first-frame");
    // The window covers the screen.
    EXPECT_EQ(parts.at(1), parts.at(2)) << out.constData();
}

#endif

} // namespace
