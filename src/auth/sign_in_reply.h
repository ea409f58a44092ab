#pragma once

#include <QByteArray>
#include <QString>

namespace kiv {

// What a sign-in reply means to the sign-in screen.
struct SignInOutcome
{
    enum class Kind {
        Ignored,   // nothing is shown and nothing is stored
        Refused,   // the failure dialog opens
        Accepted,  // the four values below are stored and the lobby opens
    };

    Kind kind = Kind::Ignored;
    QString token;
    QString userId;    // text form of user "userId"
    QString username;
    QString balance;   // text form of user "balance"
};

// The request body: {"username":"...","password":"..."}, compact UTF-8, in
// that order.
QByteArray signInRequestBody(const QString &username, const QString &password);

// Reads a complete reply. `transportOk` is false when the connection failed or
// broke before the whole reply arrived; `status` is the HTTP status (0 when
// none came). The body is decoded with the charset of `contentType`, ISO-8859-1
// when there is none or it is unknown.
SignInOutcome readSignInReply(bool transportOk, int status, const QByteArray &contentType, const QByteArray &body);

// The text of a body in the charset named by a Content-Type value; false when
// the bytes are not valid in that charset.
bool decodeBody(const QByteArray &contentType, const QByteArray &body, QString *text);

} // namespace kiv
