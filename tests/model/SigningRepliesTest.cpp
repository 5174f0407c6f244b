/*
 * Checks how the replies about signing, control actions and activity statuses are read from JSON.
 * Each test parses a literal with the object helper, passes it to a fromJson function and compares
 * the whole record. The tests fix how strictly each field treats wrong types, and where an absent
 * key must stay distinct from an empty or null one.
 */
#include "TestRegistry.h"

#include "model/reply/activity/ServerActivityStatusData.h"
#include "model/reply/activity/ServerControlActionData.h"
#include "model/reply/signing/ServerEsiaOidFindStatusResponse.h"
#include "model/reply/signing/ServerSignDocumentsResponse.h"

#include <QJsonDocument>
#include <QTest>

// Lets the whole expected reply be a test column, so that rows compare complete records.
Q_DECLARE_METATYPE(ServerEsiaOidFindStatusResponse)

namespace {

// The anonymous namespace keeps this helper local to the file, so another test file can define one
// of the same name.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class SigningRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsFindStatus_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ServerEsiaOidFindStatusResponse>("expected");

        // The oid arrives as decimal text and is stored as a number, while "stu" is read from
        // beside the result object.
        QTest::newRow("found") << QByteArray(R"({"result":{"oid":"12345","authDate":"d1","regDate":"d2"},"stu":"ok"})")
                               << ServerEsiaOidFindStatusResponse(12345, "d1", "d2", "ok");
        // Without content in the result the whole reply is a default one, so the "ok" next to it
        // is dropped too.
        QTest::newRow("empty result") << QByteArray(R"({"result":{},"stu":"ok"})")
                                      << ServerEsiaOidFindStatusResponse();
        QTest::newRow("no result") << QByteArray("{}") << ServerEsiaOidFindStatusResponse();
        // Only text is converted to an oid; a JSON number gives 0.
        QTest::newRow("oid as number") << QByteArray(R"({"result":{"oid":12345}})")
                                       << ServerEsiaOidFindStatusResponse(0, "", "", "");
        QTest::newRow("stu inside result") << QByteArray(R"({"result":{"oid":"1","stu":"ok"}})")
                                           << ServerEsiaOidFindStatusResponse(1, "", "", "");
    }

    void readsFindStatus()
    {
        QFETCH(QByteArray, json);
        QTEST(ServerEsiaOidFindStatusResponse::fromJson(object(json)), "expected");
    }

    void signReplyKeepsWhetherRequestsWereSent()
    {
        // The list is optional: without the key it stays unset. Both an empty array and a null
        // give a list that is set but empty.
        QVERIFY(!ServerSignDocumentsResponse::fromJson({}).requests);
        QCOMPARE(ServerSignDocumentsResponse::fromJson(object(R"({"requests":[]})")).requests,
                 boost::make_optional(QList<ServerSignRequestStatusData>()));
        QCOMPARE(ServerSignDocumentsResponse::fromJson(object(R"({"requests":null})")).requests,
                 boost::make_optional(QList<ServerSignRequestStatusData>()));
    }

    void readsASignReply()
    {
        // Among the file ids the text "2" is converted, and the unreadable "x" becomes 0 instead
        // of being left out, so positions are kept.
        const ServerSignDocumentsResponse reply = ServerSignDocumentsResponse::fromJson(object(R"({
            "actor_id": 3, "document_file_ids": [1, "2", "x"], "execution_id": "e-1", "id": 9,
            "question_component_id": 4, "status": "completed",
            "requests": [{"id": 1, "status": "signed", "sign_info": "a  b", "esia_oid": "77", "sign_type": "ul"}, 5]
        })"));
        // The sign info is split at each single space, so the two spaces in "a  b" leave an empty
        // piece in the middle.
        const QList<ServerSignRequestStatusData> requests = {
            ServerSignRequestStatusData(1, "signed", {"a", "", "b"}, "77", "ul"),
            ServerSignRequestStatusData(0, "", {""}, "", ""),
        };
        QCOMPARE(reply, ServerSignDocumentsResponse(3, {1, 2, 0}, "e-1", 9, 4, "completed", requests));
        QCOMPARE(ServerSignRequestStatusData::fromJson({}), ServerSignRequestStatusData());
    }

    void readsControlActions()
    {
        const ServerControlActionData missing = ServerControlActionData::fromJson({});
        // An absent date stays invalid, which keeps it apart from a date sent as 0.
        QVERIFY(!missing.beginDate.isValid() && !missing.endDate.isValid());

        // Dates are milliseconds since 1970, and 0 is a real date. The number 42 is not taken as
        // text and leaves an empty string, and the text "true" does not set the flag.
        const ServerControlActionData action = ServerControlActionData::fromJson(object(R"({
            "name": "Visit", "vask_id": 42, "code": "c", "begin_date": 0, "end_date": 1700000000123,
            "is_done": "true", "is_remote": true, "category_name": "cat"
        })"));
        QCOMPARE(action, ServerControlActionData("Visit", "", "c", QDateTime::fromMSecsSinceEpoch(0),
                                                 QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000123)), false,
                                                 true, "cat"));
        // A present null is the start of the epoch, not an invalid date.
        QCOMPARE(ServerControlActionData::fromJson(object(R"({"end_date":null})")).endDate,
                 QDateTime::fromMSecsSinceEpoch(0));
    }

    void readsActivityStatus()
    {
        // The guid is a number here, so it reads as empty text while the other two members are
        // still filled.
        QCOMPARE(ServerActivityStatusData::fromJson(object(R"({"code":"complete","guid":1,"name":"Done"})")),
                 ServerActivityStatusData("complete", "", "Done"));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class defined in a .cpp file has to
// be visible to the code moc generates for it.
TELVARION_TEST(SigningRepliesTest)
#include "SigningRepliesTest.moc"
