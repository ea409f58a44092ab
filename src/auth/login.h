#pragma once

#include "app/app_context.h"
#include "platform/ui/screen.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLineEdit;

namespace platform {
class BoxWidget;
class PictureWidget;
class TapArea;
class TextLabel;
} // namespace platform

namespace kiv {

// The sign-in screen: user name, password, the remember box, and the login,
// register, contact and close buttons over the opening animation.
//
// Its state (made when the screen joins the stack, dropped when it leaves)
// fills the form from the secure store, upper-cases the user name as it is
// typed, and runs the sign-in exchange. Every control first plays the clear
// sound and acts only once it has begun.
class LoginPage final : public platform::Screen
{
    Q_OBJECT

public:
    explicit LoginPage(AppContext &context, QWidget *parent = nullptr);
    ~LoginPage() override;

    // Opens the failure dialog over every screen and returns at once.
    void showDialogInvalid();

    // The parts, for the layout and for tests.
    QLineEdit *usernameField() const { return _username; }
    QLineEdit *passwordField() const { return _password; }
    bool rememberFlag() const;
    bool hasState() const { return _state != nullptr; }
    platform::BoxWidget *panel() const { return _panel; }
    platform::BoxWidget *usernameBox() const { return _usernameBox; }
    platform::BoxWidget *passwordBox() const { return _passwordBox; }
    platform::TapArea *rememberBox() const { return _rememberBox; }
    platform::PictureWidget *tick() const { return _tick; }
    platform::PictureWidget *loginButton() const { return _loginButton; }
    platform::PictureWidget *registerButton() const { return _registerButton; }
    platform::PictureWidget *contactButton() const { return _contactButton; }
    platform::PictureWidget *closeButton() const { return _closeButton; }
    platform::TextLabel *kivLabel() const { return _kivLabel; }

    // How many sign-in exchanges this screen has started.
    int exchangesStarted() const { return _exchanges; }

Q_SIGNALS:
    // A sign-in exchange started from this screen has come to its end, in
    // whatever way (ignored, refused, stored, failed store write).
    void signInSettled();
    // The form has been filled from the store (after the three reads).
    void formFilled();

protected:
    void inserted() override;
    void disposed() override;
    void relayout(qreal width, qreal height) override;

private:
    class State;
    friend class State;
    friend class SignInExchange;

    void onUsernameEdited(const QString &text);
    void showRemember(bool on);

    AppContext &_ctx;
    std::unique_ptr<State> _state;
    int _exchanges = 0;

    platform::PictureWidget *_background;
    platform::BoxWidget *_panel;
    platform::BoxWidget *_usernameBox;
    platform::BoxWidget *_passwordBox;
    platform::TextLabel *_kivLabel;
    QLineEdit *_username;
    QLineEdit *_password;
    platform::TapArea *_rememberBox;
    platform::PictureWidget *_emptyBox;
    platform::PictureWidget *_tick;
    platform::PictureWidget *_frame65;
    platform::PictureWidget *_frame66;
    platform::PictureWidget *_loginButton;
    platform::PictureWidget *_registerButton;
    platform::PictureWidget *_contactButton;
    platform::PictureWidget *_closeButton;
};

} // namespace kiv
