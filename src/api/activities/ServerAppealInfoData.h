#pragma once

#include "api/activities/ServerInspectorData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

/** The control form of an activity card ("appeal_info"). */
struct ServerAppealInfoData
{
    boost::optional<QString> knmType; // absent only when the key is missing
    boost::optional<QString> drenForm;
    QList<ServerInspectorData> inspectors; // read without a "person" wrapper

    ServerAppealInfoData() = default;
    ServerAppealInfoData(const boost::optional<QString> &knmType, const boost::optional<QString> &drenForm,
                         const QList<ServerInspectorData> &inspectors)
        : knmType(knmType), drenForm(drenForm), inspectors(inspectors)
    {
    }

    static ServerAppealInfoData fromJson(const QJsonObject &json);

    bool operator==(const ServerAppealInfoData &other) const
    {
        return knmType == other.knmType && drenForm == other.drenForm && inspectors == other.inspectors;
    }
    bool operator!=(const ServerAppealInfoData &other) const { return !(*this == other); }
};
