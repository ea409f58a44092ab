// asset_gen: draws the game's pictures, the frames of the animated sign-in
// background and the sounds (as 16-bit WAV), all deterministically.
// generate.sh runs it and then encodes the GIF and the mp3 files.
//
//   asset_gen --root <repository> --work <scratch folder> [--sheet <png>]

#include "common/asset_manifest.h"
#include "pictures.h"
#include "sounds.h"
#include "mockups.h"
#include "art.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream &err()
{
    // One stream on stderr is created on first use and then shared; the callers end lines with
    // Qt::endl, which flushes it.
    static QTextStream s(stderr);
    return s;
}

// Full compression for the committed files; a quick run (tests) trades size for time.
int gPngCompression = 100;

bool fullyOpaque(const QImage &img)
{
    // An image format without alpha counts as opaque at once; otherwise each pixel is checked and
    // the scan stops at the first alpha below 255. An empty image also counts as opaque.
    if (!img.hasAlphaChannel())
        return true;
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return false;
        }
    }
    return true;
}

bool writePng(const QImage &source, const QString &file)
{
    // Opaque pictures (the backgrounds) are stored without an alpha channel.
    const QImage img = fullyOpaque(source) ? source.convertToFormat(QImage::Format_RGB32) : source;
    // Creates any missing parent folders, so nested asset paths can be written without preparing
    // them first.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImageWriter w(file, "png");
    // 100 is the slowest, smallest setting; --quick lowers it to 10.
    w.setCompression(gPngCompression);
    if (!w.write(img)) {
        err() << "cannot write " << file << ": " << w.errorString() << Qt::endl;
        return false;
    }
    return true;
}

bool loadFonts(const QString &fontDir)
{
    // Every .ttf in the folder is registered in name order. The result is true only if at least
    // one of them provides the family "gamefont", which the drawing code asks for by name.
    const QStringList files = QDir(fontDir).entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    bool found = false;
    for (const QString &f : files) {
        const int id = QFontDatabase::addApplicationFont(fontDir + QLatin1Char('/') + f);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("gamefont")))
            found = true;
    }
    if (!found)
        err() << "no \"gamefont\" font in " << fontDir << " (run the font step first)" << Qt::endl;
    return found;
}

// A sheet of every picture on a checkerboard, for a person to look over.
QImage contactSheet(const std::vector<std::pair<QString, QImage>> &all, const QImage &gifFrame)
{
    // Each cell is 300 px square with a 34 px caption strip below it, eight to a row. n counts the
    // extra GIF frame: 20 pictures give n 21, which makes 3 rows and a 2400×1002 sheet.
    const int cell = 300;
    const int label = 34;
    const int cols = 8;
    const int n = static_cast<int>(all.size()) + 1;
    const int rows = (n + cols - 1) / cols;
    QImage sheet(cols * cell, rows * (cell + label), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(40, 40, 44));
    QPainter p(&sheet);
    art::setup(p);
    auto place = [&](int i, const QString &name, const QImage &img) {
        const QRect r((i % cols) * cell, (i / cols) * (cell + label), cell, cell);
        const QRect inner = r.adjusted(8, 8, -8, -8);
        // A 12 px checkerboard shows through transparent areas; the squares are clipped to the
        // inner rectangle, which is inset 8 px.
        for (int y = inner.top(); y < inner.bottom(); y += 12)
            for (int x = inner.left(); x < inner.right(); x += 12)
                p.fillRect(QRect(x, y, 12, 12).intersected(inner),
                           ((x / 12 + y / 12) % 2) ? QColor(120, 120, 126) : QColor(90, 90, 96));
        // The picture is scaled to fit the 284×284 inner area with its proportions kept, and
        // centred there.
        const QSize fit = img.size().scaled(inner.size(), Qt::KeepAspectRatio);
        const QRect target(inner.center() - QPoint(fit.width() / 2, fit.height() / 2), fit);
        p.drawImage(target, img);
        p.setPen(QColor(230, 230, 230));
        QFont f(QStringLiteral("gamefont"));
        f.setPixelSize(13);
        p.setFont(f);
        const QString caption = name + QStringLiteral("  ") + QString::number(img.width()) + QLatin1Char('x')
                                + QString::number(img.height());
        p.drawText(QRect(r.left() + 4, r.bottom(), cell - 8, label), Qt::AlignCenter | Qt::TextWordWrap, caption);
    };
    int i = 0;
    for (const auto &[name, img] : all)
        place(i++, name, img);
    // The GIF frame takes the slot after the last picture.
    place(i, QStringLiteral("login/opening64.gif (frame 0)"), gifFrame);
    return sheet;
}

} // namespace

