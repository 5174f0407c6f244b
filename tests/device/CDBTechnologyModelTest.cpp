/*
 * Checks that CDBTechnologyModel lists the services of the technology it is named after, and keeps
 * its rows right through power changes, announced service changes and scans. Before each test a
 * fresh FakeConnman gets a powered wifi technology, one wifi service and one ethernet service.
 * startedModel() then builds a model and lets the event loop deliver its first answers; after that
 * a test changes the fake and compares the rows and the row signals.
 */
#include "EventWait.h"
#include "FakeConnman.h"
#include "TestRegistry.h"

#include "device/connman/CDBService.h"
#include "device/connman/CDBTechnologyModel.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString wifiTechnology = QStringLiteral("/net/connman/technology/wifi");
const QString officePath = QStringLiteral("/net/connman/service/wifi_0a1b_managed_psk");
const QString homePath = QStringLiteral("/net/connman/service/wifi_0c0d_managed_none");
const QString cafePath = QStringLiteral("/net/connman/service/wifi_0e0f_managed_none");
// Belongs to another technology than the three paths above, so it shows up in a wifi model only if
// the filter fails.
const QString ethernetPath = QStringLiteral("/net/connman/service/ethernet_0a1b_cable");

// Goes through the role as a view would. A row without a service object gives an empty string, so
// a wrong row shows up in the compared list instead of crashing the test.
QString pathAt(const CDBTechnologyModel &model, int row)
{
    auto *service = qobject_cast<CDBService *>(
        model.data(model.index(row), CDBTechnologyModel::NetworkServiceRole).value<QObject *>());
    return service ? service->path() : QString();
}

QStringList paths(const CDBTechnologyModel &model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << pathAt(model, row);
    return list;
}

} // namespace

class CDBTechnologyModelTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeConnman> m_connman;

    /** A model named "wifi" after its start from the event loop and the answers it asked for. */
    std::unique_ptr<CDBTechnologyModel> startedModel(const QString &name = QStringLiteral("wifi"))
    {
        auto model = std::make_unique<CDBTechnologyModel>();
        model->setName(name);
        // The model starts from the event loop, so the name set above is in place by then and the
        // spy still connects in time. The result of the wait is left unchecked; the tests judge
        // the state themselves.
        QSignalSpy available(model.get(), &CDBTechnologyModel::availableChanged);
        available.wait(2000);
        m_connman->settle();
        return model;
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void init()
    {
        m_connman = std::make_unique<FakeConnman>(QStringLiteral("online"));
        m_connman->addTechnology(wifiTechnology, {{"Powered", true}});
        m_connman->addService(officePath, {{"State", "online"}, {"Name", "Office"}});
        m_connman->addService(ethernetPath, {{"State", "ready"}});
    }

    void cleanup() { m_connman.reset(); }

    void listsTheServicesOfItsTechnology_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("wifi") << "wifi" << QStringList{officePath};
        QTest::newRow("ethernet") << "ethernet" << QStringList{ethernetPath};
        // Without a name no service matches, but the manager is still found: the available,
        // powered and scanning checks hold for this row as well.
        QTest::newRow("no name") << "" << QStringList();
    }

    void listsTheServicesOfItsTechnology()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, listed);
        auto model = startedModel(name);
        QVERIFY(model->available());
        QVERIFY(model->powered());
        QVERIFY(model->isScanning());
        QCOMPARE(paths(*model), listed);
    }

    void serviceRole()
    {
        auto model = startedModel();
        // The role name is pinned letter by letter, because QML delegates look a role up by this
        // exact spelling.
        QCOMPARE(model->roleNames().value(257), QByteArray("networlService"));
        auto *service = qobject_cast<CDBService *>(model->data(model->index(0), 257).value<QObject *>());
        QVERIFY(service);
        QCOMPARE(service->name(), QStringLiteral("Office"));
        QVERIFY(!model->data(model->index(0), Qt::DisplayRole).isValid());
        // The model has one row, so index(1) is invalid and must give no data. A row has no
        // children either, as the list is flat.
        QVERIFY(!model->data(model->index(1), 257).isValid());
        QCOMPARE(model->rowCount(model->index(0)), 0);
    }

    void powerDecidesTheList()
    {
        m_connman->addService(homePath, {{"State", "idle"}});
        auto model = startedModel();
        QCOMPARE(paths(*model), (QStringList{officePath, homePath}));
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy powered(model.get(), &CDBTechnologyModel::poweredChanged);

        m_connman->setTechnologyProperty(wifiTechnology, "Powered", false);
        QVERIFY(powered.wait(EventWait::limitMs));
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(removed.count(), 1);
        // Both rows go in one announcement: the signal's arguments are parent, first and last,
        // here rows 0 to 1.
        QCOMPARE(removed.first().at(1).toInt(), 0);
        QCOMPARE(removed.first().at(2).toInt(), 1);
        QVERIFY(!model->isScanning());

        // Not a boolean: ignored.
        m_connman->setTechnologyProperty(wifiTechnology, "Powered", QStringLiteral("true"));
        // Power is already off, so this adds no signal either. Only the change to true does, which
        // makes the count 2: one for switching off before and one for switching on here.
        m_connman->setTechnologyProperty(wifiTechnology, "Powered", false);
        m_connman->setTechnologyProperty(wifiTechnology, "Powered", true);
        QVERIFY(powered.wait(EventWait::limitMs));
        m_connman->settle();
        QCOMPARE(powered.count(), 2);
        QCOMPARE(paths(*model), (QStringList{officePath, homePath}));
        QVERIFY(model->isScanning());

        // Off with an empty list announces no removal.
        m_connman->removeServices({officePath, homePath});
        TRY_COMPARE(model->rowCount(), 0);
        // Dropping the two services has just filled this spy, so it is emptied before counting
        // what switching off does. Qt's row removal needs a last row not below the first, which an
        // empty list cannot give.
        removed.clear();
        m_connman->setTechnologyProperty(wifiTechnology, "Powered", false);
        QVERIFY(powered.wait(EventWait::limitMs));
        QCOMPARE(removed.count(), 0);
    }

    void servicesChangedKeepsTheRowsInPathOrder()
    {
        m_connman->addService(cafePath, {{"State", "idle"}});
        auto model = startedModel();
        // The paths sort by their middle part: 0a1b, 0c0d, 0e0f. The home network added below
        // therefore belongs between these two, at row 1, and not at the end.
        QCOMPARE(paths(*model), (QStringList{officePath, cafePath}));
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);

        m_connman->addService(homePath, {{"State", "idle"}});
        // The ethernet path is announced along with the new one and must be filtered out, so one
        // insertion is expected for two announced paths.
        m_connman->announceChanged({homePath, ethernetPath});
        QVERIFY(inserted.wait(EventWait::limitMs));
        QCOMPARE(paths(*model), (QStringList{officePath, homePath, cafePath}));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 1);

        m_connman->removeServices({officePath, cafePath});
        TRY_COMPARE(removed.count(), 2);
        // Each row as it stood just before its own removal.
        QCOMPARE(removed.at(0).at(1).toInt(), 0);
        // The cafe was row 2 of three; with the office row already gone it is row 1 when its turn
        // comes.
        QCOMPARE(removed.at(1).at(1).toInt(), 1);
        QCOMPARE(paths(*model), QStringList{homePath});
    }

    void requestScanDropsUnlistedServices()
    {
        m_connman->addService(cafePath, {{"State", "idle"}});
        auto model = startedModel();
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        m_connman->addService(homePath, {{"State", "idle"}});
        // Removed without an announcement, so the model can learn of it only by asking for the
        // services again, which requestScan() has to cause.
        m_connman->removeServices({cafePath}, FakeConnman::Announce::No);
        model->requestScan();
        m_connman->settle();
        QCOMPARE(paths(*model), (QStringList{officePath, homePath}));
        // Each held service is read again and its row reported; the new one's row also when its first
        // answer comes.
        QCOMPARE(changed.count(), 3);
    }

    void absentConnectionManager()
    {
        // The fake has to go before the model is built, so that the model finds no manager from
        // the start.
        m_connman.reset();
        CDBTechnologyModel model;
        model.setName(QStringLiteral("wifi"));
        // There is no signal to wait for when nothing should happen, so a fixed time lets the
        // event loop run the model's start.
        QTest::qWait(50);
        QVERIFY(!model.available());
        QVERIFY(!model.powered());
        QVERIFY(!model.isScanning());
        QCOMPARE(model.rowCount(), 0);
    }
};

TELVARION_TEST(CDBTechnologyModelTest)

#include "CDBTechnologyModelTest.moc"
