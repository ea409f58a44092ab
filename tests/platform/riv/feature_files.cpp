/*
 * Builds three in-memory RivFile fixtures with ArtboardBuilder: one for shapes and paints, one for
 * keyed animations, and one for a state machine. Each function fills a fresh file, scoping each
 * ArtboardBuilder to the artboard it adds, and returns the file by value. Ids returned by the
 * builder serve as parents for later objects and as targets for keyframes, and b.at(id) edits a
 * component's fields after it is made. Some components are pushed onto the artboard's objects
 * directly. The state-machine layers and transitions are plain structs that refer to states,
 * inputs and animations by index.
 */
#include "feature_files.h"

#include "platform/riv/riv_builder.h"

namespace rivtest {

using namespace platform::riv;

RivFile geometryFile()
{
    RivFile file;
    {
        // Id 0 is the artboard itself, so objects with parent 0 sit at its top level and a fill on
        // 0 paints the artboard.
        ArtboardBuilder b(file, QStringLiteral("shapes"), 400, 300);
        b.fill(0, 0xFF102030u);  // artboard background

        // The group's scale and opacity are set after creation through b.at, and rect is its
        // child.
        const int group = b.node(0, QStringLiteral("group"), 200, 150, 0.5f);
        b.at(group).scaleX = 1.5f;
        b.at(group).scaleY = 0.8f;
        b.at(group).opacity = 0.7f;
        const int rect = b.shape(group, QStringLiteral("rect"), 10, -5);
        b.rectangle(rect, 80, 50, 12);
        b.fill(rect, 0xFF3366CCu);
        b.stroke(rect, 0xC0FFFFFFu, 4, 0, 1);

        const int rect2 = b.shape(0, QStringLiteral("rect2"), 60, 60);
        // rectangle returns the id of the rectangle path, not the shape, so the corner and origin
        // fields are set on r2.
        const int r2 = b.rectangle(rect2, 60, 40);
        // With linked corners off, each corner has its own radius; cornerTR keeps its default.
        b.at(r2).linkCornerRadius = false;
        b.at(r2).cornerTL = 5;
        b.at(r2).cornerBR = 15;
        b.at(r2).cornerBL = 8;
        b.at(r2).pathOriginX = 0;
        b.at(r2).pathOriginY = 0.25f;
        // Stops out of order: drawing sorts them.
        b.linearGradient(rect2, {0, 0}, {60, 40}, {{1.0f, 0xFF00FF00u}, {0.0f, 0xFFFF0000u}, {0.5f, 0x800000FFu}});

        const int poly = b.shape(0, QStringLiteral("poly"), 300, 80);
        const int pp = b.pointsPath(poly, true);
        b.straightVertex(pp, {0, -40}, 10);
        b.straightVertex(pp, {40, 30}, 4);
        b.straightVertex(pp, {-40, 30});
        b.straightVertex(pp, {0, 0}, 6);
        b.straightVertex(pp, {20, -10});
        b.fill(poly, 0xFFEEAA00u, 1);

        const int scaled = b.node(0, QStringLiteral("scaled"), 100, 230);
        b.at(scaled).scaleX = 2;
        b.at(scaled).scaleY = 1.5f;
        const int curve = b.shape(scaled, QStringLiteral("curve"));
        const int cp = b.pointsPath(curve, false);
        b.straightVertex(cp, {-40, 0});
        {
            // These two vertices are built as raw Components and appended with the path as parent.
            // Their place in objects puts them after the first straight vertex and before the
            // cubicVertex call.
            Component v;
            v.type = type::CubicMirroredVertex;
            v.parentId = std::uint32_t(cp);
            v.vx = -15;
            v.vy = -20;
            v.mirroredRotation = 0.3f;
            v.mirroredDistance = 10;
            b.artboard().objects.push_back(v);
            Component asym;
            asym.type = type::CubicAsymmetricVertex;
            asym.parentId = std::uint32_t(cp);
            asym.vx = 10;
            asym.vy = 15;
            asym.asymRotation = -0.4f;
            asym.asymInDistance = 6;
            asym.asymOutDistance = 12;
            b.artboard().objects.push_back(asym);
        }
        b.cubicVertex(cp, {35, -5}, 2.5f, 8, 0.2f, 8);
        b.straightVertex(cp, {45, 10});
        const int curveStroke = b.stroke(curve, 0xFFFF66AAu, 3, 1, 2);
        // The flag lives on the parent of the id that stroke returned, so it is set one level up.
        b.at(b.at(curveStroke).parentId).transformAffectsStroke = false;

        // multi holds two ellipses and, under the inner node, a rectangle, so one shape carries
        // several paths with one set of paints.
        const int multi = b.shape(0, QStringLiteral("multi"), 300, 220, -0.2f);
        b.ellipse(multi, 40, 30, -30, 0);
        b.ellipse(multi, 40, 30, 30, 0);
        const int inner = b.node(multi, QStringLiteral("inner"), 0, 20, 0.7f);
        b.rectangle(inner, 20, 20, 0);
        b.at(multi).blendMode = 24;  // multiply
        b.radialGradient(multi, {0, 0}, 50, {{0.0f, 0xFFFFFFFFu}, {1.0f, 0xFF000000u}});
        // This gradient's returned id also has the paint as its parent, so the blend mode set
        // below applies to that paint alone.
        const int screenStroke = b.radialGradient(multi, {10, 0}, 40, {{0.2f, 0xFFFF0000u}, {0.8f, 0x00FF0000u}}, 2);
        b.at(b.at(screenStroke).parentId).paintBlendMode = 14;  // screen, on this paint only

        const int hidden = b.shape(0, QStringLiteral("hidden"), 50, 250);
        // hidden and faded share the same ellipse and white fill. They differ only in
        // drawableFlags 1 and opacity 0.
        b.at(hidden).drawableFlags = 1;
        b.ellipse(hidden, 20, 20);
        b.fill(hidden, 0xFFFFFFFFu);

        const int faded = b.shape(0, QStringLiteral("faded"), 70, 250);
        b.at(faded).opacity = 0;
        b.ellipse(faded, 20, 20);
        b.fill(faded, 0xFFFFFFFFu);
    }
    {
        // A second artboard with its origin fields at 0.5 and a 10-frame one-shot animation, so
        // the file holds more than one artboard.
        ArtboardBuilder b(file, QStringLiteral("second"), 100, 50);
        b.at(0).originX = 0.5f;
        b.at(0).originY = 0.5f;
        const int s = b.shape(0, QStringLiteral("dot"));
        b.ellipse(s, 30, 30);
        b.fill(s, 0xFF00FFFFu);
        b.animation(QStringLiteral("still"), 10, Loop::OneShot);
    }
    return file;
}

RivFile animationFile()
{
    RivFile file;
    ArtboardBuilder b(file, QStringLiteral("animated"), 200, 200);
    // cubicEase returns an interpolator id, which the eased keys below pass as their last
    // argument.
    const int ease = b.cubicEase(0.25f, 0.1f, 0.25f, 1.0f);
    const int box = b.shape(0, QStringLiteral("box"), 20, 100);
    b.rectangle(box, 30, 30, 4);
    const int boxColor = b.fill(box, 0xFFFF0000u);
    const int dot = b.shape(0, QStringLiteral("dot"), 100, 40);
    b.ellipse(dot, 20, 20);
    b.fill(dot, 0xFF00FF00u);

    {
        // The box's property 13 is keyed at both ends of 30 frames. The color keys at frames 0 and
        // 10 are equal, so any color change happens between frames 10 and 30.
        LinearAnimation &a = b.animation(QStringLiteral("pingpong"), 30, Loop::PingPong);
        ArtboardBuilder::key(a, box, 13, 0, 20);
        ArtboardBuilder::key(a, box, 13, 30, 180);
        ArtboardBuilder::keyColor(a, boxColor, 37, 0, 0xFFFF0000u, 0);
        ArtboardBuilder::keyColor(a, boxColor, 37, 10, 0xFFFF0000u);
        ArtboardBuilder::keyColor(a, boxColor, 37, 30, 0x400000FFu);
    }
    {
        LinearAnimation &a = b.animation(QStringLiteral("hold"), 40, Loop::OneShot);
        // The keys at 0 and 20 pass an extra 0 argument that the key at 40 leaves at its default.
        // Property 18 is keyed only at the two ends.
        ArtboardBuilder::key(a, dot, 16, 0, 1, 0);
        ArtboardBuilder::key(a, dot, 16, 20, 2, 0);
        ArtboardBuilder::key(a, dot, 16, 40, 3);
        ArtboardBuilder::key(a, dot, 18, 0, 1);
        ArtboardBuilder::key(a, dot, 18, 40, 0.2f);
    }
    {
        // A 60-frame loop at speed 0.5, with a work area from frame 10 to frame 40 switched on.
        LinearAnimation &a = b.animation(QStringLiteral("eased"), 60, Loop::Loop);
        a.enableWorkArea = true;
        a.workStart = 10;
        a.workEnd = 40;
        a.speed = 0.5f;
        ArtboardBuilder::key(a, dot, 15, 0, 0, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, dot, 15, 60, 6.2831853f);
        // Every key of property 14 except the last uses argument 2 and the ease id; the key at 60
        // uses the defaults.
        ArtboardBuilder::key(a, dot, 14, 0, 40, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, dot, 14, 30, 160, 2, std::uint32_t(ease));
        ArtboardBuilder::key(a, dot, 14, 60, 40);
    }
    return file;
}

RivFile machineFile()
{
    RivFile file;
    ArtboardBuilder b(file, QStringLiteral("machine_board"), 300, 200);
    const int dot = b.shape(0, QStringLiteral("dot"), 50, 50);
    b.ellipse(dot, 20, 20);
    b.fill(dot, 0xFFFFFFFFu);
    const int mixEase = b.cubicEase(0.7f, 0.0f, 0.3f, 1.0f);
    const int bar = b.shape(0, QStringLiteral("bar"), 0, 150);
    b.rectangle(bar, 40, 10);
    b.fill(bar, 0xFFFF8800u);

    // Adds an animation and returns its index in the artboard, which the state machine uses to
    // refer to it.
    auto anim = [&](const QString &name, std::uint32_t frames, Loop loop) -> std::uint32_t {
        b.animation(name, frames, loop);
        return std::uint32_t(b.artboard().animations.size() - 1);
    };
    // Keys go through animations[index] rather than a kept reference, because each later animation
    // push may move the vector.
    const std::uint32_t idle = anim(QStringLiteral("idle"), 60, Loop::Loop);
    ArtboardBuilder::key(b.artboard().animations[idle], dot, 13, 0, 0);
    ArtboardBuilder::key(b.artboard().animations[idle], dot, 13, 60, 50);
    const std::uint32_t run = anim(QStringLiteral("run"), 60, Loop::Loop);
    ArtboardBuilder::key(b.artboard().animations[run], dot, 13, 0, 100);
    ArtboardBuilder::key(b.artboard().animations[run], dot, 13, 60, 200);
    ArtboardBuilder::key(b.artboard().animations[run], dot, 15, 0, 0);
    ArtboardBuilder::key(b.artboard().animations[run], dot, 15, 60, 3);
    const std::uint32_t shot = anim(QStringLiteral("shot"), 30, Loop::OneShot);
    ArtboardBuilder::key(b.artboard().animations[shot], dot, 14, 0, 50);
    ArtboardBuilder::key(b.artboard().animations[shot], dot, 14, 30, 120);
    const std::uint32_t lo = anim(QStringLiteral("lo"), 10, Loop::OneShot);
    ArtboardBuilder::key(b.artboard().animations[lo], bar, 13, 0, 0);
    const std::uint32_t hi = anim(QStringLiteral("hi"), 10, Loop::OneShot);
    ArtboardBuilder::key(b.artboard().animations[hi], bar, 13, 0, 260);

    StateMachine m;
    m.name = QStringLiteral("machine");
    // Inputs by index: level is 0, on is 1 and go is 2. The conditions below name them by these
    // numbers.
    m.inputs = {Input{type::StateMachineNumber, QStringLiteral("level"), 0, false},
                Input{type::StateMachineBool, QStringLiteral("on"), 0, false},
                Input{type::StateMachineTrigger, QStringLiteral("go"), 0, false}};
    // Builds a LayerState of the given type. kNoId marks a state with no animation.
    auto state = [](std::uint32_t t, std::uint32_t animation = kNoId) {
        LayerState s;
        s.type = t;
        s.animationId = animation;
        return s;
    };
    // Builds a transition toward a state index in the same layer's states list.
    auto to = [](std::uint32_t target) {
        Transition t;
        t.stateToId = target;
        return t;
    };
    {
        Layer l;
        l.name = QStringLiteral("moves");
        // States by index: 0 entry, 1 any, 2 exit, 3 idle, 4 run, 5 shot. The transitions below
        // use these numbers.
        l.states = {state(type::EntryState), state(type::AnyState), state(type::ExitState), state(type::AnimationState, idle),
                    state(type::AnimationState, run), state(type::AnimationState, shot)};
        l.states[0].transitions.push_back(to(3));
        // From the any state, a trigger condition on input 2 leads to shot.
        Transition fire = to(5);
        fire.conditions.push_back(Condition{type::TransitionTriggerCondition, 2, 0, 0});
        l.states[1].transitions.push_back(fire);
        // idle leads to run on a bool condition over input 1, with duration 300 and the mixEase
        // interpolator.
        Transition start = to(4);
        start.duration = 300;
        start.interpolatorId = std::uint32_t(mixEase);
        start.conditions.push_back(Condition{type::TransitionBoolCondition, 1, 0, 0});
        l.states[3].transitions.push_back(start);
        // run goes back to idle on input 1 with third condition field 1 instead of 0, once exit
        // time 50 is reached as a percentage.
        Transition stop = to(3);
        stop.flags = transition_flags::EnableExitTime | transition_flags::ExitTimeIsPercentage;
        stop.exitTime = 50;
        stop.conditions.push_back(Condition{type::TransitionBoolCondition, 1, 1, 0});
        l.states[4].transitions.push_back(stop);
        // shot goes back to idle with exit time 500, not a percentage, and no condition.
        Transition back = to(3);
        back.flags = transition_flags::EnableExitTime;
        back.exitTime = 500;
        l.states[5].transitions.push_back(back);
        m.layers.push_back(l);
    }
    {
        Layer l;
        l.name = QStringLiteral("blend");
        // The second layer is a 1D blend state on input 0 that mixes lo at 0 and hi at 100.
        LayerState blend = state(type::BlendState1DInput);
        blend.inputId = 0;
        blend.blendAnimations = {{lo, 0}, {hi, 100}};
        l.states = {state(type::EntryState), state(type::AnyState), state(type::ExitState), blend};
        l.states[0].transitions.push_back(to(3));
        m.layers.push_back(l);
    }
    // The machine is copied into the artboard only after both layers are complete.
    b.artboard().stateMachines.push_back(m);
    return file;
}

} // namespace rivtest
