#pragma once

#include "riv_model.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace platform::riv {

// Largest file the reader accepts; the game's files are a few kilobytes.
inline constexpr qsizetype kMaxRivFileSize = 4 * 1024 * 1024;
// Largest number of objects (components, keyframes, states...) in one file.
inline constexpr std::size_t kMaxRivObjects = 200000;

struct ReadResult
{
    std::shared_ptr<const RivFile> file;  // null on failure
    QString error;                        // why it failed, empty on success
};

// Decodes a `.riv` file of format major 7 (any minor). Never throws and never
// reads outside `bytes`: a truncated, oversized or corrupt file gives an error.
// Objects of unknown types keep their ids as placeholders, unknown properties
// are skipped through the file's table of contents, and objects that do not fit
// where they stand (a condition on a missing input, a component without a
// valid parent...) are dropped the way the format's runtime drops them.
ReadResult readRiv(QByteArrayView bytes);

// Reads the file at `path` (refusing files over kMaxRivFileSize).
ReadResult readRivFile(const QString &path);

} // namespace platform::riv
