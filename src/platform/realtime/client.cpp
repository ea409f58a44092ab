/*
 * Runs one Socket.IO connection as a state machine. open() starts an attempt, and the transport's
 * reports come in through transportText, transportBinary and transportEnded, which decode
 * Engine.IO frames and then Socket.IO packets and move the state from Opening through Joining to
 * Joined. A failure before the open packet goes through attemptFailed, and a loss of an opened
 * link goes through linkLost; both raise a local event and then schedule a back-off retry unless
 * the handler changed the state or destroyed the client. Transports taken out of use are parked in
 * _retired and destroyed by the zero-interval reaper, never inside their own reports.
 */
#include "platform/realtime/client.h"

#include "platform/realtime/backoff.h"
#include "platform/realtime/codec.h"

#include <QRandomGenerator>

#include <algorithm>
#include <limits>

namespace realtime {
namespace {

// Payload of the "connect_error" raised when a connect reply has no usable "sid".
const char *const olderRevisionText =
    "the server speaks an older, incompatible revision of the Socket.IO protocol "
    "(its connect reply carries no session id)";

// Fits a 64-bit millisecond count into the int that QTimer takes: a negative value becomes 0, and
// anything above INT_MAX becomes INT_MAX.
int clampMs(std::int64_t ms)
{
    return static_cast<int>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<int>::max()));
}

} // namespace

Client::Client(QUrl url, Json auth, TransportFactory transports, ClientOptions options)
    : _url(std::move(url)), _auth(std::move(auth)), _transports(std::move(transports)), _options(std::move(options))
{
    if (!_options.random)
        _options.random = [] { return QRandomGenerator::global()->generateDouble(); };

    // The reaper has interval 0, so once started it fires on the next turn of the loop, after the
    // report that retired a transport has returned.
    for (QTimer *timer : {&_pingTimer, &_connectTimer, &_retryTimer, &_reaper})
        timer->setSingleShot(true);
    _reaper.setInterval(0);

    // Fires when no ping arrived within pingInterval + pingTimeout; the _engineOpen check ignores
    // a firing left over from a link already gone.
    QObject::connect(&_pingTimer, &QTimer::timeout, &_pingTimer, [this] {
        if (!_engineOpen)
            return;
        releaseTransport(/*graceful=*/true);
        linkLost("ping timeout");
    });
    // The handshake may hang, so the transport is aborted rather than closed.
    QObject::connect(&_connectTimer, &QTimer::timeout, &_connectTimer, [this] {
        if (_state != State::Opening)
            return;
        releaseTransport(/*graceful=*/false);
        attemptFailed("timeout");
    });
    QObject::connect(&_retryTimer, &QTimer::timeout, &_retryTimer, [this] {
        if (_state == State::WaitingToRetry)
            startAttempt();
    });
    QObject::connect(&_reaper, &QTimer::timeout, &_reaper, [this] { _retired.clear(); });
}

// The flag goes false first: a handler that destroyed the client is still inside raise() or
// dispatch() and reads it on return. Retired transports die with the vector.
Client::~Client()
{
    *_alive = false;
    stopTimers();
    if (_transport)
        _transport->abort();
}

bool Client::isReservedName(const std::string &name)
{
    return codec::isReservedEventName(name);
}

void Client::open()
{
    if (_state != State::Idle)
        return;
    startAttempt();
}

void Client::on(const std::string &event, Handler handler)
{
    // An empty handler unregisters the event.
    if (!handler) {
        _handlers.erase(event);
        return;
    }
    // Kept behind a shared_ptr so that a running handler survives on() replacing it.
    _handlers.insert_or_assign(event, std::make_shared<const Handler>(std::move(handler)));
}

void Client::emit(const std::string &event, const Json &payload)
{
    // The reserved-name and encoding errors are thrown even when closed, since the Closed check
    // comes after them.
    if (isReservedName(event))
        throw EmitError("\"" + event + "\" is a reserved event name");
    std::string frame;
    try {
        frame = codec::encodeEvent(event, payload);
    } catch (const Json::exception &e) {
        throw EmitError(std::string("cannot encode the payload: ") + e.what());
    }
    if (_state == State::Closed)
        return;
    // While the join flushes its queues, new emits go to the back, so an emit from the "connect"
    // handler follows those queued earlier.
    if (_state == State::Joined && !_flushing)
        send(frame);
    else
        _sendQueue.push_back(std::move(frame));
}

