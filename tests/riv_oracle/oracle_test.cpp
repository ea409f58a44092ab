// Our .riv runtime and renderer against the format's official runtime.
//
// Each case is a job (a file, a box, what to play and a list of steps: set
// inputs, advance, take a snapshot). oracle.mjs runs the job in the official
// runtime under Node; the same job runs here on our runtime; both describe
// what they saw in the same JSON shape (artboards, animations, machines,
// inputs, node transforms and every draw call), which must agree within a
// small float tolerance.
#include "platform/riv/feature_files.h"

#include "game_art.h"
#include "platform/riv/riv_reader.h"
#include "platform/riv/riv_renderer.h"
#include "platform/riv/riv_runtime.h"
#include "platform/riv/riv_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>

using nlohmann::json;
using namespace platform::riv;

namespace {

// The folder comes from a compile-time macro. It holds oracle.mjs and the npm packages the oracle
// needs.
QString oracleDir() { return QStringLiteral(KIV_ORACLE_DIR); }

QString gameFile(const char *name)
{
    return QStringLiteral(KIV_ASSETS_DIR "/green_game/rive/") + QString::fromUtf8(name);
}

// Runs the job in the official runtime. Fails the test (and returns null)
// when Node or the package is missing.
json runOracle(const json &job)
{
    // Existence of the wasm file inside the installed package stands for "package installed".
    // Without it no node process is started.
    const QString modules = oracleDir() + QStringLiteral("/node_modules/@rive-app/canvas-advanced/rive.wasm");
    if (!QFile::exists(modules)) {
        ADD_FAILURE() << "the oracle package is not installed: " << modules.toStdString()
                      << " is missing. Run \"npm ci\" in " << oracleDir().toStdString() << " (scripts/install-deps.sh does it).";
        return nullptr;
    }
    // The temporary folder lives until this function returns, which is after node has finished, so
    // the job file exists for the whole run.
    QTemporaryDir tmp;
    const QString jobPath = tmp.filePath(QStringLiteral("job.json"));
    QFile f(jobPath);
    if (!f.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write the job file";
        return nullptr;
    }
    f.write(QByteArray::fromStdString(job.dump()));
    f.close();
    QProcess node;
    node.setWorkingDirectory(oracleDir());
    // node runs oracle.mjs with the job path as its only argument, from the oracle folder so its
    // packages resolve.
    node.start(QStringLiteral(KIV_NODE_EXECUTABLE), {oracleDir() + QStringLiteral("/oracle.mjs"), jobPath});
    if (!node.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start node (" << KIV_NODE_EXECUTABLE << "): " << node.errorString().toStdString();
        return nullptr;
    }
    // A run over 120 s or a non-zero exit fails the test with node's stderr in the message.
    if (!node.waitForFinished(120000) || node.exitCode() != 0) {
        ADD_FAILURE() << "the oracle failed (exit " << node.exitCode() << "): " << node.readAllStandardError().toStdString();
        return nullptr;
    }
    try {
        // The whole of stdout is parsed as one JSON document, so any extra text there makes
        // parsing fail.
        return json::parse(node.readAllStandardOutput().toStdString());
    } catch (const std::exception &e) {
        ADD_FAILURE() << "the oracle printed no JSON: " << e.what();
        return nullptr;
    }
}

// Each command becomes an array that starts with its verb letter. For example, a move to (1, 2)
// gives ["M", 1, 2], a cubic gives both control points and then the end point, and a close gives
// ["Z"].
json toJson(const PathCommands &path)
{
    json out = json::array();
    for (const PathCommand &c : path) {
        switch (c.verb) {
        case PathCommand::Move: out.push_back({"M", c.p[0].x(), c.p[0].y()}); break;
        case PathCommand::Line: out.push_back({"L", c.p[0].x(), c.p[0].y()}); break;
        case PathCommand::Cubic:
            out.push_back({"C", c.p[0].x(), c.p[0].y(), c.p[1].x(), c.p[1].y(), c.p[2].x(), c.p[2].y()});
            break;
        case PathCommand::Close: out.push_back({"Z"}); break;
        }
    }
    return out;
}

// Unpacks an ARGB word into [r, g, b, a] order. For example, 0x80FF0000 gives [255, 0, 0, 128].
json colorJson(std::uint32_t argb)
{
    return {(argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24};
}

// A solid paint carries only its colour. A gradient carries its stops as [position, colour] pairs
// plus geometry args.
json paintJson(const PaintSpec &p)
{
    if (p.kind == PaintSpec::Solid)
        return {{"color", colorJson(p.color)}};
    json stops = json::array();
    for (const auto &[pos, color] : p.stops)
        stops.push_back({pos, colorJson(color)});
    json args;
    if (p.kind == PaintSpec::Linear) {
        args = {p.start.x(), p.start.y(), p.end.x(), p.end.y()};
    } else {
        const QPointF d = p.end - p.start;
        // A radial gradient is written as two circles sharing the start point: radius 0, and
        // radius equal to the start-to-end distance. For example, start (0, 0) and end (3, 4) give
        // [0, 0, 0, 0, 0, 5].
        args = {p.start.x(), p.start.y(), 0, p.start.x(), p.start.y(), std::hypot(d.x(), d.y())};
    }
    return {{"kind", p.kind == PaintSpec::Linear ? "linear" : "radial"}, {"args", args}, {"stops", stops}};
}

json drawsJson(const std::vector<DrawCommand> &commands)
{
    // Indexed by the cap and join values. std::min keeps the index inside the arrays, so any value
    // above 2 maps to the last name.
    static const char *caps[] = {"butt", "round", "square"};
    static const char *joins[] = {"miter", "round", "bevel"};
    json out = json::array();
    for (const DrawCommand &c : commands) {
        // The 2x3 affine matrix in a, b, c, d, tx, ty order.
        const json m = {c.transform.a, c.transform.b, c.transform.c, c.transform.d, c.transform.tx, c.transform.ty};
        switch (c.kind) {
        case DrawCommand::Clip: out.push_back({{"op", "clip"}, {"m", m}, {"path", toJson(c.path)}}); break;
        case DrawCommand::Fill:
            // A fill rule of 1 means evenodd and every other value nonzero. alpha is written as 1
            // in our output.
            out.push_back({{"op", "fill"}, {"m", m}, {"path", toJson(c.path)}, {"rule", c.fillRule == 1 ? "evenodd" : "nonzero"},
                           {"paint", paintJson(c.paint)}, {"alpha", 1}, {"blend", blendModeName(c.blendMode)}});
            break;
        case DrawCommand::Stroke:
            out.push_back({{"op", "stroke"}, {"m", m}, {"path", toJson(c.path)}, {"paint", paintJson(c.paint)}, {"width", c.thickness},
                           {"cap", caps[std::min<std::uint32_t>(c.cap, 2)]}, {"join", joins[std::min<std::uint32_t>(c.join, 2)]},
                           {"alpha", 1}, {"blend", blendModeName(c.blendMode)}});
            break;
        }
    }
    return out;
}

// The same job on our runtime.
json runOurs(const json &job)
{
    // A file our reader refuses yields only loaded: false, with no artboards or snaps.
    const ReadResult r = readRivFile(QString::fromStdString(job["file"].get<std::string>()));
    if (!r.file)
        return {{"loaded", false}};
    json out = {{"loaded", true}, {"artboards", json::array()}, {"snaps", json::array()}};
    for (const Artboard &ab : r.file->artboards) {
        json info = {{"name", ab.name().toStdString()}, {"animations", json::array()}, {"machines", json::array()}};
        for (const LinearAnimation &a : ab.animations)
            info["animations"].push_back({{"name", a.name.toStdString()}, {"loop", a.loop}});
        for (const StateMachine &m : ab.stateMachines) {
            json inputs = json::array();
            // A number input reports its value, a bool reports 1 or 0, and any other input type
            // reports 0.
            for (const Input &in : m.inputs)
                inputs.push_back({{"name", in.name.toStdString()}, {"type", in.type},
                                  {"value", in.type == type::StateMachineNumber ? double(in.numberValue)
                                            : in.type == type::StateMachineBool  ? (in.boolValue ? 1.0 : 0.0)
                                                                                 : 0.0}});
            info["machines"].push_back({{"name", m.name.toStdString()}, {"inputs", inputs}});
        }
        out["artboards"].push_back(info);
    }
    // The artboard index defaults to 0 when the job names none.
    ArtboardInstance ab(r.file, job.value("artboard", std::size_t(0)));
    std::unique_ptr<StateMachineInstance> sm;
    std::unique_ptr<LinearAnimationInstance> lai;
    // A job naming a machine uses it even if it also names an animation. An unknown machine name
    // returns the listing with no snaps.
    if (job.contains("machine")) {
        for (const StateMachine &m : ab.model().stateMachines)
            if (m.name.toStdString() == job["machine"].get<std::string>()) {
                sm = std::make_unique<StateMachineInstance>(&m, &ab);
                break;
            }
        if (!sm)
            return out;
        // advance(0) applies the machine's starting state, so the first snap shows it.
        sm->advance(0);
    } else if (job.contains("animation") && job["animation"].get<std::size_t>() < ab.model().animations.size()) {
        lai = std::make_unique<LinearAnimationInstance>(&ab.model().animations[job["animation"].get<std::size_t>()], &ab);
        // Frame 0 is applied at full mix and the artboard updated, so the first snap shows the
        // animation's start.
        lai->advance(0);
        lai->apply(1);
        ab.update();
    }
    const double w = job["size"][0], h = job["size"][1];
    // Only "fill" selects Fill; a missing or any other value selects Contain.
    const FitMode fit = job.value("fit", std::string("contain")) == "fill" ? FitMode::Fill : FitMode::Contain;
    for (const json &step : job["steps"]) {
        if (step.contains("set")) {
            // Each name is looked up as a number input, then a bool, then a trigger. A bool takes
            // any non-zero value as true, a trigger fires only on non-zero, and an unknown name is
            // ignored.
            for (const auto &[name, value] : step["set"].items()) {
                const QString n = QString::fromStdString(name);
                if (int i = sm->numberInput(n); i >= 0)
                    sm->setNumber(i, value.get<double>());
                else if (int b = sm->boolInput(n); b >= 0)
                    sm->setBool(b, value.get<double>() != 0);
                else if (int t = sm->triggerInput(n); t >= 0 && value.get<double>() != 0)
                    sm->fire(t);
            }
        } else if (step.contains("advance")) {
            const double dt = step["advance"];
            // times repeats the same advance. For example, advance 0.1 with times 2 runs two steps
            // of 0.1, not one of 0.2.
            for (int n = 0; n < step.value("times", 1); ++n) {
                // A machine applies its own animations. A lone animation needs apply and an
                // artboard update after every step.
                if (sm) {
                    sm->advance(dt);
                } else if (lai) {
                    lai->advance(dt);
                    lai->apply(1);
                    ab.update();
                }
            }
        } else if (step.contains("snap")) {
            json nodes = json::object();
            // Names the artboard does not contain are skipped rather than reported.
            for (const json &name : job["nodes"]) {
                const int id = ab.find(QString::fromStdString(name.get<std::string>()));
                if (id < 0)
                    continue;
                const Component &c = ab.objects()[std::size_t(id)];
                nodes[name.get<std::string>()] = {{"x", c.x}, {"y", c.y}, {"rotation", c.rotation}, {"scaleX", c.scaleX}, {"scaleY", c.scaleY}};
            }
            // Draws use the transform that aligns the artboard's bounds into the job's box under
            // the chosen fit.
            out["snaps"].push_back({{"nodes", nodes}, {"draws", drawsJson(drawList(ab, alignment(fit, QRectF(0, 0, w, h), ab.bounds())))}});
        }
    }
    return out;
}

// Walks both trees; numbers agree within tolerance, everything else exactly.
void compare(const json &theirs, const json &ours, const std::string &where, std::vector<std::string> &diffs)
{
    // Once more than 12 differences are held, further subtrees are skipped to keep the failure
    // message short.
    if (diffs.size() > 12)
        return;
    // Numbers are compared before the type check, so an integer on one side and a float on the
    // other still compare by value.
    if (theirs.is_number() && ours.is_number()) {
        const double a = theirs.get<double>(), b = ours.get<double>();
        // The tolerance is 2e-3 plus 1e-4 of the larger magnitude. For 100 against 100.011 the
        // limit is 0.012, so it passes; 100.013 fails.
        if (std::abs(a - b) > 2e-3 + 1e-4 * std::max(std::abs(a), std::abs(b)))
            diffs.push_back(where + ": official " + theirs.dump() + ", ours " + ours.dump());
        return;
    }
    // Any remaining type mismatch is reported with both sides cut to 300 characters.
    if (theirs.type() != ours.type()) {
        diffs.push_back(where + ": official " + theirs.dump().substr(0, 300) + ", ours " + ours.dump().substr(0, 300));
        return;
    }
    if (theirs.is_array()) {
        // Arrays must have the same length before their elements are compared pairwise.
        if (theirs.size() != ours.size()) {
            diffs.push_back(where + ": official has " + std::to_string(theirs.size()) + " entries, ours " + std::to_string(ours.size()) +
                            "\n   official " + theirs.dump().substr(0, 400) + "\n   ours     " + ours.dump().substr(0, 400));
            return;
        }
        for (std::size_t i = 0; i < theirs.size(); ++i)
            compare(theirs[i], ours[i], where + "[" + std::to_string(i) + "]", diffs);
        return;
    }
    if (theirs.is_object()) {
        // Keys are checked both ways, so a key present on only one side is reported.
        for (const auto &[key, value] : theirs.items()) {
            if (!ours.contains(key)) {
                diffs.push_back(where + "." + key + ": missing in ours");
                continue;
            }
            compare(value, ours[key], where + "." + key, diffs);
        }
        for (const auto &[key, value] : ours.items())
            if (!theirs.contains(key))
                diffs.push_back(where + "." + key + ": missing in the official output");
        return;
    }
    // Strings, booleans and nulls must match exactly.
    if (theirs != ours)
        diffs.push_back(where + ": official " + theirs.dump() + ", ours " + ours.dump());
}

// Runs the job on both and expects agreement; returns our output.
json expectSame(const json &job)
{
    // When the oracle fails, the failure is already recorded and null is returned. Each caller
    // checks for null and stops.
    json theirs = runOracle(job);
    if (theirs.is_null())
        return nullptr;
    // The official runtime makes up a state machine for an artboard that has
    // neither animations nor machines; the file holds none.
    if (theirs.contains("artboards"))
        for (json &ab : theirs["artboards"])
            if (ab["animations"].empty() && ab["machines"].size() == 1 && ab["machines"][0]["name"] == "Auto Generated State Machine")
                ab["machines"] = json::array();
    const json ours = runOurs(job);
    std::vector<std::string> diffs;
    compare(theirs, ours, "", diffs);
    std::string text;
    for (const std::string &d : diffs)
        text += "  " + d + "\n";
    // The message lists every collected difference, one per line.
    EXPECT_TRUE(diffs.empty()) << "file " << job["file"].get<std::string>() << " differs from the official runtime:\n" << text;
    return ours;
}

class OracleTest : public ::testing::Test
{
protected:
    // Serialises the file into the fixture's temporary folder, which lasts as long as the test. A
    // write error is reported, but the path is still returned.
    std::string write(const RivFile &file, const char *name)
    {
        const WriteResult w = writeRiv(file);
        EXPECT_FALSE(w.bytes.isEmpty()) << w.error.toStdString();
        const QString path = _dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(w.bytes);
        return path.toStdString();
    }

    QTemporaryDir _dir;
};

// Maps an angle into [0, 2π) and turns values within 1e-4 below 2π into 0, so a near-full turn
// compares equal to 0. For example, -π/5 (-0.628) becomes 5.655.
double normalizedAngle(double a)
{
    const double twoPi = 2 * std::numbers::pi;
    a = std::fmod(a, twoPi);
    if (a < 0)
        a += twoPi;
    if (a > twoPi - 1e-4)
        a = 0;
    return a;
}

} // namespace

TEST_F(OracleTest, GameHighlightAnimationsPlayAndDrawTheSame)
{
    for (const char *name : {"ko_timer_animaion.riv", "ko_Green_ no_animaion.riv", "ko_bet_ok_animaion.riv"}) {
        SCOPED_TRACE(name);
        // One snap at the start, then for each dt two advances and a snap: five snaps per box.
        json steps = json::array({{{"snap", true}}});
        for (double dt : {0.05, 0.2, 0.37, 0.9}) {
            steps.push_back({{"advance", dt}, {"times", 2}});
            steps.push_back({{"snap", true}});
        }
        // Each file is checked in two boxes: a wide one with fill and a tall one with contain.
        for (const auto &[w, h, fit] : {std::tuple{300, 200, "fill"}, std::tuple{150, 260, "contain"}}) {
            const json ours = expectSame({{"file", gameFile(name).toStdString()}, {"size", {w, h}}, {"fit", fit}, {"animation", 0},
                                          {"nodes", {"ring", "glow", "shine", "face", "pill"}}, {"steps", steps}});
            if (ours.is_null())
                return;
            // The first animation loops: its frames differ over time.
            ASSERT_EQ(ours["artboards"][0]["animations"][0]["loop"], 1);
            // The first and second snaps must draw differently, so the animation really moves.
            EXPECT_NE(ours["snaps"][0]["draws"], ours["snaps"][1]["draws"]);
        }
    }
}

TEST_F(OracleTest, WheelListsItsMachineAndInputs)
{
    // No steps means only the listing of artboards, animations, machines and inputs is compared.
    const json ours = expectSame({{"file", gameFile("wheel.riv").toStdString()}, {"size", {600, 600}}, {"steps", json::array()}});
    if (ours.is_null())
        return;
    const json &machines = ours["artboards"][0]["machines"];
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0]["name"], "wheelmachine");
    ASSERT_EQ(machines[0]["inputs"].size(), 2u);
    EXPECT_EQ(machines[0]["inputs"][0]["name"], "Number");
    EXPECT_EQ(machines[0]["inputs"][0]["type"], type::StateMachineNumber);
    EXPECT_EQ(machines[0]["inputs"][1]["name"], "Slider");
    EXPECT_EQ(machines[0]["inputs"][1]["type"], type::StateMachineNumber);
}

