/*
 * Supplies the default clock: the system's local date and time, read fresh on each call.
 */
#include "green_game/service/session_clock.h"

namespace kiv {

QDateTime SystemSessionClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace kiv
