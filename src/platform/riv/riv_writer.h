#pragma once

#include "riv_model.h"

#include <QByteArray>
#include <QString>

namespace platform::riv {

struct WriteResult
{
    QByteArray bytes;  // empty on failure
    QString error;
};

// Encodes a model as a `.riv` file of format 7.0: the inverse of readRiv() for
// models made of the subset's objects. Properties at their default are left
// out, every key used is listed in the table of contents, and objects follow
// the order the format's runtime expects (inputs before layers, animations
// before the machines that use them). A model holding placeholders cannot be
// written, since their types are unknown.
WriteResult writeRiv(const RivFile &file);

} // namespace platform::riv
