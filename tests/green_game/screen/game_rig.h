#pragma once

// The game screen and its panels over a game session wired to fakes: the
// scripted in-memory link, sounds that the test starts or fails, timers that
// the test fires. The session lives in a real session scope, the screens on a
// real screen stack, with an in-memory secure store and a window service the
// test drives (or the real one, for focus tests under a window manager).

#include "app/app_context.h"
#include "app/my_http_overrides.h"
#include "app/session_scope.h"
#include "auth/lobby_page.h"
#include "green_game/kiv_target_timer.h"
#include "green_game/service/kiv_timer_provider.h"
#include "green_game/service/session_fakes.h"
#include "green_game/service/socket_service.h"
#include "platform/store/memory_store.h"
#include "platform/ui/asset_locator.h"
#include "platform/ui/screen_stack.h"
#include "platform/window/qt_window_service.h"
#include "support/fake_transport.h"
#include "support/wait.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUrl>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kivtest {

inline std::string timerFrame(qint64 seconds)
{
    return "42[\"timer\"," + std::to_string(seconds) + "]";
}

inline QString sourceAssets()
{
    return QStringLiteral(KIV_ASSETS_DIR);
}

// A placeholder screen under the game screen, as the lobby would be.
class BelowScreen final : public platform::Screen
{
};

struct GameRig
{
    FakeTransports net;
    PlayerControl countdown;
    PlayerControl click;
    PlayerControl wheel;
    PlayerControl lobbyPlayers;
    std::shared_ptr<TimersLog> timers = std::make_shared<TimersLog>();
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>(QDate(2024, 5, 17), QTime(13, 4, 59));
    platform::MemoryStore store;
    platform::ManualWindowService manualWindow;
    kiv::MyHttpOverrides http;
    std::unique_ptr<platform::ScreenStack> stack = std::make_unique<platform::ScreenStack>();
    kiv::SessionScope scope{[this] { return makeSession(); }};
    std::unique_ptr<kiv::AppContext> ctx;
    // Every lobby the exit flow asked for: balance and user id texts.
    std::vector<std::pair<QString, QString>> lobbies;

    explicit GameRig(platform::WindowService *window = nullptr, QSize size = QSize(1920, 1080))
    {
        ctx = std::make_unique<kiv::AppContext>(kiv::AppContext{
            *stack,
            scope,
            store,
            window ? *window : static_cast<platform::WindowService &>(manualWindow),
            http,
            kiv::ServerSettings(QUrl(QStringLiteral("http://game.test:8000/"))),
            platform::AssetLocator(sourceAssets()),
            [this] { return lobbyPlayers.make(); },
            [](kiv::AppContext &c) { return std::make_unique<kiv::KivTargetTimer>(c); },
            [this](kiv::AppContext &c, const QString &balance, const QString &userId) {
                lobbies.emplace_back(balance, userId);
                return std::make_unique<kiv::LobbyPage>(c, balance, userId);
            },
            [](kiv::AppContext &) { return std::make_unique<BelowScreen>(); },
            [](int) {},
        });
        stack->resize(size);
        stack->show();
        store.set(QStringLiteral("userId"), QStringLiteral("1234"));
        store.set(QStringLiteral("token"), QStringLiteral("tok"));
    }

    ~GameRig()
    {
        // Screens go before the scope that their panels observe.
        stack.reset();
    }

    std::unique_ptr<kiv::KivTimerProvider> makeSession()
    {
        kiv::KivTimerProvider::Dependencies deps;
        deps.socketService = std::make_unique<kiv::SocketService>(
            kiv::ServerSettings(QUrl(QStringLiteral("http://game.test:8000/"))), net.factory());
        deps.countdownPlayer = countdown.make();
        deps.clickPlayer = click.make();
        deps.wheelPlayer = wheel.make();
        deps.timers = std::make_unique<FakeTimers>(timers);
        deps.clock = std::make_unique<FakeClock>(now);
        return std::make_unique<kiv::KivTimerProvider>(std::move(deps));
    }

    kiv::KivTimerProvider &session() { return scope.read(); }

    // The lobby below, then the game screen pushed on it.
    kiv::KivTargetTimer *openGame()
    {
        stack->push(std::make_unique<BelowScreen>());
        auto screen = std::make_unique<kiv::KivTargetTimer>(*ctx);
        auto *raw = screen.get();
        stack->push(std::move(screen));
        return raw;
    }

    // Waits for the start-up read to connect, then lets the server join.
    bool joinAfterStart(std::size_t connectionsBefore)
    {
        if (!waitFor([&] { return net.count() > connectionsBefore; }, 3000))
            return false;
        return joinLatest(net);
    }

    bool push(const std::string &frame) { return net.count() && net.latest().push(frame); }
    bool timer(qint64 seconds) { return push(timerFrame(seconds)); }
    void setBalance(qint64 balance)
    {
        push("42[\"userBalanceReply\",{\"balance\":" + std::to_string(balance) + "}]");
    }

    // Socket.IO event frames on the latest connection since `from`.
    std::vector<std::string> eventsSince(std::size_t from) const
    {
        std::vector<std::string> out;
        if (!net.count())
            return out;
        const auto &sent = const_cast<FakeTransports &>(net).latest().sent();
        for (std::size_t i = from; i < sent.size(); ++i)
            if (sent[i].rfind("42", 0) == 0)
                out.push_back(sent[i]);
        return out;
    }
    std::size_t sentCount() { return net.count() ? net.latest().sent().size() : 0; }
};

} // namespace kivtest
