#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace platform {

// The outcome of reading one entry of the secure key-value store.
struct StoreRead
{
    enum class Status {
        Found,     // the entry exists; value holds it
        NotFound,  // the store answered that there is no such entry
        Failed,    // the store could not be asked or did not answer in time
    };

    Status status = Status::Failed;
    QString value;
    QString error;  // why it failed; never the value

    bool found() const { return status == Status::Found; }
};

// The platform's secure key-value store: texts by key, kept across runs.
//
// Every call completes later on the event loop, never from inside the call,
// exactly once, unless `context` has been destroyed by then, in which case the
// callback is dropped. A store that does not answer within its bound completes
// the call as failed.
class SecureStore
{
public:
    using ReadDone = std::function<void(const StoreRead &result)>;
    using WriteDone = std::function<void(bool ok, const QString &error)>;

    virtual ~SecureStore() = default;

    virtual void read(const QString &key, QObject *context, ReadDone done) = 0;
    virtual void write(const QString &key, const QString &value, QObject *context, WriteDone done) = 0;
};

} // namespace platform
