#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

// Readers of server records. A list keeps one record per array element: an element that is not an
// object is read from an empty one, so the list length always equals the array length.

template<typename Record, typename Reader>
QList<Record> jsonRecordList(const QJsonValue &value, Reader reader)
{
    const QJsonArray array = value.toArray();
    QList<Record> records;
    records.reserve(array.size());
    for (const QJsonValue &element : array)
        records.append(reader(element.toObject()));
    return records;
}

template<typename Record>
QList<Record> jsonRecordList(const QJsonValue &value)
{
    return jsonRecordList<Record>(value, &Record::fromJson);
}

/** Absent only when the key is missing; null or a non-string gives a present empty text. */
boost::optional<QString> jsonTextUnlessMissing(const QJsonObject &json, const QString &key);

/** Absent only when the key is missing; otherwise `jsonInt64Value` of it (0 for null). */
boost::optional<qint64> jsonInt64UnlessMissing(const QJsonObject &json, const QString &key);
