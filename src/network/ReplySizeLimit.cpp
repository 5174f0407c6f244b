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
    // Qt chokes its progress signal to one in 100 ms, within which a fast body may arrive whole.
    connect(reply, &QNetworkReply::readyRead, this, [this] { check(m_reply->bytesAvailable()); });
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
    // Not from inside the reply's own signal: Qt sends progress while it finishes, and an abort there
    // would make it report the end twice. The call goes with this object when the reply is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_reply->isRunning())
                m_reply->abort();
        },
        Qt::QueuedConnection);
}
