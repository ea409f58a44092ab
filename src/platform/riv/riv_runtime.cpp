/*
 * Evaluates a decoded artboard over time. `ArtboardInstance` copies the artboard's objects, links
 * children to valid parents, orders the objects breadth-first from the artboard, and groups paths
 * and paints under their shapes. It then computes world transforms and opacity and builds path
 * geometry on demand. `LinearAnimationInstance` moves a play head and writes keyframed values
 * through pointers straight into that copied object vector, and `StateMachineInstance` runs layers
 * of states whose transitions test inputs and mix animations together. Values are written first,
 * then `ArtboardInstance::update` recomputes the world matrices (`StateMachineInstance::advance`
 * does this itself), and only then should drawing read the artboard.
 */
#include "riv_runtime.h"

#include "riv_properties.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>

namespace platform::riv {

// ---------------------------------------------------------------- Mat2D

Mat2D Mat2D::fromTransform(double x, double y, double rotation, double sx, double sy)
{
    // Rotation is followed by a per-axis scale. (a, b) is the mapped x axis scaled by sx, and (c,
    // d) is the mapped y axis scaled by sy. For example, a rotation of 0 with sx 2 gives a = 2, b
    // = 0.
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// Returns this * o, which applies `o` first and then this matrix.
Mat2D Mat2D::operator*(const Mat2D &o) const
{
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// A zero or non-finite determinant returns false and leaves `out` unchanged.
bool Mat2D::invert(Mat2D &out) const
{
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det))
        return false;
    const double inv = 1.0 / det;
    out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
}

// ---------------------------------------------------------------- CubicEase

namespace {
// Polynomial coefficients of a one-dimensional cubic Bezier whose endpoints are 0 and 1 and whose
// control values are a1 and a2.
double bezA(double a1, double a2) { return 1.0 - 3.0 * a2 + 3.0 * a1; }
double bezB(double a1, double a2) { return 3.0 * a2 - 6.0 * a1; }
double bezC(double a1) { return 3.0 * a1; }
double bezier(double t, double a1, double a2) { return ((bezA(a1, a2) * t + bezB(a1, a2)) * t + bezC(a1)) * t; }
double slope(double t, double a1, double a2) { return 3.0 * bezA(a1, a2) * t * t + 2.0 * bezB(a1, a2) * t + bezC(a1); }
} // namespace

// Eleven samples of x at t = 0, 0.1, ..., 1.0 give `tForX` a linear starting guess.
CubicEase::CubicEase(double x1, double y1, double x2, double y2) : _x1(x1), _y1(y1), _x2(x2), _y2(y2)
{
    for (int i = 0; i < 11; ++i)
        _samples[i] = bezier(i * 0.1, _x1, _x2);
}

// Finds the sample interval that contains `x`, interpolates linearly inside it, and then refines
// the guess. Four Newton steps are used when the slope is at least 0.001, and otherwise up to ten
// bisection steps within that interval. For example, on the straight curve (samples 0.1*i) with x
// = 0.35, the loop stops at i = 4, so start is 0.3, dist is 0.5 and the guess is 0.35.
double CubicEase::tForX(double x) const
{
    double start = 0;
    int i = 1;
    // `i` never passes 10, so after the decrement both `i` and `i + 1` stay inside the 11 samples.
    for (; i != 10 && _samples[i] <= x; ++i)
        start += 0.1;
    --i;
    const double span = _samples[i + 1] - _samples[i];
    const double dist = span != 0 ? (x - _samples[i]) / span : 0;
    double guess = start + dist * 0.1;
    const double s = slope(guess, _x1, _x2);
    if (s >= 0.001) {
        for (int n = 0; n < 4; ++n) {
            const double sl = slope(guess, _x1, _x2);
            if (sl == 0)
                break;
            guess -= (bezier(guess, _x1, _x2) - x) / sl;
        }
        return guess;
    }
    // With a slope of exactly zero, neither Newton nor bisection is tried and the linear guess is
    // returned.
    if (s == 0)
        return guess;
    double lo = start, hi = start + 0.1, t = guess;
    for (int n = 0; n < 10; ++n) {
        t = lo + (hi - lo) / 2;
        const double cur = bezier(t, _x1, _x2) - x;
        if (std::abs(cur) <= 1e-7)
            break;
        if (cur > 0)
            hi = t;
        else
            lo = t;
    }
    return t;
}

// Maps animation progress `x` to eased progress by solving the x curve for t and then evaluating
// the y curve at that t.
double CubicEase::transform(double x) const
{
    return bezier(tForX(x), _y1, _y2);
}

// ---------------------------------------------------------------- ArtboardInstance

ArtboardInstance::ArtboardInstance(std::shared_ptr<const RivFile> file, std::size_t artboardIndex)
    : _file(std::move(file)), _model(&_file->artboards.at(artboardIndex)), _objects(_model->objects)
{
    // Every table is indexed by object index, and index 0 is the artboard itself.
    const std::size_t n = _objects.size();
    _parent.assign(n, -1);
    _children.assign(n, {});
    _transformParent.assign(n, -1);
    _world.assign(n, Mat2D{});
    _opacity.assign(n, 1.0);
    _mutator.assign(n, -1);
    for (std::size_t i = 1; i < n; ++i) {
        const Component &c = _objects[i];
        // Placeholders, interpolators, self-parented objects and objects whose parent index is out
        // of range or is a placeholder get no parent. The walk below never reaches them.
        if (c.type == type::None || c.type == type::CubicEaseInterpolator || c.parentId >= n || c.parentId == i)
            continue;
        if (_objects[c.parentId].type == type::None)
            continue;
        _parent[i] = int(c.parentId);
        _children[c.parentId].push_back(int(i));
    }
    // Breadth-first from the artboard: parents come before their children,
    // and objects cut off from the artboard (cycles) are left out.
    std::vector<bool> seen(n, false);
    std::deque<int> queue{0};
    seen[0] = true;
    while (!queue.empty()) {
        const int id = queue.front();
        queue.pop_front();
        _order.push_back(id);
        for (int child : _children[id])
            if (!seen[child]) {
                seen[child] = true;
                queue.push_back(child);
            }
    }
    // The transform parent is the nearest ancestor that has a world transform, or the artboard (0)
    // when there is none. `update` relies on it being computed earlier in `_order`.
    for (int id : _order) {
        if (id == 0)
            continue;
        int p = _parent[id];
        while (p > 0 && !isA(_objects[p].type, type::WorldTransformComponent))
            p = _parent[p];
        _transformParent[id] = p < 0 ? 0 : p;
    }
    // Among the reachable objects, the first child in object order that is a SolidColor or in the
    // LinearGradient family becomes its parent's mutator, and any later one is ignored.
    for (std::size_t i = 1; i < n; ++i) {
        if (!seen[i])
            continue;
        const Component &c = _objects[i];
        if ((c.type == type::SolidColor || isA(c.type, type::LinearGradient)) && _parent[i] >= 0 && _mutator[_parent[i]] < 0)
            _mutator[_parent[i]] = int(i);
    }
    // Shapes are listed in object order, and `drawList` draws them back to front.
    std::unordered_map<int, std::size_t> shapeIndex;
    for (std::size_t i = 1; i < n; ++i) {
        if (!seen[i])
            continue;
        const Component &c = _objects[i];
        if (c.type == type::Shape) {
            shapeIndex[int(i)] = _shapes.size();
            _shapes.push_back(ShapeInfo{int(i), {}, {}});
        }
    }
    for (std::size_t i = 1; i < n; ++i) {
        if (!seen[i])
            continue;
        const Component &c = _objects[i];
        // A path is attached to its nearest Shape ancestor. A path with no Shape ancestor is never
        // drawn.
        if (isA(c.type, type::Path)) {
            int p = _parent[i];
            while (p > 0 && _objects[p].type != type::Shape)
                p = _parent[p];
            if (p > 0)
                _shapes[shapeIndex[p]].paths.push_back(int(i));
        } else if (isA(c.type, type::ShapePaint) && _mutator[i] >= 0) {
            if (_parent[i] == 0)
                _artboardPaints.push_back(int(i));
            else if (auto it = shapeIndex.find(_parent[i]); it != shapeIndex.end())
                _shapes[it->second].paints.push_back(int(i));
        }
    }
    // Eases are keyed by object index, which is the value a keyframe's or a transition's
    // interpolatorId refers to.
    for (std::size_t i = 0; i < n; ++i)
        if (_objects[i].type == type::CubicEaseInterpolator)
            _eases.emplace(std::uint32_t(i), CubicEase(_objects[i].x1, _objects[i].y1, _objects[i].x2, _objects[i].y2));
    // Called once here so that world transforms and opacity are valid before the first draw.
    update();
}

// Returns the first non-placeholder object with this name, or -1.
int ArtboardInstance::find(const QString &name) const
{
    for (std::size_t i = 0; i < _objects.size(); ++i)
        if (_objects[i].type != type::None && _objects[i].name == name)
            return int(i);
    return -1;
}

void ArtboardInstance::update()
{
    _world[0] = Mat2D{};
    _opacity[0] = _objects[0].opacity;
    // `_order` puts parents before children, so each transform parent's matrix and opacity are
    // already computed for this frame. Components without their own transform inherit both from
    // that parent.
    for (int id : _order) {
        if (id == 0)
            continue;
        const Component &c = _objects[id];
        const int tp = _transformParent[id];
        if (isA(c.type, type::WorldTransformComponent)) {
            _world[id] = _world[tp] * Mat2D::fromTransform(c.x, c.y, c.rotation, c.scaleX, c.scaleY);
            _opacity[id] = double(float(_opacity[tp]) * c.opacity);  // float, as the format's runtime
        } else {
            _world[id] = _world[tp];
            _opacity[id] = _opacity[tp];
        }
    }
}

// The rectangle sits at (0, 0) whatever the origin is, which matches the origin translation in
// `drawList`.
QRectF ArtboardInstance::bounds() const
{
    const Component &ab = _objects[0];
    return QRectF(0, 0, ab.width, ab.height);
}

const CubicEase *ArtboardInstance::interpolator(std::uint32_t id) const
{
    auto it = _eases.find(id);
    return it == _eases.end() ? nullptr : &it->second;
}

// Returns null unless the object exists, its type carries the key, and the property is
// float-backed and animatable. The pointer aims into this instance's object copy, and animations
// write through it.
float *ArtboardInstance::floatProperty(std::uint32_t objectId, std::uint32_t key)
{
    if (objectId >= _objects.size() || !typeHasProperty(_objects[objectId].type, key))
        return nullptr;
    const PropertyInfo *info = propertyInfo(key);
    if (!info || info->backing != Backing::Float || !info->animatable)
        return nullptr;
    return floatField(_objects[objectId], key);
}

// Works like `floatProperty` for colour-backed keys, but without the animatable check.
std::uint32_t *ArtboardInstance::colorProperty(std::uint32_t objectId, std::uint32_t key)
{
    if (objectId >= _objects.size() || !typeHasProperty(_objects[objectId].type, key))
        return nullptr;
    const PropertyInfo *info = propertyInfo(key);
    if (!info || info->backing != Backing::Color)
        return nullptr;
    return uintField(_objects[objectId], key);
}

namespace {

struct BuildVertex
{
    QPointF pos, in, out;
    bool cubic = false;
    double radius = 0;
};

// A zero vector gives (0, 0) and sets a length of 0.
QPointF unit(QPointF v, double &length)
{
    length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF();
}

// Handle distance of the cubic that rounds a corner between two unit vectors.
double idealControlDistance(QPointF toPrev, QPointF toNext, double radius)
{
    // Clamping keeps rounding errors from pushing the dot product outside the domain of acos.
    const double dot = std::clamp(toPrev.x() * toNext.x() + toPrev.y() * toNext.y(), -1.0, 1.0);
    const double angle = std::acos(dot);
    if (angle <= 0)
        return radius;
    // The tan term is tan(angle / 4). For a 90 degree corner, k = 4/3 * tan(pi/8) ≈ 0.5523, and
    // the shape factor is 2 - sin(pi/2) = 1, so the handle sits at 0.5523 * radius.
    const double k = 4.0 / 3.0 * std::tan(M_PI / (2.0 * (2.0 * M_PI / angle)));
    const double shape = angle < M_PI / 2 ? 1.0 + std::cos(angle) : 2.0 - std::sin(angle);
    return std::min(radius, k * radius * shape);
}

// `last` holds the first control point of the next segment. It is the out handle of a cubic
// vertex, or the end point of the previous corner or line. After a cubic vertex the next edge is
// emitted as a cubic so that handle is kept. Each corner's radius is clamped to half the length of
// each adjoining edge, so neighbouring roundings cannot overlap.
PathCommands buildPath(const std::vector<BuildVertex> &v, bool closed)
{
    PathCommands out;
    const std::size_t n = v.size();
    if (n == 0)
        return out;
    auto move = [&](QPointF p) { out.push_back({PathCommand::Move, {p, {}, {}}}); };
    // A line to the point the pen is already at adds nothing and is left out.
    QPointF pen;
    auto line = [&](QPointF p) {
        // The tolerance grows with the coordinates. At (1000, 0) it is about 0.01.
        const double eps = 1e-5 * (1 + std::abs(p.x()) + std::abs(p.y()));
        if (!out.empty() && std::abs(p.x() - pen.x()) <= eps && std::abs(p.y() - pen.y()) <= eps)
            return;
        out.push_back({PathCommand::Line, {p, {}, {}}});
        pen = p;
    };
    auto cubic = [&](QPointF a, QPointF b, QPointF c) {
        out.push_back({PathCommand::Cubic, {a, b, c}});
        pen = c;
    };

    // Where the edge from vertex i leaves toward `neighbour` starts (its handle for cubics).
    auto outPoint = [&](std::size_t i) { return v[i].cubic ? v[i].out : v[i].pos; };
    auto inPoint = [&](std::size_t i) { return v[i].cubic ? v[i].in : v[i].pos; };

    QPointF start, last;
    bool prevCubic = false;
    const BuildVertex &first = v[0];
    if (first.cubic) {
        start = first.pos;
        move(start);
        pen = start;
        last = first.out;
        prevCubic = true;
    } else if (first.radius > 0 && closed && n > 1) {
        double lp = 0, ln = 0;
        const QPointF toPrev = unit(outPoint(n - 1) - first.pos, lp);
        const QPointF toNext = unit(inPoint(1) - first.pos, ln);
        const double r = std::min({first.radius, lp / 2, ln / 2});
        const double ideal = idealControlDistance(toPrev, toNext, r);
        start = first.pos + toPrev * r;
        move(start);
        pen = start;
        cubic(first.pos + toPrev * (r - ideal), first.pos + toNext * (r - ideal), first.pos + toNext * r);
        last = first.pos + toNext * r;
    } else {
        start = first.pos;
        move(start);
        pen = start;
        last = first.pos;
    }
    for (std::size_t i = 1; i < n; ++i) {
        const BuildVertex &cur = v[i];
        if (cur.cubic) {
            cubic(last, cur.in, cur.pos);
            last = cur.out;
            prevCubic = true;
            continue;
        }
        // On an open path the last vertex has no outgoing edge and cannot be rounded.
        const bool canRound = cur.radius > 0 && (closed || i + 1 < n);
        if (canRound) {
            // The wrap to index 0 lets the last vertex of a closed path round toward the first.
            const std::size_t next = (i + 1) % n;
            double lp = 0, ln = 0;
            const QPointF toPrev = unit(outPoint(i - 1) - cur.pos, lp);
            const QPointF toNext = unit(inPoint(next) - cur.pos, ln);
            const double r = std::min({cur.radius, lp / 2, ln / 2});
            const double ideal = idealControlDistance(toPrev, toNext, r);
            const QPointF entry = cur.pos + toPrev * r;
            // The edge from a cubic vertex keeps its out handle as the first control point and
            // uses the corner's entry point as the second control point and the end point.
            if (prevCubic)
                cubic(last, entry, entry);
            else
                line(entry);
            cubic(cur.pos + toPrev * (r - ideal), cur.pos + toNext * (r - ideal), cur.pos + toNext * r);
            last = cur.pos + toNext * r;
        } else {
            if (prevCubic)
                cubic(last, cur.pos, cur.pos);
            else
                line(cur.pos);
            last = cur.pos;
        }
        prevCubic = false;
    }
    // The closing edge is a cubic when either the last vertex or the first vertex is a cubic,
    // using the first vertex's in handle when it has one, and a line otherwise.
    if (closed) {
        if (prevCubic || first.cubic)
            cubic(prevCubic ? last : last, first.cubic ? first.in : start, start);
        else
            line(start);
        out.push_back({PathCommand::Close, {}});
    }
    return out;
}

} // namespace

// Builds geometry in the path's own space from its parameters or its vertex children. Types other
// than Ellipse, Rectangle and PointsPath produce an empty path.
PathCommands ArtboardInstance::pathGeometry(int path) const
{
    const Component &c = _objects[path];
    std::vector<BuildVertex> verts;
    bool closed = true;
    if (c.type == type::Ellipse) {
        const double rx = c.pathWidth / 2.0, ry = c.pathHeight / 2.0;
        // The origin fractions move the shape against its own size. For example, width 100 and
        // originX 0.5 give cx = -50 + 50 = 0, which centres the ellipse on the path's position.
        const double cx = -c.pathOriginX * c.pathWidth + rx, cy = -c.pathOriginY * c.pathHeight + ry;
        // The handle factor for approximating a quarter circle with a cubic. The four vertices are
        // top, right, bottom and left, each with handles along the tangent.
        constexpr double k = 0.552284749831;
        const double hx = rx * k, hy = ry * k;
        verts = {
            {{cx, cy - ry}, {cx - hx, cy - ry}, {cx + hx, cy - ry}, true, 0},
            {{cx + rx, cy}, {cx + rx, cy - hy}, {cx + rx, cy + hy}, true, 0},
            {{cx, cy + ry}, {cx + hx, cy + ry}, {cx - hx, cy + ry}, true, 0},
            {{cx - rx, cy}, {cx - rx, cy + hy}, {cx - rx, cy - hy}, true, 0},
        };
    } else if (c.type == type::Rectangle) {
        const double w = c.pathWidth, h = c.pathHeight;
        const double ox = -c.pathOriginX * w, oy = -c.pathOriginY * h;
        const double limit = std::min(std::abs(w), std::abs(h)) / 2.0;
        // With linked corners, the top-left radius is used for all four. For example, width 100
        // and height 40 give a limit of 20, so a radius of 30 becomes 20.
        auto rad = [&](float r) { return std::min<double>(c.linkCornerRadius ? c.cornerTL : r, limit); };
        verts = {
            {{ox, oy}, {}, {}, false, rad(c.cornerTL)},
            {{ox + w, oy}, {}, {}, false, rad(c.cornerTR)},
            {{ox + w, oy + h}, {}, {}, false, rad(c.cornerBR)},
            {{ox, oy + h}, {}, {}, false, rad(c.cornerBL)},
        };
    } else if (c.type == type::PointsPath) {
        closed = c.isClosed;
        // Vertices follow child order, and children that are not vertices are skipped.
        for (int child : _children[path]) {
            const Component &v = _objects[child];
            const QPointF p(v.vx, v.vy);
            switch (v.type) {
            case type::StraightVertex: verts.push_back({p, p, p, false, v.radius}); break;
            case type::CubicDetachedVertex:
                verts.push_back({p, p + QPointF(std::cos(v.inRotation), std::sin(v.inRotation)) * v.inDistance,
                                 p + QPointF(std::cos(v.outRotation), std::sin(v.outRotation)) * v.outDistance, true, 0});
                break;
            case type::CubicMirroredVertex: {
                const QPointF dir(std::cos(v.mirroredRotation), std::sin(v.mirroredRotation));
                verts.push_back({p, p - dir * v.mirroredDistance, p + dir * v.mirroredDistance, true, 0});
                break;
            }
            case type::CubicAsymmetricVertex: {
                const QPointF dir(std::cos(v.asymRotation), std::sin(v.asymRotation));
                verts.push_back({p, p - dir * v.asymInDistance, p + dir * v.asymOutDistance, true, 0});
                break;
            }
            default: break;
            }
        }
    }
    return buildPath(verts, closed);
}

// ---------------------------------------------------------------- LinearAnimationInstance

LinearAnimationInstance::LinearAnimationInstance(const LinearAnimation *animation, ArtboardInstance *artboard, double speedMultiplier)
    : _animation(animation), _artboard(artboard), _speed(speedMultiplier)
{
    // Only properties with at least one keyframe, whose object and key resolve to a float or
    // colour field, are kept.
    for (const KeyedObject &o : animation->keyedObjects) {
        for (const KeyedProperty &p : o.properties) {
            if (p.keyFrames.empty())
                continue;
            PropertyRef ref;
            ref.keyed = &p;
            ref.f = artboard->floatProperty(o.objectId, p.propertyKey);
            if (!ref.f)
                ref.color = artboard->colorProperty(o.objectId, p.propertyKey);
            if (ref.f || ref.color)
                _props.push_back(ref);
        }
    }
    // A negative overall speed starts the play head at the end, so playback runs backward from
    // there.
    _time = (_animation->speed * _speed) >= 0 ? startSeconds() : endSeconds();
}

double LinearAnimationInstance::startSeconds() const
{
    // An fps of zero falls back to 60. The work area counts only when it is enabled and its bound
    // is set. For example, workStart 30 at 60 fps starts at 0.5 s.
    const double fps = _animation->fps ? _animation->fps : 60;
    return _animation->enableWorkArea && _animation->workStart != kNoId ? _animation->workStart / fps : 0.0;
}

double LinearAnimationInstance::endSeconds() const
{
    const double fps = _animation->fps ? _animation->fps : 60;
    return (_animation->enableWorkArea && _animation->workEnd != kNoId ? _animation->workEnd : _animation->duration) / fps;
}

// `delta` is signed by both speeds and the current ping-pong direction. `_totalTime` adds up its
// absolute value for exit-time checks. `_spilledTime` records how far the play head overshot an
// end, so a state change can pass that time on.
bool LinearAnimationInstance::advance(double seconds)
{
    const double fps = _animation->fps ? _animation->fps : 60;
    const double speed = double(_animation->speed) * _speed;
    const double delta = seconds * speed * _direction;
    _lastTotalTime = _totalTime;
    _totalTime += std::abs(delta);
    _time += delta;
    _spilledTime = 0;
    double frames = _time * fps;
    const double start = startSeconds() * fps;
    const double end = endSeconds() * fps;
    const double range = end - start;
    // Only a one-shot animation that reaches an end stops wanting further advances.
    _keepGoing = true;
    const bool forward = speed * _direction > 0;
    switch (Loop(_animation->loop)) {
    case Loop::OneShot:
        if (forward && frames > end) {
            _keepGoing = false;
            _spilledTime = (frames - end) / fps;
            _time = end / fps;
        } else if (!forward && frames < start) {
            _keepGoing = false;
            _spilledTime = (start - frames) / fps;
            _time = start / fps;
        }
        break;
    // For example, with an end of 60 frames at 60 fps and a time of 1.25 s, frames = 75, the spill
    // is 0.25 s, and the play head wraps to frame 15. An empty range pins time to the start.
    case Loop::Loop:
        if (range <= 0) {
            _time = start / fps;
        } else if (forward && frames >= end) {
            _spilledTime = (frames - end) / fps;
            frames = start + std::fmod(frames - start, range);
            _time = frames / fps;
        } else if (!forward && frames <= start) {
            _spilledTime = (start - frames) / fps;
            frames = end - std::fmod(start - frames, range);
            _time = frames / fps;
        }
        break;
    case Loop::PingPong:
        if (range <= 0) {
            _time = start / fps;
            break;
        }
        // Each bounce reflects the overshoot back into range and flips the direction. The guard
        // limits the work for very large steps, and the clamp afterwards keeps the result in
        // range.
        for (int guard = 0; guard < 1000; ++guard) {
            const bool fwd = speed * _direction > 0;
            if (fwd && frames >= end) {
                _spilledTime = (frames - end) / fps;
                frames = end + (end - frames);
                _direction = -_direction;
            } else if (!fwd && frames < start) {
                _spilledTime = (start - frames) / fps;
                frames = start + (start - frames);
                _direction = -_direction;
            } else {
                break;
            }
        }
        frames = std::clamp(frames, start, end);
        _time = frames / fps;
        break;
    }
    return _keepGoing;
}

namespace {

// Each of the four bytes, alpha included, is interpolated and rounded separately.
std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        const double v = std::clamp(std::lround(ca * (1 - t) + cb * t), 0L, 255L);
        out |= std::uint32_t(v) << shift;
    }
    return out;
}

} // namespace

