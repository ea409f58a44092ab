#pragma once

namespace realtime {

// The retry delay in milliseconds of attempt `attempt` (counting from 0), as
// Socket.IO clients compute it: min * 2^attempt, moved by up to
// jitter * itself, down when the first decimal of `random` is even and up when
// it is odd, then capped at max. `random` is in [0, 1); jitter outside (0, 1]
// means none. Large attempts saturate at max instead of overflowing.
int backoffDelay(int attempt, double random, int minMs = 1000, int maxMs = 5000, double jitter = 0.5);

} // namespace realtime
