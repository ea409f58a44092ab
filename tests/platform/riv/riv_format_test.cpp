// Reading and writing .riv files: the round trip, the format's worked example,
// and the outcome for malformed files.
#include "platform/riv/feature_files.h"

#include "game_art.h"
#include "platform/riv/riv_builder.h"
#include "platform/riv/riv_reader.h"
#include "platform/riv/riv_runtime.h"
#include "platform/riv/riv_writer.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <numbers>

using namespace platform::riv;

namespace {

// Writes the model and, when the writer reports an error, fails the test with its message; the
// bytes are returned either way, so the caller's comparison fails as well.
QByteArray encode(const RivFile &file)
{
    const WriteResult w = writeRiv(file);
    EXPECT_TRUE(w.error.isEmpty()) << w.error.toStdString();
    return w.bytes;
}

// Loads a committed asset from the build-defined KIV_ASSETS_DIR; when the file cannot be opened
// the test fails and readAll gives an empty array, so later comparisons fail instead of crashing.
QByteArray assetBytes(const char *name)
{
    QFile f(QStringLiteral(KIV_ASSETS_DIR "/green_game/rive/") + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The 148-byte example file: a 100x100 artboard "A", shape "dot" at (50, 50)
// with a 40x40 orange ellipse, and a looping animation "spin" turning the shape
// once a second.
const QByteArray kExample = QByteArray::fromHex(
    "52495645070000"
    "040708050d0e14152537393b3335434446" "00"
    "29000000aa000000070000000000000002000000"
    "1700"
    "0104014107" "0000c842" "08" "0000c842" "00"
    "030403646f7405000d" "00004842" "0e" "00004842" "00"
    "04050114" "00002042" "15" "00002042" "00"
    "14050100"
    "1205032500" "88ffff" "00"
    "1f370473706" "96e393c3b0100"
    "19330100"
    "1a350f00"
    "1e430044014600000000" "00"
    "1e433c46db0fc940" "00");

// The models the round trip covers: the three feature files plus the four game files built by
// riv_assets; each name labels its case in the SCOPED_TRACE output.
std::vector<std::pair<const char *, RivFile>> modelFiles()
{
    return {{"geometry", rivtest::geometryFile()},       {"animation", rivtest::animationFile()},
            {"machine", rivtest::machineFile()},         {"wheel", riv_assets::wheelFile()},
            {"timer", riv_assets::timerFile()},          {"winner", riv_assets::winnerFile()},
            {"bet ok", riv_assets::betOkFile()}};
}

} // namespace

// Checks two things per model: the read-back model equals the original, and writing it again gives
// the very same bytes, so read followed by write changes nothing.
TEST(RivFormat, WrittenModelsReadBackEqual)
{
    for (const auto &[name, model] : modelFiles()) {
        SCOPED_TRACE(name);
        const QByteArray bytes = encode(model);
        const ReadResult r = readRiv(bytes);
        // ASSERT returns from the whole test, so a model that fails to read stops the loop and the
        // models after it go unchecked.
        ASSERT_TRUE(r.file) << r.error.toStdString();
        EXPECT_TRUE(*r.file == model);
        EXPECT_EQ(encode(*r.file), bytes) << "writing what was read gives the same bytes";
    }
}

// The files on disk must be byte-identical to the generator's current output, so any change to the
// builders or the writer also requires the committed files to be written again.
TEST(RivFormat, CommittedGameFilesMatchTheGenerator)
{
    EXPECT_EQ(assetBytes("wheel.riv"), encode(riv_assets::wheelFile()));
    EXPECT_EQ(assetBytes("ko_timer_animaion.riv"), encode(riv_assets::timerFile()));
    EXPECT_EQ(assetBytes("ko_Green_ no_animaion.riv"), encode(riv_assets::winnerFile()));
    EXPECT_EQ(assetBytes("ko_bet_ok_animaion.riv"), encode(riv_assets::betOkFile()));
}

TEST(RivFormat, ReadsTheWorkedExample)
{
    // Pinning the length makes an edit to the hex literal that adds or drops bytes fail here,
    // before the field checks run.
    ASSERT_EQ(kExample.size(), 148);
    for (bool emptyToc : {false, true}) {
        SCOPED_TRACE(emptyToc);
        QByteArray bytes = kExample;
        if (emptyToc)
            bytes = QByteArray::fromHex("5249564507000000") + kExample.mid(7 + 18 + 20);
        const ReadResult r = readRiv(bytes);
        ASSERT_TRUE(r.file) << r.error.toStdString();
        const Artboard &ab = r.file->artboards.at(0);
        EXPECT_EQ(ab.name(), QStringLiteral("A"));
        EXPECT_EQ(ab.self().width, 100);
        // Ids count from the artboard at 0, so the shape is object 1 and its ellipse object 2.
        ASSERT_EQ(ab.objects.size(), 5u);
        EXPECT_EQ(ab.objects[1].type, type::Shape);
        EXPECT_EQ(ab.objects[1].name, QStringLiteral("dot"));
        EXPECT_EQ(ab.objects[1].x, 50);
        EXPECT_EQ(ab.objects[2].type, type::Ellipse);
        EXPECT_EQ(ab.objects[2].pathWidth, 40);
        // Colours are 32-bit ARGB, so 0xFFFF8800 is fully opaque orange.
        EXPECT_EQ(ab.objects[4].colorValue, 0xFFFF8800u);
        ASSERT_EQ(ab.animations.size(), 1u);
        EXPECT_EQ(ab.animations[0].name, QStringLiteral("spin"));
        EXPECT_EQ(ab.animations[0].loop, 1u);

        ArtboardInstance instance(r.file);
        LinearAnimationInstance spin(&instance.model().animations[0], &instance);
        spin.advance(0.5);
        spin.apply();
        // The animation turns once per second, so half a second gives half a turn, pi radians;
        // this shows the decoded keys also drive the runtime, not just the model.
        EXPECT_NEAR(instance.objects()[1].rotation, std::numbers::pi, 1e-5);
    }
}

// Each case gives a substring the error must contain; the varint case gives an empty one, which
// every message contains, so there only a non-empty error is required.
TEST(RivFormat, RefusesWhatIsNotAVersion7File)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *error;
    } cases[] = {
        {"empty", QByteArray(), "fingerprint"},
        {"other fingerprint", QByteArray::fromHex("52495658070000000000"), "fingerprint"},
        {"major 6", QByteArray::fromHex("52495645060000001700"), "version 6"},
        {"major 8", QByteArray::fromHex("52495645080000001700"), "version 8"},
        {"header cut short", QByteArray::fromHex("5249564507"), "truncated"},
        {"no artboard", QByteArray::fromHex("524956450700000017 00"), "no artboard"},
        {"varint longer than 64 bits", QByteArray::fromHex("52495645ffffffffffffffffffff01"), ""},
        {"property key beyond 16 bits", QByteArray::fromHex("5249564507000000170001ffff0700"), "out of range"},
        {"unknown key not in the table of contents", QByteArray::fromHex("52495645070000001700010004d00f0000"), "neither known"},
        {"uint beyond 32 bits", QByteArray::fromHex("524956450700000017000105ffffffff1f00"), "out of range"},
        {"string longer than the file", QByteArray::fromHex("5249564507000000170001047f4100"), "truncated"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readRiv(c.bytes);
        EXPECT_FALSE(r.file);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << r.error.toStdString();
    }
}

// Reads every prefix of a real file, from empty to one byte short; each must give either a file
// with no error or no file with a message, and none may crash the reader.
TEST(RivFormat, EveryCutOfARealFileIsHandled)
{
    const QByteArray bytes = assetBytes("wheel.riv");
    int refused = 0;
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        const ReadResult r = readRiv(bytes.left(n));
        // A cut between two objects leaves a shorter but well-formed file;
        // every other cut is refused with a reason.
        if (!r.file) {
            ++refused;
            ASSERT_FALSE(r.error.isEmpty());
        } else {
            ASSERT_TRUE(r.error.isEmpty());
        }
    }
    // Only cuts at object boundaries can read as well-formed, so more than half of all prefixes
    // must be refused.
    EXPECT_GT(refused, bytes.size() / 2);
    // A cut inside the last object is refused.
    EXPECT_FALSE(readRiv(bytes.left(bytes.size() - 1)).file);
}

