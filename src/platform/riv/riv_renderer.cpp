/*
 * Turns an artboard instance into a flat, ordered list of draw commands (clips, fills and strokes)
 * and then plays that list onto a QPainter. `alignment` builds the view matrix that places the
 * artboard in a box, and `drawList` walks the artboard's own paints and then its shapes. For each
 * paint, `addPaint` and `paintFor` work out the geometry, transform, blend mode and colours.
 * `paintCommands` maps each command onto Qt clip, fill or stroke calls on top of the painter's own
 * transform. `FrameRenderer` keeps the pixels of the bottom run of commands that did not change
 * since the previous frame, so only the commands above that run are drawn again.
 */
#include "riv_renderer.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::riv {

// Moves the centre of `content` to the origin, scales it, then moves it to the centre of `frame`.
// For example, with a 200x100 frame and 100x100 content, Contain scales by min(2, 1) = 1, Cover by
// 2, and Fill by 2 across and 1 down.
Mat2D alignment(FitMode fit, const QRectF &frame, const QRectF &content)
{
    // An empty or negative content size would divide by zero in the ratios below, so the identity
    // matrix is returned instead.
    if (content.width() <= 0 || content.height() <= 0)
        return Mat2D{};
    double sx = 1, sy = 1;
    const double rw = frame.width() / content.width(), rh = frame.height() / content.height();
    switch (fit) {
    case FitMode::Fill: sx = rw; sy = rh; break;
    case FitMode::Contain: sx = sy = std::min(rw, rh); break;
    case FitMode::Cover: sx = sy = std::max(rw, rh); break;
    case FitMode::None: break;
    }
    const Mat2D toFrame = Mat2D::translation(frame.left() + frame.width() / 2, frame.top() + frame.height() / 2);
    const Mat2D fromContent = Mat2D::translation(-content.left() - content.width() / 2, -content.top() - content.height() / 2);
    return toFrame * Mat2D::scaling(sx, sy) * fromContent;
}

