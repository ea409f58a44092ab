// The .riv widget on an offscreen display: playing the first animation, the
// still mode, binding the wheel's machine and inputs, sharing decoded files,
// and a frame driver that runs only while something moves.
#include "platform/riv/riv_widget.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QImage>

using platform::riv::NumberInput;
using platform::riv::RivWidget;
using platform::riv::StateMachineController;

namespace {

// Pastes the compile-time KIV_ASSETS_DIR literal in front of the green_game/rive folder and
// appends the file name as given. Names are used exactly as they appear on disk.
QString gameFile(const char *name)
{
    return QStringLiteral(KIV_ASSETS_DIR "/green_game/rive/") + QString::fromUtf8(name);
}

// Grabs what the widget currently shows. The tests decide whether something moved by comparing two
// of these images for equality.
QImage pixels(RivWidget &w)
{
    return w.grab().toImage();
}

} // namespace

TEST(RivWidget, PlaysTheFirstAnimationOverItsBox)
{
    // Contain keeps the artboard's proportions inside the 160x120 box, so the drawing sits centred
    // with its own aspect ratio.
    RivWidget w(gameFile("ko_timer_animaion.riv"), RivWidget::Mode::PlayFirstAnimation, RivWidget::Fit::Contain);
    ASSERT_TRUE(w.isLoaded()) << w.errorString().toStdString();
    w.resize(160, 120);
    w.show();
    // Showing the widget is enough to start the frame driver; no explicit start call exists.
    EXPECT_TRUE(w.isTicking()) << "a looping animation on screen keeps the driver running";
    const QImage start = pixels(w);
    // advanceBy moves the animation forward by hand. The next image therefore differs without
    // waiting for the real timer.
    w.advanceBy(250);
    const QImage later = pixels(w);
    EXPECT_NE(start, later);
    // x 80 is the horizontal centre of the 160-wide box. y 13 (60 - 47) lies 47 pixels above the
    // vertical centre. A non-zero alpha there means paint landed at that spot.
    EXPECT_GT(qAlpha(later.pixel(80, 60 - 47)), 0) << "the ring is drawn inside the box";
    // The real driver moves it too.
    EXPECT_TRUE(kivtest::waitFor([&] { return pixels(w) != later; }, 3000));
}

TEST(RivWidget, StillModeStartsNothing)
{
    // Still mode shows one pose and starts no animation, even for a file that has one.
    RivWidget w(gameFile("ko_bet_ok_animaion.riv"), RivWidget::Mode::Still);
    ASSERT_TRUE(w.isLoaded());
    w.resize(270, 130);
    w.show();
    EXPECT_FALSE(w.isTicking());
    const QImage before = pixels(w);
    // A manual advance in Still mode leaves the picture unchanged, so the two grabs must be
    // identical.
    w.advanceBy(700);
    EXPECT_EQ(pixels(w), before);

    // The wheel file is also not ticking in Still mode; the last test shows it starts moving once
    // a machine is bound and an input set.
    RivWidget wheel(gameFile("wheel.riv"), RivWidget::Mode::Still, RivWidget::Fit::Fill);
    wheel.resize(300, 300);
    wheel.show();
    EXPECT_FALSE(wheel.isTicking()) << "the wheel waits for its machine to be bound";
}

TEST(RivWidget, BindsTheWheelMachineAndItsInputsByName)
{
    RivWidget w(gameFile("wheel.riv"), RivWidget::Mode::Still);
    ASSERT_TRUE(w.isLoaded());
    // An unknown machine name yields a null controller rather than an error or a crash.
    EXPECT_EQ(w.bindStateMachine(QStringLiteral("no such machine")), nullptr);
    const std::shared_ptr<StateMachineController> machine = w.bindStateMachine(QStringLiteral("wheelmachine"));
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->name(), QStringLiteral("wheelmachine"));
    EXPECT_EQ(machine->numberInput(QStringLiteral("Missing")), nullptr);
    // Lookup compares the exact name, so "number" misses the input called "Number".
    EXPECT_EQ(machine->numberInput(QStringLiteral("number")), nullptr) << "names are case-sensitive";
    const std::shared_ptr<NumberInput> number = machine->numberInput(QStringLiteral("Number"));
    const std::shared_ptr<NumberInput> slider = machine->numberInput(QStringLiteral("Slider"));
    ASSERT_NE(number, nullptr);
    ASSERT_NE(slider, nullptr);
    // Asking twice for the same name returns the same shared object, so pointer equality holds.
    EXPECT_EQ(number, machine->numberInput(QStringLiteral("Number")));
    // Before any input is set, the values are the ones stored in the file: Number 15 and Slider
    // 11.
    EXPECT_DOUBLE_EQ(number->value(), 15);
    EXPECT_DOUBLE_EQ(slider->value(), 11);
}

