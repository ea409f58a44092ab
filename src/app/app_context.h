#pragma once

#include "app/my_http_overrides.h"
#include "app/session_scope.h"
#include "common/server_settings.h"
#include "platform/audio/audio_player.h"
#include "platform/store/secure_store.h"
#include "platform/ui/asset_locator.h"
#include "platform/ui/screen_stack.h"
#include "platform/window/window_service.h"

#include <functional>
#include <memory>

namespace kiv {

// What the application root hands to every screen. Screens take it by
// reference in their constructor; it outlives every screen.
//
//  - screens: the screen stack (push, replace, clear-and-push, dialogs);
//  - session: the scope of the one game session (read() makes it on first use);
//  - store: the secure key-value store;
//  - window: the window service (focus and blur listeners);
//  - http: the process-wide HTTP client policy;
//  - server: where the game server is;
//  - assets: turns "assets/..." names into file paths;
//  - makePlayer: a new audio player, owned by the caller;
//  - makeGameScreen: the wheel game screen that the lobby pushes;
//  - makeLobby: a lobby with the given balance and user id texts;
//  - makeLogin: a fresh sign-in screen;
//  - exitProcess: ends the program with an exit code.
struct AppContext
{
    platform::ScreenStack &screens;
    SessionScope &session;
    platform::SecureStore &store;
    platform::WindowService &window;
    const MyHttpOverrides &http;
    ServerSettings server;
    platform::AssetLocator assets;
    std::function<std::unique_ptr<platform::AudioPlayer>()> makePlayer;
    std::function<std::unique_ptr<platform::Screen>(AppContext &)> makeGameScreen;
    std::function<std::unique_ptr<platform::Screen>(AppContext &, const QString &balance, const QString &userId)> makeLobby;
    std::function<std::unique_ptr<platform::Screen>(AppContext &)> makeLogin;
    std::function<void(int code)> exitProcess;
};

} // namespace kiv
