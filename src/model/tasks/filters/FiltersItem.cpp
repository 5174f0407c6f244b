/*
 * Gathers the compact lists of a parsed filters reply into one value and prints them for logs
 * through a shared joining template.
 */
#include "FiltersItem.h"

#include "model/tasks/filters/TaskFiltersData.h"

#include <QStringList>

namespace {

template<typename Item>
QString joinedTexts(const QList<Item> &items)
{
    QStringList texts;
    texts.reserve(items.size());
    for (const Item &item : items)
        texts.append(item.toString());
    return texts.join(QLatin1String(", "));
}

} // namespace

// Takes the lists that TaskFiltersData::fromJson() fills in its last step; data holding only the
// raw lists would give an empty set here.
FiltersItem::FiltersItem(const TaskFiltersData &data)
    : distanceFilters(data.distanceFilterItems)
    , issueTypes(data.issueTypeItems)
    , filters(data.filterItems)
{
}

QString FiltersItem::toString() const
{
    return QStringLiteral("{[%1],\n[%2],\n[%3]}")
        .arg(joinedTexts(distanceFilters), joinedTexts(issueTypes), joinedTexts(filters));
}
