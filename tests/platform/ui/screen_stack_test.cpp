// The screen stack: the stack operations, the screens' state lifetime, back
// requests from the keyboard, and modal dialogs.
#include "platform/ui/screen_stack.h"
#include "platform/ui/tap_area.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using platform::Screen;
using platform::ScreenStack;

namespace {

// Records the life of its state.
class ProbeScreen final : public Screen
{
public:
    // The log is held by reference, so the fixture's list must outlive every screen. field is a
    // child text box that gives key clicks a focus target inside the screen.
    explicit ProbeScreen(QStringList &log, QString name) : _log(log), _name(std::move(name))
    {
        field = new QLineEdit(this);
    }

    // True between inserted and disposed; the tests read it to see whether the screen's state
    // exists.
    bool hasState = false;
    // The last size the stack passed to relayout.
    QSizeF laidOutFor;
    QLineEdit *field;

protected:
    void inserted() override
    {
        hasState = true;
        _log << _name + QStringLiteral(":in");
    }
    void disposed() override
    {
        hasState = false;
        _log << _name + QStringLiteral(":out");
    }
    void removedByBack(ScreenStack &stack) override
    {
        _log << _name + QStringLiteral(":back:") + QString::number(stack.depth());
    }
    void relayout(qreal w, qreal h) override { laidOutFor = QSizeF(w, h); }

private:
    // A reference into the fixture, so screens logging during stack teardown still write to a live
    // list.
    QStringList &_log;
    QString _name;
};

class ScreenStackTest : public ::testing::Test
{
protected:
    // The stack is shown and exposed before each test, so visibility checks and keyboard and mouse
    // events behave as on screen.
    void SetUp() override
    {
        stack.resize(800, 600);
        stack.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stack));
    }

    // Returns a raw pointer the test keeps for checks. Ownership passes to the stack once it is
    // wrapped in a unique_ptr and pushed.
    ProbeScreen *make(const char *name) { return new ProbeScreen(log, QString::fromLatin1(name)); }

    QStringList log;
    ScreenStack stack;
};

TEST_F(ScreenStackTest, OperationsCreateAndDisposeStatesAndShowOnlyTheTop)
{
    auto *a = make("a");
    stack.push(std::unique_ptr<Screen>(a));
    EXPECT_TRUE(a->hasState);
    // A pushed screen is laid out at the stack's current size, 800x600, as soon as it is inserted.
    EXPECT_EQ(a->laidOutFor, QSizeF(800, 600));
    auto *b = make("b");
    stack.push(std::unique_ptr<Screen>(b));
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(a->stack(), &stack);

    // A QPointer becomes null when b is deleted. The wait shows deletion happens later from the
    // event loop, not inside replaceTop.
    QPointer<Screen> gone(b);
    auto *c = make("c");
    // replaceTop inserts c before disposing b, as the log order "c:in", "b:out" shows. The depth
    // stays 2.
    stack.replaceTop(std::unique_ptr<Screen>(c));
    EXPECT_EQ(stack.depth(), 2);
    EXPECT_EQ(stack.top(), c);
    EXPECT_EQ(b->stack(), nullptr);
    EXPECT_TRUE(kivtest::waitFor([&] { return gone.isNull(); }));

    auto *d = make("d");
    // replace swaps a in place at the bottom while c stays on top. Again the new screen is
    // inserted before the old one is disposed.
    EXPECT_TRUE(stack.replace(a, std::unique_ptr<Screen>(d)));
    EXPECT_EQ(stack.at(0), d);
    EXPECT_EQ(stack.top(), c);
    // a is no longer on the stack, so replace returns false and the "never" screen is never
    // inserted: no "never:in" appears in the log.
    EXPECT_FALSE(stack.replace(a, std::unique_ptr<Screen>(make("never"))));

    auto *e = make("e");
    // clearAndPush inserts e first, then disposes the old screens from the top down (c, then d).
    stack.clearAndPush(std::unique_ptr<Screen>(e));
    EXPECT_EQ(stack.depth(), 1);
    EXPECT_EQ(stack.top(), e);
    EXPECT_EQ(log, QStringList({QStringLiteral("a:in"), QStringLiteral("b:in"), QStringLiteral("c:in"), QStringLiteral("b:out"), QStringLiteral("d:in"), QStringLiteral("a:out"), QStringLiteral("e:in"), QStringLiteral("c:out"), QStringLiteral("d:out")}));

    // Resizing the stack relays out the current top screen with the new size.
    stack.resize(1024, 700);
    EXPECT_EQ(e->laidOutFor, QSizeF(1024, 700));
}

