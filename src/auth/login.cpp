/*
 * Builds the sign-in screen's widgets, sizes them as fractions of the screen in relayout, and runs
 * sign-in from the login button. Each time the screen is inserted it makes a State that reads the
 * remember flag, user name and password from the store one after another and fills the form;
 * disposal drops that State, and every tap handler checks for it before acting. Each tap first
 * asks the State to play the clear sound and acts only once playback has begun. A login tap with
 * both fields non-empty starts a SignInExchange owned by the screen stack: it snapshots the form,
 * posts the request, reads the reply with readSignInReply, writes seven values in turn and swaps
 * the screen for the lobby, emitting signInSettled at its end if the screen still exists.
 */
#include "auth/login.h"

#include "auth/sign_in_reply.h"
#include "platform/ui/box_widget.h"
#include "platform/ui/layout.h"
#include "platform/ui/picture_widget.h"
#include "platform/ui/text_label.h"

#include <QAction>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace kiv {

namespace {

// The path is handed to the player exactly as written, without going through the asset service the
// widgets below use.
const QString kClearSound = QStringLiteral("green_game/mp3/clear.mp3");

// Password fields show each character as a bullet.
class BulletStyle final : public QProxyStyle
{
public:
    // Only the password-character hint is changed; every other hint falls through to the proxied
    // base style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Draws a 36x36 black head-and-shoulders glyph on a transparent pixmap: a 14-pixel circle for the
// head and a closed cubic curve from (4,33) to (32,33) that bulges up to y 22 for the shoulders.
QIcon personIcon()
{
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(11, 3, 14, 14));
    QPainterPath body;
    body.moveTo(4, 33);
    body.cubicTo(4, 22, 32, 22, 32, 33);
    body.closeSubpath();
    p.drawPath(body);
    return QIcon(pm);
}

// Draws a 36x36 lock glyph: drawArc takes angles in sixteenths of a degree, so 0 to 180*16 strokes
// the upper half of the ellipse as the shackle, the two lines carry its legs down to y 16, and a
// filled rounded rectangle from y 16 forms the body.
QIcon lockIcon()
{
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(10, 3, 16, 18), 0, 180 * 16);
    p.drawLine(QPointF(10, 12), QPointF(10, 16));
    p.drawLine(QPointF(26, 12), QPointF(26, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(6, 16, 24, 18), 3, 3);
    return QIcon(pm);
}

// Removes the frame, the macOS focus ring and the background fill so that the white rounded box
// behind the field shows through; text and placeholder are both black.
void styleField(QLineEdit *field)
{
    field->setFrame(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::PlaceholderText, Qt::black);
    field->setPalette(pal);
    field->setAutoFillBackground(false);
}

} // namespace

// ---------------------------------------------------------------------------
// The screen's state: the clear sound's player, the remember flag, and the
// form filling from the store.
class LoginPage::State final : public QObject
{
public:
    // A new State, with its own player, is made on every insertion; if makePlayer yields null,
    // afterSound returns at once and no tap handler reaches its action.
    State(LoginPage &page, AppContext &ctx) : _page(page), _ctx(ctx), _player(ctx.makePlayer()) {}

    // Plays the clear sound, then runs `action` only once it has begun.
    void afterSound(std::function<void()> action)
    {
        if (!_player)
            return;
        // The action is moved into the completion callback and runs only when play reports it
        // began; a false report drops it silently.
        _player->play(kClearSound, [action = std::move(action)](bool began) {
            if (began)
                action();
        });
    }

