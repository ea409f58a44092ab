// Every part of the sign-in screen and the lobby stands where its fractions
// of the window's width and height put it, at two window sizes.
#include "app/app_harness.h"
#include "auth/lobby_page.h"
#include "auth/login.h"
#include "platform/ui/box_widget.h"
#include "platform/ui/text_label.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QTest>

using kivtest::AppHarness;

namespace {

// One window size the suite runs at, in pixels. SetUp copies it into W and H for the
// expected-rectangle arithmetic.
struct WindowSize
{
    int w;
    int h;
};

// Gives the part's rectangle in the root's coordinates: its top-left corner is mapped through
// every parent in between, and its own size is kept. Nesting inside the panel therefore does not
// change what is compared.
QRect inWindow(const QWidget *part, const QWidget *root)
{
    return QRect(part->mapTo(root, QPoint(0, 0)), part->size());
}

// Within one pixel on every edge.
::testing::AssertionResult near(const QRect &actual, const QRectF &expected)
{
    // d is the largest of the four edge differences. Right and bottom are rebuilt as left plus
    // width and top plus height because QRect::right() is one pixel short of that, while
    // QRectF::right() is x plus width.
    const qreal d = qMax(qMax(qAbs(actual.left() - expected.left()), qAbs(actual.top() - expected.top())),
                         qMax(qAbs(actual.left() + actual.width() - expected.right()),
                              qAbs(actual.top() + actual.height() - expected.bottom())));
    if (d <= 1.0)
        return ::testing::AssertionSuccess();
    // Prints both rectangles as x,y WxH, so a misplaced part shows how far off it is.
    return ::testing::AssertionFailure() << "actual (" << actual.x() << "," << actual.y() << " " << actual.width()
                                         << "x" << actual.height() << ") expected (" << expected.x() << ","
                                         << expected.y() << " " << expected.width() << "x" << expected.height() << ")";
}

// Width over height of an asset image, read through the asset locator. An unreadable image or a
// zero height gives 0, which makes every width derived from it 0.
qreal aspectOf(const QString &asset)
{
    const QSize s = QImageReader(platform::AssetLocator(QStringLiteral(KIV_ASSETS_DIR)).path(asset)).size();
    return s.isValid() && s.height() > 0 ? qreal(s.width()) / s.height() : 0;
}

class GeometryTest : public ::testing::TestWithParam<WindowSize>
{
protected:
    // Shows the app at the parameter size and waits until the window is exposed, so layouts have
    // their final geometry. A fatal failure here skips the test body.
    void SetUp() override
    {
        harness = std::make_unique<AppHarness>();
        const WindowSize s = GetParam();
        harness->app->resize(s.w, s.h);
        harness->app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(harness->app.get()));
        W = s.w;
        H = s.h;
    }

    std::unique_ptr<AppHarness> harness;
    qreal W = 0;
    qreal H = 0;
};

