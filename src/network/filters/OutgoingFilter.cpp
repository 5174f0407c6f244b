#include "OutgoingFilter.h"

#include "common/constants/FilterKeys.h"

OutgoingFilter::OutgoingFilter(const FilterItem &item)
    : m_id(item.id), m_name(item.name), m_type(item.type), m_attribute(item.filterAttribute)
{
}

QVariantMap OutgoingFilter::toVariantMap() const
{
    QVariantMap map;
    map.insert(FilterKeys::filterAttribute, m_attribute);
    map.insert(FilterKeys::id, m_id);
    map.insert(FilterKeys::name, m_name);
    // A filter without a kind still writes the key, with an empty word.
    map.insert(FilterKeys::type, m_type.toString());
    return map;
}
