/*
 * An always-empty reply, opened for reading so that reading it finds no bytes.
 */
#include "common/multipart/FakeReply.h"

FakeReply::FakeReply(const QNetworkRequest &, QObject *parent)
    : QNetworkReply(parent)
{
    open(QIODevice::ReadOnly);
}

qint64 FakeReply::readData(char *, qint64)
{
    return 0;
}

void FakeReply::abort() {}
