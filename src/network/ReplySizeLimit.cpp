#include "ReplySizeLimit.h"

#include <QDebug>
#include <QNetworkReply>

namespace {

ReplySizeLimit *limitOf(const QNetworkReply *reply)
{
    return reply ? reply->findChild<ReplySizeLimit *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

ReplySizeLimit::ReplySizeLimit(QNetworkReply *reply, qint64 maxBytes)
    : QObject(reply)
    , m_reply(reply)
    , m_maxBytes(maxBytes)
{
    // Without a bound of its own the reply takes in all the network delivers, whether read or not. Qt's
    // network thread learns the bound only once it has the request, and reads freely until then: a
    // request without a body is handed over as it is made, so the bound goes at once, before anything
    // else is done with the reply.
    reply->setReadBufferSize(readBufferBytes);
    // A request with a body is handed over only once its body is ready, and the bound told before that
    // reaches nobody. Told again once it runs, the network thread reads no more than the bound ahead.
    QMetaObject::invokeMethod(
        this, [this] { m_reply->setReadBufferSize(readBufferBytes); }, Qt::QueuedConnection);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_reply->setReadBufferSize(readBufferBytes);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            check(length.toLongLong());
    });
    connect(reply, &QNetworkReply::readyRead, this, &ReplySizeLimit::readAvailable);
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
    const ReplySizeLimit *limit = limitOf(reply);
    return limit && limit->m_exceeded;
}

QByteArray ReplySizeLimit::takeBody(QNetworkReply *reply)
{
    ReplySizeLimit *limit = limitOf(reply);
    if (!limit)
        return reply ? reply->readAll() : QByteArray();
    limit->readAvailable();
    if (limit->m_exceeded)
        return QByteArray();
    QByteArray body;
    body.swap(limit->m_body);
    return body;
}

void ReplySizeLimit::readAvailable()
{
    if (m_exceeded)
        return;
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return;
    check(m_body.size() + available);
    if (!m_exceeded)
        m_body.append(m_reply->read(available));
}

void ReplySizeLimit::check(qint64 bytes)
{
    if (m_exceeded || bytes <= m_maxBytes)
        return;
    m_exceeded = true;
    // What arrived is not worth keeping, and nothing more is read: the reply's buffer fills and the
    // network waits until the abort.
    m_body = QByteArray();
    qWarning() << "Reply of" << bytes << "bytes passes the limit of" << m_maxBytes << "bytes; aborted";
    if (!m_reply->isRunning())
        return;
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
