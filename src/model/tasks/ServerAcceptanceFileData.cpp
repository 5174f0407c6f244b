/*
 * Reads the recordings of an acceptance block from JSON and compares them. Parsing leaves
 * subtitlesPath and subtitles empty; they have to be filled in afterwards by other code.
 */
#include "ServerAcceptanceFileData.h"

#include <QJsonArray>
#include <QJsonValue>

ServerAcceptanceFileData::ServerAcceptanceFileData(const QString &url, const QString &name,
                                                   const QString &srtUrl, int position,
                                                   const QString &type,
                                                   const boost::optional<int> &duration)
    : url(url), name(name), srtUrl(srtUrl), position(position), type(type), duration(duration)
{
}

ServerAcceptanceFileData ServerAcceptanceFileData::fromJson(const QJsonObject &json)
{
    ServerAcceptanceFileData file;
    file.url = json.value(QLatin1String("url")).toString();
    file.name = json.value(QLatin1String("name")).toString();
    file.srtUrl = json.value(QLatin1String("srt_url")).toString();
    file.position = json.value(QLatin1String("position")).toInt(0);
    file.type = json.value(QLatin1String("type")).toString();
    // Presence alone decides: a null or a text still sets the duration (to 0).
    const QLatin1String durationKey("duration");
    // Keeps "no duration sent" apart from a duration of 0: without the key the optional stays
    // empty, while 12 gives 12 and a null gives 0.
    if (json.contains(durationKey))
        file.duration = json.value(durationKey).toInt(0);
    return file;
}

// Keeps order and length. An element that is not an object becomes a file with default values
// instead of being skipped, so indexes still match the array.
QList<ServerAcceptanceFileData> ServerAcceptanceFileData::listFromJson(const QJsonArray &array)
{
    QList<ServerAcceptanceFileData> files;
    files.reserve(array.size());
    for (const QJsonValue &element : array)
        files.append(fromJson(element.toObject()));
    return files;
}

// Loaded subtitles and their path take part, so a recording is unequal to its freshly parsed self
// once they are set. This carries through to the acceptance block and the task that hold it.
bool ServerAcceptanceFileData::operator==(const ServerAcceptanceFileData &other) const
{
    return url == other.url && name == other.name && srtUrl == other.srtUrl
        && subtitlesPath == other.subtitlesPath && subtitles == other.subtitles
        && position == other.position && type == other.type && duration == other.duration;
}