// The binary search expects keyframes sorted by frame. `lo` ends on an exact match or on the first
// keyframe after `time`. Before or at the first keyframe, its value is used, and past the last
// keyframe, the last value is used. A hold keyframe (interpolation type 0) keeps its value until
// the next keyframe. For example, keyframes at frames 0 and 30 with values 0 and 10 at 30 fps, and
// time 0.5 s, give f = 0.5 and a value of 5. With mix 0.5 and a current value of 2, the result is
// 3.5.
void LinearAnimationInstance::applyAt(double time, double mix) const
{
    const double fps = _animation->fps ? _animation->fps : 60;
    // Quantising snaps time down to a whole frame.
    if (_animation->quantize)
        time = std::floor(time * fps) / fps;
    for (const PropertyRef &ref : _props) {
        const std::vector<KeyFrame> &k = ref.keyed->keyFrames;
        const int count = int(k.size());
        auto seconds = [&](int i) { return double(k[i].frame) / fps; };
        int idx = 0, lo = 0, hi = count - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) >> 1;
            const double s = seconds(mid);
            if (s < time) {
                lo = mid + 1;
            } else if (s > time) {
                hi = mid - 1;
            } else {
                lo = mid;
                break;
            }
        }
        idx = lo;
        const KeyFrame *from = nullptr;
        const KeyFrame *to = nullptr;
        double f = 0;
        if (idx == 0) {
            from = &k[0];
        } else if (idx < count) {
            const KeyFrame &a = k[idx - 1];
            const KeyFrame &b = k[idx];
            if (time == seconds(idx)) {
                from = &b;
            } else if (a.interpolationType == 0) {
                from = &a;
            } else {
                from = &a;
                to = &b;
                const double span = seconds(idx) - seconds(idx - 1);
                f = span > 0 ? (time - seconds(idx - 1)) / span : 1;
                if (const CubicEase *ease = a.interpolatorId != kNoId ? _artboard->interpolator(a.interpolatorId) : nullptr)
                    f = ease->transform(f);
            }
        } else {
            from = &k[count - 1];
        }
        if (ref.f) {
            double value = from->value;
            if (to)
                value = from->value + (to->value - from->value) * f;
            *ref.f = mix == 1 ? float(value) : float(*ref.f * (1 - mix) + value * mix);
        } else {
            std::uint32_t value = from->color;
            if (to)
                value = lerpColor(from->color, to->color, f);
            *ref.color = mix == 1 ? value : lerpColor(*ref.color, value, mix);
        }
    }
}

