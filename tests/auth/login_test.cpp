// The sign-in screen against a real HTTP server on the loopback, driven with
// real input events.
#include "app/app_harness.h"
#include "app/http_test_server.h"
#include "auth/lobby_page.h"
#include "auth/login.h"
#include "platform/ui/picture_widget.h"
#include "platform/ui/text_label.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

using kivtest::AppHarness;
using kivtest::HttpTestServer;

namespace {

// The id and balance are spliced in raw. A caller can pass a quoted string such as "\"u-7\"" or a
// real such as 150.0, and the JSON keeps that type.
QByteArray okReply(const QByteArray &userId = "123", const QByteArray &balance = "2500")
{
    return R"({"success":true,"token":"tok-1","user":{"status":1,"userId":)" + userId + R"(,"username":"ABC","balance":)"
        + balance + "}}";
}

class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty platform name would mean no GUI platform was loaded, and the window checks
        // below would mean nothing.
        ASSERT_FALSE(QGuiApplication::platformName().isEmpty());
        // The app talks to this fixture's loopback server. server is declared before harness, so
        // it is built first and destroyed last.
        harness = std::make_unique<AppHarness>(server.baseUrl());
        harness->app->resize(1280, 720);
        harness->app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness->app.get()));
        page = harness->top<kiv::LoginPage>();
        ASSERT_NE(page, nullptr);
        // The form has been filled from the store (three reads).
        ASSERT_TRUE(kivtest::waitFor([&] { return harness->memoryStore.readsAnswered() >= 3; }));
    }

    void fill(const QString &user, const QString &password)
    {
        // Clears first so that anything the store filled in is replaced, not appended to.
        page->usernameField()->clear();
        page->passwordField()->clear();
        QTest::keyClicks(page->usernameField(), user);
        QTest::keyClicks(page->passwordField(), password);
    }

    // A left click at the widget's centre.
    static void tap(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Taps login and waits until the exchange has settled.
    bool signIn()
    {
        // The spy is connected before the tap so that an emission during the tap is recorded.
        QSignalSpy settled(page, &kiv::LoginPage::signInSettled);
        tap(page->loginButton());
        // If the signal came during the tap itself, wait would listen for a second one and time
        // out; the count covers that case.
        return settled.wait(5000) || settled.count() > 0;
    }

    HttpTestServer server;
    std::unique_ptr<AppHarness> harness;
    kiv::LoginPage *page = nullptr;
};

TEST_F(LoginTest, TypingAbcShowsUpperCaseWithCaretAfterC)
{
    // Letters are upper-cased as typed, and the caret ends after the last character with nothing
    // selected.
    QTest::keyClicks(page->usernameField(), QStringLiteral("abc"));
    EXPECT_EQ(page->usernameField()->text(), QStringLiteral("ABC"));
    EXPECT_EQ(page->usernameField()->cursorPosition(), 3);
    EXPECT_FALSE(page->usernameField()->hasSelectedText());

    // Typing in the middle: the caret still goes to the length of the text.
    page->usernameField()->setCursorPosition(1);
    QTest::keyClicks(page->usernameField(), QStringLiteral("x"));
    EXPECT_EQ(page->usernameField()->text(), QStringLiteral("AXBC"));
    EXPECT_EQ(page->usernameField()->cursorPosition(), 4);

    // Full case mapping: a sharp s becomes "SS"; the caret stays at the length
    // of the text as typed.
    page->usernameField()->clear();
    QTest::keyClicks(page->usernameField(), QStringLiteral("a"));
    // A key press carrying only text, with no key code, delivered straight to the field.
    QKeyEvent sharpS(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0xdf)));
    QCoreApplication::sendEvent(page->usernameField(), &sharpS);
    EXPECT_EQ(page->usernameField()->text(), QStringLiteral("ASS"));
    // The typed text "aß" has length 2 while the shown "ASS" has 3; the caret follows the typed
    // length.
    EXPECT_EQ(page->usernameField()->cursorPosition(), 2);

    // The password is not converted and is shown as bullets.
    QTest::keyClicks(page->passwordField(), QStringLiteral("pw"));
    EXPECT_EQ(page->passwordField()->text(), QStringLiteral("pw"));
    EXPECT_EQ(page->passwordField()->echoMode(), QLineEdit::Password);
    // The mask character, U+2022 (the bullet), is asked of the field's own style.
    EXPECT_EQ(page->passwordField()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                        page->passwordField()),
              0x2022);
}

