// Runs the art generator into a scratch folder and holds its output against
// the committed assets: a change to the drawing code that was not followed by
// regenerating (or a committed picture edited by hand) shows up here.

#include "common/asset_manifest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdlib>

namespace {

QString shipped(const QString &rel)
{
    return QDir(QStringLiteral(KIV_ASSETS_DIR)).filePath(rel);
}

// Share of pixels whose channels differ by more than `tolerance`.
double differingShare(const QImage &a, const QImage &b, int tolerance)
{
    // Both images go to ARGB32 so every pixel reads as one QRgb whatever format the files were
    // saved in; the loops take their bounds from the first image only, so callers must check that
    // the sizes match first.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 off = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *pa = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *pb = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const QRgb u = pa[col];
            const QRgb v = pb[col];
            // A pixel counts once however many channels are off; with a tolerance of 3, channel
            // values 100 and 103 pass but 100 and 104 do not.
            if (std::abs(qRed(u) - qRed(v)) > tolerance || std::abs(qGreen(u) - qGreen(v)) > tolerance
                || std::abs(qBlue(u) - qBlue(v)) > tolerance || std::abs(qAlpha(u) - qAlpha(v)) > tolerance)
                ++off;
        }
    }
    // The pixel count is taken in 64 bits. For a 960x540 picture there are 518400 pixels, so the
    // test's limit of 0.001 lets at most 518 pixels differ.
    return double(off) / double(qint64(x.width()) * x.height());
}

// Duration in seconds of a 16-bit PCM WAV as the generator writes it, or -1.
double wavSeconds(const QString &file)
{
    // Only the fixed 44-byte header layout is accepted, with "data" right after the format chunk;
    // any other layout, or an unopenable file, yields -1.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray h = f.read(44);
    if (h.size() != 44 || !h.startsWith("RIFF") || h.mid(8, 4) != "WAVE" || h.mid(36, 4) != "data")
        return -1;
    // These are the standard WAV header fields: sample rate at offset 24, block align at 32, bits
    // per sample at 34 and data length at 40.
    const auto rate = qFromLittleEndian<quint32>(h.constData() + 24);
    const auto blockAlign = qFromLittleEndian<quint16>(h.constData() + 32);
    const auto bits = qFromLittleEndian<quint16>(h.constData() + 34);
    const auto bytes = qFromLittleEndian<quint32>(h.constData() + 40);
    // The file must end exactly where the data chunk ends, so a file with trailing chunks or a
    // truncated file is rejected.
    if (bits != 16 || rate == 0 || blockAlign == 0 || f.size() != qint64(44 + bytes))
        return -1;
    // For example, 88200 data bytes with a block align of 2 (mono 16-bit) at 44100 Hz give 88200 /
    // 2 / 44100 = 1.0 s.
    return double(bytes) / blockAlign / rate;
}

class AssetGen : public ::testing::Test
{
protected:
    // Runs the generator once for the whole suite. If an assertion here aborts setup, _exitCode
    // stays -1, so every test then fails at its first check instead of reading stale output.
    static void SetUpTestSuite()
    {
        _tmp = new QTemporaryDir;
        ASSERT_TRUE(_tmp->isValid());
        const QDir root(_tmp->path());
        // The committed fonts are copied into the scratch root before the generator runs against
        // it, so that root holds the same font files as the shipped folder.
        ASSERT_TRUE(root.mkpath(QStringLiteral("assets/fonts")));
        for (const QString &font : kiv::assets::pathsOfKind(kiv::assets::Kind::Font))
            ASSERT_TRUE(QFile::copy(shipped(font), root.filePath(QStringLiteral("assets/") + font)));
        QProcess gen;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the generator create its GUI application with no display
        // attached.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        gen.setProcessEnvironment(env);
        gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        gen.start(QStringLiteral(KIV_ASSET_GEN_EXE),
                  {QStringLiteral("--quick"), QStringLiteral("--root"), root.path(), QStringLiteral("--work"),
                   root.filePath(QStringLiteral("work"))});
        // The wait is capped at 240 s. A crash is recorded as -1, so only a normal exit with code
        // 0 lets the tests go on.
        ASSERT_TRUE(gen.waitForFinished(240000));
        _exitCode = gen.exitStatus() == QProcess::NormalExit ? gen.exitCode() : -1;
    }
    static void TearDownTestSuite()
    {
        delete _tmp;
        _tmp = nullptr;
    }
    // Only valid between suite setup and teardown, while _tmp exists.
    static QString made(const QString &rel) { return QDir(_tmp->path()).filePath(rel); }

    static QTemporaryDir *_tmp;
    static int _exitCode;
};

QTemporaryDir *AssetGen::_tmp = nullptr;
int AssetGen::_exitCode = -1;

} // namespace

TEST_F(AssetGen, DrawsEveryListedPictureAsCommitted)
{
    ASSERT_EQ(_exitCode, 0);
    const QStringList pictures = kiv::assets::pathsOfKind(kiv::assets::Kind::Picture);
    // An empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString &rel : pictures) {
        SCOPED_TRACE(rel.toStdString());
        const QImage fresh(made(QStringLiteral("assets/") + rel));
        const QImage committed(shipped(rel));
        ASSERT_FALSE(fresh.isNull());
        ASSERT_FALSE(committed.isNull());
        // Sizes are compared first because differingShare indexes both images with the dimensions
        // of the first.
        ASSERT_EQ(fresh.size(), committed.size());
        // Tolerates rounding differences between builds, not a changed drawing.
        EXPECT_LT(differingShare(fresh, committed, 3), 0.001);
        // Pictures that are not rectangles keep a transparent surround.
        if (rel.contains(QStringLiteral("chips/")) || rel.endsWith(QStringLiteral("CLOSE.png"))) {
            // Only the top-left pixel is sampled, as a corner that the shape should leave
            // untouched.
            EXPECT_EQ(qAlpha(fresh.pixel(0, 0)), 0);
        }
    }
}

TEST_F(AssetGen, WritesBackgroundFramesAndSounds)
{
    ASSERT_EQ(_exitCode, 0);
    // The frames are sorted by name, and each of the 12 to 20 frames must be 960x540.
    const QStringList frames = QDir(made(QStringLiteral("work/opening")))
                                   .entryList({QStringLiteral("frame_*.png")}, QDir::Files, QDir::Name);
    ASSERT_GE(frames.size(), 12);
    ASSERT_LE(frames.size(), 20);
    for (const QString &f : frames)
        EXPECT_EQ(QImage(made(QStringLiteral("work/opening/")) + f).size(), QSize(960, 540)) << f.toStdString();

    struct Expect
    {
        const char *name;
        double minSeconds;
        double maxSeconds;
    };
    // A tap is short, the countdown covers the seconds 10 to 1, the spin a few seconds.
    for (const Expect &e : {Expect{"coin", 0.05, 1.0}, Expect{"clear", 0.05, 1.0}, Expect{"timer2", 3.0, 10.5},
                            Expect{"wheel", 2.0, 8.0}}) {
        // A malformed or missing file gives -1, which fails EXPECT_GE, since every minimum is
        // positive.
        const double s = wavSeconds(made(QStringLiteral("work/sounds/%1.wav").arg(QString::fromLatin1(e.name))));
        EXPECT_GE(s, e.minSeconds) << e.name;
        EXPECT_LE(s, e.maxSeconds) << e.name;
    }
}