    // Each read is issued from the callback of the one before, so the order is always isRem, un,
    // pw, and formFilled fires only after all three; a key that is not found fills its field with
    // empty text.
    void getDataFromSp()
    {
        _ctx.store.read(QStringLiteral("isRem"), this, [this](const platform::StoreRead &isRem) {
            // Only the stored text "true" turns the flag on; a missing key or any other value
            // leaves it off.
            remember = isRem.found() && isRem.value == QLatin1String("true");
            _page.showRemember(remember);
            _ctx.store.read(QStringLiteral("un"), this, [this](const platform::StoreRead &un) {
                _page._username->setText(un.found() ? un.value : QString());
                _ctx.store.read(QStringLiteral("pw"), this, [this](const platform::StoreRead &pw) {
                    _page._password->setText(pw.found() ? pw.value : QString());
                    Q_EMIT _page.formFilled();
                });
            });
        });
    }

    // Toggled by the remember box and read through LoginPage::rememberFlag, which is where
    // SignInExchange snapshots take it from.
    bool remember = false;

private:
    LoginPage &_page;
    AppContext &_ctx;
    std::unique_ptr<platform::AudioPlayer> _player;
};

// ---------------------------------------------------------------------------
// One sign-in attempt: the request on a client of its own, the reply, the
// seven writes and the way to the lobby. It runs to its end even when the
// sign-in screen goes away meanwhile; then it stores what it has and leads
// nowhere. It belongs to the screen stack, so it never outlives the
// application root whose context it uses.
class SignInExchange final : public QObject
{
public:
    // The parent is the screen stack rather than the page, so the exchange outlives the page;
    // _page is a QPointer and goes null if the page is destroyed. The constructor's snapshot
    // captures the form as it was when the sound began.
    SignInExchange(AppContext &ctx, LoginPage *page) : QObject(&ctx.screens), _ctx(ctx), _page(page)
    {
        snapshot();
    }

    void start()
    {
        // Each attempt gets a client of its own, held in _client and destroyed with the exchange.
        _client = _ctx.http.createHttpClient(this);
        QNetworkRequest request = _ctx.http.request(_ctx.server.signInUrl());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
        // The body is built from the snapshot, not from the live fields, so edits after the tap do
        // not reach the request.
        QNetworkReply *reply = _client->post(request, signInRequestBody(_username, _password));
        // The reply pointer is captured so onReply can read and release the very reply that
        // finished.
        connect(reply, &QNetworkReply::finished, this, [this, reply] { onReply(reply); });
    }

private:
    // The form as it is now, or as it was last seen if the screen is gone.
    void snapshot()
    {
        // With the page gone, the values from the last snapshot are kept unchanged.
        if (!_page)
            return;
        _username = _page->_username->text();
        _password = _page->_password->text();
        _remember = _page->rememberFlag();
    }

    void onReply(QNetworkReply *reply)
    {
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A reply that never got a status line has no valid status attribute; 0 then makes
        // readSignInReply return Ignored.
        const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
        // Only a status of 200 goes on to the body, and then any error means
        // the body did not arrive whole.
        const bool transportOk = reply->error() == QNetworkReply::NoError;
        const QByteArray contentType = reply->rawHeader(QByteArrayLiteral("Content-Type"));
        // Headers and body are read before deleteLater so nothing is needed from the reply
        // afterwards.
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        // The connection is this attempt's own: close it now the reply is read.
        _client->clearConnectionCache();

        _outcome = readSignInReply(transportOk, status, contentType, body);
        switch (_outcome.kind) {
        case SignInOutcome::Kind::Ignored:
            finish();
            return;
        case SignInOutcome::Kind::Refused:
            // A refusal with the page gone shows nothing, but the exchange still finishes and
            // deletes itself.
            if (_page)
                _page->showDialogInvalid();
            finish();
            return;
        case SignInOutcome::Kind::Accepted:
            // Writes start at step 0; each following write is issued only from the previous
            // write's callback, so they run strictly one after another.
            writeNext(0);
            return;
        }
    }