// ---------------------------------------------------------------- snapshots

void ValueSnapshot::capture(const std::vector<PropertyRef> &props)
{
    // Stores a pointer-and-value pair for each reference. `restore` later writes those values back
    // through the same pointers into the artboard instance.
    _floats.clear();
    _colors.clear();
    for (const PropertyRef &p : props) {
        if (p.f)
            _floats.emplace_back(p.f, *p.f);
        else if (p.color)
            _colors.emplace_back(p.color, *p.color);
    }
}

void ValueSnapshot::restore() const
{
    for (const auto &[ptr, v] : _floats)
        *ptr = v;
    for (const auto &[ptr, v] : _colors)
        *ptr = v;
}

namespace {

// References count as duplicates when they share a target pointer. Entries already in `into` win,
// and new ones are appended in order.
void appendUnique(std::vector<PropertyRef> &into, const std::vector<PropertyRef> &from)
{
    std::unordered_set<const void *> seen;
    for (const PropertyRef &p : into)
        seen.insert(p.f ? static_cast<const void *>(p.f) : static_cast<const void *>(p.color));
    for (const PropertyRef &p : from)
        if (seen.insert(p.f ? static_cast<const void *>(p.f) : static_cast<const void *>(p.color)).second)
            into.push_back(p);
}

// An out-of-range animation id gives null, and callers then skip the entry or fall back to a plain
// state.
const LinearAnimation *animationAt(const Artboard &ab, std::uint32_t id)
{
    return id < ab.animations.size() ? &ab.animations[id] : nullptr;
}

class AnimationStateInstance final : public StateInstance
{
public:
    // The state's speed becomes the animation's speed multiplier.
    AnimationStateInstance(const LayerState *state, ArtboardInstance *artboard, const LinearAnimation *animation)
        : StateInstance(state), _instance(animation, artboard, state->speed)
    {
    }
    void advance(double seconds, StateMachineInstance &) override { _instance.advance(seconds); }
    void apply(double mix) override { _instance.apply(mix); }
    bool keepGoing() const override { return _instance.keepGoing(); }
    LinearAnimationInstance *animationInstance() override { return &_instance; }
    std::vector<PropertyRef> keyedProperties() const override { return _instance.properties(); }

private:
    LinearAnimationInstance _instance;
};

class BlendState1DInstance final : public StateInstance
{
public:
    BlendState1DInstance(const LayerState *state, ArtboardInstance *artboard, StateMachineInstance &machine)
        : StateInstance(state)
    {
        // Entries whose animation id does not resolve are left out, so entry indices can differ
        // from the file's list.
        for (const BlendAnimation1D &b : state->blendAnimations)
            if (const LinearAnimation *a = animationAt(artboard->model(), b.animationId))
                _entries.push_back(Entry{&b, std::make_unique<LinearAnimationInstance>(a, artboard), 0});
        // With Reset, every keyed value is captured once here. Each `apply` restores it and then
        // sets the first entry's properties to their first keyframe values before blending.
        if (state->flags & layer_state_flags::Reset) {
            std::vector<PropertyRef> all = keyedProperties();
            _snapshot.capture(all);
            if (!_entries.empty())
                _firstProps = _entries.front().instance->properties();
        }
        updateMix(machine);
    }