TEST_F(LoginTest, EnterInEitherFieldDoesNotSignIn)
{
    // An accepted reply is ready, so a sign-in would have visible effects if Enter started one.
    server.setDefault({200, "application/json", okReply()});
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    QTest::keyClick(page->usernameField(), Qt::Key_Return);
    QTest::keyClick(page->passwordField(), Qt::Key_Enter);
    QTest::keyClick(page->passwordField(), Qt::Key_Return);
    // Let any request that Enter might have started reach the server.
    QTest::qWait(0);
    // No exchange, no request and not even the click sound: Enter is ignored, not treated as a
    // tap.
    EXPECT_EQ(page->exchangesStarted(), 0);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(harness->sounds->played.isEmpty());
}

TEST_F(LoginTest, RequestBytesAreTheCompactBodyWithJsonContentType)
{
    // A refusal reply is enough, since only the request is inspected.
    server.setDefault({200, "application/json", R"({"success":false})"});
    fill(QStringLiteral("abc"), QStringLiteral("p \"w"));
    // insert adds the e-acute directly, so the password carries a quote, a space and a non-ASCII
    // character.
    page->passwordField()->insert(QString(QChar(0xe9)));
    ASSERT_TRUE(signIn());
    ASSERT_EQ(server.requests().size(), 1);
    const auto &req = server.requests().first();
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.path, "/login");
    EXPECT_EQ(req.header("Content-Type"), "application/json; charset=utf-8");
    // The body is compact JSON with no spaces. The quote is escaped as backslash-quote and the
    // e-acute appears as its two UTF-8 bytes, matching the charset in the header.
    EXPECT_EQ(req.body, QByteArray(R"({"username":"ABC","password":"p \"w)") + "\xc3\xa9\"}");
    EXPECT_EQ(req.header("Content-Length").toInt(), req.body.size());
    // One HTTP client is made for the one request.
    EXPECT_EQ(harness->http.clientsMade(), 1);
    // The clear sound plays first, on the tap, whatever the reply.
    EXPECT_EQ(harness->sounds->played.value(0), QStringLiteral("green_game/mp3/clear.mp3"));
}

TEST_F(LoginTest, SpacesCountAsFilledButAnEmptyFieldSendsNothing)
{
    server.setDefault({200, "application/json", R"({"success":false})"});
    // With an empty username the tap still plays its sound, which is awaited, but no exchange
    // starts.
    fill(QString(), QStringLiteral("pw"));
    tap(page->loginButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->sounds->played.size() == 1; }));
    QTest::qWait(0);
    EXPECT_EQ(page->exchangesStarted(), 0);

    // Single spaces are sent unchanged, not trimmed, and count as filled.
    fill(QStringLiteral(" "), QStringLiteral(" "));
    ASSERT_TRUE(signIn());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().body, R"({"username":" ","password":" "})");
}

TEST_F(LoginTest, NoActionWhenTheSoundCannotStart)
{
    // In Fail mode no sound can start, and each of the three taps is dropped: no exchange,
    // remember stays off and no exit code.
    harness->sounds->mode = kivtest::FakeAudioControl::Mode::Fail;
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    tap(page->loginButton());
    tap(page->rememberBox());
    tap(page->closeButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->sounds->played.size() == 3; }));
    QTest::qWait(0);
    EXPECT_EQ(page->exchangesStarted(), 0);
    EXPECT_FALSE(page->rememberFlag());
    EXPECT_TRUE(harness->exitCodes.isEmpty());
}

// What the screen shows and what the store holds after one reply.
struct ReplyCase
{
    const char *name;
    HttpTestServer::Reply reply;
    // Whether exactly one dialog is expected after this reply.
    bool dialog;
};

