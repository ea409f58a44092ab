#pragma once

#include <QLoggingCategory>
#include <QString>

#include <functional>

namespace kiv {

Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcAuth)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

enum class LogLevel { Debug, Warning, Error };

// A leveled console logger for one area of the program.
//
// Records are development diagnostics: a build without KIV_DIAGNOSTIC_LOGS
// (the release build) compiles every call down to nothing. Callers never pass
// a token or a password; messages carry reasons and error texts only.
//
// Records go to the logger's Qt logging category, so an area can be switched
// on or off at run time with QT_LOGGING_RULES. A test can put a sink in front
// to capture what a component writes.
class Logger final
{
public:
    using Sink = std::function<void(LogLevel, const QString &)>;

    explicit Logger(const QLoggingCategory &category = lcPlatform()) : _category(&category) {}

    void setSink(Sink sink) { _sink = std::move(sink); }

    void debug(const QString &message) const { write(LogLevel::Debug, message); }
    void warning(const QString &message) const { write(LogLevel::Warning, message); }
    void error(const QString &message) const { write(LogLevel::Error, message); }

private:
#ifdef KIV_DIAGNOSTIC_LOGS
    void write(LogLevel level, const QString &message) const;
#else
    void write(LogLevel, const QString &) const {}
#endif

    const QLoggingCategory *_category;
    Sink _sink;
};

} // namespace kiv
