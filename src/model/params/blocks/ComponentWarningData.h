#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

/** The "warning" of a component's parameters: a kind, a distance to the execution and dialog texts. */
struct ComponentWarningData
{
    QString type;
    int distanceToExecution = 0;
    QString warningDialog;
    QString warningFail;
    QString warningOk;

    ComponentWarningData() = default;
    ComponentWarningData(const QString &type, int distanceToExecution, const QString &warningDialog,
                         const QString &warningFail, const QString &warningOk);

    static ComponentWarningData fromJson(const QJsonObject &json);
    /** A warning without a type is no warning and writes an empty object. */
    QJsonObject toJson() const;
    QJsonValue toJsonValue() const { return toJson(); }

    bool operator==(const ComponentWarningData &other) const;
    bool operator!=(const ComponentWarningData &other) const { return !(*this == other); }
};