// The LoginTest fixture with a ReplyCase parameter, so each case gets a fresh server, app and
// page.
class LoginReplyTest : public LoginTest, public ::testing::WithParamInterface<ReplyCase>
{
};

TEST_P(LoginReplyTest, ShowsDialogOnlyForRefusalsAndStoresNothing)
{
    const ReplyCase &c = GetParam();
    server.setDefault(c.reply);
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn());
    // For a single reply there is zero or one dialog, never more.
    EXPECT_EQ(harness->app->screens().dialogCount(), c.dialog ? 1 : 0);
    // No case writes to the store, however close to accepted its reply is.
    EXPECT_TRUE(harness->memoryStore.writeLog().isEmpty());
    // The page stays on top whether or not a dialog opened.
    EXPECT_EQ(harness->app->screens().top(), page);
    // The form keeps its content.
    EXPECT_EQ(page->usernameField()->text(), QStringLiteral("ABC"));
    EXPECT_EQ(page->passwordField()->text(), QStringLiteral("pw"));
}

// Only three replies show a dialog: an error status even with an accepted body, a 401 with nothing
// in it, and success false. Every other case stays on the page silently, including success or
// status sent as text, a non-string token or username, a missing user, garbage, an array, bad
// UTF-8 and ConnectionDropped.
INSTANTIATE_TEST_SUITE_P(
    Replies, LoginReplyTest,
    ::testing::Values(
        ReplyCase{"Status500", {500, "application/json", okReply()}, true},
        ReplyCase{"Status401Empty", {401, "", ""}, true},
        ReplyCase{"SuccessFalse", {200, "application/json", R"({"success":false,"message":"no"})"}, true},
        ReplyCase{"SuccessAsText", {200, "application/json", R"({"success":"true","token":"t","user":{"status":1}})"}, false},
        ReplyCase{"SuccessMissing", {200, "application/json", R"({"token":"t"})"}, false},
        ReplyCase{"UserStatusZero", {200, "application/json", R"({"success":true,"token":"t","user":{"status":0,"userId":1,"username":"A","balance":1}})"}, false},
        ReplyCase{"UserStatusText", {200, "application/json", R"({"success":true,"token":"t","user":{"status":"1","userId":1,"username":"A","balance":1}})"}, false},
        ReplyCase{"UserMissing", {200, "application/json", R"({"success":true,"token":"t"})"}, false},
        ReplyCase{"TokenNotString", {200, "application/json", R"({"success":true,"token":42,"user":{"status":1,"userId":1,"username":"A","balance":1}})"}, false},
        ReplyCase{"UsernameNotString", {200, "application/json", R"({"success":true,"token":"t","user":{"status":1,"userId":1,"username":7,"balance":1}})"}, false},
        ReplyCase{"GarbageBody", {200, "application/json", "<html>oops</html>"}, false},
        ReplyCase{"JsonArray", {200, "application/json", "[true]"}, false},
        ReplyCase{"BadUtf8", {200, "application/json; charset=utf-8", "{\"success\":false,\"x\":\"\xff\xfe\"}"}, false},
        ReplyCase{"ConnectionDropped", {200, "", "", false, true}, false}),
    [](const ::testing::TestParamInfo<ReplyCase> &p) { return std::string(p.param.name); });

