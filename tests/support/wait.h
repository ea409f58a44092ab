#pragma once

#include <QTest>

#include <functional>

namespace kivtest {

// Runs the event loop until `done` holds or `timeoutMs` has passed. Returns
// whether it holds. Tests wait on conditions with a deadline, never on sleeps.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000)
{
    return QTest::qWaitFor(done, timeoutMs);
}

} // namespace kivtest
