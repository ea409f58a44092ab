/*
 * Builds the lobby screen: a header row, picture buttons and two rows of game tiles, with every
 * picture from assets/lobby. Each tile and button plays the coin sound on a tap and runs its
 * follow-up only if playback began. Only the "kivtarget" tile then pushes the game screen. The
 * power button plays the clear sound, then replaces the whole stack with a fresh sign-in screen.
 * The players live in State, which exists only between inserted() and disposed(), so taps outside
 * that span do nothing. relayout() computes every position from the screen size.
 */
#include "auth/lobby_page.h"

#include "platform/ui/layout.h"
#include "platform/ui/text_label.h"

namespace kiv {

namespace {

const QString kCoinSound = QStringLiteral("green_game/mp3/coin.mp3");
const QString kClearSound = QStringLiteral("green_game/mp3/clear.mp3");

// Turns a bare name into "assets/lobby/<name>.png" through the context's asset locator.
QString lobbyPicture(const AppContext &ctx, const QString &name)
{
    return ctx.assets.path(QStringLiteral("assets/lobby/") + name + QStringLiteral(".png"));
}

// These lists set both creation and layout order. tile() and pictureButton() return the first
// widget whose name matches, so each name should appear once.
const QStringList kFirstRow = {QStringLiteral("andarbahar"), QStringLiteral("bingo"), QStringLiteral("keno"),
                               QStringLiteral("dragontiger"), QStringLiteral("moneywheel")};
const QStringList kSecondRow = {QStringLiteral("kivtarget"), QStringLiteral("sorat"), QStringLiteral("american")};
const QStringList kUpperButtons = {QStringLiteral("Frame 78"), QStringLiteral("Frame 79"), QStringLiteral("Frame 80")};
const QStringList kLowerButtons = {QStringLiteral("Frame 73"), QStringLiteral("Frame 74"), QStringLiteral("Frame 75"),
                                   QStringLiteral("Frame 76"), QStringLiteral("Frame 77")};

} // namespace

GameImage::GameImage(const AppContext &context, qreal windowHeight, std::function<void()> action, QString name,
                     QWidget *parent)
    : platform::PictureWidget(lobbyPicture(context, name), Fit::Fill, parent),
      _windowHeight(windowHeight),
      _action(std::move(action)),
      _name(std::move(name))
{
    setTappable(true);
    // The connection uses the widget as its context, so it ends with the widget; an empty action
    // is ignored.
    connect(this, &platform::TapArea::tapped, this, [this] {
        if (_action)
            _action();
    });
}

QSizeF GameImage::preferredSize() const
{
    // For example, a window 800 high gives a tile 216 high, with a width that follows the
    // picture's aspect ratio. Until relayout sets the height, it is 0 and so is the size.
    const qreal h = 0.27 * _windowHeight;
    return {widthForHeight(h), h};
}

ImageWidget::ImageWidget(const AppContext &context, qreal windowHeight, qreal windowWidth, QString name,
                         std::function<void()> action, QWidget *parent)
    : platform::PictureWidget(lobbyPicture(context, name), Fit::Fill, parent),
      _windowHeight(windowHeight),
      _windowWidth(windowWidth),
      _name(std::move(name)),
      _action(std::move(action))
{
    setTappable(true);
    connect(this, &platform::TapArea::tapped, this, [this] {
        if (_action)
            _action();
    });
}

// The lobby's state: a player for the coin sound and one for the clear sound.
class LobbyPage::State
{
public:
    // Each player comes from the context's factory and may be null; both tap paths check for that.
    explicit State(AppContext &ctx) : coinPlayer(ctx.makePlayer()), clearPlayer(ctx.makePlayer()) {}

