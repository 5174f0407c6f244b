/*
 * Checks how the JSON of an activity card becomes a ServerActivityData, and what is left in a
 * field when its key is missing, null, of another type or out of range. One test reads a whole
 * card from a fixture file, while the others pass short inline JSON that varies a few keys at a
 * time. Both ways go through replyObject and then a fromJson; for a card, fromJson also takes the
 * activity type as an argument. The tests share no state, so their order does not matter.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/activities/ServerActivityData.h"

#include <QFile>
#include <QTest>

namespace {

// A fixture that cannot be opened ends the whole test run through qFatal, because this helper
// returns a value and cannot fail a single test the way QVERIFY does.
QJsonObject fixture(const QString &name)
{
    // TEST_DATA_DIR has to be a string literal macro: it is joined with "/" at compile time inside
    // QStringLiteral.
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return replyObject(file.readAll());
}

// Reads an inline card with the activity type 4, the number that
// emptyCardKeepsDefaultsAndTheRequestsType expects back.
ServerActivityData card(const QByteArray &json)
{
    return ServerActivityData::fromJson(replyObject(json), 4);
}

} // namespace

// The slots are run by QTest through the meta object. A slot whose name ends in _data fills the
// table for the slot of the same name without that ending, so the two must be renamed together.
class ActivityCardTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAWholeCard()
    {
        const ServerActivityData activity = ServerActivityData::fromJson(fixture("activity_card.json"), 9);

        QCOMPARE(activity.id, QStringLiteral("a-1"));
        QCOMPARE(activity.vaskId, QStringLiteral("v-1"));
        QCOMPARE(activity.shortNum, QStringLiteral("007"));
        // The number goes with the text above: "007" keeps its zeros in shortNum and counts as 7
        // here.
        QCOMPARE(activity.num, 7);
        QVERIFY(activity.meetingPlanAvailable);
        QCOMPARE(activity.roomId, QStringLiteral("123456789012"));
        QCOMPARE(activity.mediaServerUrl, QStringLiteral("https://media"));
        QCOMPARE(activity.mediaSchedule, 1700000100);
        QCOMPARE(activity.createdAt, Q_INT64_C(1700000000));
        QCOMPARE(activity.updatedAt, Q_INT64_C(1700000050));
        QCOMPARE(activity.erpId, boost::make_optional(QStringLiteral("erp")));
        // Present but empty, which differs from the three optionals on the next line, which hold
        // nothing at all.
        QCOMPARE(activity.reglamentCode, boost::make_optional(QString()));
        QVERIFY(!activity.knmType && !activity.drenForm && !activity.planDate);
        QCOMPARE(activity.beginDate, boost::make_optional(Q_INT64_C(1700000200)));
        // The 9 is the argument given to fromJson above.
        QCOMPARE(activity.activityTypeId, 9);
        QVERIFY(!activity.isDownloadedActivity);
        QVERIFY(activity.allowComplete);
        QCOMPARE(activity.status, ServerActivityStatusData("process", "st-1", "In process"));

        QCOMPARE(activity.subjects,
                 QList<ServerSubjectData>({ServerSubjectData(QStringLiteral("S"), QStringLiteral("77"),
                                                             QStringLiteral("1"), boost::none)}));
        // A failed QCOMPARE leaves the test function, so the indexes below are reached only when
        // both objects exist. The size checks further down do the same for their lists.
        QCOMPARE(activity.objects.size(), 2);
        QCOMPARE(activity.objects[0].geometry->toCoordinate(), QGeoCoordinate(55.7, 37.6));
        QCOMPARE(activity.objects[0].fullAddress, boost::make_optional(QStringLiteral("Street 1")));
        QVERIFY(!activity.objects[1].fullAddress);

        // The top level wraps each person in "person"; the control form does not.
        QCOMPARE(activity.inspectors,
                 QList<ServerInspectorData>({ServerInspectorData("1", "Ivan", "ivan", "lead", "i@x", "+7"),
                                             ServerInspectorData()}));
        // The appeal has its own knmType: it is "planned" here while the one on the card itself
        // was absent above.
        QCOMPARE(activity.appealInfo.knmType, boost::make_optional(QStringLiteral("planned")));
        QCOMPARE(activity.appealInfo.inspectors,
                 QList<ServerInspectorData>({ServerInspectorData("7", "A", "", "", "", "")}));

        QCOMPARE(activity.documents.size(), 1);
        // The second expected file is a default one: an entry without usable values still keeps
        // its place in the list. The inspectors above and the media files below follow the same
        // rule.
        QCOMPARE(activity.documents[0].files,
                 QList<ServerActivityFileData>({ServerActivityFileData("f1", "pdf", "act.pdf"),
                                                ServerActivityFileData()}));

        QCOMPARE(activity.mediaFiles,
                 QList<ServerMediaFileData>({ServerMediaFileData("rec", 15, 90, 1, "https://srt", "video",
                                                                 "https://v", true, false, boost::none),
                                             ServerMediaFileData("", 0, 0, 0, "", "log", "", false, false,
                                                                 boost::none)}));

        QCOMPARE(activity.controlActions.size(), 1);
        QCOMPARE(activity.controlActions[0].vaskId, QStringLiteral("ca-1"));
        // Zero milliseconds is a valid date, the start of 1970 in UTC, and so differs from a
        // default QDateTime, which is invalid.
        QCOMPARE(activity.controlActions[0].beginDate, QDateTime::fromMSecsSinceEpoch(0));

        QCOMPARE(activity.controlCheckLists.size(), 1);
        const ServerControlCheckListsObject &lists = activity.controlCheckLists[0];
        QCOMPARE(lists.object.title, boost::make_optional(QStringLiteral("Obj")));
        QVERIFY(!lists.object.geometry);
        QCOMPARE(lists.subject, ServerCheckListSubjectData(QStringLiteral("Subj"), boost::none));
        // Both entries must equal what fromJson gives for an empty object, so the comparison does
        // not depend on how a default-constructed entry looks.
        QCOMPARE(lists.checkLists, QList<ServerVaskReserveData>({ServerVaskReserveData::fromJson({}),
                                                                 ServerVaskReserveData::fromJson({})}));
    }

    void readsFlatValues_data()
    {
        // The values of each row must follow the order and the types of these columns. That is why
        // the times are written with Q_INT64_C: a plain 0 would be an int and would not match the
        // qint64 column.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("shortNum");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("mediaSchedule");
        QTest::addColumn<QString>("roomId");
        QTest::addColumn<qint64>("createdAt");

        QTest::newRow("leading zero") << QByteArray(R"({"short_num":"007"})") << "007" << 7 << 0 << "" << Q_INT64_C(0);
        // The whole text has to be a number: "12a" gives 0, not 12.
        QTest::newRow("letters") << QByteArray(R"({"short_num":"12a"})") << "12a" << 0 << 0 << "" << Q_INT64_C(0);
        // A JSON number is not converted to text here, so shortNum stays empty and num stays 0.
        QTest::newRow("number as short_num") << QByteArray(R"({"short_num":12})") << "" << 0 << 0 << ""
                                             << Q_INT64_C(0);
        // 99999999999 is above the int maximum of 2147483647. The text is kept, and num falls back
        // to 0 instead of being cut to the limit.
        QTest::newRow("beyond int") << QByteArray(R"({"short_num":"99999999999"})") << "99999999999" << 0 << 0
                                    << "" << Q_INT64_C(0);
        // A start time of 5.5 gives 0; it is neither rounded nor cut to 5.
        QTest::newRow("fractional start") << QByteArray(R"({"media_connection_data":{"schedule":{"start_time":5.5}}})")
                                          << "" << 0 << 0 << "" << Q_INT64_C(0);
        QTest::newRow("null connection") << QByteArray(R"({"media_connection_data":null})") << "" << 0 << 0 << ""
                                         << Q_INT64_C(0);
        QTest::newRow("text room id") << QByteArray(R"({"media_connection_data":{"room":{"id":"r-1"}}})") << ""
                                      << 0 << 0 << "r-1" << Q_INT64_C(0);
        // Unlike short_num, a room id given as a number does become text, with its fraction kept:
        // 1.5 gives "1.5".
        QTest::newRow("fractional room id") << QByteArray(R"({"media_connection_data":{"room":{"id":1.5}}})")
                                            << "" << 0 << 0 << "1.5" << Q_INT64_C(0);
        QTest::newRow("time as text") << QByteArray(R"({"created_at":"1700000000"})") << "" << 0 << 0 << ""
                                      << Q_INT64_C(1700000000);
        // 1e19 is above the qint64 maximum of about 9.2e18, so the time becomes 0.
        QTest::newRow("time beyond 64 bits") << QByteArray(R"({"created_at":1e19})") << "" << 0 << 0 << ""
                                             << Q_INT64_C(0);
    }

    void readsFlatValues()
    {
        QFETCH(QByteArray, json);
        const ServerActivityData activity = card(json);
        // QTEST fetches the expected value from the named column itself, so only the input needs a
        // QFETCH.
        QTEST(activity.shortNum, "shortNum");
        QTEST(activity.num, "num");
        QTEST(activity.mediaSchedule, "mediaSchedule");
        QTEST(activity.roomId, "roomId");
        QTEST(activity.createdAt, "createdAt");
    }

    void optionalValuesAreAbsentOnlyWithoutTheirKey()
    {
        const ServerActivityData missing = card("{}");
        QVERIFY(!missing.erpId && !missing.beginDate);

        // A null counts as present: the text becomes an empty string and the time 0, where the
        // missing keys above left both optionals unset.
        const ServerActivityData nulls = card(R"({"erp_id":null,"begin_date":null})");
        QCOMPARE(nulls.erpId, boost::make_optional(QString()));
        QCOMPARE(nulls.beginDate, boost::make_optional(Q_INT64_C(0)));

        QCOMPARE(card(R"({"begin_date":"1700000000"})").beginDate, boost::make_optional(Q_INT64_C(1700000000)));
    }

    void emptyCardKeepsDefaultsAndTheRequestsType()
    {
        // Neither key has the expected shape: status is a text instead of an object, and data
        // holds just a numeric id. Both leave the defaults in place.
        const ServerActivityData activity = card(R"({"data":{"id":1},"status":"done"})");
        QCOMPARE(activity.activityTypeId, 4);
        QCOMPARE(activity.status, ServerActivityStatusData());
        QVERIFY(activity.mediaFiles.isEmpty());
        QCOMPARE(activity.appealInfo, ServerAppealInfoData());
        // Comparing with a default activity that differs only in its type also covers the fields
        // not checked one by one above.
        ServerActivityData expected;
        expected.activityTypeId = 4;
        QCOMPARE(activity, expected);
    }

    // The same JSON goes through both readers. They disagree on a missing key and on null, in
    // opposite directions, and agree on a number, so one reader cannot stand in for the other.
    void geometryPresenceDiffersBetweenObjectAndCheckListReference_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("objectHasGeometry");
        QTest::addColumn<bool>("referenceHasGeometry");

        QTest::newRow("key missing") << QByteArray("{}") << true << false;
        QTest::newRow("null") << QByteArray(R"({"geometry":null})") << false << true;
        QTest::newRow("a number") << QByteArray(R"({"geometry":5})") << true << true;
    }

    void geometryPresenceDiffersBetweenObjectAndCheckListReference()
    {
        QFETCH(QByteArray, json);
        const ServerObjectData object = ServerObjectData::fromJson(replyObject(json));
        const ServerCheckListObjectData reference = ServerCheckListObjectData::fromJson(replyObject(json));
        // The explicit bool turns the optional into the type of the column, which QTEST needs for
        // its comparison.
        QTEST(bool(object.geometry), "objectHasGeometry");
        QTEST(bool(reference.geometry), "referenceHasGeometry");
        // A present geometry read from anything but an object is empty and gives no position.
        if (object.geometry) {
            QCOMPARE(*object.geometry, ServerGeometryData());
            QVERIFY(!object.geometry->toCoordinate().isValid());
        }
        if (reference.geometry)
            QCOMPARE(*reference.geometry, ServerGeometryData());
    }

    void subjectTextsArePresentUnlessMissing()
    {
        // The null name is present as an empty text, while the three values without a key stay
        // absent.
        QCOMPARE(ServerSubjectData::fromJson(replyObject(R"({"subject_name":null})")),
                 ServerSubjectData(QString(), boost::none, boost::none, boost::none));
        QCOMPARE(ServerSubjectData::fromJson({}), ServerSubjectData());
    }
};

// The class is declared in a .cpp file, so its .moc has to be included here to supply the meta
// object code that Q_OBJECT asks for.
TELVARION_TEST(ActivityCardTest)
#include "ActivityCardTest.moc"
