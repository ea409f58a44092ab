/*
 * Describes the subset of the format's class tree and property keys that this library handles.
 * parentType and isA walk the class hierarchy, and isKnownType lists the concrete types that are
 * accepted. A table of PropertyInfo entries, indexed by key on first use, gives each key its
 * owning type and backing. typeHasProperty joins the two: a key belongs to a type when its owner
 * is that type or one of its ancestors. The field accessors map keys to the Component members that
 * store them, one accessor per backing.
 */
#include "riv_properties.h"

#include <array>

namespace platform::riv {

// Each case is one step up the tree; for example Rectangle goes to ParametricPath, Path, Node,
// TransformComponent, WorldTransformComponent, ContainerComponent, Component and then 0. Roots
// such as Component, Animation, KeyFrame and StateMachineComponent, and every type with no case,
// return 0, which ends a walk.
std::uint32_t parentType(std::uint32_t t)
{
    switch (t) {
    case type::ContainerComponent: return type::Component;
    case type::WorldTransformComponent: return type::ContainerComponent;
    case type::TransformComponent: return type::WorldTransformComponent;
    case type::Node: return type::TransformComponent;
    case type::Drawable: return type::Node;
    case type::LayoutComponent: return type::Drawable;
    case type::Artboard: return type::LayoutComponent;
    case type::Shape: return type::Drawable;
    case type::Path: return type::Node;
    case type::ParametricPath: return type::Path;
    case type::Ellipse:
    case type::Rectangle: return type::ParametricPath;
    case type::PointsCommonPath: return type::Path;
    case type::PointsPath: return type::PointsCommonPath;
    case type::Vertex: return type::ContainerComponent;
    case type::PathVertex: return type::Vertex;
    case type::StraightVertex:
    case type::CubicVertex: return type::PathVertex;
    case type::CubicDetachedVertex:
    case type::CubicMirroredVertex:
    case type::CubicAsymmetricVertex: return type::CubicVertex;
    case type::ShapePaint: return type::ContainerComponent;
    case type::Fill:
    case type::Stroke: return type::ShapePaint;
    case type::SolidColor: return type::Component;
    case type::LinearGradient: return type::ContainerComponent;
    case type::RadialGradient: return type::LinearGradient;
    case type::GradientStop: return type::Component;
    case type::CubicInterpolator: return type::KeyFrameInterpolator;
    case type::CubicEaseInterpolator: return type::CubicInterpolator;
    case type::LinearAnimationResolver: return type::Animation;
    case type::LinearAnimation: return type::LinearAnimationResolver;
    case type::StateMachineResolver: return type::Animation;
    case type::StateMachine: return type::StateMachineResolver;
    case type::InterpolatingKeyFrame: return type::KeyFrame;
    case type::KeyFrameDouble:
    case type::KeyFrameColor: return type::InterpolatingKeyFrame;
    case type::StateMachineInput: return type::StateMachineComponent;
    case type::StateMachineNumber:
    case type::StateMachineBool:
    case type::StateMachineTrigger: return type::StateMachineInput;
    case type::StateMachineLayer: return type::StateMachineComponent;
    case type::LayerState: return type::StateMachineLayerComponent;
    case type::EntryState:
    case type::AnyState:
    case type::ExitState: return type::LayerState;
    case type::AdvanceableState: return type::LayerState;
    case type::AnimationState: return type::AdvanceableState;
    case type::BlendState: return type::LayerState;
    case type::BlendState1D: return type::BlendState;
    case type::BlendState1DInput: return type::BlendState1D;
    case type::StateTransition: return type::StateMachineLayerComponent;
    case type::BlendStateTransition: return type::StateTransition;
    case type::TransitionInputCondition: return type::TransitionCondition;
    case type::TransitionValueCondition: return type::TransitionInputCondition;
    case type::TransitionNumberCondition:
    case type::TransitionBoolCondition: return type::TransitionValueCondition;
    case type::TransitionTriggerCondition: return type::TransitionInputCondition;
    case type::BlendAnimation1D: return type::BlendAnimation;
    default: return 0;
    }
}

// Walks from t up through parentType until it meets base or reaches 0. For example, isA(Fill,
// ContainerComponent) visits Fill, ShapePaint and ContainerComponent and returns true, while
// isA(Fill, Node) runs out at 0 and returns false. isA(t, 0) is always false, because the loop
// stops at 0 before comparing. The longest chains here, such as Artboard's, have eight types, well
// inside the cap of 16.
bool isA(std::uint32_t t, std::uint32_t base)
{
    for (int depth = 0; t != 0 && depth < 16; ++depth) {
        if (t == base)
            return true;
        t = parentType(t);
    }
    return false;
}

// Only concrete types are listed. Abstract bases such as Drawable, Path, ShapePaint or LayerState
// return false even though parentType places them in the tree. Backboard is accepted here although
// parentType gives it no parent.
bool isKnownType(std::uint32_t t)
{
    switch (t) {
    case type::Backboard:
    case type::Artboard:
    case type::Node:
    case type::Shape:
    case type::Ellipse:
    case type::Rectangle:
    case type::PointsPath:
    case type::StraightVertex:
    case type::CubicDetachedVertex:
    case type::CubicMirroredVertex:
    case type::CubicAsymmetricVertex:
    case type::Fill:
    case type::Stroke:
    case type::SolidColor:
    case type::LinearGradient:
    case type::RadialGradient:
    case type::GradientStop:
    case type::CubicEaseInterpolator:
    case type::LinearAnimation:
    case type::KeyedObject:
    case type::KeyedProperty:
    case type::KeyFrameDouble:
    case type::KeyFrameColor:
    case type::StateMachine:
    case type::StateMachineNumber:
    case type::StateMachineBool:
    case type::StateMachineTrigger:
    case type::StateMachineLayer:
    case type::EntryState:
    case type::AnyState:
    case type::ExitState:
    case type::AnimationState:
    case type::BlendState1DInput:
    case type::BlendAnimation1D:
    case type::StateTransition:
    case type::BlendStateTransition:
    case type::TransitionNumberCondition:
    case type::TransitionBoolCondition:
    case type::TransitionTriggerCondition: return true;
    default: return false;
    }
}

namespace {

using B = Backing;

// Each entry gives a key, its owning type, its backing and a flag. Owner 0 marks a key the format
// defines but this library does not store: propertyInfo still returns such an entry, while
// typeHasProperty rejects it for every type. Every key must stay below 1024, the size of the
// lookup array; the largest here is 770.
constexpr PropertyInfo kProperties[] = {
    {4, type::Component, B::String, false},
    {5, type::Component, B::Uint, false},
    {18, type::WorldTransformComponent, B::Float, true},
    {15, type::TransformComponent, B::Float, true},
    {16, type::TransformComponent, B::Float, true},
    {17, type::TransformComponent, B::Float, true},
    {13, type::Node, B::Float, true},
    {14, type::Node, B::Float, true},
    {9, type::Node, B::Float, false},
    {10, type::Node, B::Float, false},
    {23, type::Drawable, B::Uint, false},
    {129, type::Drawable, B::Uint, false},
    {196, type::LayoutComponent, B::Bool, false},
    {7, type::LayoutComponent, B::Float, true},
    {8, type::LayoutComponent, B::Float, true},
    {11, type::Artboard, B::Float, false},
    {12, type::Artboard, B::Float, false},
    {128, type::Path, B::Uint, false},
    {20, type::ParametricPath, B::Float, true},
    {21, type::ParametricPath, B::Float, true},
    {123, type::ParametricPath, B::Float, true},
    {124, type::ParametricPath, B::Float, true},
    {164, type::Rectangle, B::Bool, false},
    {31, type::Rectangle, B::Float, true},
    {161, type::Rectangle, B::Float, true},
    {162, type::Rectangle, B::Float, true},
    {163, type::Rectangle, B::Float, true},
    {32, type::PointsCommonPath, B::Bool, false},
    {24, type::Vertex, B::Float, true},
    {25, type::Vertex, B::Float, true},
    {26, type::StraightVertex, B::Float, true},
    {84, type::CubicDetachedVertex, B::Float, true},
    {85, type::CubicDetachedVertex, B::Float, true},
    {86, type::CubicDetachedVertex, B::Float, true},
    {87, type::CubicDetachedVertex, B::Float, true},
    {82, type::CubicMirroredVertex, B::Float, true},
    {83, type::CubicMirroredVertex, B::Float, true},
    {79, type::CubicAsymmetricVertex, B::Float, true},
    {80, type::CubicAsymmetricVertex, B::Float, true},
    {81, type::CubicAsymmetricVertex, B::Float, true},
    {41, type::ShapePaint, B::Bool, false},
    {747, type::ShapePaint, B::Uint, false},
    {40, type::Fill, B::Uint, false},
    {47, type::Stroke, B::Float, true},
    {48, type::Stroke, B::Uint, false},
    {49, type::Stroke, B::Uint, false},
    {50, type::Stroke, B::Bool, false},
    {37, type::SolidColor, B::Color, true},
    {42, type::LinearGradient, B::Float, true},
    {33, type::LinearGradient, B::Float, true},
    {34, type::LinearGradient, B::Float, true},
    {35, type::LinearGradient, B::Float, true},
    {46, type::LinearGradient, B::Float, true},
    {38, type::GradientStop, B::Color, true},
    {39, type::GradientStop, B::Float, true},
    {63, type::CubicInterpolator, B::Float, false},
    {64, type::CubicInterpolator, B::Float, false},
    {65, type::CubicInterpolator, B::Float, false},
    {66, type::CubicInterpolator, B::Float, false},
    {55, type::Animation, B::String, false},
    {56, type::LinearAnimation, B::Uint, false},
    {57, type::LinearAnimation, B::Uint, false},
    {58, type::LinearAnimation, B::Float, false},
    {59, type::LinearAnimation, B::Uint, false},
    {60, type::LinearAnimation, B::Uint, false},
    {61, type::LinearAnimation, B::Uint, false},
    {62, type::LinearAnimation, B::Bool, false},
    {376, type::LinearAnimation, B::Bool, false},
    {51, type::KeyedObject, B::Uint, false},
    {53, type::KeyedProperty, B::Uint, false},
    {67, type::KeyFrame, B::Uint, false},
    {68, type::InterpolatingKeyFrame, B::Uint, false},
    {69, type::InterpolatingKeyFrame, B::Uint, false},
    {70, type::KeyFrameDouble, B::Float, false},
    {88, type::KeyFrameColor, B::Color, false},
    {138, type::StateMachineComponent, B::String, false},
    {140, type::StateMachineNumber, B::Float, false},
    {141, type::StateMachineBool, B::Bool, false},
    {536, type::LayerState, B::Uint, false},
    {292, type::AdvanceableState, B::Float, false},
    {149, type::AnimationState, B::Uint, false},
    {151, type::StateTransition, B::Uint, false},
    {152, type::StateTransition, B::Uint, false},
    {158, type::StateTransition, B::Uint, false},
    {160, type::StateTransition, B::Uint, false},
    {349, type::StateTransition, B::Uint, false},
    {350, type::StateTransition, B::Uint, false},
    {537, type::StateTransition, B::Uint, false},
    {155, type::TransitionInputCondition, B::Uint, false},
    {156, type::TransitionValueCondition, B::Uint, false},
    {157, type::TransitionNumberCondition, B::Float, false},
    {167, type::BlendState1DInput, B::Uint, false},
    {165, type::BlendAnimation, B::Uint, false},
    {166, type::BlendAnimation1D, B::Float, false},
    {171, type::BlendStateTransition, B::Uint, false},
    // Known to the format, skipped here.
    {494, 0, B::Uint, false},
    {706, 0, B::Float, false},
    {707, 0, B::Float, false},
    {236, 0, B::Uint, false},
    {583, 0, B::Uint, false},
    {770, 0, B::Uint, false},
    {181, 0, B::Uint, false},
    {125, 0, B::Uint, false},
    {126, 0, B::Float, false},
    {127, 0, B::Float, false},
    {114, 0, B::Float, false},
    {115, 0, B::Float, false},
    {116, 0, B::Float, false},
    {117, 0, B::Uint, false},
};

// Direct lookup by key: a 1024-slot array of pointers into kProperties, with null for keys that
// have no entry.
struct Table
{
    std::array<const PropertyInfo *, 1024> byKey{};
    Table()
    {
        // If a key appeared twice in kProperties, the later entry would overwrite the earlier one
        // here.
        for (const PropertyInfo &p : kProperties)
            byKey[p.key] = &p;
    }
};

// Built once on the first call; the initialisation of a function-local static is thread-safe from
// C++11 on.
const Table &table()
{
    static const Table t;
    return t;
}

// The 57 keys a Component stores: the name key 4, plus every key the three field accessors map
// except 9 and 10. Those two share x and y with 13 and 14, so leaving them out lists each field
// once.
constexpr std::uint16_t kComponentKeys[] = {
    4, 5, 13, 14, 15, 16, 17, 18, 23, 129, 7, 8, 11, 12, 196, 128, 20, 21, 123, 124, 164, 31, 161, 162, 163, 32,
    24, 25, 26, 84, 85, 86, 87, 82, 83, 79, 80, 81, 41, 747, 40, 47, 48, 49, 50, 37, 42, 33, 34, 35, 46, 38, 39,
    63, 64, 65, 66,
};

} // namespace

// A key at or above the table size returns null, the same as a key with no entry, so a 32-bit key
// of any value can be passed without indexing past the array.
const PropertyInfo *propertyInfo(std::uint32_t key)
{
    return key < table().byKey.size() ? table().byKey[key] : nullptr;
}

// For example, key 47 is owned by Stroke, so Stroke has it but Fill does not. Key 41 is owned by
// ShapePaint, so both Fill and Stroke have it. A key with no entry, or with owner 0, gives false.
bool typeHasProperty(std::uint32_t typeKey, std::uint32_t key)
{
    const PropertyInfo *p = propertyInfo(key);
    return p && p->owner != 0 && isA(typeKey, p->owner);
}

// Returns the member that stores a Float-backed key, or null for any other key. It does not check
// whether c's type owns the key. Keys 9 and 10 write the same x and y as 13 and 14.
float *floatField(Component &c, std::uint32_t key)
{
    switch (key) {
    case 13: case 9: return &c.x;
    case 14: case 10: return &c.y;
    case 15: return &c.rotation;
    case 16: return &c.scaleX;
    case 17: return &c.scaleY;
    case 18: return &c.opacity;
    case 7: return &c.width;
    case 8: return &c.height;
    case 11: return &c.originX;
    case 12: return &c.originY;
    case 20: return &c.pathWidth;
    case 21: return &c.pathHeight;
    case 123: return &c.pathOriginX;
    case 124: return &c.pathOriginY;
    case 31: return &c.cornerTL;
    case 161: return &c.cornerTR;
    case 162: return &c.cornerBL;
    case 163: return &c.cornerBR;
    case 24: return &c.vx;
    case 25: return &c.vy;
    case 26: return &c.radius;
    case 84: return &c.inRotation;
    case 85: return &c.inDistance;
    case 86: return &c.outRotation;
    case 87: return &c.outDistance;
    case 82: return &c.mirroredRotation;
    case 83: return &c.mirroredDistance;
    case 79: return &c.asymRotation;
    case 80: return &c.asymInDistance;
    case 81: return &c.asymOutDistance;
    case 47: return &c.thickness;
    case 42: return &c.startX;
    case 33: return &c.startY;
    case 34: return &c.endX;
    case 35: return &c.endY;
    case 46: return &c.gradientOpacity;
    case 39: return &c.position;
    case 63: return &c.x1;
    case 64: return &c.y1;
    case 65: return &c.x2;
    case 66: return &c.y2;
    default: return nullptr;
    }
}

// The Color-backed keys 37 and 38 also resolve here, because colours are kept as 32-bit 0xAARRGGBB
// integers. The string key 4 has no accessor in any of the three functions.
std::uint32_t *uintField(Component &c, std::uint32_t key)
{
    switch (key) {
    case 5: return &c.parentId;
    case 23: return &c.blendMode;
    case 129: return &c.drawableFlags;
    case 128: return &c.pathFlags;
    case 747: return &c.paintBlendMode;
    case 40: return &c.fillRule;
    case 48: return &c.cap;
    case 49: return &c.join;
    case 37: return &c.colorValue;
    case 38: return &c.stopColor;
    default: return nullptr;
    }
}

// Returns null for keys that are not Bool-backed, as the float and uint accessors do for theirs.
bool *boolField(Component &c, std::uint32_t key)
{
    switch (key) {
    case 196: return &c.clip;
    case 164: return &c.linkCornerRadius;
    case 32: return &c.isClosed;
    case 41: return &c.isVisible;
    case 50: return &c.transformAffectsStroke;
    default: return nullptr;
    }
}

// The length is written through count, which must not be null. The returned array has static
// storage, so the pointer stays valid for the whole program.
const std::uint16_t *componentKeys(std::size_t *count)
{
    *count = std::size(kComponentKeys);
    return kComponentKeys;
}

} // namespace platform::riv
