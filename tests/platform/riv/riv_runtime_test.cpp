// Playing decoded files: animation timing and loop modes, easing, state
// machine inputs, and the wheel's rules.
#include "platform/riv/feature_files.h"

#include "game_art.h"
#include "platform/riv/riv_builder.h"
#include "platform/riv/riv_renderer.h"
#include "platform/riv/riv_runtime.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace platform::riv;

namespace {

// ArtboardInstance takes shared ownership of the file, so each test wraps its model in a shared
// const pointer.
std::shared_ptr<const RivFile> shared(RivFile f)
{
    return std::make_shared<const RivFile>(std::move(f));
}

// Folds an angle into [0, 2π) and maps values within 1e-4 of 2π to 0, so angles a whole turn
// apart, or a rounding step short of one, compare equal; −8π/5 becomes 2π/5.
double normalized(double a)
{
    const double twoPi = 2 * std::numbers::pi;
    a = std::fmod(a, twoPi);
    if (a < 0)
        a += twoPi;
    return a > twoPi - 1e-4 ? 0 : a;
}

} // namespace

TEST(RivRuntime, CubicEaseMatchesTheCssCurve)
{
    // These control points are the CSS ease-in-out curve; it is symmetric about the middle, so 0.5
    // maps to 0.5, and at 0.25 it gives about 0.1292.
    const CubicEase ease(0.42, 0, 0.58, 1);
    EXPECT_NEAR(ease.transform(0.25), 0.1292, 1e-4);
    EXPECT_NEAR(ease.transform(0.5), 0.5, 1e-6);
    EXPECT_NEAR(ease.transform(0), 0, 1e-6);
    EXPECT_NEAR(ease.transform(1), 1, 1e-6);
    // Control points on the diagonal make the curve the identity.
    const CubicEase linear(0, 0, 1, 1);
    EXPECT_NEAR(linear.transform(0.3), 0.3, 1e-6);
}

TEST(RivRuntime, LoopModesWrapBounceAndStop)
{
    auto file = shared(rivtest::animationFile());
    ArtboardInstance ab(file);
    // 0: ping-pong over 0.5 s.
    LinearAnimationInstance pingpong(&ab.model().animations[0], &ab);
    // Steps of 0.125 rise to the 0.5 end on the fourth step, reflect down to 0 on the eighth and
    // climb again on the ninth, so both ends bounce.
    const double expected[] = {0.125, 0.25, 0.375, 0.5, 0.375, 0.25, 0.125, 0.0, 0.125};
    for (double t : expected) {
        EXPECT_TRUE(pingpong.advance(0.125));
        EXPECT_NEAR(pingpong.time(), t, 1e-9);
    }
    // 1: one-shot over 40 frames stops at its end and reports the overshoot.
    LinearAnimationInstance hold(&ab.model().animations[1], &ab);
    EXPECT_TRUE(hold.advance(0.5));
    // The second half second runs past the end: time stops at 40/60 ≈ 0.667 s, advance reports
    // false, and the 1 − 0.667 ≈ 0.333 s beyond the end is kept as spilled time.
    EXPECT_FALSE(hold.advance(0.5));
    EXPECT_NEAR(hold.time(), 40.0 / 60, 1e-9);
    EXPECT_NEAR(hold.spilledTime(), 1.0 - 40.0 / 60, 1e-9);
    hold.apply();
    ab.update();
    EXPECT_FLOAT_EQ(ab.objects()[std::size_t(ab.find(QStringLiteral("dot")))].scaleX, 3);
    // Hold keys keep the left value until the next key.
    hold.applyAt(0.4, 1);
    EXPECT_FLOAT_EQ(ab.objects()[std::size_t(ab.find(QStringLiteral("dot")))].scaleX, 2);
    // 2: a loop inside the work area (frames 10 to 40) at half speed.
    LinearAnimationInstance eased(&ab.model().animations[2], &ab);
    // A work area starts playback at its first frame, 10/60 s, rather than at 0.
    EXPECT_NEAR(eased.time(), 10.0 / 60, 1e-9);
    eased.advance(1.0);  // half a second of animation time: 10 + 30 frames wraps to 10
    EXPECT_NEAR(eased.time(), 10.0 / 60, 1e-9);
    eased.advance(0.5);
    // Half a second at speed 0.5 is 0.25 s, 15 frames, so the time goes from frame 10 to frame 25.
    EXPECT_NEAR(eased.time(), 25.0 / 60, 1e-9);
}