    std::unique_ptr<platform::AudioPlayer> coinPlayer;
    std::unique_ptr<platform::AudioPlayer> clearPlayer;
};

LobbyPage::LobbyPage(AppContext &context, QString balance, QString userId, QWidget *parent)
    : platform::Screen(parent), _ctx(context), _balance(std::move(balance)), _userId(std::move(userId))
{
    using platform::PictureWidget;
    _background = new PictureWidget(_ctx.assets.path(QStringLiteral("assets/lobby/lobby_bg.png")),
                                    PictureWidget::Fit::Fill, this);
    _coin = new PictureWidget(lobbyPicture(_ctx, QStringLiteral("coin")), PictureWidget::Fit::Fill, this);
    _balanceLabel = new platform::TextLabel(_balance, this);
    _balanceLabel->setColor(Qt::white);
    _user = new PictureWidget(lobbyPicture(_ctx, QStringLiteral("user")), PictureWidget::Fit::Fill, this);
    _userLabel = new platform::TextLabel(QStringLiteral("KIV") + _userId, this);
    _userLabel->setColor(Qt::white);
    _title = new PictureWidget(lobbyPicture(_ctx, QStringLiteral("title")), PictureWidget::Fit::Contain, this);
    _power = new PictureWidget(lobbyPicture(_ctx, QStringLiteral("power")), PictureWidget::Fit::Fill, this);
    _power->setTappable(true);
    // Does nothing before inserted() or after disposed(), or when no clear player was made.
    connect(_power, &platform::TapArea::tapped, this, [this] {
        if (!_state || !_state->clearPlayer)
            return;
        // Sign-out waits for the callback and happens only when playback began.
        _state->clearPlayer->play(kClearSound, [this](bool began) {
            if (began)
                signOut();
        });
    });

    for (const QString &name : kFirstRow + kSecondRow) {
        std::function<void()> action;
        if (name == QLatin1String("kivtarget"))
            action = [this] { coinTap([this] { openGame(); }); };
        else
            action = [this] { coinTap([] {}); };
        // The window height is 0 here; relayout sets the real height before it reads any
        // preferredSize.
        _tiles.append(new GameImage(_ctx, 0, std::move(action), name, this));
    }
    for (const QString &name : kUpperButtons + kLowerButtons)
        _buttons.append(new ImageWidget(_ctx, 0, 0, name, [this] { coinTap([] {}); }, this));
}

LobbyPage::~LobbyPage() = default;

GameImage *LobbyPage::tile(const QString &name) const
{
    // A linear search that returns null for an unknown name. relayout dereferences the result
    // without a check, relying on the constructor having made a tile for every listed name.
    for (GameImage *t : _tiles) {
        if (t->name() == name)
            return t;
    }
    return nullptr;
}

ImageWidget *LobbyPage::pictureButton(const QString &name) const
{
    for (ImageWidget *b : _buttons) {
        if (b->name() == name)
            return b;
    }
    return nullptr;
}

void LobbyPage::inserted()
{
    // A fresh State, with new players, is made on each insertion and replaces any earlier one.
    _state = std::make_unique<State>(_ctx);
}

void LobbyPage::disposed()
{
    _state.reset();
}

void LobbyPage::coinTap(std::function<void()> then)
{
    if (!_state || !_state->coinPlayer)
        return;
    // The follow-up is moved into the callback and runs only when began is true.
    _state->coinPlayer->play(kCoinSound, [then = std::move(then)](bool began) {
        if (began)
            then();
    });
}

void LobbyPage::openGame()
{
    // A request that arrives while the page is not on the stack is dropped.
    if (!isOnStack())
        return;
    if (_ctx.makeGameScreen)
        _ctx.screens.push(_ctx.makeGameScreen(_ctx));
}

void LobbyPage::signOut()
{
    if (!isOnStack() || !_ctx.makeLogin)
        return;
    // This removes every screen, the lobby included, and then shows sign-in.
    _ctx.screens.clearAndPush(_ctx.makeLogin(_ctx));
}

void LobbyPage::relayout(qreal W, qreal H)
{
    using platform::place;
    place(_background, 0, 0, W, H);

    // Header: one row, 0.12 H high, everything centred on its middle.
    const qreal headerH = 0.12 * H;
    // Gives the top offset that centres a box of height h in the header. For example, at H = 1000
    // the header is 120 high, the coin 60, and its top sits at 30.
    const auto centreY = [headerH](qreal h) { return (headerH - h) / 2; };
    qreal x = 0.02 * W;
    const qreal coinH = 0.06 * H;
    const qreal coinW = _coin->widthForHeight(coinH);
    place(_coin, x, centreY(coinH), coinW, coinH);
    x += coinW + 5;
    _balanceLabel->setPixelSize(0.02 * W);
    const QSize balanceSize = _balanceLabel->naturalSize();
    place(_balanceLabel, x, centreY(balanceSize.height()), balanceSize.width(), balanceSize.height());
    x += balanceSize.width() + 0.1 * W;
    place(_user, x, centreY(0.06 * H), 0.03 * W, 0.06 * H);
    x += 0.03 * W;
    _userLabel->setPixelSize(0.017 * W);
    const QSize userSize = _userLabel->naturalSize();
    place(_userLabel, x, centreY(userSize.height()), userSize.width(), userSize.height());
    x += userSize.width() + 0.11 * W;
    // For any positive H, 0.13 H exceeds the header height, so the title is 0.12 H high.
    const qreal titleH = qMin(0.13 * H, headerH);
    place(_title, x, centreY(titleH), _title->widthForHeight(titleH), titleH);
    const qreal powerH = 0.07 * H;
    const qreal powerW = _power->widthForHeight(powerH);
    // The power button is aligned to the right, 20 pixels in from the edge.
    place(_power, W - 20 - powerW, centreY(powerH), powerW, powerH);

    // The sizes must reach the children before the preferredSize calls below.
    for (GameImage *t : std::as_const(_tiles))
        t->setWindowHeight(H);
    for (ImageWidget *b : std::as_const(_buttons))
        b->setWindowSize(W, H);

    // Upper picture buttons from the left, 0.05 W apart.
    const qreal upperY = headerH + 0.02 * H;
    x = 0;
    for (const QString &name : kUpperButtons) {
        ImageWidget *b = pictureButton(name);
        x += 0.05 * W;
        const QSizeF s = b->preferredSize();
        place(b, x, upperY, s.width(), s.height());
        x += s.width();
    }

    // First row of tiles, spread evenly across the width.
    const qreal tileH = 0.27 * H;
    const qreal firstY = upperY + 0.105 * H + 0.04 * H;
    qreal used = 0;
    for (const QString &name : kFirstRow)
        used += tile(name)->preferredSize().width();
    // Five tiles leave six equal gaps, one at each edge and one between each pair. For example, W
    // = 1000 with tiles 700 wide in total gives gaps of 50, and the first tile starts at x = 50.
    const qreal gap = (W - used) / (kFirstRow.size() + 1);
    x = gap;
    for (const QString &name : kFirstRow) {
        GameImage *t = tile(name);
        const QSizeF s = t->preferredSize();
        place(t, x, firstY, s.width(), tileH);
        x += s.width() + gap;
    }

    // Second row from the left, 35 apart.
    const qreal secondY = firstY + tileH + 5;
    x = 0;
    for (const QString &name : kSecondRow) {
        GameImage *t = tile(name);
        // A fixed 35-pixel gap comes before each tile, the first one included.
        x += 35;
        const QSizeF s = t->preferredSize();
        place(t, x, secondY, s.width(), tileH);
        x += s.width();
    }

    // Lower picture buttons with equal space around each.
    const qreal lowerY = secondY + tileH + 0.05 * H;
    const qreal buttonW = 0.12 * W;
    // The five buttons take 0.6 W, and the remaining 0.4 W is split five ways, with half a share
    // before the first button. At W = 1000 the buttons are 120 wide, each share is 80, and the
    // buttons start at x = 40, 240, 440 and so on.
    const qreal around = (W - kLowerButtons.size() * buttonW) / kLowerButtons.size();
    x = around / 2;
    for (const QString &name : kLowerButtons) {
        ImageWidget *b = pictureButton(name);
        const QSizeF s = b->preferredSize();
        place(b, x, lowerY, s.width(), s.height());
        x += s.width() + around;
    }
}

} // namespace kiv
