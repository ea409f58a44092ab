/*
 * Runs a local HTTP/1.1 server, plain or over TLS. It buffers each connection's bytes until a full
 * request is present (headers plus the body that Content-Length gives), records it as a Request,
 * and answers with the next queued Reply or else the default. A reply marked hold parks the socket
 * in a first-in, first-out queue until releaseOldest answers it. closeOnly aborts the connection
 * instead of answering. Each answer sends Connection: close and then disconnects.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include <deque>
#include <memory>
#include <optional>

namespace kivtest {

// A tiny HTTP/1.1 server on 127.0.0.1 for sign-in tests. It records every
// request byte for byte and answers each with the next queued reply, or holds
// it until the test releases it.
class HttpTestServer final : public QObject
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json; charset=utf-8";
        QByteArray body;
        bool hold = false;       // keep the request open until release()
        bool closeOnly = false;  // drop the connection without an answer
    };

    struct Request
    {
        QByteArray raw;
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;

        // Returns the value of the first header whose name matches without regard to case, or an
        // empty array when none matches.
        QByteArray header(const QByteArray &name) const
        {
            for (const auto &h : headers) {
                if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                    return h.second;
            }
            return {};
        }
    };

    // Plain HTTP, or HTTPS with `tls` (a certificate and its key).
    explicit HttpTestServer(std::optional<QSslConfiguration> tls = std::nullopt)
    {
        if (tls) {
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(*tls);
            _server = std::move(server);
        } else {
            _server = std::make_unique<QTcpServer>();
        }
        // Port 0 lets the system choose a free port, and port() reads back the one chosen.
        _server->listen(QHostAddress::LocalHost, 0);
        _scheme = tls ? "https" : "http";
        // A TLS server announces a connection once its handshake is done.
        const auto take = [this] {
            while (QTcpSocket *socket = _server->nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // Bytes can arrive before readyRead is connected. Reading them now keeps the
                // request from waiting for more data that may never come.
                if (socket->bytesAvailable() > 0)
                    onData(socket);
            }
        };
        // Whichever of the two signals fires, take drains every pending connection, so a second
        // call finds the queue empty.
        connect(_server.get(), &QTcpServer::newConnection, this, take);
        connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, take);
    }

    quint16 port() const { return _server->serverPort(); }
    QByteArray baseUrl() const { return _scheme + "://127.0.0.1:" + QByteArray::number(port()) + "/"; }

    void enqueue(Reply reply) { _replies.push_back(std::move(reply)); }
    void setDefault(Reply reply) { _default = std::move(reply); }

    const QList<Request> &requests() const { return _requests; }
    int heldCount() const { return static_cast<int>(_held.size()); }

    // Answers the oldest held request with `reply`.
    void releaseOldest(const Reply &reply)
    {
        if (_held.empty())
            return;
        // The QPointer is null if the socket has been deleted after a disconnect; the held request
        // is then dropped without an answer.
        QPointer<QTcpSocket> socket = _held.front();
        _held.pop_front();
        if (socket)
            answer(socket, reply);
    }

    static QByteArray reasonFor(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 401: return "Unauthorized";
        case 500: return "Internal Server Error";
        // Any other status gets the generic reason phrase "Status".
        default: return "Status";
        }
    }

private:
    void onData(QTcpSocket *socket)
    {
        // Each socket has its own buffer, which collects partial reads until the blank line that
        // ends the headers arrives.
        QByteArray &buffer = _buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request req;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // The request line is split on spaces: "POST /login HTTP/1.1" gives method POST and path
        // /login.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.method = first.value(0);
        req.path = first.value(1);
        qsizetype length = 0;
        // Header lines follow the request line. Lines without a colon are skipped, and when
        // Content-Length appears more than once the last value wins.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            req.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // Example: headers that end at end = 100 with Content-Length 20 need 100 + 4 + 20 = 124
        // bytes; with fewer, the server waits for more data.
        if (buffer.size() < end + 4 + length)
            return;
        req.body = buffer.mid(end + 4, length);
        req.raw = buffer.left(end + 4 + length);
        // The consumed bytes are removed, so the next request on the same socket would start at
        // the front of the buffer.
        buffer.remove(0, end + 4 + length);
        _requests.append(req);

        // Queued replies are used in order, and the default answers once none remain.
        Reply reply = _default;
        if (!_replies.empty()) {
            reply = _replies.front();
            _replies.pop_front();
        }
        if (reply.hold) {
            _held.push_back(socket);
            return;
        }
        answer(socket, reply);
    }

    void answer(QTcpSocket *socket, const Reply &reply)
    {
        // abort drops the connection at once without sending any bytes.
        if (reply.closeOnly) {
            socket->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + reasonFor(reply.status) + "\r\n";
        if (!reply.contentType.isEmpty())
            out += "Content-Type: " + reply.contentType + "\r\n";
        // Content-Length is always sent, as 0 for an empty body, so the client knows where the
        // reply ends.
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += reply.body;
        socket->write(out);
        socket->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> _server;
    QByteArray _scheme;
    std::deque<Reply> _replies;
    Reply _default;
    QList<Request> _requests;
    std::deque<QPointer<QTcpSocket>> _held;
    QHash<QTcpSocket *, QByteArray> _buffers;
};

} // namespace kivtest
