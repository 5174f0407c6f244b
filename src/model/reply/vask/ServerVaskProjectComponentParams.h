#pragma once

#include "model/content/VaskComponentParamsData.h"
#include "model/reply/ServerProjectComponentParamsData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/**
 * A component's parameters entry of a vask reply. The platform sends "project_id" as a text, so the
 * integer project id of the common entry stays 0 and the text is kept beside it.
 */
struct ServerVaskProjectComponentParams : ServerProjectComponentParamsData
{
    QString projectIdText;

    ServerVaskProjectComponentParams() = default;
    ServerVaskProjectComponentParams(const ServerProjectComponentParamsData &entry, const QString &projectIdText)
        : ServerProjectComponentParamsData(entry)
        , projectIdText(projectIdText)
    {
    }

    static ServerVaskProjectComponentParams fromJson(const QJsonObject &json);

    bool operator==(const ServerVaskProjectComponentParams &other) const
    {
        return ServerProjectComponentParamsData::operator==(other) && projectIdText == other.projectIdText;
    }
    bool operator!=(const ServerVaskProjectComponentParams &other) const { return !(*this == other); }
};

/** Every element, a non-object one read as `{}`, in array order. */
QList<ServerVaskProjectComponentParams> vaskProjectComponentParamsFromJson(const QJsonArray &array);

/**
 * The stored parameters of one entry: the execution id and the server execution and actor ids are
 * left for the caller; the project is known only by its text id.
 */
VaskComponentParamsData makeComponentParamsData(const ServerVaskProjectComponentParams &entry);
