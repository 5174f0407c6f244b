/*
 * Extends the base map with the chosen ids and the check-all flag.
 */
#include "OutgoingListFilter.h"

#include "common/constants/FilterKeys.h"

#include <QVariantList>

namespace {
const QString checkAllKey = QStringLiteral("check_all");
const QString idsKey = QStringLiteral("ids");
} // namespace

OutgoingListFilter::OutgoingListFilter(const FilterItem &item, const QList<int> &ids, bool checkAll)
    : OutgoingFilter(item), m_ids(ids), m_checkAll(checkAll)
{
}

QVariantMap OutgoingListFilter::toVariantMap() const
{
    QVariantMap map = OutgoingFilter::toVariantMap();
    QVariantList ids;
    for (int id : m_ids)
        ids.append(id);
    map.insert(checkAllKey, m_checkAll);
    // The ids sit one level deeper than the flag: 3 and 5 give a value of {ids: [3, 5]}.
    map.insert(FilterKeys::value, QVariantMap{{idsKey, ids}});
    return map;
}
