// Runs the asset_check executable on the shipped asset folder and on copies
// of it with one fault each, and checks the exit status and the fault lines.
// Sounds are decoded with QAudioDecoder, which needs no audio sink.

#include "common/asset_manifest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

#ifdef KIV_TEST_RIV
#include "platform/riv/riv_reader.h"
#include "platform/riv/riv_writer.h"
#endif

namespace {

// Result of one checker run; exitCode stays -1 on a timeout and becomes -2 on a crash, so neither
// can match the 0, 1 or 2 the tests expect.
struct CheckerRun
{
    int exitCode = -1;
    QStringList lines;  // stdout, one fault per line
    QString stderrText;
};

// Runs the checker with the folder as its only argument and blocks for up to two minutes; the
// offscreen platform is forced so the run needs no display.
CheckerRun runChecker(const QString &assetsDir)
{
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(KIV_ASSET_CHECK_EXE), {assetsDir});
    CheckerRun run;
    if (!proc.waitForFinished(120000)) {
        // A hung checker is killed and then waited on before the failure is recorded, so the
        // process does not outlive the test.
        proc.kill();
        proc.waitForFinished();
        ADD_FAILURE() << "asset_check did not finish";
        return run;
    }
    // After a crash Qt's exit code has no meaning, so -2 is stored instead.
    run.exitCode = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -2;
    // Empty lines are dropped, so a trailing newline is not a fault line; for example "a:
    // missing\nb: empty\n" gives two lines.
    run.lines = QString::fromUtf8(proc.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.stderrText = QString::fromUtf8(proc.readAllStandardError());
    return run;
}

// Copies every file under from to the same relative path under to, creating folders as needed; it
// stops with false at the first failure, and QFile::copy also fails when the destination already
// exists.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = QDir(to).filePath(rel);
        if (!QDir().mkpath(QFileInfo(dst).absolutePath()) || !QFile::copy(src, dst))
            return false;
    }
    return true;
}

QString shipped()
{
    return QStringLiteral(KIV_ASSETS_DIR);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when every byte was written; an empty array writes zero bytes and leaves an empty
    // file.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // An unreadable file yields an empty array rather than an error.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One fault planted in a copy of the shipped folder, and the lines it must give.
struct Case
{
    // Used as the test name suffix, so it must hold only letters, digits and underscores.
    const char *name;
    // Alters the copied folder in place; false means the fault could not be set up, and the test
    // stops before the checker runs.
    std::function<bool(const QDir &)> plant;
    // Each expected line: the path and a phrase of the reason.
    std::vector<std::pair<QString, QString>> expected;
};

// Lets gtest print a failing parameter by its name instead of the struct's raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// Value-parameterised suite; each Case returned by cases() becomes one test instance.
class AssetCheckFaults : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST(AssetCheck, ShippedAssetsPass)
{
    // The shipped folder holds every listed file; guard the test's own premise.
    for (const auto &entry : kiv::assets::manifest()) {
        // The manifest path is converted using its explicit size rather than relying on a
        // terminator.
        const QString path = QDir(shipped()).filePath(QString::fromUtf8(entry.path.data(),
                                                                         static_cast<qsizetype>(entry.path.size())));
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    const CheckerRun run = runChecker(shipped());
    EXPECT_EQ(run.exitCode, 0) << run.lines.join(QLatin1Char('\n')).toStdString() << run.stderrText.toStdString();
    // A clean run must print exactly one summary line that begins with "all ", and nothing else on
    // stdout.
    ASSERT_EQ(run.lines.size(), 1) << run.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(run.lines.first().startsWith(QStringLiteral("all "))) << run.lines.first().toStdString();
}

TEST(AssetCheck, MissingFolderIsAFault)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The path lies inside a fresh temporary folder, so it cannot exist; exit code 1 is the same
    // code the asset faults give.
    const CheckerRun run = runChecker(tmp.filePath(QStringLiteral("no-such-folder")));
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 1);
    EXPECT_TRUE(run.lines.first().contains(QStringLiteral("asset folder not found")));
}

TEST(AssetCheck, UsageErrorWithoutFolder)
{
    QProcess proc;
    // With no argument at all the checker must exit with 2, which keeps usage errors apart from
    // asset faults (1).
    proc.start(QStringLiteral(KIV_ASSET_CHECK_EXE), {});
    ASSERT_TRUE(proc.waitForFinished(60000));
    EXPECT_EQ(proc.exitCode(), 2);
}

