#pragma once

#include <QNetworkReply>

/** The empty answer to a request that was never sent. */
class FakeReply : public QNetworkReply
{
    Q_OBJECT

public:
    FakeReply(const QNetworkRequest &request, QObject *parent);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

public slots:
    void abort() override;
};
