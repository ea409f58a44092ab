/*
 * Builds the JSON sign-in request and turns a raw HTTP reply into a SignInOutcome. readSignInReply
 * checks status and transport first, then decodes the body through decodeBody, which takes the
 * charset from the Content-Type parameters via charsetOf, parses the JSON and requires each
 * expected member; any missing or wrongly typed member yields Ignored. Refused comes only from a
 * non-200 status or "success" being false.
 */
#include "auth/sign_in_reply.h"

#include "common/json_read.h"

#include <QList>
#include <QStringDecoder>

namespace kiv {

namespace {

// Scans the parameters after the first ';', matching the name case-insensitively and stripping
// surrounding quotes. Example: text/html; Charset="utf-8" gives utf-8; no charset parameter gives
// empty.
QByteArray charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            continue;
        if (part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString fromStd(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

QByteArray signInRequestBody(const QString &username, const QString &password)
{
    json::Json body = json::Json::object();
    body["username"] = username.toStdString();
    body["password"] = password.toStdString();
    // Indent -1 gives compact output; the replace handler substitutes invalid UTF-8 sequences
    // instead of throwing.
    return QByteArray::fromStdString(body.dump(-1, ' ', false, json::Json::error_handler_t::replace));
}

bool decodeBody(const QByteArray &contentType, const QByteArray &body, QString *text)
{
    const QByteArray charset = charsetOf(contentType);
    QStringDecoder decoder;
    if (!charset.isEmpty())
        decoder = QStringDecoder(charset.constData(), QStringDecoder::Flag::Stateless);
    // An unknown charset name leaves the decoder invalid, so it falls back to Latin-1, as it does
    // when no charset is named.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
    *text = decoder.decode(body);
    return !decoder.hasError();
}

SignInOutcome readSignInReply(bool transportOk, int status, const QByteArray &contentType, const QByteArray &body)
{
    SignInOutcome out;
    // Order matters: status 0 wins over everything, and a non-200 status refuses even when the
    // transport also failed.
    if (status == 0)
        return out;  // no reply at all: nothing is shown
    if (status != 200) {
        out.kind = SignInOutcome::Kind::Refused;
        return out;
    }
    if (!transportOk)
        return out;  // the connection broke while the body came

    QString text;
    if (!decodeBody(contentType, body, &text))
        return out;
    // Parsing without exceptions yields a discarded value on malformed text, caught on the next
    // line.
    const json::Json reply = json::Json::parse(text.toStdString(), nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        return out;

    const std::optional<bool> success = json::readBool(json::member(reply, "success"));
    if (!success)
        return out;
    if (!*success) {
        out.kind = SignInOutcome::Kind::Refused;
        return out;
    }

    const json::Json &user = json::member(reply, "user");
    if (!user.is_object())
        return out;
    const json::Json &userStatus = json::member(user, "status");
    // Only a number equal to 1 passes; the string "1" or the number 2 gives Ignored.
    if (!userStatus.is_number() || userStatus.get<double>() != 1.0)
        return out;

    const json::Json &token = json::member(reply, "token");
    if (!token.is_string())
        return out;
    // userId and balance accept any JSON value through textForm, while token and username must be
    // strings.
    const std::string userId = json::textForm(json::member(user, "userId"));
    const json::Json &username = json::member(user, "username");
    if (!username.is_string())
        return out;
    const std::string balance = json::textForm(json::member(user, "balance"));

    out.kind = SignInOutcome::Kind::Accepted;
    out.token = fromStd(token.get<std::string>());
    out.userId = fromStd(userId);
    out.username = fromStd(username.get<std::string>());
    out.balance = fromStd(balance);
    return out;
}

} // namespace kiv
