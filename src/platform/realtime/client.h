#pragma once

#include "platform/realtime/transport.h"

#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace realtime {

using Json = nlohmann::ordered_json;

// Tunables of one connection. The defaults are the usual ones of Socket.IO
// clients; tests shorten them.
struct ClientOptions
{
    bool reconnection = true;          // retry after a failed attempt or a lost link
    int reconnectionDelayMs = 1000;    // delay of the first retry
    int reconnectionDelayMaxMs = 5000; // longest delay
    double randomizationFactor = 0.5;  // jitter, used when in (0, 1]
    int timeoutMs = 20000;             // from starting an attempt to the Engine.IO open packet
    // Random values in [0, 1) for the jitter; empty: the process's generator.
    std::function<double()> random;
};

// Thrown by Client::emit for an event it cannot send: a reserved name, or a
// payload that cannot be written as JSON (text that is not valid UTF-8).
class EmitError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// One Socket.IO connection to the main namespace "/" over WebSocket only
// (Socket.IO revision 5 over Engine.IO revision 4).
//
// The object opens the link, presents the auth object, answers the server's
// heartbeat, keeps one handler per event name, queues emits until the namespace
// join, and reconnects with exponential back-off after a failed attempt or a
// lost link. disconnect(), a disconnect packet from the server and destruction
// end it for good; a new Client is needed after that.
//
// Local events go through the same handler table:
//  - "connect" (payload null) when the join completes;
//  - "connect_error" (payload: the error text as a JSON string) when an
//    attempt fails or times out before the link opened, or when the server
//    answers the join in the older protocol form;
//  - "disconnect" (payload: the reason as a JSON string) when a link that had
//    opened goes away: "io client disconnect", "io server disconnect",
//    "ping timeout", "transport close" or "transport error".
// A refusal of the join by the server raises nothing: the link stays open and
// queued emits keep waiting; if the server then closes the link the client
// reconnects as after any lost link.
//
// Malformed frames from the server are dropped one by one; they never take the
// link down. Everything runs on the thread's event loop.
class Client final : private TransportListener
{
public:
    using Handler = std::function<void(const Json &payload)>;

    enum class State {
        Idle,           // built, open() not called yet
        Opening,        // WebSocket and Engine.IO handshake under way
        Joining,        // open packet received, connect packet sent
        Joined,         // connect reply with a session id received
        WaitingToRetry, // back-off delay before the next attempt
        Refused,        // the server refused the join; the link stays open
        Closed,         // ended for good
    };

    // `url` is the full WebSocket address including /socket.io/ and the query.
    // `auth` goes into every connect packet (an object, or null for none).
    Client(QUrl url, Json auth, TransportFactory transports, ClientOptions options = {});
    ~Client();

    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // Starts the first attempt. Does nothing unless the client is Idle.
    void open();

    // Registers the one handler of `event`, replacing an earlier one. A handler
    // may call any member of this client, including on() for its own name.
    void on(const std::string &event, Handler handler);

    // Sends the event with one payload value and no acknowledgement. Written at
    // once while joined, otherwise queued (in call order) until the next join;
    // dropped once the client is closed. Throws EmitError for a reserved name
    // or an unencodable payload.
    void emit(const std::string &event, const Json &payload);

    // Ends the connection for good. When joined: sends the disconnect packet
    // and raises "disconnect" with "io client disconnect". The WebSocket is
    // closed after what was written has gone out (aborted if it never
    // delivered its open packet). Queued emits are dropped. A second call
    // does nothing.
    void disconnect();

    State state() const { return _state; }
    bool joined() const { return _state == State::Joined; }
    const QUrl &url() const { return _url; }
    // The namespace session id of the current join; empty when not joined.
    const std::string &id() const { return _id; }
    // Emits waiting for the join.
    std::size_t queuedEmits() const { return _sendQueue.size(); }
    // Attempts made since the counter was last reset (at each Engine.IO open
    // packet and each close of an opened link).
    int retryAttempt() const { return _attempt; }

    // True for the names a client raises locally and never sends.
    static bool isReservedName(const std::string &name);

private:
    void transportOpened() override;
    void transportText(std::string_view frame) override;
    void transportBinary(const QByteArray &frame) override;
    void transportEnded(TransportEnd how, const QString &description) override;

    void startAttempt();
    void onEngineOpen(std::string_view data);
    void onSocketPacket(std::string_view data);
    void onEvent(const Json &data, bool hasAckId);
    // Runs the handler of one received event. Returns false when the client
    // was destroyed by the handler, in which case the caller must return.
    bool dispatch(const Json &data, bool hasAckId);
    void onJoined(std::string sid);
    void attemptFailed(const std::string &message);
    void linkLost(const std::string &reason);
    void scheduleRetry();
    void releaseTransport(bool graceful);
    void stopTimers();
    void send(const std::string &frame);
    // Runs the handler of `event`. Returns false when the client was destroyed
    // by the handler, in which case the caller must return at once.
    bool raise(const std::string &event, const Json &payload);

    QUrl _url;
    Json _auth;
    TransportFactory _transports;
    ClientOptions _options;

    State _state = State::Idle;
    std::unique_ptr<Transport> _transport;
    std::vector<std::unique_ptr<Transport>> _retired;
    bool _engineOpen = false;
    std::string _id;
    int _attempt = 0;

    std::map<std::string, std::shared_ptr<const Handler>, std::less<>> _handlers;
    std::deque<std::string> _sendQueue;   // encoded frames waiting for the join
    std::deque<Json> _receiveQueue;       // [event array, has ack id] received before the join
    bool _flushing = false;

    // A binary event waiting for its attachments.
    struct PendingBinary
    {
        Json data;
        bool hasAckId = false;
        int remaining = 0;
    };
    std::unique_ptr<PendingBinary> _pendingBinary;

    QTimer _pingTimer;     // pingInterval + pingTimeout without a ping: link lost
    QTimer _connectTimer;  // attempt time-out until the open packet
    QTimer _retryTimer;    // back-off delay
    QTimer _reaper;        // destroys retired transports outside their reports

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace realtime
