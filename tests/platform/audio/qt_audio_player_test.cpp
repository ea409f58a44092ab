// The QtMultimedia player against the real audio sink of the test
// environment (a PulseAudio null sink; run under scripts/test-env.sh).
#include "platform/audio/qt_audio_player.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>

#include <optional>

using platform::QtAudioPlayer;

namespace {

// Root of the bundled sounds, taken from the KIV_ASSETS_DIR macro; the fixture checks that
// clear.mp3 exists under it before each test.
const QString kAssets = QStringLiteral(KIV_ASSETS_DIR);

#ifndef KIV_EXPECT_NO_OUTPUT

// Fixture for the cases that need a real output device; a fatal assertion in SetUp stops the test
// before its body runs, so a missing sink or asset shows up as a setup failure rather than as a
// timeout.
class QtAudioPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(QMediaDevices::audioOutputs().isEmpty())
            << "no audio output: run under scripts/test-env.sh (PulseAudio with a null sink)";
        ASSERT_TRUE(QFile::exists(kAssets + QStringLiteral("/green_game/mp3/clear.mp3")));
    }
};

TEST_F(QtAudioPlayerTest, RealMp3BeginsAndIsNeverAnsweredFromInsidePlay)
{
    QtAudioPlayer player(kAssets);
    std::optional<bool> began;
    // `returned` becomes true only after play() has come back, so the check inside the callback
    // fails if play() reports the outcome synchronously; the answer must arrive later, while
    // waitFor waits (bounded by 5000).
    bool returned = false;
    player.play(QStringLiteral("green_game/mp3/clear.mp3"), [&](bool b) {
        EXPECT_TRUE(returned) << "answered from inside play()";
        began = b;
    });
    returned = true;
    ASSERT_TRUE(kivtest::waitFor([&] { return began.has_value(); }, 5000));
    EXPECT_TRUE(*began);
}

TEST_F(QtAudioPlayerTest, AssetPrefixIsAccepted)
{
    QtAudioPlayer player(kAssets);
    // Both spellings must resolve to the same file: a leading "assets/" is dropped before the name
    // is joined with the root.
    EXPECT_EQ(player.filePath(QStringLiteral("assets/green_game/mp3/coin.mp3")),
              player.filePath(QStringLiteral("green_game/mp3/coin.mp3")));
    std::optional<bool> began;
    player.play(QStringLiteral("assets/green_game/mp3/coin.mp3"), [&](bool b) { began = b; });
    ASSERT_TRUE(kivtest::waitFor([&] { return began.has_value(); }, 5000));
    EXPECT_TRUE(*began);
}

TEST_F(QtAudioPlayerTest, MissingAndUndecodableFilesFail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile garbage(dir.filePath(QStringLiteral("garbage.mp3")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The file exists but its bytes are not a sound, so the player must report failure for it just
    // as for the absent missing.mp3.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    QtAudioPlayer player(dir.path());
    for (const QString &asset : {QStringLiteral("missing.mp3"), QStringLiteral("garbage.mp3")}) {
        // Declared inside the loop so each request is judged on its own fresh outcome.
        std::optional<bool> began;
        player.play(asset, [&](bool b) { began = b; });
        ASSERT_TRUE(kivtest::waitFor([&] { return began.has_value(); }, 5000)) << asset.toStdString();
        EXPECT_FALSE(*began) << asset.toStdString();
    }
}

TEST_F(QtAudioPlayerTest, SameSoundAgainAfterAFailureStillBegins)
{
    QTemporaryDir dir;
    QFile::copy(kAssets + QStringLiteral("/green_game/mp3/clear.mp3"), dir.filePath(QStringLiteral("a.mp3")));
    QFile garbage(dir.filePath(QStringLiteral("b.mp3")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a sound at all");
    garbage.close();

    // b.mp3 fails first; a.mp3, a copy of clear.mp3, must still begin, so one failed load must not
    // leave the player unable to start the next sound.
    QtAudioPlayer player(dir.path());
    std::optional<bool> first;
    player.play(QStringLiteral("b.mp3"), [&](bool b) { first = b; });
    ASSERT_TRUE(kivtest::waitFor([&] { return first.has_value(); }, 5000));
    EXPECT_FALSE(*first);
    std::optional<bool> second;
    player.play(QStringLiteral("a.mp3"), [&](bool b) { second = b; });
    ASSERT_TRUE(kivtest::waitFor([&] { return second.has_value(); }, 5000));
    EXPECT_TRUE(*second);
}

TEST_F(QtAudioPlayerTest, NewRequestRestartsAndCompletesEveryWaitingOneWithTheNewestOutcome)
{
    QtAudioPlayer player(kAssets);
    std::optional<bool> a;
    std::optional<bool> b;
    // The first request (a missing file) is overtaken by a good one: both get
    // the outcome of the newest start.
    player.play(QStringLiteral("green_game/mp3/none.mp3"), [&](bool x) { a = x; });
    player.play(QStringLiteral("green_game/mp3/clear.mp3"), [&](bool x) { b = x; });
    ASSERT_TRUE(kivtest::waitFor([&] { return a.has_value() && b.has_value(); }, 5000));
    // a is true although none.mp3 does not exist: the second play() superseded it before it was
    // answered.
    EXPECT_TRUE(*a);
    EXPECT_TRUE(*b);

    // While a sound plays, asking for it again restarts it and begins again.
    int calls = 0;
    std::optional<bool> again;
    player.play(QStringLiteral("green_game/mp3/clear.mp3"), [&](bool x) {
        ++calls;
        again = x;
    });
    ASSERT_TRUE(kivtest::waitFor([&] { return again.has_value(); }, 5000));
    EXPECT_TRUE(*again);
    // One answer per request, even though the sound was already playing when it was asked for
    // again.
    EXPECT_EQ(calls, 1);
}

TEST_F(QtAudioPlayerTest, DestroyingThePlayerDropsWaitingRequests)
{
    bool called = false;
    {
        QtAudioPlayer player(kAssets);
        player.play(QStringLiteral("green_game/mp3/clear.mp3"), [&](bool) { called = true; });
    }
    // Lets queued events run after the player is gone; no answer may arrive for a request whose
    // player was destroyed.
    QTest::qWait(50);
    EXPECT_FALSE(called);
}

#else

// Without any audio output the player would play into nothing; it must say
// that the sound could not start.
TEST(QtAudioPlayerNoOutputTest, NoAudioOutputIsAFailure)
{
    // This variant is built with KIV_EXPECT_NO_OUTPUT and first confirms that no output device is
    // visible, so the false outcome is due to the missing sink and not to the file.
    ASSERT_TRUE(QMediaDevices::audioOutputs().isEmpty()) << "this case runs with PulseAudio out of reach";
    QtAudioPlayer player(kAssets);
    std::optional<bool> began;
    player.play(QStringLiteral("green_game/mp3/clear.mp3"), [&](bool b) { began = b; });
    ASSERT_TRUE(kivtest::waitFor([&] { return began.has_value(); }, 5000));
    EXPECT_FALSE(*began);
}

#endif

} // namespace