TEST(RivFormat, RefusesAnOversizedFile)
{
    QByteArray bytes = encode(rivtest::geometryFile());
    // Padding by the full limit pushes the total past kMaxRivFileSize whatever the encoded size
    // is, so the size check must refuse the file.
    bytes.append(QByteArray(kMaxRivFileSize, '\0'));
    const ReadResult r = readRiv(bytes);
    EXPECT_FALSE(r.file);
    EXPECT_TRUE(r.error.contains(QStringLiteral("too large")));
}

TEST(RivFormat, UnknownPropertiesAreSkippedThroughTheTableOfContents)
{
    // Artboard with two unknown properties: key 900 (float) and key 901 (string),
    // both declared in the table of contents.
    const QByteArray bytes = QByteArray::fromHex(
        "52495645" "07" "03" "00"
        "8407" "8507" "00"      // keys 900, 901
        "06000000"              // 900: float (2), 901: string (1)
        "1700"
        "01" "0401" "42" "8407" "0000803f" "8507" "03" "78797a" "07" "0000c842" "00");
    const ReadResult r = readRiv(bytes);
    ASSERT_TRUE(r.file) << r.error.toStdString();
    // The minor version is taken from the header and kept in the model.
    EXPECT_EQ(r.file->minorVersion, 3u);
    EXPECT_EQ(r.file->artboards[0].name(), QStringLiteral("B"));
    // The width comes after both unknown values, so reading 100 shows the reader consumed exactly
    // their bytes and stayed aligned.
    EXPECT_EQ(r.file->artboards[0].self().width, 100);
}

