// The secure store on the real secret service of the test environment (a
// private D-Bus session with an unlocked gnome-keyring; run under
// scripts/test-env.sh).
#include "platform/store/keychain_store.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <optional>

using platform::KeychainStore;
using platform::StoreRead;

namespace {

class KeychainStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        ASSERT_FALSE(bus.isEmpty() || bus == "disabled:")
            << "no D-Bus session bus: run under scripts/test-env.sh (session bus with an unlocked gnome-keyring)";
        // A service name of its own per run keeps runs apart.
        service = QStringLiteral("kiv-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The first call of a process also proves the secret service is there.
        KeychainStore probe(service, std::chrono::seconds(10));
        std::optional<bool> ok;
        QString error;
        probe.write(QStringLiteral("probe"), QStringLiteral("1"), &context, [&](bool w, const QString &e) {
            ok = w;
            error = e;
        });
        ASSERT_TRUE(kivtest::waitFor([&] { return ok.has_value(); }, 15000));
        ASSERT_TRUE(*ok) << "the secret service refused a write (" << error.toStdString()
                         << "): run under scripts/test-env.sh (unlocked gnome-keyring)";
    }

    bool write(KeychainStore &store, const QString &key, const QString &value)
    {
        std::optional<bool> ok;
        store.write(key, value, &context, [&](bool w, const QString &) { ok = w; });
        return kivtest::waitFor([&] { return ok.has_value(); }, 10000) && *ok;
    }

    StoreRead read(KeychainStore &store, const QString &key)
    {
        std::optional<StoreRead> result;
        store.read(key, &context, [&](const StoreRead &r) { result = r; });
        if (!kivtest::waitFor([&] { return result.has_value(); }, 10000))
            return StoreRead{};
        return *result;
    }

    QObject context;
    QString service;
};

TEST_F(KeychainStoreTest, EntriesRoundTripAndOutliveTheStoreObject)
{
    const QString value = QString::fromUtf8("t\xc3\xb6k\xe2\x82\xac-\xf0\x9f\x8e\xae");
    {
        KeychainStore store(service);
        ASSERT_TRUE(write(store, QStringLiteral("token"), value));
        ASSERT_TRUE(write(store, QStringLiteral("un"), QString()));
    }
    // Another store object on the same service (as on the next run).
    KeychainStore again(service);
    const StoreRead token = read(again, QStringLiteral("token"));
    EXPECT_EQ(token.status, StoreRead::Status::Found);
    EXPECT_EQ(token.value, value);
    const StoreRead empty = read(again, QStringLiteral("un"));
    EXPECT_EQ(empty.status, StoreRead::Status::Found);
    EXPECT_EQ(empty.value, QString());
    // Overwriting replaces the value.
    ASSERT_TRUE(write(again, QStringLiteral("token"), QStringLiteral("next")));
    EXPECT_EQ(read(again, QStringLiteral("token")).value, QStringLiteral("next"));
}

TEST_F(KeychainStoreTest, MissingEntryIsNotFoundNotFailure)
{
    KeychainStore store(service);
    const StoreRead r = read(store, QStringLiteral("never-written"));
    EXPECT_EQ(r.status, StoreRead::Status::NotFound);
    EXPECT_TRUE(r.value.isEmpty());
}

TEST_F(KeychainStoreTest, AnswerIsDroppedWhenTheCallerIsGone)
{
    KeychainStore store(service);
    bool called = false;
    auto *gone = new QObject;
    store.read(QStringLiteral("probe"), gone, [&](const StoreRead &) { called = true; });
    delete gone;
    // A later call on the same store completes; the dropped one never does.
    EXPECT_EQ(read(store, QStringLiteral("probe")).status, StoreRead::Status::Found);
    EXPECT_FALSE(called);
}

} // namespace
