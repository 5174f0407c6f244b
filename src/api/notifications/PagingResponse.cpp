/*
 * Picks the three paging counters out of a reply's top-level object and ignores whatever other
 * keys stand beside them.
 */
#include "PagingResponse.h"

#include <QJsonValue>

PagingResponse PagingResponse::fromJson(const QJsonObject &json)
{
    return PagingResponse(json.value(QLatin1String("total_elements")).toInt(0),
                          json.value(QLatin1String("total_pages")).toInt(0),
                          json.value(QLatin1String("page")).toInt(0));
}
