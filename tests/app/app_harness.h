#pragma once

#include "app/fake_audio_player.h"
#include "app/my_app.h"
#include "app/placeholder_screen.h"
#include "platform/store/memory_store.h"
#include "platform/ui/picture_widget.h"
#include "platform/ui/text_label.h"
#include "platform/window/qt_window_service.h"
#include "support/wait.h"

#include <QUrl>

#include <memory>

namespace kivtest {

// A stand-in for the game screen: reads the session when it is inserted, as
// the wheel game does.
class SessionReadingScreen final : public platform::Screen
{
public:
    explicit SessionReadingScreen(kiv::AppContext &ctx) : _ctx(ctx) {}
    kiv::KivTimerProvider *seen = nullptr;

protected:
    void inserted() override { seen = &_ctx.session.read(); }

private:
    kiv::AppContext &_ctx;
};

// Waits until every visible picture under `root` has its pixels (or is known
// to be missing), so that a screenshot shows what a person would see.
inline bool waitForPictures(QWidget *root, int timeoutMs = 5000)
{
    return waitFor(
        [root] {
            const auto pictures = root->findChildren<platform::PictureWidget *>();
            for (const platform::PictureWidget *p : pictures) {
                if (p->isVisible() && p->isPending())
                    return false;
            }
            return true;
        },
        timeoutMs);
}

// The application root with test services: an in-memory store (or the one
// given), a window service driven by hand, fake sounds, and the server at
// `baseUrl`.
struct AppHarness
{
    explicit AppHarness(const QByteArray &baseUrl = "http://127.0.0.1:9/", platform::SecureStore *store = nullptr)
        : sounds(std::make_shared<FakeAudioControl>())
    {
        kiv::MyApp::Services services{
            store ? *store : memoryStore,
            window,
            http,
            kiv::ServerSettings(QUrl(QString::fromLatin1(baseUrl))),
            platform::AssetLocator(QStringLiteral(KIV_ASSETS_DIR)),
            [s = sounds]() -> std::unique_ptr<platform::AudioPlayer> { return std::make_unique<FakeAudioPlayer>(s); },
            [this](int code) { exitCodes.append(code); },
        };
        services.makeGameScreen = [](kiv::AppContext &ctx) -> std::unique_ptr<platform::Screen> {
            return std::make_unique<SessionReadingScreen>(ctx);
        };
        platform::loadFontsFrom(QStringLiteral(KIV_ASSETS_DIR "/fonts"));
        app = std::make_unique<kiv::MyApp>(std::move(services));
    }

    template <typename T>
    T *top() const
    {
        return dynamic_cast<T *>(app->screens().top());
    }

    platform::MemoryStore memoryStore;
    platform::ManualWindowService window;
    kiv::MyHttpOverrides http;
    std::shared_ptr<FakeAudioControl> sounds;
    QList<int> exitCodes;
    std::unique_ptr<kiv::MyApp> app;
};

} // namespace kivtest
