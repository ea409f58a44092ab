#pragma once

namespace kiv {

// The wheel animation's state machine as the game session keeps it. The game
// screen binds the loaded animation and hands the session an object of its own
// that stands for the machine; the session only keeps it (and reports whether
// one is bound).
class WheelMachine
{
public:
    virtual ~WheelMachine() = default;
};

// One numeric input of the wheel's state machine ("Number" or "Slider"). The
// game screen adapts the animation widget's input to this; the session sets
// the value and never reads it back. An adapter whose animation has gone away
// ignores the value.
class NumberInput
{
public:
    virtual ~NumberInput() = default;
    virtual void setValue(double value) = 0;
};

} // namespace kiv
