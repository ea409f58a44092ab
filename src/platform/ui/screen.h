#pragma once

#include <QWidget>

namespace platform {

class ScreenStack;

// One screen of the screen stack.
//
// A screen's state lives from insertion to disposal: the stack calls
// inserted() once when the screen joins it (create the state there) and
// disposed() once when the screen leaves it for good (drop the state there);
// the widget itself is deleted later on the event loop. While on the stack,
// stack() is the stack; afterwards it is null.
//
// Sizes on a screen are fractions of the window's width W and height H: the
// stack keeps every screen at the window's size and relayout() runs after
// insertion and on every resize.
class Screen : public QWidget
{
    Q_OBJECT

public:
    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    ScreenStack *stack() const { return _stack; }
    bool isOnStack() const { return _stack != nullptr; }

protected:
    virtual void inserted() {}
    virtual void disposed() {}
    // The platform asked to go back and the stack has removed this screen for
    // it; disposed() follows right after. `stack` is the stack it was on.
    virtual void removedByBack(ScreenStack &stack) { Q_UNUSED(stack) }
    // Lay the parts out for a window of W x H.
    virtual void relayout(qreal width, qreal height) { Q_UNUSED(width) Q_UNUSED(height) }

    void resizeEvent(QResizeEvent *event) override;

private:
    friend class ScreenStack;
    ScreenStack *_stack = nullptr;
    bool _disposed = false;
};

} // namespace platform
