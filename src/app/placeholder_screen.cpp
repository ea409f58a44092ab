/*
 * Shows a centred white message on a black background, with a text size that follows the screen
 * width.
 */
#include "app/placeholder_screen.h"

#include "platform/ui/layout.h"
#include "platform/ui/text_label.h"

namespace kiv {

PlaceholderScreen::PlaceholderScreen(const QString &message, QWidget *parent) : platform::Screen(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    _label = new platform::TextLabel(message, this);
    _label->setColor(Qt::white);
    _label->setAlignment(Qt::AlignCenter);
}

void PlaceholderScreen::relayout(qreal width, qreal height)
{
    // The text is 2% of the width high; for example, 20 pixels at 1000 wide.
    _label->setPixelSize(0.02 * width);
    platform::place(_label, 0, 0, width, height);
}

} // namespace kiv
