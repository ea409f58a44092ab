/*
 * Builds the application root: it sets the default locale, the application palette and the titles,
 * makes the session scope, and puts a screen stack in a margin-free layout. The session scope uses
 * the factory from the services, or makeRealSession when that is empty. The shared context holds
 * references to the stack and the scope, so both are made before it. Sign-in is the first screen
 * pushed. Teardown deletes the screens before the scope.
 */
#include "app/my_app.h"

#include "app/placeholder_screen.h"
#include "auth/lobby_page.h"
#include "auth/login.h"
#include "green_game/service/kiv_timer_provider.h"
#include "green_game/service/socket_service.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

#if __has_include("green_game/kiv_target_timer.h")
#include "green_game/kiv_target_timer.h"
// Defined only when the wheel game header is found at build time; defaultGameScreen branches on
// it.
#define KIV_HAVE_GAME_SCREEN 1
#endif

namespace kiv {

namespace {

// Used when the services give no game screen factory. It returns the wheel game screen when that
// was built in, and otherwise a placeholder that shows a message.
std::unique_ptr<platform::Screen> defaultGameScreen(AppContext &ctx)
{
#ifdef KIV_HAVE_GAME_SCREEN
    return std::make_unique<KivTargetTimer>(ctx);
#else
    Q_UNUSED(ctx)
    return std::make_unique<PlaceholderScreen>(QStringLiteral("The wheel game screen is not part of this build yet."));
#endif
}

} // namespace

QPalette MyApp::lightAmberPalette()
{
    // Amber 500 as the primary colour, on the standard light surfaces.
    const QColor amber(0xFF, 0xC1, 0x07);
    const QColor amberDark(0xFF, 0xA0, 0x00);
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xFA, 0xFA, 0xFA));
    p.setColor(QPalette::WindowText, QColor(0x1C, 0x1B, 0x1F));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    p.setColor(QPalette::Text, QColor(0x1C, 0x1B, 0x1F));
    p.setColor(QPalette::PlaceholderText, QColor(0x75, 0x75, 0x75));
    p.setColor(QPalette::Button, amber);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, amber);
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Link, amberDark);
    p.setColor(QPalette::ToolTipBase, Qt::white);
    p.setColor(QPalette::ToolTipText, Qt::black);
    return p;
}

MyApp::MyApp(Services services, QWidget *parent) : QWidget(parent), _services(std::move(services))
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setPalette(lightAmberPalette());
    QApplication::setApplicationDisplayName(title());
    setWindowTitle(title());
    // window() is the top-level widget; when the root is embedded in another widget, that
    // top-level gets the same title.
    if (QWidget *top = window(); top && top != this)
        top->setWindowTitle(title());

    // The fallback lambda captures this, so the scope must not outlive the root; the destructor
    // resets the scope for that reason.
    SessionScope::Factory factory = _services.makeSession;
    if (!factory)
        factory = [this] { return makeRealSession(); };
    _session = std::make_unique<SessionScope>(std::move(factory));

    _screens = new platform::ScreenStack(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_screens);

    auto gameScreen = _services.makeGameScreen;
    if (!gameScreen)
        gameScreen = defaultGameScreen;

    // The initialisers follow AppContext's field order. The lobby and login factories are fixed
    // here rather than taken from the services, and the context's references stay valid for as
    // long as the root lives.
    _context.reset(new AppContext{
        *_screens,
        *_session,
        _services.store,
        _services.window,
        _services.http,
        _services.server,
        _services.assets,
        _services.makePlayer,
        gameScreen,
        [](AppContext &ctx, const QString &balance, const QString &userId) -> std::unique_ptr<platform::Screen> {
            return std::make_unique<LobbyPage>(ctx, balance, userId);
        },
        [](AppContext &ctx) -> std::unique_ptr<platform::Screen> { return std::make_unique<LoginPage>(ctx); },
        _services.exitProcess,
    });

    _screens->push(std::make_unique<LoginPage>(*_context));
    // Back keys reach the stack even before anything else has the focus.
    _screens->setFocus();
}

MyApp::~MyApp()
{
    // Screens go first (they may hold on to the session), then the scope.
    delete _screens;
    // Deleting a child widget removes it from this widget's children, so QWidget's own teardown
    // does not delete the stack a second time.
    _screens = nullptr;
    _session.reset();
}

// Called at most once, through the scope's first read. It builds one socket service from the
// server settings and the policy's transport factory, and calls makePlayer three times for
// separate countdown, click and wheel players.
std::unique_ptr<KivTimerProvider> MyApp::makeRealSession()
{
    KivTimerProvider::Dependencies deps;
    deps.socketService = std::make_unique<SocketService>(_services.server, _services.http.transportFactory());
    deps.countdownPlayer = _services.makePlayer();
    deps.clickPlayer = _services.makePlayer();
    deps.wheelPlayer = _services.makePlayer();
    return std::make_unique<KivTimerProvider>(std::move(deps));
}

} // namespace kiv
