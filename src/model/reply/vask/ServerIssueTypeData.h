#pragma once

#include <boost/optional.hpp>

#include <QJsonObject>
#include <QString>

/** The issue type of a vask execution's issue task; it refers to a fact table by id. */
struct ServerIssueTypeData
{
    int id = 0;
    QString name;
    /** Absent when the key is missing; any other value, null included, gives a present text. */
    boost::optional<QString> deadline;
    QString createdAt;
    int factTableId = 0;

    ServerIssueTypeData() = default;
    ServerIssueTypeData(int id, const QString &name, boost::optional<QString> deadline, const QString &createdAt,
                        int factTableId)
        : id(id)
        , name(name)
        , deadline(std::move(deadline))
        , createdAt(createdAt)
        , factTableId(factTableId)
    {
    }

    static ServerIssueTypeData fromJson(const QJsonObject &json);

    bool operator==(const ServerIssueTypeData &other) const
    {
        return id == other.id && name == other.name && deadline == other.deadline && createdAt == other.createdAt
            && factTableId == other.factTableId;
    }
    bool operator!=(const ServerIssueTypeData &other) const { return !(*this == other); }
};
