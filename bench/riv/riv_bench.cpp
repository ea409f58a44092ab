// One frame of a spinning wheel: the state machine advances by 1/60 s and the
// artboard is drawn, antialiased, into a 600x600 image. Goal: 1 ms median for
// a 60-object wheel. Run: build/bench/riv/bench_riv
#include "game_art.h"
#include "platform/riv/riv_builder.h"
#include "platform/riv/riv_renderer.h"
#include "platform/riv/riv_runtime.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <memory>

using namespace platform::riv;

namespace {

// A plain ten-number wheel of about 60 objects, spinning through a state
// machine like the game's.
RivFile sixtyObjectWheel()
{
    // Built through ArtboardBuilder: a pointer, a hub, a "number_wheel" node with ten cells under
    // it, a gradient rim and a bezel. Then it adds one looping 600-frame animation keyed on that
    // node and a state machine that enters it.
    RivFile file;
    ArtboardBuilder b(file, QStringLiteral("wheel"), 500, 500);
    const int pointer = b.shape(0, QStringLiteral("pointer"), 250, 20);
    b.polygon(pointer, {{-15, -5}, {15, -5}, {0, 30}}, true);
    b.fill(pointer, 0xFFFFD700u);
    const int hub = b.shape(0, QStringLiteral("hub"), 250, 250);
    b.ellipse(hub, 80, 80);
    b.fill(hub, 0xFF0B5A2Cu);
    const int wheel = b.node(0, QStringLiteral("number_wheel"), 250, 250);
    for (int n = 0; n < 10; ++n) {
        // The cells are 2π/10 apart on a radius of 170 around the wheel node, each also given its
        // angle. Cell 0 sits at (0, -170) and cell 1 at about (99.9, -137.5).
        const double a = n * 2 * M_PI / 10;
        const int cell = b.shape(wheel, QStringLiteral("cell_%1").arg(n), float(170 * std::sin(a)), float(-170 * std::cos(a)), float(a));
        b.rectangle(cell, 80, 90, 10);
        // Odd and even cells alternate between two fills.
        b.fill(cell, n % 2 ? 0xFF0A1F14u : 0xFF14934Au);
    }
    const int rim = b.shape(0, QStringLiteral("rim"), 250, 250);
    b.ellipse(rim, 460, 460);
    b.linearGradient(rim, {-230, -230}, {230, 230}, {{0.0f, 0xFFFFF0B0u}, {0.5f, 0xFFB8860Bu}, {1.0f, 0xFFFFE58Au}}, 18);
    const int bezel = b.shape(0, QStringLiteral("bezel"), 250, 250);
    b.ellipse(bezel, 496, 496);
    b.fill(bezel, 0xFF06170Du);
    const int ease = b.cubicEase(0.1f, 0.6f, 0.2f, 1.0f);
    LinearAnimation &spin = b.animation(QStringLiteral("spin"), 600, Loop::Loop);
    // The same value on the wheel node is keyed at frame 0 (0, with the ease) and at frame 600
    // (10π).
    ArtboardBuilder::key(spin, wheel, 15, 0, 0, 2, std::uint32_t(ease));
    ArtboardBuilder::key(spin, wheel, 15, 600, float(10 * M_PI));
    StateMachine m;
    m.name = QStringLiteral("wheelmachine");
    // The states are pushed in the order entry, any, exit, spinning, so spinning is index 3, the
    // target of the entry's only transition. animationId 0 is spin, the only animation added.
    LayerState entry, any, exit, spinning;
    entry.type = type::EntryState;
    any.type = type::AnyState;
    exit.type = type::ExitState;
    spinning.type = type::AnimationState;
    spinning.animationId = 0;
    Transition start;
    start.stateToId = 3;
    entry.transitions.push_back(start);
    m.layers.push_back(Layer{QStringLiteral("wheel"), {entry, any, exit, spinning}});
    b.artboard().stateMachines.push_back(m);
    return file;
}

// One frame as the widget makes it: advance, then render into the frame
// image through the FrameRenderer (which keeps the unchanged bottom draws);
// `everything` draws every command afresh instead.
void frames(benchmark::State &state, std::shared_ptr<const RivFile> file, const char *setInput, double value, bool everything = false)
{
    // advance(0) and the optional number input happen once, untimed; each iteration then times one
    // 1/60 s advance plus one draw into the same 600x600 image.
    ArtboardInstance ab(file);
    StateMachineInstance sm(&ab.model().stateMachines.front(), &ab);
    sm.advance(0);
    if (setInput)
        sm.setNumber(sm.numberInput(QString::fromUtf8(setInput)), value);
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    FrameRenderer renderer;
    for (auto _ : state) {
        sm.advance(1.0 / 60);
        if (everything) {
            // In this mode the image is zeroed and drawn with a fresh QPainter every frame, so
            // nothing carries over between frames; the painter ends at the end of the branch.
            std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));
            QPainter p(&image);
            render(p, ab, QRectF(0, 0, 600, 600), FitMode::Fill);
        } else {
            renderer.render(image, ab, QRectF(0, 0, 600, 600), FitMode::Fill);
        }
        // Marking the pixels as used keeps the drawing from being optimised away.
        benchmark::DoNotOptimize(image.constBits());
    }
    // After timing, objects whose type is not None are counted and reported as the "objects"
    // counter.
    std::size_t live = 0;
    for (const Component &c : ab.model().objects)
        live += c.type != type::None;
    state.counters["objects"] = double(live);
}

void BM_SixtyObjectWheelFrame(benchmark::State &state)
{
    frames(state, std::make_shared<const RivFile>(sixtyObjectWheel()), nullptr, 0);
}

void BM_SixtyObjectWheelFrameDrawingEverything(benchmark::State &state)
{
    frames(state, std::make_shared<const RivFile>(sixtyObjectWheel()), nullptr, 0, true);
}

void BM_GameWheelSpinFrame(benchmark::State &state)
{
    // The game's wheel, with its "Number" input set to 7 before the timed frames.
    frames(state, std::make_shared<const RivFile>(riv_assets::wheelFile()), "Number", 7);
}

} // namespace

// Each benchmark reports, in microseconds, only the aggregates over five repetitions.
BENCHMARK(BM_SixtyObjectWheelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SixtyObjectWheelFrameDrawingEverything)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GameWheelSpinFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);


namespace {
void BM_SixtyObjectWheelAdvanceOnly(benchmark::State &state)
{
    auto file = std::make_shared<const RivFile>(sixtyObjectWheel());
    ArtboardInstance ab(file);
    StateMachineInstance sm(&ab.model().stateMachines.front(), &ab);
    sm.advance(0);
    // The view is computed once. Each iteration times the advance and building the draw list,
    // without rasterising.
    const Mat2D view = alignment(FitMode::Fill, QRectF(0, 0, 600, 600), ab.bounds());
    for (auto _ : state) {
        sm.advance(1.0 / 60);
        benchmark::DoNotOptimize(drawList(ab, view));
    }
}
void BM_ClearImage(benchmark::State &state)
{
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clearing a 600x600 image alone, as a reference for the frame figures.
        image.fill(Qt::transparent);
        benchmark::DoNotOptimize(image.constBits());
    }
}
} // namespace
BENCHMARK(BM_SixtyObjectWheelAdvanceOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearImage)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