void Client::disconnect()
{
    if (_state == State::Closed)
        return;
    const bool wasJoined = _state == State::Joined;
    if (wasJoined)
        send(codec::encodeDisconnect());
    _state = State::Closed;
    _id.clear();
    stopTimers();
    _sendQueue.clear();
    _receiveQueue.clear();
    _pendingBinary.reset();
    // A socket that never delivered its open packet may be stuck in its
    // handshake: drop it rather than wait for a graceful close.
    releaseTransport(/*graceful=*/_engineOpen);
    // Raised last, after the state is Closed, so an emit from the handler is dropped.
    if (wasJoined)
        raise("disconnect", "io client disconnect");
}

// ---- attempts ----

void Client::startAttempt()
{
    _state = State::Opening;
    _engineOpen = false;
    _pendingBinary.reset();
    // A missing factory or a null transport fails the attempt at once, which leads to a retry like
    // any other failure.
    _transport = _transports ? _transports() : nullptr;
    if (!_transport) {
        attemptFailed("websocket error");
        return;
    }
    // A timeoutMs of zero or less leaves the attempt without a time-out.
    if (_options.timeoutMs > 0)
        _connectTimer.start(_options.timeoutMs);
    _transport->open(_url, this);
}

void Client::attemptFailed(const std::string &message)
{
    stopTimers();
    _state = State::WaitingToRetry;
    // Returns at once if the handler destroyed the client; a handler that called disconnect() left
    // the state Closed, so no retry follows.
    if (!raise("connect_error", message))
        return;
    if (_state == State::WaitingToRetry)
        scheduleRetry();
}

void Client::linkLost(const std::string &reason)
{
    stopTimers();
    _id.clear();
    // Resetting the counter makes the first retry after a lost link use the shortest delay.
    _attempt = 0;
    _state = State::WaitingToRetry;
    if (!raise("disconnect", reason))
        return;
    if (_state == State::WaitingToRetry)
        scheduleRetry();
}

void Client::scheduleRetry()
{
    // Without reconnection the client ends here without raising anything further.
    if (!_options.reconnection) {
        _state = State::Closed;
        _sendQueue.clear();
        _receiveQueue.clear();
        return;
    }
    // Example with the defaults: attempt 2 and random 0.34 give 1000 * 4 = 4000, a deviation of
    // floor(0.34 * 0.5 * 4000) = 680, and first decimal 3, which is odd, so 4680, below the 5000
    // cap.
    const int delay = backoffDelay(_attempt, _options.random(), _options.reconnectionDelayMs,
                                   _options.reconnectionDelayMaxMs, _options.randomizationFactor);
    // The counter stops at INT_MAX instead of overflowing.
    if (_attempt < std::numeric_limits<int>::max())
        ++_attempt;
    _state = State::WaitingToRetry;
    _retryTimer.start(delay);
}

void Client::releaseTransport(bool graceful)
{
    _engineOpen = false;
    if (!_transport)
        return;
    if (graceful)
        _transport->close();
    else
        _transport->abort();
    // Not deleted here: this may run from inside one of the transport's own reports.
    _retired.push_back(std::move(_transport));
    _reaper.start();
}

void Client::stopTimers()
{
    _pingTimer.stop();
    _connectTimer.stop();
    _retryTimer.stop();
}

// Frames sent with no transport are lost.
void Client::send(const std::string &frame)
{
    if (_transport)
        _transport->sendText(frame);
}

// ---- transport reports ----

void Client::transportOpened()
{
    // The Engine.IO open packet, not the WebSocket handshake, completes an attempt.
}

