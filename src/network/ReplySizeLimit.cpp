#include "ReplySizeLimit.h"

#include <QDebug>
#include <QNetworkReply>

ReplySizeLimit::ReplySizeLimit(QNetworkReply *reply, qint64 maxBytes)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
{
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            check(length.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        check(qMax(received, total));
    });
}

void ReplySizeLimit::set(QNetworkReply *reply, qint64 maxBytes)
{
    if (reply)
        new ReplySizeLimit(reply, maxBytes);
}

bool ReplySizeLimit::exceeded(const QNetworkReply *reply)
{
    const ReplySizeLimit *limit = reply ? reply->findChild<ReplySizeLimit *>(QString(), Qt::FindDirectChildrenOnly)
                                        : nullptr;
    return limit && limit->m_exceeded;
}

void ReplySizeLimit::check(qint64 bytes)
{
    if (m_exceeded || bytes <= m_maxBytes || !m_reply->isRunning())
        return;
    m_exceeded = true;
    qWarning() << "Reply of" << bytes << "bytes passes the limit of" << m_maxBytes << "bytes; aborted";
    m_reply->abort();
}
