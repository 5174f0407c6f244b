#pragma once

#include "storage/dao/ColumnIndexes.h"

#include <boost/optional.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// Reading a row's columns by name (found once per query inside a ColumnIndexes of it) and writing a
// record's named binds. A NULL reads as 0, false or an empty text; optional members are unset exactly
// when their column is NULL.

namespace RowValues {

inline QVariant valueOf(const QSqlQuery &query, const char *column)
{
    return ColumnIndexes::value(query, QLatin1String(column));
}

inline int intOf(const QSqlQuery &query, const char *column)
{
    return valueOf(query, column).toInt();
}

inline qint64 int64Of(const QSqlQuery &query, const char *column)
{
    return valueOf(query, column).toLongLong();
}

inline bool boolOf(const QSqlQuery &query, const char *column)
{
    return valueOf(query, column).toBool();
}

inline QString textOf(const QSqlQuery &query, const char *column)
{
    return valueOf(query, column).toString();
}

template<typename T>
boost::optional<T> optionalOf(const QSqlQuery &query, const char *column)
{
    const QVariant value = valueOf(query, column);
    if (value.isNull())
        return boost::none;
    return value.value<T>();
}

inline QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

inline QString compactJson(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

inline QVariantMap binds(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap map;
    for (const auto &value : values)
        map.insert(QLatin1String(value.first), value.second);
    return map;
}

} // namespace RowValues