void Client::transportText(std::string_view frame)
{
    // Reports from a transport already released are ignored.
    if (!_transport)
        return;
    auto decoded = codec::decodeEngine(frame);
    auto *packet = std::get_if<codec::EnginePacket>(&decoded);
    if (packet == nullptr)
        return; // malformed: dropped
    switch (packet->type) {
    case codec::EngineType::Open:
        // One open packet per attempt; a repeat is ignored.
        if (!_engineOpen && _state == State::Opening)
            onEngineOpen(packet->data);
        return;
    case codec::EngineType::Ping:
        if (!_engineOpen)
            return;
        send(std::string(codec::pong));
        // Restarts the wait with the interval set from the open packet.
        _pingTimer.start();
        return;
    case codec::EngineType::Message:
        if (_engineOpen)
            onSocketPacket(packet->data);
        return;
    case codec::EngineType::Close:
    case codec::EngineType::Pong:
    case codec::EngineType::Upgrade:
    case codec::EngineType::Noop:
        return;
    }
}

// Attachment contents are not kept; only their count matters. With 2 announced, the first brings
// remaining to 1 and returns, and the second brings it to 0 and delivers the event.
void Client::transportBinary(const QByteArray &)
{
    if (!_transport || !_pendingBinary)
        return; // an attachment nobody announced: dropped
    if (--_pendingBinary->remaining > 0)
        return;
    auto pending = std::move(_pendingBinary);
    // A pending BinaryAck holds null data and is only consumed.
    if (!pending->data.is_null())
        onEvent(pending->data, pending->hasAckId);
}

void Client::transportEnded(TransportEnd how, const QString &)
{
    if (!_transport)
        return;
    // Whether the open packet had arrived decides between a failed attempt and a lost link.
    const bool wasEngineOpen = _engineOpen;
    _engineOpen = false;
    _pendingBinary.reset();
    // The transport has already ended, so it is retired without close() or abort().
    _retired.push_back(std::move(_transport));
    _reaper.start();
    if (!wasEngineOpen) {
        attemptFailed("websocket error");
        return;
    }
    linkLost(how == TransportEnd::Closed ? "transport close" : "transport error");
}

void Client::onEngineOpen(std::string_view data)
{
    auto decoded = codec::decodeOpen(data);
    auto *open = std::get_if<codec::OpenPacket>(&decoded);
    if (open == nullptr)
        return; // malformed: dropped; the attempt time-out still runs
    _engineOpen = true;
    _connectTimer.stop();
    // A link that opened resets the back-off.
    _attempt = 0;
    constexpr std::int64_t intMax = std::numeric_limits<int>::max();
    // Each term is capped before the sum, so the sum cannot overflow an int64. Example: 25000 +
    // 20000 gives a wait of 45000 ms.
    _pingTimer.setInterval(clampMs(std::min(open->pingInterval, intMax) + std::min(open->pingTimeout, intMax)));
    _pingTimer.start();
    _state = State::Joining;
    send(codec::encodeConnect(_auth));
}

