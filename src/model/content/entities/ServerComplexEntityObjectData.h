#pragma once

#include "model/content/entities/ServerComplexEntityObjectSubspecies.h"

#include <boost/optional.hpp>

#include <QJsonObject>
#include <QList>
#include <QString>

/** One classifier object (kind, risk category, sub-kind or type) of a complex entity value. */
struct ServerComplexEntityObjectData
{
    /** The key "_id". */
    QString id;
    QString analogue;
    QString code;
    QString recordId;
    QString title;
    /** Present, even empty, only when the server sent an array. */
    boost::optional<QList<ServerComplexEntityObjectSubspecies>> objectSubspecies;

    ServerComplexEntityObjectData() = default;
    ServerComplexEntityObjectData(const QString &id, const QString &analogue, const QString &code,
                                  const QString &recordId, const QString &title,
                                  boost::optional<QList<ServerComplexEntityObjectSubspecies>> objectSubspecies)
        : id(id)
        , analogue(analogue)
        , code(code)
        , recordId(recordId)
        , title(title)
        , objectSubspecies(std::move(objectSubspecies))
    {
    }

    static ServerComplexEntityObjectData fromJson(const QJsonObject &json);
    /** Leaves "objectSubspecies" out when absent. */
    QJsonObject toJson() const;

    bool operator==(const ServerComplexEntityObjectData &other) const
    {
        return id == other.id && analogue == other.analogue && code == other.code && recordId == other.recordId
            && title == other.title && objectSubspecies == other.objectSubspecies;
    }
    bool operator!=(const ServerComplexEntityObjectData &other) const { return !(*this == other); }
};
