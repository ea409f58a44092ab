#include "platform/realtime/backoff.h"

#include <algorithm>
#include <cmath>

namespace realtime {

int backoffDelay(int attempt, double random, int minMs, int maxMs, double jitter)
{
    // 2^64 times any int delay is still a finite double far above any cap.
    const int exponent = std::clamp(attempt, 0, 64);
    double ms = static_cast<double>(minMs) * std::ldexp(1.0, exponent);
    if (jitter > 0 && jitter <= 1) {
        const double deviation = std::floor(random * jitter * ms);
        const double tenth = std::floor(random * 10);
        const bool down = !(std::fabs(tenth) < 1e15) || (static_cast<long long>(tenth) & 1) == 0;
        ms = down ? ms - deviation : ms + deviation;
    }
    const double capped = std::min(ms, static_cast<double>(maxMs));
    if (!(capped > 0)) // also NaN from a random value outside [0, 1)
        return 0;
    return static_cast<int>(capped);
}

} // namespace realtime
