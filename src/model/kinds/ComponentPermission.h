#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>

/** What the inspector may do with a component, from its "permission" word; any set value means read-only. */
class ComponentPermission
{
public:
    enum Kind : int {
        Read = 1,     // "r"
        ReadOnly = 2, // "ro"
    };

    ComponentPermission() = default;
    explicit ComponentPermission(int value) : m_value(value) {}

    /** Exactly "r" or "ro"; any other text gives 0. */
    static ComponentPermission fromString(const QString &word);
    static ComponentPermission fromJson(const QJsonValue &word);
    static ComponentPermission fromVariant(const QVariant &word);

    int value() const { return m_value; }
    bool isValid() const { return m_value != 0; }
    /** "r", "ro", or empty for every other value. */
    QString toString() const;
    QVariant toVariant() const;

    bool operator==(const ComponentPermission &other) const { return m_value == other.m_value; }
    bool operator!=(const ComponentPermission &other) const { return m_value != other.m_value; }

private:
    int m_value = 0;
};
