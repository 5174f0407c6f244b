/*
 * Turns a database error into a cause, remembers the latest one and words it for the user.
 * record() classifies through causeOf() and stores the result in one shared record, which clear()
 * resets and inspectorText() reads. The message therefore has to be built before the next record()
 * or clear() changes that record.
 */
#include "WriteFailure.h"

#include "common/utils/FileUtils.h"

#include <QCoreApplication>

namespace {

// SQLite's primary result codes; the driver gives the code of the failed call as its native code.
enum SqliteCode { Perm = 3, Busy = 5, Locked = 6, ReadOnly = 8, IoError = 10, Full = 13, CantOpen = 14, Constraint = 19 };

struct LastFailure
{
    WriteFailure::Cause cause = WriteFailure::Cause::None;
    QString reason;
};

// The static is built on the first call and lives until the process ends, so each function here
// works on the same record.
LastFailure &last()
{
    static LastFailure failure;
    return failure;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("WriteFailure", text);
}

} // namespace

WriteFailure::Cause WriteFailure::causeOf(const QSqlError &error)
{
    if (!error.isValid())
        return Cause::None;
    const QString text = error.text();
    // The text first: a refusal that says the disk is full is about space whatever code carries it.
    if (isLackOfSpaceText(text) || text.contains(QLatin1String("database or disk is full")))
        return Cause::NoSpace;
    bool numeric = false;
    // The low byte of an extended SQLite code is its primary code: 2067 (a unique constraint) &
    // 0xff is 19, which gives Refused.
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    // toInt() yields 0 for text that is not a number, so the flag, not the value, tells that no
    // code was given.
    if (!numeric)
        return Cause::Other;
    switch (code) {
    case Full:
        return Cause::NoSpace;
    case ReadOnly:
    case Perm:
    case CantOpen:
        return Cause::ReadOnly;
    case Busy:
    case Locked:
        return Cause::Busy;
    case Constraint:
        return Cause::Refused;
    case IoError:
    default:
        return Cause::Other;
    }
}

void WriteFailure::record(const QSqlError &error)
{
    const Cause cause = causeOf(error);
    // An error object without an error leaves the earlier failure in place; only clear() removes
    // it.
    if (cause == Cause::None)
        return;
    last().cause = cause;
    last().reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

void WriteFailure::clear()
{
    last() = LastFailure();
}

WriteFailure::Cause WriteFailure::lastCause()
{
    return last().cause;
}

QString WriteFailure::lastReason()
{
    return last().reason;
}

QString WriteFailure::inspectorText(const QString &subject, const QString &retry)
{
    const QString reason = lastReason();
    // The retry step opens a sentence in the last two messages and so needs a capital there; the
    // empty check keeps index 0 valid.
    QString retryFirst = retry;
    if (!retryFirst.isEmpty())
        retryFirst[0] = retryFirst.at(0).toUpper();
    switch (lastCause()) {
    case Cause::NoSpace:
        return subject + tr(": не удалось записать данные на устройство. Проверьте свободное место и %1.").arg(retry);
    case Cause::ReadOnly:
        return subject + tr(": память устройства недоступна для записи. Перезапустите приложение и %1.").arg(retry);
    case Cause::Busy:
        return subject + tr(": хранилище на устройстве было занято. Подождите немного и %1.").arg(retry);
    case Cause::Refused:
        return subject + tr(": устройство отказалось записать изменение (%1). Сообщите об ошибке в поддержку.")
                             .arg(reason);
    // Both texts go into a single arg() call, so a "%2" inside the driver's reason is not taken
    // for a placeholder.
    case Cause::Other:
        return subject + tr(": не удалось записать данные на устройство (%1). %2; если ошибка повторится, сообщите "
                            "в поддержку.")
                             .arg(reason, retryFirst);
    case Cause::None:
        break;
    }
    return subject + tr(": не удалось записать данные на устройство. %1; если ошибка повторится, сообщите в поддержку.")
                         .arg(retryFirst);
}
