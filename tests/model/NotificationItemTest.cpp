/*
 * Checks how a notification item derives its flags from its group name and its dimensions, and how
 * two predicates classify it by its ids. Each test slot is paired with a slot of the same name
 * ending in _data, and Qt Test runs the test once per table row. QFETCH and QTEST find columns by
 * their text names, so a renamed or retyped column must change in both slots. The flag tests first
 * put wrong values into the item and then call resolveFlags, while the target tests only set
 * fields and ask.
 */
#include "TestRegistry.h"

#include "model/tasks/notifications/NotificationItem.h"

#include <QTest>

// Makes the element type known to the meta-type system, which the QList<DimensionItem> test column
// relies on.
Q_DECLARE_METATYPE(DimensionItem)

namespace {

// Only the name and the value vary between rows. The numbers and the type word are fixed filler,
// so a differing result can come only from those two texts.
DimensionItem dimension(const QString &name, const QString &value)
{
    return DimensionItem(1, 2, name, QStringLiteral("string"), 3, value, 4);
}

// The flags are looked up by these dimension names: the first one feeds activityKind, the second
// one isVks.
const QString activityKindName = QStringLiteral("Тип мероприятия");
const QString conferenceName = QStringLiteral("ВКС");

} // namespace

class NotificationItemTest : public QObject
{
    Q_OBJECT

private slots:
    void groupFlags_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("createVcs");
        QTest::addColumn<bool>("rescheduling");
        QTest::addColumn<bool>("remember");

        // The whole group name must match for this flag, letter case included, so neither a longer
        // name nor "Create_VCS" sets it.
        QTest::newRow("create_vcs alone") << "create_vcs" << true << false << false;
        QTest::newRow("longer than create_vcs") << "create_vcs_later" << false << false << false;
        QTest::newRow("other case") << "Create_VCS" << false << false << false;
        QTest::newRow("rescheduling") << "event_rescheduling" << false << true << false;
        // Both words occur in this name, yet only one flag may be set, so rescheduling has to be
        // tested before remember.
        QTest::newRow("rescheduling wins over remember")
            << "remember_rescheduling" << false << true << false;
        QTest::newRow("remember") << "event_remember" << false << false << true;
        QTest::newRow("capital remember") << "Remember" << false << false << false;
        QTest::newRow("empty") << "" << false << false << false;
    }

    void groupFlags()
    {
        QFETCH(QString, group);
        NotificationItem item;
        item.notificationGroupName = group;
        // Flags left over from an earlier resolution must not survive.
        item.isCreateVcs = item.isRescheduling = item.isRemember = true;
        item.resolveFlags();
        QTEST(item.isCreateVcs, "createVcs");
        QTEST(item.isRescheduling, "rescheduling");
        QTEST(item.isRemember, "remember");
    }

    void dimensionFlags_data()
    {
        QTest::addColumn<QList<DimensionItem>>("dimensions");
        QTest::addColumn<int>("activityKind");
        QTest::addColumn<bool>("vks");

        QTest::newRow("none") << QList<DimensionItem>() << 0 << false;
        // The kinds map to numbers: КНМ is 1, ПМ is 2, ОС is 3, and 0 stands for no kind or an
        // unknown one. The match is case-sensitive.
        QTest::newRow("ПМ") << QList<DimensionItem>{dimension(activityKindName, "ПМ")} << 2 << false;
        QTest::newRow("lower-case пм is unknown")
            << QList<DimensionItem>{dimension(activityKindName, "пм")} << 0 << false;
        QTest::newRow("last kind wins")
            << QList<DimensionItem>{dimension(activityKindName, "КНМ"),
                                    dimension(activityKindName, "ОС")}
            << 3 << false;
        // Unlike the kind, the yes-word is accepted in different letter cases: "ДА" here and "да"
        // in the last row both give true.
        QTest::newRow("ВКС ДА") << QList<DimensionItem>{dimension(conferenceName, "ДА")} << 0 << true;
        // The last dimension of that name decides: "Да" sets the flag and the following "Нет"
        // clears it again.
        QTest::newRow("later ВКС clears")
            << QList<DimensionItem>{dimension(conferenceName, "Да"), dimension(conferenceName, "Нет")}
            << 0 << false;
        QTest::newRow("both kinds")
            << QList<DimensionItem>{dimension(conferenceName, "да"), dimension(activityKindName, "КНМ"),
                                    dimension("Другое", "Да")}
            << 1 << true;
    }

    void dimensionFlags()
    {
        QFETCH(QList<DimensionItem>, dimensions);
        NotificationItem item;
        item.dimensions = dimensions;
        // No row expects 9, so the rows without a known kind pass only if resolveFlags resets the
        // field to 0 before it looks at the dimensions. The true below does the same for isVks.
        item.activityKind = 9;
        item.isVks = true;
        item.resolveFlags();
        QTEST(item.activityKind, "activityKind");
        QTEST(item.isVks, "vks");
    }

    void pushTargets_data()
    {
        QTest::addColumn<QString>("appealId");
        QTest::addColumn<int>("activityTypeId");
        QTest::addColumn<QString>("noticeKey");
        QTest::addColumn<QString>("submissionId");
        QTest::addColumn<bool>("activity");
        QTest::addColumn<bool>("notice");

        // Type id 0 counts as present and -1 as absent, so a plain test for non-zero would fail
        // this row. An appeal id is needed as well.
        QTest::newRow("activity") << "a1" << 0 << "" << "" << true << false;
        QTest::newRow("no appeal") << "" << 5 << "" << "" << false << false;
        QTest::newRow("no activity type") << "a1" << -1 << "" << "" << false << false;
        // A notice needs both the key and the submission id; the next row has the key alone and is
        // rejected.
        QTest::newRow("notice") << "" << -1 << "k" << "s" << false << true;
        QTest::newRow("notice without submission") << "" << -1 << "k" << "" << false << false;
    }

    void pushTargets()
    {
        NotificationItem item;
        QFETCH(QString, appealId);
        QFETCH(int, activityTypeId);
        QFETCH(QString, noticeKey);
        QFETCH(QString, submissionId);
        item.appealId = appealId;
        item.activityTypeId = activityTypeId;
        item.noticeKey = noticeKey;
        item.submissionId = submissionId;
        QTEST(item.isActivityNotification(), "activity");
        QTEST(item.isNoticeNotification(), "notice");
    }
};

TELVARION_TEST(NotificationItemTest)
#include "NotificationItemTest.moc"