    // Steps 0 to 3 store the reply's values, 4 and 5 the credentials, 6 the flag, and any later
    // step navigates. Example: with remember off at step 4, "un" and "pw" are both written as
    // empty text, so earlier stored credentials are overwritten.
    void writeNext(int step)
    {
        QString key;
        QString value;
        switch (step) {
        case 0: key = QStringLiteral("token"); value = _outcome.token; break;
        case 1: key = QStringLiteral("userId"); value = _outcome.userId; break;
        case 2: key = QStringLiteral("username"); value = _outcome.username; break;
        case 3: key = QStringLiteral("balance"); value = _outcome.balance; break;
        case 4:
            // The form and the flag as they are at this moment.
            snapshot();
            // The flag is re-read here, so a toggle during steps 0 to 3 counts; _rememberAtUn
            // keeps this decision so step 5 treats the password the same way as step 4 treated the
            // name.
            _rememberAtUn = _remember;
            key = QStringLiteral("un");
            value = _rememberAtUn ? _username : QString();
            break;
        case 5: key = QStringLiteral("pw"); value = _rememberAtUn ? _password : QString(); break;
        case 6:
            // Re-reading again means "isRem" holds the flag as it is at this write, which can
            // differ from _rememberAtUn if the box was toggled after step 4.
            snapshot();
            key = QStringLiteral("isRem");
            value = _remember ? QStringLiteral("true") : QStringLiteral("false");
            break;
        default:
            navigate();
            return;
        }
        // A failed write ends the chain through finish, so neither the remaining values nor the
        // lobby follow; step is captured by value for the next call.
        _ctx.store.write(key, value, this, [this, step](bool ok, const QString &) {
            if (!ok) {
                finish();
                return;
            }
            writeNext(step + 1);
        });
    }

    void navigate()
    {
        // The lobby replaces the page only if the page still exists, is still on the stack and a
        // lobby factory is set; otherwise the stored values stay and the exchange just ends.
        if (_page && _page->isOnStack() && _ctx.makeLobby)
            _ctx.screens.replace(_page, _ctx.makeLobby(_ctx, _outcome.balance, _outcome.userId));
        finish();
    }

    // Every path through onReply, writeNext and navigate ends here exactly once.
    void finish()
    {
        if (_page)
            Q_EMIT _page->signInSettled();
        // Deferred deletion also releases _client, which this object owns.
        deleteLater();
    }

    AppContext &_ctx;
    QPointer<LoginPage> _page;
    std::unique_ptr<QNetworkAccessManager> _client;
    QString _username;
    QString _password;
    bool _remember = false;
    bool _rememberAtUn = false;
    SignInOutcome _outcome;
};

// ---------------------------------------------------------------------------

