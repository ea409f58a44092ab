/*
 * Holds the wheel game's round state and exchanges it with the server over the socket link. Server
 * "timer" ticks set the round clock, and particular second values fetch winners, spin the wheel,
 * reset stakes, confirm the bet and claim the ticket; finishClockTick then derives which phase
 * flags are on. Player taps start a sound first and change state only once it has begun, through
 * whenSoundBegins, which drops the action if the session is destroyed or disposed. Stakes and
 * balance are qint64, and each change is checked for overflow before any field moves. Changes are
 * announced to the panels through notify, which emits changed.
 */
#include "green_game/service/kiv_timer_provider.h"

#include "green_game/service/socket_service.h"

#include <QLocale>
#include <QPointer>

#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

namespace kiv {

using json::Json;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Example: a = kMax - 1 and b = 2 fail because a > kMax - 2; a negative b is checked against kMin
// instead.
std::optional<qint64> checkedAdd(qint64 a, qint64 b)
{
    if ((b > 0 && a > kMax - b) || (b < 0 && a < kMin - b))
        return std::nullopt;
    return a + b;
}

std::optional<qint64> checkedSub(qint64 a, qint64 b)
{
    // Mirrors checkedAdd with the sign of b reversed, so kMin - 1 and kMax - (-1) both fail.
    if ((b < 0 && a > kMax + b) || (b > 0 && a < kMin + b))
        return std::nullopt;
    return a - b;
}

// Returns nothing at the first step that overflows, rather than a wrapped total.
std::optional<qint64> checkedSum(const std::array<qint64, 10> &values)
{
    qint64 sum = 0;
    for (qint64 v : values) {
        const auto next = checkedAdd(sum, v);
        if (!next)
            return std::nullopt;
        sum = *next;
    }
    return sum;
}

QString toQString(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

const QLocale &usLocale()
{
    // A fixed US English locale makes drawTime ("03:15 PM") and drawDate independent of the system
    // locale.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Stakes in the wire order: numbers 1 to 9, then 0.
void appendStakes(Json &payload, const std::array<qint64, 10> &bets)
{
    // Index n holds the stake on number n. Json is ordered_json, so keys go out in insertion
    // order: bet1 to bet9, then bet0 from index 0.
    for (int n = 1; n <= 9; ++n)
        payload["bet" + std::to_string(n)] = bets[static_cast<std::size_t>(n)];
    payload["bet0"] = bets[0];
}

// Text form of a history record's member: "0" where the value is null or missing.
QString recordText(const Json &record, std::string_view key)
{
    // member gives null for a missing key as well, so both cases produce "0".
    const Json &value = json::member(record, key);
    if (value.is_null())
        return QStringLiteral("0");
    return toQString(json::textForm(value));
}

QStringList tenZeros()
{
    QStringList list;
    for (int i = 0; i < 10; ++i)
        list << QStringLiteral("0");
    return list;
}

} // namespace

KivTimerProvider::Dependencies::Dependencies() = default;
KivTimerProvider::Dependencies::~Dependencies() = default;
KivTimerProvider::Dependencies::Dependencies(Dependencies &&) noexcept = default;
KivTimerProvider::Dependencies &KivTimerProvider::Dependencies::operator=(Dependencies &&) noexcept = default;

const QString &KivTimerProvider::defaultNotice()
{
    static const QString text =
        QStringLiteral("For Amusement Only. Your minimun Bet 10 and the maximum Bet 50000");
    return text;
}

// Starts with the default notice and ten "0" entries in each history list, so the panels have
// something to show before the first reply.
KivTimerProvider::KivTimerProvider(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , _timers(std::move(dependencies.timers))
    , _clock(std::move(dependencies.clock))
    , _notice(defaultNotice())
    , _countdownPlayer(std::move(dependencies.countdownPlayer))
    , _clickPlayer(std::move(dependencies.clickPlayer))
    , _wheelPlayer(std::move(dependencies.wheelPlayer))
    , _coinSound(QStringLiteral("green_game/mp3/coin.mp3"))
    , _timerSound(QStringLiteral("green_game/mp3/timer2.mp3"))
    , _clearSound(QStringLiteral("green_game/mp3/clear.mp3"))
    , _wheelSound(QStringLiteral("green_game/mp3/wheel.mp3"))
    , _lastWinners(tenZeros())
    , _lastMultipliers(tenZeros())
    , _logger(lcSession())
    , _socketService(std::move(dependencies.socketService))
{
    // The players are required and a missing one throws; the timers, clock and socket link fall
    // back to the Qt, system and real implementations when none are injected.
    if (!_countdownPlayer || !_clickPlayer || !_wheelPlayer)
        throw std::invalid_argument("KivTimerProvider needs its three audio players");
    if (!_timers)
        _timers = std::make_unique<QtSessionTimers>();
    if (!_clock)
        _clock = std::make_unique<SystemSessionClock>();
    if (!_socketService)
        _socketService = std::make_unique<SocketService>();
}

KivTimerProvider::~KivTimerProvider()
{
    // The link goes first, so that no handler runs on a half-destroyed session.
    _socketService.reset();
}

void KivTimerProvider::notify()
{
    Q_EMIT changed();
}

QString KivTimerProvider::userIdText() const
{
    return _userId.value_or(QString());
}

// The QPointer becomes null if the session is destroyed before the player answers. A sound that
// fails to begin drops the action entirely.
void KivTimerProvider::whenSoundBegins(platform::AudioPlayer &player, const QString &sound,
                                       std::function<void()> then)
{
    QPointer<KivTimerProvider> self(this);
    player.play(sound, [self, then = std::move(then)](bool began) {
        if (!self || self->_disposed || !began)
            return;
        then();
    });
}

// Callers register a reply listener only after a successful send.
bool KivTimerProvider::send(const std::string &event, const Json &payload)
{
    try {
        _socketService->emit(event, payload);
        return true;
    } catch (const std::exception &) {
        // Only an unencodable payload gets here; the request is dropped.
        return false;
    }
}

// ---- Lifecycle ---------------------------------------------------------------

void KivTimerProvider::init(const QString &userId, const QString &token)
{
    // A disposed session ignores further starts.
    if (_disposed)
        return;
    _userId = userId;
    // A start on a running session replaces its connection: the old one is
    // closed first so that only one delivers events. A no-op when stopped.
    _socketService->disconnect();
    // Order after connecting: request the winner history, register the timer and winner listeners
    // and request the balance, then start the title blink and notify.
    _socketService->connect(token);
    getLastWinners();
    _initializeListeners();
    titleVisibility();
    notify();
}

void KivTimerProvider::_initializeListeners()
{
    _socketService->on("timer", [this](const Json &value) { _handleGameWithTime(value); });
    emitUserBalance();
    // Registered after the balance request; the clock re-registers it at seconds 1 and 2.
    _fetchWinNumber();
}

void KivTimerProvider::_fetchWinNumber()
{
    _socketService->on("greenChakriWinner", [this](const Json &data) { _handleWinner(data); });
}

void KivTimerProvider::stopAll()
{
    // Bets, balance and _disposed stay as they are, so a later init can resume the same session.
    _socketService->disconnect();
    if (_blinkTimer) {
        _blinkTimer->cancel();
        _blinkTimer.reset();
    }
}

void KivTimerProvider::dispose()
{
    if (_disposed)
        return;
    // Set before stopAll, so callbacks already queued see it and return. Disconnecting every
    // receiver of changed means nothing hears later notifies.
    _disposed = true;
    stopAll();
    disconnect(this, &KivTimerProvider::changed, nullptr, nullptr);
}

// ---- Winner and wheel --------------------------------------------------------

void KivTimerProvider::_handleWinner(const Json &data)
{
    // Values are kept as text: {"winner":7,"xValue":2.0} gives "7" and "2.0". A missing member
    // gives "null", which later fails parseReal when the wheel is spun.
    if (!data.is_object())
        return;
    _winner = toQString(json::textForm(json::member(data, "winner")));
    _xValue = toQString(json::textForm(json::member(data, "xValue")));
    notify();
}

// Unbound inputs are skipped. The first text that does not parse returns false, by which point the
// number input may already have been set.
bool KivTimerProvider::applyWheelInputs(const QString &numberText, const QString &sliderText)
{
    if (_numberInput) {
        const auto value = json::parseReal(toStd(numberText));
        if (!value)
            return false;
        _numberInput->setValue(*value);
    }
    if (_sliderInput) {
        const auto value = json::parseReal(toStd(sliderText));
        if (!value)
            return false;
        _sliderInput->setValue(*value);
    }
    return true;
}

void KivTimerProvider::startAnimation()
{
    // The winning values are applied only after the wheel sound has begun.
    whenSoundBegins(*_wheelPlayer, _wheelSound, [this] {
        if (applyWheelInputs(_winner, _xValue))
            notify();
    });
}

void KivTimerProvider::testAni(const QString &numberText, const QString &sliderText)
{
    runTestAni(numberText, sliderText);
}

// The result tells _handleLastGameWinnerReply whether both texts were applied.
bool KivTimerProvider::runTestAni(const QString &numberText, const QString &sliderText)
{
    if (!applyWheelInputs(numberText, sliderText))
        return false;
    notify();
    return true;
}

// ---- Round clock -------------------------------------------------------------

void KivTimerProvider::_handleGameWithTime(const Json &value)
{
    // A positive integer arrives from nlohmann as number_unsigned, so 60 takes the first branch;
    // values above INT64_MAX are dropped. A string such as "60" and a real such as 60.0 are
    // dropped too.
    if (_disposed)
        return;
    // Only a JSON integer that fits 64 bits; its text form, a real or a list is dropped.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax))
            return;
    } else if (!value.is_number_integer()) {
        return;
    }
    _roundSeconds = value.get<qint64>();

    // Round schedule: 1 and 2 re-register the winner listener, 0 spins, 54 fetches history, 53
    // clears stakes and refreshes the balance when no win is pending, and 10 confirms the bet. The
    // ticket claim at 55 happens in finishClockTick.
    if (_roundSeconds == 1 || _roundSeconds == 2)
        _fetchWinNumber();
    if (_roundSeconds == 0)
        startAnimation();
    if (_roundSeconds == 54)
        getLastWinners();
    if (_roundSeconds == 53) {
        _resetBets();
        if (_winAmount == 0)
            emitUserBalance();
    }
    if (_roundSeconds == 10) {
        // The rest of this tick runs once the countdown sound has begun, with
        // the clock value current then.
        whenSoundBegins(*_countdownPlayer, _timerSound, [this] {
            confirmBet();
            finishClockTick();
        });
        // At 10, confirmBet and finishClockTick run inside the sound callback and read
        // _roundSeconds as it is then, which may be a later tick. If the sound never begins,
        // neither runs and the flags keep their previous values.
        return;
    }
    finishClockTick();
}

void KivTimerProvider::finishClockTick()
{
    if (_roundSeconds == 55)
        claimTicket();
    const qint64 s = _roundSeconds;
    // Traced: at 10, betting is closed, the timer animation is on and the winner is hidden. At 11
    // betting is open and the animation off. From 53 up betting is closed again. From 31 to 51 the
    // winner is shown.
    _bettingClosed = s < 11 || s > 52;
    _timerAnimationOn = s > 4 && s < 11;
    _showWinner = s > 30 && s < 52;
    notify();
}

// ---- Notice line and title blink ---------------------------------------------

void KivTimerProvider::onMessageChange(const QString &text)
{
    // While one message is showing, others are dropped. The timer restores the default notice 3 s
    // later and reopens the line.
    if (_noticeBusy)
        return;
    _noticeBusy = true;
    _notice = text;
    QPointer<KivTimerProvider> self(this);
    _timers->runLater(3000ms, [self] {
        if (!self)
            return;
        self->_noticeBusy = false;
        self->_notice = defaultNotice();
    });
    notify();
}

void KivTimerProvider::titleVisibility()
{
    if (_disposed)
        return;
    // Cancelling first keeps a single periodic timer when init runs again. A toggle every 500 ms
    // gives a one-second blink cycle.
    if (_blinkTimer)
        _blinkTimer->cancel();
    QPointer<KivTimerProvider> self(this);
    _blinkTimer = _timers->startPeriodic(500ms, [self] {
        if (!self || self->_disposed)
            return;
        self->_titleVisible = !self->_titleVisible;
        self->notify();
    });
}

// ---- Stake commands ----------------------------------------------------------

void KivTimerProvider::onChangeCoin(qint64 value)
{
    whenSoundBegins(*_clickPlayer, _coinSound, [this, value] {
        // The chip changes only once the coin sound has begun.
        _selectedChip = value;
        notify();
    });
}

void KivTimerProvider::clickOnDustBin()
{
    whenSoundBegins(*_clickPlayer, _coinSound, [this] {
        // With chip 0 selected, a number tap passes every check and adds nothing.
        _selectedChip = 0;
        notify();
    });
}

void KivTimerProvider::onClickNumber(int number)
{
    whenSoundBegins(*_clickPlayer, _coinSound, [this, number] { _handleNumberClick(number); });
}

void KivTimerProvider::_handleNumberClick(int number)
{
    if (number < 0 || number > 9)
        return;
    // Stakes are refused while betting is closed, a win is pending or the bet is confirmed.
    if (_bettingClosed || _winAmount != 0 || _betConfirmed)
        return;
    const auto idx = static_cast<std::size_t>(number);
    const auto newBalance = checkedSub(_balance, _selectedChip);
    const auto newStake = checkedAdd(_bets[idx], _selectedChip);
    const auto newTotal = checkedAdd(_betTotal, _selectedChip);
    // All three checks run before any field changes, so _placeBet can use plain arithmetic.
    // Example: balance 50 with chip 100 shows "Low Balance.".
    if (_balance < _selectedChip || !newBalance || !newStake || !newTotal) {
        onMessageChange(QStringLiteral("Low Balance."));
        return;
    }
    _placeBet(number);
}

void KivTimerProvider::_placeBet(int number)
{
    const auto idx = static_cast<std::size_t>(number);
    // Checked by _handleNumberClick: none of these overflows.
    _balance -= _selectedChip;
    _bets[idx] += _selectedChip;
    _betTotal += _selectedChip;
    instanceCal();
    notify();
}

// Sends the whole board after each change, and the reply listener is registered only when the send
// succeeds.
void KivTimerProvider::instanceCal()
{
    Json payload = Json::object();
    appendStakes(payload, _bets);
    if (!send("showLiveBet", payload))
        return;
    _socketService->on("showLiveBetAd", [this](const Json &reply) { _handleinstanceCal(reply); });
}

void KivTimerProvider::_handleinstanceCal(const Json &)
{
}

void KivTimerProvider::clickOnDouble()
{
    whenSoundBegins(*_clickPlayer, _clearSound, [this] {
        if (_bettingClosed || _betConfirmed)
            return;
        // Doubling takes another _betTotal from the balance, and the doubled total must stay below
        // the balance. Balance 500 and total 100 give stakes doubled, balance 400, total 200;
        // balance 150 and total 100 give "Low Balance.".
        const auto doubledTotal = checkedAdd(_betTotal, _betTotal);
        const auto newBalance = checkedSub(_balance, _betTotal);
        std::array<qint64, 10> doubled{};
        bool fits = doubledTotal && newBalance;
        for (std::size_t i = 0; fits && i < doubled.size(); ++i) {
            const auto v = checkedAdd(_bets[i], _bets[i]);
            fits = v.has_value();
            if (fits)
                doubled[i] = *v;
        }
        if (fits && *doubledTotal < _balance) {
            _bets = doubled;
            _balance = *newBalance;
            _betTotal = *doubledTotal;
            notify();
        } else {
            onMessageChange(QStringLiteral("Low Balance."));
        }
    });
}

void KivTimerProvider::onClickedCancel()
{
    whenSoundBegins(*_clickPlayer, _clearSound, [this] {
        if (_bettingClosed || _betConfirmed)
            return;
        // The refund fails silently if it would overflow. instanceCal runs before _resetBets, so
        // the board it sends still holds the stakes being refunded.
        const auto restored = checkedAdd(_balance, _betTotal);
        if (!restored)
            return;
        _balance = *restored;
        instanceCal();
        _resetBets();
    });
}

void KivTimerProvider::setPrevBetValues()
{
    whenSoundBegins(*_clickPlayer, _clearSound, [this] {
        // Every subtraction and addition is rehearsed on copies first, so a failure leaves the
        // board untouched.
        const auto p = checkedSum(_prevBets);
        const auto t = checkedSum(_bets);
        // Every step below must fit before the first one is taken.
        bool fits = p && t;
        qint64 balance = _balance;
        qint64 total = _betTotal;
        for (std::size_t i = 0; fits && i < _prevBets.size(); ++i) {
            const auto b = checkedSub(balance, _prevBets[i]);
            const auto s = checkedAdd(total, _prevBets[i]);
            fits = b && s;
            if (fits) {
                balance = *b;
                total = *s;
            }
        }
        // Repeating requires a nonzero previous bet, no pending win, betting open, an empty board
        // and enough balance. Example: previous 200 on 7 with balance 1000 gives stake 200 on 7,
        // balance 800, total 200.
        if (!fits || *p < 1 || _winAmount != 0 || _bettingClosed || *t != 0 || _balance < *p) {
            onMessageChange(QStringLiteral("Previous bet amount is more than your current balance."));
            return;
        }
        for (std::size_t i = 0; i < _prevBets.size(); ++i) {
            _bets[i] = _prevBets[i];
            _balance -= _prevBets[i];
            _betTotal += _prevBets[i];
            notify();
        }
        // Clearing stops a second repeat until the next confirmBet records stakes again. notify
        // runs once per number in the loop above.
        _prevBets.fill(0);
    });
}

void KivTimerProvider::_resetBets()
{
    // Also clears the ticket state, so the next confirmBet can send again.
    _betConfirmed = false;
    _ticketReceived = false;
    _ticketId.clear();
    _bets.fill(0);
    _betTotal = 0;
    notify();
}

void KivTimerProvider::confirmBet()
{
    _betConfirmed = true;
    // The stakes are recorded for repeat and the bet marked confirmed even when the board is
    // empty; only the send below is skipped then.
    _prevBets = _bets;
    onMessageChange(QStringLiteral("Bet Accepted !! your bet amount is ") + QString::number(_betTotal));
    notify();

    if (_betTotal == 0 || _ticketReceived)
        return;
    try {
        // startPoint is the balance before the stakes and endPoint after: balance 800 with total
        // 200 gives 1000 and 800. drawTime is the clock plus 60 s.
        const auto startPoint = checkedAdd(_balance, _betTotal);
        if (!startPoint)
            throw std::overflow_error("start point out of range");
        const QString drawTime =
            usLocale().toString(_clock->now().addSecs(60), QStringLiteral("hh:mm AP"));

        Json payload = Json::object();
        payload["userId"] = toStd(userIdText());
        payload["startPoint"] = *startPoint;
        payload["endPoint"] = _balance;
        payload["gameName"] = "KivTimer";
        payload["gameId"] = 1;
        payload["drawTime"] = toStd(drawTime);
        payload["betTotal"] = _betTotal;
        appendStakes(payload, _bets);
        payload["advanceDraw"] = false;
        payload["advanceDrawTime"] = Json::array();

        // emit is called directly rather than through send, so an encoding failure reaches the
        // catch below and is logged.
        _socketService->emit("confirmBet", payload);
        _socketService->on("confirmBetReply", [this](const Json &reply) { _handleConfirmBetReply(reply); });
    } catch (const std::exception &e) {
        _logger.error(QStringLiteral("Error in confirmBet: ") + QString::fromUtf8(e.what()));
    }
}

void KivTimerProvider::_handleConfirmBetReply(const Json &reply)
{
    const Json &tickets = json::member(reply, "tickets");
    if (!tickets.is_array() || tickets.empty())
        return;
    // Only the first ticket is kept, as text: "tickets":[123] gives "123". An empty or non-array
    // member leaves the state unchanged.
    _ticketId = toQString(json::textForm(tickets.front()));
    _ticketReceived = true;
    notify();
}

// ---- Balance, claims, result history -----------------------------------------

void KivTimerProvider::emitUserBalance()
{
    // The payload is the user id as a bare JSON string, not an object.
    if (!send("userBalance", Json(toStd(userIdText()))))
        return;
    _socketService->on("userBalanceReply", [this](const Json &reply) { _handleUserBalance(reply); });
}

void KivTimerProvider::_handleUserBalance(const Json &reply)
{
    // Accepts an integer or a numeric string. A valid balance also clears a pending win, which
    // reopens betting.
    const auto balance = json::readInt(json::member(reply, "balance"));
    if (!balance)
        return;
    // A balance that the stakes on the board would push out of range is refused.
    if (!checkedAdd(*balance, _betTotal))
        return;
    _balance = *balance;
    _winAmount = 0;
    notify();
}

void KivTimerProvider::claimTicket()
{
    // Runs at second 55 only when stakes are on the board. The reply event uses the same name as
    // the request.
    if (_betTotal == 0)
        return;
    Json payload = Json::object();
    payload["ticketId"] = toStd(_ticketId);
    payload["userId"] = toStd(userIdText());
    if (!send("claimTicket", payload))
        return;
    _socketService->on("claimTicket", [this](const Json &reply) { _handleclaimTicket(reply); });
}

void KivTimerProvider::_handleclaimTicket(const Json &reply)
{
    // success must be a JSON boolean. true also needs an integer winAmt; false changes nothing and
    // only notifies.
    const auto success = json::readBool(json::member(reply, "success"));
    if (!success)
        return;
    if (*success) {
        const auto win = json::readInt(json::member(reply, "winAmt"));
        if (!win)
            return;
        _winAmount = *win;
    }
    notify();
}

void KivTimerProvider::getLastWinners()
{
    Json payload = Json::object();
    // Asks for the ten latest results of the current date, formatted yyyy-MM-dd.
    payload["drawDate"] = toStd(usLocale().toString(_clock->now().date(), QStringLiteral("yyyy-MM-dd")));
    payload["gameId"] = 1;
    payload["limit"] = 10;
    payload["offset"] = 0;
    if (!send("getLastWinners", payload))
        return;
    _socketService->on("getLastWinnersReply",
                       [this](const Json &reply) { _handleLastGameWinnerReply(reply); });
}

void KivTimerProvider::_handleLastGameWinnerReply(const Json &reply)
{
    const Json &data = json::member(reply, "data");
    if (!data.is_array())
        return;
    // One record that is not an object rejects the whole reply before either list changes.
    for (const Json &record : data) {
        if (!record.is_object())
            return;
    }
    QStringList winners;
    QStringList multipliers;
    for (const Json &record : data) {
        winners << recordText(record, "winner");
        multipliers << recordText(record, "xvalue");
    }
    _lastWinners = std::move(winners);
    _lastMultipliers = std::move(multipliers);
    // An empty data array empties both lists and leaves the wheel as it is.
    if (_lastWinners.isEmpty())
        return;
    // A latest result that does not read as a number on a bound wheel ends
    // the handler there.
    if (!runTestAni(QStringLiteral("1") + _lastWinners.front(), QStringLiteral("3") + _lastMultipliers.front()))
        return;
    notify();
}

// ---- Exit flow ---------------------------------------------------------------

void KivTimerProvider::showExitDialog(LeaveToLobby leaveToLobby)
{
    // Leaving is refused while betting is closed or the bet is confirmed. Otherwise the link is
    // stopped, the board cleared, and the callback receives the balance and user id as text.
    whenSoundBegins(*_clickPlayer, _clearSound, [this, leave = std::move(leaveToLobby)] {
        if (_bettingClosed || _betConfirmed)
            return;
        stopAll();
        _resetBets();
        if (leave)
            leave(QString::number(_balance), userIdText());
    });
}

} // namespace kiv
