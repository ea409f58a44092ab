#include "game_art.h"

#include "platform/riv/riv_builder.h"

#include <cmath>

// Wheel rules (what the state machine "wheelmachine" does with its inputs):
//
//  - "Number" 0 to 9 spins the number wheel for 4.5 seconds; it lands with that
//    number under the fixed pointer at the top. A spin starts with the 0 under
//    the pointer.
//  - "Number" 10 to 19 shows the number N - 10 at rest at once (the last
//    result; the file and the game both start with 15, showing 5). Values
//    above 19 show 9; other values leave the wheel where it is.
//  - "Slider" drives the multiplier ring the same way: 1 to 4 spins the ring
//    for 4 seconds onto 1x to 4x; 10 to 99 shows the value's last digit at
//    rest (11 and 31 show 1x, 32 shows 2x). The ring has eight sectors, 1x to
//    4x twice, so every last digit d has a place: the sector d - 1 (modulo 8).
//
// Built only from parts the format's runtime plays the same everywhere:
//  - each layer's rest state is a 1D blend on its input with the Reset flag,
//    between two one-keyframe animations (the angles of the digits 0 and 9),
//    which gives an exact linear map from the value to the angle;
//  - each spin is an animation state with one eased keyframe pair, entered from
//    the Any state when the input equals its value; a transition to the rest
//    state fires from the Any state when the input is 10 or more. A transition
//    never re-enters the state it is in, so a spin plays to its end.

