#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

// The generator's catalogue: every still picture with the pixel size it is
// drawn at and the function that draws it.
struct Picture
{
    QString path; // relative to the asset root
    QSize size;
    std::function<void(QPainter &, const QSizeF &)> paint;
};

std::vector<Picture> loginPictures();
std::vector<Picture> lobbyPictures();
std::vector<Picture> gamePictures();

// One frame of the animated sign-in background; frame `count` equals frame 0.
QImage openingFrame(int index, int count, QSize size);

namespace icons {
// Icon outlines drawn into a square box.
QPainterPath person(const QRectF &box);
QPainterPath clock(const QRectF &box);
QPainterPath gear(const QRectF &box);
QPainterPath question(const QRectF &box);
QPainterPath gift(const QRectF &box);
QPainterPath podium(const QRectF &box);
QPainterPath cup(const QRectF &box);
QPainterPath book(const QRectF &box);
QPainterPath power(const QRectF &box);
QPainterPath exitDoor(const QRectF &box);
QPainterPath info(const QRectF &box);
QPainterPath bin(const QRectF &box);
QPainterPath cross(const QRectF &box);
QPainterPath tick(const QRectF &box);
} // namespace icons

// The colour of a number's segment on the wheel (0 to 9).
QColor wheelColour(int number);

// The ten-segment number wheel that the game's art shares (sign-in background,
// lobby tile, game background).
void drawNumberWheel(QPainter &p, QPointF c, qreal r, qreal rotationDeg, bool withNumbers, int alpha = 255);
