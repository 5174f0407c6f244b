#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstdlib>

// Real media files made at test time: JPEG photos as the camera leaves them and PCM recordings.
namespace MediaFiles {

inline QByteArray plainJpeg(const QSize &size = QSize(16, 8), const QColor &colour = Qt::darkCyan)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return jpeg;
}

/** Qt's JPEG (SOI, the JFIF APP0 segment, ...) with libexif's minimal EXIF block placed after the APP0. */
inline QByteArray jpegWithExif(const QSize &size = QSize(16, 8), const QColor &colour = Qt::darkCyan)
{
    ExifData *data = exif_data_new();
    exif_data_fix(data);
    unsigned char *block = nullptr;
    unsigned int blockSize = 0;
    exif_data_save_data(data, &block, &blockSize);
    const QByteArray payload(reinterpret_cast<const char *>(block), int(blockSize));
    std::free(block);
    exif_data_unref(data);

    QByteArray segment("\xff\xe1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff)).append(payload);
    QByteArray jpeg = plainJpeg(size, colour);
    const int app0Length = (uchar(jpeg.at(4)) << 8) | uchar(jpeg.at(5));
    return jpeg.insert(4 + app0Length, segment);
}

/** A photo with an EXIF block, padded with a comment segment to about the size, as a camera's larger shot. */
inline QByteArray jpegWithExifOf(int size)
{
    QByteArray jpeg = jpegWithExif();
    const int padding = std::max(0, size - jpeg.size() - 4);
    QByteArray comment("\xff\xfe", 2);
    comment.append(char((padding + 2) >> 8)).append(char((padding + 2) & 0xff)).append(QByteArray(padding, 'c'));
    return jpeg.insert(2, comment);
}

/** The value libexif reads for the tag, or a null text when the file has no such entry. */
inline QString exifValue(const QString &path, ExifIfd ifd, ExifTag tag)
{
    ExifData *data = exif_data_new_from_file(QFile::encodeName(path).constData());
    if (!data)
        return QString();
    QString value;
    if (ExifEntry *entry = exif_content_get_entry(data->ifd[ifd], tag)) {
        char text[1024] = {};
        value = QString::fromUtf8(exif_entry_get_value(entry, text, sizeof text));
    }
    exif_data_unref(data);
    return value;
}

/** A mono 16-bit PCM WAV file of silence at 8000 Hz, lasting the given milliseconds. */
inline bool writeWav(const QString &path, int milliseconds)
{
    const quint32 sampleRate = 8000;
    const quint32 dataSize = sampleRate * 2 * static_cast<quint32>(milliseconds) / 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << sampleRate << quint32(sampleRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    out.writeRawData(QByteArray(static_cast<int>(dataSize), '\0').constData(), static_cast<int>(dataSize));
    return out.status() == QDataStream::Ok;
}

} // namespace MediaFiles
