// libFuzzer target for the real-time link's frame handling.
//
// The first byte picks the mode (its value modulo 3):
// 0: the rest is one Socket.IO packet for the codec. A packet that decodes
//    must encode again and decode to the same packet. The rest is also tried
//    as an Engine.IO frame and as an open packet's JSON.
// 1: the rest is a sequence of server frames separated by '\n' and fed to a
//    joined client; a frame starting with \x01 is a binary frame, one that is
//    exactly \x02 ends the link.
// 2: the rest is JSON text; the link's own reader must agree with nlohmann's
//    parser on whether it is valid and on the value.
#include "platform/realtime/client.h"
#include "platform/realtime/codec.h"
#include "platform/realtime/json_parse.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace realtime;

class ScriptTransport final : public Transport
{
public:
    explicit ScriptTransport(TransportListener **slot) : _slot(slot) {}
    ~ScriptTransport() override { *_slot = nullptr; }
    void open(const QUrl &, TransportListener *listener) override { *_slot = listener; }
    void sendText(const std::string &) override {}
    void close() override { *_slot = nullptr; }
    void abort() override { *_slot = nullptr; }

private:
    TransportListener **_slot;
};

void roundTrip(std::string_view data)
{
    (void)codec::decodeEngine(data);
    (void)codec::decodeOpen(data);
    const auto decoded = codec::decode(data);
    const auto *packet = std::get_if<codec::Packet>(&decoded);
    if (packet == nullptr)
        return;
    const std::string frame = codec::encode(*packet);
    const auto again = codec::decode(std::string_view(frame).substr(1));
    const auto *second = std::get_if<codec::Packet>(&again);
    if (second == nullptr || second->type != packet->type || second->nsp != packet->nsp || second->id != packet->id
        || second->attachments != packet->attachments || second->data != packet->data)
        std::abort();
}

void feedClient(std::string_view script)
{
    TransportListener *listener = nullptr;
    ClientOptions options;
    options.reconnection = false;
    Client client(QUrl(QStringLiteral("ws://127.0.0.1:1/socket.io/?EIO=4&transport=websocket")), Json{{"token", "t"}},
                  [&listener] { return std::make_unique<ScriptTransport>(&listener); }, options);
    client.on("timer", [&client](const Json &v) { client.emit("seen", v); });
    client.on("bye", [&client](const Json &) { client.disconnect(); });
    client.emit("early", 1);
    client.open();
    if (listener) {
        listener->transportOpened();
        if (listener)
            listener->transportText(R"(0{"sid":"s","upgrades":[],"pingInterval":25000,"pingTimeout":20000})");
        if (listener)
            listener->transportText(R"(40{"sid":"j"})");
    }
    while (!script.empty() && listener) {
        const std::size_t end = script.find('\n');
        const std::string_view frame = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        if (frame == "\x02") {
            listener->transportEnded(TransportEnd::Closed, QString());
        } else if (!frame.empty() && frame.front() == '\x01') {
            listener->transportBinary(QByteArray(frame.data() + 1, static_cast<qsizetype>(frame.size() - 1)));
        } else {
            listener->transportText(std::string(frame));
        }
    }
}

int nesting(std::string_view text)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

void compareJson(std::string_view text)
{
    const auto ours = codec::parseJson(text, codec::maxNesting);
    const Json reference = Json::parse(text.begin(), text.end(), nullptr, false);
    if (ours.has_value() != !reference.is_discarded()) {
        // Known differences, where ours follows JSON.parse: nlohmann skips a
        // byte order mark and stops reading at a NUL byte; and nesting beyond
        // our limit.
        const bool bom = text.substr(0, 3) == "\xef\xbb\xbf";
        const bool nul = text.find('\0') != std::string_view::npos;
        if (!ours && (bom || nul || nesting(text) > codec::maxNesting))
            return;
        std::abort();
    }
    if (ours && (*ours != reference || ours->dump() != reference.dump()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        roundTrip(rest);
        break;
    case 1:
        feedClient(rest);
        break;
    default:
        compareJson(rest);
        break;
    }
    return 0;
}