namespace {

// Only the alpha byte is scaled and the RGB bytes are kept. An opacity above 1 saturates alpha at
// 255.
std::uint32_t withOpacity(std::uint32_t argb, double opacity)
{
    // In float, as the format's runtime does: 255 * 0.7 gives 179, not 178.
    const float a = std::clamp(float((argb >> 24) & 0xFF) / 255.0f * float(opacity), 0.0f, 1.0f);
    return (std::uint32_t(std::lround(255.0f * a)) << 24) | (argb & 0x00FFFFFF);
}

// Returns a copy with every stored point mapped, including the unused slots of Line and Close
// commands.
PathCommands transformed(const PathCommands &path, const Mat2D &m)
{
    PathCommands out = path;
    for (PathCommand &c : out)
        for (QPointF &p : c.p)
            p = m.map(p);
    return out;
}

// Source-over (3) and the range 14-28 are accepted. `addPaint` turns any other paint mode into 3,
// and `drawList` skips a shape whose own mode is outside this set.
bool validBlendMode(std::uint32_t mode)
{
    return mode == 3 || (mode >= 14 && mode <= 28);
}

// `mutator` is the object index of the paint's SolidColor or gradient child. `toWorld` is non-null
// only when the command's path is in world coordinates, so the gradient endpoints must move with
// it.
PaintSpec paintFor(const ArtboardInstance &ab, int mutator, double opacity, const Mat2D *toWorld)
{
    const Component &m = ab.objects()[mutator];
    PaintSpec paintSpec;
    if (m.type == type::SolidColor) {
        paintSpec.kind = PaintSpec::Solid;
        paintSpec.color = withOpacity(m.colorValue, opacity);
        return paintSpec;
    }
    // Any mutator that is not a SolidColor or a RadialGradient is treated as linear.
    paintSpec.kind = m.type == type::RadialGradient ? PaintSpec::Radial : PaintSpec::Linear;
    paintSpec.start = QPointF(m.startX, m.startY);
    paintSpec.end = QPointF(m.endX, m.endY);
    if (toWorld) {
        paintSpec.start = toWorld->map(paintSpec.start);
        paintSpec.end = toWorld->map(paintSpec.end);
    }
    for (int s : ab.stopsOf(mutator)) {
        const Component &stop = ab.objects()[s];
        if (stop.type != type::GradientStop)
            continue;
        // Only GradientStop children count. Each stop's alpha is scaled by the gradient's own
        // opacity times the shape's opacity, and its position is clamped into [0, 1].
        paintSpec.stops.emplace_back(std::clamp<double>(stop.position, 0, 1), withOpacity(stop.stopColor, m.gradientOpacity * opacity));
    }
    // A stable sort keeps stops that share a position in file order, and that order decides which
    // colour is on each side of a hard edge.
    std::stable_sort(paintSpec.stops.begin(), paintSpec.stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return paintSpec;
}

// Emits at most one command for a paint. Paints that are hidden, or that have no SolidColor or
// gradient child, produce nothing.
void addPaint(std::vector<DrawCommand> &out, const ArtboardInstance &ab, int paint, const Mat2D &transform,
              const PathCommands &localPath, const Mat2D &view, const PathCommands &worldPath, double opacity, const Mat2D &toWorld,
              std::uint32_t drawableBlend)
{
    const Component &p = ab.objects()[paint];
    if (!p.isVisible || ab.mutatorOf(paint) < 0)
        return;
    DrawCommand cmd;
    // A paint may set its own blend mode; 127 takes the drawable's.
    cmd.blendMode = p.paintBlendMode == 127 ? drawableBlend : p.paintBlendMode;
    if (!validBlendMode(cmd.blendMode))
        cmd.blendMode = 3;
    // A fill is drawn from the path in shape space under the full shape transform, so it scales
    // and rotates with the shape.
    if (p.type == type::Fill) {
        cmd.kind = DrawCommand::Fill;
        cmd.transform = transform;
        cmd.path = localPath;
        cmd.fillRule = p.fillRule;
        cmd.paint = paintFor(ab, ab.mutatorOf(paint), opacity, nullptr);
    } else {
        // A stroke with zero or negative thickness would draw nothing, so no command is emitted.
        if (p.thickness <= 0)
            return;
        cmd.kind = DrawCommand::Stroke;
        cmd.thickness = p.thickness;
        cmd.cap = p.cap;
        cmd.join = p.join;
        // When the transform affects the stroke, the local path is drawn under the shape transform
        // and the pen width scales with it. Otherwise the world path is drawn under the view
        // alone, so the width stays in view units and the gradient endpoints are moved into world
        // space.
        if (p.transformAffectsStroke) {
            cmd.transform = transform;
            cmd.path = localPath;
            cmd.paint = paintFor(ab, ab.mutatorOf(paint), opacity, nullptr);
        } else {
            cmd.transform = view;
            cmd.path = worldPath;
            cmd.paint = paintFor(ab, ab.mutatorOf(paint), opacity, &toWorld);
        }
    }
    out.push_back(std::move(cmd));
}

} // namespace

// `origin` puts the artboard's origin point at content (0, 0). For example, width 100 and originX
// 0.5 give x0 = -50 and a translation of +50, so the rectangle lands back on 0..100, which is the
// `bounds()` rectangle that `alignment` lays out.
std::vector<DrawCommand> drawList(const ArtboardInstance &ab, const Mat2D &view)
{
    std::vector<DrawCommand> out;
    const Component &self = ab.objects()[0];
    const double w = self.width, h = self.height;
    const Mat2D origin = view * Mat2D::translation(w * self.originX, h * self.originY);
    // The artboard's own rectangle in content coordinates (the origin point
    // is at (0, 0)): the clip and the background paints use it.
    const double x0 = -w * self.originX, y0 = -h * self.originY;
    const PathCommands rect = {{PathCommand::Move, {{x0, y0}, {}, {}}}, {PathCommand::Line, {{x0 + w, y0}, {}, {}}},
                               {PathCommand::Line, {{x0 + w, y0 + h}, {}, {}}}, {PathCommand::Line, {{x0, y0 + h}, {}, {}}},
                               {PathCommand::Close, {}}};
    if (self.clip) {
        DrawCommand clip;
        clip.kind = DrawCommand::Clip;
        clip.transform = origin;
        clip.path = rect;
        out.push_back(std::move(clip));
    }
    // The artboard rectangle is already in artboard coordinates, so `toWorld` is the identity. The
    // artboard's opacity and its blend mode serve as the defaults.
    for (int paint : ab.artboardPaints())
        addPaint(out, ab, paint, origin, rect, origin, rect, ab.renderOpacity(0), Mat2D{}, self.blendMode);
    const auto &shapes = ab.shapes();
    // Walking the shape list from the back draws the last shape first, so it ends up at the
    // bottom.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        const Component &shape = ab.objects()[it->shape];
        const double opacity = ab.renderOpacity(it->shape);
        // A shape is skipped when bit 0 of drawableFlags is set, when it is fully transparent,
        // when its blend mode is not accepted, or when it has no usable paints.
        if ((shape.drawableFlags & 1) || opacity <= 0 || !validBlendMode(shape.blendMode) || it->paints.empty())
            continue;
        const Mat2D &world = ab.worldTransform(it->shape);
        Mat2D inverse;
        // A singular world matrix (for example, a zero scale) cannot bring the path geometry into
        // shape space, so the shape is skipped.
        if (!world.invert(inverse))
            continue;
        PathCommands local, worldPath;
        // Each path's geometry is in the path's own space. Multiplying by the inverse of the
        // shape's world matrix after the path's world matrix gives shape space for fills and
        // scaling strokes, and the path's world matrix alone gives the world path for non-scaling
        // strokes. The sub-paths are concatenated.
        for (int path : it->paths) {
            const PathCommands geometry = ab.pathGeometry(path);
            const PathCommands inShape = transformed(geometry, inverse * ab.worldTransform(path));
            local.insert(local.end(), inShape.begin(), inShape.end());
            const PathCommands inWorld = transformed(geometry, ab.worldTransform(path));
            worldPath.insert(worldPath.end(), inWorld.begin(), inWorld.end());
        }
        for (int paint : it->paints)
            addPaint(out, ab, paint, origin * world, local, origin, worldPath, opacity, world, shape.blendMode);
    }
    return out;
}