TEST(RivFormat, UnknownObjectsKeepIdsAligned)
{
    RivFile model;
    ArtboardBuilder b(model, QStringLiteral("ab"), 100, 100);
    b.node(0, QStringLiteral("dummy"));
    const int shape = b.shape(0, QStringLiteral("s"), 10, 10);
    b.ellipse(shape, 10, 10);
    b.fill(shape, 0xFF00FF00u);
    LinearAnimation &a = b.animation(QStringLiteral("move"), 60, Loop::Loop);
    // Keys property 13 of the shape from 10 at frame 0 to 90 at frame 60; halfway through, the
    // value is 10 + (90 − 10) / 2 = 50, checked below as x.
    ArtboardBuilder::key(a, shape, 13, 0, 10);
    ArtboardBuilder::key(a, shape, 13, 60, 90);
    QByteArray bytes = encode(model);
    // Turn the node "dummy" (type 2) into an object of a type the reader does
    // not know (8, a triangle): it must still take id 1.
    const QByteArray node = QByteArray::fromHex("020405") + QByteArray("dummy");
    const int at = bytes.indexOf(node);
    ASSERT_GT(at, 0);
    // Only the type byte changes; every length and offset in the file stays the same, so just the
    // reader's handling of the unknown type is tested.
    bytes[at] = 0x08;
    const ReadResult r = readRiv(bytes);
    ASSERT_TRUE(r.file) << r.error.toStdString();
    const Artboard &ab = r.file->artboards[0];
    ASSERT_EQ(ab.objects.size(), model.artboards[0].objects.size());
    // The unknown object survives as a placeholder of type None, which keeps the shape at its
    // original id.
    EXPECT_EQ(ab.objects[1].type, type::None);
    EXPECT_EQ(ab.objects[std::size_t(shape)].name, QStringLiteral("s"));
    EXPECT_EQ(ab.objects[std::size_t(shape) + 1].type, type::Ellipse);
    ASSERT_EQ(ab.animations[0].keyedObjects.size(), 1u);
    ArtboardInstance instance(r.file);
    LinearAnimationInstance move(&instance.model().animations[0], &instance);
    move.advance(0.5);
    move.apply();
    EXPECT_NEAR(instance.objects()[std::size_t(shape)].x, 50, 1e-4);
    // The shape still collects its ellipse as a path, so child links made by id resolve after the
    // placeholder.
    ASSERT_EQ(instance.shapes().size(), 1u);
    EXPECT_EQ(instance.shapes()[0].paths.size(), 1u);
}

TEST(RivFormat, DropsObjectsThatDoNotFitWhereTheyStand)
{
    RivFile model = rivtest::machineFile();
    StateMachine &m = model.artboards[0].stateMachines[0];
    // A condition on an input of the wrong kind, and one past the inputs.
    m.layers[0].states[3].transitions[0].conditions.push_back(Condition{type::TransitionNumberCondition, 1, 0, 0});
    m.layers[0].states[3].transitions[0].conditions.push_back(Condition{type::TransitionBoolCondition, 7, 0, 0});
    // A fill whose parent is a vertex, and a shape parented to itself.
    Artboard &ab = model.artboards[0];
    Component badFill;
    badFill.type = type::Fill;
    badFill.parentId = 0;
    ab.objects.push_back(badFill);
    // Overwrites the parent with the fill's own index, so the fill is its own parent; the reader
    // turns it into a None placeholder but keeps the object count, so later ids stay aligned.
    ab.objects.back().parentId = std::uint32_t(ab.objects.size() - 1);
    const ReadResult r = readRiv(encode(model));
    ASSERT_TRUE(r.file) << r.error.toStdString();
    const StateMachine &read = r.file->artboards[0].stateMachines[0];
    EXPECT_EQ(read.layers[0].states[3].transitions[0].conditions.size(), 1u);
    EXPECT_EQ(r.file->artboards[0].objects.back().type, type::None);
    EXPECT_EQ(r.file->artboards[0].objects.size(), ab.objects.size());
}

