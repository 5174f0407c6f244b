/*
 * Builds print forms from JSON objects, one item per array element and in the same order, with
 * empty texts for missing keys.
 */
#include "model/params/blocks/PrintFormItem.h"

PrintFormItem PrintFormItem::fromJson(const QJsonObject &json)
{
    return PrintFormItem(json.value(QLatin1String("id")).toString(), json.value(QLatin1String("title")).toString());
}

QList<PrintFormItem> PrintFormItem::listFromJson(const QJsonArray &array)
{
    QList<PrintFormItem> items;
    items.reserve(array.size());
    for (const QJsonValue &element : array)
        items.append(fromJson(element.toObject()));
    return items;
}
