/*
 * The full form extends the short one, so a key added there appears in both.
 */
#include "PaperTemplateItem.h"

QJsonObject PaperTemplateItem::toJson() const
{
    QJsonObject json = toShortJson();
    json.insert(QStringLiteral("size"), size);
    return json;
}

QJsonObject PaperTemplateItem::toShortJson() const
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("url"), url}};
}