    void advance(double seconds, StateMachineInstance &machine) override
    {
        for (Entry &e : _entries)
            e.instance->advance(seconds);
        updateMix(machine);
    }

    void apply(double mix) override
    {
        if (state()->flags & layer_state_flags::Reset) {
            _snapshot.restore();
            for (const PropertyRef &p : _firstProps) {
                const KeyFrame &k = p.keyed->keyFrames.front();
                if (p.f)
                    *p.f = k.value;
                else if (p.color)
                    *p.color = k.color;
            }
        }
        // Each entry applies with the state mix times its own weight. A weight below 1 blends onto
        // whatever value the earlier entries left.
        for (Entry &e : _entries)
            e.instance->apply(mix * e.mix);
    }

    bool keepGoing() const override
    {
        for (const Entry &e : _entries)
            if (e.instance->keepGoing())
                return true;
        return false;
    }

    std::vector<PropertyRef> keyedProperties() const override
    {
        std::vector<PropertyRef> out;
        for (const Entry &e : _entries)
            appendUnique(out, e.instance->properties());
        return out;
    }

private:
    struct Entry
    {
        const BlendAnimation1D *blend;
        std::unique_ptr<LinearAnimationInstance> instance;
        double mix;
    };

    // The scan treats entries as sorted by value. For example, with values 0, 50 and 100 and v =
    // 25, the two neighbours each get 0.5. At v = 150, only the last entry gets 1, and at v = -10,
    // only the first entry gets 1.
    void updateMix(StateMachineInstance &machine)
    {
        const double v = machine.number(int(state()->inputId));
        // The first entry at or above v, and the one before it.
        int to = -1;
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].blend->value >= v) {
                to = int(i);
                break;
            }
        const int from = to < 0 ? int(_entries.size()) - 1 : to - 1;
        for (Entry &e : _entries)
            e.mix = 0;
        if (to >= 0 && from >= 0) {
            const double a = _entries[from].blend->value, b = _entries[to].blend->value;
            if (a == b) {
                _entries[to].mix = 1;
            } else {
                const double t = (v - a) / (b - a);
                _entries[to].mix = t;
                _entries[from].mix = 1 - t;
            }
        } else if (to >= 0) {
            _entries[to].mix = 1;
        } else if (from >= 0) {
            _entries[from].mix = 1;
        }
    }

    std::vector<Entry> _entries;
    ValueSnapshot _snapshot;
    std::vector<PropertyRef> _firstProps;
};

} // namespace

