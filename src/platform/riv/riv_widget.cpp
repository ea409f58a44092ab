/*
 * Loads a cached `.riv` file into one artboard instance, can start its first animation, and paints
 * it into a cached image sized to the widget in device pixels. Time moves only through
 * advanceBy(). The precise timer calls onFrame(), which measures real elapsed time. advanceBy()
 * then steps the animation and any bound state machine, marks the frame dirty and schedules a
 * repaint. updateDriver() runs after each step, on show and hide, and whenever a bound machine
 * reports an input change, and starts or stops the timer so it runs only while the widget is
 * visible and something still moves.
 */
#include "riv_widget.h"

#include "riv_file_cache.h"
#include "riv_renderer.h"
#include "riv_runtime.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::riv {

namespace {
constexpr int kFrameIntervalMs = 16;
constexpr double kLongestStepMs = 100;  // after a stall, jump at most this far
} // namespace

RivWidget::RivWidget(const QString &assetPath, Mode mode, Fit fit, QWidget *parent)
    : QWidget(parent), _mode(mode), _fit(fit)
{
    setAttribute(Qt::WA_TranslucentBackground);
    _timer.setTimerType(Qt::PreciseTimer);
    _timer.setInterval(kFrameIntervalMs);
    connect(&_timer, &QTimer::timeout, this, &RivWidget::onFrame);

    ReadResult r = RivFileCache::load(assetPath);
    if (!r.file || r.file->artboards.empty()) {
        // A file that reads but has no artboard gets its own message, while a failed read passes
        // on the cache's error; either way _artboard stays null, and every other method checks
        // that first.
        _error = r.file ? QStringLiteral("%1: no artboard").arg(assetPath) : r.error;
        return;
    }
    _file = r.file;
    _artboard = std::make_shared<ArtboardInstance>(_file, 0);
    if (_mode == Mode::PlayFirstAnimation && !_artboard->model().animations.empty()) {
        _animation = std::make_unique<LinearAnimationInstance>(&_artboard->model().animations.front(), _artboard.get());
        // Applying at full mix before any advance lets the first paint show the animation's pose
        // rather than the bare artboard.
        _animation->apply(1);
        _artboard->update();
    }
}

RivWidget::~RivWidget() = default;

void RivWidget::setFit(Fit fit)
{
    if (_fit == fit)
        return;
    _fit = fit;
    _frameDirty = true;
    update();
}

std::shared_ptr<StateMachineController> RivWidget::bindStateMachine(const QString &name)
{
    if (!_artboard)
        return nullptr;
    const StateMachine *model = nullptr;
    for (const StateMachine &m : _artboard->model().stateMachines)
        if (m.name == name) {
            model = &m;
            break;
        }
    if (!model)
        return nullptr;
    // Only the old controller's connections to this widget are cut; anyone still holding the old
    // shared pointer keeps it alive, but its input changes no longer restart this widget's timer.
    if (_machine)
        disconnect(_machine.get(), nullptr, this, nullptr);
    _machine = std::make_shared<StateMachineController>(_artboard, std::make_unique<StateMachineInstance>(model, _artboard.get()));
    connect(_machine.get(), &StateMachineController::inputChanged, this, [this] { updateDriver(); });
    _machine->advance(0);  // settles into the machine's first state at once
    _frameDirty = true;
    update();
    updateDriver();
    return _machine;
}

void RivWidget::advanceBy(double ms)
{
    if (!_artboard)
        return;
    // Negative steps are clamped to zero, so time never runs backwards.
    const double seconds = std::max(0.0, ms) / 1000.0;
    if (_animation) {
        _animation->advance(seconds);
        _animation->apply(1);
        _artboard->update();
    }
    // A zero step still advances a machine that reports it needs advancing, so advanceBy(0) from
    // tests can settle it; a settled machine is skipped when no time passed.
    if (_machine && (_machine->needsAdvance() || seconds > 0))
        _machine->advance(seconds);
    _frameDirty = true;
    update();
    updateDriver();
}

bool RivWidget::somethingMoves() const
{
    return (_animation && _animation->keepGoing()) || (_machine && _machine->needsAdvance());
}

void RivWidget::updateDriver()
{
    const bool run = _artboard && isVisible() && somethingMoves();
    if (run && !_timer.isActive()) {
        _clock.start();
        _timer.start();
    } else if (!run && _timer.isActive()) {
        _timer.stop();
    }
}

void RivWidget::onFrame()
{
    // restart() returns the milliseconds since the previous frame, or since updateDriver() started
    // the clock, and resets it; a 250 ms stall yields a 100 ms step.
    const double ms = std::min<double>(double(_clock.restart()), kLongestStepMs);
    advanceBy(ms);
}

QSize RivWidget::sizeHint() const
{
    if (!_artboard)
        return QWidget::sizeHint();
    // Files may hold any size; keep the hint within what a screen can show.
    const QRectF b = _artboard->bounds();
    // NaN or infinite sides become 0 and finite ones are clamped to 0..4096, so 5000.7 gives 4096
    // and -3 gives 0.
    auto side = [](double v) { return std::isfinite(v) ? int(std::clamp(v, 0.0, 4096.0)) : 0; };
    return QSize(side(b.width()), side(b.height()));
}

void RivWidget::paintEvent(QPaintEvent *)
{
    if (!_artboard || width() <= 0 || height() <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    // Renders again only when state changed or the device-pixel size differs, for example after a
    // resize or a move to a screen of another ratio; the image is reallocated only when the size
    // changes.
    if (_frameDirty || _frame.size() != pixels) {
        if (_frame.size() != pixels)
            _frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        _frame.setDevicePixelRatio(dpr);
        // The target rectangle is in logical units, while the image holds dpr times as many pixels
        // on each side.
        _renderer.render(_frame, *_artboard, QRectF(rect()), _fit == Fit::Contain ? FitMode::Contain : FitMode::Fill);
        _frameDirty = false;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), _frame);
}

void RivWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No update() call is needed here: Qt repaints after a resize, and the dirty flag makes that
    // paint render again.
    _frameDirty = true;
}

void RivWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateDriver();
}

void RivWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateDriver();
}

} // namespace platform::riv
