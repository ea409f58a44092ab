/*
 * Parses one JSON text into an nlohmann::ordered_json by recursive descent over a cursor, _p, that
 * only moves forward toward _end. run parses a single value and then requires that only white
 * space remains. parseValue picks a helper from the first byte, and each helper consumes just its
 * token and returns false at the first byte it cannot accept. The partial value is then discarded.
 * Container depth is passed down from parseValue and checked on entry to each array or object.
 */
#include "platform/realtime/json_parse.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace realtime::codec {
namespace {

using Json = nlohmann::ordered_json;

// A single-pass recursive parser; recursion is bounded by the depth limit.
class Parser
{
public:
    // Keeps only pointers into text, so the caller's buffer must stay alive and unchanged until
    // run returns.
    Parser(std::string_view text, int maxDepth) : _p(text.data()), _end(text.data() + text.size()), _maxDepth(maxDepth) {}

    // " [1] " parses to [1], while "[1] x" and "1 2" fail at the final check because text is left
    // over.
    std::optional<Json> run()
    {
        Json value;
        skipSpace();
        if (!parseValue(value, 0))
            return std::nullopt;
        skipSpace();
        if (_p != _end)
            return std::nullopt;
        return value;
    }

private:
    // Only the four JSON white-space bytes count. A form feed is left in place and then fails as
    // an unexpected byte.
    void skipSpace()
    {
        while (_p != _end && (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r'))
            ++_p;
    }

    // The length test comes first so the comparison never reads past _end. A truncated "tru" fails
    // here.
    bool literal(std::string_view word)
    {
        if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
            return false;
        _p += word.size();
        return true;
    }

    // depth counts the containers already open around this value. A top-level array is checked as
    // depth 1, so maxDepth 256 admits 256 nested levels.
    bool parseValue(Json &out, int depth)
    {
        if (_p == _end)
            return false;
        switch (*_p) {
        case '{':
            return parseObject(out, depth + 1);
        case '[':
            return parseArray(out, depth + 1);
        case '"': {
            std::string text;
            if (!parseString(text))
                return false;
            out = Json(std::move(text));
            return true;
        }
        case 't':
            out = true;
            return literal("true");
        case 'f':
            out = false;
            return literal("false");
        case 'n':
            out = nullptr;
            return literal("null");
        // Every other byte goes to parseNumber, which refuses anything that cannot start a number.
        // This is how "[1,]" fails, at the ']'.
        default:
            return parseNumber(out);
        }
    }

    bool parseArray(Json &out, int depth)
    {
        // Checked before consuming '[', so an input that is too deep fails before the array is
        // created.
        if (depth > _maxDepth)
            return false;
        ++_p; // [
        out = Json::array();
        auto &items = out.get_ref<Json::array_t &>();
        skipSpace();
        if (_p != _end && *_p == ']') {
            ++_p;
            return true;
        }
        for (;;) {
            skipSpace();
            // Each element is created empty and parsed in place through items.back(), rather than
            // being built in a temporary and appended.
            items.emplace_back();
            if (!parseValue(items.back(), depth))
                return false;
            skipSpace();
            if (_p == _end)
                return false;
            if (*_p == ',') {
                ++_p;
                continue;
            }
            if (*_p == ']') {
                ++_p;
                return true;
            }
            // Anything but ',' or ']' after an element, as in "[1 2]", fails.
            return false;
        }
    }

    bool parseObject(Json &out, int depth)
    {
        if (depth > _maxDepth)
            return false;
        ++_p; // {
        out = Json::object();
        // The members go straight into the ordered map's storage. A repeated
        // key keeps its first place and takes its last value; past a few keys
        // a hash index keeps that check linear.
        auto &storage = static_cast<std::vector<std::pair<const std::string, Json>> &>(
            out.get_ref<Json::object_t &>());
        std::unordered_map<std::string, std::size_t> index; // owns its keys: the storage may move
        skipSpace();
        if (_p != _end && *_p == '}') {
            ++_p;
            return true;
        }
        for (;;) {
            skipSpace();
            if (_p == _end || *_p != '"')
                return false;
            std::string key;
            if (!parseString(key))
                return false;
            skipSpace();
            if (_p == _end || *_p != ':')
                return false;
            ++_p;
            skipSpace();
            // at starts as the append position and is replaced by the slot of an earlier member
            // with the same key.
            std::size_t at = storage.size();
            if (!index.empty()) {
                const auto found = index.find(key);
                if (found != index.end())
                    at = found->second;
            } else {
                // The hash index stays empty until the object passes 16 members, so small objects
                // use only this linear scan.
                for (std::size_t i = 0; i < storage.size(); ++i) {
                    if (storage[i].first == key) {
                        at = i;
                        break;
                    }
                }
            }
            if (at == storage.size()) {
                storage.emplace_back(std::move(key), Json());
                // When the 17th distinct key is appended, all 17 keys are indexed at once. From
                // then on each new key is added alone, at position at.
                if (!index.empty() || storage.size() > 16) {
                    if (index.empty()) {
                        for (std::size_t i = 0; i < storage.size(); ++i)
                            index.emplace(storage[i].first, i);
                    } else {
                        index.emplace(storage.back().first, at);
                    }
                }
            }
            // A repeated key parses into its old slot, overwriting that value. {"a":1,"b":2,"a":3}
            // gives {"a":3,"b":2}.
            if (!parseValue(storage[at].second, depth))
                return false;
            skipSpace();
            if (_p == _end)
                return false;
            if (*_p == ',') {
                ++_p;
                continue;
            }
            if (*_p == '}') {
                ++_p;
                return true;
            }
            return false;
        }
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Moves _p only after four valid hex digits. For example, "00e9" gives 0xE9.
    bool hex4(std::uint32_t &out)
    {
        if (_end - _p < 4)
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int v = hexValue(_p[i]);
            if (v < 0)
                return false;
            out = out * 16 + static_cast<std::uint32_t>(v);
        }
        _p += 4;
        return true;
    }

    // The largest code point parseString passes in is U+10FFFF, which the four-byte branch covers.
    // For example, U+00E9 becomes 0xC3 0xA9.
    static void appendUtf8(std::string &out, std::uint32_t cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence starting at a byte >= 0x80 (RFC 3629).
    bool utf8Sequence(std::string &out)
    {
        const auto byte = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(_p[i]); };
        const unsigned char lead = byte(0);
        int length = 0;
        // low and high bound the second byte only. The narrower ranges for E0, ED, F0 and F4
        // refuse overlong forms, encoded surrogates and code points above U+10FFFF. Any other lead
        // byte, including a stray continuation byte, is refused.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // Checked before any continuation byte is read, so a sequence cut off at the end of the
        // text cannot overrun.
        if (_end - _p < length)
            return false;
        if (byte(1) < low || byte(1) > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (byte(i) < 0x80 || byte(i) > 0xBF)
                return false;
        }
        out.append(_p, static_cast<std::size_t>(length));
        _p += length;
        return true;
    }

    bool parseString(std::string &out)
    {
        ++_p; // opening quote
        for (;;) {
            // Plain ASCII is copied in runs. A run stops only at a quote, a backslash, a control
            // byte or a non-ASCII byte, and each of these is handled below.
            const char *run = _p;
            while (_p != _end) {
                const auto c = static_cast<unsigned char>(*_p);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                    break;
                ++_p;
            }
            out.append(run, static_cast<std::size_t>(_p - run));
            if (_p == _end)
                return false;
            const auto c = static_cast<unsigned char>(*_p);
            if (c == '"') {
                ++_p;
                return true;
            }
            // A raw control byte, such as a literal newline, must be escaped in JSON.
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                if (!utf8Sequence(out))
                    return false;
                continue;
            }
            // Escape.
            ++_p;
            if (_p == _end)
                return false;
            const char e = *_p++;
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    return false; // a low surrogate must follow a high one
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u')
                        return false;
                    _p += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return false;
            }
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    // Checks the number grammar first, then converts the span from start to _p. A leading zero
    // ends the integer part, so in "01" only the 0 is consumed and the caller fails on the 1.
    bool parseNumber(Json &out)
    {
        const char *start = _p;
        bool negative = false;
        if (_p != _end && *_p == '-') {
            negative = true;
            ++_p;
        }
        if (_p == _end || !digit(*_p))
            return false;
        if (*_p == '0') {
            ++_p;
        } else {
            while (_p != _end && digit(*_p))
                ++_p;
        }
        bool integer = true;
        if (_p != _end && *_p == '.') {
            integer = false;
            ++_p;
            // A point or exponent with no digit after it, as in "1." or "1e", is refused.
            if (_p == _end || !digit(*_p))
                return false;
            while (_p != _end && digit(*_p))
                ++_p;
        }
        const char *exponent = nullptr;
        if (_p != _end && (*_p == 'e' || *_p == 'E')) {
            integer = false;
            ++_p;
            if (_p != _end && (*_p == '+' || *_p == '-'))
                ++_p;
            // exponent marks the first exponent digit after any sign, for overflows to read.
            exponent = _p;
            if (_p == _end || !digit(*_p))
                return false;
            while (_p != _end && digit(*_p))
                ++_p;
        }
        if (integer) {
            std::uint64_t magnitude = 0;
            const char *digits = start + (negative ? 1 : 0);
            // More than 64 bits of magnitude makes from_chars report an error, and the code falls
            // through to the double path. For example, 18446744073709551616 becomes about
            // 1.8446744073709552e19.
            const auto [end, ec] = std::from_chars(digits, _p, magnitude);
            if (ec == std::errc() && end == _p) {
                // limit is 2^63. Smaller magnitudes negate safely. Exactly 2^63 is the one
                // negative value whose magnitude fits no int64_t, so it is set directly.
                constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
                if (!negative) {
                    out = magnitude;
                    return true;
                }
                if (magnitude < limit) {
                    out = -static_cast<std::int64_t>(magnitude);
                    return true;
                }
                if (magnitude == limit) {
                    out = std::numeric_limits<std::int64_t>::min();
                    return true;
                }
            }
            // Beyond 64 bits: a double, as other JSON readers do.
        }
        double value = 0;
        // Converts the whole span, sign included, so that the result keeps the sign.
        const auto [end, ec] = std::from_chars(start, _p, value, std::chars_format::general);
        if (ec == std::errc::result_out_of_range) {
            // Too small: zero, as strtod gives. Too large: refused, as there
            // is no double for it.
            if (overflows(start, exponent))
                return false;
            // The sign is kept, so -1e-400 yields -0.0.
            value = negative ? -0.0 : 0.0;
        } else if (ec != std::errc() || end != _p) {
            return false;
        }
        out = value;
        return true;
    }

    // For a number outside the double range: too large (true) or too small.
    // Decided by the decimal order of its first significant digit.
    bool overflows(const char *start, const char *exponent) const
    {
        // With an exponent, mantissaEnd steps back from the first exponent digit, over any sign,
        // to land on the e.
        const char *mantissaEnd = _p;
        std::int64_t exp = 0;
        if (exponent) {
            mantissaEnd = exponent - 1;
            if (*mantissaEnd == '+' || *mantissaEnd == '-')
                --mantissaEnd; // now at the 'e'
            for (const char *q = exponent; q != _p; ++q) {
                // Accumulation stops at 100000000 so that a long run of exponent digits cannot
                // overflow exp.
                if (exp < 100000000)
                    exp = exp * 10 + (*q - '0');
            }
            if (exponent[-1] == '-')
                exp = -exp;
        }
        const char *q = start;
        if (*q == '-')
            ++q;
        const char *integerStart = q;
        while (q != mantissaEnd && *q != '.')
            ++q;
        const char *integerEnd = q;
        // If integerEnd - r digits lead up to the point from the first non-zero digit, the value
        // is at least 10^(integerEnd - r - 1 + exp). A positive sum means the value is at least 1,
        // so the range failure was an overflow. For example, 1e400 gives 1 + 400, which is
        // refused, and 1e-400 gives 1 - 400, which becomes zero.
        for (const char *r = integerStart; r != integerEnd; ++r) {
            if (*r != '0')
                return (integerEnd - r) + exp > 0;
        }
        if (q != mantissaEnd) {
            ++q; // the point
            // The j-th fractional digit has order -j. For example, 0.0001e-320 finds its 1 at j =
            // 4, giving -3 - 320, which becomes zero.
            for (std::int64_t j = 1; q != mantissaEnd; ++q, ++j) {
                if (*q != '0')
                    return (1 - j) + exp > 0;
            }
        }
        return false;
    }

    // Every read through _p is preceded by a comparison with _end. _maxDepth stays fixed for the
    // whole parse.
    const char *_p;
    const char *_end;
    int _maxDepth;
};

} // namespace

// Parser reports malformed text by returning false, so only exceptions from the containers it
// fills reach the catch.
std::optional<nlohmann::ordered_json> parseJson(std::string_view text, int maxDepth)
{
    try {
        return Parser(text, maxDepth).run();
    } catch (const std::exception &) {
        return std::nullopt; // out of memory
    }
}

} // namespace realtime::codec
