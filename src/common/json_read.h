#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reading rules for values received from the game server.
//
// Every handler and the sign-in read received JSON through these functions, so
// that "250" and 250 both read as the integer 250 while 250.0 does not, and the
// multiplier 2.0 stays the text "2.0" (which is not "2").
namespace kiv::json {

using Json = nlohmann::ordered_json;

// The text form of a received value:
//  - a string: its content, unchanged;
//  - an integer: its decimal digits, with a minus sign when negative;
//  - a number written with a fraction or an exponent: the shortest decimal form
//    that reads back to the same double, always with a decimal point or an
//    exponent (2.5, 100.0, 1e+21);
//  - true / false: "true" / "false";
//  - null (and a missing member, see member()): "null";
//  - an object or array: its compact JSON text.
std::string textForm(const Json &value);

// The text form of a double alone (see textForm).
std::string realText(double value);

// Integer read: the text form parsed as an optionally signed base-10 integer
// that fits 64 bits. 250 and "250" give 250; 250.0, 2.5e2, null, booleans and
// any other text give nothing.
std::optional<std::int64_t> readInt(const Json &value);

// Boolean read: only a JSON boolean; the string "true" is a failure.
std::optional<bool> readBool(const Json &value);

// A text parsed as a whole decimal number: optional sign, digits, nothing else.
std::optional<std::int64_t> parseInt(std::string_view text);

// A text parsed as a decimal real: optional sign, digits, optional fraction and
// exponent, surrounding white space allowed. "nan"/"inf" and hex forms fail.
std::optional<double> parseReal(std::string_view text);

// The member `key` of an object, or null when the value is not an object or has
// no such member. The returned reference is valid as long as `object` is.
const Json &member(const Json &object, std::string_view key);

} // namespace kiv::json
