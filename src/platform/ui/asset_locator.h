#pragma once

#include <QString>

namespace platform {

// Finds the asset folder and turns asset names into file paths.
//
// Names are given either with the asset prefix ("assets/login/tick.png") or
// relative to it ("green_game/mp3/clear.mp3"); both resolve under root().
// The folder is, in this order: the environment variable KIV_ASSETS_DIR when
// set; "assets" beside the executable; the first "assets" folder found walking
// up from the executable's folder (a build tree inside the source tree); the
// source tree's folder fixed when the program was built.
class AssetLocator final
{
public:
    // Looks for the folder as described above. Needs a QCoreApplication.
    static AssetLocator discover();

    explicit AssetLocator(QString root);

    // The absolute asset folder (no closing slash).
    const QString &root() const { return _root; }

    // The file path of an asset name.
    QString path(const QString &name) const;

private:
    QString _root;
};

} // namespace platform
