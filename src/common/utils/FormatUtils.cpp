/*
 * Turns values into short display texts and reads date and time texts back. The day marks share
 * one translation context, and relativeDayText chooses among them by the distance from today. The
 * parsers try fixed forms in turn and return an invalid value when none fits. Their results depend
 * on the local time zone, since some date forms are read as local time and others are converted to
 * it.
 */
#include "FormatUtils.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

#include <cstdlib>

namespace {

// The context is fixed to "QObject", so translations of these texts must be filed under it.
QString translated(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// Pads but never cuts: 5 gives "05" and 123 stays "123".
QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// The fewest significant digits that read back to the same float.
QString shortestFloatText(float value)
{
    // 0.1f stops at precision 1 with "0.1". Nine digits are enough for any float, so the fallback
    // needs no test; NaN, which equals nothing, also ends there.
    for (int precision = 1; precision < 9; ++precision) {
        const QString text = QString::number(double(value), 'g', precision);
        if (text.toFloat() == value)
            return text;
    }
    return QString::number(double(value), 'g', 9);
}

} // namespace

QString formatDuration(qint64 milliseconds)
{
    // Whole division drops the rest of a second: 59999 gives "00:59".
    const qint64 seconds = (milliseconds / 1000) % 60;
    const qint64 minutes = milliseconds / 60000;
    return QStringLiteral("%1:%2").arg(twoDigits(minutes), twoDigits(seconds));
}

QString relativeDayText(const QDate &day)
{
    return relativeDayText(day, QDate::currentDate());
}

QString relativeDayText(const QDate &day, const QDate &today)
{
    // This has to come first: daysTo gives 0 for an invalid date, which would then read as zero
    // days ago.
    if (!day.isValid())
        return oldDayMarkText();
    if (day == today)
        return todayMarkText();
    if (day > today)
        return QString();
    const qint64 days = day.daysTo(today);
    // 30 days still get their number; 31 is the first to get the old mark.
    if (days < 31)
        return daysAgoText(int(days));
    return oldDayMarkText();
}

QString daysAgoText(int days)
{
    return translated("(%1 д назад)").arg(days);
}

QString todayMarkText()
{
    return translated("(Сегодня)");
}

QString oldDayMarkText()
{
    return translated("(Более 30 д назад)");
}

QString pluralForm(int n, const QString &one, const QString &few, const QString &many)
{
    // 64 bits, so that the magnitude of INT_MIN does not overflow.
    const qint64 rest = std::llabs(qint64(n)) % 100;
    const QString &word = [&]() -> const QString & {
        // The teens go before the last digit is looked at: 111 leaves 11 and takes many, although
        // it ends in 1, while 21 takes one. For -3 the magnitude chooses few.
        if (rest >= 11 && rest <= 19)
            return many;
        switch (rest % 10) {
        case 1:
            return one;
        case 2:
        case 3:
        case 4:
            return few;
        default:
            return many;
        }
    }();
    // The number is shown with its sign; only the choice of word used the magnitude.
    return QStringLiteral("%1 ").arg(n) + word;
}

QString formatUnixTime(qint64 seconds)
{
    if (seconds <= 0)
        return QString();
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000).toString(QStringLiteral("hh:mm dd.MM.yyyy"));
}

QTime parseTime(const QString &text)
{
    // A format must fit the whole text, so "9:05" fails the first and is taken by the second.
    for (const QString &format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return QTime();
}

QDateTime parseDateTime(const QString &text)
{
    static const QStringList formats = {
        QStringLiteral("yyyy-MM-dd H:mm"),
        QStringLiteral("yyyy-MM-dd H:mm:ss"),
        QStringLiteral("dd.MM.yyyy H:mm:ss"),
        QStringLiteral("dd.MM.yyyy H:mm"),
    };
    // These forms are read as local time and returned unshifted, unlike the ISO text below. They
    // must be tried first, so that a text they fit is not treated as UTC.
    for (const QString &format : formats) {
        const QDateTime dateTime = QDateTime::fromString(text, format);
        if (dateTime.isValid())
            return dateTime;
    }

    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
    if (!dateTime.isValid())
        return QDateTime();
    // A text without a zone is UTC; one that names its offset keeps it.
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime.setTimeSpec(Qt::UTC);
    // With a local zone of UTC+3, an ISO text that says 14:30 without a zone comes out as 17:30.
    return dateTime.toLocalTime();
}

QString formatFileSize(qint64 bytes)
{
    double size = double(bytes);
    // A negative size takes this branch as well and is not scaled.
    if (size < 1024)
        return QString::number(size, 'g', 6) + QStringLiteral(" Байт");

    static const QStringList units = {QStringLiteral("Кб"), QStringLiteral("Мб"), QStringLiteral("Гб")};
    int unit = -1;
    // The size is at least 1024 here, so the loop runs once or more and unit ends as a valid
    // index. 1536 becomes 1.50 of the first unit; past the last unit the number just grows, as in
    // 2048.00.
    while (size >= 1024 && unit + 1 < units.size()) {
        ++unit;
        size /= 1024;
    }
    return QString::number(size, 'f', 2) + QLatin1Char(' ') + units.at(unit);
}

QString keyValueListToText(const QList<QPair<QString, QVariant>> &pairs)
{
    QStringList lines;
    lines.reserve(pairs.size());
    for (const auto &pair : pairs) {
        QString value = pair.second.toString();
        // Only a value held as a string is quoted, so the text "5" and the number 5 can be told
        // apart. Quotes inside the value are not escaped.
        if (pair.second.type() == QVariant::String)
            value = QLatin1Char('"') + value + QLatin1Char('"');
        lines.append(QStringLiteral("    ") + pair.first + QStringLiteral(": ") + value);
    }
    return QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n");
}

QString pointListText(const QVector<QPair<float, float>> &points)
{
    QStringList parts;
    parts.reserve(points.size());
    for (const auto &point : points)
        parts.append(QStringLiteral("(%1, %2)").arg(shortestFloatText(point.first), shortestFloatText(point.second)));
    return parts.join(QStringLiteral(", "));
}

bool isClockTimeText(const QString &text)
{
    // Only the shape is tested, not the range: "99:99" is acceptable too.
    QRegularExpressionValidator validator{QRegularExpression(QStringLiteral("^[0-9]{1,2}:[0-9]{2}$"))};
    // validate() takes its arguments by non-const reference, hence the copy.
    QString checked = text;
    int position = 0;
    // A beginning such as "12:" is only Intermediate, so it is refused.
    return validator.validate(checked, position) == QValidator::Acceptable;
}