// Number 10-19 rests on N - 10; Slider 10-99 rests on its last digit.
TEST_F(OracleTest, WheelRestsOnTheLastResult)
{
    json steps = json::array({{{"snap", true}}});
    std::vector<std::pair<int, int>> values;
    for (int n = 10; n <= 19; ++n)
        values.emplace_back(n, n == 19 ? 32 : 10 + (n * 7) % 90);
    for (const auto &[number, slider] : values) {
        steps.push_back({{"set", {{"Number", number}, {"Slider", slider}}}});
        // One frame at 60 per second after each set, then a snap.
        steps.push_back({{"advance", 1.0 / 60}});
        steps.push_back({{"snap", true}});
    }
    const json ours = expectSame({{"file", gameFile("wheel.riv").toStdString()}, {"size", {600, 600}}, {"fit", "fill"},
                                  {"machine", "wheelmachine"}, {"nodes", {"number_wheel", "multiplier"}}, {"steps", steps}});
    if (ours.is_null())
        return;
    // The number wheel turns in tenths of a turn and the multiplier ring in eighths.
    const double step = 2 * std::numbers::pi / 10, ringStep = 2 * std::numbers::pi / 8;
    // The file starts with Number 15 and Slider 11: 5 and 1x.
    EXPECT_NEAR(normalizedAngle(ours["snaps"][0]["nodes"]["number_wheel"]["rotation"]), normalizedAngle(-5 * step), 1e-4);
    // Slider 11 ends in 1, which the ring shows at rotation 0.
    EXPECT_NEAR(normalizedAngle(ours["snaps"][0]["nodes"]["multiplier"]["rotation"]), 0, 1e-4);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto [number, slider] = values[i];
        const json &nodes = ours["snaps"][i + 1]["nodes"];
        // Expected rotation is minus (Number - 10) steps. For example, Number 13 gives -1.885,
        // which normalises to 4.398.
        EXPECT_NEAR(normalizedAngle(nodes["number_wheel"]["rotation"]), normalizedAngle(-(number - 10) * step), 1e-4) << number;
        const int digit = slider % 10;
        // The last digit d gives minus (d - 1) ring steps. For example, Slider 94 gives d 4 and
        // -2.356, which normalises to 3.927.
        EXPECT_NEAR(normalizedAngle(nodes["multiplier"]["rotation"]), normalizedAngle(-(digit - 1) * ringStep), 1e-4) << slider;
    }
}