void Client::onSocketPacket(std::string_view data)
{
    auto decoded = codec::decode(data);
    auto *packet = std::get_if<codec::Packet>(&decoded);
    if (packet == nullptr)
        return; // malformed: dropped
    // A text packet where an attachment was due: the incomplete event is lost.
    _pendingBinary.reset();
    // Packets for other namespaces are ignored.
    if (packet->nsp != "/")
        return;

    switch (packet->type) {
    case codec::PacketType::Connect: {
        if (_state != State::Joining)
            return;
        const Json *sid = nullptr;
        if (packet->data && packet->data->is_object()) {
            const auto it = packet->data->find("sid");
            // Only a non-empty string counts as a session id.
            if (it != packet->data->end() && it->is_string() && !it->get_ref<const std::string &>().empty())
                sid = &*it;
        }
        if (sid == nullptr) {
            // The state stays Joining and no retry is scheduled.
            raise("connect_error", olderRevisionText);
            return;
        }
        onJoined(sid->get<std::string>());
        return;
    }
    case codec::PacketType::ConnectError:
        // Refused: nothing is raised, the link stays open and emits wait.
        if (_state == State::Joining)
            _state = State::Refused;
        // Once Refused, a later connect reply is ignored, since it needs Joining.
        return;
    case codec::PacketType::Disconnect:
        // Ends the client for good, as disconnect() does, but the transport closes gracefully.
        _state = State::Closed;
        _id.clear();
        stopTimers();
        _sendQueue.clear();
        _receiveQueue.clear();
        releaseTransport(/*graceful=*/true);
        raise("disconnect", "io server disconnect");
        return;
    case codec::PacketType::Event:
        if (packet->data)
            onEvent(*packet->data, packet->id.has_value());
        return;
    case codec::PacketType::BinaryEvent:
    case codec::PacketType::BinaryAck:
        // Held until its attachments arrive; the data of a BinaryAck is not kept.
        if (packet->attachments > 0) {
            auto pending = std::make_unique<PendingBinary>();
            if (packet->type == codec::PacketType::BinaryEvent && packet->data)
                pending->data = std::move(*packet->data);
            pending->hasAckId = packet->id.has_value();
            pending->remaining = packet->attachments;
            _pendingBinary = std::move(pending);
        } else if (packet->type == codec::PacketType::BinaryEvent && packet->data) {
            onEvent(*packet->data, packet->id.has_value());
        }
        return;
    case codec::PacketType::Ack:
        return; // this client never asks for acknowledgements
    }
}

void Client::onEvent(const Json &data, bool hasAckId)
{
    // Held as [data, hasAckId] pairs until the join, or behind the flush in progress; dropped once
    // closed.
    if (_state != State::Joined || _flushing) {
        if (_state != State::Closed)
            _receiveQueue.push_back(Json::array({data, hasAckId}));
        return;
    }
    dispatch(data, hasAckId);
}

bool Client::dispatch(const Json &data, bool hasAckId)
{
    const Json &name = data.front();
    // A name that is not a string is looked up by its JSON text.
    const auto it = name.is_string() ? _handlers.find(std::string_view(name.get_ref<const std::string &>()))
                                     : _handlers.find(name.dump());
    if (it == _handlers.end())
        return true;
    const std::shared_ptr<const Handler> handler = it->second;
    const std::shared_ptr<bool> alive = _alive;
    // Example: ["score"] gives null, ["score", 3] gives 3, and ["score", 1, 2] or any event with
    // an ack id gives an array of the values after the name.
    if (data.size() == 1 && !hasAckId) {
        (*handler)(Json());
    } else if (data.size() == 2 && !hasAckId) {
        (*handler)(data[1]);
    } else {
        Json values = Json::array();
        for (std::size_t i = 1; i < data.size(); ++i)
            values.push_back(data[i]);
        (*handler)(values);
    }
    return *alive;
}

void Client::onJoined(std::string sid)
{
    _id = std::move(sid);
    _state = State::Joined;
    _flushing = true;
    // _flushing is already set, so emits from the "connect" handler queue behind the held ones.
    if (!raise("connect", Json()))
        return;
    // Events held before the join, then the emits that waited for it; emits
    // made by handlers meanwhile join the end of the queue.
    while (_state == State::Joined && !_receiveQueue.empty()) {
        const Json held = std::move(_receiveQueue.front());
        _receiveQueue.pop_front();
        // The handler destroyed the client, so no member may be touched.
        if (!dispatch(held[0], held[1].get<bool>()))
            return;
    }
    while (_state == State::Joined && !_sendQueue.empty()) {
        const std::string frame = std::move(_sendQueue.front());
        _sendQueue.pop_front();
        send(frame);
    }
    // Not reached if a handler destroyed the client, so a handler that called disconnect() reaches
    // it with the state Closed.
    _flushing = false;
}

bool Client::raise(const std::string &event, const Json &payload)
{
    const auto it = _handlers.find(event);
    if (it == _handlers.end())
        return true;
    const std::shared_ptr<const Handler> handler = it->second;
    // A shared copy of the flag outlives the client if the handler destroys it.
    const std::shared_ptr<bool> alive = _alive;
    (*handler)(payload);
    return *alive;
}

} // namespace realtime
