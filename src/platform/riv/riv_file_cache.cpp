/*
 * Keeps decoded files in a process-wide hash keyed by the resolved absolute path and guarded by
 * one mutex. load() checks the hash, reads the file with the lock released, and inserts only
 * successful reads. If another thread inserted the same file first, load() returns that earlier
 * entry.
 */
#include "riv_file_cache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace platform::riv {

namespace {
// Function-local statics are created on first use, so the mutex and the hash exist before any
// load, whatever the static initialisation order.
QMutex &cacheMutex()
{
    static QMutex m;
    return m;
}
QHash<QString, std::shared_ptr<const RivFile>> &cache()
{
    static QHash<QString, std::shared_ptr<const RivFile>> c;
    return c;
}
} // namespace

QString RivFileCache::resolve(const QString &assetPath)
{
    const QFileInfo given(assetPath);
    if (given.isAbsolute())
        return given.absoluteFilePath();
    // Without an application object there is no executable directory to look in, so only the
    // working-directory fallback applies.
    if (QCoreApplication::instance()) {
        const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(assetPath));
        if (beside.exists())
            return beside.absoluteFilePath();
    }
    return given.absoluteFilePath();
}

ReadResult RivFileCache::load(const QString &path)
{
    const QString key = resolve(path);
    {
        QMutexLocker lock(&cacheMutex());
        if (auto it = cache().constFind(key); it != cache().constEnd())
            return {it.value(), QString()};
    }
    // The read runs outside the lock so a slow disk read does not block other lookups; two threads
    // may therefore read the same file at once.
    ReadResult r = readRivFile(key);
    if (r.file) {
        QMutexLocker lock(&cacheMutex());
        // Another thread may have loaded it meanwhile: keep the first.
        auto it = cache().constFind(key);
        if (it != cache().constEnd())
            return {it.value(), QString()};
        cache().insert(key, r.file);
    }
    return r;
}

void RivFileCache::clear()
{
    QMutexLocker lock(&cacheMutex());
    cache().clear();
}

} // namespace platform::riv
