/*
 * Draws a translucent barrier and keeps the content centred on every resize. It closes when a
 * press and its release both land outside the content.
 */
#include "modal_dialog.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

ModalDialog::ModalDialog(QWidget *content, QWidget *parent) : QWidget(parent), _content(content)
{
    _content->setParent(this);
    _content->show();
    setFocusPolicy(Qt::StrongFocus);
}

void ModalDialog::dismiss()
{
    // Repeated calls return here, so closed() is emitted and deletion is scheduled only once.
    if (_closing)
        return;
    _closing = true;
    hide();
    Q_EMIT closed();
    deleteLater();
}

void ModalDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void ModalDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize s = _content->size();
    // The content is centred by its current size: a 100 px wide content in a 400 px dialog sits at
    // x 150.
    _content->move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void ModalDialog::mousePressEvent(QMouseEvent *event)
{
    // Presses on the content never reach here unless the content ignores them.
    _pressedOutside = !_content->geometry().contains(event->position().toPoint());
    event->accept();
}

void ModalDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Both the press and the release must be outside the content, so a drag that starts inside and
    // ends outside does not close the dialog.
    if (_pressedOutside && !_content->geometry().contains(event->position().toPoint()))
        dismiss();
    _pressedOutside = false;
}

} // namespace platform
