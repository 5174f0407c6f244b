#pragma once

#include <QJsonObject>
#include <QString>

/** One form of a notice, from which a new submission is made. */
struct ServerFormData
{
    // Numbers sent by the server give their texts.
    QString id;
    QString name;

    ServerFormData() = default;
    ServerFormData(const QString &id, const QString &name) : id(id), name(name) {}

    static ServerFormData fromJson(const QJsonObject &json);

    bool operator==(const ServerFormData &other) const { return id == other.id && name == other.name; }
    bool operator!=(const ServerFormData &other) const { return !(*this == other); }
};
