#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The wire format of Engine.IO 4 and Socket.IO 5 text frames, without sockets.
// Decoders never throw: a malformed frame comes back as a DecodeError.
namespace realtime::codec {

using Json = nlohmann::ordered_json;

struct DecodeError
{
    std::string message;
};

template <class T>
using Decoded = std::variant<T, DecodeError>;

// ---- Engine.IO ----

enum class EngineType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EnginePacket
{
    EngineType type = EngineType::Noop;
    std::string_view data; // the text after the type digit; views into the frame
};

// Splits a text frame into its packet type and data. Empty frames and unknown
// type digits are errors.
Decoded<EnginePacket> decodeEngine(std::string_view frame);

// The handshake carried by the open packet.
struct OpenPacket
{
    std::string sid;
    std::int64_t pingInterval = 0;
    std::int64_t pingTimeout = 0;
    std::optional<std::int64_t> maxPayload; // older servers leave it out
};

// Reads the open packet's JSON: "sid" a string, "pingInterval" and
// "pingTimeout" non-negative integers, "maxPayload" an optional positive integer.
Decoded<OpenPacket> decodeOpen(std::string_view data);

inline constexpr std::string_view pong = "3";

// ---- Socket.IO ----

enum class PacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

// <type>[<#attachments>-][<nsp>,][<ackId>][<JSON>]
struct Packet
{
    PacketType type = PacketType::Event;
    int attachments = 0;          // binary types only
    std::string nsp = "/";
    std::optional<std::uint64_t> id;
    std::optional<Json> data;     // absent when nothing follows
};

inline constexpr int maxAttachments = 10;
// Deepest nesting of arrays and objects accepted in a received payload.
inline constexpr int maxNesting = 256;

// Decodes the data of an Engine.IO message packet with the rules of the
// official decoder: a type digit 0-6; for the binary types an attachment count
// from 0 to maxAttachments followed by '-'; an optional namespace starting with
// '/' and ending at ','; an optional decimal ack id; and JSON that fits the type
// (CONNECT: an object; DISCONNECT: nothing; CONNECT_ERROR: a string or an
// object; EVENT and BINARY_EVENT: a non-empty array whose first element is a
// number or a name that is not reserved; ACK and BINARY_ACK: an array).
Decoded<Packet> decode(std::string_view data);

// The full text frame of a packet (with the Engine.IO message digit 4).
// Throws nlohmann::json::type_error for text that is not valid UTF-8.
std::string encode(const Packet &packet);

// 40 followed by the auth object; plain 40 for null.
std::string encodeConnect(const Json &auth);
// 41
std::string encodeDisconnect();
// 42["name",payload]: key order and number forms kept as they are (250 stays
// 250, 250.0 stays 250.0). Throws nlohmann::json::type_error for text that is
// not valid UTF-8.
std::string encodeEvent(std::string_view name, const Json &payload);

// connect, connect_error, disconnect, disconnecting, newListener, removeListener
bool isReservedEventName(std::string_view name);

} // namespace realtime::codec
