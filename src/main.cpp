// Start-up: the toolkit, the HTTP client policy, the window service, full
// screen, then the application root with the sign-in screen. Each step waits
// for the previous one on the event loop.
#include "app/my_app.h"
#include "app/my_http_overrides.h"
#include "platform/audio/qt_audio_player.h"
#include "platform/store/keychain_store.h"
#include "platform/ui/asset_locator.h"
#include "platform/ui/picture_widget.h"
#include "platform/ui/text_label.h"
#include "platform/window/qt_window_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <thread>

namespace {

// Start-up probe for the start-up benchmark and the start-up test: with
// KIV_STARTUP_PROBE set, the program writes "first-frame <window> <screen>"
// (sizes as WxH) once the sign-in screen has been painted, and ends.
class FirstFrameProbe final : public QObject
{
public:
    explicit FirstFrameProbe(QWidget *window) : _window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !_seen) {
            _seen = true;
            QTimer::singleShot(0, qApp, [w = _window] {
                const QSize win = w->size();
                const QSize screen = w->screen() ? w->screen()->size() : QSize();
                std::printf("first-frame %dx%d %dx%d\n", win.width(), win.height(), screen.width(), screen.height());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *_window;
    bool _seen = false;
};

} // namespace

int main(int argc, char **argv)
{
    // 1. The toolkit's binding to the platform.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kiv-game"));
    QApplication::setApplicationDisplayName(kiv::MyApp::title());
    // The theme the root sets, set before any widget exists: the root's
    // setting it again then changes nothing on screen and costs no second
    // paint of the whole window in the first frame.
    QApplication::setPalette(kiv::MyApp::lightAmberPalette());

    // 2. The process-wide HTTP client policy: every HTTP client and the
    //    real-time link's TLS settings come from it.
    const kiv::MyHttpOverrides http;

    const platform::AssetLocator assets = platform::AssetLocator::discover();
    // The game's fonts register, and the picture readers load, on a worker
    // while the window is created and made full screen; the root, their first
    // user, waits for them.
    std::thread preparer([dir = assets.path(QStringLiteral("fonts"))] {
        platform::loadFontsFrom(dir);
        platform::loadPictureFormats();
    });

    QWidget window;
    window.setWindowTitle(kiv::MyApp::title());
    window.setAutoFillBackground(true);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    auto *frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    platform::QtWindowService windowService(&window);
    // The secret service runs on a thread of its own for the whole run, so
    // its set-up never delays a frame.
    QThread storeThread;
    storeThread.setObjectName(QStringLiteral("kiv-secure-store"));
    storeThread.start();
    platform::KeychainStore store(platform::KeychainStore::defaultService(), std::chrono::seconds(20), &storeThread);
    std::unique_ptr<kiv::MyApp> root;
    FirstFrameProbe probe(&window);
    const bool probing = qEnvironmentVariableIsSet("KIV_STARTUP_PROBE");

    // 3. The window service, then 4. full screen, then 5. the root.
    windowService.initialise([&](bool) {
        windowService.setFullScreen(true, [&](bool) {
            if (preparer.joinable())
                preparer.join();
            kiv::MyApp::Services services{
                store,
                windowService,
                http,
                kiv::ServerSettings::shipped(),
                assets,
                [root = assets.root()] { return std::make_unique<platform::QtAudioPlayer>(root); },
                [](int code) { QCoreApplication::exit(code); },
            };
            root = std::make_unique<kiv::MyApp>(std::move(services), &window);
            frame->addWidget(root.get());
            if (probing) {
                if (platform::Screen *first = root->screens().top())
                    first->installEventFilter(&probe);
            }
            root->show();
        });
    });

    const int code = app.exec();
    if (preparer.joinable())
        preparer.join();
    root.reset();
    storeThread.quit();
    storeThread.wait();
    return code;
}
