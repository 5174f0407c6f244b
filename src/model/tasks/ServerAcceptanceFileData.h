#pragma once

#include "model/tasks/documents/SubtitleItem.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

/** One recording listed in a task's acceptance block, with its subtitles once they are loaded. */
struct ServerAcceptanceFileData
{
    QString url;
    QString name;
    QString srtUrl;
    QString subtitlesPath; // local file; never read from or written to JSON
    QList<SubtitleItem> subtitles;
    int position = 0;
    QString type;
    boost::optional<int> duration;

    ServerAcceptanceFileData() = default;
    ServerAcceptanceFileData(const QString &url, const QString &name, const QString &srtUrl,
                             int position, const QString &type, const boost::optional<int> &duration);

    static ServerAcceptanceFileData fromJson(const QJsonObject &json);
    static QList<ServerAcceptanceFileData> listFromJson(const QJsonArray &array);

    bool operator==(const ServerAcceptanceFileData &other) const;
    bool operator!=(const ServerAcceptanceFileData &other) const { return !(*this == other); }
};
