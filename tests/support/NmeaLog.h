#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QNmeaPositionInfoSource>

/** A satellite receiver's NMEA log, and Qt's own NMEA position source replaying it in place of the receiver. */
namespace NmeaLog {

/** One NMEA sentence with its checksum: the XOR of the bytes between "$" and "*". */
inline QByteArray sentence(const QByteArray &body)
{
    quint8 sum = 0;
    for (const char byte : body)
        sum ^= quint8(byte);
    return "$" + body + "*" + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

/** Qt's NMEA source over the log, replaying it at the pace of its time stamps. */
inline QGeoPositionInfoSource *replay(const QByteArray &log, QObject *parent)
{
    auto *source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
    auto *device = new QBuffer(source);
    device->setData(log);
    device->open(QIODevice::ReadOnly);
    source->setDevice(device);
    return source;
}

} // namespace NmeaLog
