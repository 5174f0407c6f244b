/*
 * Writes a header and zeroed samples in one pass, so sizes are computed first.
 */
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>

/** A mono 16-bit PCM WAV file of silence at 8000 Hz, lasting the given milliseconds. */
inline bool writeWav(const QString &path, int milliseconds)
{
    const quint32 sampleRate = 8000;
    /* Two bytes per sample: 1500 ms gives 24000 bytes. The product fits 32 bits up to 268435 ms. */
    const quint32 dataSize = sampleRate * 2 * static_cast<quint32>(milliseconds) / 1000;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    /* The 36 bytes are "WAVE" (4), the format chunk (8 + 16) and the data chunk's header (8). */
    out << quint32(36 + dataSize);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << sampleRate << quint32(sampleRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataSize;
    out.writeRawData(QByteArray(static_cast<int>(dataSize), '\0').constData(), static_cast<int>(dataSize));
    return out.status() == QDataStream::Ok;
}