TEST_P(GeometryTest, SignInScreenPartsStandAtTheirFractions)
{
    auto *page = harness->top<kiv::LoginPage>();
    ASSERT_NE(page, nullptr);
    QWidget *root = harness->app.get();

    // The close picture is 0.033 W high and as wide as its aspect ratio makes it.
    const qreal closeW = aspectOf(QStringLiteral("assets/green_game/CLOSE.png")) * 0.033 * W;
    // The row holds 0.94 W of content plus the close picture and is centred. rowY centres 0.95 H:
    // at 1080 high, (1080 - 1026) / 2 = 27.
    const qreal rowX = (W - (0.94 * W + closeW)) / 2;
    const qreal rowY = (H - 0.95 * H) / 2;
    // The panel sits 0.24 W into the row and is 0.5 W by 0.35 H, which is 960 by 378 at 1920x1080.
    const QRectF panel(rowX + 0.24 * W, rowY, 0.5 * W, 0.35 * H);
    const qreal inner = 1;  // the border line

    struct Part
    {
        const char *name;
        QWidget *widget;
        QRectF expected;
    };
    // Two 0.22 W boxes with 10 pixels between them are centred inside the border. At 1920 wide,
    // (960 - 2 - 854.8) / 2 = 51.6 in from the inner edge.
    const qreal boxesX = panel.x() + inner + (0.5 * W - 2 * inner - (0.44 * W + 10)) / 2;
    const qreal boxesY = panel.y() + inner + 0.02 * H;
    const qreal buttonsX = panel.x() + inner + (0.5 * W - 2 * inner - (0.42 * W + 14)) / 2;
    // The button row ends 0.02 H above the inner bottom edge. At 1080 high, panel.bottom() is 27 +
    // 378 = 405, so y = 405 - 1 - 21.6 - 75.6 = 306.8.
    const qreal buttonsY = panel.bottom() - inner - 0.02 * H - 0.07 * H;
    const Part parts[] = {
        {"panel", page->panel(), panel},
        {"close", page->closeButton(), QRectF(panel.right() + 0.2 * W, rowY, closeW, 0.033 * W)},
        {"username box", page->usernameBox(), QRectF(boxesX, boxesY, 0.22 * W, 0.08 * H)},
        {"password box", page->passwordBox(), QRectF(boxesX + 0.22 * W + 10, boxesY, 0.22 * W, 0.08 * H)},
        {"login", page->loginButton(), QRectF(buttonsX, buttonsY, 0.14 * W, 0.07 * H)},
        {"register", page->registerButton(), QRectF(buttonsX + 0.14 * W + 7, buttonsY, 0.14 * W, 0.07 * H)},
        {"contact", page->contactButton(), QRectF(buttonsX + 2 * (0.14 * W + 7), buttonsY, 0.14 * W, 0.07 * H)},
    };
    // Every part is checked even after one fails, and the streamed name tells which one moved.
    for (const Part &p : parts)
        EXPECT_TRUE(near(inWindow(p.widget, root), p.expected)) << p.name;

    // The remember box starts 45 in from the panel's inner edge, 0.025 W wide.
    const QRect remember = inWindow(page->rememberBox(), root);
    EXPECT_NEAR(remember.x(), panel.x() + inner + 45, 1);
    EXPECT_NEAR(remember.width(), 0.025 * W, 1);
    // Only a lower bound: the box must start at least 15 below the input boxes, within a pixel.
    EXPECT_GE(remember.top(), boxesY + 0.08 * H + 15 - 1);
    // Fields: four fifths and five sixths of their boxes, in the game font at 0.018 W.
    EXPECT_NEAR(page->usernameField()->width(), 0.8 * 0.22 * W, 1);
    EXPECT_NEAR(page->passwordField()->width(), 5.0 / 6 * 0.22 * W, 1);
    EXPECT_EQ(page->usernameField()->font().family(), platform::gameFontFamily());
    EXPECT_EQ(page->usernameField()->font().pixelSize(), qRound(0.018 * W));
}

