#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace realtime::codec {

// Parses one JSON text (RFC 8259, surrounding white space allowed) into an
// ordered value, as nlohmann's parser would: object keys keep their order (a
// repeated key keeps its first place and its last value), integers stay
// integers (unsigned when not negative, floating point beyond 64 bits), other
// numbers are doubles (zero below the double range, refused above it),
// strings must be valid UTF-8
// with paired surrogates. Arrays and objects nested deeper than `maxDepth` are
// refused. Returns nothing for any text that is not valid JSON. Never throws.
std::optional<nlohmann::ordered_json> parseJson(std::string_view text, int maxDepth);

} // namespace realtime::codec
