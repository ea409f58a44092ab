// The sign-in screen with the real secret service (an unlocked gnome-keyring
// on a private session bus; run under scripts/test-env.sh): the remembered
// form survives into a new sign-in screen, and forgetting clears it.
#include "app/app_harness.h"
#include "app/http_test_server.h"
#include "auth/lobby_page.h"
#include "auth/login.h"
#include "platform/store/keychain_store.h"
#include "platform/ui/picture_widget.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

namespace {

// A left click at the widget's centre.
void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Reads one entry through the store's asynchronous read and waits up to 10 seconds for the
// callback. A timeout and an absent entry both give nullopt, so comparing with an empty QString
// passes only for an entry that exists with empty text.
std::optional<QString> readEntry(platform::SecureStore &store, const QString &key)
{
    // Context object for the callback; it lives for the whole wait.
    QObject ctx;
    std::optional<platform::StoreRead> r;
    store.read(key, &ctx, [&](const platform::StoreRead &x) { r = x; });
    if (!kivtest::waitFor([&] { return r.has_value(); }, 10000) || !r->found())
        return std::nullopt;
    return r->value;
}

TEST(LoginKeyringTest, RememberedFormSurvivesIntoANewSignInScreenAndForgettingClearsIt)
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The real keychain needs a session bus. Without one the test stops at once with a hint.
    ASSERT_FALSE(bus.isEmpty() || bus == "disabled:") << "no D-Bus session bus: run under scripts/test-env.sh";

    kivtest::HttpTestServer server;
    // Every request gets the same accepted reply. Its username, ABC, is what the refilled form
    // must show.
    server.setDefault({200, "application/json",
                       R"({"success":true,"token":"tok","user":{"status":1,"userId":9,"username":"ABC","balance":5}})"});
    // A fresh collection name per run, so entries left by earlier runs cannot fill the form.
    platform::KeychainStore store(QStringLiteral("kiv-login-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    kivtest::AppHarness harness(server.baseUrl(), &store);
    harness.app->resize(1280, 720);
    harness.app->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.app.get()));

    auto *page = harness.top<kiv::LoginPage>();
    ASSERT_NE(page, nullptr);
    QSignalSpy filled(page, &kiv::LoginPage::formFilled);
    // Typing waits for the page's first fill from the store, so that fill cannot land after the
    // typed text.
    ASSERT_TRUE(filled.wait(10000));
    QTest::keyClicks(page->usernameField(), QStringLiteral("abc"));
    QTest::keyClicks(page->passwordField(), QStringLiteral("s3cret"));
    tap(page->rememberBox());
    ASSERT_TRUE(kivtest::waitFor([&] { return page->rememberFlag(); }));
    tap(page->loginButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return harness.top<kiv::LobbyPage>() != nullptr; }, 10000));
    // The token and the remember flag reach the real keychain, not only the page.
    EXPECT_EQ(readEntry(store, QStringLiteral("token")), QStringLiteral("tok"));
    EXPECT_EQ(readEntry(store, QStringLiteral("isRem")), QStringLiteral("true"));

    // Signing out brings a fresh sign-in screen that fills itself from the store.
    tap(harness.top<kiv::LobbyPage>()->powerButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return harness.top<kiv::LoginPage>() != nullptr; }));
    page = harness.top<kiv::LoginPage>();
    QSignalSpy refilled(page, &kiv::LoginPage::formFilled);
    ASSERT_TRUE(refilled.wait(10000));
    // The reopened screen shows the remembered password and the upper-cased username.
    EXPECT_EQ(page->passwordField()->text(), QStringLiteral("s3cret"));
    EXPECT_EQ(page->usernameField()->text(), QStringLiteral("ABC"));
    EXPECT_TRUE(page->rememberFlag());

    // Untick and sign in again: the form is forgotten.
    tap(page->rememberBox());
    ASSERT_TRUE(kivtest::waitFor([&] { return !page->rememberFlag(); }));
    tap(page->loginButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return harness.top<kiv::LobbyPage>() != nullptr; }, 10000));
    // These entries are written empty rather than removed: a missing entry gives nullopt and would
    // not equal QString().
    EXPECT_EQ(readEntry(store, QStringLiteral("un")), QString());
    EXPECT_EQ(readEntry(store, QStringLiteral("pw")), QString());
    EXPECT_EQ(readEntry(store, QStringLiteral("isRem")), QStringLiteral("false"));

    tap(harness.top<kiv::LobbyPage>()->powerButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return harness.top<kiv::LoginPage>() != nullptr; }));
    page = harness.top<kiv::LoginPage>();
    QSignalSpy emptied(page, &kiv::LoginPage::formFilled);
    ASSERT_TRUE(emptied.wait(10000));
    EXPECT_TRUE(page->passwordField()->text().isEmpty());
    EXPECT_TRUE(page->usernameField()->text().isEmpty());
    EXPECT_FALSE(page->rememberFlag());
    // The tick picture is hidden as well as the flag being false.
    EXPECT_FALSE(page->tick()->isVisibleTo(page));
}

} // namespace