TEST(RivWidget, SharesOneDecodedFilePerPath)
{
    auto first = std::make_unique<RivWidget>(gameFile("wheel.riv"), RivWidget::Mode::Still);
    // model holds a shared pointer to the decoded file. It stays alive after the widget that
    // loaded it is destroyed.
    const auto model = first->file();
    ASSERT_NE(model, nullptr);
    first.reset();  // the screen rebuilds: the old widget goes, a new one comes
    RivWidget again(gameFile("wheel.riv"), RivWidget::Mode::Still);
    RivWidget other(gameFile("ko_timer_animaion.riv"), RivWidget::Mode::PlayFirstAnimation);
    // A new widget on the same path receives that very object. A different path gets a different
    // one.
    EXPECT_EQ(again.file(), model);
    EXPECT_NE(other.file(), model);
}

TEST(RivWidget, DriverRunsOnlyWhileSomethingMoves)
{
    RivWidget w(gameFile("wheel.riv"), RivWidget::Mode::Still, RivWidget::Fit::Fill);
    w.resize(240, 240);
    w.show();
    const auto machine = w.bindStateMachine(QStringLiteral("wheelmachine"));
    ASSERT_NE(machine, nullptr);
    // Binding the machine runs it until its starting pose settles. The driver is expected to stop
    // by itself within 3 s.
    ASSERT_TRUE(kivtest::waitFor([&] { return !w.isTicking(); }, 3000)) << "the rest pose settles";
    const QImage rest = pixels(w);

    // Setting an input is the only thing done here between rest and motion, so it alone must
    // restart the driver.
    machine->numberInput(QStringLiteral("Number"))->setValue(4);
    EXPECT_TRUE(w.isTicking()) << "setting an input wakes the driver";
    EXPECT_TRUE(kivtest::waitFor([&] { return pixels(w) != rest; }, 3000)) << "the wheel spins on its own";
    // A 6000 step is far past the spin's end. The driver must then be idle, and a further 500 must
    // not change a pixel.
    w.advanceBy(6000);
    EXPECT_FALSE(w.isTicking()) << "the spin has ended";
    const QImage landed = pixels(w);
    w.advanceBy(500);
    EXPECT_EQ(pixels(w), landed);

    // Hidden, even a looping animation stops the driver.
    RivWidget timer(gameFile("ko_timer_animaion.riv"), RivWidget::Mode::PlayFirstAnimation);
    timer.resize(100, 100);
    timer.show();
    EXPECT_TRUE(timer.isTicking());
    // Hiding stops the driver even though the animation loops, and showing it again restarts it.
    timer.hide();
    EXPECT_FALSE(timer.isTicking());
    timer.show();
    EXPECT_TRUE(timer.isTicking());
}

TEST(RivWidget, InputsOutliveTheWidgetHarmlessly)
{
    std::shared_ptr<NumberInput> number;
    {
        RivWidget w(gameFile("wheel.riv"), RivWidget::Mode::Still);
        // Only the NumberInput is kept; the widget and its controller go out of scope at the
        // closing brace.
        number = w.bindStateMachine(QStringLiteral("wheelmachine"))->numberInput(QStringLiteral("Number"));
        ASSERT_NE(number, nullptr);
    }
    // After the widget is gone, setting the input does not crash and the value still reads back.
    number->setValue(3);
    EXPECT_DOUBLE_EQ(number->value(), 3);
}

TEST(RivWidget, MissingOrBrokenFileLeavesAnEmptyWidget)
{
    RivWidget missing(QStringLiteral("/nonexistent/dir/wheel.riv"), RivWidget::Mode::Still);
    EXPECT_FALSE(missing.isLoaded());
    // The error text names the path that failed, so the caller can report which file is missing.
    EXPECT_TRUE(missing.errorString().contains(QStringLiteral("/nonexistent/dir/wheel.riv")));
    EXPECT_EQ(missing.bindStateMachine(QStringLiteral("wheelmachine")), nullptr);
    EXPECT_EQ(missing.file(), nullptr);
    missing.resize(50, 50);
    missing.show();
    EXPECT_FALSE(missing.isTicking());
    missing.advanceBy(100);
    // A widget with no file still paints an image of its size, just with nothing drawn on it.
    EXPECT_FALSE(pixels(missing).isNull());
}
