#pragma once

#include <QString>
#include <QVariant>

/** Kind of a task filter, from the filter's "type" word. */
class FilterType
{
public:
    enum Kind : int {
        List = 1,     // "list"
        Distance = 2, // "distance"
        Range = 3,    // "range"
        Unknown = 4,  // "UNKNOWN"
    };

    FilterType() = default;
    explicit FilterType(int value) : m_value(value) {}

    /** Exact, case-sensitive word; any other text gives 0. */
    static FilterType fromString(const QString &word);
    static FilterType fromVariant(const QVariant &word);

    int value() const { return m_value; }
    bool isValid() const { return m_value != 0; }
    /** The word; empty for 0 and values outside the table. */
    QString toString() const;
    QVariant toVariant() const;

    bool operator==(const FilterType &other) const { return m_value == other.m_value; }
    bool operator!=(const FilterType &other) const { return m_value != other.m_value; }

private:
    int m_value = 0;
};
