/*
 * Holds the details of one published build as plain texts and compares two such records. fromJson
 * fills it through the five-argument constructor, while the default constructor leaves the texts
 * and the notes empty.
 */
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

/** The newest build the application store publishes. */
struct LatestVersionInfo
{
    QString latestVersionName;
    QString latestVersionCode; // a text: a JSON number reads as empty
    QString url;
    QStringList releaseNotes;
    QString releaseDate; // as the server wrote it

    LatestVersionInfo() = default;
    // Four of the five parameters are strings, so a swapped pair would compile unnoticed.
    LatestVersionInfo(const QString &latestVersionName, const QString &latestVersionCode, const QString &url,
                      const QStringList &releaseNotes, const QString &releaseDate)
        : latestVersionName(latestVersionName)
        , latestVersionCode(latestVersionCode)
        , url(url)
        , releaseNotes(releaseNotes)
        , releaseDate(releaseDate)
    {
    }

    static LatestVersionInfo fromJson(const QJsonObject &json);

    bool operator==(const LatestVersionInfo &other) const
    {
        // The notes must match in order too, and the version code is compared as text: "07" and
        // "7" differ.
        return latestVersionName == other.latestVersionName && latestVersionCode == other.latestVersionCode
            && url == other.url && releaseNotes == other.releaseNotes && releaseDate == other.releaseDate;
    }
    bool operator!=(const LatestVersionInfo &other) const { return !(*this == other); }
};