TEST_P(GeometryTest, LobbyPartsStandAtTheirFractions)
{
    harness->app->screens().replaceTop(
        std::make_unique<kiv::LobbyPage>(harness->app->context(), QStringLiteral("2500"), QStringLiteral("123")));
    auto *lobby = harness->top<kiv::LobbyPage>();
    ASSERT_NE(lobby, nullptr);
    QWidget *root = harness->app.get();

    // The power button and the coin are centred vertically in the 0.12 H header. At 768 high, the
    // power button's y is (92.16 - 53.76) / 2 = 19.2.
    const qreal headerH = 0.12 * H;
    const qreal powerW = aspectOf(QStringLiteral("assets/lobby/power.png")) * 0.07 * H;
    // The power button keeps 20 pixels from the right edge.
    EXPECT_TRUE(near(inWindow(lobby->powerButton(), root),
                     QRectF(W - 20 - powerW, (headerH - 0.07 * H) / 2, powerW, 0.07 * H)));
    const qreal coinW = aspectOf(QStringLiteral("assets/lobby/coin.png")) * 0.06 * H;
    EXPECT_TRUE(near(inWindow(lobby->coin(), root), QRectF(0.02 * W, (headerH - 0.06 * H) / 2, coinW, 0.06 * H)));
    EXPECT_NEAR(lobby->userPicture()->width(), 0.03 * W, 1);
    EXPECT_NEAR(lobby->userPicture()->height(), 0.06 * H, 1);
    EXPECT_NEAR(lobby->title()->height(), headerH, 1);
    EXPECT_EQ(lobby->balanceLabel()->font().pixelSize(), qRound(0.02 * W));
    EXPECT_EQ(lobby->userLabel()->font().pixelSize(), qRound(0.017 * W));

    // Upper picture buttons: from the left, 0.05 W apart, 0.12 W x 0.105 H.
    const qreal upperY = headerH + 0.02 * H;
    // Each step is 0.17 W: the 0.12 W width plus the 0.05 W gap.
    const char *upper[] = {"Frame 78", "Frame 79", "Frame 80"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near(inWindow(lobby->pictureButton(QString::fromLatin1(upper[i])), root),
                         QRectF(0.05 * W + i * (0.17 * W), upperY, 0.12 * W, 0.105 * H)))
            << upper[i];
    }

    // First tile row: spread evenly, 0.27 H high.
    const qreal tileH = 0.27 * H;
    const qreal firstY = upperY + 0.105 * H + 0.04 * H;
    const char *first[] = {"andarbahar", "bingo", "keno", "dragontiger", "moneywheel"};
    qreal used = 0;
    for (const char *n : first)
        used += aspectOf(QStringLiteral("assets/lobby/") + QString::fromLatin1(n) + QStringLiteral(".png")) * tileH;
    // Five tiles leave six equal gaps: one before each tile and one after the last.
    const qreal gap = (W - used) / 6;
    qreal x = gap;
    for (const char *n : first) {
        // Each tile's x is the sum of the widths and gaps before it, so a wrong aspect shifts
        // every later tile.
        const qreal w = aspectOf(QStringLiteral("assets/lobby/") + QString::fromLatin1(n) + QStringLiteral(".png")) * tileH;
        EXPECT_TRUE(near(inWindow(lobby->tile(QString::fromLatin1(n)), root), QRectF(x, firstY, w, tileH))) << n;
        x += w + gap;
    }

    // Second row: from the left, 35 apart.
    const qreal secondY = firstY + tileH + 5;
    x = 0;
    // Each tile starts 35 pixels after the previous one's right edge, and the first starts 35 from
    // the window's left.
    for (const char *n : {"kivtarget", "sorat", "american"}) {
        x += 35;
        const qreal w = aspectOf(QStringLiteral("assets/lobby/") + QString::fromLatin1(n) + QStringLiteral(".png")) * tileH;
        EXPECT_TRUE(near(inWindow(lobby->tile(QString::fromLatin1(n)), root), QRectF(x, secondY, w, tileH))) << n;
        x += w;
    }

    // Lower picture buttons: equal space around each.
    const qreal lowerY = secondY + tileH + 0.05 * H;
    // Five 0.12 W buttons share the rest of the width equally, with half of each share on either
    // side. At 1366 wide, (1366 - 819.6) / 5 = 109.28, so the first button starts at 54.64.
    const qreal around = (W - 5 * 0.12 * W) / 5;
    const char *lower[] = {"Frame 73", "Frame 74", "Frame 75", "Frame 76", "Frame 77"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(near(inWindow(lobby->pictureButton(QString::fromLatin1(lower[i])), root),
                         QRectF(around / 2 + i * (0.12 * W + around), lowerY, 0.12 * W, 0.105 * H)))
            << lower[i];
    }

    QDir().mkpath(QStringLiteral(KIV_SCREENSHOT_DIR));
    // Waits for the pictures so the saved screenshot is not blank. The file name carries the size,
    // for example lobby_1920x1080.png, since arg prints a whole qreal without decimals.
    EXPECT_TRUE(kivtest::waitForPictures(root));
    EXPECT_TRUE(root->grab().save(QStringLiteral(KIV_SCREENSHOT_DIR "/lobby_%1x%2.png").arg(W).arg(H)));
}

// Each size becomes its own test, named by its size, for example .../1366x768.
INSTANTIATE_TEST_SUITE_P(Sizes, GeometryTest, ::testing::Values(WindowSize{1920, 1080}, WindowSize{1366, 768}),
                         [](const ::testing::TestParamInfo<WindowSize> &p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

} // namespace