// ---------------------------------------------------------------- StateMachineInstance

struct StateMachineInstance::LayerInstance
{
    StateMachineInstance &machine;
    const Layer *layer;
    std::unique_ptr<StateInstance> any;
    std::unique_ptr<StateInstance> current;
    std::unique_ptr<StateInstance> from;
    const Transition *transition = nullptr;
    // `mix` is how far the current state has mixed in. `mixFrom` is the mix that was reached when
    // the last transition began, and the outgoing state is applied with it.
    double mix = 1, mixFrom = 1;
    bool transitionCompleted = true;
    bool waitingForExit = false;
    bool holdFrom = false;
    // `holdFrom` freezes the outgoing animation at `holdTime`, which is the transition's exit
    // time, while the mix runs.
    double holdTime = 0;
    // The values captured when a timed transition starts. Each `apply` restores them first, and
    // the snapshot is cleared once the mix completes.
    ValueSnapshot reset;
    std::vector<bool> consumed;  // per input: trigger used by this layer in this advance

    // The first AnyState becomes a plain state with no animation. The layer starts in its first
    // EntryState, and `current` stays null when there is none.
    LayerInstance(StateMachineInstance &m, const Layer *l) : machine(m), layer(l)
    {
        consumed.assign(m.inputCount(), false);
        for (const LayerState &s : l->states) {
            if (s.type == type::AnyState && !any)
                any = std::make_unique<StateInstance>(&s);
        }
        for (const LayerState &s : l->states)
            if (s.type == type::EntryState) {
                current = makeState(&s);
                break;
            }
    }

