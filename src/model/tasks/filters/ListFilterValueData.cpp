/*
 * Parses one selectable value of a list filter; a missing number becomes 0 and a missing name an
 * empty text.
 */
#include "ListFilterValueData.h"

#include "common/constants/FilterKeys.h"

#include <QJsonValue>

ListFilterValueData ListFilterValueData::fromJson(const QJsonObject &json)
{
    ListFilterValueData value;
    value.id = json.value(FilterKeys::id).toInt(0);
    value.name = json.value(FilterKeys::name).toString();
    value.position = json.value(FilterKeys::position).toInt(0);
    return value;
}
