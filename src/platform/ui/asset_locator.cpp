/*
 * Picks the asset root once, at discovery, and resolves asset names against it by plain string
 * joining.
 */
#include "asset_locator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

bool isDir(const QString &path)
{
    // An empty path counts as no folder, so an unset environment variable falls through to the
    // next choice.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

AssetLocator AssetLocator::discover()
{
    const QString fromEnv = qEnvironmentVariable("KIV_ASSETS_DIR");
    if (isDir(fromEnv))
        return AssetLocator(fromEnv);

    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty()) {
        QDir dir(appDir);
        if (isDir(dir.filePath(QStringLiteral("assets"))))
            return AssetLocator(dir.filePath(QStringLiteral("assets")));
        // cdUp fails at the file system root, which ends the walk. The first ancestor that holds
        // an assets folder wins, so the nearest one is chosen.
        while (dir.cdUp()) {
            if (isDir(dir.filePath(QStringLiteral("assets"))))
                return AssetLocator(dir.filePath(QStringLiteral("assets")));
        }
    }
    // This last choice is taken as it is, without checking that it exists.
    return AssetLocator(QStringLiteral(KIV_SOURCE_ASSETS_DIR));
}

AssetLocator::AssetLocator(QString root)
    : _root(QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
{
}

QString AssetLocator::path(const QString &name) const
{
    QString relative = name;
    const QString prefix = QStringLiteral("assets/");
    // Only one leading prefix is stripped: "assets/login/tick.png" becomes root +
    // "/login/tick.png".
    if (relative.startsWith(prefix))
        relative = relative.mid(prefix.size());
    return _root + QLatin1Char('/') + relative;
}

} // namespace platform
