/*
 * Tests the JSON reading helpers. textForm gives the text a received value is stored as. readInt
 * accepts integers sent as numbers or as strings, but only within int64, and readBool accepts only
 * real JSON booleans. member looks keys up by exact name and gives null for anything it cannot
 * find. parseReal and realText turn reals into text and back, and the last test checks that each
 * value survives the round trip.
 */
#include "common/json_read.h"

#include <gtest/gtest.h>

#include <limits>

using kiv::json::Json;

namespace {

// One row gives the JSON source, the text textForm should give, and the value readInt should give,
// with nullopt meaning refused.
struct ReadCase
{
    const char *json;
    const char *text;
    std::optional<std::int64_t> integer;
};

// This is the gtest printing hook, so a failing row shows its JSON source instead of raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.json;
}

class ReadingRules : public ::testing::TestWithParam<ReadCase>
{};

TEST_P(ReadingRules, TextFormAndIntegerReadFollowTheReceivedValue)
{
    const auto &c = GetParam();
    const Json value = Json::parse(c.json);
    EXPECT_EQ(kiv::json::textForm(value), c.text) << c.json;
    EXPECT_EQ(kiv::json::readInt(value), c.integer) << c.json;
}

// Strings count as integers only when all of their characters are digits after an optional sign:
// "+7" reads as 7 but keeps its text. A leading space, hex, or a bare sign is refused. Reals never
// read as integers, even whole ones like 250.0. 2.5e2 is written "250.0" and 1e21 is written
// "1e+21". The int64 limits themselves are accepted.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadingRules,
    ::testing::Values(
        ReadCase{"250", "250", 250},
        ReadCase{R"("250")", "250", 250},
        ReadCase{"-7", "-7", -7},
        ReadCase{R"("-7")", "-7", -7},
        ReadCase{R"("+7")", "+7", 7},
        ReadCase{"250.0", "250.0", std::nullopt},
        ReadCase{"2.5e2", "250.0", std::nullopt},
        ReadCase{"2.5", "2.5", std::nullopt},
        ReadCase{"2.0", "2.0", std::nullopt},
        ReadCase{"1e21", "1e+21", std::nullopt},
        ReadCase{"1.5e-7", "1.5e-7", std::nullopt},
        ReadCase{"0.000001", "0.000001", std::nullopt},
        ReadCase{"null", "null", std::nullopt},
        ReadCase{"true", "true", std::nullopt},
        ReadCase{"false", "false", std::nullopt},
        ReadCase{R"("")", "", std::nullopt},
        ReadCase{R"("12a")", "12a", std::nullopt},
        ReadCase{R"(" 12")", " 12", std::nullopt},
        ReadCase{R"("0x10")", "0x10", std::nullopt},
        ReadCase{R"("-")", "-", std::nullopt},
        ReadCase{"[1]", "[1]", std::nullopt},
        ReadCase{R"({"a":1})", R"({"a":1})", std::nullopt},
        ReadCase{"9223372036854775807", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        ReadCase{"-9223372036854775808", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        // Past 64 bits: refused, never wrapped.
        ReadCase{"9223372036854775808", "9223372036854775808", std::nullopt},
        ReadCase{R"("9223372036854775808")", "9223372036854775808", std::nullopt},
        ReadCase{R"("-9223372036854775809")", "-9223372036854775809", std::nullopt},
        ReadCase{"18446744073709551615", "18446744073709551615", std::nullopt}));

// The string "true", the number 1 and null are all refused, so no value is coerced into a boolean.
TEST(BooleanRead, OnlyAJsonBooleanIsABoolean)
{
    EXPECT_EQ(kiv::json::readBool(Json(true)), true);
    EXPECT_EQ(kiv::json::readBool(Json(false)), false);
    EXPECT_EQ(kiv::json::readBool(Json("true")), std::nullopt);
    EXPECT_EQ(kiv::json::readBool(Json(1)), std::nullopt);
    EXPECT_EQ(kiv::json::readBool(Json()), std::nullopt);
}

// "xvalue" misses "xValue", so lookup is case-sensitive. An array or a string queried for a key
// gives null, just as a missing key does.
TEST(Member, MissingKeysAndNonObjectsGiveNull)
{
    const Json object = Json::parse(R"({"balance":1500,"xValue":"2"})");
    EXPECT_EQ(kiv::json::member(object, "balance"), Json(1500));
    EXPECT_TRUE(kiv::json::member(object, "xvalue").is_null());
    EXPECT_EQ(kiv::json::textForm(kiv::json::member(object, "missing")), "null");
    EXPECT_TRUE(kiv::json::member(Json::array({1, 2}), "balance").is_null());
    EXPECT_TRUE(kiv::json::member(Json("text"), "balance").is_null());
}

// Spaces around the number, a leading plus, and a lone leading or trailing dot are all accepted.
// nan, inf, hex, an exponent with no digits, a second dot, a space after the sign, or a bare dot
// are refused.
TEST(ParseReal, AcceptsDecimalRealsOnly)
{
    struct Case
    {
        const char *text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"7", 7.0},       {"17", 17.0},      {"-2.5", -2.5},   {" 3.25 ", 3.25}, {"1e3", 1000.0},
        {"+4", 4.0},      {".5", 0.5},       {"5.", 5.0},      {"2.0", 2.0},     {"", std::nullopt},
        {" ", std::nullopt}, {"null", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"0x1A", std::nullopt}, {"1e", std::nullopt}, {"1.2.3", std::nullopt}, {"- 1", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kiv::json::parseReal(c.text), c.value) << '"' << c.text << '"';
}

// Whole values keep ".0". 1e20 is written out in full while 1e-7 uses an exponent. The loop checks
// that a third, a tiny value, the largest double and the smallest positive double all read back
// exactly.
TEST(RealText, ShortestFormThatReadsBack)
{
    EXPECT_EQ(kiv::json::realText(0.1), "0.1");
    EXPECT_EQ(kiv::json::realText(100.0), "100.0");
    EXPECT_EQ(kiv::json::realText(-0.5), "-0.5");
    EXPECT_EQ(kiv::json::realText(123456.789), "123456.789");
    EXPECT_EQ(kiv::json::realText(1e20), "100000000000000000000.0");
    EXPECT_EQ(kiv::json::realText(1e-7), "1e-7");
    for (double v : {0.1, 1.0 / 3.0, 2.0e-300, 1.7976931348623157e308, 5e-324})
        EXPECT_EQ(kiv::json::parseReal(kiv::json::realText(v)), v);
}

} // namespace
