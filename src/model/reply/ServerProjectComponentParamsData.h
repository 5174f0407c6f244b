#pragma once

#include "model/content/ComponentParamsData.h"
#include "model/params/ServerComponentParamsData.h"
#include "model/reply/ServerEntityValueAttachmentsData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

/** A component's parameters sent outside the chain tree ("project_component_params", "selected_component_params"). */
struct ServerProjectComponentParamsData
{
    int id = 0;
    int questionComponentId = 0;
    int projectId = 0;
    ServerComponentParamsData params = ServerComponentParamsData::fromJson(QJsonObject());
    QList<ServerEntityValueAttachmentsData> attachments;
    int executionId = 0;
    int questionId = 0;
    int selectedChainId = 0;

    ServerProjectComponentParamsData() = default;
    ServerProjectComponentParamsData(int id, int questionComponentId, int projectId,
                                     const ServerComponentParamsData &params,
                                     const QList<ServerEntityValueAttachmentsData> &attachments, int executionId,
                                     int questionId, int selectedChainId);

    static ServerProjectComponentParamsData fromJson(const QJsonObject &json);

    /**
     * The stored parameters row. The choice lists and attachments become entity rows elsewhere; the
     * server ids stay empty.
     */
    ComponentParamsData toComponentParamsData() const;

    bool operator==(const ServerProjectComponentParamsData &other) const;
    bool operator!=(const ServerProjectComponentParamsData &other) const { return !(*this == other); }
};
