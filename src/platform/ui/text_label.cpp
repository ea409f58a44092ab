/*
 * Builds fonts sized in pixels, registers font files found in a folder, and implements a
 * plain-text label that lets mouse events through and starts in the game font at 14 pixels. Each
 * helper rounds the size and keeps it at least 1, so 13.6 becomes 14 and 0.4 becomes 1.
 */
#include "text_label.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>

namespace platform {

QFont gameFont(qreal pixelSize)
{
    QFont font(gameFontFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

QFont defaultFont(qreal pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

QStringList loadFontsFrom(const QString &dir)
{
    QStringList families;
    const QDir folder(dir);
    // Both letter cases are listed so matching does not depend on the file system. Files come in
    // name order, so the families are returned in that order.
    const QStringList files = folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"),
                                                QStringLiteral("*.TTF"), QStringLiteral("*.OTF")},
                                               QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        // A negative id means the file could not be loaded; it is skipped and nothing reports the
        // failure.
        if (id >= 0)
            families += QFontDatabase::applicationFontFamilies(id);
    }
    // Each registration leaves the font database to be rebuilt on its next
    // use; rebuild it here, on the caller's thread, not in the first paint.
    if (!files.isEmpty())
        (void)QFontDatabase::families();
    return families;
}

TextLabel::TextLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // Letting mouse events through means a TapArea holding this label still receives the press and
    // release.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFont(gameFont(14));
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TextLabel::setPixelSize(qreal pixelSize)
{
    QFont f = font();
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    setFont(f);
}

void TextLabel::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

QSize TextLabel::naturalSize() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()), metrics.height());
}

} // namespace platform
