#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The decoded, immutable form of a `.riv` file (format major 7): artboards with
// their components, linear animations and state machines. Object ids inside an
// artboard are positions in `Artboard::objects` (the artboard itself is 0);
// objects the reader does not know, or had to drop, stay as placeholders
// (type 0) so every id keeps pointing at the right object.
namespace platform::riv {

inline constexpr std::uint32_t kNoId = 0xFFFFFFFFu;

namespace type {
enum : std::uint32_t {
    None = 0,
    Artboard = 1,
    Node = 2,
    Shape = 3,
    Ellipse = 4,
    StraightVertex = 5,
    CubicDetachedVertex = 6,
    Rectangle = 7,
    Component = 10,
    ContainerComponent = 11,
    Path = 12,
    Drawable = 13,
    PathVertex = 14,
    ParametricPath = 15,
    PointsPath = 16,
    RadialGradient = 17,
    SolidColor = 18,
    GradientStop = 19,
    Fill = 20,
    ShapePaint = 21,
    LinearGradient = 22,
    Backboard = 23,
    Stroke = 24,
    KeyedObject = 25,
    KeyedProperty = 26,
    Animation = 27,
    CubicEaseInterpolator = 28,
    KeyFrame = 29,
    KeyFrameDouble = 30,
    LinearAnimation = 31,
    CubicAsymmetricVertex = 34,
    CubicVertex = 36,
    CubicMirroredVertex = 35,
    KeyFrameColor = 37,
    TransformComponent = 38,
    StateMachine = 53,
    StateMachineComponent = 54,
    StateMachineInput = 55,
    StateMachineNumber = 56,
    StateMachineLayer = 57,
    StateMachineTrigger = 58,
    StateMachineBool = 59,
    LayerState = 60,
    AnimationState = 61,
    AnyState = 62,
    EntryState = 63,
    ExitState = 64,
    StateTransition = 65,
    StateMachineLayerComponent = 66,
    TransitionInputCondition = 67,
    TransitionTriggerCondition = 68,
    TransitionValueCondition = 69,
    TransitionNumberCondition = 70,
    TransitionBoolCondition = 71,
    BlendState = 72,
    BlendAnimation = 74,
    BlendAnimation1D = 75,
    BlendState1DInput = 76,
    BlendStateTransition = 78,
    WorldTransformComponent = 91,
    Vertex = 107,
    CubicInterpolator = 139,
    AdvanceableState = 145,
    InterpolatingKeyFrame = 170,
    KeyFrameInterpolator = 175,
    LayoutComponent = 409,
    TransitionCondition = 476,
    BlendState1D = 527,
    LinearAnimationResolver = 550,
    StateMachineResolver = 551,
    PointsCommonPath = 620,
};
} // namespace type

// The parent class of a type in the format's class tree, or 0 at a root or for
// a type this library does not know.
std::uint32_t parentType(std::uint32_t typeKey);
// True when `typeKey` is `base` or derives from it.
bool isA(std::uint32_t typeKey, std::uint32_t base);
// True for the concrete types this library reads.
bool isKnownType(std::uint32_t typeKey);

enum class Loop : std::uint32_t { OneShot = 0, Loop = 1, PingPong = 2 };

// One artboard object. The format gives every property key one meaning
// across all types, so every property of the subset has one field here; a
// field that the object's type lacks keeps its default and is never written.
struct Component
{
    std::uint32_t type = type::None;
    QString name;
    std::uint32_t parentId = 0;
    // TransformComponent / Node (rotation in radians, clockwise)
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 1;
    // Drawable
    std::uint32_t blendMode = 3, drawableFlags = 0;
    // Artboard (a layout component)
    float width = 0, height = 0, originX = 0, originY = 0;
    bool clip = true;
    // Path
    std::uint32_t pathFlags = 0;
    // ParametricPath (Ellipse, Rectangle)
    float pathWidth = 0, pathHeight = 0, pathOriginX = 0.5f, pathOriginY = 0.5f;
    // Rectangle
    bool linkCornerRadius = true;
    float cornerTL = 0, cornerTR = 0, cornerBL = 0, cornerBR = 0;
    // PointsPath
    bool isClosed = false;
    // Vertices
    float vx = 0, vy = 0, radius = 0;
    float inRotation = 0, inDistance = 0, outRotation = 0, outDistance = 0;  // detached
    float mirroredRotation = 0, mirroredDistance = 0;                        // mirrored
    float asymRotation = 0, asymInDistance = 0, asymOutDistance = 0;         // asymmetric
    // ShapePaint, Fill, Stroke
    bool isVisible = true;
    std::uint32_t paintBlendMode = 127, fillRule = 0;
    float thickness = 1;
    std::uint32_t cap = 0, join = 0;
    bool transformAffectsStroke = true;
    // SolidColor (0xAARRGGBB)
    std::uint32_t colorValue = 0xFF747474u;
    // LinearGradient, RadialGradient
    float startX = 0, startY = 0, endX = 0, endY = 0, gradientOpacity = 1;
    // GradientStop
    std::uint32_t stopColor = 0xFFFFFFFFu;
    float position = 0;
    // CubicEaseInterpolator
    float x1 = 0.42f, y1 = 0, x2 = 0.58f, y2 = 1;

