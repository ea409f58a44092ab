/*
 * Builds an artboard model by appending Components to the artboard's object list. Each factory
 * method returns the new object's index, which later calls pass back as a parent, path or shape
 * id. Composite helpers chain the primitives: polygon makes a points path and then its vertices,
 * fill and stroke make a paint and then a solid colour under it, and the gradient helpers make a
 * paint, a gradient and its stops in that order. Animation helpers append keyframes to a
 * LinearAnimation and reuse the keyed object and keyed property entries already there for an id
 * and key.
 */
#include "riv_builder.h"

namespace platform::riv {

namespace {

// A component of `typeKey` under `parent`, placed at (x, y).
Component placed(std::uint32_t typeKey, int parent, float x, float y)
{
    // Sets only the fields that positioned objects share, and callers add the type-specific ones
    // afterwards. A parent of -1 converts to 0xFFFFFFFF, the value of kNoId.
    Component c;
    c.type = typeKey;
    c.parentId = std::uint32_t(parent);
    c.x = x;
    c.y = y;
    return c;
}

// Sets the fields both keyframe kinds share; key() and keyColor() then set the value or the
// colour.
KeyFrame keyFrame(std::uint32_t typeKey, std::uint32_t frame, std::uint32_t interpolation, std::uint32_t interpolatorId)
{
    KeyFrame k;
    k.type = typeKey;
    k.frame = frame;
    k.interpolationType = interpolation;
    k.interpolatorId = interpolatorId;
    return k;
}

} // namespace

// The Artboard component is pushed first, so it sits at object id 0 as the model requires, and the
// first object added later gets id 1.
ArtboardBuilder::ArtboardBuilder(RivFile &file, const QString &name, float width, float height)
{
    file.artboards.emplace_back();
    _artboard = &file.artboards.back();
    Component ab;
    ab.type = type::Artboard;
    ab.name = name;
    ab.width = width;
    ab.height = height;
    _artboard->objects.push_back(ab);
}

// The index the component now occupies is its object id. For example, after the artboard (0) and
// one node (1), the next add returns 2.
int ArtboardBuilder::add(Component c)
{
    _artboard->objects.push_back(std::move(c));
    return int(_artboard->objects.size() - 1);
}

// Node and shape differ only in their type key; both carry a name and a rotation on top of the
// placed position.
int ArtboardBuilder::node(int parent, const QString &name, float x, float y, float rotation)
{
    Component c = placed(type::Node, parent, x, y);
    c.name = name;
    c.rotation = rotation;
    return add(c);
}

int ArtboardBuilder::shape(int parent, const QString &name, float x, float y, float rotation)
{
    Component c = placed(type::Shape, parent, x, y);
    c.name = name;
    c.rotation = rotation;
    return add(c);
}

// The size goes into the parametric path fields, not into width and height, which the model
// reserves for the artboard's layout component.
int ArtboardBuilder::ellipse(int parent, float width, float height, float x, float y)
{
    Component c = placed(type::Ellipse, parent, x, y);
    c.pathWidth = width;
    c.pathHeight = height;
    return add(c);
}

// Only the top-left radius field is written; linkCornerRadius keeps its default of true, and the
// other three corner fields stay 0.
int ArtboardBuilder::rectangle(int parent, float width, float height, float cornerRadius, float x, float y)
{
    Component c = placed(type::Rectangle, parent, x, y);
    c.pathWidth = width;
    c.pathHeight = height;
    c.cornerTL = cornerRadius;
    return add(c);
}

int ArtboardBuilder::pointsPath(int parent, bool closed, float x, float y)
{
    Component c = placed(type::PointsPath, parent, x, y);
    c.isClosed = closed;
    return add(c);
}

// The vertices are added right after the path, so they take consecutive ids. The returned id is
// the path's, not the last vertex's. An empty point list gives a path with no vertices.
int ArtboardBuilder::polygon(int parent, const std::vector<QPointF> &points, bool closed, float x, float y)
{
    const int path = pointsPath(parent, closed, x, y);
    for (const QPointF &p : points)
        straightVertex(path, p);
    return path;
}

// Vertices skip placed() because their position is stored in vx and vy, not in the transform
// fields x and y.
int ArtboardBuilder::straightVertex(int path, QPointF p, float radius)
{
    Component c;
    c.type = type::StraightVertex;
    c.parentId = std::uint32_t(path);
    c.vx = float(p.x());
    c.vy = float(p.y());
    c.radius = radius;
    return add(c);
}

int ArtboardBuilder::cubicVertex(int path, QPointF p, float inRotation, float inDistance, float outRotation, float outDistance)
{
    Component c;
    c.type = type::CubicDetachedVertex;
    c.parentId = std::uint32_t(path);
    c.vx = float(p.x());
    c.vy = float(p.y());
    c.inRotation = inRotation;
    c.inDistance = inDistance;
    c.outRotation = outRotation;
    c.outDistance = outDistance;
    return add(c);
}

// Thickness is written only for strokes. A fill keeps the default thickness of 1, so the 0 that
// fill() passes is never stored.
int ArtboardBuilder::paint(int shape, std::uint32_t paintType, float strokeWidth)
{
    Component p;
    p.type = paintType;
    p.parentId = std::uint32_t(shape);
    if (paintType == type::Stroke)
        p.thickness = strokeWidth;
    return add(p);
}

// The fill rule is set through at() after paint() returns, because paint() only knows the paint
// type. The colour object comes right after the fill and its id is returned, so the fill itself is
// the returned id minus 1.
int ArtboardBuilder::fill(int shape, std::uint32_t argb, std::uint32_t fillRule)
{
    const int f = paint(shape, type::Fill, 0);
    at(f).fillRule = fillRule;
    Component c;
    c.type = type::SolidColor;
    c.parentId = std::uint32_t(f);
    c.colorValue = argb;
    return add(c);
}

// Same layout as fill(): the stroke is at the returned id minus 1, and cap and join are patched
// onto it after paint() creates it.
int ArtboardBuilder::stroke(int shape, std::uint32_t argb, float thickness, std::uint32_t cap, std::uint32_t join)
{
    const int s = paint(shape, type::Stroke, thickness);
    at(s).cap = cap;
    at(s).join = join;
    Component c;
    c.type = type::SolidColor;
    c.parentId = std::uint32_t(s);
    c.colorValue = argb;
    return add(c);
}

// strokeWidth picks the paint kind: a value above 0 makes a stroke of that thickness, and 0 or
// below makes a fill. The order is paint, gradient, then one stop per entry in the given order.
// For example, two stops on a paint created at id 5 give gradient 6 and stops 7 and 8, and 6 is
// returned.
int ArtboardBuilder::linearGradient(int shape, QPointF start, QPointF end, const Stops &stops, float strokeWidth)
{
    const int p = paint(shape, strokeWidth > 0 ? type::Stroke : type::Fill, strokeWidth);
    Component g;
    g.type = type::LinearGradient;
    g.parentId = std::uint32_t(p);
    g.startX = float(start.x());
    g.startY = float(start.y());
    g.endX = float(end.x());
    g.endY = float(end.y());
    const int gid = add(g);
    for (const auto &[pos, color] : stops) {
        Component s;
        s.type = type::GradientStop;
        s.parentId = std::uint32_t(gid);
        s.position = pos;
        s.stopColor = color;
        add(s);
    }
    return gid;
}

// Reuses the linear layout with end set to centre + (radius, 0), so the radius is carried as the
// distance from start to end. For example, centre (10, 20) and radius 5 give start (10, 20) and
// end (15, 20). Only the type key is changed afterwards.
int ArtboardBuilder::radialGradient(int shape, QPointF centre, float radius, const Stops &stops, float strokeWidth)
{
    const int gid = linearGradient(shape, centre, centre + QPointF(radius, 0), stops, strokeWidth);
    at(gid).type = type::RadialGradient;
    return gid;
}

// The interpolator is an ordinary artboard object left under parent 0. Its returned id is what
// key() and keyColor() take as interpolatorId.
int ArtboardBuilder::cubicEase(float x1, float y1, float x2, float y2)
{
    Component c;
    c.type = type::CubicEaseInterpolator;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    return add(c);
}

// The returned reference points into _artboard->animations. A later animation() call may
// reallocate that vector, so do not hold the reference across such a call.
LinearAnimation &ArtboardBuilder::animation(const QString &name, std::uint32_t durationFrames, Loop loop, std::uint32_t fps)
{
    LinearAnimation a;
    a.name = name;
    a.duration = durationFrames;
    a.loop = std::uint32_t(loop);
    a.fps = fps;
    _artboard->animations.push_back(std::move(a));
    return _artboard->animations.back();
}

// Finds or creates the keyed object for objectId, then the keyed property for propertyKey inside
// it. Repeated keys on the same object and property therefore append to one keyframe list. This
// function adds at most one entry per object id and per key.
KeyedProperty &ArtboardBuilder::property(LinearAnimation &a, int objectId, std::uint16_t propertyKey)
{
    KeyedObject *object = nullptr;
    for (KeyedObject &o : a.keyedObjects)
        if (o.objectId == std::uint32_t(objectId))
            object = &o;
    if (!object) {
        a.keyedObjects.push_back(KeyedObject{std::uint32_t(objectId), {}});
        object = &a.keyedObjects.back();
    }
    for (KeyedProperty &p : object->properties)
        if (p.propertyKey == propertyKey)
            return p;
    object->properties.push_back(KeyedProperty{propertyKey, {}});
    return object->properties.back();
}

// Keyframes are appended as given and never sorted, so the frame order is the order of the calls.
void ArtboardBuilder::key(LinearAnimation &a, int objectId, std::uint16_t propertyKey, std::uint32_t frame, float value,
                          std::uint32_t interpolation, std::uint32_t interpolatorId)
{
    KeyFrame k = keyFrame(type::KeyFrameDouble, frame, interpolation, interpolatorId);
    k.value = value;
    property(a, objectId, propertyKey).keyFrames.push_back(k);
}

// Same path as key() but with a colour keyframe. The default interpolation of 1 is what the model
// marks as linear.
void ArtboardBuilder::keyColor(LinearAnimation &a, int objectId, std::uint16_t propertyKey, std::uint32_t frame, std::uint32_t argb,
                               std::uint32_t interpolation, std::uint32_t interpolatorId)
{
    KeyFrame k = keyFrame(type::KeyFrameColor, frame, interpolation, interpolatorId);
    k.color = argb;
    property(a, objectId, propertyKey).keyFrames.push_back(k);
}

} // namespace platform::riv
