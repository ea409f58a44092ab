#pragma once

#include "app/app_context.h"
#include "app/my_http_overrides.h"
#include "app/session_scope.h"

#include <QWidget>

#include <memory>

namespace kiv {

// The application root: it sets the title, the light amber theme and the
// en_US locale, owns the session scope and the screen stack, hands the
// application context to every screen, and opens the sign-in screen first.
//
// The root keeps no state of its own. Tearing it down ends the session scope,
// which disposes the session if one was made.
class MyApp final : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        platform::SecureStore &store;
        platform::WindowService &window;
        const MyHttpOverrides &http;
        ServerSettings server;
        platform::AssetLocator assets;
        std::function<std::unique_ptr<platform::AudioPlayer>()> makePlayer;
        std::function<void(int code)> exitProcess;
        // Optional: the session factory (the real session when empty) and
        // the game screen factory (the wheel game when empty).
        SessionScope::Factory makeSession = {};
        std::function<std::unique_ptr<platform::Screen>(AppContext &)> makeGameScreen = {};
    };

    static QString title() { return QStringLiteral("Kiv Game Orba"); }

    explicit MyApp(Services services, QWidget *parent = nullptr);
    ~MyApp() override;

    AppContext &context() { return *_context; }
    platform::ScreenStack &screens() { return *_screens; }
    SessionScope &session() { return *_session; }

    // The light theme with amber as its primary colour family.
    static QPalette lightAmberPalette();

private:
    std::unique_ptr<KivTimerProvider> makeRealSession();

    Services _services;
    std::unique_ptr<SessionScope> _session;
    platform::ScreenStack *_screens;
    std::unique_ptr<AppContext> _context;
};

} // namespace kiv
