#pragma once

#include <functional>
#include <map>
#include <vector>

namespace platform {

// The program's one window as a service: initialise it, switch it to full
// screen, and tell listeners when it gains or loses the focus.
//
// initialise and setFullScreen complete later on the event loop, never from
// inside the call. Listeners are called with true on focus and false on blur.
class WindowService
{
public:
    using Done = std::function<void(bool ok)>;
    using FocusListener = std::function<void(bool focused)>;

    virtual ~WindowService() = default;

    virtual void initialise(Done done) = 0;
    virtual void setFullScreen(bool on, Done done) = 0;

    // Returns an id for removeFocusListener.
    virtual int addFocusListener(FocusListener listener) = 0;
    virtual void removeFocusListener(int id) = 0;
};

// The focus listeners of a window service, by id. A listener may add or
// remove listeners (itself included) while being told; one removed during a
// notification is not called afterwards.
class FocusListeners final
{
public:
    int add(WindowService::FocusListener listener)
    {
        const int id = _nextId++;
        _listeners.emplace(id, std::move(listener));
        return id;
    }

    void remove(int id) { _listeners.erase(id); }

    void notify(bool focused)
    {
        std::vector<int> ids;
        ids.reserve(_listeners.size());
        for (const auto &entry : _listeners)
            ids.push_back(entry.first);
        for (int id : ids) {
            const auto it = _listeners.find(id);
            if (it == _listeners.end())
                continue;
            WindowService::FocusListener copy = it->second;
            copy(focused);
        }
    }

    int count() const { return static_cast<int>(_listeners.size()); }

private:
    std::map<int, WindowService::FocusListener> _listeners;
    int _nextId = 1;
};

} // namespace platform
