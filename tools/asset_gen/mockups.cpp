// Rough 1920x1080 mock-ups of the three screens, put together from the
// generated pictures at the sizes the screens give them. They are for a
// person judging proportions and the look as a whole; the program's own
// layout code is what counts.

#include "mockups.h"

#include "art.h"
#include "pictures.h"

#include <QDir>
#include <QImageReader>

namespace {

// The canvas size. Most positions below are fractions of these, so 0.1 * W is 192 px.
constexpr qreal W = 1920;
constexpr qreal H = 1080;

// Holds a black canvas and a painter that is active on it from construction until destruction.
// _img is declared before _p, so the image exists before begin() and is still alive when end()
// runs in the destructor.
class Mock
{
public:
    explicit Mock(const QString &assets) : _dir(assets), _img(int(W), int(H), QImage::Format_ARGB32_Premultiplied)
    {
        _img.fill(Qt::black);
        _p.begin(&_img);
        art::setup(_p);
    }
    ~Mock() { _p.end(); }

    QImage pic(const QString &rel) const
    {
        // The file is read from disk on every call; the result is a null image if reading fails.
        QImageReader r(_dir.filePath(rel));
        return r.read();
    }
    // Draws a picture stretched into a box.
    void fill(const QString &rel, const QRectF &box) { _p.drawImage(box, pic(rel)); }
    // Draws a picture at a height, width by its proportions; returns its box.
    QRectF byHeight(const QString &rel, QPointF topLeft, qreal h)
    {
        const QImage img = pic(rel);
        // The width follows the picture's proportions: a 200×100 picture drawn at height 50 gets a
        // 100×50 box.
        const QRectF box(topLeft, QSizeF(h * img.width() / img.height(), h));
        _p.drawImage(box, img);
        return box;
    }
    QRectF byWidth(const QString &rel, QPointF topLeft, qreal w)
    {
        const QImage img = pic(rel);
        const QRectF box(topLeft, QSizeF(w, w * img.height() / img.width()));
        _p.drawImage(box, img);
        return box;
    }
    void cover(const QString &rel) { coverWith(pic(rel)); }
    void coverWith(const QImage &img)
    {
        // Scales until both sides cover the canvas, then centres the result so any overflow is
        // cropped evenly; a 960×540 frame doubles and fits exactly.
        const QSizeF s = QSizeF(img.size()).scaled(QSizeF(W, H), Qt::KeepAspectRatioByExpanding);
        _p.drawImage(QRectF(QPointF((W - s.width()) / 2, (H - s.height()) / 2), s), img);
    }
    void label(const QString &t, const QRectF &box, qreal size, int weight, const QColor &c,
               Qt::Alignment a = Qt::AlignCenter)
    {
        // Plain text in the game font, with no outline or shadow, unlike art::text.
        _p.setFont(art::gameFont(size, weight));
        _p.setPen(c);
        _p.drawText(box, int(a), t);
    }
    QPainter &painter() { return _p; }
    QImage result() { return _img; }

private:
    QDir _dir;
    QImage _img;
    QPainter _p;
};

QImage login(const QString &assets)
{
    Mock m(assets);
    m.coverWith(openingFrame(0, 16, QSize(960, 540)));
    // The row holds four columns (0.24, 0.5, 0.2 and 0.033 of W) summing to 0.973W. That leaves
    // 25.92 px on each side, and top is 27 px.
    const qreal rowLeft = (W - (0.24 * W + 0.5 * W + 0.2 * W + 0.033 * W)) / 2;
    const qreal top = (H - 0.95 * H) / 2;
    const QRectF panel(rowLeft + 0.24 * W, top, 0.5 * W, 0.35 * H);
    m.painter().setPen(QPen(QColor(255, 230, 0), 1));
    m.painter().setBrush(Qt::NoBrush);
    m.painter().drawRoundedRect(panel, 10, 10);
    // The close picture sits 0.2W to the right of the panel, at a height of 0.033W (63.36 px).
    m.byHeight(QStringLiteral("green_game/CLOSE.png"), QPointF(panel.right() + 0.2 * W, top), 0.033 * W);
    const qreal bw = 0.22 * W;
    const qreal bh = 0.08 * H;
    const qreal y = panel.top() + 0.02 * H;
    // Two 422.4 px fields with a 10 px gap, centred on the panel.
    const qreal x0 = panel.center().x() - bw - 5;
    for (int i = 0; i < 2; ++i) {
        const QRectF box(x0 + i * (bw + 10), y, bw, bh);
        m.painter().setBrush(Qt::white);
        m.painter().setPen(Qt::NoPen);
        m.painter().drawRoundedRect(box, 10, 10);
        m.label(i == 0 ? QStringLiteral("KIV  USERNAME") : QStringLiteral("Password"),
                box.adjusted(bw * 0.08, 0, 0, 0), 0.018 * W, 400, i == 0 ? Qt::black : Qt::gray,
                Qt::AlignLeft | Qt::AlignVCenter);
    }
    const qreal ry = y + bh + 15;
    const QRectF boxR = m.byWidth(QStringLiteral("login/empty box.png"), QPointF(panel.left() + 45, ry), 0.025 * W);
    // The box is 48 px wide and the tick 42.24 px; moving back 21.12 px from the box centre
    // centres the tick if the tick picture is square.
    m.byWidth(QStringLiteral("login/tick.png"), boxR.center() - QPointF(0.011 * W, 0.011 * W), 0.022 * W);
    const QImage f65 = m.pic(QStringLiteral("login/Frame 65.png"));
    // The heights are worked out before drawing so that both pictures can be centred vertically on
    // the checkbox.
    const qreal h65 = 0.1 * W * f65.height() / f65.width();
    m.byWidth(QStringLiteral("login/Frame 65.png"), QPointF(boxR.right() + 4, boxR.center().y() - h65 / 2), 0.1 * W);
    const QImage f66 = m.pic(QStringLiteral("login/Frame 66.png"));
    const qreal h66 = 0.12 * W * f66.height() / f66.width();
    m.byWidth(QStringLiteral("login/Frame 66.png"), QPointF(panel.right() - 40 - 0.12 * W, boxR.center().y() - h66 / 2),
              0.12 * W);
    const qreal by = panel.bottom() - 0.02 * H - 0.07 * H;
    // Three buttons of 0.14W with 7 px gaps span 0.42W + 14 px; starting half that to the left of
    // the panel centre centres the row.
    const qreal bx = panel.center().x() - (3 * 0.14 * W + 14) / 2;
    const char *buttons[] = {"login/login.png", "login/Register.png", "login/Contact Us.png"};
    for (int i = 0; i < 3; ++i)
        m.fill(QString::fromLatin1(buttons[i]), QRectF(bx + i * (0.14 * W + 7), by, 0.14 * W, 0.07 * H));
    return m.result();
}

QImage lobby(const QString &assets)
{
    Mock m(assets);
    m.fill(QStringLiteral("lobby/lobby_bg.png"), QRectF(0, 0, W, H));
    // hh is the header height (129.6 px); mid gives the top offset that centres a given height
    // within it.
    const qreal hh = 0.12 * H;
    auto mid = [&](qreal h) { return (hh - h) / 2; };
    qreal x = 0.02 * W;
    // byHeight returns the drawn box, so x moves on to just past the coin.
    x = m.byHeight(QStringLiteral("lobby/coin.png"), QPointF(x, mid(0.06 * H)), 0.06 * H).right() + 5;
    m.label(QStringLiteral("2500"), QRectF(x, 0, 200, hh), 0.02 * W, 700, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    x += 120 + 0.1 * W;
    m.fill(QStringLiteral("lobby/user.png"), QRectF(x, mid(0.06 * H), 0.03 * W, 0.06 * H));
    x += 0.03 * W;
    m.label(QStringLiteral("KIV123"), QRectF(x, 0, 200, hh), 0.017 * W, 700, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    x += 110 + 0.11 * W;
    m.byHeight(QStringLiteral("lobby/title.png"), QPointF(x, 0), hh);
    m.byHeight(QStringLiteral("lobby/power.png"), QPointF(W - 20 - 0.07 * H, mid(0.07 * H)), 0.07 * H);
    qreal y = hh + 0.02 * H;
    x = 0;
    for (int n : {78, 79, 80}) {
        x += 0.05 * W;
        m.fill(QStringLiteral("lobby/Frame %1.png").arg(n), QRectF(x, y, 0.12 * W, 0.105 * H));
        x += 0.12 * W;
    }
    y += 0.105 * H + 0.04 * H;
    const QStringList row1 = {QStringLiteral("andarbahar"), QStringLiteral("bingo"), QStringLiteral("keno"),
                              QStringLiteral("dragontiger"), QStringLiteral("moneywheel")};
    // Every tile in the row is spaced as if it had bingo.png's width at 0.27H. The gap splits the
    // leftover width into six equal parts, one at each end and four between the five tiles.
    const QImage t = m.pic(QStringLiteral("lobby/bingo.png"));
    const qreal tw = 0.27 * H * t.width() / t.height();
    const qreal gap = (W - 5 * tw) / 6;
    for (int i = 0; i < 5; ++i)
        m.byHeight(QStringLiteral("lobby/") + row1[i] + QStringLiteral(".png"), QPointF(gap + i * (tw + gap), y), 0.27 * H);
    y += 0.27 * H + 5;
    x = 0;
    // Each of these tiles starts 35 px after the right edge of the one before it.
    for (const char *name : {"kivtarget", "sorat", "american"}) {
        x += 35;
        x = m.byHeight(QStringLiteral("lobby/%1.png").arg(QString::fromLatin1(name)), QPointF(x, y), 0.27 * H).right();
    }
    y += 0.27 * H + 0.05 * H;
    // Five 0.12W frames share the leftover width equally: half a gap at each end and a full gap
    // between neighbours.
    const qreal g2 = (W - 5 * 0.12 * W) / 5;
    for (int i = 0; i < 5; ++i)
        m.fill(QStringLiteral("lobby/Frame %1.png").arg(73 + i), QRectF(g2 / 2 + i * (0.12 * W + g2), y, 0.12 * W, 0.105 * H));
    return m.result();
}

QImage game(const QString &assets)
{
    Mock m(assets);
    m.cover(QStringLiteral("green_game/bakcground.png"));
    // top bar
    m.label(QStringLiteral("ID: 5271534\nP ID: 5856661"), QRectF(6, 6, 300, 60), 0.007 * W, 400, Qt::white,
            Qt::AlignLeft | Qt::AlignTop);
    const QRectF title((W - 0.49 * W) / 2, 6, 0.49 * W, 0.1 * H);
    m.fill(QStringLiteral("green_game/rive/Frame 107.png"), QRectF(title.left(), title.top(), title.width(), 0.094 * H));
    m.fill(QStringLiteral("green_game/rive/Frame 106.png"), QRectF(title.left(), title.top(), title.width(), 0.097 * H));
    const qreal exitX = W - 0.01 * W - 0.036 * W;
    m.fill(QStringLiteral("green_game/Frame 84.png"), QRectF(exitX, 5, 0.036 * W, 0.07 * H));
    m.byWidth(QStringLiteral("lobby/Frame 83.png"), QPointF(exitX - 0.055 * W - 0.027 * W, 0.02 * H), 0.027 * W);
    // middle band
    const qreal top = 0.12 * H;
    const qreal band = 0.70 * H;
    // A 15-column grid of 128 px: the chip rack takes 4 columns, the wheel 7 and the right panel
    // 4.
    const qreal col = W / 15;
    // chip rack
    const QStringList chips = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("50"),
                               QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("1000"),
                               QStringLiteral("5000"), QString()};
    // Centres the 0.21W rack within the first four columns: (512 − 403.2) / 2 gives 54.4 px.
    const qreal rackX = (4 * col - 0.21 * W) / 2;
    for (int i = 0; i < 9; ++i) {
        const int r = i / 3;
        const int c = i % 3;
        // Three chips per row: stepping by (0.21W − 0.045W)/2 puts the third chip's right edge
        // exactly 0.21W from rackX.
        const qreal cx = rackX + c * (0.21 * W - 0.045 * W) / 2;
        const qreal cy = top + 15 + r * (0.08 * H + 0.04 * H);
        const QRectF box(cx, cy, 0.045 * W, 0.08 * H);
        // The empty ninth entry draws the bin picture in place of a chip.
        if (chips[i].isEmpty())
            m.fill(QStringLiteral("green_game/bin.png"), QRectF(cx, cy, 0.043 * W, 0.08 * H));
        else
            m.fill(QStringLiteral("green_game/chips/chip") + chips[i] + QStringLiteral(".png"), box);
        if (i == 0) {
            m.painter().setPen(QPen(Qt::white, 2));
            m.painter().setBrush(Qt::NoBrush);
            m.painter().drawEllipse(box);
        }
    }
    // wheel stand-in
    const QPointF wc(W / 2, top + band / 2);
    // The radius is 0.44 × min(896, 756), which gives 332.64 px.
    drawNumberWheel(m.painter(), wc, std::min(7 * col, band) * 0.44, 0, true);
    // right panel
    const qreal right = W - 5;
    const qreal rw = 4 * col - 5;
    qreal y = top;
    const QRectF user(right - 0.042 * W - 0.15 * W, y, 0.15 * W, 0.05 * H);
    m.fill(QStringLiteral("green_game/USER.png"), user);
    m.label(QStringLiteral("KIV 123"), user, 0.011 * W, 700, Qt::white);
    y += 0.05 * H + 5;
    m.fill(QStringLiteral("green_game/lastwin/last win 7.png"), QRectF(right - rw, y, 0.14 * W, 0.18 * H));
    const QRectF timer(right - 0.016 * W - 0.096 * W, y, 0.096 * W, 0.173 * H);
    m.fill(QStringLiteral("green_game/timer.png"), QRectF(timer.left(), timer.center().y() - 0.08 * H, 0.096 * W, 0.16 * H));
    m.label(QStringLiteral("42"), timer, 0.03 * W, 700, Qt::white);
    y += 0.18 * H;
    // The notice is capped at the smaller of 0.28W (537.6 px) and the panel width rw (507 px).
    const QRectF notice(right - std::min(0.28 * W, rw), y, std::min(0.28 * W, rw), 0.13 * H);
    m.painter().setPen(QPen(QColor(255, 255, 255, 160), 1));
    m.painter().setBrush(Qt::NoBrush);
    m.painter().drawRoundedRect(notice, 4, 4);
    m.label(QStringLiteral("For Amusement Only. Your minimun Bet 10\nand the maximum Bet 50000"), notice, 0.01 * W, 400,
            Qt::white);
    y += 0.13 * H + 0.026 * H;
    const qreal cw = 0.0257 * W;
    const qreal ch = 0.068 * H;
    // Ten cells share the leftover width equally, with a half gap at each end.
    const qreal g = (rw - 10 * cw) / 10;
    for (int i = 0; i < 10; ++i) {
        const QRectF c1(right - rw + g / 2 + i * (cw + g), y, cw, ch);
        m.painter().setPen(QPen(kGoldPen(), 1));
        m.painter().setBrush(QColor(0, 0, 0, 120));
        m.painter().drawRoundedRect(c1, 4, 4);
        // Multiplying by 7 mod 10 visits every digit once: 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
        m.label(QString::number((i * 7) % 10), c1, 0.023 * W, 800, Qt::white);
        const QRectF c2 = c1.translated(0, ch);
        m.painter().drawRoundedRect(c2, 4, 4);
        // Cells 1, 5 and 9 show a multiplier picture: 1 and 9 get 2xa, and 5 gets 4xa.
        if (i % 4 == 1)
            m.byWidth(i % 8 == 1 ? QStringLiteral("green_game/options/2xa.png") : QStringLiteral("green_game/options/4xa.png"),
                      c2.center() - QPointF(7.5, 7.5), 15);
        else
            m.label(QStringLiteral("Normal"), c2, 0.0056 * W, 400, Qt::white);
    }
    // action bar over the bottom of the middle band
    const qreal barBottom = top + band;
    qreal x = 0.01 * W;
    const struct { const char *file; const char *value; } values[] = {
        {"balance.png", "2500"}, {"totalbet.png", "150"}, {"winning.png", "0"}};
    for (const auto &v : values) {
        const QRectF box(x, barBottom - 0.11 * H, 0.113 * W, 0.11 * H);
        m.fill(QStringLiteral("green_game/options/") + QString::fromLatin1(v.file), box);
        m.label(QString::fromLatin1(v.value), QRectF(box.left(), box.top() + 0.006 * H, box.width(), 0.016 * W * 1.4),
                0.016 * W, 700, Qt::white, Qt::AlignHCenter | Qt::AlignTop);
        x += 0.113 * W + 0.005 * W;
    }
    qreal bx = W;
    // Buttons are placed leftwards from the right edge, so DOUBLE ends up rightmost and PREV
    // leftmost.
    for (const char *labelText : {"DOUBLE", "CLEAR", "PREV"}) {
        bx -= 0.1226 * W + 0.005 * W;
        const QRectF box(bx, barBottom - 0.036 * H - 0.065 * H, 0.1226 * W, 0.065 * H);
        m.fill(QStringLiteral("green_game/options/Button red.png"), box);
        m.label(QString::fromLatin1(labelText), box, 0.013 * W, 700, Qt::white);
    }
    // number row
    const qreal ny = 0.82 * H;
    const qreal cell = W / 10;
    // Digits 1 to 9 come first and 0 last; only button 3 shows a stake amount.
    const int order[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    for (int i = 0; i < 10; ++i) {
        const QRectF box(i * cell + (cell - 0.084 * W) / 2, ny + (0.18 * H - 0.14 * H) / 2, 0.084 * W, 0.14 * H);
        m.fill(QStringLiteral("green_game/butonn green.png"), box.adjusted(4, 4, -4, -4));
        m.label(QString::number(order[i]), box.adjusted(0, 0.005 * H, 0, -box.height() * 0.35), 0.0335 * W, 800, Qt::white);
        if (order[i] == 3)
            m.label(QStringLiteral("150"), box.adjusted(0, box.height() * 0.6, 0, -0.01 * H), 0.016 * W, 700, Qt::white);
    }
    return m.result();
}

} // namespace

QColor kGoldPen()
{
    // The gold of art::kGold with alpha 180, used for the outlines of the result cells.
    return QColor(232, 180, 54, 180);
}

std::vector<std::pair<QString, QImage>> mockups(const QString &assetsDir)
{
    // Each screen is built on its own Mock canvas, which is finished when its function returns.
    return {{QStringLiteral("login"), login(assetsDir)},
            {QStringLiteral("lobby"), lobby(assetsDir)},
            {QStringLiteral("game"), game(assetsDir)}};
}
