/*
 * Defines the four logging categories the program's areas log under and, only in builds with
 * KIV_DIAGNOSTIC_LOGS, the body of Logger::write.
 */
#include "common/log.h"

namespace kiv {

Q_LOGGING_CATEGORY(lcLink, "kiv.link")
Q_LOGGING_CATEGORY(lcSession, "kiv.session")
Q_LOGGING_CATEGORY(lcAuth, "kiv.auth")
Q_LOGGING_CATEGORY(lcPlatform, "kiv.platform")

#ifdef KIV_DIAGNOSTIC_LOGS
void Logger::write(LogLevel level, const QString &message) const
{
    // A sink installed by a test takes every record, and the category then receives nothing.
    if (_sink) {
        _sink(level, message);
        return;
    }
    switch (level) {
    case LogLevel::Debug:
        // noquote writes the message as given, without the quotes and escapes that QDebug adds to
        // strings.
        qCDebug((*_category)).noquote() << message;
        break;
    case LogLevel::Warning:
        qCWarning((*_category)).noquote() << message;
        break;
    case LogLevel::Error:
        qCCritical((*_category)).noquote() << message;
        break;
    }
}
#endif

} // namespace kiv
