/*
 * Checks the free functions of realtime::codec. decode() parses the Socket.IO part of a frame (the
 * text after the Engine.IO message digit) into a Packet, or into a DecodeError carrying a message,
 * both held in a variant. encode(), encodeConnect(), encodeEvent() and encodeDisconnect() produce
 * whole frames including the leading "4", decodeEngine() splits an Engine.IO frame into type and
 * data, and decodeOpen() reads the handshake object; a round trip ties encode and decode together.
 */
#include "platform/realtime/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace realtime::codec;

struct DecodeCase
{
    std::string data; // after the Engine.IO message digit
    PacketType type = PacketType::Event;
    std::string nsp = "/";
    // Ack id; empty means the packet asks for no acknowledgement.
    std::optional<std::uint64_t> id;
    // Number of binary frames announced by a "N-" prefix.
    int attachments = 0;
    std::optional<std::string> json; // expected payload, compact
};

TEST(SocketPacketDecode, FollowsTheOfficialDecoderRules)
{
    // Field order inside data is: type digit, optional attachment count ending in "-", optional
    // namespace starting with "/" and ending in ",", optional numeric ack id, then the JSON
    // payload; "62-/nsp,789[1]" reads as BinaryAck, 2 attachments, namespace "/nsp", id 789,
    // payload [1].
    const std::vector<DecodeCase> cases = {
        {R"(2["timer",5])", PacketType::Event, "/", {}, 0, R"(["timer",5])"},
        {R"(2["e"])", PacketType::Event, "/", {}, 0, R"(["e"])"},
        {R"(2["e",1,"off"])", PacketType::Event, "/", {}, 0, R"(["e",1,"off"])"},
        {R"(21["needsAck",1])", PacketType::Event, "/", 1, 0, R"(["needsAck",1])"},
        {R"(2/admin,["x"])", PacketType::Event, "/admin", {}, 0, R"(["x"])"},
        {R"(2/admin,7["x"])", PacketType::Event, "/admin", 7, 0, R"(["x"])"},
        {R"(51-["bin",{"_placeholder":true,"num":0}])", PacketType::BinaryEvent, "/", {}, 1,
         R"(["bin",{"_placeholder":true,"num":0}])"},
        {R"(62-/nsp,789[1])", PacketType::BinaryAck, "/nsp", 789, 2, "[1]"},
        {R"(4{"message":"m","data":{"reason":"r"}})", PacketType::ConnectError, "/", {}, 0,
         R"({"message":"m","data":{"reason":"r"}})"},
        {R"(4"plain text")", PacketType::ConnectError, "/", {}, 0, R"("plain text")"},
        {R"(0{"sid":"x","pid":"y"})", PacketType::Connect, "/", {}, 0, R"({"sid":"x","pid":"y"})"},
        {"0", PacketType::Connect, "/", {}, 0, {}},
        {"1", PacketType::Disconnect, "/", {}, 0, {}},
        {R"(3456[1,"2",{"3":[false]}])", PacketType::Ack, "/", 456, 0, R"([1,"2",{"3":[false]}])"},
        {R"(2[1,"numeric name"])", PacketType::Event, "/", {}, 0, R"([1,"numeric name"])"},
        // Key order and number forms survive.
        {R"(2["e",{"b":250.0,"a":250}])", PacketType::Event, "/", {}, 0, R"(["e",{"b":250.0,"a":250}])"},

    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.data);
        const Decoded<Packet> decoded = decode(c.data);
        const auto *packet = std::get_if<Packet>(&decoded);
        ASSERT_NE(packet, nullptr);
        EXPECT_EQ(packet->type, c.type);
        EXPECT_EQ(packet->nsp, c.nsp);
        EXPECT_EQ(packet->id, c.id);
        EXPECT_EQ(packet->attachments, c.attachments);
        ASSERT_EQ(packet->data.has_value(), c.json.has_value());
        if (c.json) {
            EXPECT_EQ(packet->data->dump(), *c.json);
        }
    }
}

