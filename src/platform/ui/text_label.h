#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

namespace platform {

// The family that every text of the game uses, shipped as a font file in the
// assets' "fonts/" folder.
inline QString gameFontFamily() { return QStringLiteral("gamefont"); }

// The game font at a size given in logical pixels (rounded, at least 1).
QFont gameFont(qreal pixelSize);

// The application's default font at a size given in logical pixels.
QFont defaultFont(qreal pixelSize);

// Registers every .ttf/.otf file of `dir` with the application's font
// database. Returns the families registered.
QStringList loadFontsFrom(const QString &dir);

// A one-line text in the game font (or any font), drawn in one colour, that
// does not take the mouse. Its size is set by the owner's layout; naturalSize()
// tells how much room the text needs.
class TextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TextLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setPixelSize(qreal pixelSize);  // keeps the family
    void setColor(const QColor &color);
    QSize naturalSize() const;
};

} // namespace platform
