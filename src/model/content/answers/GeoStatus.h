#pragma once

#include <QString>

/** Status of the position of an answer: 0 none, 1 "Valid", 2 "Invalid", 3 "Fake". */
class GeoStatus
{
public:
    enum Kind : int {
        Valid = 1,
        Invalid = 2,
        Fake = 3,
    };

    GeoStatus() = default;
    /** Keeps the value as given, also outside the table. */
    explicit GeoStatus(int value) : m_value(value) {}

    int value() const { return m_value; }

    bool operator==(const GeoStatus &other) const { return m_value == other.m_value; }
    bool operator!=(const GeoStatus &other) const { return m_value != other.m_value; }

private:
    int m_value = 0;
};

/** The word of a status; empty for 0 and values outside the table. */
QString geoStatusToString(const GeoStatus &status);
/** Exact, case-sensitive word; any other text gives 0. */
GeoStatus geoStatusFromString(const QString &word);
