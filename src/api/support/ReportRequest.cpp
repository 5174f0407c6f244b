/*
 * Builds the report body without checking it, so empty contacts go out as empty texts.
 */
#include "ReportRequest.h"

#include <QVariantList>

QVariantMap ReportRequest::toVariantMap() const
{
    // The ids are copied one by one into variants, in their given order; no attachments gives an
    // empty list.
    QVariantList ids;
    ids.reserve(attachmentIds.size());
    for (int id : attachmentIds)
        ids.append(id);
    return {{QStringLiteral("support_project_id"), supportProjectId},
            {QStringLiteral("support_topic_id"), supportTopicId},
            {QStringLiteral("email"), email},
            {QStringLiteral("phone_number"), phoneNumber},
            {QStringLiteral("description"), description},
            {QStringLiteral("telegram"), telegram},
            {QStringLiteral("attachment_ids"), ids}};
}