// A spin to 0-9 lands on that number; Slider 1-4 lands on 1x-4x.
TEST_F(OracleTest, WheelSpinsLandOnTheWinner)
{
    json steps = json::array();
    for (int n = 0; n <= 9; ++n) {
        // Before each spin, Number is set to a resting value 10 + (n + 3) % 10 with Slider 31, and
        // one frame is run.
        steps.push_back({{"set", {{"Number", 10 + (n + 3) % 10}, {"Slider", 31}}}});
        steps.push_back({{"advance", 1.0 / 60}});
        // Then the spin value n is set with Slider n % 4 + 1, which runs from 1 to 4.
        steps.push_back({{"set", {{"Number", n}, {"Slider", n % 4 + 1}}}});
        // 60 frames, about 1 s, before the mid-spin snap. The 240 more frames after it bring the
        // total to 5 s.
        steps.push_back({{"advance", 1.0 / 60}, {"times", 60}});
        steps.push_back({{"snap", true}});  // mid-spin
        steps.push_back({{"advance", 1.0 / 60}, {"times", 240}});
        steps.push_back({{"snap", true}});  // at rest after 5 s
    }
    const json ours = expectSame({{"file", gameFile("wheel.riv").toStdString()}, {"size", {600, 600}}, {"fit", "fill"},
                                  {"machine", "wheelmachine"}, {"nodes", {"number_wheel", "multiplier"}}, {"steps", steps}});
    if (ours.is_null())
        return;
    const double step = 2 * std::numbers::pi / 10, ringStep = 2 * std::numbers::pi / 8;
    for (int n = 0; n <= 9; ++n) {
        // Snaps come in pairs per spin: index 2n is mid-spin and 2n + 1 is at rest.
        const json &mid = ours["snaps"][std::size_t(2 * n)]["nodes"];
        const json &end = ours["snaps"][std::size_t(2 * n + 1)]["nodes"];
        // After 1 s the wheel has turned more than a full turn, so it cannot already be resting.
        EXPECT_GT(std::abs(mid["number_wheel"]["rotation"].get<double>()), 2 * std::numbers::pi) << "still spinning at 1 s";
        EXPECT_NEAR(normalizedAngle(end["number_wheel"]["rotation"]), normalizedAngle(-n * step), 1e-4) << n;
        // Slider n % 4 + 1 ends in digit d, so the ring shows minus (d - 1), which is -(n % 4)
        // ring steps. For example, n 6 gives Slider 3 and -2 ring steps.
        EXPECT_NEAR(normalizedAngle(end["multiplier"]["rotation"]), normalizedAngle(-(n % 4) * ringStep), 1e-4) << n;
    }
}

