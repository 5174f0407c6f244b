#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>

// Texts the pages show for durations, days, counts, times and sizes, and the tolerant date parser.

/** Milliseconds as "mm:ss"; minutes are not folded into hours (3723000 gives "62:03"). */
QString formatDuration(qint64 milliseconds);

/** "(Сегодня)", "(N д назад)", "(Более 30 д назад)", or empty for a later day. */
QString relativeDayText(const QDate &day);
/** The same, counted from the given today. */
QString relativeDayText(const QDate &day, const QDate &today);
QString daysAgoText(int days);
QString todayMarkText();
QString oldDayMarkText();

/** The number, a blank and the Russian counted word chosen for it. */
QString pluralForm(int n, const QString &one, const QString &few, const QString &many);

/** Seconds since the epoch as local "hh:mm dd.MM.yyyy"; a null text for 0 or less. */
QString formatUnixTime(qint64 seconds);

/** The date-time texts of the server and the answer store; invalid when none of the forms fits. */
QDateTime parseDateTime(const QString &text);

/** The time texts of the server ("H:mm:ss") and the time picker ("H:mm"); invalid when neither fits. */
QTime parseTime(const QString &text);

/** "1023 Байт", "1.50 Кб", "1.00 Мб", ... */
QString formatFileSize(qint64 bytes);

/** A diagnostic listing: "{\n    key: value,\n ...\n}\n", string values quoted. */
QString keyValueListToText(const QList<QPair<QString, QVariant>> &pairs);

/** "(x1, y1), (x2, y2)" with each number in its shortest form. */
QString pointListText(const QVector<QPair<float, float>> &points);

/** Whether the text is a clock time as the pickers write it: one or two hour digits, a colon, two minute digits. */
bool isClockTimeText(const QString &text);
