#pragma once

#include "secure_store.h"

#include <chrono>
#include <functional>

class QThread;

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

    // With `worker`, the calls run on that thread, so the secret service's
    // own set-up (loading its library, opening the bus) never holds up the
    // user interface; answers still come back on the caller's thread. The
    // thread must be running and outlive every store that uses it (the
    // secret service library keeps its connection on the first thread that
    // used it). Without it, the calls run on the caller's thread.
    explicit KeychainStore(QString service = defaultService(),
                           std::chrono::milliseconds bound = std::chrono::seconds(20), QThread *worker = nullptr);
    ~KeychainStore() override;

    void read(const QString &key, QObject *context, ReadDone done) override;
    void write(const QString &key, const QString &value, QObject *context, WriteDone done) override;

    const QString &service() const { return _service; }

private:
    void runJob(std::function<void()> start);

    QString _service;
    std::chrono::milliseconds _bound;
    QObject *_agent = nullptr;  // on the worker thread, when there is one
    // Carries the bounds: they end with the store.
    QObject _alive;
};

} // namespace platform