TEST(SocketPacketDecode, RejectsWhatTheOfficialDecoderRejects)
{
    // Each entry must give a DecodeError with a non-empty message; the comments name the rule each
    // one breaks.
    const std::vector<std::string> invalid = {
        "",
        "abc",            // 4abc on the wire
        "7[]",            // unknown type
        "2{}",            // an event needs an array
        "2[]",            // ... that is not empty
        "2[true]",        // ... whose name is a string or a number
        R"(2["connect"])", // reserved names
        R"(2["disconnect",1])",
        R"(2["newListener"])",
        R"(2["e")",       // broken JSON
        R"(2["e"] )" "x",
        "1{}",            // disconnect carries nothing
        "0[]",            // connect needs an object
        "0\"sid\"",
        "4[1]",           // connect error needs a string or an object
        "3{}",            // ack needs an array
        R"(5["e"])",      // attachments missing
        R"(5x-["e"])",
        R"(511-["e"])",   // more than 10 attachments
        R"(599999999999999999999-["e"])",
        R"(299999999999999999999999["e"])", // ack id beyond 64 bits
        R"(2["e",)" + std::string(300, '[') + std::string(300, ']') + "]", // nesting too deep
    };
    for (const std::string &data : invalid) {
        SCOPED_TRACE(data);
        const Decoded<Packet> decoded = decode(data);
        ASSERT_TRUE(std::holds_alternative<DecodeError>(decoded));
        EXPECT_FALSE(std::get<DecodeError>(decoded).message.empty());
    }
}

TEST(SocketPacketDecode, AcceptsNestingUpToTheLimit)
{
    // maxNesting − 1 brackets inside the outer array reach exactly maxNesting levels, which is
    // still accepted; the 300-deep case above is rejected.
    const std::string nested = std::string(maxNesting - 1, '[') + std::string(maxNesting - 1, ']');
    EXPECT_TRUE(std::holds_alternative<Packet>(decode("2[\"e\"," + nested + "]")));
    // Brackets inside strings do not count.
    EXPECT_TRUE(std::holds_alternative<Packet>(decode("2[\"e\",\"" + std::string(1000, '[') + "\\\"\"]")));
}

TEST(SocketPacketEncode, WritesTheFramesTheServerExpects)
{
    EXPECT_EQ(encodeConnect(Json{{"token", "t"}}), R"(40{"token":"t"})");
    // A null auth object yields the bare connect packet with no payload.
    EXPECT_EQ(encodeConnect(Json()), "40");
    EXPECT_EQ(encodeDisconnect(), "41");
    EXPECT_EQ(encodeEvent("userBalance", "1234"), R"(42["userBalance","1234"])");
    EXPECT_EQ(encodeEvent("getLastWinners",
                          Json::parse(R"({"drawDate":"2024-05-17","gameId":1,"limit":10,"offset":0})")),
              R"(42["getLastWinners",{"drawDate":"2024-05-17","gameId":1,"limit":10,"offset":0}])");
    // Insertion order, integers and reals kept apart, no spaces, UTF-8 as is.
    Json payload = Json::object();
    payload["bet1"] = 250;
    payload["bet0"] = 250.0;
    payload["name"] = "Zoë \"q\"";
    payload["ok"] = true;
    EXPECT_EQ(encodeEvent("e", payload), R"(42["e",{"bet1":250,"bet0":250.0,"name":"Zoë \"q\"","ok":true}])");
    // A string that is not valid UTF-8 makes the JSON serializer throw instead of emitting a
    // broken frame.
    EXPECT_THROW(encodeEvent("e", std::string("\xff\xfe")), Json::type_error);

    Packet packet;
    packet.type = PacketType::BinaryEvent;
    packet.attachments = 2;
    packet.nsp = "/admin";
    packet.id = 12;
    packet.data = Json::array({"x", 1});
    // "4" is the Engine.IO message digit, "5" BinaryEvent, "2-" the attachment count, "/admin,"
    // the namespace and "12" the ack id, in that order.
    EXPECT_EQ(encode(packet), R"(452-/admin,12["x",1])");
}

