/*
 * Converts between text frames and packet structs. decodeEngine splits off the Engine.IO type
 * digit, and decodeOpen reads the handshake JSON. decode walks one Socket.IO packet with a single
 * cursor, in wire order: attachments, namespace, ack id, then JSON whose shape payloadFits checks
 * against the type. The encoders write the same fields in the same order behind the message digit
 * 4. Every received JSON value goes through parseJson with the maxNesting limit, and every failure
 * comes back as a DecodeError value from fail.
 */
#include "platform/realtime/codec.h"

#include "platform/realtime/json_parse.h"

#include <array>
#include <limits>

namespace realtime::codec {
namespace {

// Converts implicitly into any Decoded<T> through the variant, so each decoder can return
// fail(...) whatever its T.
DecodeError fail(const char *message)
{
    return DecodeError{message};
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The qualified call finds the two-argument overload from json_parse.h, so it does not recurse
// into this one.
std::optional<Json> parseJson(std::string_view text)
{
    return codec::parseJson(text, maxNesting);
}

// The unsigned branch runs first. The signed branch sees negative values and any non-negative
// value stored as signed. A value of 30000 gives 30000, while 9223372036854775808 and 25000.0 give
// nothing.
std::optional<std::int64_t> nonNegativeInteger(const Json &value)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < 0)
            return std::nullopt;
        return v;
    }
    return std::nullopt;
}

// Called only when text follows the header. A bare "41" therefore still decodes, while "41{}"
// fails. For events, ["chat",1] fits, ["connect",1] does not, and [] does not.
bool payloadFits(PacketType type, const Json &payload)
{
    switch (type) {
    case PacketType::Connect:
        return payload.is_object();
    case PacketType::Disconnect:
        return false; // carries nothing
    case PacketType::ConnectError:
        return payload.is_string() || payload.is_object();
    case PacketType::Event:
    case PacketType::BinaryEvent:
        if (!payload.is_array() || payload.empty())
            return false;
        if (payload.front().is_number())
            return true;
        return payload.front().is_string() && !isReservedEventName(payload.front().get_ref<const std::string &>());
    case PacketType::Ack:
    case PacketType::BinaryAck:
        return payload.is_array();
    }
    return false;
}

} // namespace

// data views into frame, so the frame's buffer must outlive the packet. For example, "4hi" gives
// Message with "hi", and "2" gives Ping with empty data.
Decoded<EnginePacket> decodeEngine(std::string_view frame)
{
    if (frame.empty())
        return fail("empty frame");
    const char c = frame.front();
    if (c < '0' || c > '6')
        return fail("unknown Engine.IO packet type");
    return EnginePacket{static_cast<EngineType>(c - '0'), frame.substr(1)};
}

Decoded<OpenPacket> decodeOpen(std::string_view data)
{
    const std::optional<Json> json = parseJson(data);
    if (!json || !json->is_object())
        return fail("open packet is not a JSON object");
    OpenPacket open;
    const auto sid = json->find("sid");
    if (sid == json->end() || !sid->is_string() || sid->get_ref<const std::string &>().empty())
        return fail("open packet without sid");
    open.sid = sid->get<std::string>();
    const auto interval = json->find("pingInterval");
    const auto timeout = json->find("pingTimeout");
    std::optional<std::int64_t> intervalValue;
    std::optional<std::int64_t> timeoutValue;
    if (interval != json->end())
        intervalValue = nonNegativeInteger(*interval);
    if (timeout != json->end())
        timeoutValue = nonNegativeInteger(*timeout);
    // A missing field and a malformed field both leave the optional empty, so they fail alike.
    if (!intervalValue || !timeoutValue)
        return fail("open packet without valid ping timings");
    open.pingInterval = *intervalValue;
    open.pingTimeout = *timeoutValue;
    const auto maxPayload = json->find("maxPayload");
    if (maxPayload != json->end()) {
        const std::optional<std::int64_t> value = nonNegativeInteger(*maxPayload);
        // Zero passes nonNegativeInteger, so it is refused here.
        if (!value || *value == 0)
            return fail("open packet with an invalid maxPayload");
        open.maxPayload = *value;
    }
    return open;
}

