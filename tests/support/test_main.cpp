// GoogleTest main that runs every test inside a Qt application object, so
// that event loops, timers, sockets and widgets work in tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#ifdef KIV_TEST_GUI
#include <QApplication>
#endif

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    KIV_TEST_APP app(argc, argv);
    return RUN_ALL_TESTS();
}
