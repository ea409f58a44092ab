#pragma once

#include "platform/riv/riv_model.h"

// The game's four animation files, built from code so that they are
// reproducible byte for byte.
namespace riv_assets {

platform::riv::RivFile wheelFile();
platform::riv::RivFile timerFile();
platform::riv::RivFile winnerFile();
platform::riv::RivFile betOkFile();

} // namespace riv_assets