TEST(SocketPacketEncode, DecodesBackToTheSamePacket)
{
    for (const std::string frame : {R"(42["timer",45])", R"(451-/a,3["b",{"_placeholder":true,"num":0}])",
                                    R"(433[1])", R"(44{"message":"no"})", "41", R"(40{"sid":"s"})"}) {
        SCOPED_TRACE(frame);
        // substr(1) drops the Engine.IO digit that decode() does not take but encode() writes, so
        // the re-encoded frame must equal the original byte for byte.
        const auto decoded = decode(std::string_view(frame).substr(1));
        ASSERT_TRUE(std::holds_alternative<Packet>(decoded));
        EXPECT_EQ(encode(std::get<Packet>(decoded)), frame);
    }
}

TEST(SocketPacketEncode, KnowsTheReservedNames)
{
    // Matching is exact and case-sensitive: "Connect" or "connect " with a trailing space are
    // ordinary names, as are "error" and "message".
    for (const char *name : {"connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"})
        EXPECT_TRUE(isReservedEventName(name)) << name;
    for (const char *name : {"timer", "Connect", "connect ", "", "error", "message"})
        EXPECT_FALSE(isReservedEventName(name)) << name;
}

TEST(EnginePacketDecode, SplitsTypeAndData)
{
    struct Case
    {
        std::string frame;
        bool valid;
        EngineType type;
        std::string data;
    };
    // The first character is the type digit and the rest is passed on unchanged; an empty frame,
    // an unknown digit or a non-digit first character is rejected.
    const std::vector<Case> cases = {
        {"2", true, EngineType::Ping, ""},
        {"3", true, EngineType::Pong, ""},
        {"6", true, EngineType::Noop, ""},
        {"1", true, EngineType::Close, ""},
        {R"(42["a",1])", true, EngineType::Message, R"(2["a",1])"},
        {R"(0{"sid":"s"})", true, EngineType::Open, R"({"sid":"s"})"},
        {"", false, EngineType::Noop, ""},
        {"9", false, EngineType::Noop, ""},
        {"x2", false, EngineType::Noop, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        const auto decoded = decodeEngine(c.frame);
        const auto *packet = std::get_if<EnginePacket>(&decoded);
        ASSERT_EQ(packet != nullptr, c.valid);
        if (packet) {
            EXPECT_EQ(packet->type, c.type);
            EXPECT_EQ(packet->data, c.data);
        }
    }
}

TEST(EngineOpenPacket, ReadsTheHandshake)
{
    const auto full = decodeOpen(
        R"({"sid":"xxt4JnmfChHjVVrcAAAA","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    ASSERT_TRUE(std::holds_alternative<OpenPacket>(full));
    EXPECT_EQ(std::get<OpenPacket>(full).sid, "xxt4JnmfChHjVVrcAAAA");
    EXPECT_EQ(std::get<OpenPacket>(full).pingInterval, 25000);
    EXPECT_EQ(std::get<OpenPacket>(full).pingTimeout, 20000);
    EXPECT_EQ(std::get<OpenPacket>(full).maxPayload, 1000000);

    // Older servers send no maxPayload.
    const auto older = decodeOpen(R"({"sid":"s","upgrades":[],"pingInterval":25000,"pingTimeout":5000})");
    ASSERT_TRUE(std::holds_alternative<OpenPacket>(older));
    EXPECT_FALSE(std::get<OpenPacket>(older).maxPayload.has_value());

    // sid must be a non-empty string, pingInterval and pingTimeout non-negative integers and
    // present, and maxPayload, when present, greater than 0; anything else, including truncated
    // JSON, is a DecodeError.
    for (const char *bad : {"", "[]", "{}", R"({"sid":"s","pingInterval":1})", R"({"sid":"","pingInterval":1,"pingTimeout":1})",
                            R"({"sid":1,"pingInterval":1,"pingTimeout":1})", R"({"sid":"s","pingInterval":-1,"pingTimeout":1})",
                            R"({"sid":"s","pingInterval":1.5,"pingTimeout":1})", R"({"sid":"s","pingInterval":"1","pingTimeout":1})",
                            R"({"sid":"s","pingInterval":1,"pingTimeout":1,"maxPayload":0})", "{\"sid\":"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(std::holds_alternative<DecodeError>(decodeOpen(bad)));
    }
}

} // namespace
