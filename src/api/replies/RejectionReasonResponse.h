#pragma once

#include "model/tasks/RejectionReasonItem.h"

#include <QJsonObject>
#include <QString>

/** One reason for handing a task back, as the rejection-reasons list sends it. */
struct RejectionReasonResponse
{
    int id = 0;
    QString name;
    int position = 0;
    bool commentRequired = true; // absent or not a boolean: a comment is required

    RejectionReasonResponse() = default;
    RejectionReasonResponse(int id, const QString &name, int position, bool commentRequired)
        : id(id), name(name), position(position), commentRequired(commentRequired)
    {
    }

    static RejectionReasonResponse fromJson(const QJsonObject &json);
};

RejectionReasonItem rejectionReasonToItem(const RejectionReasonResponse &reason);
