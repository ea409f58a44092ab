// asset_check: tells whether an asset folder holds every file the program
// reads, each in a form the program can use. Run it on a folder of swapped-in
// art before shipping it.
//
//   asset_check <assets folder>
//
// Prints each fault on its own line and exits with 1 when there is any,
// 0 when the folder is complete, 2 on a usage error.

#include "asset_check.h"

#include "common/asset_manifest.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char **argv)
{
    // The checker shows nothing; it only needs the font and image machinery.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2 || args.at(1) == QStringLiteral("--help") || args.at(1) == QStringLiteral("-h")) {
        err << "usage: asset_check <assets folder>" << Qt::endl;
        return 2;
    }

    const QStringList faults = kiv::assetcheck::checkAssets(args.at(1));
    for (const QString &fault : faults)
        out << fault << Qt::endl;
    if (!faults.isEmpty()) {
        err << faults.size() << (faults.size() == 1 ? " fault" : " faults") << " found" << Qt::endl;
        return 1;
    }
    const auto count = kiv::assets::manifest().size();
    out << "all " << count << " assets are present and usable";
    if (!kiv::assetcheck::checksAnimations())
        out << " (animation files were only checked for presence: this build has no animation reader)";
    out << Qt::endl;
    return 0;
}
