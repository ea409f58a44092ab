// GoogleTest main that runs every test inside a Qt application object, so
// that event loops, timers, sockets and widgets work in tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#ifdef KIV_TEST_GUI
#include <QApplication>
#endif

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KIV_TEST_GUI
    // Without a display, widget tests still run on the offscreen platform;
    // tests that need real windows say so when they fail.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fputs("note: no display; using the offscreen platform (scripts/test-env.sh provides one)\n", stderr);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    KIV_TEST_APP app(argc, argv);
    return RUN_ALL_TESTS();
}
