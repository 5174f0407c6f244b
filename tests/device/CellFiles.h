/*
 * Makes test input for the cell code: phone cells as QOfonoExtCell objects, and binary cell files
 * put together from one header() and any number of record() results, then saved with write().
 * Numbers are stored little-endian whatever the host's byte order.
 */
#pragma once

#include "platform/ofono/QOfonoExtCell.h"

#include <QByteArray>
#include <QFile>
#include <QSharedPointer>
#include <QString>
#include <QtEndian>

#include <cstring>

/** Builds binary cell files byte by byte, in the layout the program reads, and the cells the phone sees. */
namespace CellFiles {

/** A visible LTE cell of network 250-1. */
inline QSharedPointer<QOfonoExtCell> lteCell(int ci, int strength, int tac = 10)
{
    QOfonoExtCell::Values values;
    values.type = QOfonoExtCell::LTE;
    values.mcc = 250;
    values.mnc = 1;
    values.tac = tac;
    values.ci = ci;
    values.signalStrength = strength;
    return QSharedPointer<QOfonoExtCell>::create(values);
}

inline QByteArray header(const QByteArray &magic = QByteArrayLiteral("Zuvo"), quint32 kind = 2)
{
    QByteArray bytes = magic;
    char word[4];
    qToLittleEndian<quint32>(kind, word);
    bytes.append(word, 4);
    return bytes;
}

// A record is packed without padding: 1 + 2 + 2 + 4 + 4 + 8 + 8 = 29 bytes, so the fields start at
// 0, 1, 3, 5, 9, 13 and 21. Longitude comes before latitude.
inline QByteArray record(quint8 radio, quint16 mcc, quint16 net, quint32 area, quint32 cell, double lon, double lat)
{
    char bytes[29];
    bytes[0] = char(radio);
    qToLittleEndian<quint16>(mcc, bytes + 1);
    qToLittleEndian<quint16>(net, bytes + 3);
    qToLittleEndian<quint32>(area, bytes + 5);
    qToLittleEndian<quint32>(cell, bytes + 9);
    quint64 bits = 0;
    // The bits of the double are copied into an integer so that they can be byte-swapped like one.
    std::memcpy(&bits, &lon, 8);
    qToLittleEndian<quint64>(bits, bytes + 13);
    std::memcpy(&bits, &lat, 8);
    qToLittleEndian<quint64>(bits, bytes + 21);
    return QByteArray(bytes, 29);
}

inline bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace CellFiles
