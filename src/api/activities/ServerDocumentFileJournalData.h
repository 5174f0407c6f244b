#pragma once

#include "model/reply/signing/ServerSignDocumentsResponse.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

/** A stored document file of the platform (an activity's journal) with the state of its signature. */
struct ServerDocumentFileJournalData
{
    int id = 0;
    QString name;
    QString url;
    qint64 size = 0; // bytes
    /** The server's one text split at every single space, empty parts kept: never an empty list. */
    QStringList images = QStringList(QString());
    ServerSignDocumentsResponse signRequest;

    ServerDocumentFileJournalData() = default;
    ServerDocumentFileJournalData(int id, const QString &name, const QString &url, qint64 size,
                                  const QStringList &images, const ServerSignDocumentsResponse &signRequest)
        : id(id), name(name), url(url), size(size), images(images), signRequest(signRequest)
    {
    }

    static ServerDocumentFileJournalData fromJson(const QJsonObject &json);

    bool operator==(const ServerDocumentFileJournalData &other) const
    {
        return id == other.id && name == other.name && url == other.url && size == other.size
            && images == other.images && signRequest == other.signRequest;
    }
    bool operator!=(const ServerDocumentFileJournalData &other) const { return !(*this == other); }
};
