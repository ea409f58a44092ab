/*
 * Keeps an ordered list of screens, the last being the top, and a list of modal dialogs above
 * them. insert() adopts a screen and runs inserted() then relayout(). remove() takes a screen off,
 * runs disposed() at most once and deletes it later. showTop() hides all but the top, raises the
 * dialogs and emits screensChanged(). Each replacing call inserts the new screen before removing
 * the old ones, so the list is never empty in between.
 */
#include "screen_stack.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

namespace platform {

ScreenStack::ScreenStack(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

ScreenStack::~ScreenStack()
{
    // Every screen still on the stack leaves it now.
    const QList<Screen *> screens = _screens;
    _screens.clear();
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        Screen *s = *it;
        s->_stack = nullptr;
        if (!s->_disposed) {
            s->_disposed = true;
            s->disposed();
        }
        delete s;
    }
}

Screen *ScreenStack::top() const
{
    return _screens.isEmpty() ? nullptr : _screens.last();
}

Screen *ScreenStack::at(int index) const
{
    return index >= 0 && index < _screens.size() ? _screens.at(index) : nullptr;
}

int ScreenStack::indexOf(const Screen *screen) const
{
    for (int i = 0; i < _screens.size(); ++i) {
        if (_screens.at(i) == screen)
            return i;
    }
    return -1;
}

void ScreenStack::insert(Screen *screen, int index)
{
    screen->setParent(this);
    // The screen is sized to the stack first, so inserted() and relayout() see the window's size.
    screen->setGeometry(rect());
    screen->_stack = this;
    // An index equal to depth() appends, which makes the screen the top.
    _screens.insert(index, screen);
    screen->inserted();
    screen->relayout(width(), height());
}

void ScreenStack::remove(Screen *screen)
{
    const int i = indexOf(screen);
    // A screen not on the stack is left alone, so a second remove does nothing.
    if (i < 0)
        return;
    _screens.removeAt(i);
    screen->hide();
    screen->_stack = nullptr;
    if (!screen->_disposed) {
        screen->_disposed = true;
        screen->disposed();
    }
    // Deletion is deferred, so a screen's own handlers still running on the call stack do not find
    // it deleted.
    screen->deleteLater();
}

void ScreenStack::showTop()
{
    Screen *t = top();
    // Only the top stays visible; raiseDialogs keeps open dialogs above the newly raised top.
    for (Screen *s : std::as_const(_screens)) {
        if (s != t)
            s->hide();
    }
    if (t) {
        t->setGeometry(rect());
        t->show();
        t->raise();
    }
    raiseDialogs();
    Q_EMIT screensChanged();
}

void ScreenStack::push(std::unique_ptr<Screen> screen)
{
    if (!screen)
        return;
    insert(screen.release(), depth());
    showTop();
}

void ScreenStack::replaceTop(std::unique_ptr<Screen> screen)
{
    if (!screen)
        return;
    Screen *old = top();
    // The new screen goes on first, so the old screen's disposed() runs with the new top already
    // in the list.
    insert(screen.release(), depth());
    if (old)
        remove(old);
    showTop();
}

bool ScreenStack::replace(Screen *old, std::unique_ptr<Screen> screen)
{
    const int i = indexOf(old);
    if (i < 0 || !screen)
        return false;
    // Inserting at i + 1 puts the new screen just above old; removing old then leaves it at old's
    // index.
    insert(screen.release(), i + 1);
    remove(old);
    showTop();
    return true;
}

void ScreenStack::clearAndPush(std::unique_ptr<Screen> screen)
{
    if (!screen)
        return;
    const QList<Screen *> old = _screens;
    insert(screen.release(), depth());
    // The old screens leave top first, each running disposed().
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        remove(*it);
    showTop();
}

bool ScreenStack::pop()
{
    // The bottom screen is never popped: with one screen or none, this returns false.
    if (depth() <= 1)
        return false;
    remove(top());
    showTop();
    return true;
}

ModalDialog *ScreenStack::showDialog(QWidget *content)
{
    auto *dialog = new ModalDialog(content, this);
    _dialogs.append(dialog);
    connect(dialog, &ModalDialog::closed, this, [this, dialog] {
        // Removes this dialog's entry, then gives focus to the next open dialog, or else to the
        // top screen.
        _dialogs.removeAll(QPointer<ModalDialog>(dialog));
        if (ModalDialog *next = topDialog())
            next->setFocus();
        else if (Screen *t = top())
            t->setFocus();
    });
    dialog->setGeometry(rect());
    dialog->show();
    dialog->raise();
    dialog->setFocus();
    return dialog;
}

int ScreenStack::dialogCount() const
{
    int n = 0;
    for (const auto &d : _dialogs) {
        // Entries become null once a dialog is deleted, and closing dialogs are skipped, so only
        // open dialogs count.
        if (d && !d->isClosing())
            ++n;
    }
    return n;
}

ModalDialog *ScreenStack::topDialog() const
{
    for (auto it = _dialogs.rbegin(); it != _dialogs.rend(); ++it) {
        if (*it && !(*it)->isClosing())
            return *it;
    }
    return nullptr;
}

void ScreenStack::raiseDialogs()
{
    for (const auto &d : std::as_const(_dialogs)) {
        if (d)
            d->raise();
    }
}

void ScreenStack::requestBack()
{
    // Back closes the topmost open dialog first, one per request.
    if (ModalDialog *d = topDialog()) {
        d->dismiss();
        return;
    }
    if (depth() <= 1)
        return;
    Screen *leaving = top();
    // Unlike pop(), the screen is taken off and the new top is shown before removedByBack() runs.
    // The handler therefore sees the stack without it, and disposed() follows.
    _screens.removeLast();
    leaving->hide();
    leaving->_stack = nullptr;
    showTop();
    leaving->removedByBack(*this);
    if (!leaving->_disposed) {
        leaving->_disposed = true;
        leaving->disposed();
    }
    leaving->deleteLater();
}

void ScreenStack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Screens and dialogs both track the stack's size; each screen's own resizeEvent then calls
    // relayout().
    for (Screen *s : std::as_const(_screens))
        s->setGeometry(rect());
    for (const auto &d : std::as_const(_dialogs)) {
        if (d)
            d->setGeometry(rect());
    }
}

static bool isBackKey(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Escape || key->key() == Qt::Key_Back;
}

void ScreenStack::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored, so holding the key goes back only once.
    if (isBackKey(event) && !event->isAutoRepeat()) {
        event->accept();
        requestBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenStack::mousePressEvent(QMouseEvent *event)
{
    // The mouse back button acts like the back key.
    if (event->button() == Qt::BackButton) {
        event->accept();
        requestBack();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace platform
