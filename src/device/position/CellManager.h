#pragma once

#include "device/position/CellTowerInfo.h"
#include "device/position/LocalClock.h"
#include "platform/ofono/QOfonoExtCellWatcher.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QTimer>

/** How long a missing cell is kept, and how often the cells are looked at. */
struct CellManagerTiming
{
    qint64 lossThresholdMs = 30000;
    int expiryIntervalMs = 15000;
    int refreshIntervalMs = 5000;
};

/**
 * The mobile cells the phone sees, kept for a while after they leave the watcher's list so that a
 * short gap in the modem's reports does not drop them.
 */
class CellManager : public QObject
{
    Q_OBJECT

public:
    explicit CellManager(const LocalClock &clock = systemLocalTime,
                         const CellManagerTiming &timing = CellManagerTiming());

    QSet<CellTowerInfo> cells() const { return m_cells; }

    static CellTowerInfo fromCell(const QOfonoExtCell &cell);

private slots:
    void onCellsChanged();
    void refreshCells();
    void expireMissingCells();

private:
    QSet<CellTowerInfo> seenCells() const;
    void refreshKnownCells(const QSet<CellTowerInfo> &seen);

    LocalClock m_clock;
    const qint64 m_lossThresholdMs;
    const int m_expiryIntervalMs;
    const int m_refreshIntervalMs;
    QOfonoExtCellWatcher m_watcher;
    QTimer m_expiryTimer;
    QTimer m_refreshTimer;
    QSet<CellTowerInfo> m_cells;
    QMap<CellTowerInfo, QDateTime> m_missingSince;
};
