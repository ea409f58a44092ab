/*
 * Builds the wheel game's screen. It stacks the panels and the wheel animation over a painted
 * background, lays them out as fractions of the window, and connects the wheel's state machine to
 * the shared session taken from the app context. While the screen is on the stack, a State object
 * holds a window focus listener that stops the session on focus loss and restarts it from the
 * secure store on focus gain. Store reads complete later, and each callback checks that the screen
 * is still on the stack before it touches the session.
 */
#include "green_game/kiv_target_timer.h"

#include "app/app_context.h"
#include "green_game/service/kiv_timer_provider.h"
#include "green_game/widgets/betting_numbers.h"
#include "green_game/widgets/betting_options.h"
#include "green_game/widgets/first_expanded.h"
#include "green_game/widgets/panel_support.h"
#include "green_game/widgets/third_expanded.h"
#include "green_game/widgets/top_expanded.h"
#include "platform/riv/riv_controller.h"
#include "platform/riv/riv_widget.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstdio>

namespace kiv {

namespace {

// A fixed gap in pixels between the right column and the window edge, independent of window size.
constexpr double kRightColumnGap = 5.0;

// The wheel's state machine as the session keeps it.
class RivWheelMachine final : public WheelMachine
{
public:
    // Holding the shared controller keeps the bound state machine alive for as long as the session
    // keeps this object.
    explicit RivWheelMachine(std::shared_ptr<platform::riv::StateMachineController> controller)
        : _controller(std::move(controller))
    {
    }

private:
    std::shared_ptr<platform::riv::StateMachineController> _controller;
};

// One numeric input of the wheel. Once the animation is gone, setting it has
// no effect on screen.
class RivNumberInput final : public NumberInput
{
public:
    explicit RivNumberInput(std::shared_ptr<platform::riv::NumberInput> input) : _input(std::move(input)) {}

    void setValue(double value) override { _input->setValue(value); }

private:
    std::shared_ptr<platform::riv::NumberInput> _input;
};

} // namespace

class KivTargetTimer::State
{
public:
    // The listener is registered here and removed in the destructor, so registration lasts exactly
    // as long as the screen owns a State. The lambda captures this State, and removal happens
    // before the State is destroyed.
    State(KivTargetTimer &screen) : _screen(screen)
    {
        _listener = screen._context.window.addFocusListener([this](bool focused) { onFocus(focused); });
    }

    ~State() { _screen._context.window.removeFocusListener(_listener); }

    State(const State &) = delete;
    State &operator=(const State &) = delete;

private:
    void onFocus(bool focused)
    {
        if (!focused) {
            // Focus loss closes the link and the title blink but keeps stakes and balance. Focus
            // gain starts a fresh init from the store.
            _screen._session.stopAll();
            return;
        }
        std::puts("Window gained focus");
        std::fflush(stdout);
        _screen.getDataFromSP();
    }

