#pragma once

#include "platform/riv/riv_model.h"

// Small files that use every part of the format subset, for the round trip,
// the runtime tests and the comparison with the official runtime.
namespace rivtest {

// Two artboards; the first holds groups with transforms and opacity,
// rectangles (linked and separate corner radii), ellipses, paths with
// straight (rounded) and cubic vertices, composite shapes, hidden and
// transparent shapes, solid and gradient fills and strokes, an even-odd fill,
// a stroke outside the transform, blend modes (multiply on a shape, screen on
// one paint) and an artboard background.
platform::riv::RivFile geometryFile();

// Animations: 0 ping-pong with colour keys, 1 one-shot with hold keys,
// 2 loop with a cubic ease, a work area and speed 0.5.
platform::riv::RivFile animationFile();

// A state machine "machine" with inputs "level" (number), "on" (bool) and
// "go" (trigger): layer 0 moves node "dot" between idle, run (300 ms mix
// eased by a cubic, exit time 50 %) and a one-shot fired by the trigger; layer 1 blends node
// "bar" on "level" without the Reset flag.
platform::riv::RivFile machineFile();

} // namespace rivtest