TEST_F(OracleTest, WheelDrawsTheSameWhileSpinning)
{
    // Snaps before the spin, after 45 frames of it and after 300 more frames, with the pointer
    // node included.
    json steps = json::array({{{"snap", true}},
                              {{"set", {{"Number", 7}, {"Slider", 2}}}},
                              {{"advance", 1.0 / 60}, {"times", 45}},
                              {{"snap", true}},
                              {{"advance", 1.0 / 60}, {"times", 300}},
                              {{"snap", true}}});
    expectSame({{"file", gameFile("wheel.riv").toStdString()}, {"size", {640, 480}}, {"fit", "fill"}, {"machine", "wheelmachine"},
                {"nodes", {"number_wheel", "multiplier", "pointer"}}, {"steps", steps}});
}

TEST_F(OracleTest, GeometryAndPaintsDrawTheSame)
{
    // The same written file serves both jobs below; the second job picks artboard 1.
    const std::string path = write(rivtest::geometryFile(), "geometry.riv");
    expectSame({{"file", path}, {"size", {500, 400}}, {"fit", "contain"}, {"nodes", {"group", "scaled"}}, {"steps", {{{"snap", true}}}}});
    // The second artboard has its origin in its centre.
    expectSame({{"file", path}, {"artboard", 1}, {"size", {120, 90}}, {"fit", "fill"}, {"nodes", {"dot"}}, {"steps", {{{"snap", true}}}}});
}

