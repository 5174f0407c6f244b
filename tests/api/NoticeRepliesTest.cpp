/*
 * Decodes small JSON replies and compares the resulting notice, form and submission records with
 * expected values. Qt Test runs each slot once per row of the table built by the slot of the same
 * name ending in _data, and QFETCH and QTEST find the columns by their text names. The tables
 * concentrate on missing keys, mistyped values and extreme times, because decoding answers these
 * with defaults instead of an error.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/notices/ServerFormData.h"
#include "api/notices/ServerNoticeData.h"
#include "api/notices/ServerSubmissionData.h"

#include <QTest>

// QTest::addColumn and QFETCH carry values through the meta-type system, so a record type needs
// this declaration before it can be a column.
Q_DECLARE_METATYPE(ServerNoticeData)
Q_DECLARE_METATYPE(ServerFormData)

class NoticeRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void noticesAndForms_data()
    {
        // One JSON feeds both decoders, so a row also shows where the two differ on the same
        // input.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<ServerNoticeData>("notice");
        QTest::addColumn<ServerFormData>("form");

        QTest::newRow("texts") << QByteArray(R"({"id":"n1","name":"Уведомление","key":"K"})")
                               << ServerNoticeData(QStringLiteral("n1"), QStringLiteral("Уведомление"),
                                                   QStringLiteral("K"))
                               << ServerFormData(QStringLiteral("n1"), QStringLiteral("Уведомление"));
        // Only the ids, and the form's name, take a number as its text.
        QTest::newRow("numbers") << QByteArray(R"({"id":12,"name":5,"key":3})")
                                 << ServerNoticeData(QStringLiteral("12"), QString(), QString())
                                 << ServerFormData(QStringLiteral("12"), QStringLiteral("5"));
        // An object without keys must give the same record as the default constructor.
        QTest::newRow("empty") << QByteArray("{}") << ServerNoticeData() << ServerFormData();
    }

    void noticesAndForms()
    {
        QFETCH(QByteArray, json);
        QTEST(ServerNoticeData::fromJson(replyObject(json)), "notice");
        QTEST(ServerFormData::fromJson(replyObject(json)), "form");
    }

    void submissionTimes_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("expected");

        // The factor is 64-bit: 1714546800 * 1000 = 1714546800000 does not fit 32 bits.
        const QDateTime sent = QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1714546800) * 1000);
        QTest::newRow("seconds") << QByteArray("1714546800") << sent;
        QTest::newRow("seconds as text") << QByteArray("\"1714546800\"") << sent;
        QTest::newRow("null") << QByteArray("null") << QDateTime();
        // Text that is no number gives the epoch, whereas null gives an invalid time. The two
        // outcomes must stay distinct.
        QTest::newRow("other text") << QByteArray("\"вчера\"") << QDateTime::fromMSecsSinceEpoch(0);
        QTest::newRow("object") << QByteArray("{}") << QDateTime::fromMSecsSinceEpoch(0);
        QTest::newRow("beyond any date") << QByteArray("1e300") << QDateTime::fromMSecsSinceEpoch(0);
        // 1e17 still fits 64 bits as seconds, but 1e17 * 1000 = 1e20 exceeds the limit of about
        // 9.2e18. The result is an invalid time, unlike the epoch expected for 1e300.
        QTest::newRow("too far for milliseconds") << QByteArray("1e17") << QDateTime();
    }

    void submissionTimes()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, expected);
        const ServerSubmissionData submission =
            ServerSubmissionData::fromJson(replyObject("{\"sent_at\":" + value + "}"));
        QCOMPARE(submission.sentAt, expected);
        // QDateTime equality compares the moment and not the time spec, so local time has to be
        // checked separately.
        if (expected.isValid())
            QCOMPARE(submission.sentAt.timeSpec(), Qt::LocalTime);
        // The reply has no refusal time, and a missing time stays invalid instead of becoming the
        // epoch.
        QVERIFY(!submission.refusedAt.isValid());
    }

    void submission()
    {
        // The adjacent raw strings join into one JSON text. Its last dimension is the number 4,
        // which is kept as a default entry, so the list has three elements.
        const ServerSubmissionData submission = ServerSubmissionData::fromJson(replyObject(
            R"({"id":"s1","number":"№ 7","actor_id":9,"status":"sent","notice_name":"Уведомление",)"
            R"("form_name":"Форма","dimensions":[{"name":"ИНН","value":"7700"},{"name":"Адрес"},4]})"));
        QCOMPARE(submission.id, QStringLiteral("s1"));
        QCOMPARE(submission.number, QStringLiteral("№ 7"));
        QCOMPARE(submission.actorId, 9);
        QCOMPARE(submission.considerationStatus, QStringLiteral("sent"));
        QCOMPARE(submission.noticeName, QStringLiteral("Уведомление"));
        QCOMPARE(submission.formName, QStringLiteral("Форма"));
        QCOMPARE(submission.dimensions,
                 QList<ServerSubmissionDimensionData>({{QStringLiteral("ИНН"), QStringLiteral("7700")},
                                                       {QStringLiteral("Адрес"), QString()},
                                                       {}}));

        // Types are strict here: a numeric id gives empty text and actor_id "9" gives 0, although
        // notices accept a number as id.
        const ServerSubmissionData numbers =
            ServerSubmissionData::fromJson(replyObject(R"({"id":5,"actor_id":"9","status":"new"})"));
        QCOMPARE(numbers.id, QString());
        QCOMPARE(numbers.actorId, 0);
        QCOMPARE(numbers.considerationStatus, numbers.status);
        QVERIFY(numbers.dimensions.isEmpty());
    }
};

TELVARION_TEST(NoticeRepliesTest)
#include "NoticeRepliesTest.moc"