// A lookup returns an index only when the name and the kind both match, otherwise −1; setters
// refuse −1, an index past the inputs, and an input of another kind.
TEST(RivRuntime, InputsAreFoundByNameAndKind)
{
    auto file = shared(rivtest::machineFile());
    ArtboardInstance ab(file);
    StateMachineInstance sm(&ab.model().stateMachines[0], &ab);
    EXPECT_EQ(sm.numberInput(QStringLiteral("level")), 0);
    EXPECT_EQ(sm.boolInput(QStringLiteral("on")), 1);
    EXPECT_EQ(sm.triggerInput(QStringLiteral("go")), 2);
    EXPECT_EQ(sm.numberInput(QStringLiteral("on")), -1) << "a bool is not a number input";
    EXPECT_EQ(sm.numberInput(QStringLiteral("missing")), -1);
    EXPECT_FALSE(sm.setNumber(-1, 3));
    EXPECT_FALSE(sm.setNumber(1, 3));
    EXPECT_FALSE(sm.setBool(0, true));
    EXPECT_FALSE(sm.fire(7));
    EXPECT_TRUE(sm.setNumber(0, 42.5));
    EXPECT_DOUBLE_EQ(sm.number(0), 42.5);
}

TEST(RivRuntime, TriggerFiresOnceAndReturnsAfterExitTime)
{
    auto file = shared(rivtest::machineFile());
    ArtboardInstance ab(file);
    StateMachineInstance sm(&ab.model().stateMachines[0], &ab);
    sm.advance(0);
    // The first advance leaves the entry state for idle, state 3.
    EXPECT_EQ(sm.currentState(0), 3);  // idle
    sm.fire(sm.triggerInput(QStringLiteral("go")));
    sm.advance(0.1);
    EXPECT_EQ(sm.currentState(0), 5);  // the one-shot
    EXPECT_FALSE(sm.triggerFired(2)) << "a trigger is used up by the advance";
    sm.advance(0.3);
    // About 0.4 s has passed in the one-shot, short of its 500 ms exit time; the next 0.2 s passes
    // it and the machine returns to idle.
    EXPECT_EQ(sm.currentState(0), 5) << "exit time 500 ms not reached";
    sm.advance(0.2);
    EXPECT_EQ(sm.currentState(0), 3);
}

TEST(RivRuntime, WheelStartsAtTheFileValuesAndSettles)
{
    auto file = shared(riv_assets::wheelFile());
    ArtboardInstance ab(file);
    StateMachineInstance sm(&ab.model().stateMachines[0], &ab);
    const int wheel = ab.find(QStringLiteral("number_wheel"));
    const int ring = ab.find(QStringLiteral("multiplier"));
    ASSERT_GT(wheel, 0);
    ASSERT_GT(ring, 0);
    sm.advance(0);
    // The rotation the file starts with is −5π/5 = −π, which normalizes to π.
    EXPECT_NEAR(normalized(ab.objects()[wheel].rotation), normalized(-5 * std::numbers::pi / 5), 1e-5) << "15 shows 5";
    // Up to three frames let the machine settle; after that it must report nothing left to
    // advance.
    for (int frame = 0; frame < 3 && sm.needsAdvance(); ++frame)
        sm.advance(1.0 / 60);
    EXPECT_FALSE(sm.needsAdvance()) << "at rest nothing moves";

    sm.setNumber(sm.numberInput(QStringLiteral("Number")), 8);
    EXPECT_TRUE(sm.needsAdvance());
    double elapsed = 0;
    // Runs frames until advance reports nothing moving, capped at 10 s so a wheel that never
    // settles cannot hang the test.
    while (sm.advance(1.0 / 60) && elapsed < 10)
        elapsed += 1.0 / 60;
    EXPECT_NEAR(elapsed, 4.5, 0.05) << "the spin lasts 4.5 s";
    EXPECT_NEAR(normalized(ab.objects()[wheel].rotation), normalized(-8 * std::numbers::pi / 5), 1e-4);

    // The result arrives again as 18: the wheel stays where it is.
    const float before = ab.objects()[wheel].rotation;
    // The two targets differ by exactly one turn: 18 gives −18π/5 = −8π/5 − 2π, so the wheel
    // already shows it and does not move.
    sm.setNumber(sm.numberInput(QStringLiteral("Number")), 18);
    sm.advance(1.0 / 60);
    EXPECT_NEAR(normalized(ab.objects()[wheel].rotation), normalized(before), 1e-4);
}

