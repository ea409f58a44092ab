#pragma once

#include "secure_store.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <chrono>
#include <optional>

namespace platform {

// A secure store kept in memory, for tests and for running without a secret
// service. It answers on the next turn of the event loop, like a real one.
//
// Faults can be switched on: every write fails, or every call (or only calls
// for some keys) goes unanswered. An unanswered call is still bounded when a
// bound is set, and then fails after it, as the real store does.
class MemoryStore final : public SecureStore
{
public:
    MemoryStore() = default;

    void read(const QString &key, QObject *context, ReadDone done) override;
    void write(const QString &key, const QString &value, QObject *context, WriteDone done) override;

    // Direct access for tests.
    std::optional<QString> value(const QString &key) const;
    void set(const QString &key, const QString &value) { _entries.insert(key, value); }
    void clear() { _entries.clear(); }
    // The keys written, in order, since construction or clearLog().
    const QStringList &writeLog() const { return _writes; }
    void clearLog() { _writes.clear(); }
    // How many reads have been answered.
    int readsAnswered() const { return _readsAnswered; }

    void setFailWrites(bool on) { _failWrites = on; }
    void setFailWritesFor(const QString &key) { _failWriteKey = key; }
    void setFailReads(bool on) { _failReads = on; }
    void setSilent(bool on) { _silent = on; }
    void setBound(std::optional<std::chrono::milliseconds> bound) { _bound = bound; }

private:
    QHash<QString, QString> _entries;
    QStringList _writes;
    bool _failWrites = false;
    QString _failWriteKey;
    bool _failReads = false;
    bool _silent = false;
    int _readsAnswered = 0;
    std::optional<std::chrono::milliseconds> _bound;
};

} // namespace platform
