/*
 * Carries one rejection reason with its position and whether a comment must accompany it, as a
 * plain comparable value.
 */
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

/** One reason an inspector may give for handing a task back. */
struct RejectionReasonItem
{
    int id = 0;
    QString name;
    int position = 0;
    /* Defaults to true, so a reason built without explicit values demands a comment instead of
       silently waiving it. */
    bool commentRequired = true;

    RejectionReasonItem() = default;
    RejectionReasonItem(int id, const QString &name, int position, bool commentRequired)
        : id(id), name(name), position(position), commentRequired(commentRequired)
    {
    }

    /* Pairs come in the fixed order id, name, position, commentRequired. */
    QList<QPair<QString, QVariant>> toKeyValueList() const;
    QString toString() const;

    bool operator==(const RejectionReasonItem &other) const
    {
        return id == other.id && name == other.name && position == other.position
            && commentRequired == other.commentRequired;
    }
    bool operator!=(const RejectionReasonItem &other) const { return !(*this == other); }
};
