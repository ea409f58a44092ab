#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace platform::riv {

class ArtboardInstance;
class StateMachineInstance;
class NumberInput;

// The controller of one state machine running on one artboard instance (the
// handle that the game session keeps as its wheel machine).
//
// Made by RivWidget::bindStateMachine(), which also attaches it to the widget's
// artboard, so advancing the widget advances the machine. The controller holds
// the running machine; inputs are looked up by name and stay valid for as long
// as anyone holds them, even after the widget is gone (a value set then has no
// effect on screen).
//
// Setting an input emits inputChanged(), which wakes the widget's frame driver
// until the machine has settled again.
class StateMachineController final : public QObject
{
    Q_OBJECT

public:
    // The controller shares ownership of `artboard` and owns `machine`.
    StateMachineController(std::shared_ptr<ArtboardInstance> artboard,
                           std::unique_ptr<StateMachineInstance> machine);
    ~StateMachineController() override;

    QString name() const;

    // The numeric input called `name`, or null when the machine has none.
    // Asking twice gives the same input object.
    std::shared_ptr<NumberInput> numberInput(const QString &name);

    // Advances the machine by `seconds` and applies it to the artboard.
    void advance(double seconds);

    // True while a state is still playing, a mix is running or an input was
    // set and not yet advanced over: the caller should keep ticking.
    bool needsAdvance() const;

    StateMachineInstance &machine() { return *_machine; }
    const StateMachineInstance &machine() const { return *_machine; }

Q_SIGNALS:
    void inputChanged();

private:
    friend class NumberInput;
    void setNumber(int inputIndex, double value);

    std::shared_ptr<ArtboardInstance> _artboard;
    std::unique_ptr<StateMachineInstance> _machine;
    std::vector<std::shared_ptr<NumberInput>> _numberInputs;
    std::shared_ptr<bool> _alive;
};

// A numeric input of a state machine ("Number", "Slider" of the wheel).
// setValue() stores the value on the machine and wakes the player; once the
// controller is gone it does nothing.
class NumberInput final
{
public:
    QString name() const { return _name; }
    double value() const { return _value; }
    void setValue(double value);

private:
    friend class StateMachineController;
    NumberInput(StateMachineController *owner, std::shared_ptr<bool> alive, int index, QString name, double value);

    StateMachineController *_owner;
    std::shared_ptr<bool> _ownerAlive;
    int _index;
    QString _name;
    double _value;
};

} // namespace platform::riv
