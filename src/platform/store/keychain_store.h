#pragma once

#include "secure_store.h"

#include <chrono>

namespace platform {

// The secure store on the operating system's secret service (QtKeychain:
// Secret Service on Linux, Credential Manager on Windows). Entries are kept
// under one service name per program.
//
// Each read or write is bounded: a secret service that never answers (a
// keyring prompt nobody sees, a hung daemon) fails the call after `bound`.
// A read that the service answers with "no such entry" is NotFound; every
// other error is Failed.
class KeychainStore final : public SecureStore
{
public:
    static QString defaultService() { return QStringLiteral("Kiv Game Orba"); }

    explicit KeychainStore(QString service = defaultService(),
                           std::chrono::milliseconds bound = std::chrono::seconds(20));
    ~KeychainStore() override;

    void read(const QString &key, QObject *context, ReadDone done) override;
    void write(const QString &key, const QString &value, QObject *context, WriteDone done) override;

    const QString &service() const { return _service; }

private:
    QString _service;
    std::chrono::milliseconds _bound;
    // Lives as long as the store; jobs still running after the store is gone
    // see it destroyed and drop their answer.
    QObject _alive;
};

} // namespace platform
