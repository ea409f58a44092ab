// The secure store with its calls on a worker thread, as the program runs it,
// against the real secret service (run under scripts/test-env.sh). Answers
// come back on the caller's thread.
#include "platform/store/keychain_store.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QUuid>

#include <optional>

using platform::KeychainStore;
using platform::StoreRead;

namespace {

TEST(KeychainWorkerTest, RoundTripOnTheWorkerAnswersOnTheCallersThread)
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(bus.isEmpty() || bus == "disabled:")
        << "no D-Bus session bus: run under scripts/test-env.sh (session bus with an unlocked gnome-keyring)";

    QThread worker;
    worker.start();
    const QString service = QStringLiteral("kiv-worker-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QObject ctx;
    QThread *answeredOn = nullptr;
    {
        KeychainStore store(service, std::chrono::seconds(10), &worker);
        std::optional<bool> ok;
        store.write(QStringLiteral("token"), QStringLiteral("w-1"), &ctx, [&](bool w, const QString &) {
            answeredOn = QThread::currentThread();
            ok = w;
        });
        ASSERT_TRUE(kivtest::waitFor([&] { return ok.has_value(); }, 15000));
        ASSERT_TRUE(*ok);
        EXPECT_EQ(answeredOn, QThread::currentThread());
    }
    // A second store on the same worker (a new sign-in screen's view of it).
    KeychainStore again(service, std::chrono::seconds(10), &worker);
    std::optional<StoreRead> read;
    std::optional<StoreRead> missing;
    again.read(QStringLiteral("token"), &ctx, [&](const StoreRead &r) { read = r; });
    again.read(QStringLiteral("nothing"), &ctx, [&](const StoreRead &r) { missing = r; });
    ASSERT_TRUE(kivtest::waitFor([&] { return read && missing; }, 15000));
    EXPECT_EQ(read->status, StoreRead::Status::Found);
    EXPECT_EQ(read->value, QStringLiteral("w-1"));
    EXPECT_EQ(missing->status, StoreRead::Status::NotFound);

    worker.quit();
    worker.wait();
}

} // namespace