    // An animation state whose animation id does not resolve becomes a plain state that animates
    // nothing.
    std::unique_ptr<StateInstance> makeState(const LayerState *s)
    {
        ArtboardInstance *ab = machine._artboard;
        if (s->type == type::AnimationState) {
            if (const LinearAnimation *a = animationAt(ab->model(), s->animationId))
                return std::make_unique<AnimationStateInstance>(s, ab, a);
        } else if (s->type == type::BlendState1DInput) {
            return std::make_unique<BlendState1DInstance>(s, ab, machine);
        }
        return std::make_unique<StateInstance>(s);
    }

    // A percentage is taken of the outgoing state's animation duration, and is 0 without one.
    // Otherwise the duration is in milliseconds. For example, 250 gives 0.25 s, and 50% of a 2 s
    // animation gives 1 s.
    double mixTime(const Transition &t) const
    {
        if (t.flags & transition_flags::DurationIsPercentage) {
            double d = 0;
            if (from && from->animationInstance())
                d = from->animationInstance()->durationSeconds();
            return t.duration / 100.0 * d;
        }
        return t.duration / 1000.0;
    }

    void updateMix(double seconds)
    {
        if (transition && from && transition->duration != 0) {
            const double mt = mixTime(*transition);
            // A mix time of zero or less, such as a percentage of a state with no animation,
            // completes the mix at once.
            mix = mt <= 0 ? 1.0 : std::clamp(mix + seconds / mt, 0.0, 1.0);
            if (mix == 1 && !transitionCompleted) {
                transitionCompleted = true;
                reset = ValueSnapshot{};
            }
        } else {
            mix = 1;
        }
    }

