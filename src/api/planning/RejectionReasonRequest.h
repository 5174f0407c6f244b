#pragma once

#include <QString>
#include <QVariantMap>

/** The cancellation of an assigned task with the chosen reason. */
struct RejectionReasonRequest
{
    QString comment;
    int rejectionReasonId = 0;

    RejectionReasonRequest() = default;
    RejectionReasonRequest(const QString &comment, int rejectionReasonId)
        : comment(comment), rejectionReasonId(rejectionReasonId)
    {
    }

    QVariantMap toVariantMap() const;
};
