/*
 * Describes a mobile cell as a plain value with the comparisons and hash that Qt containers need.
 */
#pragma once

#include <QString>
#include <QtGlobal>

/** One visible mobile cell; the two signal values take no part in comparisons. */
struct CellTowerInfo
{
    QString radio;
    quint16 mcc = 0;
    quint16 mnc = 0;
    quint32 area = 0;
    quint32 cell = 0;
    /* This value and the next may differ between equal cells, so a set may hold older readings
       until the element is replaced. */
    int signalStrength = 0;
    int signalLevelDbm = 0;

    CellTowerInfo() = default;
    CellTowerInfo(const QString &radio, quint16 mcc, quint16 mnc, quint32 area, quint32 cell, int signalStrength,
                  int signalLevelDbm);

    bool operator==(const CellTowerInfo &other) const;
    bool operator!=(const CellTowerInfo &other) const { return !(*this == other); }
    bool operator<(const CellTowerInfo &other) const;
};

/* Found by QSet through argument-dependent lookup. */
uint qHash(const CellTowerInfo &cell, uint seed = 0);
