#pragma once

#include "common/json_read.h"
#include "common/log.h"
#include "green_game/service/session_clock.h"
#include "green_game/service/session_timers.h"
#include "green_game/service/wheel_inputs.h"
#include "platform/audio/audio_player.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace kiv {

class SocketService;

// The game session: the one source of truth of the wheel game.
//
// Everything the game knows lives here: the round clock and its phase flags,
// winner and wheel inputs, notice line, title blink, the bet ledger and its
// commands, confirmation, balance, claims and result history. Panels read the
// fields through the accessors and rebuild on changed(); taps call the
// commands; the server's events reach the handlers through the session's own
// SocketService.
//
// Every operation ends with one emission of changed() at its defined point
// (the repeat command emits once per number; stopAll and the notice revert
// emit nothing). A handler that meets a bad value stops where it is, keeps what
// it assigned before and emits nothing.
//
// Commands that play a sound act only once the sound has begun, and check
// their guards then; a sound that cannot start means no action. Waiting is a
// continuation on the event loop, dropped if the session is gone or disposed.
//
// All amounts are signed 64-bit; an operation whose result would not fit is
// refused like an unaffordable one, never wrapped.
class KivTimerProvider final : public QObject
{
    Q_OBJECT

public:
    // What the session touches in the world. The session owns all of it.
    // Missing timers or clock get the Qt/system defaults; a missing
    // socketService gets the shipped one (real WebSocket transport). The three
    // players are required.
    struct Dependencies
    {
        Dependencies();
        ~Dependencies();
        Dependencies(Dependencies &&) noexcept;
        Dependencies &operator=(Dependencies &&) noexcept;

        std::unique_ptr<SocketService> socketService;
        std::unique_ptr<platform::AudioPlayer> countdownPlayer;
        std::unique_ptr<platform::AudioPlayer> clickPlayer;
        std::unique_ptr<platform::AudioPlayer> wheelPlayer;
        std::unique_ptr<SessionTimers> timers;
        std::unique_ptr<SessionClock> clock;
    };

    // Called by the exit flow when the player may leave for the lobby, with the
    // balance as decimal text and the user id (empty text when never started).
    using LeaveToLobby = std::function<void(const QString &balance, const QString &userId)>;

    static const QString &defaultNotice();

    // Throws std::invalid_argument when a player is missing.
    explicit KivTimerProvider(Dependencies dependencies, QObject *parent = nullptr);
    ~KivTimerProvider() override;

    KivTimerProvider(const KivTimerProvider &) = delete;
    KivTimerProvider &operator=(const KivTimerProvider &) = delete;

    // ---- Fields (read-only) --------------------------------------------------
    const SessionTimer *blinkTimer() const { return _blinkTimer.get(); }
    qint64 roundSeconds() const { return _roundSeconds; }
    const QString &winner() const { return _winner; }
    const QString &xValue() const { return _xValue; }
    const QString &ticketId() const { return _ticketId; }
    const QString &notice() const { return _notice; }
    std::optional<QString> userId() const { return _userId; }
    bool titleVisible() const { return _titleVisible; }
    bool bettingClosed() const { return _bettingClosed; }
    bool timerAnimationOn() const { return _timerAnimationOn; }
    bool showWinner() const { return _showWinner; }
    bool noticeBusy() const { return _noticeBusy; }
    bool betConfirmed() const { return _betConfirmed; }
    bool ticketReceived() const { return _ticketReceived; }
    platform::AudioPlayer &countdownPlayer() { return *_countdownPlayer; }
    platform::AudioPlayer &clickPlayer() { return *_clickPlayer; }
    platform::AudioPlayer &wheelPlayer() { return *_wheelPlayer; }
    const QString &coinSound() const { return _coinSound; }
    const QString &timerSound() const { return _timerSound; }
    const QString &clearSound() const { return _clearSound; }
    const QString &wheelSound() const { return _wheelSound; }
    const QStringList &lastWinners() const { return _lastWinners; }
    const QStringList &lastMultipliers() const { return _lastMultipliers; }
    const std::array<qint64, 10> &bets() const { return _bets; }
    const std::array<qint64, 10> &prevBets() const { return _prevBets; }
    qint64 selectedChip() const { return _selectedChip; }
    qint64 winAmount() const { return _winAmount; }
    qint64 betTotal() const { return _betTotal; }
    qint64 balance() const { return _balance; }
    WheelMachine *wheelMachine() const { return _wheelMachine.get(); }
    NumberInput *numberInput() const { return _numberInput.get(); }
    NumberInput *sliderInput() const { return _sliderInput.get(); }
    Logger &logger() { return _logger; }
    SocketService &socketService() { return *_socketService; }

