#pragma once

#include <QString>
#include <QStringList>

namespace kiv::assetcheck {

// Checks an asset folder against the program's asset list: every listed file
// must be there and readable, every picture must decode (every frame of an
// animated one), every sound must decode to its end, every font must load as
// the family "gamefont", and, when this build can read animations, every
// animation must load with a first animation and, where the program drives
// a state machine, that machine with its numeric inputs.
//
// Returns one line per fault, "<path>: <what is wrong>", with the path
// relative to `assetsDir`; an empty list means the folder is fit to ship.
// Needs a QGuiApplication (fonts) and an event loop it runs itself (sounds).
QStringList checkAssets(const QString &assetsDir);

// Whether this build checks animation files.
bool checksAnimations();

} // namespace kiv::assetcheck