TEST_F(LoginTest, AcceptedSignInWritesSevenEntriesInOrderAndOpensTheLobby)
{
    // The reply carries id 123 and balance 2500, which the store and the lobby must echo.
    server.setDefault({200, "application/json", okReply("123", "2500")});
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    QPointer<kiv::LoginPage> guard(page);
    // guard tells whether the page is deleted once the lobby replaces it.
    ASSERT_TRUE(signIn());

    const QStringList expectedOrder = {QStringLiteral("token"), QStringLiteral("userId"), QStringLiteral("username"),
                                       QStringLiteral("balance"), QStringLiteral("un"), QStringLiteral("pw"),
                                       QStringLiteral("isRem")};
    // All seven keys are written in this order: the session fields first, then the form entries,
    // then the flag.
    EXPECT_EQ(harness->memoryStore.writeLog(), expectedOrder);
    auto &store = harness->memoryStore;
    EXPECT_EQ(store.value(QStringLiteral("token")), QStringLiteral("tok-1"));
    EXPECT_EQ(store.value(QStringLiteral("userId")), QStringLiteral("123"));
    EXPECT_EQ(store.value(QStringLiteral("username")), QStringLiteral("ABC"));
    EXPECT_EQ(store.value(QStringLiteral("balance")), QStringLiteral("2500"));
    // Remember was not ticked, so un and pw are written as empty text and isRem as false.
    EXPECT_EQ(store.value(QStringLiteral("un")), QString());
    EXPECT_EQ(store.value(QStringLiteral("pw")), QString());
    EXPECT_EQ(store.value(QStringLiteral("isRem")), QStringLiteral("false"));

    auto *lobby = harness->top<kiv::LobbyPage>();
    ASSERT_NE(lobby, nullptr);
    // The lobby replaces the sign-in screen rather than being pushed on top of it.
    EXPECT_EQ(harness->app->screens().depth(), 1);
    EXPECT_EQ(lobby->balanceLabel()->text(), QStringLiteral("2500"));
    EXPECT_EQ(lobby->userLabel()->text(), QStringLiteral("KIV123"));
    EXPECT_TRUE(kivtest::waitFor([&] { return guard.isNull(); }));
    // Signing in alone does not create the game session.
    EXPECT_FALSE(harness->app->session().isCreated());
}

TEST_F(LoginTest, RealBalanceKeepsItsTextForm)
{
    // A string user id and a real balance. The balance is stored and shown as the reply's text,
    // 150.0, not reformatted, and the id gives KIVu-7.
    server.setDefault({200, "application/json", okReply("\"u-7\"", "150.0")});
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn());
    EXPECT_EQ(harness->memoryStore.value(QStringLiteral("balance")), QStringLiteral("150.0"));
    auto *lobby = harness->top<kiv::LobbyPage>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->balanceLabel()->text(), QStringLiteral("150.0"));
    EXPECT_EQ(lobby->userLabel()->text(), QStringLiteral("KIVu-7"));
}

TEST_F(LoginTest, Latin1ReplyIsDecodedWithItsCharset)
{
    const QByteArray latin1 = "{\"success\":true,\"token\":\"t\",\"user\":{\"status\":1.0,\"userId\":5,"
                              "\"username\":\"J\xfcrgen\",\"balance\":10}}";
    server.enqueue({200, "application/json; charset=ISO-8859-1", latin1});
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn());
    // The body is decoded with the charset named in the header, so the stored name equals the
    // UTF-8 form given here.
    EXPECT_EQ(harness->memoryStore.value(QStringLiteral("username")), QString::fromUtf8("J\xc3\xbcrgen"));
}

TEST_F(LoginTest, ReplyWithoutCharsetIsReadAsLatin1)
{
    const QByteArray body = "{\"success\":true,\"token\":\"t\",\"user\":{\"status\":1,\"userId\":5,"
                            "\"username\":\"\xe9\",\"balance\":10}}";
    server.enqueue({200, "application/json", body});
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn());
    // Without a charset the byte is taken as Latin-1 and gives U+00E9, rather than being rejected
    // as invalid UTF-8.
    EXPECT_EQ(harness->memoryStore.value(QStringLiteral("username")), QString(QChar(0xe9)));
}

TEST_F(LoginTest, UnreachableServerShowsNothing)
{
    // A port that was just open and is now closed.
    quint16 closedPort = 0;
    {
        // Listening on port 0 lets the system pick a free port. The probe closes it when the block
        // ends, leaving a port with nothing behind it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // The old harness is destroyed before the new one is built, so only one app exists at a time.
    harness.reset();
    harness = std::make_unique<AppHarness>("http://127.0.0.1:" + QByteArray::number(closedPort) + "/");
    harness->app->resize(1280, 720);
    harness->app->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness->app.get()));
    page = harness->top<kiv::LoginPage>();
    // Waits for the new page's three store reads, as SetUp does, before typing.
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->memoryStore.readsAnswered() >= 3; }));
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn());
    // One exchange starts and settles, yet no dialog appears and nothing is stored.
    EXPECT_EQ(page->exchangesStarted(), 1);
    EXPECT_EQ(harness->app->screens().dialogCount(), 0);
    EXPECT_EQ(harness->app->screens().top(), page);
    EXPECT_TRUE(harness->memoryStore.writeLog().isEmpty());
}

