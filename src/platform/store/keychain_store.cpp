#include "keychain_store.h"

#include "common/log.h"

#include <qt6keychain/keychain.h>

#include <QPointer>
#include <QTimer>

#include <memory>

namespace platform {

namespace {

// One call in flight: answered once, by the job or by the bound.
struct Pending
{
    bool settled = false;
};

} // namespace

KeychainStore::KeychainStore(QString service, std::chrono::milliseconds bound)
    : _service(std::move(service)), _bound(bound)
{
}

KeychainStore::~KeychainStore() = default;

void KeychainStore::read(const QString &key, QObject *context, ReadDone done)
{
    auto pending = std::make_shared<Pending>();
    QPointer<QObject> ctx(context);
    auto finish = [pending, ctx, done](const StoreRead &result) {
        if (pending->settled)
            return;
        pending->settled = true;
        if (ctx)
            done(result);
    };

    auto *job = new QKeychain::ReadPasswordJob(_service);
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, &_alive, [finish, key](QKeychain::Job *j) {
        auto *readJob = static_cast<QKeychain::ReadPasswordJob *>(j);
        switch (readJob->error()) {
        case QKeychain::NoError:
            finish(StoreRead{StoreRead::Status::Found, readJob->textData(), {}});
            break;
        case QKeychain::EntryNotFound:
            finish(StoreRead{StoreRead::Status::NotFound, {}, readJob->errorString()});
            break;
        default:
            kiv::Logger(kiv::lcPlatform()).warning(QStringLiteral("secure store: reading \"%1\" failed: %2")
                                                       .arg(key, readJob->errorString()));
            finish(StoreRead{StoreRead::Status::Failed, {}, readJob->errorString()});
            break;
        }
    });
    QTimer::singleShot(_bound, &_alive, [finish] {
        finish(StoreRead{StoreRead::Status::Failed, {}, QStringLiteral("the secure store did not answer in time")});
    });
    job->start();
}

void KeychainStore::write(const QString &key, const QString &value, QObject *context, WriteDone done)
{
    auto pending = std::make_shared<Pending>();
    QPointer<QObject> ctx(context);
    auto finish = [pending, ctx, done](bool ok, const QString &error) {
        if (pending->settled)
            return;
        pending->settled = true;
        if (ctx)
            done(ok, error);
    };

    auto *job = new QKeychain::WritePasswordJob(_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, &_alive, [finish, key](QKeychain::Job *j) {
        if (j->error() == QKeychain::NoError) {
            finish(true, {});
            return;
        }
        kiv::Logger(kiv::lcPlatform()).warning(QStringLiteral("secure store: writing \"%1\" failed: %2")
                                                   .arg(key, j->errorString()));
        finish(false, j->errorString());
    });
    QTimer::singleShot(_bound, &_alive, [finish] {
        finish(false, QStringLiteral("the secure store did not answer in time"));
    });
    job->start();
}

} // namespace platform
