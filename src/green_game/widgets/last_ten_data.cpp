/*
 * Shows the last ten rounds as two rows of ten cells, with the winning numbers above and their
 * multipliers below, both read from the session's lastWinners and lastMultipliers lists. Column c
 * shows list entry 9 - c, so entry 0 lands at the right end, and an entry past a list's end is
 * passed as nullopt. On each changed signal from the session every cell gets its value again, but
 * a cell invalidates its cached look only when its own value changes. Both kinds of cell share one
 * size and one rounded box.
 */
#include "green_game/widgets/last_ten_data.h"

#include "green_game/service/kiv_timer_provider.h"
#include "green_game/widgets/panel_support.h"

#include <QPainter>

namespace kiv {

namespace {

constexpr int kCells = 10;

QSizeF cellSize(double W, double H)
{
    // Example: W = 1000 and H = 600 give a cell of 25.7 by 40.8.
    return {0.0257 * W, 0.068 * H};
}

// Both kinds of cell share this box.
void paintCellBox(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
    painter.setBrush(QColor(0, 0, 0, 110));
    // Inset by half the pen width so the 1-unit border stays inside the cell; save and restore
    // keep this pen, brush and hint out of the caller's later text drawing.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.restore();
}

std::optional<QString> entry(const QStringList &list, int index)
{
    // Indexes here run from 0 to 9; a list shorter than ten leaves its high entries empty.
    if (index < list.size())
        return list.at(index);
    return std::nullopt;
}

} // namespace

// ---- LastDataNumbers2 -------------------------------------------------------

LastDataNumbers2::LastDataNumbers2(double H, double W, std::optional<QString> number, QWidget *parent)
    : QWidget(parent), _H(H), _W(W), _number(std::move(number))
{
    setAttribute(Qt::WA_NoSystemBackground);
    resize(cellSize(W, H).toSize());
}

void LastDataNumbers2::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    _look.invalidate();
    update();
}

void LastDataNumbers2::setNumber(std::optional<QString> number)
{
    // Equal values return early, so the cached look survives repeated session signals.
    if (number == _number)
        return;
    _number = std::move(number);
    _look.invalidate();
    update();
}

QString LastDataNumbers2::shownText() const
{
    // An empty slot reads as a dash.
    return _number ? *_number : QStringLiteral("-");
}

void LastDataNumbers2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _look.paint(painter, size(), [this](QPainter &p, const QRectF &box) { draw(p, box); });
}

void LastDataNumbers2::draw(QPainter &painter, const QRectF &box) const
{
    paintCellBox(painter, box);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(panel::gameFont(0.023 * _W, 800));
    // The dash for a missing number is drawn at reduced opacity.
    painter.setPen(_number ? QColor(Qt::white) : QColor(255, 255, 255, 120));
    painter.drawText(box, Qt::AlignCenter, shownText());
}

// ---- LastDataWidget ---------------------------------------------------------

const QString &LastDataWidget::twoTimesPicture()
{
    static const QString path = QStringLiteral("assets/green_game/options/2xa.png");
    return path;
}

const QString &LastDataWidget::fourTimesPicture()
{
    static const QString path = QStringLiteral("assets/green_game/options/4xa.png");
    return path;
}

LastDataWidget::LastDataWidget(double H, double W, std::optional<QString> multiplier, QWidget *parent)
    : QWidget(parent), _H(H), _W(W), _multiplier(std::move(multiplier))
{
    setAttribute(Qt::WA_NoSystemBackground);
    resize(cellSize(W, H).toSize());
}

void LastDataWidget::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    _look.invalidate();
    update();
}

void LastDataWidget::setMultiplier(std::optional<QString> multiplier)
{
    if (multiplier == _multiplier)
        return;
    _multiplier = std::move(multiplier);
    _look.invalidate();
    update();
}

QString LastDataWidget::shownPicture() const
{
    if (!_multiplier)
        return {};
    // Only exactly "2" and "4" have pictures; any other present value falls through to empty and
    // is shown as Normal text by shownText.
    if (*_multiplier == QLatin1String("2"))
        return twoTimesPicture();
    if (*_multiplier == QLatin1String("4"))
        return fourTimesPicture();
    return {};
}

QString LastDataWidget::shownText() const
{
    // Text appears only for a present multiplier without a picture, so a cell with no entry stays
    // blank.
    if (!_multiplier || !shownPicture().isEmpty())
        return {};
    return QStringLiteral("Normal");
}

void LastDataWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    _look.paint(painter, size(), [this](QPainter &p, const QRectF &box) { draw(p, box); });
}

void LastDataWidget::draw(QPainter &painter, const QRectF &rect) const
{
    paintCellBox(painter, rect);
    const QString picturePath = shownPicture();
    if (!picturePath.isEmpty()) {
        // 15 units wide, the height following the picture.
        const QSize natural = panel::pictureSize(picturePath);
        const double width = 15.0;
        // Example: a 30 by 20 picture gives a 15 by 10 box, and a picture whose size is unknown
        // gets a 15 by 15 square.
        const double height = natural.isEmpty() ? width : width * natural.height() / natural.width();
        // Centred horizontally when the cell is wider than 15, otherwise flush left; always
        // centred vertically.
        const QRectF box((width < rect.width() ? (rect.width() - width) / 2 : 0.0), (rect.height() - height) / 2,
                         width, height);
        if (panel::drawPicture(painter, box, picturePath))
            return;
        // A missing picture: the multiplier as text.
        painter.setFont(panel::gameFont(0.0056 * _W * 1.6, 700));
        painter.setPen(Qt::white);
        // _multiplier is present here, because shownPicture returns a path only for a present
        // value.
        painter.drawText(rect, Qt::AlignCenter, *_multiplier + QStringLiteral("x"));
        return;
    }
    const QString text = shownText();
    if (text.isEmpty())
        return;
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(panel::gameFont(0.0056 * _W, 400));
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// ---- LastTenData ------------------------------------------------------------

LastTenData::LastTenData(KivTimerProvider &session, double H, double W, QWidget *parent)
    : QWidget(parent), _session(session), _H(H), _W(W)
{
    setAttribute(Qt::WA_NoSystemBackground);
    for (int column = 0; column < kCells; ++column) {
        const int index = kCells - 1 - column; // entry 9 at the left, entry 0 at the right
        // The first values come straight from the session, so the cells are filled before any
        // changed signal arrives.
        _numbers[std::size_t(column)] = new LastDataNumbers2(H, W, entry(session.lastWinners(), index), this);
        _multipliers[std::size_t(column)] = new LastDataWidget(H, W, entry(session.lastMultipliers(), index), this);
    }
    connect(&_session, &KivTimerProvider::changed, this, &LastTenData::onSessionChanged);
    layoutCells();
}

void LastTenData::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    for (int column = 0; column < kCells; ++column) {
        _numbers[std::size_t(column)]->setWindowSize(W, H);
        _multipliers[std::size_t(column)]->setWindowSize(W, H);
    }
    layoutCells();
}

void LastTenData::resizeEvent(QResizeEvent *)
{
    layoutCells();
}

void LastTenData::layoutCells()
{
    const QSizeF cell = cellSize(_W, _H);
    const double width = this->width();
    // Two rows with equal space around each.
    const double vSpace = qMax(0.0, (0.138 * _H - 2 * cell.height()) / 2.0);
    const double upperY = vSpace / 2.0;
    const double lowerY = upperY + cell.height() + vSpace;
    // Upper row: equal space around each cell; lower row: equal space between
    // the cells and at both ends.
    const double free = qMax(0.0, width - kCells * cell.width());
    // Example: a 400-wide bar with 25.7-wide cells leaves 143 free, so around is 14.3 and between
    // is 13; upper cells start at 7.15 and lower at 13. With free clamped at zero, a too-narrow
    // bar packs the cells edge to edge from x = 0.
    const double around = free / kCells;
    const double between = free / (kCells + 1);
    for (int column = 0; column < kCells; ++column) {
        const double upperX = around / 2.0 + column * (cell.width() + around);
        const double lowerX = between + column * (cell.width() + between);
        _numbers[std::size_t(column)]->setGeometry(QRectF(QPointF(upperX, upperY), cell).toRect());
        _multipliers[std::size_t(column)]->setGeometry(QRectF(QPointF(lowerX, lowerY), cell).toRect());
    }
}

void LastTenData::onSessionChanged()
{
    // Columns map to list entries the same way as in the constructor.
    const QStringList &winners = _session.lastWinners();
    const QStringList &multipliers = _session.lastMultipliers();
    for (int column = 0; column < kCells; ++column) {
        const int index = kCells - 1 - column;
        _numbers[std::size_t(column)]->setNumber(entry(winners, index));
        _multipliers[std::size_t(column)]->setMultiplier(entry(multipliers, index));
    }
}

} // namespace kiv
