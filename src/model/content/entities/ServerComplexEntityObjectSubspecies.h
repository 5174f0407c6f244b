#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/** One subspecies of a classifier object inside a complex entity value. */
struct ServerComplexEntityObjectSubspecies
{
    QString analogue;
    QString recordId;
    /** Kept as the server sent it. */
    QJsonArray riskCategory;
    QString title;

    ServerComplexEntityObjectSubspecies() = default;
    ServerComplexEntityObjectSubspecies(const QString &analogue, const QString &recordId,
                                        const QJsonArray &riskCategory, const QString &title)
        : analogue(analogue)
        , recordId(recordId)
        , riskCategory(riskCategory)
        , title(title)
    {
    }

    static ServerComplexEntityObjectSubspecies fromJson(const QJsonObject &json);
    /** A non-object element gives a subspecies of empty fields; none is skipped. */
    static QList<ServerComplexEntityObjectSubspecies> listFromJson(const QJsonArray &array);
    QJsonObject toJson() const;

    bool operator==(const ServerComplexEntityObjectSubspecies &other) const
    {
        return analogue == other.analogue && recordId == other.recordId && riskCategory == other.riskCategory
            && title == other.title;
    }
    bool operator!=(const ServerComplexEntityObjectSubspecies &other) const { return !(*this == other); }
};
