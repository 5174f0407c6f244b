/*
 * Pairs a document's name with the list of its files, as ServerActivityData keeps them for each
 * card.
 */
#pragma once

#include "api/activities/ServerActivityFileData.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** One document of an activity with its files. */
struct ServerActivityDocumentData
{
    QString name;
    QList<ServerActivityFileData> files;

    ServerActivityDocumentData() = default;
    ServerActivityDocumentData(const QString &name, const QList<ServerActivityFileData> &files)
        : name(name), files(files)
    {
    }

    static ServerActivityDocumentData fromJson(const QJsonObject &json);

    bool operator==(const ServerActivityDocumentData &other) const
    {
        /* Lists compare element by element, so the same files in another order make two documents
           unequal. */
        return name == other.name && files == other.files;
    }
    bool operator!=(const ServerActivityDocumentData &other) const { return !(*this == other); }
};
