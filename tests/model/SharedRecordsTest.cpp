/*
 * Gathers short checks of small records that do not depend on one another: an answer reply, an
 * event, a paper template, a rejection reason, a file entry made from a URL, and a profile. Each
 * test builds or parses its own record and shares no state with the others. Several compare exact
 * output text, so a change of spacing or key names in the records shows up here.
 */
#include "TestRegistry.h"

#include "model/account/ProfileData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "model/tasks/notifications/EventItem.h"
#include "model/tasks/documents/PaperTemplateItem.h"
#include "model/tasks/RejectionReasonItem.h"
#include "model/tasks/documents/TaskFileEntry.h"

#include <QJsonDocument>
#include <QTest>

class SharedRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void answerResponseSuccess_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");

        // Only the JSON boolean true means success; the number 1 and the text "true" do not count.
        QTest::newRow("true") << QByteArray(R"({"success":true})") << true;
        // Success depends on its own key alone, so a list of errors beside it does not turn it
        // into a failure.
        QTest::newRow("further keys") << QByteArray(R"({"success":true,"errors":["x"]})") << true;
        QTest::newRow("false") << QByteArray(R"({"success":false})") << false;
        QTest::newRow("empty") << QByteArray("{}") << false;
        QTest::newRow("number 1") << QByteArray(R"({"success":1})") << false;
        QTest::newRow("text true") << QByteArray(R"({"success":"true"})") << false;
        QTest::newRow("null") << QByteArray(R"({"success":null})") << false;
    }

    void answerResponseSuccess()
    {
        QFETCH(QByteArray, reply);
        QTEST(ServerAnswerResponseData::fromJson(QJsonDocument::fromJson(reply).object()).isSuccess(),
              "success");
    }

    void eventKindsAndPlanning()
    {
        EventItem event;
        event.type = QStringLiteral("execution");
        QVERIFY(event.isExecution() && !event.isHoliday());
        // The kind words are case-sensitive, so "Holiday" is neither kind.
        event.type = QStringLiteral("Holiday");
        QVERIFY(!event.isExecution() && !event.isHoliday());
        event.type = QStringLiteral("holiday");
        QVERIFY(event.isHoliday());

        // A start time alone does not make an event planned, and a finish time of 0 counts as not
        // set. Only with 1000 and 2000 is it planned.
        event.plannedStartTime = 1000;
        QVERIFY(!event.isPlanned());
        event.plannedFinishTime = 0;
        QVERIFY(!event.isPlanned());
        event.plannedFinishTime = 2000;
        QVERIFY(event.isPlanned());
    }

    void paperTemplateJson()
    {
        // A size of 5000000000 does not fit 32 bits and must be written with all its digits. The
        // last argument appears in neither JSON form.
        const PaperTemplateItem paper(4, QStringLiteral("files/t.docx"), 5000000000LL, false);
        // QJsonObject writes its keys in sorted order, which is what makes a comparison of bytes
        // dependable.
        QCOMPARE(QJsonDocument(paper.toJson()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"id":4,"size":5000000000,"url":"files/t.docx"})"));
        QCOMPARE(QJsonDocument(paper.toShortJson()).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"id":4,"url":"files/t.docx"})"));
    }

    void rejectionReasonText()
    {
        const RejectionReasonItem reason(3, QStringLiteral("Нет доступа"), 1, true);
        // This looks like JSON but is not: the keys have no quotes. The indentation, the line
        // order and the final newline are all part of the expected text.
        QCOMPARE(reason.toString(), QStringLiteral("{\n"
                                                   "    id: 3,\n"
                                                   "    name: \"Нет доступа\",\n"
                                                   "    position: 1,\n"
                                                   "    commentRequired: true\n"
                                                   "}\n"));
    }

    void taskFileFromUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QString>("suffix");

        // The query is removed before the name is split, otherwise the dot in "token=a.b" would be
        // taken for the suffix. The name is then unescaped, %20 to a space, and split at its last
        // dot, which leaves "act 12.final" and "pdf".
        QTest::newRow("escaped, query")
            << "https://h/files/act%2012.final.pdf?token=a.b" << "act 12.final" << "pdf";
        QTest::newRow("no dot") << "https://h/files/README" << "README" << "";
        // The fragment after # is dropped like a query, so the suffix is "mp4" and not "mp4#t=5".
        QTest::newRow("fragment") << "https://h/v.mp4#t=5" << "v" << "mp4";
        QTest::newRow("empty") << "" << "" << "";
    }

    void taskFileFromUrl()
    {
        QFETCH(QString, url);
        // The leading :: is required. Inside the class the name means the test slot, which hides
        // the free function and takes no argument.
        const TaskFileEntry entry = ::taskFileFromUrl(url);
        // The URL is stored as given, still escaped and with its query; only the name parts are
        // decoded.
        QCOMPARE(entry.url, url);
        QTEST(entry.baseName, "baseName");
        QTEST(entry.suffix, "suffix");
        QCOMPARE(entry.count, 0);
    }

    void profileDefaultsAndOptionals()
    {
        const ProfileData profile;
        // These members are optional and start unset, which differs from the plain numbers below
        // that start at 0.
        QVERIFY(!profile.company && !profile.companyId && !profile.subject && !profile.subjectId);
        QCOMPARE(profile.lastSignInAt, 0);
        QCOMPARE(profile.roleId, 0);
        QVERIFY(!profile.mask && !profile.organizationUpdateAvailable);
        QCOMPARE(profile.timeOfReceipt, qint64(0));
        QCOMPARE(profile.organization.id, 0);
        QVERIFY(!profile.organization.inn);

        ProfileData copy = profile;
        // The organization is appended to the copy only, so the original must keep its empty list.
        // The last line would fail if the two shared it.
        copy.availableOrganizations.append(
            AvailableOrganization(1, QStringLiteral("Орг"), QStringLiteral("1027700000000"), boost::none));
        const ProfileData second = copy;
        QVERIFY(!second.availableOrganizations.first().inn);
        // Equality has to cover the list of organizations as well, including an unset inn.
        QCOMPARE(second, copy);
        QVERIFY(second != profile);
    }
};

TELVARION_TEST(SharedRecordsTest)
#include "SharedRecordsTest.moc"
