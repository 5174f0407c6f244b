/*
 * Gets the bytes of a multipart body by posting it through a manager that records the body instead
 * of sending it.
 */
#include "common/multipart/MultiPartSerializer.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>

std::unique_ptr<FakeNetworkAccessManager> createFakeNetworkAccessManager()
{
    return std::make_unique<FakeNetworkAccessManager>();
}

QByteArray serializeMultiPart(const std::unique_ptr<FakeNetworkAccessManager> &manager, QHttpMultiPart *multiPart)
{
    if (!manager || !multiPart)
        return {};
    // The reserved ".invalid" domain never resolves; the manager does not try anyway.
    const QNetworkRequest request(QUrl(QStringLiteral("http://multipart.invalid/")));
    // The body was read while post() created this reply, so the reply can go at once.
    delete manager->post(request, multiPart);
    return manager->body();
}
