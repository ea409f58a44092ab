/*
 * Makes the session lazily on first read, counts that one creation, and disposes the session when
 * the scope is destroyed.
 */
#include "app/session_scope.h"

#include "green_game/service/kiv_timer_provider.h"

namespace kiv {

SessionScope::SessionScope(Factory factory) : _factory(std::move(factory)) {}

SessionScope::~SessionScope()
{
    if (_session)
        _session->dispose();
}

KivTimerProvider &SessionScope::read()
{
    if (!_session) {
        _session = _factory();
        ++_created;
    }
    return *_session;
}

} // namespace kiv
