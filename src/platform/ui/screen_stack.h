#pragma once

#include "modal_dialog.h"
#include "screen.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform {

// The screens of the window, one on top of another; only the top one shows.
//
// push puts a screen on top; replaceTop swaps the top screen; replace swaps a
// given screen wherever it stands; clearAndPush empties the stack and puts one
// screen on it. Screens that leave are disposed at once and deleted later.
//
// Modal dialogs stand above every screen; the newest is on top.
//
// A back request (the Escape key, the platform's back key, the mouse's back
// button, or requestBack())
// first closes the top dialog if there is one; otherwise, with more than one
// screen, it removes the top screen and tells it (Screen::removedByBack).
class ScreenStack : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenStack(QWidget *parent = nullptr);
    ~ScreenStack() override;

    void push(std::unique_ptr<Screen> screen);
    void replaceTop(std::unique_ptr<Screen> screen);
    // Swaps `old` for `screen`. False (and `screen` dropped) when `old` is no
    // longer on the stack.
    bool replace(Screen *old, std::unique_ptr<Screen> screen);
    void clearAndPush(std::unique_ptr<Screen> screen);
    // Removes the top screen (never the last one). False when nothing was removed.
    bool pop();

    int depth() const { return static_cast<int>(_screens.size()); }
    Screen *top() const;
    Screen *at(int index) const;
    int indexOf(const Screen *screen) const;

    // Shows `content` in a new modal dialog on top of the others.
    ModalDialog *showDialog(QWidget *content);
    int dialogCount() const;
    ModalDialog *topDialog() const;

public Q_SLOTS:
    void requestBack();

Q_SIGNALS:
    // After every change of the screens on the stack.
    void screensChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void insert(Screen *screen, int index);
    void remove(Screen *screen);
    void showTop();
    void raiseDialogs();

    QList<Screen *> _screens;
    QList<QPointer<ModalDialog>> _dialogs;
};

} // namespace platform
