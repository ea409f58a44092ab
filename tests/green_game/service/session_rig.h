#pragma once

// A game session wired to fakes: a scripted in-memory link (frames compared as
// exact texts), sounds the test starts or fails, timers the test fires and a
// clock the test sets.

#include "green_game/service/kiv_timer_provider.h"
#include "green_game/service/socket_service.h"
#include "green_game/service/session_fakes.h"
#include "support/fake_transport.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace kivtest {

inline std::string timerFrame(qint64 seconds)
{
    return "42[\"timer\"," + std::to_string(seconds) + "]";
}

struct SessionRig
{
    FakeTransports net;
    PlayerControl countdown;
    PlayerControl click;
    PlayerControl wheel;
    std::shared_ptr<TimersLog> timers = std::make_shared<TimersLog>();
    std::shared_ptr<QDateTime> now =
        std::make_shared<QDateTime>(QDate(2024, 5, 17), QTime(13, 4, 59));
    int notifications = 0;
    std::size_t mark = 0;
    QObject observer;
    std::unique_ptr<kiv::KivTimerProvider> session;

    SessionRig()
    {
        kiv::KivTimerProvider::Dependencies deps;
        deps.socketService = std::make_unique<kiv::SocketService>(
            kiv::ServerSettings(QUrl(QStringLiteral("http://game.test:8000/"))), net.factory());
        deps.countdownPlayer = countdown.make();
        deps.clickPlayer = click.make();
        deps.wheelPlayer = wheel.make();
        deps.timers = std::make_unique<FakeTimers>(timers);
        deps.clock = std::make_unique<FakeClock>(now);
        session = std::make_unique<kiv::KivTimerProvider>(std::move(deps));
        QObject::connect(session.get(), &kiv::KivTimerProvider::changed, &observer,
                         [this] { ++notifications; });
    }

    kiv::KivTimerProvider &s() { return *session; }

    // init with the user id and a token, then the server accepts and joins.
    bool start(const QString &userId = QStringLiteral("1234"))
    {
        session->init(userId, QStringLiteral("tok"));
        return joinLatest(net);
    }

    // Forget what was sent and notified so far.
    void clearRecords()
    {
        mark = net.count() ? net.latest().sent().size() : 0;
        notifications = 0;
    }

    // Socket.IO event frames written on the latest connection since the mark.
    std::vector<std::string> events()
    {
        std::vector<std::string> out;
        if (!net.count())
            return out;
        const auto &sent = net.latest().sent();
        for (std::size_t i = mark; i < sent.size(); ++i)
            if (sent[i].rfind("42", 0) == 0)
                out.push_back(sent[i]);
        return out;
    }

    bool push(const std::string &frame) { return net.latest().push(frame); }
    bool timer(qint64 seconds) { return push(timerFrame(seconds)); }

    void setBalance(qint64 balance)
    {
        push("42[\"userBalanceReply\",{\"balance\":" + std::to_string(balance) + "}]");
    }

    // Chip choice and one number tap, each sound started by the test.
    void stake(int number, qint64 chip)
    {
        session->onChangeCoin(chip);
        click.begin();
        session->onClickNumber(number);
        click.begin();
    }
};

} // namespace kivtest
