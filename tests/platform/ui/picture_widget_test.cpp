// Pictures: fill, cover, contain, circle clip, missing files, and asset names.
#include "platform/ui/asset_locator.h"
#include "platform/ui/picture_widget.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

using platform::PictureWidget;

namespace {

// 300x200: left half red, right half blue.
QString makePicture(const QTemporaryDir &dir)
{
    QImage img(300, 200, QImage::Format_ARGB32);
    img.fill(Qt::blue);
    QPainter(&img).fillRect(0, 0, 150, 200, Qt::red);
    const QString path = dir.filePath(QStringLiteral("two.png"));
    img.save(path);
    return path;
}

QImage render(PictureWidget &w, QSize size)
{
    w.resize(size);
    // The first drawing asks for the pixels; draw again once they are there.
    QImage scratch(size, QImage::Format_ARGB32);
    w.render(&scratch);
    kivtest::waitFor([&] { return !w.isPending(); });
    QImage out(size, QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    w.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

TEST(PictureWidgetTest, FitModes)
{
    QTemporaryDir dir;
    const QString path = makePicture(dir);

    PictureWidget fill(path, PictureWidget::Fit::Fill);
    // The size is known from the header before the pixels arrive.
    EXPECT_EQ(fill.sourceSize(), QSize(300, 200));
    EXPECT_DOUBLE_EQ(fill.widthForHeight(100), 150);
    QImage img = render(fill, QSize(120, 120));
    EXPECT_TRUE(fill.isLoaded());
    EXPECT_EQ(QColor(img.pixel(5, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(115, 60)), QColor(Qt::blue));
    EXPECT_EQ(qAlpha(img.pixel(60, 2)), 255);

    // Contain: 120x80 in the middle, nothing above or below.
    PictureWidget contain(path, PictureWidget::Fit::Contain);
    img = render(contain, QSize(120, 120));
    EXPECT_EQ(qAlpha(img.pixel(60, 5)), 0);
    EXPECT_EQ(qAlpha(img.pixel(60, 115)), 0);
    EXPECT_EQ(QColor(img.pixel(5, 60)), QColor(Qt::red));

    // Cover: the centre of the picture fills the box; the outer thirds are cut.
    PictureWidget cover(path, PictureWidget::Fit::Cover);
    img = render(cover, QSize(120, 120));
    EXPECT_EQ(qAlpha(img.pixel(60, 2)), 255);
    EXPECT_EQ(QColor(img.pixel(10, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(img.pixel(110, 60)), QColor(Qt::blue));

    // A circle clip leaves the corners empty.
    cover.setCircleClip(true);
    img = render(cover, QSize(120, 120));
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(img.pixel(60, 60)), 255);
}

TEST(PictureWidgetTest, MissingOrBrokenPictureDrawsNothing)
{
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    for (const QString &path : {dir.filePath(QStringLiteral("none.png")), broken.fileName()}) {
        PictureWidget w(path, PictureWidget::Fit::Cover);
        const QImage img = render(w, QSize(40, 40));
        EXPECT_FALSE(w.isLoaded());
        EXPECT_EQ(w.sourceSize(), QSize(0, 0));
        EXPECT_EQ(w.widthForHeight(50), 0);
        for (int y = 0; y < 40; y += 7)
            for (int x = 0; x < 40; x += 7)
                EXPECT_EQ(qAlpha(img.pixel(x, y)), 0);
    }
}

TEST(PictureWidgetTest, AnimatedGifPlaysOnceDecoded)
{
    const QString path = QStringLiteral(KIV_ASSETS_DIR "/login/opening64.gif");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no animated picture among the assets";
    PictureWidget w(path, PictureWidget::Fit::Cover);
    QSignalSpy loaded(&w, &PictureWidget::loaded);
    w.resize(96, 54);
    w.show();
    ASSERT_TRUE(loaded.wait(5000));
    EXPECT_EQ(w.sourceSize(), QSize(960, 540));
    QImage first = w.grab().toImage();
    // The picture moves: some later frame differs from the first.
    EXPECT_TRUE(kivtest::waitFor([&] { return w.grab().toImage() != first; }, 5000));
}

TEST(PictureWidgetTest, PicturesAreTransparentForTheMouseUnlessTappable)
{
    PictureWidget w(QString(), PictureWidget::Fit::Fill);
    EXPECT_TRUE(w.testAttribute(Qt::WA_TransparentForMouseEvents));
    w.setTappable(true);
    EXPECT_FALSE(w.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(AssetLocatorTest, NamesWithOrWithoutThePrefixResolveUnderTheRoot)
{
    QTemporaryDir dir;
    const platform::AssetLocator assets(dir.path());
    EXPECT_EQ(assets.path(QStringLiteral("assets/login/tick.png")), dir.path() + QStringLiteral("/login/tick.png"));
    EXPECT_EQ(assets.path(QStringLiteral("green_game/mp3/clear.mp3")),
              dir.path() + QStringLiteral("/green_game/mp3/clear.mp3"));

    qputenv("KIV_ASSETS_DIR", dir.path().toUtf8());
    EXPECT_EQ(platform::AssetLocator::discover().root(), assets.root());
    qunsetenv("KIV_ASSETS_DIR");
    // Without the variable, a test binary in the build tree finds the
    // source tree's folder by walking up (or by the built-in path).
    EXPECT_TRUE(QFileInfo(platform::AssetLocator::discover().path(QStringLiteral("assets/login/login.png"))).isFile());
}

} // namespace
