#pragma once

#include <functional>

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

} // namespace platform
