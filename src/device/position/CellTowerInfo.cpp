/*
 * Defines identity, order and hash of a mobile cell from the same five fields: radio, mcc, mnc,
 * area and cell. This lets a cell serve as QSet element and QMap key while its signal values
 * change.
 */
#include "CellTowerInfo.h"

#include <QHash>

#include <tuple>

CellTowerInfo::CellTowerInfo(const QString &radio, quint16 mcc, quint16 mnc, quint32 area, quint32 cell,
                             int signalStrength, int signalLevelDbm)
    : radio(radio)
    , mcc(mcc)
    , mnc(mnc)
    , area(area)
    , cell(cell)
    , signalStrength(signalStrength)
    , signalLevelDbm(signalLevelDbm)
{
}

bool CellTowerInfo::operator==(const CellTowerInfo &other) const
{
    return radio == other.radio && mcc == other.mcc && mnc == other.mnc && area == other.area
        && cell == other.cell;
}

bool CellTowerInfo::operator<(const CellTowerInfo &other) const
{
    return std::tie(radio, mcc, mnc, area, cell)
         < std::tie(other.radio, other.mcc, other.mnc, other.area, other.cell);
}

uint qHash(const CellTowerInfo &cell, uint seed)
{
    // Equal cells must hash equally, so a field that operator== ignores must not be mixed in here.
    return qHash(cell.radio, seed) ^ cell.area ^ cell.cell ^ cell.mcc ^ cell.mnc;
}