TEST(RivRuntime, RendersIntoAnyBoxWithEveryFit)
{
    auto file = shared(riv_assets::betOkFile());
    ArtboardInstance ab(file);
    const QRectF bounds = ab.bounds();
    // Fill stretches the artboard's corners onto the box's corners.
    const Mat2D fill = alignment(FitMode::Fill, QRectF(10, 20, 540, 65), bounds);
    EXPECT_NEAR(fill.map(bounds.topLeft()).x(), 10, 1e-9);
    // The box runs from y 20 to 20 + 65 = 85, so the artboard's bottom edge lands at 85.
    EXPECT_NEAR(fill.map(bounds.bottomRight()).y(), 85, 1e-9);
    // Contain keeps the aspect ratio and centres.
    const Mat2D contain = alignment(FitMode::Contain, QRectF(0, 0, 200, 200), QRectF(0, 0, 100, 80));
    // Fitting 100x80 into 200x200 scales by min(2, 2.5) = 2, giving 200x160, and centring offsets
    // y by (200 − 160) / 2 = 20.
    EXPECT_EQ(contain, (Mat2D{2, 0, 0, 2, 0, 20}));

    QImage image(270, 130, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    render(p, ab, QRectF(0, 0, 270, 130), FitMode::Fill);
    p.end();
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "the corner stays clear";
    const QRgb centre = image.pixel(135, 80);
    EXPECT_EQ(qAlpha(centre), 255);
    // The centre must be opaque with red more than 60 above blue, while the corner stays clear.
    EXPECT_GT(qRed(centre), qBlue(centre) + 60) << "gold in the middle";
}

TEST(RivRuntime, RandomStatesPickByWeight)
{
    RivFile file;
    ArtboardBuilder b(file, QStringLiteral("ab"), 10, 10);
    b.node(0, QStringLiteral("n"));
    b.animation(QStringLiteral("a"), 10, Loop::Loop);
    StateMachine m;
    m.name = QStringLiteral("m");
    LayerState entry, any, exit, left, middle, right;
    entry.type = type::EntryState;
    entry.flags = layer_state_flags::Random;
    any.type = type::AnyState;
    exit.type = type::ExitState;
    for (LayerState *s : {&left, &middle, &right}) {
        s->type = type::AnimationState;
        s->animationId = 0;
    }
    // Weights 1, 0 and 3 over states 3, 4 and 5: about 100 and 300 picks out of 400 seeds are
    // expected, and the thresholds of 60 and 240 leave room for chance.
    for (auto [target, weight] : {std::pair{3u, 1u}, {4u, 0u}, {5u, 3u}}) {
        Transition t;
        t.stateToId = target;
        t.randomWeight = weight;
        entry.transitions.push_back(t);
    }
    // States are identified by their position in this list, entry 0 to right 5, which is what the
    // targets 3, 4 and 5 refer to.
    m.layers.push_back(Layer{QStringLiteral("l"), {entry, any, exit, left, middle, right}});
    b.artboard().stateMachines.push_back(m);
    auto shared = std::make_shared<const RivFile>(std::move(file));
    ArtboardInstance ab(shared);
    int counts[6] = {};
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        // A fresh instance for each seed makes each count the first pick from that seed.
        StateMachineInstance sm(&ab.model().stateMachines[0], &ab);
        sm.setRandomSeed(seed);
        sm.advance(0);
        ++counts[sm.currentState(0)];
    }
    EXPECT_EQ(counts[4], 0) << "weight 0 is never picked";
    EXPECT_GT(counts[3], 60);
    EXPECT_GT(counts[5], 240);
    EXPECT_EQ(counts[3] + counts[5], 400);
}

TEST(RivRuntime, FrameRendererKeepsUnchangedDrawsAndGivesTheSamePixels)
{
    auto file = shared(riv_assets::wheelFile());
    ArtboardInstance ab(file);
    StateMachineInstance sm(&ab.model().stateMachines[0], &ab);
    sm.advance(0);
    sm.setNumber(sm.numberInput(QStringLiteral("Number")), 6);
    FrameRenderer renderer;
    QImage kept(300, 260, QImage::Format_ARGB32_Premultiplied);
    QImage direct(300, 260, QImage::Format_ARGB32_Premultiplied);
    std::size_t reusedWhileSpinning = 0;
    for (int frame = 0; frame < 12; ++frame) {
        // Frame 6 advances by 0, so nothing moves between it and frame 5.
        sm.advance(frame == 6 ? 0 : 1.0 / 30);  // one frame with no change at all
        renderer.render(kept, ab, QRectF(0, 0, 300, 260), FitMode::Fill);
        direct.fill(Qt::transparent);
        QPainter p(&direct);
        render(p, ab, QRectF(0, 0, 300, 260), FitMode::Fill);
        p.end();
        ASSERT_EQ(kept, direct) << "frame " << frame;
        // The first frame and the still frame are left out, so the maximum reflects frames where
        // the wheel was turning.
        if (frame > 0 && frame != 6)
            reusedWhileSpinning = std::max(reusedWhileSpinning, renderer.reusedDraws());
    }
    EXPECT_GE(reusedWhileSpinning, 4u) << "the bezel, rim and studs below the turning wheel are kept";

    // A new size draws everything again.
    QImage bigger(320, 260, QImage::Format_ARGB32_Premultiplied);
    renderer.render(bigger, ab, QRectF(0, 0, 320, 260), FitMode::Fill);
    // A target of a different size draws everything again, so no draws are reused.
    EXPECT_EQ(renderer.reusedDraws(), 0u);
}
