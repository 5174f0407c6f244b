#pragma once

#include "model/tasks/MeasureItem.h"

#include <QJsonObject>
#include <QString>

/** One measure of a task as the server sends it. */
struct ServerMeasureData
{
    int id = 0;
    int entityId = 0;
    QString entityName;
    QString type;
    int entityValueId = 0;
    QString entityValueName;
    QString agg;

    static ServerMeasureData fromJson(const QJsonObject &json);
};

MeasureItem measureToItem(const ServerMeasureData &measure);
