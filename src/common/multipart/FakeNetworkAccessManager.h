#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>

/** Captures the body of each request it is asked to send, and sends nothing. */
class FakeNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    using QNetworkAccessManager::QNetworkAccessManager;

    /** The body of the last request it was asked to send. */
    const QByteArray &body() const { return m_body; }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

private:
    QByteArray m_body;
};
