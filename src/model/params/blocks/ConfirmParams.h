/*
 * Holds one text and compares by it, so a default object equals one read from empty JSON.
 */
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

/** The "confirm" settings of a confirmation component. */
struct ConfirmParams
{
    QString type;

    ConfirmParams() = default;
    /* Explicit, so that a plain QString does not silently turn into settings. */
    explicit ConfirmParams(const QString &type)
        : type(type)
    {
    }

    static ConfirmParams fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QJsonValue toJsonValue() const { return toJson(); }

    bool operator==(const ConfirmParams &other) const { return type == other.type; }
    bool operator!=(const ConfirmParams &other) const { return !(*this == other); }
};
