#pragma once

#include "riv_reader.h"

#include <QString>

namespace platform::riv {

// Decoded files shared by path for the whole process: every widget that shows
// the same file uses one model, and a file is read from disk once. Failures
// are not kept, so a file that appears later can still be loaded.
class RivFileCache final
{
public:
    static ReadResult load(const QString &path);
    // Finds an asset path: absolute as given, else beside the executable,
    // else relative to the working directory.
    static QString resolve(const QString &assetPath);
    // Forgets every cached file (tests).
    static void clear();
};

} // namespace platform::riv
