// The in-memory store: asynchronous answers and its bound for a store that
// never answers.
#include "platform/store/memory_store.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <optional>

using platform::MemoryStore;
using platform::StoreRead;

namespace {

// Callbacks run later from the event loop, never inside write or read itself. waitFor spins the
// loop until they arrive.
TEST(MemoryStoreTest, AnswersLaterNeverFromInsideTheCall)
{
    MemoryStore store;
    QObject ctx;
    std::optional<bool> written;
    store.write(QStringLiteral("k"), QStringLiteral("v"), &ctx, [&](bool ok, const QString &) { written = ok; });
    // Checked straight after write returns: the callback must not have run yet.
    EXPECT_FALSE(written.has_value());
    ASSERT_TRUE(kivtest::waitFor([&] { return written.has_value(); }));
    EXPECT_TRUE(*written);

    std::optional<StoreRead> found;
    std::optional<StoreRead> missing;
    store.read(QStringLiteral("k"), &ctx, [&](const StoreRead &r) { found = r; });
    // A key that was never written answers NotFound, not Failed.
    store.read(QStringLiteral("x"), &ctx, [&](const StoreRead &r) { missing = r; });
    EXPECT_FALSE(found.has_value());
    ASSERT_TRUE(kivtest::waitFor([&] { return found && missing; }));
    EXPECT_EQ(found->status, StoreRead::Status::Found);
    EXPECT_EQ(found->value, QStringLiteral("v"));
    EXPECT_EQ(missing->status, StoreRead::Status::NotFound);
}

TEST(MemoryStoreTest, SilentStoreFailsAfterItsBound)
{
    MemoryStore store;
    // A silent store accepts calls but never answers on its own. Only the 100 ms bound ends each
    // call, with a failure.
    store.setSilent(true);
    store.setBound(std::chrono::milliseconds(100));
    QObject ctx;
    std::optional<StoreRead> read;
    std::optional<bool> written;
    QElapsedTimer clock;
    clock.start();
    store.read(QStringLiteral("k"), &ctx, [&](const StoreRead &r) { read = r; });
    store.write(QStringLiteral("k"), QStringLiteral("v"), &ctx, [&](bool ok, const QString &) { written = ok; });
    ASSERT_TRUE(kivtest::waitFor([&] { return read && written; }, 5000));
    // The 90 ms lower limit sits just under the 100 ms bound, so the answer cannot have come
    // early.
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_EQ(read->status, StoreRead::Status::Failed);
    EXPECT_FALSE(*written);
    // The write that timed out left nothing stored under the key.
    EXPECT_FALSE(store.value(QStringLiteral("k")).has_value());
}

} // namespace
