/*
 * Wraps a running state machine: it keeps the artboard instance alive through a shared pointer and
 * caches one NumberInput per input index, built on the first lookup. Each input holds a shared
 * flag that the controller clears in its destructor, so an input that outlives the controller
 * still stores values but no longer forwards them. Changes flow from NumberInput::setValue through
 * setNumber to the machine, and inputChanged is emitted only when the machine reports a change.
 */
#include "riv_controller.h"

#include "riv_runtime.h"

namespace platform::riv {

StateMachineController::StateMachineController(std::shared_ptr<ArtboardInstance> artboard, std::unique_ptr<StateMachineInstance> machine)
    : _artboard(std::move(artboard)), _machine(std::move(machine)), _alive(std::make_shared<bool>(true))
{
    // One slot per machine input, so the index that numberInput() gets from the machine can index
    // this vector directly.
    _numberInputs.resize(_machine->inputCount());
}

// Clearing the shared flag lets NumberInputs still held elsewhere see that the controller is gone
// before it is destroyed.
StateMachineController::~StateMachineController()
{
    *_alive = false;
}

QString StateMachineController::name() const
{
    return _machine->name();
}

std::shared_ptr<NumberInput> StateMachineController::numberInput(const QString &name)
{
    const int index = _machine->numberInput(name);
    if (index < 0)
        return nullptr;
    // The slot is taken by reference, so the input built on the first lookup is stored and
    // returned again on later lookups.
    auto &slot = _numberInputs[std::size_t(index)];
    if (!slot)
        slot.reset(new NumberInput(this, _alive, index, name, _machine->number(index)));
    return slot;
}

void StateMachineController::advance(double seconds)
{
    _machine->advance(seconds);
}

bool StateMachineController::needsAdvance() const
{
    return _machine->needsAdvance();
}

void StateMachineController::setNumber(int inputIndex, double value)
{
    if (_machine->setNumber(inputIndex, value))
        Q_EMIT inputChanged();
}

NumberInput::NumberInput(StateMachineController *owner, std::shared_ptr<bool> alive, int index, QString name, double value)
    : _owner(owner), _ownerAlive(std::move(alive)), _index(index), _name(std::move(name)), _value(value)
{
}

void NumberInput::setValue(double value)
{
    _value = value;
    if (*_ownerAlive)
        _owner->setNumber(_index, value);
}

} // namespace platform::riv