    bool isTransitioning() const { return transition && from && transition->duration != 0 && mix < 1; }

    enum class Allowed { No, Yes, WaitingForExit };

    bool conditionHolds(const Condition &c, bool ignoreTriggers) const
    {
        // A condition on an input that is out of range or a placeholder counts as met.
        if (c.inputId >= machine.inputCount() || machine._machine->inputs[c.inputId].type == type::None)
            return true;
        switch (c.type) {
        case type::TransitionNumberCondition: {
            // Numbers are compared as float32, the precision the file stores them in.
            const float v = float(machine._numbers[c.inputId]);
            switch (ConditionOp(c.op)) {
            case ConditionOp::Equal: return v == c.value;
            case ConditionOp::NotEqual: return v != c.value;
            case ConditionOp::LessOrEqual: return v <= c.value;
            case ConditionOp::GreaterOrEqual: return v >= c.value;
            case ConditionOp::Less: return v < c.value;
            case ConditionOp::Greater: return v > c.value;
            }
            return false;
        }
        case type::TransitionBoolCondition: {
            const bool v = machine._bools[c.inputId];
            // Op 0 requires the input to be true, and any other op requires it to be false.
            return c.op == 0 ? v : !v;
        }
        case type::TransitionTriggerCondition:
            if (ignoreTriggers)
                return false;
            // A trigger fired this advance counts only until this layer consumes it by taking a
            // transition.
            return machine._triggers[c.inputId] && !consumed[c.inputId];
        default: return true;
        }
    }

    // With exit time, a state must have played up to the exit point. For a looping animation the
    // point moves into the current pass. For example, a 2 s animation with a 50% exit and a last
    // total time of 5 s gives 1 + floor(2.5) * 2 = 5 s.
    Allowed allowed(const Transition &t, StateInstance *fromState, bool ignoreTriggers) const
    {
        if (t.flags & transition_flags::Disabled)
            return Allowed::No;
        for (const Condition &c : t.conditions)
            if (!conditionHolds(c, ignoreTriggers))
                return Allowed::No;
        if ((t.flags & transition_flags::EnableExitTime) && fromState) {
            if (LinearAnimationInstance *a = fromState->animationInstance()) {
                const double duration = a->durationSeconds();
                double exit = (t.flags & transition_flags::ExitTimeIsPercentage) ? t.exitTime / 100.0 * duration : t.exitTime / 1000.0;
                if (Loop(a->animation().loop) != Loop::OneShot && exit <= duration && duration > 0)
                    exit += std::floor(a->lastTotalTime() / duration) * duration;
                if (a->totalTime() < exit)
                    return Allowed::WaitingForExit;
            }
        }
        return Allowed::Yes;
    }

    bool changeState(const LayerState *to)
    {
        // Entering the state that is already current does nothing. Otherwise the current state
        // becomes `from`, which discards any older outgoing state.
        if (current && current->state() == to)
            return false;
        from = std::move(current);
        current = makeState(to);
        return true;
    }

    // For transitions leaving the AnyState, exit time is measured on the layer's current state.
    // Transitions to an out-of-range state or to the current state are skipped.
    bool tryChangeState(StateInstance *stateFrom, bool ignoreTriggers)
    {
        if (!stateFrom)
            return false;
        StateInstance *outState = current.get();
        // The first allowed transition wins; a state with the Random flag
        // picks among all allowed ones by their weights instead.
        const bool random = stateFrom->state()->flags & layer_state_flags::Random;
        std::vector<const Transition *> candidates;
        for (const Transition &t : stateFrom->state()->transitions) {
            if (t.stateToId >= layer->states.size())
                continue;
            const Allowed a = allowed(t, stateFrom == any.get() ? outState : stateFrom, ignoreTriggers);
            if (a == Allowed::WaitingForExit) {
                // A transition held back only by exit time makes the layer report that it still
                // needs advances.
                waitingForExit = true;
                continue;
            }
            if (a != Allowed::Yes)
                continue;
            if (&layer->states[t.stateToId] == (current ? current->state() : nullptr))
                continue;
            candidates.push_back(&t);
            if (!random)
                break;
        }
        if (candidates.empty())
            return false;
        const Transition *chosen = candidates.front();
        // Picks a value in [0, total) and walks the weights. For example, with weights 1 and 3 and
        // a pick of 2, the first weight is passed (2 - 1 = 1) and the second is chosen. A total
        // weight of zero keeps the first candidate.
        if (random && candidates.size() > 1) {
            std::uint64_t total = 0;
            for (const Transition *t : candidates)
                total += t->randomWeight;
            if (total > 0) {
                std::uint64_t pick = machine._random() % total;
                for (const Transition *t : candidates) {
                    if (pick < t->randomWeight) {
                        chosen = t;
                        break;
                    }
                    pick -= t->randomWeight;
                }
            }
        }
        take(*chosen);
        return true;
    }

    void take(const Transition &t)
    {
        // Marking the triggers stops this layer from taking a second transition on the same
        // trigger within one advance.
        for (const Condition &c : t.conditions)
            if (c.type == type::TransitionTriggerCondition && c.inputId < consumed.size())
                consumed[c.inputId] = true;
        // Values of the animations on both sides are captured, so that
        // a mix starts from what is on screen now.
        std::vector<PropertyRef> props;
        if (current)
            props = current->keyedProperties();
        changeState(&layer->states[t.stateToId]);
        ++machine._stateChanges;
        transition = &t;
        if (t.duration != 0) {
            // `current` is now the target state. With the old state's properties, the snapshot
            // covers every value the mix touches.
            appendUnique(props, current->keyedProperties());
            reset.capture(props);
            transitionCompleted = false;
        } else {
            reset = ValueSnapshot{};
            transitionCompleted = true;
        }
        holdFrom = false;
        if (from && (t.flags & transition_flags::PauseOnExit) && (t.flags & transition_flags::EnableExitTime)) {
            if (LinearAnimationInstance *fa = from->animationInstance()) {
                holdFrom = true;
                const double duration = fa->durationSeconds();
                holdTime = (t.flags & transition_flags::ExitTimeIsPercentage) ? t.exitTime / 100.0 * duration : t.exitTime / 1000.0;
            }
        }
        // `mix` restarts at 0, and `updateMix(0)` brings it straight to 1 for a transition with
        // zero duration.
        mixFrom = mix;
        mix = 0;
        updateMix(0);
        waitingForExit = false;
        // Time that overshot the end of the old animation is passed to the new state, so none is
        // lost across the change.
        if (from && from->animationInstance()) {
            const double spilled = from->animationInstance()->spilledTime();
            if (spilled > 0)
                current->advance(spilled, machine);
        }
    }

