// A small program for the exit-code test: the application root with the real
// audio player, full screen, whose sign-in screen's close button it taps
// itself. It ends with the code the close button gives, or 7 when nothing
// ended it within 20 s.
#include "app/my_app.h"
#include "auth/login.h"
#include "platform/audio/qt_audio_player.h"
#include "platform/store/memory_store.h"
#include "platform/ui/picture_widget.h"
#include "platform/window/qt_window_service.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QUrl>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::MemoryStore store;
    platform::ManualWindowService window;
    const kiv::MyHttpOverrides http;
    const platform::AssetLocator assets(QStringLiteral(KIV_ASSETS_DIR));
    kiv::MyApp root({
        store,
        window,
        http,
        kiv::ServerSettings(QUrl(QStringLiteral("http://127.0.0.1:9/"))),
        assets,
        [r = assets.root()] { return std::make_unique<platform::QtAudioPlayer>(r); },
        [](int code) { QCoreApplication::exit(code); },
    });
    root.showFullScreen();
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(7); });
    QTimer::singleShot(0, &app, [&root] {
        if (!QTest::qWaitForWindowExposed(&root, 10000))
            QCoreApplication::exit(8);
        auto *page = dynamic_cast<kiv::LoginPage *>(root.screens().top());
        if (!page) {
            QCoreApplication::exit(9);
            return;
        }
        QTest::mouseClick(page->closeButton(), Qt::LeftButton, {}, page->closeButton()->rect().center());
    });
    return app.exec();
}
