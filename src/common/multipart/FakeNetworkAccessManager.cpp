#include "common/multipart/FakeNetworkAccessManager.h"

#include "common/multipart/FakeReply.h"

QNetworkReply *FakeNetworkAccessManager::createRequest(Operation, const QNetworkRequest &request,
                                                       QIODevice *outgoingData)
{
    // A request without a body (a get, a delete) has no device: its body is empty.
    m_body = outgoingData ? outgoingData->readAll() : QByteArray();
    return new FakeReply(request, this);
}