LoginPage::LoginPage(AppContext &context, QWidget *parent) : platform::Screen(parent), _ctx(context)
{
    using platform::PictureWidget;
    // Relative asset names are resolved through the context's asset service.
    const auto asset = [this](const char *name) { return _ctx.assets.path(QString::fromUtf8(name)); };

    _background = new PictureWidget(asset("assets/login/opening64.gif"), PictureWidget::Fit::Cover, this);

    _panel = new platform::BoxWidget(this);
    // The 1-pixel border width matches the border constant subtracted in relayout.
    _panel->setBorder(QColor(0xFF, 0xEB, 0x3B), 1);
    _panel->setRadius(10);

    _usernameBox = new platform::BoxWidget(_panel);
    _usernameBox->setFill(Qt::white);
    _usernameBox->setRadius(10);
    _passwordBox = new platform::BoxWidget(_panel);
    _passwordBox->setFill(Qt::white);
    _passwordBox->setRadius(10);

    _kivLabel = new platform::TextLabel(QStringLiteral("KIV"), _usernameBox);
    _kivLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    _username = new QLineEdit(_usernameBox);
    _username->setPlaceholderText(QStringLiteral("Username"));
    _username->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    _username->addAction(personIcon(), QLineEdit::TrailingPosition);
    styleField(_username);
    connect(_username, &QLineEdit::textEdited, this, &LoginPage::onUsernameEdited);

    _password = new QLineEdit(_passwordBox);
    _password->setPlaceholderText(QStringLiteral("Password"));
    _password->setEchoMode(QLineEdit::Password);
    // QWidget::setStyle does not take ownership, so parenting the style to the field is what
    // deletes it with the field.
    auto *bullets = new BulletStyle;
    bullets->setParent(_password);
    _password->setStyle(bullets);
    _password->addAction(lockIcon(), QLineEdit::TrailingPosition);
    styleField(_password);

    _rememberBox = new platform::TapArea(_panel);
    _emptyBox = new PictureWidget(asset("assets/login/empty box.png"), PictureWidget::Fit::Fill, _rememberBox);
    _tick = new PictureWidget(asset("assets/login/tick.png"), PictureWidget::Fit::Fill, _rememberBox);
    // The tick stays hidden until showRemember(true) runs.
    _tick->hide();
    _frame65 = new PictureWidget(asset("assets/login/Frame 65.png"), PictureWidget::Fit::Fill, _panel);
    _frame66 = new PictureWidget(asset("assets/login/Frame 66.png"), PictureWidget::Fit::Fill, _panel);

    _loginButton = new PictureWidget(asset("assets/login/login.png"), PictureWidget::Fit::Fill, _panel);
    _registerButton = new PictureWidget(asset("assets/login/Register.png"), PictureWidget::Fit::Fill, _panel);
    _contactButton = new PictureWidget(asset("assets/login/Contact Us.png"), PictureWidget::Fit::Fill, _panel);
    _closeButton = new PictureWidget(asset("assets/green_game/CLOSE.png"), PictureWidget::Fit::Fill, this);
    // Only these four respond to taps; the frame pictures are decoration.
    for (PictureWidget *button : {_loginButton, _registerButton, _contactButton, _closeButton})
        button->setTappable(true);

    // The flag flips inside the sound callback, which runs later, so _state is checked again there
    // in case the screen was disposed in between.
    connect(_rememberBox, &platform::TapArea::tapped, this, [this] {
        if (!_state)
            return;
        _state->afterSound([this] {
            if (!_state)
                return;
            _state->remember = !_state->remember;
            showRemember(_state->remember);
        });
    });
    connect(_loginButton, &platform::TapArea::tapped, this, [this] {
        if (!_state)
            return;
        _state->afterSound([this] {
            // The fields are checked when the sound begins, not when tapped, so their contents at
            // that moment decide.
            if (_username->text().isEmpty() || _password->text().isEmpty())
                return;
            // The exchange deletes itself in finish; this counter only records how many were
            // started.
            ++_exchanges;
            (new SignInExchange(_ctx, this))->start();
        });
    });
    // Register and contact only play the sound; their action is empty.
    for (PictureWidget *button : {_registerButton, _contactButton}) {
        connect(button, &platform::TapArea::tapped, this, [this] {
            if (_state)
                _state->afterSound([] {});
        });
    }
    connect(_closeButton, &platform::TapArea::tapped, this, [this] {
        if (!_state)
            return;
        _state->afterSound([this] {
            // Without an exitProcess callback the close button only plays the sound.
            if (_ctx.exitProcess)
                _ctx.exitProcess(0);
        });
    });
}

LoginPage::~LoginPage() = default;

bool LoginPage::rememberFlag() const
{
    // False both before the first insertion and after disposal, when there is no State.
    return _state && _state->remember;
}

void LoginPage::inserted()
{
    // Recreating State on every insertion refills the form from the store each time and resets the
    // flag to false until the isRem read answers.
    _state = std::make_unique<State>(*this, _ctx);
    _state->getDataFromSp();
}

void LoginPage::disposed()
{
    // Drops the player and any pending sound callbacks' owner; exchanges already running continue,
    // since the screen stack owns them.
    _state.reset();
}

void LoginPage::showRemember(bool on)
{
    _tick->setVisible(on);
}

