#pragma once

#include "green_game/widgets/panel_support.h"

#include <QString>
#include <QWidget>

#include <array>
#include <optional>

namespace kiv {

class KivTimerProvider;

// One number cell of the last-ten strip. An absent entry (the server sent
// fewer than ten results) shows a dash.
class LastDataNumbers2 final : public QWidget
{
public:
    LastDataNumbers2(double H, double W, std::optional<QString> number, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);
    void setNumber(std::optional<QString> number);
    const std::optional<QString> &number() const { return _number; }
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw(QPainter &painter, const QRectF &box) const;

    double _H;
    double _W;
    std::optional<QString> _number;
    panel::LookCache _look;
};

// One multiplier cell: the 2x or 4x picture, else the text "Normal". An
// absent entry shows an empty cell.
class LastDataWidget final : public QWidget
{
public:
    static const QString &twoTimesPicture();
    static const QString &fourTimesPicture();

    LastDataWidget(double H, double W, std::optional<QString> multiplier, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);
    void setMultiplier(std::optional<QString> multiplier);
    const std::optional<QString> &multiplier() const { return _multiplier; }
    // The picture shown, or empty when the cell shows text or nothing.
    QString shownPicture() const;
    // The text shown, or empty when the cell shows a picture or nothing.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw(QPainter &painter, const QRectF &box) const;

    double _H;
    double _W;
    std::optional<QString> _multiplier;
    panel::LookCache _look;
};

// The last ten results: winning numbers above, multipliers below, the oldest
// (entry 9) at the left and the latest (entry 0) at the right.
class LastTenData final : public QWidget
{
    Q_OBJECT

public:
    LastTenData(KivTimerProvider &session, double H, double W, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);

    // Cells from left to right.
    LastDataNumbers2 *numberCell(int column) const { return _numbers[std::size_t(column)]; }
    LastDataWidget *multiplierCell(int column) const { return _multipliers[std::size_t(column)]; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSessionChanged();
    void layoutCells();

    KivTimerProvider &_session;
    double _H;
    double _W;
    std::array<LastDataNumbers2 *, 10> _numbers{};
    std::array<LastDataWidget *, 10> _multipliers{};
};

} // namespace kiv
