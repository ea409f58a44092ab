#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace realtime {

// How a WebSocket ended. Before the opening handshake completed either value
// means the attempt failed; afterwards Closed is an orderly or abrupt close of
// the connection and Error any other fault.
enum class TransportEnd { Closed, Error };

// What a transport reports to its client. Every report arrives on the event
// loop, never from inside a call the client made on the transport.
class TransportListener
{
public:
    // The WebSocket opening handshake completed.
    virtual void transportOpened() = 0;
    // One text frame, as UTF-8. The view is valid during the call only.
    virtual void transportText(std::string_view frame) = 0;
    // One binary frame.
    virtual void transportBinary(const QByteArray &frame) = 0;
    // The WebSocket is gone; nothing is reported after this.
    virtual void transportEnded(TransportEnd how, const QString &description) = 0;

protected:
    ~TransportListener() = default;
};

// One WebSocket connection attempt. A transport is opened once; a new attempt
// uses a new transport.
//
// After close() or abort() the transport reports nothing more, and the client
// may destroy it right away: an implementation keeps whatever it needs to
// finish a graceful close alive by itself.
class Transport
{
public:
    virtual ~Transport() = default;

    // Starts the opening handshake to `url`. `listener` outlives the transport
    // or is detached by close()/abort() before it goes away.
    virtual void open(const QUrl &url, TransportListener *listener) = 0;

    // Writes one text frame (UTF-8). Only while open.
    virtual void sendText(const std::string &frame) = 0;

    // Closes the WebSocket once everything already written has gone out.
    virtual void close() = 0;

    // Drops the connection at once, written data or not.
    virtual void abort() = 0;
};

// Makes a fresh transport for each connection attempt.
using TransportFactory = std::function<std::unique_ptr<Transport>()>;

} // namespace realtime
