#pragma once

#include "riv_runtime.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <vector>

class QPainter;

namespace platform::riv {

// How an artboard is laid into a box (always centred).
enum class FitMode { Fill, Contain, Cover, None };

// The view matrix that lays `content` into `frame`.
Mat2D alignment(FitMode fit, const QRectF &frame, const QRectF &content);

struct PaintSpec
{
    enum Kind { Solid, Linear, Radial };
    Kind kind = Solid;
    std::uint32_t color = 0;  // Solid: 0xAARRGGBB with the shape's opacity applied
    QPointF start, end;       // gradients, in the command's coordinates
    std::vector<std::pair<double, std::uint32_t>> stops;  // sorted, clamped to [0, 1]
    bool operator==(const PaintSpec &) const = default;
};

// One drawing step: a clip, a fill or a stroke of a path given in the
// coordinates that `transform` maps to the device.
struct DrawCommand
{
    enum Kind { Clip, Fill, Stroke };
    Kind kind = Fill;
    Mat2D transform;
    PathCommands path;
    std::uint32_t fillRule = 0;  // 0 nonZero, 1 evenOdd
    PaintSpec paint;
    double thickness = 1;
    std::uint32_t cap = 0, join = 0;
    std::uint32_t blendMode = 3;  // the format's blend mode: 3 source-over, 14-24 the separable modes
    bool operator==(const DrawCommand &) const = default;
};

// The Canvas 2D name of a blend mode ("source-over", "multiply"...).
const char *blendModeName(std::uint32_t mode);

// Everything drawing `artboard` under `view` does, in order: the artboard
// clip, the artboard's own paints, then the drawables from the last-written
// one (bottom) to the first (top), each shape's paints in file order.
std::vector<DrawCommand> drawList(const ArtboardInstance &artboard, const Mat2D &view);

QPainterPath toPainterPath(const PathCommands &path, std::uint32_t fillRule = 0);

// Draws the commands with antialiasing.
void paintCommands(QPainter &painter, const std::vector<DrawCommand> &commands);

// Draws `artboard` into `box` with `fit`.
void render(QPainter &painter, const ArtboardInstance &artboard, const QRectF &box, FitMode fit);

// Renders frame after frame into an image, keeping the pixels of the bottom
// draws that did not change since the previous frame (a wheel's bezel and rim
// while the wheel turns above them). The result is the same as drawing every
// command into a cleared image.
class FrameRenderer
{
public:
    // Clears `target` and draws `artboard` into `box` (in the target's
    // logical coordinates).
    void render(QImage &target, const ArtboardInstance &artboard, const QRectF &box, FitMode fit);
    // Number of bottom draws taken from the kept pixels in the last frame.
    std::size_t reusedDraws() const { return _reused; }

private:
    std::vector<DrawCommand> _last;    // the previous frame's commands
    std::vector<DrawCommand> _kept;    // the commands whose pixels _keptImage holds
    QImage _keptImage;
    std::size_t _reused = 0;
};

} // namespace platform::riv