int main(int argc, char **argv)
{
    // Defaults to the offscreen platform so the tool runs without a display; a platform that is
    // already set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the game's pictures and sounds."));
    parser.addHelpOption();
    const QCommandLineOption rootOpt(QStringLiteral("root"), QStringLiteral("Repository root."), QStringLiteral("dir"));
    const QCommandLineOption workOpt(QStringLiteral("work"), QStringLiteral("Scratch folder for GIF frames and WAVs."),
                                     QStringLiteral("dir"));
    const QCommandLineOption sheetOpt(QStringLiteral("sheet"), QStringLiteral("Where to write the contact sheet."),
                                      QStringLiteral("png"));
    const QCommandLineOption framesOpt(QStringLiteral("frames"), QStringLiteral("Frames of the animated background."),
                                       QStringLiteral("n"), QStringLiteral("16"));
    const QCommandLineOption mockOpt(QStringLiteral("mockups"),
                                     QStringLiteral("Folder for 1920x1080 mock-ups of the three screens."),
                                     QStringLiteral("dir"));
    const QCommandLineOption quickOpt(QStringLiteral("quick"),
                                      QStringLiteral("Light PNG compression: same pixels, bigger files, faster."));
    parser.addOptions({rootOpt, workOpt, sheetOpt, framesOpt, mockOpt, quickOpt});
    parser.process(app);
    // Exit code 2 means bad usage; 1 means a failed step.
    if (!parser.isSet(rootOpt) || !parser.isSet(workOpt)) {
        err() << "usage: asset_gen --root <repository> --work <scratch> [--sheet <png>]" << Qt::endl;
        return 2;
    }
    if (parser.isSet(quickOpt))
        gPngCompression = 10;
    const QString assets = QDir(parser.value(rootOpt)).absoluteFilePath(QStringLiteral("assets"));
    const QString work = QDir(parser.value(workOpt)).absolutePath();

    if (!loadFonts(assets + QStringLiteral("/fonts")))
        return 1;

    std::vector<Picture> pictures;
    // The three lists are concatenated in login, lobby, game order, which is also the order of the
    // contact sheet.
    for (auto list : {loginPictures(), lobbyPictures(), gamePictures()})
        for (auto &pic : list)
            pictures.push_back(std::move(pic));

    bool ok = true;
    QSet<QString> made;
    std::vector<std::pair<QString, QImage>> drawn;
    // Problems are recorded in ok and reported, but the loop carries on so that one run lists them
    // all; a duplicated path is still drawn and written again.
    for (const Picture &pic : pictures) {
        if (made.contains(pic.path)) {
            err() << "drawn twice: " << pic.path << Qt::endl;
            ok = false;
        }
        if (!kiv::assets::find(pic.path.toStdString())) {
            err() << "not a program asset: " << pic.path << Qt::endl;
            ok = false;
        }
        QElapsedTimer timer;
        timer.start();
        QImage img = art::newImage(pic.size.width(), pic.size.height());
        {
            // The painter lives in its own scope so that painting has ended before the image is
            // saved.
            QPainter p(&img);
            art::setup(p);
            pic.paint(p, QSizeF(pic.size));
        }
        const qint64 drawMs = timer.restart();
        // writePng comes before && so that it runs even after an earlier failure; with ok first,
        // the short circuit would skip the write.
        ok = writePng(img, assets + QLatin1Char('/') + pic.path) && ok;
        if (qEnvironmentVariableIsSet("ASSET_GEN_TIMES"))
            err() << pic.path << ": draw " << drawMs << " ms, write " << timer.elapsed() << " ms" << Qt::endl;
        made.insert(pic.path);
        drawn.emplace_back(pic.path, img);
    }
    // The reverse check: each picture the manifest lists must have been drawn in this run.
    for (const QString &path : kiv::assets::pathsOfKind(kiv::assets::Kind::Picture)) {
        if (!made.contains(path)) {
            err() << "no drawing for " << path << Qt::endl;
            ok = false;
        }
    }

    // Frames of the animated sign-in background.
    const int frames = std::max(2, parser.value(framesOpt).toInt());
    const QString frameDir = work + QStringLiteral("/opening");
    // The folder is emptied first so that frames from an earlier run with more frames cannot
    // linger.
    QDir(frameDir).removeRecursively();
    QImage first;
    for (int i = 0; i < frames; ++i) {
        const QImage f = openingFrame(i, frames, QSize(960, 540));
        if (i == 0)
            first = f;
        // Frames are named with a two-digit, zero-padded index (frame_00, frame_01, …) and stored
        // without alpha. A non-numeric --frames value converts to 0 and is raised to the minimum
        // of 2.
        ok = writePng(f.convertToFormat(QImage::Format_RGB32),
                      frameDir + QStringLiteral("/frame_%1.png").arg(i, 2, 10, QLatin1Char('0')))
             && ok;
    }

    const QString soundDir = work + QStringLiteral("/sounds");
    QDir().mkpath(soundDir);
    ok = writeSounds(soundDir) && ok;

    if (parser.isSet(sheetOpt))
        ok = writePng(contactSheet(drawn, first), parser.value(sheetOpt)) && ok;

    if (parser.isSet(mockOpt)) {
        // Each mock-up is saved as mock-<name>.png in the given folder, which writePng creates if
        // it is missing.
        for (const auto &[name, img] : mockups(assets))
            ok = writePng(img, parser.value(mockOpt) + QStringLiteral("/mock-") + name + QStringLiteral(".png")) && ok;
    }

    return ok ? 0 : 1;
}
