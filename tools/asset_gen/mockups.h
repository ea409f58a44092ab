#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// Mock-ups of the sign-in, lobby and game screens at 1920x1080, made from the
// pictures in `assetsDir`, named "login", "lobby" and "game".
std::vector<std::pair<QString, QImage>> mockups(const QString &assetsDir);

QColor kGoldPen();
