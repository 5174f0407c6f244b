/*
 * Turns byte arrays into gzip streams and back by pumping them through zlib in buffer-sized
 * passes. Compression feeds the input slice by slice; decompression hands over the whole input and
 * loops to drain the output, stopping once the size limit is passed. The calls share no stream
 * state, since each sets up its own and ends it on the way out.
 */
#include "vks/channel/GzipCompressor.h"

#include <QDebug>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr int BufferSize = 16384;
// Window size 15 plus 16: the gzip wrapper instead of zlib's own.
constexpr int GzipWindowBits = 31;
// The highest level zlib accepts: more memory in exchange for speed and a better ratio.
constexpr int MemoryLevel = 9;

QString zlibErrorName(int code)
{
    switch (code) {
    case Z_STREAM_ERROR:
        return QStringLiteral("Z_STREAM_ERROR");
    case Z_DATA_ERROR:
        return QStringLiteral("Z_DATA_ERROR");
    case Z_MEM_ERROR:
        return QStringLiteral("Z_MEM_ERROR");
    case Z_BUF_ERROR:
        return QStringLiteral("Z_BUF_ERROR");
    case Z_VERSION_ERROR:
        return QStringLiteral("Z_VERSION_ERROR");
    default:
        return QStringLiteral("Unknown error code");
    }
}

} // namespace

GzipCompressor::GzipCompressor(qint64 maxInflatedSize, QObject *parent)
    : QObject(parent)
    , m_maxInflatedSize(maxInflatedSize)
{
}

QByteArray GzipCompressor::compress(const QByteArray &data) const
{
    qInfo() << "Start compressing";
    qInfo() << "QByteArray:" << data.size() << "bytes";

    // Zeroing leaves the allocator fields null, which makes zlib use its default allocation; it
    // must happen before the init call.
    z_stream stream = {};
    const int init = deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GzipWindowBits, MemoryLevel,
                                  Z_DEFAULT_STRATEGY);
    if (init != Z_OK) {
        qCritical().noquote() << "deflateInit2() error:" << zlibErrorName(init);
        return {};
    }

    QByteArray result;
    char buffer[BufferSize];
    int offset = 0;
    int flush = Z_NO_FLUSH;
    do {
        // 40000 bytes go in as slices of 16384, 16384 and 7232.
        const int slice = std::min(BufferSize, data.size() - offset);
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + offset));
        stream.avail_in = static_cast<uInt>(slice);
        offset += slice;
        // The last slice must carry `Z_FINISH`, or the gzip trailer would not be written. Empty
        // input finishes in the first pass and still gives a valid, non-empty stream.
        flush = offset >= data.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = BufferSize;
            // Other codes are not fatal here: when output ended exactly at the buffer's edge, the
            // extra call has nothing to do and returns `Z_BUF_ERROR`.
            if (deflate(&stream, flush) == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                qCritical() << "deflate() error: Z_STREAM_ERROR";
                return {};
            }
            // `avail_out` is the unused room, so the difference is what was written. A full buffer
            // may mean more output is waiting, hence the repeat before the next slice.
            result.append(buffer, BufferSize - static_cast<int>(stream.avail_out));
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);

    qInfo() << "Compressing successfully finished";
    qInfo() << "Result QByteArray:" << result.size() << "bytes";
    return result;
}

QByteArray GzipCompressor::decompress(const QByteArray &data) const
{
    qInfo() << "Start decompressing";
    qInfo() << "QByteArray:" << data.size() << "bytes";

    z_stream stream = {};
    const int init = inflateInit2(&stream, GzipWindowBits);
    if (init != Z_OK) {
        qCritical().noquote() << "inflateInit2() error:" << zlibErrorName(init);
        return {};
    }

    QByteArray result;
    char buffer[BufferSize];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    do {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = BufferSize;
        // Corrupt data is not caught here: it stops producing output, the buffer stays partly
        // unused, and the loop ends with what was already inflated.
        if (inflate(&stream, Z_NO_FLUSH) == Z_STREAM_ERROR) {
            inflateEnd(&stream);
            qCritical() << "inflate() error: Z_STREAM_ERROR";
            return {};
        }
        result.append(buffer, BufferSize - static_cast<int>(stream.avail_out));
        // Checked after each pass, so the result can overshoot the limit by at most one buffer
        // before it is discarded. Exactly the limit is accepted.
        if (result.size() > m_maxInflatedSize) {
            inflateEnd(&stream);
            qWarning() << "inflate() stopped: the content exceeds" << m_maxInflatedSize << "bytes";
            return {};
        }
    } while (stream.avail_out == 0);
    inflateEnd(&stream);

    qInfo() << "Decompressing successfully finished";
    qInfo() << "Result QByteArray:" << result.size() << "bytes";
    return result;
}
