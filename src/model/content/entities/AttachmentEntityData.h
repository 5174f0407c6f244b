#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

/** A file attached to an entity value (table "attachmententitydata"). */
struct AttachmentEntityData
{
    QVariant id;
    QString url;
    int executionId = 0;
    int componentId = 0;
    int entityValueId = 0;
    QString sExecutionId;
    /**
     * Where the server gives the picture. Empty in a row an older release wrote, whose url held the local file over
     * it, and in a reply's row, whose url is still the server's address.
     */
    QString serverUrl;

    AttachmentEntityData() = default;
    AttachmentEntityData(const QVariant &id, const QString &url, int executionId, int componentId,
                         int entityValueId, const QString &sExecutionId)
        : id(id)
        , url(url)
        , executionId(executionId)
        , componentId(componentId)
        , entityValueId(entityValueId)
        , sExecutionId(sExecutionId)
    {
    }

    /** The local file once downloaded; the server's address stays beside it. */
    void setUrl(const QString &newUrl)
    {
        serverUrl = serverAddress();
        url = newUrl;
    }

    static bool isRemote(const QString &address)
    {
        const QString scheme = QUrl(address).scheme();
        return scheme == QLatin1String("http") || scheme == QLatin1String("https");
    }

    /** Where the server gives the picture; empty when the row no longer knows (an older release's download). */
    QString serverAddress() const { return !serverUrl.isEmpty() ? serverUrl : isRemote(url) ? url : QString(); }
    /** The picture's place on the phone; empty while it was never downloaded. */
    QString localPath() const { return isRemote(url) ? QString() : url; }

    bool operator==(const AttachmentEntityData &other) const
    {
        return id == other.id && url == other.url && executionId == other.executionId
            && componentId == other.componentId && entityValueId == other.entityValueId
            && sExecutionId == other.sExecutionId && serverUrl == other.serverUrl;
    }
    bool operator!=(const AttachmentEntityData &other) const { return !(*this == other); }
};
