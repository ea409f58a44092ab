#pragma once

#include "riv_model.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

// Playing a decoded file: an artboard instance with live property values, the
// linear-animation player and the state-machine instance. Time is an input:
// nothing here reads a clock; callers advance by the seconds that passed.
namespace platform::riv {

// An affine matrix [a b c d tx ty] mapping (x, y) to
// (a*x + c*y + tx, b*x + d*y + ty), the same layout as QTransform(a, b, c, d, tx, ty).
struct Mat2D
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Mat2D translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Mat2D scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Mat2D fromTransform(double x, double y, double rotation, double sx, double sy);
    // this * o: applies o first, then this.
    Mat2D operator*(const Mat2D &o) const;
    QPointF map(QPointF p) const { return {a * p.x() + c * p.y() + tx, b * p.x() + d * p.y() + ty}; }
    bool invert(Mat2D &out) const;
    bool operator==(const Mat2D &) const = default;
};

struct PathCommand
{
    enum Verb : std::uint8_t { Move, Line, Cubic, Close };
    Verb verb;
    QPointF p[3];  // Move/Line: p[0]; Cubic: p[0], p[1] controls, p[2] end

    bool operator==(const PathCommand &o) const
    {
        return verb == o.verb && p[0] == o.p[0] && p[1] == o.p[1] && p[2] == o.p[2];
    }
};
using PathCommands = std::vector<PathCommand>;

// A CSS-style cubic-bezier easing curve (x1, y1, x2, y2).
class CubicEase
{
public:
    CubicEase(double x1, double y1, double x2, double y2);
    double transform(double x) const;

private:
    double tForX(double x) const;
    double _x1, _y1, _x2, _y2;
    double _samples[11];
};

// One artboard with its own property values, shared by every animation and
// state machine that plays on it. update() recomputes transforms and opacity
// after values change.
class ArtboardInstance
{
public:
    struct ShapeInfo
    {
        int shape = 0;
        std::vector<int> paths;   // path objects that make the shape's geometry
        std::vector<int> paints;  // its fills and strokes, in file order
    };

    // `artboardIndex` must name one of the file's artboards.
    ArtboardInstance(std::shared_ptr<const RivFile> file, std::size_t artboardIndex = 0);

    const RivFile &file() const { return *_file; }
    const std::shared_ptr<const RivFile> &sharedFile() const { return _file; }
    const Artboard &model() const { return *_model; }
    QString name() const { return _model->name(); }

    std::vector<Component> &objects() { return _objects; }
    const std::vector<Component> &objects() const { return _objects; }
    const Component *object(std::size_t id) const { return id < _objects.size() && _objects[id].type != type::None ? &_objects[id] : nullptr; }

    // Object id of the first object named `name`, or -1.
    int find(const QString &name) const;

    void update();
    const Mat2D &worldTransform(std::size_t id) const { return _world[id]; }
    double renderOpacity(std::size_t id) const { return _opacity[id]; }

    QRectF bounds() const;

    // Drawables in file order (drawn back to front from the last one).
    const std::vector<ShapeInfo> &shapes() const { return _shapes; }
    const std::vector<int> &artboardPaints() const { return _artboardPaints; }
    int mutatorOf(int paint) const { return _mutator[paint]; }
    const std::vector<int> &stopsOf(int gradient) const { return _children[gradient]; }

    // The path's geometry in its own coordinates.
    PathCommands pathGeometry(int path) const;

    // Live storage for an animated property of an object, or null.
    float *floatProperty(std::uint32_t objectId, std::uint32_t key);
    std::uint32_t *colorProperty(std::uint32_t objectId, std::uint32_t key);

    const CubicEase *interpolator(std::uint32_t id) const;

private:
    std::shared_ptr<const RivFile> _file;
    const Artboard *_model;
    std::vector<Component> _objects;
    std::vector<int> _parent;                 // resolved parent, -1 for none
    std::vector<std::vector<int>> _children;  // for containers: children in file order
    std::vector<int> _order;                  // parents before children
    std::vector<int> _transformParent;        // nearest ancestor with a transform
    std::vector<Mat2D> _world;
    std::vector<double> _opacity;
    std::vector<ShapeInfo> _shapes;
    std::vector<int> _artboardPaints;
    std::vector<int> _mutator;
    std::unordered_map<std::uint32_t, CubicEase> _eases;
};

// A property bound to its live storage, for animations and resets.
struct PropertyRef
{
    float *f = nullptr;
    std::uint32_t *color = nullptr;
    const KeyedProperty *keyed = nullptr;
    bool operator==(const PropertyRef &o) const { return f == o.f && color == o.color; }
};

