/*
 * Reads the version record from a JSON object; a missing or non-text value becomes an empty
 * string.
 */
#include "LatestVersionInfo.h"

#include <QJsonArray>
#include <QJsonValue>

LatestVersionInfo LatestVersionInfo::fromJson(const QJsonObject &json)
{
    QStringList notes;
    const QJsonArray array = json.value(QLatin1String("release_notes")).toArray();
    notes.reserve(array.size());
    // A note that is no text still adds an empty string, so the list matches the array in length
    // and order.
    for (const QJsonValue &note : array)
        notes.append(note.toString());
    return LatestVersionInfo(json.value(QLatin1String("latest_version_name")).toString(),
                             json.value(QLatin1String("latest_version_code")).toString(),
                             json.value(QLatin1String("url")).toString(), notes,
                             json.value(QLatin1String("release_date")).toString());
}
