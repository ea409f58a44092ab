/*
 * Checks that a Logger passes each message to the sink set on it, with its level and in call
 * order, but only in builds with KIV_DIAGNOSTIC_LOGS.
 */
#include "common/log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Logger, WritesEachLevelToItsSink)
{
    kiv::Logger logger(kiv::lcSession());
    std::vector<std::pair<kiv::LogLevel, QString>> records;
    // The sink captures records by reference, so records must outlive every logging call.
    logger.setSink([&](kiv::LogLevel level, const QString &text) { records.emplace_back(level, text); });

    logger.debug(QStringLiteral("joined"));
    logger.warning(QStringLiteral("Socket disconnected: transport close"));
    logger.error(QStringLiteral("Error in confirmBet: boom"));

#ifdef KIV_DIAGNOSTIC_LOGS
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], std::make_pair(kiv::LogLevel::Debug, QStringLiteral("joined")));
    EXPECT_EQ(records[1], std::make_pair(kiv::LogLevel::Warning, QStringLiteral("Socket disconnected: transport close")));
    EXPECT_EQ(records[2], std::make_pair(kiv::LogLevel::Error, QStringLiteral("Error in confirmBet: boom")));
#else
    // Without the flag even the error never reaches the sink.
    EXPECT_TRUE(records.empty());
#endif
}

} // namespace
