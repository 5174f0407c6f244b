#pragma once

#include "model/content/StageData.h"
#include "model/reply/ServerStageData.h"

#include <boost/optional.hpp>

#include <QJsonObject>
#include <QString>

/** A stage of a vask execution: the stage of an ordinary reply with the platform's own values. */
struct ServerVaskStageData : ServerStageData
{
    QString kind;
    QString state;
    /** Absent only when the key is missing; null gives a present, empty text. */
    boost::optional<QString> deadline;
    QString platform;

    ServerVaskStageData() = default;
    ServerVaskStageData(const ServerStageData &stage, const QString &kind, const QString &state,
                        boost::optional<QString> deadline, const QString &platform)
        : ServerStageData(stage)
        , kind(kind)
        , state(state)
        , deadline(std::move(deadline))
        , platform(platform)
    {
    }

    static ServerVaskStageData fromJson(const QJsonObject &json);

    bool operator==(const ServerVaskStageData &other) const
    {
        return ServerStageData::operator==(other) && kind == other.kind && state == other.state
            && deadline == other.deadline && platform == other.platform;
    }
    bool operator!=(const ServerVaskStageData &other) const { return !(*this == other); }
};

/** The stored stage keeps the platform's kind, state, deadline and platform, which the table has room for. */
inline StageData toStageData(const ServerVaskStageData &stage)
{
    return StageData(stage.id, stage.name, stage.issueTypeId, stage.kind, stage.state, stage.deadline,
                     stage.platform);
}