TEST_P(AssetCheckFaults, NamesThePlantedFaultAndNothingElse)
{
    const Case &c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString copy = tmp.filePath(QStringLiteral("assets"));
    ASSERT_TRUE(copyTree(shipped(), copy));
    ASSERT_TRUE(c.plant(QDir(copy))) << "could not plant the fault";

    const CheckerRun run = runChecker(copy);
    EXPECT_EQ(run.exitCode, 1);
    const std::string all = run.lines.join(QLatin1Char('\n')).toStdString();
    // The line count must equal the expected count, so an extra fault caused by copying or
    // planting fails the test; the renamed-inputs case expects two lines for one file.
    EXPECT_EQ(run.lines.size(), static_cast<qsizetype>(c.expected.size())) << all;
    for (const auto &[path, phrase] : c.expected) {
        bool found = false;
        for (const QString &line : run.lines)
            found = found || (line.startsWith(path + QStringLiteral(": ")) && line.contains(phrase));
        EXPECT_TRUE(found) << "no line for " << path.toStdString() << " with \"" << phrase.toStdString()
                           << "\" in:\n"
                           << all;
    }
}

namespace {

// Cases that need optional build inputs are compiled in only when the build defines them, so the
// number of instances depends on the build.
std::vector<Case> cases()
{
    std::vector<Case> out;
    out.push_back({"MissingPicture",
                   [](const QDir &d) { return QFile::remove(d.filePath(QStringLiteral("lobby/kivtarget.png"))); },
                   {{QStringLiteral("lobby/kivtarget.png"), QStringLiteral("missing")}}});
    // Two faults at once, one of them in a path with a space, so both lines and the full spaced
    // path must appear.
    out.push_back({"MissingSoundAndPictureWithSpaceInName",
                   [](const QDir &d) {
                       return QFile::remove(d.filePath(QStringLiteral("green_game/mp3/wheel.mp3")))
                              && QFile::remove(d.filePath(QStringLiteral("login/Contact Us.png")));
                   },
                   {{QStringLiteral("green_game/mp3/wheel.mp3"), QStringLiteral("missing")},
                    {QStringLiteral("login/Contact Us.png"), QStringLiteral("missing")}}});
    out.push_back({"TruncatedPng",
                   [](const QDir &d) {
                       const QString f = d.filePath(QStringLiteral("green_game/chips/chip25.png"));
                       // Keeping the first 200 bytes leaves the file non-empty but incomplete, so
                       // a decode fault is expected rather than the empty-file fault.
                       return writeFile(f, readFile(f).left(200));
                   },
                   {{QStringLiteral("green_game/chips/chip25.png"), QStringLiteral("picture does not decode")}}});
    out.push_back({"EmptyPicture",
                   [](const QDir &d) { return writeFile(d.filePath(QStringLiteral("green_game/bin.png")), {}); },
                   {{QStringLiteral("green_game/bin.png"), QStringLiteral("empty")}}});
    out.push_back({"TextNamedMp3",
                   [](const QDir &d) {
                       return writeFile(d.filePath(QStringLiteral("green_game/mp3/coin.mp3")),
                                        "this is not a sound, only text with an mp3 name\n");
                   },
                   {{QStringLiteral("green_game/mp3/coin.mp3"), QStringLiteral("sound does not decode")}}});
    out.push_back({"PngNamedMp3",
                   [](const QDir &d) {
                       // A real picture stored under a sound name: the expected fault is a failed
                       // sound decode, not a missing or empty file.
                       return writeFile(d.filePath(QStringLiteral("green_game/mp3/timer2.mp3")),
                                        readFile(d.filePath(QStringLiteral("lobby/coin.png"))));
                   },
                   {{QStringLiteral("green_game/mp3/timer2.mp3"), QStringLiteral("sound does not decode")}}});
    out.push_back({"BrokenGif",
                   [](const QDir &d) {
                       // The phrase leaves out the asset kind, so any "does not decode" line for
                       // this path passes.
                       return writeFile(d.filePath(QStringLiteral("login/opening64.gif")), "GIF89a broken");
                   },
                   {{QStringLiteral("login/opening64.gif"), QStringLiteral("does not decode")}}});
#ifdef KIV_TEST_OTHER_FONT
    // Replaces the bold font with another font file supplied by the build; the expected line names
    // the family it should have had.
    out.push_back({"FontUnderAnotherFamily",
                   [](const QDir &d) {
                       const QString f = d.filePath(QStringLiteral("fonts/gamefont-Bold.ttf"));
                       return QFile::remove(f)
                              && QFile::copy(QStringLiteral(KIV_TEST_OTHER_FONT), f);
                   },
                   {{QStringLiteral("fonts/gamefont-Bold.ttf"), QStringLiteral("not \"gamefont\"")}}});
#endif
    out.push_back({"TextNamedFont",
                   [](const QDir &d) {
                       return writeFile(d.filePath(QStringLiteral("fonts/gamefont-ExtraBold.ttf")), "not a font");
                   },
                   {{QStringLiteral("fonts/gamefont-ExtraBold.ttf"), QStringLiteral("font does not load")}}});
    out.push_back({"MissingAnimation",
                   [](const QDir &d) {
                       // The file name is used exactly as it stands, space and spelling included.
                       return QFile::remove(d.filePath(QStringLiteral("green_game/rive/ko_Green_ no_animaion.riv")));
                   },
                   {{QStringLiteral("green_game/rive/ko_Green_ no_animaion.riv"), QStringLiteral("missing")}}});
#ifdef KIV_TEST_RIV
    out.push_back({"TruncatedAnimation",
                   [](const QDir &d) {
                       const QString f = d.filePath(QStringLiteral("green_game/rive/ko_timer_animaion.riv"));
                       // Sixty bytes leave a truncated animation that must fail to load.
                       return writeFile(f, readFile(f).left(60));
                   },
                   {{QStringLiteral("green_game/rive/ko_timer_animaion.riv"),
                     QStringLiteral("animation does not load")}}});
    out.push_back({"WheelWithoutItsInputs",
                   [](const QDir &d) {
                       // The same wheel, its two inputs renamed, written by the format's writer.
                       const QString f = d.filePath(QStringLiteral("green_game/rive/wheel.riv"));
                       // If the shipped file cannot be read, planting returns false and the test
                       // stops, instead of checking an unchanged file.
                       auto read = platform::riv::readRiv(readFile(f));
                       if (!read.file)
                           return false;
                       platform::riv::RivFile file = *read.file;
                       bool renamed = false;
                       for (auto &board : file.artboards)
                           for (auto &machine : board.stateMachines)
                               for (auto &input : machine.inputs)
                                   if (input.name == QStringLiteral("Number") || input.name == QStringLiteral("Slider")) {
                                       // Every matching input in every artboard and state machine
                                       // gets "Old" appended; renamed confirms that at least one
                                       // was found.
                                       input.name += QStringLiteral("Old");
                                       renamed = true;
                                   }
                       const auto written = platform::riv::writeRiv(file);
                       // The file is written only if something was renamed and the writer produced
                       // bytes; otherwise the unchanged file would be checked.
                       return renamed && !written.bytes.isEmpty() && writeFile(f, written.bytes);
                   },
                   {{QStringLiteral("green_game/rive/wheel.riv"), QStringLiteral("lacks the numeric input \"Number\"")},
                    {QStringLiteral("green_game/rive/wheel.riv"), QStringLiteral("lacks the numeric input \"Slider\"")}}});
    out.push_back({"WheelWithoutItsStateMachine",
                   [](const QDir &d) {
                       const QString f = d.filePath(QStringLiteral("green_game/rive/wheel.riv"));
                       auto read = platform::riv::readRiv(readFile(f));
                       if (!read.file)
                           return false;
                       platform::riv::RivFile file = *read.file;
                       for (auto &board : file.artboards)
                           for (auto &machine : board.stateMachines)
                               machine.name = QStringLiteral("spinner");
                       const auto written = platform::riv::writeRiv(file);
                       return !written.bytes.isEmpty() && writeFile(f, written.bytes);
                   },
                   {{QStringLiteral("green_game/rive/wheel.riv"), QStringLiteral("lacks the state machine \"wheelmachine\"")}}});
    out.push_back({"AnimationWithoutAnimations",
                   [](const QDir &d) {
                       const QString f = d.filePath(QStringLiteral("green_game/rive/ko_bet_ok_animaion.riv"));
                       auto read = platform::riv::readRiv(readFile(f));
                       if (!read.file)
                           return false;
                       platform::riv::RivFile file = *read.file;
                       for (auto &board : file.artboards) {
                           // Both lists are cleared on every artboard, leaving no animation of any
                           // kind to load.
                           board.stateMachines.clear();
                           board.animations.clear();
                       }
                       const auto written = platform::riv::writeRiv(file);
                       return !written.bytes.isEmpty() && writeFile(f, written.bytes);
                   },
                   {{QStringLiteral("green_game/rive/ko_bet_ok_animaion.riv"), QStringLiteral("lacks its first animation")}}});
#endif
    return out;
}

} // namespace

// The name lambda makes each Case name the test suffix, for example
// Planted/AssetCheckFaults.NamesThePlantedFaultAndNothingElse/TruncatedPng.
INSTANTIATE_TEST_SUITE_P(Planted, AssetCheckFaults, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });
