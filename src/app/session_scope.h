#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace kiv {

class KivTimerProvider;

// The scope that offers the one game session to every screen.
//
// The session is made by the factory the first time a screen reads it, and
// from then on every read returns the same object until the scope ends. When
// the scope ends (the application root is torn down) a session that was made
// is disposed: its event link is disconnected and it stops notifying.
//
// read() gives the session for calling its operations. To observe it, connect
// to its change signal with the observer as context; the connection ends with
// the observer.
class SessionScope final
{
public:
    using Factory = std::function<std::unique_ptr<KivTimerProvider>()>;

    explicit SessionScope(Factory factory);
    ~SessionScope();

    SessionScope(const SessionScope &) = delete;
    SessionScope &operator=(const SessionScope &) = delete;

    KivTimerProvider &read();
    // The session if it was made, else null; never makes it.
    KivTimerProvider *peek() const { return _session.get(); }
    bool isCreated() const { return _session != nullptr; }
    // How many times the factory ran (0 or 1).
    int createdCount() const { return _created; }

private:
    Factory _factory;
    std::unique_ptr<KivTimerProvider> _session;
    int _created = 0;
};

} // namespace kiv
