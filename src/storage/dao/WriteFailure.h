#pragma once

#include <QSqlError>
#include <QString>

/**
 * Why the database last refused a statement on the default connection, kept until a unit of writes is
 * kept again: the inspector is told what the cause asks of them, and only a full disk asks for space.
 */
class WriteFailure
{
public:
    enum class Cause {
        /** Nothing refused since the last kept write, or a failure the database did not explain. */
        None,
        NoSpace,
        /** The database file or its folder cannot be written (permissions, a read-only mount). */
        ReadOnly,
        /** Another connection or process held the database. */
        Busy,
        /** A rule of the stored data (a key, a reference) refused the change. */
        Refused,
        Other,
    };

    static void record(const QSqlError &error);
    static void clear();
    static Cause lastCause();
    /** The driver's text of the last failure; empty with Cause::None. */
    static QString lastReason();
    static Cause causeOf(const QSqlError &error);

    /**
     * What the inspector is told of the last failure: subject ("Ответ не сохранён"), the cause and what to
     * do, retry naming the step to repeat in lower case ("сохраните ещё раз").
     */
    static QString inspectorText(const QString &subject, const QString &retry);
};