// Each optional field is recognised by its first byte: '/' starts a namespace, a digit starts an
// ack id, and anything else starts JSON. For example, "2/chat,7[\"a\"]" gives Event, "/chat", id 7
// and ["a"].
Decoded<Packet> decode(std::string_view data)
{
    if (data.empty())
        return fail("empty packet");
    const char typeChar = data.front();
    if (typeChar < '0' || typeChar > '6')
        return fail("unknown packet type");
    Packet packet;
    packet.type = static_cast<PacketType>(typeChar - '0');
    std::size_t i = 1;

    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck) {
        const std::size_t start = i;
        int count = 0;
        while (i < data.size() && isDigit(data[i])) {
            count = count * 10 + (data[i] - '0');
            // Checked after every digit so that a long digit run cannot overflow int. For example,
            // "511-" fails at 11.
            if (count > maxAttachments)
                return fail("too many attachments");
            ++i;
        }
        // At least one digit and a '-' are required, so "5-[]" and "53[]" both fail.
        if (i == start || i >= data.size() || data[i] != '-')
            return fail("illegal attachments");
        packet.attachments = count;
        ++i;
    }

    if (i < data.size() && data[i] == '/') {
        const std::size_t comma = data.find(',', i);
        // Without a comma the rest of the text is the namespace. For example, "0/admin" gives
        // "/admin" with no id and no data.
        if (comma == std::string_view::npos) {
            packet.nsp = std::string(data.substr(i));
            i = data.size();
        } else {
            packet.nsp = std::string(data.substr(i, comma - i));
            i = comma + 1;
        }
    }

    // Leading digits always become the id. "312[]" is therefore id 12 with data [], never a
    // numeric payload.
    if (i < data.size() && isDigit(data[i])) {
        std::uint64_t id = 0;
        while (i < data.size() && isDigit(data[i])) {
            const auto digit = static_cast<std::uint64_t>(data[i] - '0');
            // id * 10 + digit stays within range exactly when id <= (max - digit) / 10. The
            // 20-digit "18446744073709551616" fails at its last digit.
            if (id > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
                return fail("ack id out of range");
            id = id * 10 + digit;
            ++i;
        }
        packet.id = id;
    }

    if (i < data.size()) {
        std::optional<Json> payload = parseJson(data.substr(i));
        if (!payload || !payloadFits(packet.type, *payload))
            return fail("invalid payload");
        packet.data = std::move(payload);
    }
    return packet;
}

// Empty and "/" namespaces are left out. Event, nsp "/", id 3 and ["a"] encode as "423[\"a\"]",
// which decode reads back unchanged.
std::string encode(const Packet &packet)
{
    std::string out = "4";
    // Relies on the PacketType values 0 to 6 matching their wire digits.
    out += static_cast<char>('0' + static_cast<int>(packet.type));
    if (packet.type == PacketType::BinaryEvent || packet.type == PacketType::BinaryAck) {
        out += std::to_string(packet.attachments);
        out += '-';
    }
    if (!packet.nsp.empty() && packet.nsp != "/") {
        out += packet.nsp;
        out += ',';
    }
    if (packet.id)
        out += std::to_string(*packet.id);
    if (packet.data)
        out += packet.data->dump();
    return out;
}

std::string encodeConnect(const Json &auth)
{
    if (auth.is_null())
        return "40";
    return "40" + auth.dump();
}

std::string encodeDisconnect()
{
    return "41";
}

// The name goes through Json so that quotes and control characters are escaped. For example, chat
// with {"a":1} gives 42["chat",{"a":1}].
std::string encodeEvent(std::string_view name, const Json &payload)
{
    std::string out = "42[";
    out += Json(std::string(name)).dump();
    out += ',';
    out += payload.dump();
    out += ']';
    return out;
}

// The match is exact and case-sensitive, so "Connect" is not reserved.
bool isReservedEventName(std::string_view name)
{
    static constexpr std::array<std::string_view, 6> reserved = {
        "connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener",
    };
    for (const std::string_view r : reserved) {
        if (r == name)
            return true;
    }
    return false;
}

} // namespace realtime::codec
