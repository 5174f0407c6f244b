/*
 * Writes the templates as JSON in two forms, indented text for storage and an array of shorter
 * entries for sending.
 */
#include "engine/answers/attachments/PaperTemplatesAnswer.h"

#include <QJsonDocument>

PaperTemplatesAnswer::PaperTemplatesAnswer(const QList<PaperTemplateItem> &templates)
    : templates(templates)
{
}

QString PaperTemplatesAnswer::stringAnswer() const
{
    // Without this return, an empty list would be written as the text of an empty array.
    if (templates.isEmpty())
        return QString();
    QJsonArray array;
    for (const PaperTemplateItem &paperTemplate : templates)
        array.append(paperTemplate.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QJsonArray PaperTemplatesAnswer::shortJsonArray() const
{
    QJsonArray array;
    for (const PaperTemplateItem &paperTemplate : templates)
        array.append(paperTemplate.toShortJson());
    return array;
}
