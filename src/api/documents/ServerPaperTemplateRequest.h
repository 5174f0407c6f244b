#pragma once

#include "api/documents/PaperTemplateFormat.h"

#include <QString>
#include <QVariantMap>

/** The body that renders one paper template of an execution in a file format. */
struct ServerPaperTemplateRequest
{
    int templateId = 0; // goes into the path, not the body
    QString templateName;
    PaperTemplateFormat format = PaperTemplateFormat::Pdf;
    int executionId = 0;

    ServerPaperTemplateRequest() = default;
    ServerPaperTemplateRequest(int templateId, const QString &templateName, const QString &format, int executionId)
        : ServerPaperTemplateRequest(templateId, templateName, paperTemplateFormatFromString(format), executionId)
    {
    }
    ServerPaperTemplateRequest(int templateId, const QString &templateName, PaperTemplateFormat format,
                               int executionId)
        : templateId(templateId), templateName(templateName), format(format), executionId(executionId)
    {
    }

    /** Previews are always asked for. */
    QVariantMap toVariantMap() const;
};
