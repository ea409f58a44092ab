/*
 * Probes the machine the tests run on rather than the program itself. It needs an audio output, a
 * real display whose window manager resizes a full-screen window, and a secret service that can
 * store an entry and read it back. Each failure message points to the script that sets up the
 * missing piece.
 */
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QGuiApplication>
#include <QMediaDevices>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <qt6keychain/keychain.h>

#include "support/wait.h"

namespace {

TEST(TestEnvironment, AudioOutputIsAvailable)
{
    EXPECT_FALSE(QMediaDevices::audioOutputs().isEmpty())
        << "no audio output: run the tests under scripts/test-env.sh, which starts a PulseAudio null sink";
}

TEST(TestEnvironment, WindowManagerResizesAFullScreenWindow)
{
    // On the offscreen platform there is no display, so the full-screen check would prove nothing.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen"))
        << "no display: run the tests under scripts/test-env.sh, which starts Xvfb and openbox";
    QWidget window;
    window.resize(400, 300);
    window.showFullScreen();
    const QRect screen = window.screen()->geometry();
    // Going full screen happens only after the window manager acts, so the test polls until the
    // window is exposed and its geometry equals the screen's.
    const bool full = kivtest::waitFor(
        [&] { return window.windowHandle()->isExposed() && window.windowHandle()->geometry() == screen; }, 5000);
    EXPECT_TRUE(full) << "window is " << window.width() << 'x' << window.height() << ", screen "
                      << screen.width() << 'x' << screen.height()
                      << " (no window manager? scripts/test-env.sh starts openbox)";
}

TEST(TestEnvironment, SecretServiceStoresAndReadsAnEntry)
{
    const QString service = QStringLiteral("kiv-test-environment");
    const QString key = QStringLiteral("probe");
    // The value holds non-ASCII characters, so that the read-back also checks the store keeps text
    // intact.
    const QString value = QStringLiteral("t\u00f6k\u20acn");

    bool written = false;
    QKeychain::Error writeError = QKeychain::OtherError;
    QString writeText;
    auto *write = new QKeychain::WritePasswordJob(service);
    write->setKey(key);
    write->setTextData(value);
    QObject::connect(write, &QKeychain::Job::finished, write, [&](QKeychain::Job *job) {
        written = true;
        writeError = job->error();
        writeText = job->errorString();
    });
    write->start();
    ASSERT_TRUE(kivtest::waitFor([&] { return written; }, 10000))
        << "the secret service did not answer: scripts/test-env.sh starts a D-Bus session with gnome-keyring";
    // The write's result is checked before reading, so that a store that refused the write is not
    // reported as a failed read.
    ASSERT_EQ(writeError, QKeychain::NoError)
        << "secure store write failed: " << writeText.toStdString()
        << " (scripts/test-env.sh starts a D-Bus session with an unlocked gnome-keyring)";

    bool read = false;
    QString readValue;
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [&](QKeychain::Job *j) {
        read = true;
        // This cast holds because the signal comes from the ReadPasswordJob created above.
        readValue = static_cast<QKeychain::ReadPasswordJob *>(j)->textData();
    });
    job->start();
    ASSERT_TRUE(kivtest::waitFor([&] { return read; }, 10000));
    EXPECT_EQ(readValue, value);
}

} // namespace