TEST_F(LoginTest, TwoRefusalsStackTwoDialogsAndEachOkClosesTheTopOne)
{
    HttpTestServer::Reply held;
    // A held reply keeps its request waiting at the server until it is released.
    held.hold = true;
    server.enqueue(held);
    server.enqueue(held);
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    tap(page->loginButton());
    // The second tap starts a second exchange while the first is still outstanding.
    tap(page->loginButton());
    // Both requests must be at the server before any reply is sent.
    ASSERT_TRUE(kivtest::waitFor([&] { return server.heldCount() == 2; }));
    QSignalSpy settled(page, &kiv::LoginPage::signInSettled);
    // Replies are released oldest first: a 500, then success false. Both are refusals, and each
    // adds its own dialog.
    server.releaseOldest({500, "text/plain", "no"});
    server.releaseOldest({200, "application/json", R"({"success":false})"});
    // The spy was made after the taps but before any release, so it sees both settlements.
    ASSERT_TRUE(kivtest::waitFor([&] { return settled.count() == 2; }));

    auto &screens = harness->app->screens();
    ASSERT_EQ(screens.dialogCount(), 2);
    // The texts are looked up by object name in the newest dialog.
    platform::ModalDialog *topDialog = screens.topDialog();
    auto *title = topDialog->findChild<QLabel *>(QStringLiteral("title"));
    auto *message = topDialog->findChild<QLabel *>(QStringLiteral("message"));
    ASSERT_TRUE(title && message);
    EXPECT_EQ(title->text(), QStringLiteral("Login Failed"));
    EXPECT_EQ(message->text(), QStringLiteral("Invalid Username or Password"));
    // The dialog's texts use the default font, not the game font.
    EXPECT_NE(title->font().family(), platform::gameFontFamily());
    EXPECT_EQ(title->font().pixelSize(), 12);

    auto *ok = topDialog->findChild<platform::TapArea *>(QStringLiteral("ok"));
    ASSERT_NE(ok, nullptr);
    // OK closes only the top dialog; the one below stays.
    tap(ok);
    EXPECT_EQ(screens.dialogCount(), 1);
    EXPECT_NE(screens.topDialog(), topDialog);
    // A tap outside the dialog closes it too.
    QTest::mouseClick(screens.topDialog(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(screens.dialogCount(), 0);
    EXPECT_EQ(screens.top(), page);
}

TEST_F(LoginTest, RememberedFormComesBackOnTheNextSignInScreen)
{
    server.setDefault({200, "application/json", okReply()});
    fill(QStringLiteral("abc"), QStringLiteral("secret"));
    tap(page->rememberBox());
    // The flag may not change within the tap itself, so it is awaited.
    ASSERT_TRUE(kivtest::waitFor([&] { return page->rememberFlag(); }));
    EXPECT_TRUE(page->tick()->isVisible());
    // Ticking alone writes nothing.
    EXPECT_TRUE(harness->memoryStore.writeLog().isEmpty());
    ASSERT_TRUE(signIn());
    // With remember ticked, the upper-cased username and the password as typed are stored.
    EXPECT_EQ(harness->memoryStore.value(QStringLiteral("un")), QStringLiteral("ABC"));
    EXPECT_EQ(harness->memoryStore.value(QStringLiteral("pw")), QStringLiteral("secret"));
    EXPECT_EQ(harness->memoryStore.value(QStringLiteral("isRem")), QStringLiteral("true"));

    // Sign out: a fresh sign-in screen fills itself from the store.
    auto *lobby = harness->top<kiv::LobbyPage>();
    ASSERT_NE(lobby, nullptr);
    // The new page makes three reads of its own. Counting from here tells them apart from the
    // first page's reads.
    const int readsBefore = harness->memoryStore.readsAnswered();
    tap(lobby->powerButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->top<kiv::LoginPage>() != nullptr; }));
    auto *again = harness->top<kiv::LoginPage>();
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->memoryStore.readsAnswered() >= readsBefore + 3; }));
    EXPECT_EQ(harness->app->screens().depth(), 1);
    EXPECT_EQ(again->usernameField()->text(), QStringLiteral("ABC"));
    EXPECT_EQ(again->passwordField()->text(), QStringLiteral("secret"));
    EXPECT_TRUE(again->rememberFlag());
    // Visibility is checked relative to the page, so the answer does not depend on whether the
    // page is shown yet.
    EXPECT_TRUE(again->tick()->isVisibleTo(again));
}

