/*
 * Tests parseJson against nlohmann's own parser: a wide table of accepted and refused texts must
 * give the same verdict, value, dump and type from both. Targeted cases cover where the two differ
 * or where limits matter: number kinds and key order, doubles that overflow or underflow, the
 * nesting limit for arrays and objects, large objects with repeated keys, and a leading byte order
 * mark or an embedded NUL. The parse helper passes a nesting limit of 256. expectSameAsReference
 * raises it to 10000, so only the reference verdict decides.
 */
#include "platform/realtime/json_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {

using realtime::codec::parseJson;
using Json = nlohmann::ordered_json;

// Supplies the nesting limit the other tests assume. RefusesNestingBeyondTheLimit relies on 256
// levels passing and 257 failing.
std::optional<Json> parse(const std::string &text, int depth = 256)
{
    return parseJson(text, depth);
}

// The same verdict and the same value as nlohmann's own parser.
void expectSameAsReference(const std::string &text)
{
    SCOPED_TRACE(text);
    // A limit of 10000 keeps the depth check out of the comparison, since the deepest input in the
    // table has four levels.
    const std::optional<Json> ours = parse(text, 10000);
    // With allow_exceptions set to false, nlohmann returns a discarded value instead of throwing,
    // so is_discarded marks its refusal.
    const Json reference = Json::parse(text, nullptr, false);
    ASSERT_EQ(ours.has_value(), !reference.is_discarded());
    if (ours) {
        EXPECT_EQ(*ours, reference);
        // Equal values can still dump differently: 250 and 250.0 compare equal as numbers, but one
        // dumps as 250 and the other as 250.0.
        EXPECT_EQ(ours->dump(), reference.dump());
        // The type check separates unsigned, signed and float numbers, which equality alone does
        // not.
        EXPECT_EQ(ours->type(), reference.type());
    }
}

TEST(JsonParse, ReadsValuesLikeTheReferenceParser)
{
    // The accepted half covers duplicate keys, integers at and past the 64-bit limits, surrogate
    // pairs, raw UTF-8 and whitespace. The second half holds malformed numbers, literals,
    // separators, escapes and byte sequences that both parsers must refuse.
    for (const std::string text : {
             R"({"b":1,"a":2})", R"({"a":1,"b":2,"a":3})", "250", "-5", "0", "-0", "250.0", "2.5e2", "1E-3",
             "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
             "123456789012345678901234567890", "1.7976931348623157e308", "4.9e-324", "0.1", R"("\u00e9")",
             R"("\ud83d\ude00")", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"", R"("\"\\\/\b\f\n\r\t")", R"("\u0000")",
             " \t\r\n[ 1 , { \"k\" : [ ] } , \"x\" ] \n", "[]", "{}", "true", "false", "null", R"([[[["deep"]]]])",
             R"(["timer",45])", R"(["greenChakriWinner",{"winner":7,"xvalue":2.0}])",
             // Refused by both.
             "", " ", "01", "1.", ".5", "+1", "-", "1e", "1e+", "tru", "nul", "[1,]", "[,1]", "{,}", R"({"a"})",
             R"({"a":})", R"({"a":1,})", R"({1:2})", "\"\x01\"", R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")",
             R"("\ud800\")", R"("\q")", R"("\u12")", R"("\u12G4")", "\"\xff\"", "\"\xc0\x80\"", "\"\xed\xa0\x80\"",
             "\"\xf4\x90\x80\x80\"", "\"\xe2\x82\"", "[1] x", R"("abc)", "NaN", "Infinity", "[1 2]", "{\"a\" 1}",
             "\"\t\""}) {
        expectSameAsReference(text);
    }
}

TEST(JsonParse, KeepsNumberFormsAndOrder)
{
    // 250 must stay unsigned, 250.0 must stay a float and keep its .0 on output, and -3 must be a
    // signed integer. The keys keep their text order z, y, x, w rather than a sorted one.
    const auto value = parse(R"({"z":250,"y":250.0,"x":-3,"w":"250"})");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->dump(), R"({"z":250,"y":250.0,"x":-3,"w":"250"})");
    EXPECT_TRUE((*value)["z"].is_number_unsigned());
    EXPECT_TRUE((*value)["y"].is_number_float());
    EXPECT_TRUE((*value)["x"].is_number_integer());
}

TEST(JsonParse, NumbersOutsideTheDoubleRange)
{
    // Too large for a double: refused. Too small: zero.
    for (const char *text : {"1e400", "-1e400", "12345e306", "0.0001e400", "[1,2e999]"})
        EXPECT_FALSE(parse(text)) << text;
    // 1e-400 is below the smallest subnormal double, so it reads as 0.0, and the negative form
    // keeps its sign as -0.0.
    EXPECT_EQ(parse("1e-400")->get<double>(), 0.0);
    EXPECT_TRUE(std::signbit(parse("-1e-400")->get<double>()));
    EXPECT_EQ(parse("0.000001e-330")->get<double>(), 0.0);
    // 100000e-400 is 1e-395, still below the subnormal range, so the long mantissa does not save
    // it from becoming zero.
    EXPECT_EQ(parse("100000e-400")->get<double>(), 0.0);
    // These four also agree with the reference: 1e400 is refused by both, and 1e-320 is a
    // subnormal that both read alike.
    for (const char *text : {"1e400", "-1e-400", "100000e-400", "1e-320"})
        expectSameAsReference(text);
}

TEST(JsonParse, RefusesNestingBeyondTheLimit)
{
    // nested(256) gives 256 open brackets followed by 256 close brackets, an array 256 levels
    // deep.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(parse(nested(256)));
    EXPECT_FALSE(parse(nested(257)));
    // Inputs far past the limit and never closed must be refused, whichever check trips first.
    EXPECT_FALSE(parse(std::string(100000, '[')));
    EXPECT_FALSE(parse(std::string(50000, '{') + "}"));
    std::string objects;
    // 257 levels of objects, each holding key k, so object nesting counts against the same limit
    // as array nesting.
    for (int i = 0; i < 257; ++i)
        objects += "{\"k\":";
    objects += "1" + std::string(257, '}');
    EXPECT_FALSE(parse(objects));
}

TEST(JsonParse, LargeObjectsKeepOrderAndTheLastOfRepeatedKeys)
{
    std::string text = "{";
    for (int i = 0; i < 50000; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The two trailing pairs repeat k7 and k49999, so the object still has 50000 keys and the
    // later values win.
    text += "\"k7\":\"again\",\"k49999\":\"last\"}";
    const auto value = parse(text);
    ASSERT_TRUE(value);
    ASSERT_EQ(value->size(), 50000u);
    // The first and last keys are checked by position, and the repeated keys by value.
    EXPECT_EQ(value->begin().key(), "k0");
    EXPECT_EQ((*value)["k7"], "again");
    EXPECT_EQ(std::prev(value->end()).key(), "k49999");
    EXPECT_EQ((*value)["k49999"], "last");
    EXPECT_EQ((*value)["k123"], 123);
}

TEST(JsonParse, RefusesAByteOrderMarkAndTrailingNul)
{
    // JSON.parse refuses both; nlohmann skips the mark and stops at the NUL.
    EXPECT_FALSE(parse("\xef\xbb\xbf[1]"));
    // The explicit length 7 keeps the NUL and the junk after it in the string, so the input is
    // longer than the valid {}.
    EXPECT_FALSE(parse(std::string("{}\0junk", 7)));
    EXPECT_EQ(parse(std::string("[\"a\\u0000b\"]"))->at(0).get<std::string>(), std::string("a\0b", 3));
}

} // namespace
