/*
 * Checks how CellManager turns the phone's cells into CellTowerInfo records and how long it keeps
 * a cell that is no longer seen. Tests feed cells through the static
 * QOfonoExtCellWatcher::setCells(), move a clock of their own and call the manager's timer slots
 * by name, so the outcome does not depend on real waiting.
 */
#include "TestRegistry.h"

#include "CellFiles.h"
#include "device/position/CellManager.h"

#include <QTest>

namespace {
using Values = QOfonoExtCell::Values;
constexpr int none = QOfonoExtCell::InvalidValue;
} // namespace

// QFETCH and addColumn carry the values in a QVariant, which needs the type declared; the macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(QOfonoExtCell::Values)

class CellManagerTest : public QObject
{
    Q_OBJECT

private slots:
    // The watcher's cells are static and outlive a test, so they are cleared to keep them from
    // reaching the next manager.
    void cleanup() { QOfonoExtCellWatcher::setCells({}); }

    void recordsTheCellIdentity_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<quint32>("area");
        QTest::addColumn<quint32>("cell");

        // The values run type, mcc, mnc, lac, cid, tac, ci, strength, dBm. With no cid, the pair
        // 321 and 12345 is used and lac 5 is ignored.
        QTest::newRow("LTE without cid takes tac and ci")
            << Values{QOfonoExtCell::LTE, 250, 1, 5, none, 321, 12345, 40, -90} << "LTE" << 321u << 12345u;
        QTest::newRow("GSM takes lac and cid")
            << Values{QOfonoExtCell::GSM, 250, 2, 11, 22, none, none, 40, -90} << "GSM" << 11u << 22u;
        // Area and cell are taken as a pair: a cid of 0 counts as missing, and then lac 11 is
        // dropped too in favour of tac 33.
        QTest::newRow("zero cid falls back to ci")
            << Values{QOfonoExtCell::LTE, 250, 2, 11, 0, 33, 44, 40, -90} << "LTE" << 33u << 44u;
        QTest::newRow("mcc 0 gives no identity")
            << Values{QOfonoExtCell::GSM, 0, 2, 11, 22, 33, 44, 40, -90} << "GSM" << 0u << 0u;
        // A tac of 33 alone is not enough: without a ci the area is 0 as well.
        QTest::newRow("nothing available") << Values{QOfonoExtCell::LTE, 250, 2, 11, none, 33, none, 40, -90}
                                           << "LTE" << 0u << 0u;
        QTest::newRow("WCDMA is UMTS")
            << Values{QOfonoExtCell::WCDMA, 250, 2, 11, 22, none, none, 40, -90} << "UMTS" << 11u << 22u;
        QTest::newRow("unknown type is UMTS")
            << Values{QOfonoExtCell::Unknown, 250, 2, 11, 22, none, none, 40, -90} << "UMTS" << 11u << 22u;
    }

    void recordsTheCellIdentity()
    {
        QFETCH(Values, values);
        QFETCH(QString, radio);
        QFETCH(quint32, area);
        QFETCH(quint32, cell);

        const CellTowerInfo info = CellManager::fromCell(QOfonoExtCell(values));
        QCOMPARE(info.radio, radio);
        QCOMPARE(info.mcc, quint16(values.mcc));
        QCOMPARE(info.area, area);
        QCOMPARE(info.cell, cell);
        QCOMPARE(info.signalStrength, values.signalStrength);
        QCOMPARE(info.signalLevelDbm, values.signalLevelDbm);
    }

    void keepsAMissingCellUntilItIsLostLongerThanTheThreshold()
    {
        QDateTime now = QDateTime::currentDateTime();
        // Timers far off: the test runs the expiry itself.
        CellManager manager([&now] { return now; }, CellManagerTiming{30000, 3600000, 3600000});

        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 10, 77), CellFiles::lteCell(2, 20, 77)});
        QCOMPARE(manager.cells().size(), 2);

        // Cell 2 is gone from the phone's list but stays in the manager's; its missing time starts
        // here.
        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 15, 77)});
        QCOMPARE(manager.cells().size(), 2);

        // Exactly 30000 ms is still within the threshold; the one extra millisecond below takes it
        // over.
        now = now.addMSecs(30000);
        QMetaObject::invokeMethod(&manager, "expireMissingCells");
        QCOMPARE(manager.cells().size(), 2);

        now = now.addMSecs(1);
        QMetaObject::invokeMethod(&manager, "expireMissingCells");
        const auto cells = manager.cells();
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.begin()->cell, 1u);
        QCOMPARE(cells.begin()->signalStrength, 15);
    }

    void aReturningCellIsRefreshedAndNoLongerMissing()
    {
        QDateTime now = QDateTime::currentDateTime();
        CellManager manager([&now] { return now; }, CellManagerTiming{30000, 3600000, 3600000});

        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 10, 77), CellFiles::lteCell(2, 20, 77)});
        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 10, 77)});
        now = now.addMSecs(10000);
        QOfonoExtCellWatcher::setCells({CellFiles::lteCell(1, 10, 77), CellFiles::lteCell(2, 25, 77)});
        // 70 s have passed since cell 2 vanished, well over the 30 s threshold. It survives only
        // if its return after 10 s cleared the missing mark.
        now = now.addMSecs(60000);
        QMetaObject::invokeMethod(&manager, "expireMissingCells");

        const auto cells = manager.cells();
        QCOMPARE(cells.size(), 2);
        // The lookup passes 0 for both signal figures while the held cell has strength 25, so
        // cells are matched by identity and not by signal.
        QVERIFY(cells.contains(CellTowerInfo("LTE", 250, 1, 77, 2, 0, 0)));
        for (const CellTowerInfo &cell : cells)
            QCOMPARE(cell.signalStrength, cell.cell == 2 ? 25 : 10);
    }

    void refreshTakesTheSignalOfKnownCells()
    {
        CellManager manager(systemLocalTime, CellManagerTiming{30000, 3600000, 3600000});
        const auto cell = CellFiles::lteCell(1, 10, 77);
        QOfonoExtCellWatcher::setCells({cell});
        // Changes the cell object the watcher already shares, without a new setCells();
        // refreshCells must read the signal again from it.
        cell->setSignal(50, -70);
        QMetaObject::invokeMethod(&manager, "refreshCells");

        const auto cells = manager.cells();
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.begin()->signalStrength, 50);
        QCOMPARE(cells.begin()->signalLevelDbm, -70);
    }
};

TELVARION_TEST(CellManagerTest)
#include "CellManagerTest.moc"
