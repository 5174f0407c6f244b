#pragma once

#include "model/kinds/ComponentPermission.h"
#include "model/kinds/ServerComponentType.h"
#include "model/params/blocks/ConditionStringData.h"
#include "model/params/ServerComponentParamsData.h"
#include "model/structure/ComponentData.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

/** One component of a question as the server describes it, with its parameters and conditions. */
struct ServerComponentData
{
    int id = 0;
    ServerComponentType type;
    int position = 0;
    QString header;
    bool required = false;
    bool visible = true;
    bool needGeo = false;
    ComponentPermission permission;
    int executionId = 0;
    int questionId = 0;
    int chainId = 0;
    int stageId = 0;
    ServerComponentParamsData params = ServerComponentParamsData::fromJson(QJsonObject());
    ConditionStringData visibleCondition{QStringLiteral("visible"), QJsonObject()};
    ConditionStringData requiredCondition{QStringLiteral("required"), QJsonObject()};
    QStringList code;

    ServerComponentData() = default;
    /** The texts, parameters, conditions and codes are taken by value and moved in. */
    ServerComponentData(int id, const ServerComponentType &type, int position, QString header, bool required,
                        bool visible, bool needGeo, const ComponentPermission &permission, int executionId,
                        int questionId, int chainId, int stageId, ServerComponentParamsData params,
                        ConditionStringData visibleCondition, ConditionStringData requiredCondition, QStringList code);

    static ServerComponentData fromJson(const QJsonObject &json);

    /** The stored row; parameters and conditions are stored apart by the converters. */
    ComponentData toComponentData() const;

    bool operator==(const ServerComponentData &other) const;
    bool operator!=(const ServerComponentData &other) const { return !(*this == other); }
};