// Any mode without a case, including 3, is reported as source-over.
const char *blendModeName(std::uint32_t mode)
{
    switch (mode) {
    case 14: return "screen";
    case 15: return "overlay";
    case 16: return "darken";
    case 17: return "lighten";
    case 18: return "color-dodge";
    case 19: return "color-burn";
    case 20: return "hard-light";
    case 21: return "soft-light";
    case 22: return "difference";
    case 23: return "exclusion";
    case 24: return "multiply";
    case 25: return "hue";
    case 26: return "saturation";
    case 27: return "color";
    case 28: return "luminosity";
    default: return "source-over";
    }
}

// Fill rule 1 gives even-odd filling, and any other value gives non-zero (winding) filling.
QPainterPath toPainterPath(const PathCommands &path, std::uint32_t fillRule)
{
    QPainterPath p;
    p.setFillRule(fillRule == 1 ? Qt::OddEvenFill : Qt::WindingFill);
    for (const PathCommand &c : path) {
        switch (c.verb) {
        case PathCommand::Move: p.moveTo(c.p[0]); break;
        case PathCommand::Line: p.lineTo(c.p[0]); break;
        case PathCommand::Cubic: p.cubicTo(c.p[0], c.p[1], c.p[2]); break;
        case PathCommand::Close: p.closeSubpath(); break;
        }
    }
    return p;
}

