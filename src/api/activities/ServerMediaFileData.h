/*
 * Describes a media file of an activity in two layers: what the server reports, set by fromJson,
 * and what the device adds later, namely subtitles and a signing status. Both layers take part in
 * equality.
 */
#pragma once

#include "model/tasks/documents/SubtitleItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

/** A recording, journal or other file of an activity; the last three members are filled on the device. */
struct ServerMediaFileData
{
    QString name;
    int id = 0;
    int duration = 0;
    int position = 0;
    QString srtUrl;
    QString type; // "video", "log", "file", ...
    QString url;
    // Independent of isSigned: each comes from its own key, and nothing here ties one to the
    // other.
    bool signRequired = false;
    bool isSigned = false;
    QString subtitlesPath;
    QList<SubtitleItem> subtitles;
    // Absent until the device sets it, which is not the same as an empty text.
    boost::optional<QString> signStatus;

    ServerMediaFileData() = default;
    // Takes signStatus but neither subtitle member; id, duration and position are neighbouring
    // integers, so mixing them up still compiles.
    ServerMediaFileData(const QString &name, int id, int duration, int position, const QString &srtUrl,
                        const QString &type, const QString &url, bool signRequired, bool isSigned,
                        const boost::optional<QString> &signStatus)
        : name(name)
        , id(id)
        , duration(duration)
        , position(position)
        , srtUrl(srtUrl)
        , type(type)
        , url(url)
        , signRequired(signRequired)
        , isSigned(isSigned)
        , signStatus(signStatus)
    {
    }

    static ServerMediaFileData fromJson(const QJsonObject &json);

    bool operator==(const ServerMediaFileData &other) const
    {
        // A file whose subtitles are loaded no longer equals the same file freshly read from the
        // server, so a plain comparison reports a change even when the server's data is the same.
        return name == other.name && id == other.id && duration == other.duration && position == other.position
            && srtUrl == other.srtUrl && type == other.type && url == other.url
            && signRequired == other.signRequired && isSigned == other.isSigned
            && subtitlesPath == other.subtitlesPath && subtitles == other.subtitles
            && signStatus == other.signStatus;
    }
    bool operator!=(const ServerMediaFileData &other) const { return !(*this == other); }
};