void LoginPage::onUsernameEdited(const QString &text)
{
    // Upper case as the player types; the caret goes where the typed text
    // ended, counted before the conversion.
    const QString upper = text.toUpper();
    // The caret goes to the typed length even when the edit was made in the middle. Example: "abc"
    // becomes "ABC" with the caret at 3; if upper-casing lengthens the text, the caret stays at
    // the shorter, typed count.
    const int caret = qMin(int(text.size()), int(upper.size()));
    // setText does not emit textEdited, so replacing the text does not call this method again.
    if (upper != text)
        _username->setText(upper);
    _username->setCursorPosition(caret);
}

void LoginPage::showDialogInvalid()
{
    // The content has no parent here; it is handed to showDialog below.
    auto *content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, Qt::white);
    content->setPalette(pal);
    content->setFixedSize(280, 60);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *failed = new QLabel(QStringLiteral("Login Failed"));
    failed->setFont(platform::defaultFont(12));
    failed->setStyleSheet(QStringLiteral("color: red;"));
    failed->setObjectName(QStringLiteral("title"));
    auto *invalid = new QLabel(QStringLiteral("Invalid Username or Password"));
    invalid->setFont(platform::defaultFont(12));
    invalid->setStyleSheet(QStringLiteral("color: black;"));
    invalid->setObjectName(QStringLiteral("message"));

    auto *ok = new platform::TapArea;
    ok->setObjectName(QStringLiteral("ok"));
    ok->setFixedSize(50, 15);
    ok->setAutoFillBackground(true);
    QPalette okPal = ok->palette();
    okPal.setColor(QPalette::Window, QColor(0xFF, 0x98, 0x00));
    ok->setPalette(okPal);
    auto *okText = new QLabel(QStringLiteral("OK"), ok);
    okText->setFont(platform::defaultFont(11));
    okText->setStyleSheet(QStringLiteral("color: black;"));
    okText->setAlignment(Qt::AlignCenter);
    // The label lets mouse events through so taps land on the TapArea under it.
    okText->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    okText->setGeometry(0, 0, 50, 15);

    // Spread evenly: equal space above, between and below the three items.
    column->addStretch(1);
    column->addWidget(failed, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(invalid, 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addWidget(ok, 0, Qt::AlignHCenter);
    column->addStretch(1);

    platform::ModalDialog *dialog = _ctx.screens.showDialog(content);
    // Tapping OK dismisses the dialog through the dialog's own slot.
    connect(ok, &platform::TapArea::tapped, dialog, &platform::ModalDialog::dismiss);
}

void LoginPage::relayout(qreal W, qreal H)
{
    using platform::place;
    place(_background, 0, 0, W, H);

    // One centred row, tops aligned: margin, panel, gap, close button.
    const qreal closeH = 0.033 * W;
    const qreal closeW = _closeButton->widthForHeight(closeH);
    const qreal rowW = 0.24 * W + 0.5 * W + 0.2 * W + closeW;
    // The row is 0.95H tall, so the 0.35H panel sits near the top. Example: H = 600 gives rowH 570
    // and rowY 15.
    const qreal rowH = qMax(0.35 * H + 0.6 * H, closeH);
    // Example: W = 1000 with closeW = 60 makes rowW 240 + 500 + 200 + 60 = 1000, so rowX is 0 and
    // the panel starts at x 240.
    const qreal rowX = (W - rowW) / 2;
    const qreal rowY = (H - rowH) / 2;
    const qreal panelX = rowX + 0.24 * W;
    place(_panel, panelX, rowY, 0.5 * W, 0.35 * H);
    place(_closeButton, panelX + 0.5 * W + 0.2 * W, rowY, closeW, closeH);

    // Inside the panel, within its border line.
    const qreal border = 1;
    // The 1-pixel border is removed from both sides, leaving 498 of a 500-wide panel.
    const qreal innerW = 0.5 * W - 2 * border;
    const qreal innerH = 0.35 * H - 2 * border;
    const qreal ox = border;
    const qreal oy = border;

    const qreal boxW = 0.22 * W;
    const qreal boxH = 0.08 * H;
    // Two boxes with a 10-pixel gap, centred. Example: W = 1000 gives boxW 220 and boxesX = 1 +
    // (498 - 450) / 2 = 25.
    const qreal boxesX = ox + (innerW - (2 * boxW + 10)) / 2;
    const qreal boxesY = oy + 0.02 * H;
    place(_usernameBox, boxesX, boxesY, boxW, boxH);
    place(_passwordBox, boxesX + boxW + 10, boxesY, boxW, boxH);

    // Field text scales with the width: W = 1000 gives size 18.
    const QFont fieldFont = platform::gameFont(0.018 * W);
    _username->setFont(fieldFont);
    _password->setFont(fieldFont);
    _kivLabel->setFont(fieldFont);
    // Sizes are read back from the boxes after placing, as integers. The KIV label takes the first
    // fifth and the user name field the rest; the password field starts at one sixth, leaving that
    // part empty.
    const int ubw = _usernameBox->width();
    const int ubh = _usernameBox->height();
    place(_kivLabel, 0, 0, ubw / 5.0, ubh);
    place(_username, ubw / 5.0, 0, ubw * 4 / 5.0, ubh);
    const int pbw = _passwordBox->width();
    place(_password, pbw / 6.0, 0, pbw * 5 / 6.0, _passwordBox->height());

    // Remember row.
    const qreal emptyW = 0.025 * W;
    const qreal emptyH = _emptyBox->heightForWidth(emptyW);
    const qreal tickW = 0.022 * W;
    const qreal tickH = _tick->heightForWidth(tickW);
    const qreal f65W = 0.1 * W;
    const qreal f65H = _frame65->heightForWidth(f65W);
    const qreal f66W = 0.12 * W;
    const qreal f66H = _frame66->heightForWidth(f66W);
    // The empty box and the tick share one tap area sized to the larger of the two, each centred
    // in it, so the tick lies over the box.
    const qreal stackW = qMax(emptyW, tickW);
    const qreal stackH = qMax(emptyH, tickH);
    // The row is as tall as its tallest item, and each item is centred vertically within it; the
    // stack sits 45 pixels in from the left, Frame 65 4 pixels after it, Frame 66 40 pixels from
    // the right.
    const qreal rememberH = qMax(qMax(stackH, f65H), f66H);
    const qreal rememberY = boxesY + boxH + 15;
    place(_rememberBox, ox + 45, rememberY + (rememberH - stackH) / 2, stackW, stackH);
    place(_emptyBox, (stackW - emptyW) / 2, (stackH - emptyH) / 2, emptyW, emptyH);
    place(_tick, (stackW - tickW) / 2, (stackH - tickH) / 2, tickW, tickH);
    place(_frame65, ox + 45 + stackW + 4, rememberY + (rememberH - f65H) / 2, f65W, f65H);
    place(_frame66, ox + innerW - 40 - f66W, rememberY + (rememberH - f66H) / 2, f66W, f66H);

    // Buttons, centred at the bottom.
    const qreal buttonW = 0.14 * W;
    const qreal buttonH = 0.07 * H;
    // Three buttons with 7-pixel gaps, centred. Example: W = 1000 gives buttonW 140, a total of
    // 434 and buttonsX = 1 + (498 - 434) / 2 = 33.
    const qreal buttonsX = ox + (innerW - (3 * buttonW + 2 * 7)) / 2;
    // The buttons end 0.02H above the panel's inner bottom edge.
    const qreal buttonsY = oy + innerH - 0.02 * H - buttonH;
    place(_loginButton, buttonsX, buttonsY, buttonW, buttonH);
    place(_registerButton, buttonsX + buttonW + 7, buttonsY, buttonW, buttonH);
    place(_contactButton, buttonsX + 2 * (buttonW + 7), buttonsY, buttonW, buttonH);
}

} // namespace kiv