namespace {

// QTransform takes (m11, m12, m21, m22, dx, dy), which lines up with Mat2D's a, b, c, d, tx, ty
// under Qt's row-vector convention.
QTransform toQt(const Mat2D &m)
{
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

QBrush brushFor(const PaintSpec &paintSpec)
{
    if (paintSpec.kind == PaintSpec::Solid)
        return QBrush(QColor::fromRgba(paintSpec.color));
    QGradientStops stops;
    for (const auto &[pos, color] : paintSpec.stops)
        stops.append({pos, QColor::fromRgba(color)});
    if (paintSpec.kind == PaintSpec::Linear) {
        QLinearGradient g(paintSpec.start, paintSpec.end);
        g.setStops(stops);
        return QBrush(g);
    }
    const QPointF d = paintSpec.end - paintSpec.start;
    // A radial gradient is centred on `start`, and its radius is the distance from `start` to
    // `end`.
    QRadialGradient g(paintSpec.start, std::hypot(d.x(), d.y()));
    g.setStops(stops);
    return QBrush(g);
}

// Hue, saturation, colour and luminosity have no QPainter mode and draw over.
QPainter::CompositionMode compositionFor(std::uint32_t mode)
{
    switch (mode) {
    case 14: return QPainter::CompositionMode_Screen;
    case 15: return QPainter::CompositionMode_Overlay;
    case 16: return QPainter::CompositionMode_Darken;
    case 17: return QPainter::CompositionMode_Lighten;
    case 18: return QPainter::CompositionMode_ColorDodge;
    case 19: return QPainter::CompositionMode_ColorBurn;
    case 20: return QPainter::CompositionMode_HardLight;
    case 21: return QPainter::CompositionMode_SoftLight;
    case 22: return QPainter::CompositionMode_Difference;
    case 23: return QPainter::CompositionMode_Exclusion;
    case 24: return QPainter::CompositionMode_Multiply;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Recognises the five-command Move, corner, corner, corner, Close shape that `drawList` builds for
// the artboard rectangle, with p[2] as the corner opposite p[0], so the clip can use the cheaper
// `setClipRect`.
bool isAxisRect(const PathCommands &p, QRectF &rect)
{
    if (p.size() != 5 || p[0].verb != PathCommand::Move || p[4].verb != PathCommand::Close)
        return false;
    const QPointF a = p[0].p[0], c = p[2].p[0];
    if (p[1].p[0] != QPointF(c.x(), a.y()) || p[3].p[0] != QPointF(a.x(), c.y()))
        return false;
    rect = QRectF(a, c).normalized();
    return true;
}

} // namespace

// Each command's transform is applied before the transform the painter already had, which keeps
// the caller's placement. Clips intersect and stay in force for every later command in the same
// call, and `save`/`restore` hand the painter back as it came.
void paintCommands(QPainter &painter, const std::vector<DrawCommand> &commands)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QTransform base = painter.transform();
    for (const DrawCommand &cmd : commands) {
        painter.setTransform(toQt(cmd.transform) * base);
        // Clip commands carry no blend mode, so they leave the composition mode unchanged.
        if (cmd.kind != DrawCommand::Clip)
            painter.setCompositionMode(compositionFor(cmd.blendMode));
        switch (cmd.kind) {
        case DrawCommand::Clip: {
            QRectF r;
            if (isAxisRect(cmd.path, r))
                painter.setClipRect(r, Qt::IntersectClip);
            else
                painter.setClipPath(toPainterPath(cmd.path), Qt::IntersectClip);
            break;
        }
        case DrawCommand::Fill:
            painter.fillPath(toPainterPath(cmd.path, cmd.fillRule), brushFor(cmd.paint));
            break;
        case DrawCommand::Stroke: {
            QPen pen(brushFor(cmd.paint), cmd.thickness);
            // Cap 1 is round, 2 is square and any other value is flat. Join 1 is round, 2 is bevel
            // and any other value is miter, with a miter limit of 5.
            pen.setCapStyle(cmd.cap == 1 ? Qt::RoundCap : cmd.cap == 2 ? Qt::SquareCap : Qt::FlatCap);
            pen.setJoinStyle(cmd.join == 1 ? Qt::RoundJoin : cmd.join == 2 ? Qt::BevelJoin : Qt::MiterJoin);
            pen.setMiterLimit(5);
            painter.strokePath(toPainterPath(cmd.path), pen);
            break;
        }
        }
    }
    painter.restore();
}

// A single uncached draw: it builds the view for `box`, builds the list and paints it.
void render(QPainter &painter, const ArtboardInstance &artboard, const QRectF &box, FitMode fit)
{
    paintCommands(painter, drawList(artboard, alignment(fit, box, artboard.bounds())));
}

} // namespace platform::riv

namespace platform::riv {

// `same` is the length of the prefix this frame shares with the previous one. The cache counts as
// valid only while the image size and device pixel ratio match and the cached commands are still a
// prefix of this frame. For example, with 10 commands, 7 unchanged and 4 cached, the cache is
// repainted with the first 7.
void FrameRenderer::render(QImage &target, const ArtboardInstance &artboard, const QRectF &box, FitMode fit)
{
    std::vector<DrawCommand> commands = drawList(artboard, alignment(fit, box, artboard.bounds()));
    // The longest run of bottom draws that is the same as in the last frame.
    std::size_t same = 0;
    while (same < commands.size() && same < _last.size() && commands[same] == _last[same])
        ++same;
    const bool keptStillValid = _keptImage.size() == target.size() && _keptImage.devicePixelRatio() == target.devicePixelRatio() &&
                                _kept.size() <= commands.size() && std::equal(_kept.begin(), _kept.end(), commands.begin());
    // Worth keeping only when something above changes and there is real
    // drawing below it.
    if ((!keptStillValid || same > _kept.size()) && same > 1 && same < commands.size()) {
        _kept.assign(commands.begin(), commands.begin() + std::ptrdiff_t(same));
        _keptImage = QImage(target.size(), QImage::Format_ARGB32_Premultiplied);
        _keptImage.setDevicePixelRatio(target.devicePixelRatio());
        _keptImage.fill(Qt::transparent);
        QPainter p(&_keptImage);
        paintCommands(p, _kept);
    } else if (!keptStillValid) {
        _kept.clear();
        _keptImage = QImage();
    }
    _reused = _kept.size();
    // When the pixel format and row stride match, the cached pixels are copied directly. Otherwise
    // the cache is drawn with Source composition onto a cleared target, so its transparent areas
    // stay transparent.
    if (_reused > 0 && target.format() == _keptImage.format() && target.bytesPerLine() == _keptImage.bytesPerLine()) {
        std::memcpy(target.bits(), _keptImage.constBits(), std::size_t(target.sizeInBytes()));
    } else if (_reused > 0) {
        target.fill(Qt::transparent);
        QPainter copy(&target);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(QPointF(0, 0), _keptImage);
    } else {
        target.fill(Qt::transparent);
    }
    QPainter p(&target);
    // Clips among the kept draws still apply to what is drawn above them.
    std::vector<DrawCommand> rest;
    // Each `paintCommands` call restores the painter when it ends, so the clips inside the cached
    // run would be lost unless they are played again first.
    for (std::size_t i = 0; i < _reused; ++i)
        if (commands[i].kind == DrawCommand::Clip)
            rest.push_back(commands[i]);
    rest.insert(rest.end(), commands.begin() + std::ptrdiff_t(_reused), commands.end());
    paintCommands(p, rest);
    // Kept as the reference for the prefix comparison in the next frame.
    _last = std::move(commands);
}

} // namespace platform::riv
