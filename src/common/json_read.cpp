/*
 * Turns received JSON values into text, integers, booleans and reals under one set of rules.
 * textForm switches on the JSON type and hands floating values to realText, which reshapes the
 * shortest round-trip scientific digits from std::to_chars into plain or exponent notation.
 * readInt takes native integers directly and sends strings through parseInt, which builds the
 * value digit by digit with an overflow check. parseReal checks the decimal grammar by hand before
 * std::from_chars converts it. member returns one shared static null for anything absent, so
 * lookups can be chained without checks.
 */
#include "common/json_read.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace kiv::json {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Traced cases: 2.0 gives "2e+00", so digits "2" and exponent 0 become "2.0"; 100.0 gives "1e+02",
// so "1" padded to three integer digits becomes "100.0"; 0.00015 gives "1.5e-04", so "0." plus
// three zeros plus "15"; 1e21 falls outside -6..20 and stays "1e+21"; 1.5e-7 becomes "1.5e-7".
std::string realText(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    // Shortest round-trip digits in scientific form: d.ddddde±x
    char buffer[64];
    // Scientific format with no precision yields the fewest digits that read back to the same
    // double, so only significant digits remain to place.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return "0.0";
    std::string sci(buffer, end);

    bool negative = false;
    std::size_t pos = 0;
    if (!sci.empty() && sci[0] == '-') {
        negative = true;
        pos = 1;
    }
    // Scientific output always contains an 'e'. The loop collects the mantissa digits without the
    // point, so "2.5e+00" gives "25".
    const std::size_t ePos = sci.find('e');
    std::string digits;
    for (std::size_t i = pos; i < ePos; ++i) {
        if (sci[i] != '.')
            digits.push_back(sci[i]);
    }
    // atoi reads the signed exponent text, so "+02" is 2 and "-04" is -4.
    const int exponent = std::atoi(sci.c_str() + ePos + 1);

    std::string out = negative ? "-" : "";
    if (exponent >= -6 && exponent < 21) {
        // Plain decimal notation, as a real: always with a decimal point.
        if (exponent >= 0) {
            const auto intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
                out += ".0";
            } else {
                out += digits.substr(0, intDigits);
                out += '.';
                out += digits.substr(intDigits);
            }
        } else {
            out += "0.";
            // An exponent of -1 adds no zeros, so 0.5 becomes "0.5".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return out;
    }
    // Exponent notation: 1e+21, 1.5e-7.
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
        out += '.';
        out += digits.substr(1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    out += std::to_string(std::abs(exponent));
    return out;
}

// Strings come back unchanged, without quotes. Only objects, arrays and binary values are
// serialized as JSON text.
std::string textForm(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get_ref<const std::string &>();
    case Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return realText(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::null:
    case Json::value_t::discarded:
        return "null";
    case Json::value_t::object:
    case Json::value_t::array:
    case Json::value_t::binary:
        return value.dump();
    }
    // Reached only for a type value outside the listed enumerators.
    return "null";
}

// No white space is accepted, unlike parseReal. A lone sign fails at the size check.
std::optional<std::int64_t> parseInt(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate as a negative number so that INT64_MIN is representable.
    std::int64_t acc = 0;
    constexpr std::int64_t minValue = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!isDigit(c))
            return std::nullopt;
        const int digit = c - '0';
        // C++ division truncates toward zero, so this bound is the smallest acc for which acc*10 -
        // digit stays at or above INT64_MIN. For "9223372036854775808", acc is -922337203685477580
        // before the last digit 8; the bound is the same value, so the step is allowed and gives
        // INT64_MIN.
        if (acc < (minValue + digit) / 10)
            return std::nullopt;
        acc = acc * 10 - digit;
    }
    if (!negative) {
        // A positive text that reached INT64_MIN, such as "9223372036854775808", has no positive
        // counterpart and fails. "-9223372036854775808" is returned as is.
        if (acc == minValue)
            return std::nullopt;
        return -acc;
    }
    return acc;
}

// Traced cases: " 2.5 " gives 2.5, ".5" and "5." are accepted, "." fails for lack of digits, "1e"
// fails for lack of exponent digits, and "0x10" fails because the 'x' is left over.
std::optional<double> parseReal(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    const std::string_view body = text.substr(begin, end - begin);
    if (body.empty())
        return std::nullopt;

    // Validate the grammar ourselves: from_chars alone would accept "inf",
    // "nan" and hexadecimal forms, which are not decimal reals.
    std::size_t i = 0;
    if (body[i] == '+' || body[i] == '-')
        ++i;
    std::size_t intDigits = 0;
    while (i < body.size() && isDigit(body[i])) {
        ++i;
        ++intDigits;
    }
    std::size_t fracDigits = 0;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && isDigit(body[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        while (i < body.size() && isDigit(body[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;

    // from_chars takes no leading '+'.
    std::string_view digits = body;
    if (digits[0] == '+')
        digits.remove_prefix(1);
    double result = 0.0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    // On this error from_chars leaves result untouched, so the sign and exponent decide. "1e+400"
    // has no '-' after the 'e' and gives infinity; "-1e-400" gives -0.0. A long digit string with
    // no exponent gives infinity. The grammar check guarantees a character after the 'e'.
    if (ec == std::errc::result_out_of_range) {
        // Overflow gives infinity and underflow zero, as a decimal reader would.
        const bool negative = digits[0] == '-';
        const auto ePos = digits.find_first_of("eE");
        const bool hugeExponent = ePos != std::string_view::npos && digits[ePos + 1] != '-';
        if (hugeExponent || ePos == std::string_view::npos)
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return std::nullopt;
    return result;
}

// A JSON number_float is never read, even when integral, so 250.0 fails. Unsigned values above
// INT64_MAX fail rather than wrap. A string must match parseInt exactly, so " 250" fails.
std::optional<std::int64_t> readInt(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    case Json::value_t::string:
        return parseInt(value.get_ref<const std::string &>());
    default:
        return std::nullopt;
    }
}

std::optional<bool> readBool(const Json &value)
{
    if (!value.is_boolean())
        return std::nullopt;
    return value.get<bool>();
}

// The static null lives for the whole program, so the returned reference stays valid in the
// not-found cases too.
const Json &member(const Json &object, std::string_view key)
{
    static const Json nullValue;
    if (!object.is_object())
        return nullValue;
    const auto it = object.find(key);
    if (it == object.end())
        return nullValue;
    return *it;
}

} // namespace kiv::json
