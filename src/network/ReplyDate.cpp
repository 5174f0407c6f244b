/*
 * Reads a server's clock time from a reply's headers as seconds since the epoch in UTC. secondsOf
 * finds the header and passes its value to parse, which cuts the text into words and lets the
 * helpers turn these into numbers. A helper that cannot read its word returns an out-of-range or
 * invalid value, and one check at the end of parse rejects them together.
 */
#include "ReplyDate.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

namespace {

/** 1 to 12 for an English month abbreviation; 0 otherwise. */
int monthOf(const QByteArray &name)
{
    static const QList<QByteArray> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An unknown name is found at -1 and so gives 0, a month QDate refuses; "Nov" is at 10 and
    // gives 11. Case must match.
    return months.indexOf(name) + 1;
}

/** "hh:mm:ss"; invalid otherwise. */
QTime timeOf(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 3)
        return QTime();
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok || parts.at(i).size() != 2)
            return QTime();
    }
    // The ranges are left to QTime: an hour of 24 or a second of 60 makes it invalid.
    return QTime(values[0], values[1], values[2]);
}

/** A whole number of the given length at most (at least 1 digit); -1 otherwise. */
int numberOf(const QByteArray &text, int maxDigits)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && !text.isEmpty() && text.size() <= maxDigits && text.at(0) != '-' && text.at(0) != '+' ? value : -1;
}

/** A two-digit year of the obsolete form: the latest year with those digits that is not over 50 years ahead. */
int fullYear(int twoDigits)
{
    const int now = QDate::currentDate().year();
    // With 2025 as the current year, 94 becomes 2094, which is past 2075 and falls back to 1994;
    // 30 stays 2030.
    int year = now / 100 * 100 + twoDigits;
    if (year > now + 50)
        year -= 100;
    return year;
}

} // namespace

boost::optional<qint64> ReplyDate::secondsOf(const RawHeaderPairs &headers)
{
    for (const auto &header : headers) {
        // The first match decides: when it is unreadable, no later Date header is tried.
        if (header.first.compare(QByteArrayLiteral("Date"), Qt::CaseInsensitive) == 0)
            return parse(header.second);
    }
    return boost::none;
}

boost::optional<qint64> ReplyDate::parse(const QByteArray &value)
{
    QByteArray text = value.trimmed();
    const bool weekdayFirst = text.indexOf(',') > 0;
    if (weekdayFirst) {
        // "Sun, 06 Nov 1994 ..." or "Sunday, 06-Nov-94 ...": the day's name ends at the only comma.
        if (text.count(',') != 1)
            return boost::none;
        // With comma and hyphens turned to blanks, both weekday-first forms split into the same
        // six words.
        text.replace(',', ' ');
        text.replace('-', ' ');
    }
    const QList<QByteArray> parts = text.simplified().split(' ');
    int year = -1;
    int month = 0;
    int day = -1;
    QTime time;
    if (weekdayFirst && parts.size() == 6 && parts.at(5) == "GMT") {
        day = numberOf(parts.at(1), 2);
        month = monthOf(parts.at(2));
        const QByteArray &yearText = parts.at(3);
        if (yearText.size() == 4)
            year = numberOf(yearText, 4);
        else if (yearText.size() == 2 && numberOf(yearText, 2) >= 0)
            year = fullYear(numberOf(yearText, 2));
        time = timeOf(parts.at(4));
    } else if (!weekdayFirst && parts.size() == 5) {
        month = monthOf(parts.at(1));
        // simplified() has folded the double blank before a one-digit day, so "Nov  6" still gives
        // five words.
        day = numberOf(parts.at(2), 2);
        time = timeOf(parts.at(3));
        year = parts.at(4).size() == 4 ? numberOf(parts.at(4), 4) : -1;
    } else {
        return boost::none;
    }
    const QDate date(year, month, day);
    if (year < 1970 || !date.isValid() || !time.isValid())
        return boost::none;
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}
