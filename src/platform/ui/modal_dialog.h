#pragma once

#include <QWidget>

namespace platform {

// A modal dialog over every screen: a dimming barrier that covers the whole
// window with the content centred on it. A tap on the barrier outside the
// content closes the dialog, and so does dismiss(). Closing emits closed() and
// deletes the dialog later on the event loop.
//
// The content keeps its fixed size (set it with setFixedSize before showing).
class ModalDialog : public QWidget
{
    Q_OBJECT

public:
    ModalDialog(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return _content; }
    bool isClosing() const { return _closing; }

public Q_SLOTS:
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *_content;
    bool _pressedOutside = false;
    bool _closing = false;
};

} // namespace platform
