/*
 * Parses ISO 8601 texts from JSON into Qt dates and times.
 */
#include "InjunctionJson.h"

QDate injunctionDate(const QJsonValue &value)
{
    const QString text = value.toString();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // The date is taken as written, without conversion to local time: "2024-05-01T23:30:00Z" stays
    // 1 May.
    return date.isValid() ? date : QDateTime::fromString(text, Qt::ISODate).date();
}

QDateTime injunctionDateTime(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}
