#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

/** How a task's deadline is given: 0 none, 1 the word "1", 2 the word "datetime". */
class DeathTimeType
{
public:
    enum Value { None = 0, One = 1, DateTime = 2 };

    DeathTimeType() = default;
    explicit DeathTimeType(int value) : m_value(value) {}

    /** Exact, case-sensitive; any other word gives 0. */
    static DeathTimeType fromString(const QString &text);
    static DeathTimeType fromJson(const QJsonValue &value);
    static DeathTimeType fromVariant(const QVariant &value);

    int value() const { return m_value; }
    QString toString() const;
    QVariant toVariant() const { return toString(); }
    bool isValid() const { return m_value != None; }

    bool operator==(const DeathTimeType &other) const { return m_value == other.m_value; }
    bool operator!=(const DeathTimeType &other) const { return m_value != other.m_value; }

private:
    int m_value = None;
};
