/*
 * The top bar: a fixed two-line label at the left, the title pictures in the middle and two
 * picture buttons at the right, all placed by layoutParts from W and H. Only the upper title
 * picture follows the session, through onSessionChanged, which repaints just the title box; the
 * exit button runs whichever action was handed in last.
 */
#include "green_game/widgets/top_expanded.h"

#include "green_game/service/kiv_timer_provider.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kiv {

namespace top_expanded {

PictureButton::PictureButton(QString assetPath, std::function<void()> action, QWidget *parent)
    : TapBox(parent), _assetPath(std::move(assetPath)), _action(std::move(action))
{
}

// The inert button is built with an empty action, so tapping it only shows the veil.
void PictureButton::onTap()
{
    if (_action)
        _action();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    panel::drawPicture(painter, QRectF(rect()), _assetPath);
    // Feedback last, so the veil lies over the picture.
    paintFeedback(painter);
}

} // namespace top_expanded

namespace {
constexpr double kLabelMargin = 6.0;
constexpr double kTitleTop = 6.0;
constexpr double kExitTop = 5.0;
} // namespace

const QString &TopExpanded::fixedLabel()
{
    static const QString text = QStringLiteral("ID: 5271534\nP ID: 5856661");
    return text;
}
const QString &TopExpanded::lowerTitlePicture()
{
    static const QString path = QStringLiteral("assets/green_game/rive/Frame 107.png");
    return path;
}
const QString &TopExpanded::upperTitlePicture()
{
    static const QString path = QStringLiteral("assets/green_game/rive/Frame 106.png");
    return path;
}
const QString &TopExpanded::inertButtonPicture()
{
    static const QString path = QStringLiteral("assets/lobby/Frame 83.png");
    return path;
}
const QString &TopExpanded::exitButtonPicture()
{
    static const QString path = QStringLiteral("assets/green_game/Frame 84.png");
    return path;
}

TopExpanded::TopExpanded(KivTimerProvider &session, double H, double W, QWidget *parent)
    : QWidget(parent), _session(session), _W(W), _H(H), _upperShown(session.titleVisible())
{
    setAttribute(Qt::WA_NoSystemBackground);
    _inert = new top_expanded::PictureButton(inertButtonPicture(), {}, this);
    // The lambda reads _exitAction on each tap, so setExitAction may come after construction.
    _exit = new top_expanded::PictureButton(exitButtonPicture(), [this] {
        if (_exitAction)
            _exitAction();
    }, this);
    // No first onSessionChanged call is needed: _upperShown was taken from the session in the
    // initializer list.
    connect(&_session, &KivTimerProvider::changed, this, &TopExpanded::onSessionChanged);
    layoutParts();
}

void TopExpanded::setWindowSize(double W, double H)
{
    _W = W;
    _H = H;
    layoutParts();
    update();
}

void TopExpanded::layoutParts()
{
    const double W = _W, H = _H;
    const QFontMetricsF metrics(panel::gameFont(0.007 * W));
    const QRectF text = metrics.boundingRect(QRectF(0, 0, W, H), Qt::AlignLeft | Qt::AlignTop, fixedLabel());
    _labelBox = QRectF(kLabelMargin, kLabelMargin, text.width(), text.height());
    const double labelWidth = text.width() + 2 * kLabelMargin;

    // The inert button is 0.027 W wide, its height following the picture.
    const double inertWidth = 0.027 * W;
    const QSize natural = panel::pictureSize(inertButtonPicture());
    // The height keeps the picture's aspect: a 60x40 picture at W = 1000 is 27 wide, 18 high; an
    // unreadable picture gives a square.
    const double inertHeight = natural.isEmpty() ? inertWidth : inertWidth * natural.height() / natural.width();
    const double rightGroup = inertWidth + 0.055 * W + 0.036 * W + 0.01 * W;

    // The width left after label, 0.06 W gap, title and right group is split evenly on both sides
    // of the title, never below 0. Example W = 1000, label 80: rightGroup = 27 + 55 + 36 + 10 =
    // 128, flex = (1000 - 80 - 60 - 490 - 128) / 2 = 121; title at 261, inert at 872, exit at 954
    // ending at 990.
    const double flex = qMax(0.0, (W - labelWidth - 0.06 * W - 0.49 * W - rightGroup) / 2.0);
    _titleBox = QRectF(labelWidth + flex + 0.06 * W, kTitleTop, 0.49 * W, 0.1 * H);

    const double inertX = _titleBox.right() + flex;
    _inert->setGeometry(QRectF(inertX, 0.02 * H, inertWidth, inertHeight).toRect());
    const double exitX = inertX + inertWidth + 0.055 * W;
    _exit->setGeometry(QRectF(exitX, kExitTop, 0.036 * W, 0.07 * H).toRect());
}

void TopExpanded::onSessionChanged()
{
    const bool visible = _session.titleVisible();
    // Only a change of visibility repaints, and then only the title box.
    if (visible == _upperShown)
        return;
    _upperShown = visible;
    update(_titleBox.toAlignedRect());
}

void TopExpanded::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(panel::gameFont(0.007 * _W));
    painter.setPen(Qt::white);
    painter.drawText(_labelBox.adjusted(0, 0, 1, 1), Qt::AlignLeft | Qt::AlignTop, fixedLabel());

    const double W = _W, H = _H;
    const QRectF lower(_titleBox.x(), _titleBox.y() + (_titleBox.height() - 0.094 * H) / 2, 0.49 * W, 0.094 * H);
    panel::drawPicture(painter, lower, lowerTitlePicture());
    // The 0.097 H upper picture goes over the 0.094 H lower one, both centred in the 0.1 H title
    // box, only while the session shows it.
    if (_upperShown) {
        const QRectF upper(_titleBox.x(), _titleBox.y() + (_titleBox.height() - 0.097 * H) / 2, 0.49 * W, 0.097 * H);
        panel::drawPicture(painter, upper, upperTitlePicture());
    }
}

} // namespace kiv