    bool operator==(const Component &) const = default;
};

struct KeyFrame
{
    std::uint32_t type = type::KeyFrameDouble;  // or KeyFrameColor
    std::uint32_t frame = 0;
    std::uint32_t interpolationType = 0;        // 0 hold, 1 linear, 2 cubic
    std::uint32_t interpolatorId = kNoId;
    float value = 0;                            // KeyFrameDouble
    std::uint32_t color = 0;                    // KeyFrameColor
    bool operator==(const KeyFrame &) const = default;
};

struct KeyedProperty
{
    std::uint32_t propertyKey = 0;
    std::vector<KeyFrame> keyFrames;
    bool operator==(const KeyedProperty &) const = default;
};

struct KeyedObject
{
    std::uint32_t objectId = 0;
    std::vector<KeyedProperty> properties;
    bool operator==(const KeyedObject &) const = default;
};

struct LinearAnimation
{
    QString name;
    std::uint32_t fps = 60, duration = 60;
    float speed = 1;
    std::uint32_t loop = 0;
    std::uint32_t workStart = kNoId, workEnd = kNoId;
    bool enableWorkArea = false, quantize = false;
    std::vector<KeyedObject> keyedObjects;

    bool operator==(const LinearAnimation &) const = default;
};

namespace transition_flags {
enum : std::uint32_t {
    Disabled = 1u << 0,
    DurationIsPercentage = 1u << 1,
    EnableExitTime = 1u << 2,
    ExitTimeIsPercentage = 1u << 3,
    PauseOnExit = 1u << 4,
    EnableEarlyExit = 1u << 5,
};
}

namespace layer_state_flags {
enum : std::uint32_t { Random = 1u << 0, Reset = 1u << 1 };
}

enum class ConditionOp : std::uint32_t { Equal = 0, NotEqual, LessOrEqual, GreaterOrEqual, Less, Greater };

struct Condition
{
    std::uint32_t type = type::TransitionNumberCondition;
    std::uint32_t inputId = kNoId;
    std::uint32_t op = 0;
    float value = 0;
    bool operator==(const Condition &) const = default;
};

struct Transition
{
    std::uint32_t type = type::StateTransition;  // or BlendStateTransition
    std::uint32_t stateToId = kNoId;
    std::uint32_t flags = 0;
    std::uint32_t duration = 0;   // ms, or percent with DurationIsPercentage
    std::uint32_t exitTime = 0;   // ms, or percent with ExitTimeIsPercentage
    std::uint32_t interpolationType = 1;
    std::uint32_t interpolatorId = kNoId;
    std::uint32_t randomWeight = 1;
    std::uint32_t exitBlendAnimationId = kNoId;
    std::vector<Condition> conditions;
    bool operator==(const Transition &) const = default;
};

struct BlendAnimation1D
{
    std::uint32_t animationId = kNoId;
    float value = 0;
    bool operator==(const BlendAnimation1D &) const = default;
};

struct LayerState
{
    std::uint32_t type = type::None;  // None: a state of a kind this library does not play
    std::uint32_t flags = 0;
    float speed = 1;
    std::uint32_t animationId = kNoId;  // AnimationState
    std::uint32_t inputId = kNoId;      // BlendState1DInput
    std::vector<BlendAnimation1D> blendAnimations;
    std::vector<Transition> transitions;
    bool operator==(const LayerState &) const = default;
};

struct Layer
{
    QString name;
    std::vector<LayerState> states;
    bool operator==(const Layer &) const = default;
};

struct Input
{
    std::uint32_t type = type::None;  // StateMachineNumber, -Bool, -Trigger; None keeps ids aligned
    QString name;
    float numberValue = 0;
    bool boolValue = false;
    bool operator==(const Input &) const = default;
};

struct StateMachine
{
    QString name;
    std::vector<Input> inputs;
    std::vector<Layer> layers;
    bool operator==(const StateMachine &) const = default;
};

struct Artboard
{
    // objects[0] is the artboard itself (type Artboard).
    std::vector<Component> objects;
    std::vector<LinearAnimation> animations;
    std::vector<StateMachine> stateMachines;

    const Component &self() const { return objects.front(); }
    QString name() const { return objects.empty() ? QString() : objects.front().name; }
    bool operator==(const Artboard &) const = default;
};

class RivFile
{
public:
    std::uint32_t majorVersion = 7, minorVersion = 0, fileId = 0;
    std::vector<Artboard> artboards;

    const Artboard *defaultArtboard() const { return artboards.empty() ? nullptr : &artboards.front(); }
    bool operator==(const RivFile &) const = default;
};

} // namespace platform::riv
