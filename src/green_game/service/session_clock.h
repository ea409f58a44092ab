#pragma once

#include <QDateTime>

namespace kiv {

// Local wall-clock time for the draw time and the draw date of the requests.
class SessionClock
{
public:
    virtual ~SessionClock() = default;
    virtual QDateTime now() const = 0;
};

// The default: the system's local time.
class SystemSessionClock final : public SessionClock
{
public:
    QDateTime now() const override;
};

} // namespace kiv