namespace riv_assets {

using namespace platform::riv;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Property keys that the art animates.
constexpr std::uint16_t kRotation = 15, kScaleX = 16, kScaleY = 17, kOpacity = 18, kX = 13, kColor = 37;

QPointF polar(double radius, double angle)
{
    // Angle 0 points up, positive turns clockwise (y grows downward).
    return QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

// The segments of a seven-segment digit `digit` (0-9) in a box of w x h
// centred on the origin, as stroked open paths under `shape`.
void sevenSegment(ArtboardBuilder &b, int shape, int digit, double w, double h)
{
    static const char *lit[10] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
    const double l = -w / 2, r = w / 2, t = -h / 2, m = 0, bo = h / 2;
    const double g = std::min(w, h) * 0.08;  // gap at the joints
    for (const char *s = lit[digit]; *s; ++s) {
        QPointF p1, p2;
        switch (*s) {
        case 'a': p1 = {l + g, t}; p2 = {r - g, t}; break;
        case 'b': p1 = {r, t + g}; p2 = {r, m - g}; break;
        case 'c': p1 = {r, m + g}; p2 = {r, bo - g}; break;
        case 'd': p1 = {l + g, bo}; p2 = {r - g, bo}; break;
        case 'e': p1 = {l, m + g}; p2 = {l, bo - g}; break;
        case 'f': p1 = {l, t + g}; p2 = {l, m - g}; break;
        case 'g': p1 = {l + g, m}; p2 = {r - g, m}; break;
        default: break;
        }
        b.polygon(shape, {p1, p2}, false);
    }
}

// An "x" sign of size s centred at (cx, cy).
void timesSign(ArtboardBuilder &b, int shape, double cx, double cy, double s)
{
    b.polygon(shape, {{cx - s / 2, cy - s / 2}, {cx + s / 2, cy + s / 2}}, false);
    b.polygon(shape, {{cx + s / 2, cy - s / 2}, {cx - s / 2, cy + s / 2}}, false);
}

// A ring sector from angle a0 to a1 between radii r0 < r1, with exact cubic arcs.
void sector(ArtboardBuilder &b, int shape, double a0, double a1, double r0, double r1)
{
    const double sweep = a1 - a0;
    const double k = 4.0 / 3.0 * std::tan(sweep / 4.0);
    const int path = b.pointsPath(shape, true);
    const float outer = float(k * r1), inner = float(k * r0);
    // Tangent of a clockwise arc at angle a is (cos a, sin a).
    b.cubicVertex(path, polar(r1, a0), float(a0 + kPi), 0, float(a0), outer);
    b.cubicVertex(path, polar(r1, a1), float(a1 + kPi), outer, float(a1), 0);
    b.cubicVertex(path, polar(r0, a1), float(a1), 0, float(a1 + kPi), inner);
    b.cubicVertex(path, polar(r0, a0), float(a0), inner, float(a0), 0);
}

// The dividing lines and the coloured cells of a ring of `count` sectors
// between radii r0 < r1: one shape for every line (two circles and a spoke
// between each pair of cells), then one shape per cell, alternating colours.
void ringCells(ArtboardBuilder &b, int parent, const QString &linesName, const QString &cellName, int count,
               double r0, double r1, float lineWidth, std::uint32_t oddColour, std::uint32_t evenColour)
{
    const double step = 2 * kPi / count;
    const int lines = b.shape(parent, linesName);
    for (int i = 0; i < count; ++i)
        b.polygon(lines, {polar(r0, i * step + step / 2), polar(r1, i * step + step / 2)}, false);
    b.ellipse(lines, float(2 * r1), float(2 * r1));
    b.ellipse(lines, float(2 * r0), float(2 * r0));
    b.stroke(lines, 0xFFD4AF37u, lineWidth);
    for (int i = 0; i < count; ++i) {
        const int cell = b.shape(parent, cellName.arg(i));
        sector(b, cell, i * step - step / 2, i * step + step / 2, r0, r1);
        b.fill(cell, i % 2 ? oddColour : evenColour);
    }
}

const ArtboardBuilder::Stops kGold = {{0.0f, 0xFFFFF0B0u}, {0.35f, 0xFFF2C94Cu}, {0.7f, 0xFFB8860Bu}, {1.0f, 0xFFFFE58Au}};

} // namespace

RivFile wheelFile()
{
    RivFile file;
    ArtboardBuilder b(file, QStringLiteral("wheel"), 500, 500);
    const double cx = 250, cy = 250;
    const double step = 2 * kPi / 10;   // one number
    const double mstep = 2 * kPi / 8;   // one multiplier sector

    // Drawn top first. Fixed parts in front.
    const int pointer = b.shape(0, QStringLiteral("pointer"), float(cx), 14);
    b.polygon(pointer, {{-17, -4}, {17, -4}, {0, 38}}, true);
    b.linearGradient(pointer, {-17, 0}, {17, 0}, {{0.0f, 0xFFB8860Bu}, {0.5f, 0xFFFFF2B3u}, {1.0f, 0xFFB8860Bu}});
    b.stroke(pointer, 0xFF3B2A05u, 2, 0, 1);

    const int notch = b.shape(0, QStringLiteral("multiplier_pointer"), float(cx), float(cy - 58));
    b.polygon(notch, {{-8, 8}, {8, 8}, {0, -10}}, true);
    b.fill(notch, 0xFFFFE08Au);

    const int star = b.shape(0, QStringLiteral("hub_star"), float(cx), float(cy));
    std::vector<QPointF> starPoints;
    for (int i = 0; i < 10; ++i)
        starPoints.push_back(polar(i % 2 ? 9 : 22, i * kPi / 5));
    b.polygon(star, starPoints, true);
    b.linearGradient(star, {0, -22}, {0, 22}, kGold);
    b.stroke(star, 0xFF5A4305u, 1.2f, 0, 1);

    const int hub = b.shape(0, QStringLiteral("hub"), float(cx), float(cy));
    b.ellipse(hub, 96, 96);
    b.radialGradient(hub, {-14, -14}, 62, {{0.0f, 0xFF1E8F4Fu}, {0.6f, 0xFF0B5A2Cu}, {1.0f, 0xFF042412u}});
    b.linearGradient(hub, {0, -48}, {0, 48}, kGold, 6);
    // The multiplier ring. Outlines are one stroke per ring (radial lines and
    // two circles) rather than one per sector: far less for the painter.
    const int ring = b.node(0, QStringLiteral("multiplier"), float(cx), float(cy));
    for (int s = 0; s < 8; ++s) {
        const double a = s * mstep;
        const int label = b.shape(ring, QStringLiteral("multiplier_label_%1").arg(s), float(polar(83, a).x()), float(polar(83, a).y()), float(a));
        sevenSegment(b, label, s % 4 + 1, 8, 15);
        timesSign(b, label, 11, 3, 7);
        b.stroke(label, 0xFFFFE7A0u, 2.6f, 1, 1);
    }
    ringCells(b, ring, QStringLiteral("multiplier_lines"), QStringLiteral("multiplier_sector_%1"), 8, 56, 106, 1.5f,
              0xFF0C2F1Cu, 0xFF7A1020u);

    // The number wheel.
    const int wheel = b.node(0, QStringLiteral("number_wheel"), float(cx), float(cy));
    for (int n = 0; n < 10; ++n) {
        const double a = n * step;
        const QPointF at = polar(168, a);
        const int digit = b.shape(wheel, QStringLiteral("digit_%1").arg(n), float(at.x()), float(at.y()), float(a));
        sevenSegment(b, digit, n, 22, 40);
        b.stroke(digit, 0xFFFFF4D6u, 6, 1, 1);
    }
    ringCells(b, wheel, QStringLiteral("segment_lines"), QStringLiteral("segment_%1"), 10, 110, 214, 2.5f, 0xFF0D2A1Bu,
              0xFF11843Fu);

    // Rim with studs, and the bezel behind everything.
    const int studs = b.shape(0, QStringLiteral("rim_studs"), float(cx), float(cy));
    for (int i = 0; i < 20; ++i) {
        const QPointF p = polar(228, i * kPi / 10);
        b.ellipse(studs, 7, 7, float(p.x()), float(p.y()));
    }
    b.fill(studs, 0xFFFFF6CCu);
    const int rimInside = b.shape(0, QStringLiteral("rim_inside"), float(cx), float(cy));
    b.ellipse(rimInside, 436, 436);
    b.fill(rimInside, 0xFF0A2414u);
    const int rim = b.shape(0, QStringLiteral("rim"), float(cx), float(cy));
    b.ellipse(rim, 476, 476);
    b.linearGradient(rim, {-238, -238}, {238, 238}, kGold);
    const int bezel = b.shape(0, QStringLiteral("bezel"), float(cx), float(cy));
    b.ellipse(bezel, 496, 496);
    b.fill(bezel, 0xFF06170Du);
    b.stroke(bezel, 0xFF020805u, 2);

    const int spinEase = b.cubicEase(0.1f, 0.6f, 0.2f, 1.0f);

    // Animations: rest angles first (digit 0 and digit 9), then the spins.
    auto single = [&](const QString &name, int object, float value) {
        LinearAnimation &a = b.animation(name, 1, Loop::OneShot);
        ArtboardBuilder::key(a, object, kRotation, 0, value);
    };
    single(QStringLiteral("wheel_rest_0"), wheel, 0.0f);
    single(QStringLiteral("wheel_rest_9"), wheel, float(-9 * step));
    single(QStringLiteral("multiplier_rest_0"), ring, float(mstep));       // digit 0 shows sector 7 (4x)
    single(QStringLiteral("multiplier_rest_9"), ring, float(-8 * mstep));  // digit 9 shows sector 0 (1x)
    const std::uint32_t wheelRest0 = 0, wheelRest9 = 1, ringRest0 = 2, ringRest9 = 3;
    const std::uint32_t firstWheelSpin = 4;
    for (int n = 0; n < 10; ++n) {
        LinearAnimation &a = b.animation(QStringLiteral("wheel_spin_%1").arg(n), 270, Loop::OneShot);
        ArtboardBuilder::key(a, wheel, kRotation, 0, 0.0f, 2, std::uint32_t(spinEase));
        ArtboardBuilder::key(a, wheel, kRotation, 270, float(5 * 2 * kPi - n * step));
    }
    const std::uint32_t firstRingSpin = firstWheelSpin + 10;
    for (int m = 1; m <= 4; ++m) {
        LinearAnimation &a = b.animation(QStringLiteral("multiplier_spin_%1").arg(m), 240, Loop::OneShot);
        ArtboardBuilder::key(a, ring, kRotation, 0, 0.0f, 2, std::uint32_t(spinEase));
        ArtboardBuilder::key(a, ring, kRotation, 240, float(-3 * 2 * kPi - (m - 1) * mstep));
    }

    StateMachine machine;
    machine.name = QStringLiteral("wheelmachine");
    machine.inputs.push_back(Input{type::StateMachineNumber, QStringLiteral("Number"), 15, false});
    machine.inputs.push_back(Input{type::StateMachineNumber, QStringLiteral("Slider"), 11, false});

    auto makeLayer = [&](const QString &name, std::uint32_t input, std::vector<BlendAnimation1D> rest, std::uint32_t firstSpin,
                         int firstValue, int count) {
        Layer layer;
        layer.name = name;
        auto state = [](std::uint32_t t) {
            LayerState s;
            s.type = t;
            return s;
        };
        auto condition = [&](ConditionOp op, float value) {
            Condition c;
            c.type = type::TransitionNumberCondition;
            c.inputId = input;
            c.op = std::uint32_t(op);
            c.value = value;
            return c;
        };
        LayerState entry = state(type::EntryState);
        LayerState any = state(type::AnyState);
        LayerState exit = state(type::ExitState);
        LayerState restState = state(type::BlendState1DInput);
        restState.flags = layer_state_flags::Reset;
        restState.inputId = input;
        restState.blendAnimations = std::move(rest);
        const std::uint32_t restIndex = 3;
        Transition toRest;
        toRest.stateToId = restIndex;
        entry.transitions.push_back(toRest);
        for (int i = 0; i < count; ++i) {
            Transition t;
            t.stateToId = restIndex + 1 + std::uint32_t(i);
            t.conditions.push_back(condition(ConditionOp::Equal, float(firstValue + i)));
            any.transitions.push_back(t);
        }
        Transition backToRest = toRest;
        backToRest.conditions.push_back(condition(ConditionOp::GreaterOrEqual, 10));
        any.transitions.push_back(backToRest);
        layer.states = {entry, any, exit, restState};
        for (int i = 0; i < count; ++i) {
            LayerState spin = state(type::AnimationState);
            spin.animationId = firstSpin + std::uint32_t(i);
            layer.states.push_back(spin);
        }
        return layer;
    };

    machine.layers.push_back(makeLayer(QStringLiteral("wheel"), 0, {{wheelRest0, 10}, {wheelRest9, 19}}, firstWheelSpin, 0, 10));
    std::vector<BlendAnimation1D> ringRest;
    for (int decade = 1; decade <= 9; ++decade) {
        ringRest.push_back({ringRest0, float(decade * 10)});
        ringRest.push_back({ringRest9, float(decade * 10 + 9)});
    }
    machine.layers.push_back(makeLayer(QStringLiteral("multiplier"), 1, std::move(ringRest), firstRingSpin, 1, 4));
    b.artboard().stateMachines.push_back(std::move(machine));
    return file;
}

RivFile timerFile()
{
    RivFile file;
    ArtboardBuilder b(file, QStringLiteral("timer"), 200, 200);
    b.at(0).clip = false;
    const int ease = b.cubicEase(0.42f, 0.0f, 0.58f, 1.0f);

    const int ring = b.shape(0, QStringLiteral("ring"), 100, 100);
    b.ellipse(ring, 150, 150);
    const int ringColor = b.stroke(ring, 0xFFFFD54Au, 8, 1);
    const int ripple = b.shape(0, QStringLiteral("ripple"), 100, 100);
    b.ellipse(ripple, 150, 150);
    b.stroke(ripple, 0xFFFFF1C0u, 3);
    const int glow = b.shape(0, QStringLiteral("glow"), 100, 100);
    b.ellipse(glow, 196, 196);
    b.radialGradient(glow, {0, 0}, 98, {{0.55f, 0x00FFC83Du}, {0.76f, 0xCCFFC83Du}, {1.0f, 0x00FFC83Du}});

    LinearAnimation &a = b.animation(QStringLiteral("pulse"), 60, Loop::Loop);
    for (std::uint16_t key : {kScaleX, kScaleY}) {
        ArtboardBuilder::key(a, glow, key, 0, 0.9f, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, glow, key, 30, 1.04f, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, glow, key, 60, 0.9f);
        ArtboardBuilder::key(a, ring, key, 0, 1.0f, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, ring, key, 30, 1.05f, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, ring, key, 60, 1.0f);
        ArtboardBuilder::key(a, ripple, key, 0, 1.0f);
        ArtboardBuilder::key(a, ripple, key, 60, 1.28f);
    }
    ArtboardBuilder::key(a, glow, kOpacity, 0, 0.55f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, glow, kOpacity, 30, 1.0f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, glow, kOpacity, 60, 0.55f);
    ArtboardBuilder::key(a, ripple, kOpacity, 0, 0.9f);
    ArtboardBuilder::key(a, ripple, kOpacity, 60, 0.0f);
    ArtboardBuilder::keyColor(a, ringColor, kColor, 0, 0xFFFFC83Du, 2, std::uint32_t(ease));
    ArtboardBuilder::keyColor(a, ringColor, kColor, 30, 0xFFFFF6C8u, 2, std::uint32_t(ease));
    ArtboardBuilder::keyColor(a, ringColor, kColor, 60, 0xFFFFC83Du);
    return file;
}

RivFile winnerFile()
{
    RivFile file;
    ArtboardBuilder b(file, QStringLiteral("winner"), 180, 190);
    const int ease = b.cubicEase(0.42f, 0.0f, 0.58f, 1.0f);

    const int shine = b.shape(0, QStringLiteral("shine"), 90, 60);
    b.ellipse(shine, 110, 26);
    b.radialGradient(shine, {0, 0}, 55, {{0.0f, 0x66FFFFFFu}, {1.0f, 0x00FFFFFFu}});
    const int face = b.shape(0, QStringLiteral("face"), 90, 95);
    b.rectangle(face, 148, 158, 22);
    b.radialGradient(face, {0, -20}, 110, {{0.0f, 0xFF4DFF8Cu}, {0.45f, 0xFF13A34Cu}, {1.0f, 0xFF05401Du}});
    b.linearGradient(face, {0, -79}, {0, 79}, kGold, 4);
    const int glow = b.shape(0, QStringLiteral("glow"), 90, 95);
    b.rectangle(glow, 166, 176, 30);
    const int glowColor = b.stroke(glow, 0xFF5BFF8Fu, 10, 0, 1);

    LinearAnimation &a = b.animation(QStringLiteral("glow"), 48, Loop::Loop);
    ArtboardBuilder::key(a, glow, kOpacity, 0, 0.25f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, glow, kOpacity, 24, 1.0f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, glow, kOpacity, 48, 0.25f);
    ArtboardBuilder::keyColor(a, glowColor, kColor, 0, 0xFF2EE86Bu, 2, std::uint32_t(ease));
    ArtboardBuilder::keyColor(a, glowColor, kColor, 24, 0xFFB8FFCFu, 2, std::uint32_t(ease));
    ArtboardBuilder::keyColor(a, glowColor, kColor, 48, 0xFF2EE86Bu);
    for (std::uint16_t key : {kScaleX, kScaleY}) {
        ArtboardBuilder::key(a, face, key, 0, 1.0f, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, face, key, 24, 1.03f, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, face, key, 48, 1.0f);
    }
    ArtboardBuilder::key(a, shine, kOpacity, 0, 0.3f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, shine, kOpacity, 24, 1.0f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, shine, kOpacity, 48, 0.3f);
    return file;
}

RivFile betOkFile()
{
    RivFile file;
    ArtboardBuilder b(file, QStringLiteral("bet_ok"), 270, 130);
    const int ease = b.cubicEase(0.42f, 0.0f, 0.58f, 1.0f);

    const int shine = b.shape(0, QStringLiteral("shine"), 135, 50, -0.35f);
    b.rectangle(shine, 18, 70, 9);
    b.linearGradient(shine, {-9, 0}, {9, 0}, {{0.0f, 0x00FFFFFFu}, {0.5f, 0xAAFFFFFFu}, {1.0f, 0x00FFFFFFu}});
    const int pill = b.shape(0, QStringLiteral("pill"), 135, 65);
    b.rectangle(pill, 236, 92, 46);
    b.linearGradient(pill, {0, -46}, {0, 46}, {{0.0f, 0xFFFFE98Fu}, {0.45f, 0xFFE0AE2Au}, {1.0f, 0xFF8B6508u}});
    b.stroke(pill, 0xFF6B4E06u, 3);
    const int glow = b.shape(0, QStringLiteral("glow"), 135, 65);
    b.rectangle(glow, 252, 108, 54);
    const int glowColor = b.stroke(glow, 0xFFFFD54Au, 10, 0, 1);

    LinearAnimation &a = b.animation(QStringLiteral("pulse"), 90, Loop::Loop);
    ArtboardBuilder::key(a, glow, kOpacity, 0, 0.2f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, glow, kOpacity, 45, 1.0f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, glow, kOpacity, 90, 0.2f);
    ArtboardBuilder::keyColor(a, glowColor, kColor, 0, 0xFFE3A51Bu, 2, std::uint32_t(ease));
    ArtboardBuilder::keyColor(a, glowColor, kColor, 45, 0xFFFFF2B0u, 2, std::uint32_t(ease));
    ArtboardBuilder::keyColor(a, glowColor, kColor, 90, 0xFFE3A51Bu);
    ArtboardBuilder::key(a, shine, kX, 0, 40.0f, 2, std::uint32_t(ease));
    ArtboardBuilder::key(a, shine, kX, 60, 230.0f);
    ArtboardBuilder::key(a, shine, kX, 90, 230.0f);
    ArtboardBuilder::key(a, shine, kOpacity, 0, 0.0f);
    ArtboardBuilder::key(a, shine, kOpacity, 15, 1.0f);
    ArtboardBuilder::key(a, shine, kOpacity, 45, 1.0f);
    ArtboardBuilder::key(a, shine, kOpacity, 60, 0.0f);
    return file;
}

} // namespace riv_assets