TEST_F(LoginTest, FailedWriteStopsTheWritesAndStaysOnTheSignInScreen)
{
    server.setDefault({200, "application/json", okReply()});
    // The balance write fails; balance is fourth in the write order.
    harness->memoryStore.setFailWritesFor(QStringLiteral("balance"));
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    ASSERT_TRUE(signIn());
    // Writes stop at the failure: balance is missing from the log and none of the later keys is
    // written.
    EXPECT_EQ(harness->memoryStore.writeLog(),
              QStringList({QStringLiteral("token"), QStringLiteral("userId"), QStringLiteral("username")}));
    // A failed write opens neither the lobby nor a dialog.
    EXPECT_EQ(harness->app->screens().top(), page);
    EXPECT_EQ(harness->app->screens().dialogCount(), 0);
}

TEST_F(LoginTest, ExchangeFinishesItsWritesWhenTheScreenIsGone)
{
    HttpTestServer::Reply held;
    held.hold = true;
    server.enqueue(held);
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    tap(page->loginButton());
    ASSERT_TRUE(kivtest::waitFor([&] { return server.heldCount() == 1; }));
    // The sign-in screen leaves before the reply comes.
    harness->app->screens().clearAndPush(std::make_unique<kiv::PlaceholderScreen>(QStringLiteral("elsewhere")));
    server.releaseOldest({200, "application/json", okReply()});
    // All seven writes still happen after the page is gone. The zero wait lets any later reaction
    // run before checking that the placeholder stayed.
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->memoryStore.writeLog().size() == 7; }));
    QTest::qWait(0);
    EXPECT_NE(harness->top<kiv::PlaceholderScreen>(), nullptr);
    EXPECT_EQ(harness->app->screens().depth(), 1);
    // un stays empty because remember was never ticked.
    EXPECT_EQ(harness->memoryStore.value(QStringLiteral("un")), QString());
}

TEST_F(LoginTest, CloseButtonExitsWithZeroAfterItsSound)
{
    // Hold keeps the close sound pending until the test releases it.
    harness->sounds->mode = kivtest::FakeAudioControl::Mode::Hold;
    tap(page->closeButton());
    // The sound has started but is not finished, and nothing has exited yet.
    ASSERT_TRUE(kivtest::waitFor([&] { return harness->sounds->held.size() == 1; }));
    EXPECT_TRUE(harness->exitCodes.isEmpty());
    // Releasing the held sound with true leads to exit code 0 straight away, with no wait needed.
    harness->sounds->releaseHeld(true);
    EXPECT_EQ(harness->exitCodes, QList<int>({0}));
}

TEST_F(LoginTest, ScreenshotOfTheSignInScreenAndItsDialog)
{
    // Screenshots are taken at 1920x1080 with the pictures loaded, so they are not blank.
    harness->app->resize(1920, 1080);
    fill(QStringLiteral("abc"), QStringLiteral("pw"));
    QDir().mkpath(QStringLiteral(KIV_SCREENSHOT_DIR));
    EXPECT_TRUE(kivtest::waitForPictures(harness->app.get()));
    EXPECT_TRUE(harness->app->grab().save(QStringLiteral(KIV_SCREENSHOT_DIR "/login.png")));
    // showDialogInvalid opens the refusal dialog directly, without a request, for the second
    // picture.
    page->showDialogInvalid();
    EXPECT_TRUE(harness->app->grab().save(QStringLiteral(KIV_SCREENSHOT_DIR "/login_failed_dialog.png")));
}

} // namespace
