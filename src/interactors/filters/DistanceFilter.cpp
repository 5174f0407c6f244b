#include "DistanceFilter.h"

#include "common/utils/NumberUtils.h"
#include "model/common/MapSearchDistance.h"
#include "model/tasks/filters/FiltersItem.h"
#include "network/filters/OutgoingDistanceFilter.h"

#include <QDebug>
#include <QLocale>

namespace {

const DistanceFilterItem *firstDistanceEntry(const FiltersItem &filters)
{
    for (const DistanceFilterItem &item : filters.distanceFilters) {
        if (item.type.value() == FilterType::Distance)
            return &item;
    }
    return nullptr;
}

} // namespace

DistanceFilter::DistanceFilter(double latitude, double longitude, double zoom)
    : m_latitude(latitude), m_longitude(longitude), m_zoom(zoom)
{
}

QString DistanceFilter::radiusText(double zoom)
{
    return exactNumberString(searchDistanceForZoom(zoom));
}

bool DistanceFilter::canMakeFilter(const FiltersItem &filters) const
{
    return firstDistanceEntry(filters) != nullptr;
}

std::unique_ptr<OutgoingFilter> DistanceFilter::makeFilter(const FiltersItem &filters) const
{
    const DistanceFilterItem *entry = firstDistanceEntry(filters);
    if (!entry)
        return nullptr;

    FilterItem header;
    header.id = entry->id;
    header.name = entry->name;
    header.type = entry->type;
    header.filterAttribute = entry->filterAttribute;

    const QString radius = radiusText(m_zoom);
    // The map is centred where the user stands: the centre stays out of the log.
    qInfo().noquote() << QStringLiteral("Get outgoing filter with distance: %1 zoom %2")
                             .arg(radius, QString::number(m_zoom, 'g', QLocale::FloatingPointShortest));
    // The position the server sent with its own distance entry is not used: the map's is.
    return std::make_unique<OutgoingDistanceFilter>(header, OutgoingDistanceValue{m_latitude, m_longitude, radius});
}
