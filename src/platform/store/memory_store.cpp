/*
 * Serves reads and writes from an in-memory hash and answers each one through a zero-delay timer
 * on the context, so the callback never runs inside the call. armBound makes a shared settled flag
 * that lets the answer race the optional bound timer: whichever runs first sets the flag, and the
 * other returns. The fault switches decide what the answer is. Silence queues no answer at all, so
 * only the bound can complete the call.
 */
#include "memory_store.h"

#include <QTimer>

#include <memory>

namespace platform {

namespace {

// Completes exactly once: either the answer or the bound, whichever is first.
template <typename Fn>
std::shared_ptr<bool> armBound(QObject *context, std::optional<std::chrono::milliseconds> bound, Fn onTimeout)
{
    auto settled = std::make_shared<bool>(false);
    if (bound) {
        // The timer is tied to the context, so destroying the context drops the timeout as well as
        // the answer.
        QTimer::singleShot(*bound, context, [settled, onTimeout] {
            if (*settled)
                return;
            *settled = true;
            onTimeout();
        });
    }
    return settled;
}

} // namespace

void MemoryStore::read(const QString &key, QObject *context, ReadDone done)
{
    auto settled = armBound(context, _bound, [done] {
        done(StoreRead{StoreRead::Status::Failed, {}, QStringLiteral("the store did not answer in time")});
    });
    // When silent, no answer is queued; without a bound the callback never runs.
    if (_silent)
        return;
    StoreRead result;
    if (_failReads) {
        result = StoreRead{StoreRead::Status::Failed, {}, QStringLiteral("the store is unavailable")};
    } else if (auto it = _entries.constFind(key); it != _entries.cend()) {
        result = StoreRead{StoreRead::Status::Found, it.value(), {}};
    } else {
        result = StoreRead{StoreRead::Status::NotFound, {}, QStringLiteral("Entry not found")};
    }
    QTimer::singleShot(0, context, [this, settled, done, result] {
        if (*settled)
            return;
        *settled = true;
        // This counts only when the answer wins the race, so reads that time out are not counted.
        ++_readsAnswered;
        done(result);
    });
}

void MemoryStore::write(const QString &key, const QString &value, QObject *context, WriteDone done)
{
    auto settled = armBound(context, _bound, [done] {
        done(false, QStringLiteral("the store did not answer in time"));
    });
    if (_silent)
        return;
    // An empty _failWriteKey singles out no key.
    const bool fail = _failWrites || (!_failWriteKey.isEmpty() && key == _failWriteKey);
    // A refused write leaves both the entries and the write log unchanged.
    if (!fail) {
        _entries.insert(key, value);
        _writes.append(key);
    }
    QTimer::singleShot(0, context, [settled, done, fail] {
        if (*settled)
            return;
        *settled = true;
        done(!fail, fail ? QStringLiteral("the store refused the write") : QString());
    });
}

std::optional<QString> MemoryStore::value(const QString &key) const
{
    if (auto it = _entries.constFind(key); it != _entries.cend())
        return it.value();
    return std::nullopt;
}

} // namespace platform
