#pragma once

#include "green_game/widgets/panel_support.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>

namespace kiv {

class KivTimerProvider;

namespace first_expanded {

// One chip of the rack: its picture in a circle with a thin white border,
// glowing white while it is the chip in hand. A tap chooses it.
class CoinWidget final : public panel::TapBox
{
    Q_OBJECT

public:
    // Room around the chip box for the glow (spread 2, blur 2).
    static constexpr int kGlowMargin = 4;

    CoinWidget(KivTimerProvider &session, QString picturePath, qint64 value, double W, double H,
               QWidget *parent = nullptr);

    void setWindowSize(double W, double H);
    // The chip's own box inside the widget (the widget is larger by the glow margin).
    QRectF chipBox() const;
    QSize chipSize() const;

    qint64 value() const { return _value; }
    const QString &picturePath() const { return _picturePath; }
    bool isGlowing() const { return _glowing; }

protected:
    void onTap() override;
    QRectF tapShape() const override { return chipBox(); }
    void paintEvent(QPaintEvent *event) override;

private:
    void onSessionChanged();
    void draw(QPainter &painter) const;

    KivTimerProvider &_session;
    panel::LookCache _look;
    QString _picturePath;
    qint64 _value;
    double _W;
    double _H;
    bool _glowing;
};

// The clear-chip bin.
class Bin final : public panel::TapBox
{
public:
    static const QString &binPicture();

    Bin(KivTimerProvider &session, QWidget *parent = nullptr);

protected:
    void onTap() override;
    void paintEvent(QPaintEvent *event) override;

private:
    KivTimerProvider &_session;
};

} // namespace first_expanded

// The chip rack: eight chips and the bin in three rows.
class FirstExpanded final : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::array<qint64, 8> kChipValues{1, 10, 25, 50, 100, 500, 1000, 5000};
    static QString chipPicture(qint64 value);

    FirstExpanded(KivTimerProvider &session, double W, double H, QWidget *parent = nullptr);

    void setWindowSize(double W, double H);

    first_expanded::CoinWidget *chip(int index) const { return _chips[std::size_t(index)]; }
    first_expanded::Bin *bin() const { return _bin; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();

    double _W;
    double _H;
    std::array<first_expanded::CoinWidget *, 8> _chips{};
    first_expanded::Bin *_bin;
};

} // namespace kiv
