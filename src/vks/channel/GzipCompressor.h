#pragma once

#include <QByteArray>
#include <QObject>

/** gzip streams over zlib; every failure gives an empty result. */
class GzipCompressor : public QObject
{
public:
    static constexpr qint64 DefaultMaxInflatedSize = qint64(64) * 1024 * 1024;

    explicit GzipCompressor(qint64 maxInflatedSize = DefaultMaxInflatedSize, QObject *parent = nullptr);

    QByteArray compress(const QByteArray &data) const;
    /** A cut or corrupt stream gives what came before the fault; more than the limit gives nothing. */
    QByteArray decompress(const QByteArray &data) const;

private:
    qint64 m_maxInflatedSize;
};
