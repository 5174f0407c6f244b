/*
 * Keeps a set of mobile cells that outlives short gaps in the watcher's list. A change in the list
 * adds new cells and notes when others went missing, one timer renews signal values, and another
 * removes cells missing for too long. Each entry of m_missingSince belongs to a cell still in
 * m_cells, so the two are changed together.
 */
#include "CellManager.h"

CellManager::CellManager(const LocalClock &clock, const CellManagerTiming &timing)
    : m_clock(clock)
    , m_lossThresholdMs(timing.lossThresholdMs)
    , m_expiryIntervalMs(timing.expiryIntervalMs)
    , m_refreshIntervalMs(timing.refreshIntervalMs)
{
    connect(&m_watcher, &QOfonoExtCellWatcher::cellsChanged, this, &CellManager::onCellsChanged);
    connect(&m_expiryTimer, &QTimer::timeout, this, &CellManager::expireMissingCells);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CellManager::refreshCells);
    m_expiryTimer.start(m_expiryIntervalMs);
    m_refreshTimer.start(m_refreshIntervalMs);
}

CellTowerInfo CellManager::fromCell(const QOfonoExtCell &item)
{
    const auto mcc = static_cast<quint16>(item.mcc());
    const auto mnc = static_cast<quint16>(item.mnc());
    quint32 area = 0;
    quint32 cell = 0;
    // The cid with its lac is preferred, then the ci with its tac. An invalid or zero id, or an
    // mcc of 0, leaves area and cell at 0.
    if (item.cid() != QOfonoExtCell::InvalidValue && mcc != 0 && item.cid() != 0) {
        area = static_cast<quint32>(item.lac());
        cell = static_cast<quint32>(item.cid());
    } else if (item.ci() != QOfonoExtCell::InvalidValue && mcc != 0 && item.ci() != 0) {
        area = static_cast<quint32>(item.tac());
        cell = static_cast<quint32>(item.ci());
    }
    // UMTS is the fallback for each type other than LTE and GSM.
    QString radio = QStringLiteral("UMTS");
    if (item.type() == QOfonoExtCell::LTE)
        radio = QStringLiteral("LTE");
    else if (item.type() == QOfonoExtCell::GSM)
        radio = QStringLiteral("GSM");
    return CellTowerInfo(radio, mcc, mnc, area, cell, item.signalStrength(), item.signalLevelDbm());
}

QSet<CellTowerInfo> CellManager::seenCells() const
{
    QSet<CellTowerInfo> seen;
    for (const auto &item : m_watcher.cells()) {
        // Null entries in the list are skipped.
        if (item)
            seen.insert(fromCell(*item));
    }
    return seen;
}

void CellManager::refreshKnownCells(const QSet<CellTowerInfo> &seen)
{
    for (const CellTowerInfo &cell : seen) {
        // Equal cells differ only in their signal values: take the new ones.
        if (m_cells.remove(cell))
            m_cells.insert(cell);
    }
}

void CellManager::onCellsChanged()
{
    const QDateTime now = m_clock();
    const QSet<CellTowerInfo> seen = seenCells();
    refreshKnownCells(seen);
    for (const CellTowerInfo &cell : seen)
        m_missingSince.remove(cell);
    const QSet<CellTowerInfo> lost = QSet<CellTowerInfo>(m_cells).subtract(seen);
    for (const CellTowerInfo &cell : lost)
        m_missingSince.insert(cell, now);
    m_cells.unite(seen);
}

void CellManager::refreshCells()
{
    // Renews signal values only; additions and losses are left to onCellsChanged.
    refreshKnownCells(seenCells());
}

void CellManager::expireMissingCells()
{
    const QDateTime now = m_clock();
    // The keys are a copy, so entries can be removed from the map during the loop.
    const auto keys = m_missingSince.keys();
    for (const CellTowerInfo &cell : keys) {
        // The limit is exclusive and is tested only when the timer fires. With the default times,
        // a cell lost 5 s after one check is 10, 25 and 40 s old at the next three, and goes at
        // the third.
        if (m_missingSince.value(cell).msecsTo(now) > m_lossThresholdMs) {
            m_cells.remove(cell);
            m_missingSince.remove(cell);
        }
    }
}
