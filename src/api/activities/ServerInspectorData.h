#pragma once

#include <QJsonObject>
#include <QString>

/** A person who carries out an activity, or an inspector of its control form. */
struct ServerInspectorData
{
    QString inspectorId;
    QString name;
    QString login;
    QString position;
    QString email;
    QString mobile;

    ServerInspectorData() = default;
    ServerInspectorData(const QString &inspectorId, const QString &name, const QString &login,
                        const QString &position, const QString &email, const QString &mobile)
        : inspectorId(inspectorId), name(name), login(login), position(position), email(email), mobile(mobile)
    {
    }

    /** The six keys of the object itself. */
    static ServerInspectorData fromJson(const QJsonObject &json);
    /** A card's top-level inspector: the person sits under "person"; outer keys are ignored. */
    static ServerInspectorData fromPersonJson(const QJsonObject &json);

    bool operator==(const ServerInspectorData &other) const
    {
        return inspectorId == other.inspectorId && name == other.name && login == other.login
            && position == other.position && email == other.email && mobile == other.mobile;
    }
    bool operator!=(const ServerInspectorData &other) const { return !(*this == other); }
};
