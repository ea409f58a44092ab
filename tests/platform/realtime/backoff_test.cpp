/*
 * Checks realtime::backoffDelay, which turns a retry attempt number and a random value into a
 * delay in milliseconds. A fixed table covers the two-argument form (minimum 1000, maximum 5000,
 * jitter 0.5); then the overload with explicit minimum, maximum and jitter is checked without
 * jitter, and finally clamping for huge or negative attempts and for random input outside [0, 1).
 */
#include "platform/realtime/backoff.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace {

using realtime::backoffDelay;

// Delays of the official client for min 1000, max 5000, jitter 0.5.
TEST(Backoff, MatchesTheGoldenTable)
{
    struct Row
    {
        double random;
        std::array<int, 6> delays;
    };
    // In the table the base doubles per attempt and the jitter is floor(random × 0.5 × base),
    // subtracted when the tenths digit of random is even and added when it is odd, then capped at
    // 5000: random 0.0999 at attempt 1 gives 2000 − floor(99.9) = 1901, and 0.85 at attempt 3
    // gives 8000 − 3400 = 4600.
    const std::vector<Row> table = {
        {0, {1000, 2000, 4000, 5000, 5000, 5000}},
        {0.05, {975, 1950, 3900, 5000, 5000, 5000}},
        {0.0999, {951, 1901, 3801, 5000, 5000, 5000}},
        {0.1, {1050, 2100, 4200, 5000, 5000, 5000}},
        {0.15, {1075, 2150, 4300, 5000, 5000, 5000}},
        {0.25, {875, 1750, 3500, 5000, 5000, 5000}},
        {0.35, {1175, 2350, 4700, 5000, 5000, 5000}},
        {0.45, {775, 1550, 3100, 5000, 5000, 5000}},
        {0.5, {1250, 2500, 5000, 5000, 5000, 5000}},
        {0.65, {675, 1350, 2700, 5000, 5000, 5000}},
        {0.85, {575, 1150, 2300, 4600, 5000, 5000}},
        {0.95, {1475, 2950, 5000, 5000, 5000, 5000}},
        {0.9999, {1499, 2999, 5000, 5000, 5000, 5000}},
    };
    for (const Row &row : table) {
        for (int attempt = 0; attempt < 6; ++attempt) {
            EXPECT_EQ(backoffDelay(attempt, row.random), row.delays[attempt])
                << "random " << row.random << " attempt " << attempt;
        }
    }
}

TEST(Backoff, WithoutJitterDoublesUpToTheCap)
{
    EXPECT_EQ(backoffDelay(0, 0.7, 50, 400, 0), 50);
    EXPECT_EQ(backoffDelay(1, 0.7, 50, 400, 0), 100);
    // 50 × 2³ = 400 reaches the cap exactly.
    EXPECT_EQ(backoffDelay(3, 0.7, 50, 400, 0), 400);
    // Jitter outside (0, 1] counts as none.
    EXPECT_EQ(backoffDelay(1, 0.7, 50, 400, 1.5), 100);
    EXPECT_EQ(backoffDelay(1, 0.7, 50, 400, -0.5), 100);
}

TEST(Backoff, NeverOverflowsForHugeAttemptCounts)
{
    for (const int attempt : {31, 63, 64, 65, 1024, 1100, std::numeric_limits<int>::max()}) {
        for (const double random : {0.0, 0.5, 0.95, 0.9999}) {
            EXPECT_EQ(backoffDelay(attempt, random), 5000) << attempt;
            // With the cap at INT_MAX the doubled base must saturate at the cap instead of
            // wrapping around.
            EXPECT_EQ(backoffDelay(attempt, random, 1000, std::numeric_limits<int>::max(), 0.5),
                      std::numeric_limits<int>::max());
        }
    }
    // A negative attempt is treated like attempt 0.
    EXPECT_EQ(backoffDelay(-3, 0), 1000);
    // A random source outside [0, 1) cannot produce a negative or undefined delay.
    EXPECT_GE(backoffDelay(2, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_GE(backoffDelay(2, -7.5), 0);
    EXPECT_GE(backoffDelay(2, 1e300), 0);
}

} // namespace
