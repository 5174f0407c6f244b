/*
 * Builds the rendering body, turning the format back into its word; templateName is not sent.
 */
#include "ServerPaperTemplateRequest.h"

QVariantMap ServerPaperTemplateRequest::toVariantMap() const
{
    return {{QStringLiteral("execution_id"), executionId},
            {QStringLiteral("paper_template_format"), paperTemplateFormatToString(format)},
            {QStringLiteral("generate_previews"), true}};
}
