/*
 * Checks the list model of storage volumes against whatever is mounted on the machine running the
 * tests. Since the contents differ from one machine to the next, the tests pin the shape instead:
 * role numbers and names, devices without repeats, what lies outside the table, and the reset on
 * refresh. At least one volume has to be present.
 */
#include "TestRegistry.h"

#include "device/StorageInfoModel.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Reaches rows that the model's own index() refuses.
struct ProbedModel : StorageInfoModel
{
    // createIndex() does no range check, so data() itself has to refuse the row.
    QModelIndex rowIndex(int row) const { return createIndex(row, 0); }
};

} // namespace

class StorageInfoModelTest : public QObject
{
    Q_OBJECT

private slots:
    void roleNames()
    {
        // Qt::UserRole is 256, so the roles run from 257 to 268 without a gap.
        const QHash<int, QByteArray> expected{
            {257, "blockSize"}, {258, "bytesAvailable"}, {259, "bytesFree"}, {260, "bytesTotal"},
            {261, "device"},    {262, "displayName"},    {263, "fileSystemType"}, {264, "isReadOnly"},
            {265, "isReady"},   {266, "isRoot"},         {267, "name"},      {268, "rootPath"},
        };
        QCOMPARE(StorageInfoModel().roleNames(), expected);
    }

    void eachDeviceOnceAndNoTmpfs()
    {
        StorageInfoModel model;
        QVERIFY(model.rowCount() > 0);
        QSet<QByteArray> devices;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QByteArray device = model.data(model.index(row), StorageInfoModel::DeviceRole).toByteArray();
            QVERIFY(device != "tmpfs");
            QVERIFY2(!devices.contains(device), device.constData());
            devices.insert(device);
            QVERIFY(!model.data(model.index(row), StorageInfoModel::RootPathRole).toString().isEmpty());
        }
        // A flat list: a row has no children.
        QCOMPARE(model.rowCount(model.index(0)), 0);
    }

    void outsideTheTableIsInvalid()
    {
        ProbedModel model;
        QVERIFY(model.data(model.index(0), StorageInfoModel::NameRole).isValid());
        // 256 lies just below the first role, and the next check uses 269, just above the last.
        QVERIFY(!model.data(model.index(0), Qt::UserRole).isValid());
        QVERIFY(!model.data(model.index(0), StorageInfoModel::RootPathRole + 1).isValid());
        QVERIFY(!model.data(model.rowIndex(-1), StorageInfoModel::NameRole).isValid());
        // The row count is the first row past the end.
        QVERIFY(!model.data(model.rowIndex(model.rowCount()), StorageInfoModel::NameRole).isValid());
    }

    void refreshResetsTheModel()
    {
        StorageInfoModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.refresh();
        QCOMPARE(resets.count(), 1);
    }
};

TELVARION_TEST(StorageInfoModelTest)
#include "StorageInfoModelTest.moc"