// Conditions are checked against the inputs already read, so their order in the stream matters
// even when every input is present.
TEST(RivFormat, ConditionsNeedTheirInputsWrittenFirst)
{
    // Move the machine's inputs behind its layers in the byte stream: every
    // condition then points at an input not yet read and is dropped.
    RivFile model = rivtest::machineFile();
    const QByteArray bytes = encode(model);
    // The machine object: type 53, name (key 55) "machine", end.
    const QByteArray machineObject = QByteArray(QByteArray::fromHex("353707") + QByteArray("machine") + QByteArray::fromHex("00"));
    const qsizetype machineAt = bytes.indexOf(machineObject);
    ASSERT_GT(machineAt, 0);
    const qsizetype inputsAt = machineAt + machineObject.size();
    // The first layer: type 57 with its name (key 138).
    const qsizetype layerAt = bytes.indexOf(QByteArray::fromHex("398a01"), inputsAt);
    ASSERT_GT(layerAt, inputsAt);
    const QByteArray inputs = bytes.mid(inputsAt, layerAt - inputsAt);
    // Header and machine object, then the layers and everything after them, then the input bytes
    // appended at the end of the file.
    QByteArray moved = bytes.left(inputsAt) + bytes.mid(layerAt) + inputs;
    const ReadResult r = readRiv(moved);
    ASSERT_TRUE(r.file) << r.error.toStdString();
    const StateMachine &m = r.file->artboards[0].stateMachines[0];
    // The moved inputs are still read, all three, yet every condition is gone, because none could
    // be resolved when it was met.
    EXPECT_EQ(m.inputs.size(), 3u);
    for (const Layer &l : m.layers)
        for (const LayerState &s : l.states)
            for (const Transition &t : s.transitions)
                EXPECT_TRUE(t.conditions.empty());
}

// The writer refuses objects of no kind, returning empty bytes and a message instead of partial
// output.
TEST(RivFormat, WriterRefusesWhatItCannotWrite)
{
    std::vector<std::pair<const char *, RivFile>> cases;
    RivFile placeholder = rivtest::animationFile();
    placeholder.artboards[0].objects.push_back(Component{});
    cases.emplace_back("placeholder object", placeholder);
    RivFile keyFrame = rivtest::animationFile();
    // Clears the type of the first keyframe, leaving the rest of the animation file valid.
    keyFrame.artboards[0].animations[0].keyedObjects[0].properties[0].keyFrames[0].type = type::None;
    cases.emplace_back("keyframe of no kind", keyFrame);
    RivFile state = rivtest::machineFile();
    state.artboards[0].stateMachines[0].layers[0].states[3].type = type::None;
    cases.emplace_back("state of no kind", state);
    RivFile condition = rivtest::machineFile();
    condition.artboards[0].stateMachines[0].layers[0].states[3].transitions[0].conditions[0].type = type::None;
    cases.emplace_back("condition of no kind", condition);
    for (const auto &[what, model] : cases) {
        SCOPED_TRACE(what);
        const WriteResult w = writeRiv(model);
        EXPECT_TRUE(w.bytes.isEmpty());
        EXPECT_FALSE(w.error.isEmpty());
    }
}

TEST(RivFormat, RefusesADrawableWithAnUnknownBlendMode)
{
    RivFile model = rivtest::geometryFile();
    for (Component &c : model.artboards[0].objects)
        if (c.name == QStringLiteral("rect"))
            c.blendMode = 7;
    // The writer accepts the value, since encode reports no error, but the reader refuses the
    // whole file and names the mode in its message.
    const ReadResult r = readRiv(encode(model));
    EXPECT_FALSE(r.file);
    EXPECT_TRUE(r.error.contains(QStringLiteral("blend mode 7"))) << r.error.toStdString();
}
