#pragma once

#include "riv_controller.h"
#include "riv_renderer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace platform::riv {

class RivFile;
class ArtboardInstance;
class LinearAnimationInstance;

// Shows one `.riv` vector-animation file over the widget's box.
//
// The file is read synchronously in the constructor through a process-wide
// cache keyed by path, so every widget that shows the same file shares one
// decoded model and a rebuilt screen never reads the file again. A file that
// cannot be read leaves the widget empty (isLoaded() false, errorString() says
// why); it never throws.
//
// Two modes:
//  - PlayFirstAnimation: the default artboard's first animation starts at once
//    and plays (timer, winner and bet-ok highlights).
//  - Still: nothing starts; the artboard is shown at rest until the caller binds
//    a state machine by name and sets its inputs (the wheel).
//
// The frame driver ticks only while something moves: a playing animation
// while the widget is visible, or a bound state machine that has not settled.
// It stops when the widget is hidden and when everything is at rest.
//
// Asset paths: an absolute path is used as it is; a relative one
// ("assets/green_game/rive/wheel.riv") is looked up beside the executable
// first, then in the working directory.
class RivWidget final : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { PlayFirstAnimation, Still };
    // How the artboard is laid into the box: Fill stretches it over the whole
    // box, Contain keeps its aspect ratio and centres it.
    enum class Fit { Fill, Contain };

    RivWidget(const QString &assetPath, Mode mode, Fit fit = Fit::Fill, QWidget *parent = nullptr);
    ~RivWidget() override;

    bool isLoaded() const { return _artboard != nullptr; }
    QString errorString() const { return _error; }
    Mode mode() const { return _mode; }
    Fit fit() const { return _fit; }
    void setFit(Fit fit);

    // Creates the controller of the state machine called `name` on this
    // widget's artboard and attaches it, so that the widget advances it from
    // now on (replacing any machine bound before). Null when the file is not
    // loaded or has no such machine. Look inputs up on the returned controller:
    //   auto machine = wheel->bindStateMachine(QStringLiteral("wheelmachine"));
    //   auto number = machine ? machine->numberInput(QStringLiteral("Number")) : nullptr;
    //   if (number) number->setValue(7);
    std::shared_ptr<StateMachineController> bindStateMachine(const QString &name);
    std::shared_ptr<StateMachineController> boundStateMachine() const { return _machine; }

    // The shared decoded file (the same object for every widget of one path).
    std::shared_ptr<const RivFile> file() const { return _file; }

    // True while the frame driver runs.
    bool isTicking() const { return _timer.isActive(); }

    // Advances what plays by `ms` milliseconds and repaints; the frame driver
    // calls this with the real time between frames. Tests call it directly.
    void advanceBy(double ms);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onFrame();
    void updateDriver();
    bool somethingMoves() const;

    Mode _mode;
    Fit _fit;
    QString _error;
    std::shared_ptr<const RivFile> _file;
    std::shared_ptr<ArtboardInstance> _artboard;
    std::unique_ptr<LinearAnimationInstance> _animation;
    std::shared_ptr<StateMachineController> _machine;
    QTimer _timer;
    QElapsedTimer _clock;
    // The last rendered frame: repaints that come without a change (a screen
    // rebuild, an overlapping widget) only copy it.
    QImage _frame;
    bool _frameDirty = true;
    FrameRenderer _renderer;
};

} // namespace platform::riv
