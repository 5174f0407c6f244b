/*
 * Reads the generated document's address from JSON; a missing or non-text value leaves it empty.
 */
#include "ServerGeneratePaperTemplateResponce.h"

#include <QJsonValue>

ServerGeneratePaperTemplateResponce ServerGeneratePaperTemplateResponce::fromJson(const QJsonObject &json)
{
    ServerGeneratePaperTemplateResponce reply;
    reply.documentUrl = json.value(QLatin1String("document_url")).toString();
    return reply;
}