TEST_F(OracleTest, BothRefuseAnUnknownBlendMode)
{
    RivFile file = rivtest::geometryFile();
    // Only components named "rect" on the first artboard get the unlisted blend mode.
    for (Component &c : file.artboards[0].objects)
        if (c.name == QStringLiteral("rect"))
            c.blendMode = 7;  // between source-over (3) and screen (14): no mode
    const std::string path = write(file, "blend.riv");
    const json ours = expectSame({{"file", path}, {"size", {100, 100}}, {"steps", json::array()}});
    if (!ours.is_null()) {
        // Both runtimes must refuse the file, so our output is just loaded: false and the oracle's
        // must match it.
        EXPECT_EQ(ours["loaded"], false);
    }
}

TEST_F(OracleTest, AnimationModesPlayTheSame)
{
    const std::string path = write(rivtest::animationFile(), "animation.riv");
    // Each of the file's first three animations is played in turn.
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        json steps = json::array({{{"snap", true}}});
        // Uneven step sizes, so frame times fall between keyframes.
        for (double dt : {0.1, 0.13, 0.2, 0.31, 0.45, 0.7}) {
            steps.push_back({{"advance", dt}});
            steps.push_back({{"snap", true}});
        }
        expectSame({{"file", path}, {"size", {200, 200}}, {"fit", "fill"}, {"animation", index}, {"nodes", {"box", "dot"}}, {"steps", steps}});
    }
}