    KivTargetTimer &_screen;
    int _listener = 0;
};

const QString &KivTargetTimer::backgroundPicture()
{
    static const QString path = QStringLiteral("assets/green_game/bakcground.png");
    return path;
}

const QString &KivTargetTimer::wheelAnimation()
{
    static const QString path = QStringLiteral("assets/green_game/rive/wheel.riv");
    return path;
}

KivTargetTimer::KivTargetTimer(AppContext &context, QWidget *parent)
    : Screen(parent), _context(context), _session(context.session.read())
{
    // Qt does not clear the widget before painting, so paintEvent must cover every dirty pixel;
    // both of its branches do.
    setAttribute(Qt::WA_OpaquePaintEvent);
    panel::useAssets(context.assets);

    // Later siblings paint over earlier ones, so the creation order below is the stacking order.
    const double W = 1920, H = 1080; // replaced by the first layout
    // Back to front: the band's three columns, then the action bar over the
    // band's bottom edge, then the number row and the top bar.
    _chips = new FirstExpanded(_session, W, H, this);
    _wheel = new platform::riv::RivWidget(panel::assetFile(wheelAnimation()), platform::riv::RivWidget::Mode::Still,
                                          platform::riv::RivWidget::Fit::Fill, this);
    _right = new ThirdExpanded(_session, W, H, this);
    _options = new BettingOptions(_session, W, H, this);
    _numbers = new BettingNumbers(_session, H, W, this);
    _top = new TopExpanded(_session, H, W, this);
    // The action captures only the context, not the screen, so it works from the context alone.
    _top->setExitAction([&context] { runExitFlow(context); });
    bindWheel();
}

KivTargetTimer::~KivTargetTimer() = default;

// True from inserted until disposed.
bool KivTargetTimer::isListeningForFocus() const
{
    return _state != nullptr;
}

// Setting null when binding fails replaces any machine an earlier screen gave the session. Each
// input is optional on its own, and the session skips unbound inputs when it applies values.
void KivTargetTimer::bindWheel()
{
    // Loaded once per screen: the widget decodes the file when it is made.
    auto machine = _wheel->bindStateMachine(QStringLiteral("wheelmachine"));
    if (!machine) {
        _session.setWheelMachine(nullptr);
        return;
    }
    _session.setWheelMachine(std::make_shared<RivWheelMachine>(machine));
    auto number = machine->numberInput(QStringLiteral("Number"));
    _session.setNumberInput(number ? std::make_shared<RivNumberInput>(number) : nullptr);
    auto slider = machine->numberInput(QStringLiteral("Slider"));
    _session.setSliderInput(slider ? std::make_shared<RivNumberInput>(slider) : nullptr);
}

void KivTargetTimer::inserted()
{
    // The listener is registered before the first read, so a focus change during the read also
    // triggers a read.
    _state = std::make_unique<State>(*this);
    getDataFromSP();
}

void KivTargetTimer::disposed()
{
    // Unregisters from the window; the session keeps running.
    _state.reset();
}

// Runs the exit flow after the stack has removed the screen.
void KivTargetTimer::removedByBack(platform::ScreenStack &)
{
    runExitFlow(_context);
}

void KivTargetTimer::getDataFromSP()
{
    // The two reads are chained, and userId is copied into the inner callback. Missing either
    // value starts nothing. testAni("15", "11") sets the wheel's inputs once init has run.
    _context.store.read(QStringLiteral("userId"), this, [this](const platform::StoreRead &userId) {
        if (!isOnStack())
            return;
        _context.store.read(QStringLiteral("token"), this, [this, userId](const platform::StoreRead &token) {
            if (!isOnStack())
                return;
            if (!userId.found() || !token.found())
                return;
            _session.init(userId.value, token.value);
            _session.testAni(QStringLiteral("15"), QStringLiteral("11"));
        });
    });
}

// Static, so it needs only the context. The session may refuse to leave; on acceptance, the stack
// is cleared and a lobby built from the balance and user id texts is pushed.
void KivTargetTimer::runExitFlow(AppContext &context)
{
    KivTimerProvider &session = context.session.read();
    session.showExitDialog([&context](const QString &balance, const QString &userId) {
        context.screens.clearAndPush(context.makeLobby(context, balance, userId));
    });
}

// At 1920×1080: top bar 129.6 high; band from 129.6 to 885.6; unit 128, so chips span 0–512, the
// wheel x 536.96 width 846.08, the right column x 1408 width 507. The action bar is 162 high
// starting at 723.6, over the band's bottom. The number row runs from 885.6 for 194.4. The 12%,
// 70% and 18% heights fill the window.
void KivTargetTimer::relayout(qreal width, qreal height)
{
    const double W = width, H = height;
    const double top = 0.12 * H;
    const double bandHeight = H - 0.12 * H - 0.18 * H;
    const double bandBottom = top + bandHeight;
    const double unit = W / 15.0;

    _top->setWindowSize(W, H);
    _top->setGeometry(QRectF(0, 0, W, 0.12 * H).toRect());

    _chips->setWindowSize(W, H);
    _chips->setGeometry(QRectF(0, top, 4 * unit, bandHeight).toRect());
    _wheel->setGeometry(QRectF(4 * unit + 0.013 * W, top, 7 * unit - 2 * 0.013 * W, bandHeight).toRect());
    _right->setWindowSize(W, H);
    _right->setGeometry(QRectF(11 * unit, top, 4 * unit - kRightColumnGap, bandHeight).toRect());

    _options->setWindowSize(W, H);
    _options->setGeometry(QRectF(0, bandBottom - 0.15 * H, W, 0.15 * H).toRect());

    _numbers->setWindowSize(W, H);
    _numbers->setGeometry(QRectF(0, bandBottom, W, 0.18 * H).toRect());
    update();
}

void KivTargetTimer::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const qreal dpr = devicePixelRatioF();
    // The picture is scaled in device pixels to cover the whole widget. Only the dirty part is
    // copied, with the source rectangle converted to device pixels.
    QPixmap background = panel::picture(backgroundPicture(), (QSizeF(size()) * dpr).toSize(), panel::Fit::Cover);
    if (background.isNull()) {
        // A missing picture still paints the dirty area, as the opaque attribute requires.
        painter.fillRect(dirty, QColor(10, 60, 30));
        return;
    }
    background.setDevicePixelRatio(dpr);
    painter.drawPixmap(dirty, background, QRectF(QPointF(dirty.topLeft()) * dpr, QSizeF(dirty.size()) * dpr).toRect());
}

} // namespace kiv