TEST_F(ScreenStackTest, EscapeAndBackKeysRemoveTheTopScreenAndTellIt)
{
    auto *a = make("a");
    stack.push(std::unique_ptr<Screen>(a));
    auto *b = make("b");
    stack.push(std::unique_ptr<Screen>(b));
    stack.activateWindow();
    // Focus sits in the text field, so Escape reaches that field first and must travel on to the
    // stack.
    b->field->setFocus();
    // Escape pressed in a text field reaches the stack.
    QTest::keyClick(b->field, Qt::Key_Escape);
    EXPECT_EQ(stack.depth(), 1);
    // mid(2) skips "a:in" and "b:in". The screen hears removedByBack, with depth already 1, before
    // it is disposed.
    EXPECT_EQ(log.mid(2), QStringList({QStringLiteral("b:back:1"), QStringLiteral("b:out")}));

    // The last screen stays.
    QTest::keyClick(a->field, Qt::Key_Escape);
    // Back on the last remaining screen leaves it in place.
    EXPECT_EQ(stack.depth(), 1);

    auto *c = make("c");
    stack.push(std::unique_ptr<Screen>(c));
    // Key_Back is handled the same way as Escape.
    QTest::keyClick(c->field, Qt::Key_Back);
    EXPECT_EQ(stack.top(), a);

    // The mouse's back button on a screen.
    auto *d = make("d");
    stack.push(std::unique_ptr<Screen>(d));
    // The mouse's back button, clicked on the screen itself, pops it like a key.
    QTest::mouseClick(d, Qt::BackButton, {}, QPoint(400, 500));
    EXPECT_EQ(stack.top(), a);
}

TEST_F(ScreenStackTest, DialogsStackAndCloseOnBackOrATapOutsideButNotInside)
{
    stack.push(std::unique_ptr<Screen>(make("a")));
    stack.push(std::unique_ptr<Screen>(make("b")));
    auto *first = new platform::TapArea;
    first->setFixedSize(200, 60);
    auto *second = new platform::TapArea;
    second->setFixedSize(200, 60);
    // Each showDialog wraps the content in a new ModalDialog and stacks it above the previous one.
    platform::ModalDialog *d1 = stack.showDialog(first);
    platform::ModalDialog *d2 = stack.showDialog(second);
    EXPECT_EQ(stack.dialogCount(), 2);
    EXPECT_EQ(stack.topDialog(), d2);
    // The content is centred in its dialog.
    EXPECT_EQ(second->geometry().center(), d2->rect().center());

    // Inside the content: nothing closes.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(stack.dialogCount(), 2);
    // Outside: the top dialog closes.
    QTest::mouseClick(d2, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(stack.dialogCount(), 1);
    EXPECT_EQ(stack.topDialog(), d1);
    // A back request closes the dialog before it touches the screens.
    stack.requestBack();
    EXPECT_EQ(stack.dialogCount(), 0);
    EXPECT_EQ(stack.depth(), 2);
    stack.requestBack();
    EXPECT_EQ(stack.depth(), 1);
}

TEST_F(ScreenStackTest, TearingTheStackDownDisposesEveryScreen)
{
    {
        // A local stack destroyed at the closing brace disposes its screens from the top down, y
        // before x.
        ScreenStack local;
        local.push(std::unique_ptr<Screen>(make("x")));
        local.push(std::unique_ptr<Screen>(make("y")));
    }
    EXPECT_EQ(log, QStringList({QStringLiteral("x:in"), QStringLiteral("y:in"), QStringLiteral("y:out"), QStringLiteral("x:out")}));
}

} // namespace
