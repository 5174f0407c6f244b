#pragma once

#include "model/content/entities/ServerComplexEntityValueData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

#include <boost/optional.hpp>

/** One value of an entity: a coded text value, or a complex classifier value sent as an object. */
struct ServerEntityValueData
{
    int uid = 0;
    QVariant id; // an int for a JSON number, otherwise the JSON value as sent
    QString name;
    int entityId = 0;
    QString entityName;
    int position = 0;
    bool isChecked = false;
    int executionId = 0;
    QString code;
    QString value;
    boost::optional<ServerComplexEntityValueData> complexValue;

    ServerEntityValueData() = default;
    ServerEntityValueData(int uid, const QVariant &id, const QString &name, int entityId, const QString &entityName,
                          int position, bool isChecked, int executionId, const QString &code, const QString &value,
                          const boost::optional<ServerComplexEntityValueData> &complexValue);

    static ServerEntityValueData fromJson(const QJsonObject &json);

    bool operator==(const ServerEntityValueData &other) const;
    bool operator!=(const ServerEntityValueData &other) const { return !(*this == other); }
};

QList<ServerEntityValueData> entityValuesFromJson(const QJsonArray &array);
