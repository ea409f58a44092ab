// Reading sign-in replies: charsets and the value forms that reach the store.
#include "auth/sign_in_reply.h"

#include <gtest/gtest.h>

using kiv::SignInOutcome;

namespace {

TEST(SignInReplyTest, RequestBodyIsCompactUtf8InFieldOrder)
{
    EXPECT_EQ(kiv::signInRequestBody(QStringLiteral("ABC"), QStringLiteral("p\"\\w")),
              QByteArray(R"({"username":"ABC","password":"p\"\\w"})"));
    EXPECT_EQ(kiv::signInRequestBody(QString::fromUtf8("\xe2\x82\xac"), QString()),
              QByteArray("{\"username\":\"\xe2\x82\xac\",\"password\":\"\"}"));
}

TEST(SignInReplyTest, CharsetComesFromTheContentType)
{
    // One row gives the Content-Type header, the raw body bytes, whether decoding should succeed,
    // and the text it should yield.
    struct Case
    {
        QByteArray contentType;
        QByteArray body;
        bool ok;
        QString text;
    };
    // The charset name matches whatever its case, quoted or not, with or without a space after the
    // semicolon. With no charset, the two bytes of a UTF-8 sequence come out as two Latin-1
    // characters. An unknown charset reads the byte 0xe9 as the same single character. Only bytes
    // that are invalid under a declared utf-8 make decoding fail.
    const Case cases[] = {
        {"application/json; charset=utf-8", "\xc3\xa9", true, QString(QChar(0xe9))},
        {"application/json;charset=\"UTF-8\"", "\xc3\xa9", true, QString(QChar(0xe9))},
        {"application/json; charset=ISO-8859-1", "\xe9", true, QString(QChar(0xe9))},
        {"application/json", "\xc3\xa9", true, QString::fromLatin1("\xc3\xa9")},
        {"application/json; charset=no-such-charset", "\xe9", true, QString(QChar(0xe9))},
        {"application/json; charset=utf-8", "\xff", false, {}},
    };
    for (const Case &c : cases) {
        QString text;
        // The header is streamed so that a failing row names itself.
        EXPECT_EQ(kiv::decodeBody(c.contentType, c.body, &text), c.ok) << c.contentType.constData();
        // The text is compared only on success; no row fixes what a failed decode leaves behind.
        if (c.ok) {
            EXPECT_EQ(text, c.text) << c.contentType.constData();
        }
    }
}

TEST(SignInReplyTest, ValueFormsOfAnAcceptedReply)
{
    // Every value is stored as text. The number -4 becomes "-4", and the real 1e3 becomes "1000.0"
    // because a real keeps its decimal point.
    const SignInOutcome out = kiv::readSignInReply(
        true, 200, "application/json",
        R"({"success":true,"token":"T","user":{"status":1.0,"userId":-4,"username":"N","balance":1e3}})");
    ASSERT_EQ(out.kind, SignInOutcome::Kind::Accepted);
    EXPECT_EQ(out.token, QStringLiteral("T"));
    EXPECT_EQ(out.userId, QStringLiteral("-4"));
    EXPECT_EQ(out.username, QStringLiteral("N"));
    EXPECT_EQ(out.balance, QStringLiteral("1000.0"));

    // An absent userId or balance is stored as the literal text "null", not as an empty string.
    const SignInOutcome missing = kiv::readSignInReply(
        true, 200, "application/json", R"({"success":true,"token":"T","user":{"status":1,"username":"N"}})");
    ASSERT_EQ(missing.kind, SignInOutcome::Kind::Accepted);
    EXPECT_EQ(missing.userId, QStringLiteral("null"));
    EXPECT_EQ(missing.balance, QStringLiteral("null"));
}

// With the first argument false and status 0, the reply is Ignored. A status of 503 is Refused. A
// 200 with that argument false is Ignored whatever the body says. Only when it is true does
// "success":false refuse, and a null success is not a boolean, so it is Ignored.
TEST(SignInReplyTest, OnlyStatusAndSuccessFalseRefuse)
{
    EXPECT_EQ(kiv::readSignInReply(false, 0, {}, {}).kind, SignInOutcome::Kind::Ignored);
    EXPECT_EQ(kiv::readSignInReply(false, 503, {}, {}).kind, SignInOutcome::Kind::Refused);
    EXPECT_EQ(kiv::readSignInReply(false, 200, "application/json", R"({"success":false})").kind,
              SignInOutcome::Kind::Ignored);
    EXPECT_EQ(kiv::readSignInReply(true, 200, "application/json", R"({"success":false})").kind,
              SignInOutcome::Kind::Refused);
    EXPECT_EQ(kiv::readSignInReply(true, 200, "application/json", R"({"success":null})").kind,
              SignInOutcome::Kind::Ignored);
}

} // namespace
