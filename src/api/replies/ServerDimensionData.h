#pragma once

#include "model/tasks/DimensionItem.h"

#include <QJsonObject>
#include <QString>

/** One dimension of a task or a notification as the server sends it. */
struct ServerDimensionData
{
    int id = 0;
    int entityId = 0;
    QString entityName;
    QString type;
    int entityValueId = 0;
    QString entityValueName;
    int valueAttributeId = 0;

    static ServerDimensionData fromJson(const QJsonObject &json);
};

DimensionItem dimensionToItem(const ServerDimensionData &dimension);