TEST_F(OracleTest, StateMachineTransitionsMixesAndBlendsMatch)
{
    const std::string path = write(rivtest::machineFile(), "machine.riv");
    // Drives the machine's "on" bool on and off, fires "go", and moves the "level" number through
    // 25, 80 and 140, with a snap after each stage.
    const json steps = json::array({
        {{"snap", true}},
        {{"advance", 0.1}, {"times", 2}},
        {{"set", {{"on", 1}}}},
        {{"advance", 0.1}},
        {{"snap", true}},
        {{"advance", 0.1}},
        {{"snap", true}},  // a third into the eased 300 ms mix
        {{"advance", 0.07}},
        {{"snap", true}},
        {{"advance", 0.1}, {"times", 3}},
        {{"snap", true}},
        {{"set", {{"on", 0}}}},
        {{"advance", 0.1}},
        {{"snap", true}},
        {{"advance", 0.1}, {"times", 4}},
        {{"snap", true}},
        {{"set", {{"go", 1}}}},
        {{"advance", 0.1}},
        {{"snap", true}},
        {{"advance", 0.2}, {"times", 3}},
        {{"snap", true}},
        {{"set", {{"level", 25}}}},
        {{"advance", 1.0 / 60}},
        {{"snap", true}},
        {{"advance", 1.0 / 60}, {"times", 2}},
        {{"snap", true}},
        {{"set", {{"level", 80}}}},
        {{"advance", 1.0 / 60}},
        {{"snap", true}},
        {{"set", {{"level", 140}}}},
        {{"advance", 1.0 / 60}},
        {{"snap", true}},
    });
    // The machine named "machine" runs in a 300x200 contain box, and only the dot and bar nodes
    // are compared.
    expectSame({{"file", path}, {"size", {300, 200}}, {"fit", "contain"}, {"machine", "machine"}, {"nodes", {"dot", "bar"}}, {"steps", steps}});
}