// Plays one linear animation on an artboard instance.
class LinearAnimationInstance
{
public:
    LinearAnimationInstance(const LinearAnimation *animation, ArtboardInstance *artboard, double speedMultiplier = 1);

    const LinearAnimation &animation() const { return *_animation; }
    // Advances by `seconds` and returns whether it keeps going (a one-shot
    // stops at its end, loops and ping-pongs never stop).
    bool advance(double seconds);
    void apply(double mix = 1) const { applyAt(_time, mix); }
    void applyAt(double time, double mix) const;

    double time() const { return _time; }
    void setTime(double seconds) { _time = seconds; }
    bool keepGoing() const { return _keepGoing; }
    double totalTime() const { return _totalTime; }
    double lastTotalTime() const { return _lastTotalTime; }
    double spilledTime() const { return _spilledTime; }
    void clearSpilledTime() { _spilledTime = 0; }
    int direction() const { return _direction; }

    double startSeconds() const;
    double endSeconds() const;
    double durationSeconds() const { return endSeconds() - startSeconds(); }

    const std::vector<PropertyRef> &properties() const { return _props; }

private:
    const LinearAnimation *_animation;
    ArtboardInstance *_artboard;
    std::vector<PropertyRef> _props;
    double _speed;
    double _time = 0;
    double _totalTime = 0, _lastTotalTime = 0, _spilledTime = 0;
    int _direction = 1;
    bool _keepGoing = true;
};

// The property values that an animation would touch, captured so they can be
// put back.
class ValueSnapshot
{
public:
    void capture(const std::vector<PropertyRef> &props);
    void restore() const;
    bool empty() const { return _floats.empty() && _colors.empty(); }

private:
    std::vector<std::pair<float *, float>> _floats;
    std::vector<std::pair<std::uint32_t *, std::uint32_t>> _colors;
};

class StateMachineInstance;

class StateInstance
{
public:
    explicit StateInstance(const LayerState *state) : _state(state) {}
    virtual ~StateInstance() = default;
    const LayerState *state() const { return _state; }
    virtual void advance(double, StateMachineInstance &) {}
    virtual void apply(double) {}
    virtual bool keepGoing() const { return false; }
    virtual LinearAnimationInstance *animationInstance() { return nullptr; }
    // Every property the state's animations key.
    virtual std::vector<PropertyRef> keyedProperties() const { return {}; }

private:
    const LayerState *_state;
};

// Runs one state machine on an artboard instance. Inputs are set by index
// (look the index up by name first); advance() moves every layer and applies
// the result to the artboard.
class StateMachineInstance
{
public:
    StateMachineInstance(const StateMachine *machine, ArtboardInstance *artboard);
    ~StateMachineInstance();

    const StateMachine &model() const { return *_machine; }
    QString name() const { return _machine->name; }
    ArtboardInstance &artboard() { return *_artboard; }

    std::size_t inputCount() const { return _machine->inputs.size(); }
    // Index of the first input called `name` of the given kind, or -1 when
    // the machine has none.
    int inputIndex(const QString &name, std::uint32_t inputType) const;
    int numberInput(const QString &name) const { return inputIndex(name, type::StateMachineNumber); }
    int boolInput(const QString &name) const { return inputIndex(name, type::StateMachineBool); }
    int triggerInput(const QString &name) const { return inputIndex(name, type::StateMachineTrigger); }

    double number(int index) const;
    bool boolean(int index) const;
    bool setNumber(int index, double value);
    bool setBool(int index, bool value);
    bool fire(int index);
    bool triggerFired(int index) const;

    // Advances by `seconds` and applies; returns whether the machine still
    // moves (a state playing, a mix running or an exit time pending).
    bool advance(double seconds);
    bool needsAdvance() const { return _needsAdvance; }

    // Seeds the choice among transitions of states with the Random flag.
    void setRandomSeed(std::uint32_t seed) { _random.seed(seed); }

    // Number of state changes in the last advance.
    int stateChangeCount() const { return _stateChanges; }
    // The state each layer is in (index into the layer's states).
    int currentState(std::size_t layer) const;

    struct LayerInstance;

private:
    friend struct LayerInstance;
    const StateMachine *_machine;
    ArtboardInstance *_artboard;
    std::vector<double> _numbers;
    std::vector<bool> _bools;
    std::vector<bool> _triggers;
    std::vector<std::unique_ptr<LayerInstance>> _layers;
    bool _needsAdvance = true;
    int _stateChanges = 0;
    std::minstd_rand _random{1};
};

} // namespace platform::riv
