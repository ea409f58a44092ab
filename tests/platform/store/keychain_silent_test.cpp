// A secret service that takes every call and never answers (a keyring prompt
// nobody sees, a hung daemon): every read and write fails after the store's
// bound instead of hanging. The service is a stand-in on a private D-Bus
// session bus that this test starts for itself.
#include "platform/store/keychain_store.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

using platform::KeychainStore;
using platform::StoreRead;

namespace {

// Swallows every call without a reply.
class SilentObject final : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

class KeychainSilentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        ASSERT_FALSE(daemon.isEmpty()) << "dbus-daemon is not installed";
        bus.setProgram(daemon);
        bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                          QStringLiteral("--print-address=1")});
        bus.start();
        ASSERT_TRUE(bus.waitForStarted(5000));
        ASSERT_TRUE(kivtest::waitFor([&] { return bus.canReadLine(); }, 5000));
        address = QString::fromUtf8(bus.readLine().trimmed());
        ASSERT_FALSE(address.isEmpty());
        // The store reaches the secret service through this bus only.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

        QDBusConnection connection = QDBusConnection::connectToBus(address, QStringLiteral("silent-secrets"));
        ASSERT_TRUE(connection.isConnected());
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.secrets")));
        ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath));
    }

    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("silent-secrets"));
        bus.terminate();
        bus.waitForFinished(5000);
    }

    QProcess bus;
    QString address;
    SilentObject silent;
};

TEST_F(KeychainSilentTest, UnansweredReadAndWriteFailAfterTheBound)
{
    KeychainStore store(QStringLiteral("kiv-silent-test"), std::chrono::milliseconds(600));
    QObject ctx;
    std::optional<StoreRead> read;
    std::optional<bool> written;
    QElapsedTimer clock;
    clock.start();
    store.read(QStringLiteral("token"), &ctx, [&](const StoreRead &r) { read = r; });
    store.write(QStringLiteral("token"), QStringLiteral("x"), &ctx, [&](bool ok, const QString &) { written = ok; });
    ASSERT_TRUE(kivtest::waitFor([&] { return read && written; }, 10000));
    EXPECT_GE(clock.elapsed(), 550);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(read->status, StoreRead::Status::Failed);
    EXPECT_FALSE(*written);
    // The calls really went to the silent service.
    EXPECT_GT(silent.calls, 0);
}

} // namespace
