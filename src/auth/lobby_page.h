#pragma once

#include "app/app_context.h"
#include "platform/ui/picture_widget.h"
#include "platform/ui/screen.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class TextLabel;
}

namespace kiv {

// A game tile of the lobby: the picture "assets/lobby/<name>.png", 0.27 H
// high, as wide as its aspect ratio makes it, that runs its action on a tap.
class GameImage final : public platform::PictureWidget
{
    Q_OBJECT

public:
    GameImage(const AppContext &context, qreal windowHeight, std::function<void()> action, QString name,
              QWidget *parent = nullptr);

    const QString &name() const { return _name; }
    void setWindowHeight(qreal height) { _windowHeight = height; }
    QSizeF preferredSize() const;

private:
    qreal _windowHeight;
    std::function<void()> _action;
    QString _name;
};

// A picture button of the lobby: a 0.12 W x 0.105 H box filled by the picture
// "assets/lobby/<name>.png", that runs its action on a tap.
class ImageWidget final : public platform::PictureWidget
{
    Q_OBJECT

public:
    ImageWidget(const AppContext &context, qreal windowHeight, qreal windowWidth, QString name,
                std::function<void()> action, QWidget *parent = nullptr);

    const QString &name() const { return _name; }
    void setWindowSize(qreal width, qreal height)
    {
        _windowWidth = width;
        _windowHeight = height;
    }
    QSizeF preferredSize() const { return {0.12 * _windowWidth, 0.105 * _windowHeight}; }

private:
    qreal _windowHeight;
    qreal _windowWidth;
    QString _name;
    std::function<void()> _action;
};

// The lobby: balance and user label, the title, the game tiles and the picture
// buttons. It shows the two texts it was made with, unchanged. The
// "kivtarget" tile opens the wheel game; the power button signs out.
class LobbyPage final : public platform::Screen
{
    Q_OBJECT

public:
    LobbyPage(AppContext &context, QString balance, QString userId, QWidget *parent = nullptr);
    ~LobbyPage() override;

    const QString &balance() const { return _balance; }
    const QString &userId() const { return _userId; }

    // The parts, for the layout and for tests.
    platform::TextLabel *balanceLabel() const { return _balanceLabel; }
    platform::TextLabel *userLabel() const { return _userLabel; }
    platform::PictureWidget *coin() const { return _coin; }
    platform::PictureWidget *userPicture() const { return _user; }
    platform::PictureWidget *title() const { return _title; }
    platform::PictureWidget *powerButton() const { return _power; }
    GameImage *tile(const QString &name) const;
    ImageWidget *pictureButton(const QString &name) const;
    const QList<GameImage *> &tiles() const { return _tiles; }
    const QList<ImageWidget *> &pictureButtons() const { return _buttons; }

protected:
    void inserted() override;
    void disposed() override;
    void relayout(qreal width, qreal height) override;

private:
    class State;

    void coinTap(std::function<void()> then);
    void openGame();
    void signOut();

    AppContext &_ctx;
    QString _balance;
    QString _userId;
    std::unique_ptr<State> _state;

    platform::PictureWidget *_background;
    platform::PictureWidget *_coin;
    platform::TextLabel *_balanceLabel;
    platform::PictureWidget *_user;
    platform::TextLabel *_userLabel;
    platform::PictureWidget *_title;
    platform::PictureWidget *_power;
    QList<GameImage *> _tiles;
    QList<ImageWidget *> _buttons;
};

} // namespace kiv
