/*
 * Runs QKeychain read and write jobs for one service name and reports each result to the caller at
 * most once, within a time bound. Each call makes a shared Pending flag and a finish lambda. Both
 * a single-shot timer and the job's finished handler call finish, and whichever comes first wins,
 * so an answer that arrives after the timeout is dropped. Jobs start on the caller's thread or,
 * when a worker thread was given, on an agent object living there. Results are always posted back
 * to the application object's thread before finish runs.
 */
#include "keychain_store.h"

#include "common/log.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace platform {

namespace {

// One call in flight: answered once, by the job or by the bound. Touched on
// the caller's thread only.
struct Pending
{
    bool settled = false;
};

void logFailure(const char *what, const QString &key, const QString &error)
{
    kiv::Logger(kiv::lcPlatform())
        .warning(QStringLiteral("secure store: %1 \"%2\" failed: %3").arg(QString::fromLatin1(what), key, error));
}

// Runs `fn` on the application's thread (where the callers live), later.
template <typename Fn>
void backToCaller(Fn fn)
{
    // A queued call on the application object runs fn in that object's event loop, so Pending is
    // only touched there even when the job finished on the worker thread.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

} // namespace

KeychainStore::KeychainStore(QString service, std::chrono::milliseconds bound, QThread *worker)
    : _service(std::move(service)), _bound(bound)
{
    if (worker) {
        // The agent has no parent, which lets it move to another thread; it serves only as the
        // target of queued calls there.
        _agent = new QObject;
        _agent->moveToThread(worker);
    }
}

KeychainStore::~KeychainStore()
{
    // deleteLater lets the agent be destroyed by its own thread's event loop instead of from this
    // thread.
    if (_agent)
        _agent->deleteLater();
}

void KeychainStore::runJob(std::function<void()> start)
{
    // With an agent the job is created on the worker thread, so its signals and auto-delete happen
    // there; without one it starts at once on the caller's thread.
    if (_agent)
        QMetaObject::invokeMethod(_agent, std::move(start), Qt::QueuedConnection);
    else
        start();
}

void KeychainStore::read(const QString &key, QObject *context, ReadDone done)
{
    auto pending = std::make_shared<Pending>();
    QPointer<QObject> ctx(context);
    auto finish = [pending, ctx, done, key](const StoreRead &result) {
        if (pending->settled)
            return;
        pending->settled = true;
        if (result.status == StoreRead::Status::Failed)
            logFailure("reading", key, result.error);
        // The outcome is still logged when the context object is gone; only the callback is
        // skipped.
        if (ctx)
            done(result);
    };
    // The timer is tied to _alive, so Qt drops the timeout if that object is destroyed first.
    QTimer::singleShot(_bound, &_alive, [finish] {
        finish(StoreRead{StoreRead::Status::Failed, {}, QStringLiteral("the secure store did not answer in time")});
    });

    runJob([service = _service, key, finish] {
        auto *job = new QKeychain::ReadPasswordJob(service);
        job->setAutoDelete(true);
        job->setKey(key);
        // With the job as context this handler runs in the job's thread; it maps the status there
        // and hands the result back to the caller's thread.
        QObject::connect(job, &QKeychain::Job::finished, job, [finish](QKeychain::Job *j) {
            auto *readJob = static_cast<QKeychain::ReadPasswordJob *>(j);
            StoreRead result;
            switch (readJob->error()) {
            case QKeychain::NoError:
                result = StoreRead{StoreRead::Status::Found, readJob->textData(), {}};
                break;
            case QKeychain::EntryNotFound:
                // A missing entry counts as a normal outcome, so it is not logged, though it still
                // carries the job's message.
                result = StoreRead{StoreRead::Status::NotFound, {}, readJob->errorString()};
                break;
            default:
                result = StoreRead{StoreRead::Status::Failed, {}, readJob->errorString()};
                break;
            }
            backToCaller([finish, result] { finish(result); });
        });
        job->start();
    });
}

void KeychainStore::write(const QString &key, const QString &value, QObject *context, WriteDone done)
{
    auto pending = std::make_shared<Pending>();
    QPointer<QObject> ctx(context);
    auto finish = [pending, ctx, done, key](bool ok, const QString &error) {
        if (pending->settled)
            return;
        pending->settled = true;
        if (!ok)
            logFailure("writing", key, error);
        if (ctx)
            done(ok, error);
    };
    QTimer::singleShot(_bound, &_alive, [finish] {
        finish(false, QStringLiteral("the secure store did not answer in time"));
    });

    runJob([service = _service, key, value, finish] {
        auto *job = new QKeychain::WritePasswordJob(service);
        job->setAutoDelete(true);
        job->setKey(key);
        job->setTextData(value);
        QObject::connect(job, &QKeychain::Job::finished, job, [finish](QKeychain::Job *j) {
            const bool ok = j->error() == QKeychain::NoError;
            const QString error = ok ? QString() : j->errorString();
            backToCaller([finish, ok, error] { finish(ok, error); });
        });
        job->start();
    });
}

} // namespace platform