    bool updateState(bool ignoreTriggers)
    {
        // During a timed transition, no other transition is taken unless early exit is enabled.
        if (isTransitioning() && !(transition->flags & transition_flags::EnableEarlyExit))
            return false;
        waitingForExit = false;
        // Transitions from the AnyState are tried before those from the current state.
        if (tryChangeState(any.get(), ignoreTriggers))
            return true;
        return tryChangeState(current.get(), ignoreTriggers);
    }

    void apply()
    {
        // Restoring first makes both sides blend from the values captured when the transition
        // started, not from the previous frame's output.
        if (!reset.empty())
            reset.restore();
        // The transition's interpolator, if any, eases both mix factors.
        const CubicEase *ease = transition && transition->interpolatorId != kNoId ? machine._artboard->interpolator(transition->interpolatorId) : nullptr;
        auto eased = [&](double m) { return ease ? ease->transform(m) : m; };
        if (from && mix < 1) {
            if (holdFrom && from->animationInstance())
                from->animationInstance()->applyAt(holdTime, eased(mixFrom));
            else
                from->apply(eased(mixFrom));
        }
        if (current)
            current->apply(eased(mix));
    }

    // The order is: clear consumed triggers, advance the current state, advance the mix, advance
    // the outgoing state unless it is held, apply, and then take further transitions, applying
    // after each one.
    bool advance(double seconds)
    {
        std::fill(consumed.begin(), consumed.end(), false);
        if (current)
            current->advance(seconds, machine);
        updateMix(seconds);
        if (from && mix < 1 && !holdFrom)
            from->advance(seconds, machine);
        apply();
        // Only the first pass sees triggers. The count of 100 ends a cycle of transitions whose
        // conditions keep holding.
        for (int i = 0; updateState(i != 0); ++i) {
            apply();
            if (i == 100)
                break;
        }
        if (current && current->animationInstance())
            current->animationInstance()->clearSpilledTime();
        // True while a mix is running, a transition is waiting on exit time, or the current state
        // still animates.
        return mix != 1 || waitingForExit || (current && current->keepGoing());
    }
};

StateMachineInstance::StateMachineInstance(const StateMachine *machine, ArtboardInstance *artboard)
    : _machine(machine), _artboard(artboard)
{
    // Inputs start at the file's default values, with every trigger off.
    for (const Input &in : machine->inputs) {
        _numbers.push_back(in.numberValue);
        _bools.push_back(in.boolValue);
        _triggers.push_back(false);
    }
    // Layers are built after the input tables, because they size their consumed flags from the
    // input count and blend states read a number input when constructed.
    for (const Layer &l : machine->layers)
        _layers.push_back(std::make_unique<LayerInstance>(*this, &l));
}

StateMachineInstance::~StateMachineInstance() = default;

// Returns the first input matching both name and type, or -1.
int StateMachineInstance::inputIndex(const QString &name, std::uint32_t inputType) const
{
    for (std::size_t i = 0; i < _machine->inputs.size(); ++i)
        if (_machine->inputs[i].type == inputType && _machine->inputs[i].name == name)
            return int(i);
    return -1;
}

double StateMachineInstance::number(int index) const
{
    // An out-of-range index reads as 0, and the two getters below read it as false.
    return index >= 0 && std::size_t(index) < _numbers.size() ? _numbers[index] : 0.0;
}

bool StateMachineInstance::boolean(int index) const
{
    return index >= 0 && std::size_t(index) < _bools.size() && _bools[index];
}

bool StateMachineInstance::triggerFired(int index) const
{
    return index >= 0 && std::size_t(index) < _triggers.size() && _triggers[index];
}

bool StateMachineInstance::setNumber(int index, double value)
{
    // The call is rejected when the index is out of range or the input is of another type.
    if (index < 0 || std::size_t(index) >= _numbers.size() || _machine->inputs[index].type != type::StateMachineNumber)
        return false;
    // Inputs hold float32 values, as in the file.
    _numbers[index] = double(float(value));
    // Records that the inputs changed since the last advance.
    _needsAdvance = true;
    return true;
}

bool StateMachineInstance::setBool(int index, bool value)
{
    if (index < 0 || std::size_t(index) >= _bools.size() || _machine->inputs[index].type != type::StateMachineBool)
        return false;
    _bools[index] = value;
    _needsAdvance = true;
    return true;
}

bool StateMachineInstance::fire(int index)
{
    if (index < 0 || std::size_t(index) >= _triggers.size() || _machine->inputs[index].type != type::StateMachineTrigger)
        return false;
    _triggers[index] = true;
    _needsAdvance = true;
    return true;
}

bool StateMachineInstance::advance(double seconds)
{
    _stateChanges = 0;
    bool more = false;
    for (auto &layer : _layers)
        if (layer->advance(seconds))
            more = true;
    // Triggers are cleared only after every layer has run, so a fired trigger lasts exactly one
    // advance and every layer can see it.
    std::fill(_triggers.begin(), _triggers.end(), false);
    // The animations have written new values, so world transforms and opacity are recomputed
    // before anything is drawn.
    _artboard->update();
    _needsAdvance = more;
    return more;
}

int StateMachineInstance::currentState(std::size_t layer) const
{
    if (layer >= _layers.size() || !_layers[layer]->current)
        return -1;
    const LayerState *s = _layers[layer]->current->state();
    // The current state's index within its layer comes from pointer difference, because `current`
    // points into that layer's state vector.
    return int(s - _machine->layers[layer].states.data());
}

} // namespace platform::riv
