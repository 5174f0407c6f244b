#pragma once

#include <QJsonObject>
#include <QString>

#include <boost/optional.hpp>

/** The subject a control check list refers to; each text is absent only when its key is missing. */
struct ServerCheckListSubjectData
{
    boost::optional<QString> title;
    boost::optional<QString> guid;

    ServerCheckListSubjectData() = default;
    ServerCheckListSubjectData(const boost::optional<QString> &title, const boost::optional<QString> &guid)
        : title(title), guid(guid)
    {
    }

    static ServerCheckListSubjectData fromJson(const QJsonObject &json);

    bool operator==(const ServerCheckListSubjectData &other) const
    {
        return title == other.title && guid == other.guid;
    }
    bool operator!=(const ServerCheckListSubjectData &other) const { return !(*this == other); }
};
