/*
 * Reads injunctions, violations and their documents from JSON replies and pins down how odd input
 * is treated. The status tests follow a word to its enum value, on to the text shown for it, and
 * through a whole violation reply. Several tests separate a member that is missing from one that
 * is null, since the two give different optionals, and the rule is not the same for the
 * injunction's fix date as for the document's members. The last test fixes which members count
 * when documents are compared.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "api/injunctions/ViolationStatus.h"

#include <QTest>

// Lets the enum serve as a column of the status table.
Q_DECLARE_METATYPE(ViolationStatus)

class InjunctionRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void statuses_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<ViolationStatus>("status");
        QTest::addColumn<QString>("text");

        QTest::newRow("fixed") << "fixed" << ViolationStatus::Fixed << "Устранено";
        QTest::newRow("appealed") << "successfully_appealed" << ViolationStatus::SuccessfullyAppealed
                                  << "Успешно обжаловано";
        QTest::newRow("awaiting") << "awaiting_evaluation" << ViolationStatus::AwaitingEvaluation << "Ожидает оценки";
        // Two statuses may share one text, so the text cannot be used to find the status again.
        QTest::newRow("not fixed again reads like not fixed")
            << "not_fixed_again" << ViolationStatus::NotFixedAgain << "К устранению";
        // Words are matched exactly; a capital letter is enough to make the status undetermined.
        QTest::newRow("case matters") << "Fixed" << ViolationStatus::Undetermined << "Статус не определен";
        QTest::newRow("empty") << "" << ViolationStatus::Undetermined << "Статус не определен";
    }

    void statuses()
    {
        QFETCH(QString, word);
        QFETCH(ViolationStatus, status);
        QFETCH(QString, text);
        QCOMPARE(violationStatusFromString(word), status);
        // The text is looked up by number, which is why numbers outside the enum can be passed
        // too, as the next test does.
        QCOMPARE(violationStatusText(int(status)), text);
        // The word is also read as part of a reply, so the violation must use the same mapping as
        // the direct call above.
        QCOMPARE(ServerViolationData::fromJson(replyObject(QStringLiteral(R"({"status":"%1"})").arg(word).toUtf8())).status,
                 status);
    }

    void statusOutsideTheTableHasNoText()
    {
        // A number outside the table gives a null text, not the text for an undetermined status.
        QCOMPARE(violationStatusText(6), QString());
        QCOMPARE(violationStatusText(-1), QString());
    }

    void violation()
    {
        // The lists mix valid members with unknown, repeated and wrongly typed ones, to show which
        // are dropped and which are kept.
        const ServerViolationData violation = ServerViolationData::fromJson(replyObject(
            R"({"id":17,"injunction_id":"i1","index_number":2,"planned_fix_date":"2024-06-01T10:00:00Z",)"
            R"("fix_methods":["video","x","document","video","Photo"],)"
            R"("previous_injunctions":[{"id":3,"issue_date":"2023-01-05"}],"documents":[{"id":"d"},5]})"));
        // The numeric id 17 becomes the text "17". The injunction id gets no such conversion: the
        // number 5 below reads as empty.
        QCOMPARE(violation.id, QStringLiteral("17"));
        QCOMPARE(violation.injunctionId, QStringLiteral("i1"));
        QCOMPARE(violation.indexNumber, 2);
        // Of five entries two remain, in order of first appearance: "x" and the capitalised
        // "Photo" are dropped, and so is the second "video".
        QCOMPARE(violation.fixMethods, QStringList({QStringLiteral("video"), QStringLiteral("document")}));
        // Only the date is kept; the time part of the text is ignored.
        QCOMPARE(violation.plannedFixDate, QDate(2024, 6, 1));
        QCOMPARE(violation.previousInjunctions.size(), 1);
        QCOMPARE(violation.previousInjunctions.at(0).id, QStringLiteral("3"));
        QCOMPARE(violation.previousInjunctions.at(0).issueDate, QDate(2023, 1, 5));
        // The stray 5 in the array still yields a document, so the count matches the array, unlike
        // the filtered fix methods.
        QCOMPARE(violation.documents.size(), 2);
        QCOMPARE(violation.status, ViolationStatus::Undetermined);

        const ServerViolationData wrongOrder =
            ServerViolationData::fromJson(replyObject(R"({"planned_fix_date":"01.06.2024","injunction_id":5})"));
        // A date written day first is not recognised and leaves an invalid date.
        QVERIFY(!wrongOrder.plannedFixDate.isValid());
        QCOMPARE(wrongOrder.injunctionId, QString());
    }

    void injunctionFixDate_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QDate>("date");

        // Three states have to be told apart: missing leaves the optional unset, null sets it to
        // an invalid date, and a text sets it to the date read.
        QTest::newRow("absent") << QByteArray("{}") << false << QDate();
        QTest::newRow("null") << QByteArray(R"({"actual_fix_date":null})") << true << QDate();
        QTest::newRow("date") << QByteArray(R"({"actual_fix_date":"2024-02-03"})") << true << QDate(2024, 2, 3);
    }

    void injunctionFixDate()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, set);
        QFETCH(QDate, date);
        const ServerInjunctionData injunction = ServerInjunctionData::fromJson(replyObject(json));
        QCOMPARE(bool(injunction.actualFixDate), set);
        // An unset optional must not be dereferenced, so the date is compared only in the rows
        // that set it.
        if (set)
            QCOMPARE(*injunction.actualFixDate, date);
    }

    void injunction()
    {
        const ServerInjunctionData injunction = ServerInjunctionData::fromJson(replyObject(
            R"({"id":"42","status":"active","issue_date":"2024-01-10","is_viewed":true,"total_violations_count":3,)"
            R"("not_fixed_violations_count":2.5,"have_fixed_violation":1,"inn":"7700"})"));
        QCOMPARE(injunction.id, QStringLiteral("42"));
        QCOMPARE(injunction.status, QStringLiteral("active"));
        QCOMPARE(injunction.issueDate, QDate(2024, 1, 10));
        QVERIFY(injunction.isViewed);
        QCOMPARE(injunction.totalViolationsCount, 3);
        // A count of 2.5 is no whole number and becomes 0; it is not rounded to 2 or 3.
        QCOMPARE(injunction.notFixedViolationsCount, 0);
        // The number 1 does not count as true; only a JSON boolean does.
        QVERIFY(!injunction.haveFixedViolation);
        QCOMPARE(injunction.inn, QStringLiteral("7700"));
    }

    void documentOptionals()
    {
        const ServerViolationDocumentData absent = ServerViolationDocumentData::fromJson(replyObject("{}"));
        // Missing members give optionals that are set to an empty value, the reverse of the
        // injunction's fix date. Coordinates are the exception and stay unset.
        QVERIFY(absent.author && absent.author->isEmpty());
        QVERIFY(absent.file);
        QCOMPARE(absent.file->byteSize, 0);
        QVERIFY(!absent.coordinates);
        QVERIFY(absent.sentAt && !absent.sentAt->isValid());

        const ServerViolationDocumentData nulls = ServerViolationDocumentData::fromJson(
            replyObject(R"({"author":null,"file":null,"coordinates":null,"sent_at":null,"erknm_id":null})"));
        // An explicit null unsets the optional, so a caller can tell it from a member that was not
        // sent.
        QVERIFY(!nulls.author);
        QVERIFY(!nulls.file);
        QVERIFY(!nulls.sentAt);
        QVERIFY(!nulls.erknmId);

        const ServerViolationDocumentData full = ServerViolationDocumentData::fromJson(replyObject(
            R"({"id":9,"created_at":"2024-05-01T08:30:00Z","file":{"byte_size":10,"filename":"a.jpg"},)"
            R"("coordinates":{"type":"Point","coordinates":[37.6,55.7]},"coordinates_fake":1,"can_be_deleted":true})"));
        QCOMPARE(full.id, QStringLiteral("9"));
        // The trailing Z makes this a UTC time; reading it as local time would shift the moment.
        QCOMPARE(full.createdAt, QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC));
        QCOMPARE(full.file->filename, QStringLiteral("a.jpg"));
        QVERIFY(full.coordinates);
        QCOMPARE(full.coordinates->type, QStringLiteral("Point"));
        QVERIFY(full.canBeDeleted);
        // Coordinates must be an object; a bare array leaves the optional unset, as a missing
        // member does.
        QVERIFY(!ServerViolationDocumentData::fromJson(replyObject(R"({"coordinates":[1,2]})")).coordinates);
    }

    void documentEquality_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("equal");

        // Equality ignores the file and the creation time, so it cannot be used to notice that
        // either has changed.
        QTest::newRow("file and time do not count")
            << QByteArray(R"({"id":"d","file":{"byte_size":1},"created_at":"2024-05-01T08:30:00Z"})")
            << QByteArray(R"({"id":"d","file":{"byte_size":2}})") << true;
        // Null gives an unset optional and "" a set, empty one, and those two are not equal.
        QTest::newRow("erknm id null against empty")
            << QByteArray(R"({"id":"d","erknm_id":null})") << QByteArray(R"({"id":"d","erknm_id":""})") << false;
        QTest::newRow("description") << QByteArray(R"({"description":"a"})") << QByteArray(R"({"description":"b"})")
                                     << false;
    }

    void documentEquality()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(bool, equal);
        QCOMPARE(ServerViolationDocumentData::fromJson(replyObject(first))
                     == ServerViolationDocumentData::fromJson(replyObject(second)),
                 equal);
    }
};

TELVARION_TEST(InjunctionRepliesTest)
#include "InjunctionRepliesTest.moc"