    // ---- Wheel binding, written by the game screen (no notification) --------
    void setWheelMachine(std::shared_ptr<WheelMachine> machine) { _wheelMachine = std::move(machine); }
    void setNumberInput(std::shared_ptr<NumberInput> input) { _numberInput = std::move(input); }
    void setSliderInput(std::shared_ptr<NumberInput> input) { _sliderInput = std::move(input); }

    // ---- Lifecycle -----------------------------------------------------------
    // Starts (or restarts) the session: one live connection and one blink
    // timer afterwards, never two.
    void init(const QString &userId, const QString &token);
    void stopAll();
    // Once, at the end of the program: disconnects, cancels the blink, drops
    // every observer of changed() and every pending continuation.
    void dispose();

    // ---- Wheel, notice, title -----------------------------------------------
    void startAnimation();
    void testAni(const QString &numberText, const QString &sliderText);
    void onMessageChange(const QString &text);
    void titleVisibility();

    // ---- Stake commands ------------------------------------------------------
    void onChangeCoin(qint64 value);
    void clickOnDustBin();
    void onClickNumber(int number);
    void clickOnDouble();
    void onClickedCancel();
    void setPrevBetValues();
    void instanceCal();
    void confirmBet();

    // ---- Balance, claims, result history ------------------------------------
    void emitUserBalance();
    void claimTicket();
    void getLastWinners();

    // ---- Exit flow -----------------------------------------------------------
    // Plays clearSound; once it has begun, leaves only while betting is open
    // and nothing is confirmed: stopAll, clear the stakes, then leaveToLobby.
    void showExitDialog(LeaveToLobby leaveToLobby);

Q_SIGNALS:
    // The notification: observers rebuild from the accessors.
    void changed();

private:
    void _initializeListeners();
    void _fetchWinNumber();
    void _handleWinner(const json::Json &data);
    void _handleGameWithTime(const json::Json &value);
    void _handleNumberClick(int number);
    void _placeBet(int number);
    void _handleinstanceCal(const json::Json &reply);
    void _resetBets();
    void _handleConfirmBetReply(const json::Json &reply);
    void _handleUserBalance(const json::Json &reply);
    void _handleclaimTicket(const json::Json &reply);
    void _handleLastGameWinnerReply(const json::Json &reply);

    void finishClockTick();
    bool runTestAni(const QString &numberText, const QString &sliderText);
    bool applyWheelInputs(const QString &numberText, const QString &sliderText);
    void whenSoundBegins(platform::AudioPlayer &player, const QString &sound, std::function<void()> then);
    void notify();
    bool send(const std::string &event, const json::Json &payload);
    QString userIdText() const;

    std::unique_ptr<SessionTimers> _timers;
    std::unique_ptr<SessionClock> _clock;

    std::unique_ptr<SessionTimer> _blinkTimer;
    qint64 _roundSeconds = 0;
    QString _winner;
    QString _xValue;
    QString _ticketId;
    QString _notice;
    std::optional<QString> _userId;
    bool _titleVisible = true;
    bool _bettingClosed = false;
    bool _timerAnimationOn = false;
    bool _showWinner = false;
    bool _noticeBusy = false;
    bool _betConfirmed = false;
    bool _ticketReceived = false;
    std::unique_ptr<platform::AudioPlayer> _countdownPlayer;
    std::unique_ptr<platform::AudioPlayer> _clickPlayer;
    std::unique_ptr<platform::AudioPlayer> _wheelPlayer;
    const QString _coinSound;
    const QString _timerSound;
    const QString _clearSound;
    const QString _wheelSound;
    QStringList _lastWinners;
    QStringList _lastMultipliers;
    std::array<qint64, 10> _bets{};
    std::array<qint64, 10> _prevBets{};
    qint64 _selectedChip = 1;
    qint64 _winAmount = 0;
    qint64 _betTotal = 0;
    qint64 _balance = 0;
    std::shared_ptr<WheelMachine> _wheelMachine;
    std::shared_ptr<NumberInput> _numberInput;
    std::shared_ptr<NumberInput> _sliderInput;
    Logger _logger;
    std::unique_ptr<SocketService> _socketService;

    bool _disposed = false;
};

} // namespace kiv
