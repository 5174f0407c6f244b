#pragma once

#include <QJsonObject>
#include <QString>

/** The allowed date range of a date component, kept as the server's texts (never parsed). */
struct DateFilters
{
    QString dateFrom;
    QString dateTo;

    DateFilters() = default;
    DateFilters(const QString &dateFrom, const QString &dateTo)
        : dateFrom(dateFrom)
        , dateTo(dateTo)
    {
    }

    /** Reads the "date_filters" object of a component's parameters. */
    static DateFilters fromJson(const QJsonObject &json)
    {
        return DateFilters(json.value(QLatin1String("from_date")).toString(),
                           json.value(QLatin1String("to_date")).toString());
    }

    bool operator==(const DateFilters &other) const
    {
        return dateFrom == other.dateFrom && dateTo == other.dateTo;
    }
    bool operator!=(const DateFilters &other) const { return !(*this == other); }
};
