/*
 * Checks the support records: the report body that is sent, and the projects, topics and issues
 * read from replies. Issue dates arrive as seconds and are stored as display text, which depends
 * on the time zone and the locale. The zone is therefore set to UTC before the first test and put
 * back after the last one, while expected dates are formatted with the system locale. Numbers
 * missing from a reply read as 0, whereas default-constructed projects and topics use -1.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/support/IssueItem.h"
#include "api/support/ReportRequest.h"
#include "api/support/SupportProject.h"

#include <QFile>
#include <QTest>

#include <ctime>

Q_DECLARE_METATYPE(SupportProject)

class SupportRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Issue dates are shown in local time: pin the zone so the texts below are fixed.
        m_zone = qgetenv("TZ");
        // The flag is needed because qgetenv returns an empty array both for an unset variable and
        // for one set to nothing.
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "UTC");
        // Makes the C library read TZ again; without it a zone that is already loaded could stay
        // in use.
        tzset();
    }

    void cleanupTestCase()
    {
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
        // Code that runs later in the same process gets the original zone back.
        tzset();
    }

    void reportWritesEveryKey()
    {
        QCOMPARE(bodyText(ReportRequest().toVariantMap()),
                 QByteArray(R"({"attachment_ids":[],"description":"","email":"","phone_number":"",)"
                            R"("support_project_id":-1,"support_topic_id":-1,"telegram":""})"));
        ReportRequest report;
        // Members that are not assigned here must still be written, as empty strings.
        report.supportProjectId = 2;
        report.supportTopicId = 8;
        report.attachmentIds = {12, 5};
        report.telegram = QStringLiteral("@me");
        QCOMPARE(bodyText(report.toVariantMap()),
                 QByteArray(R"({"attachment_ids":[12,5],"description":"","email":"","phone_number":"",)"
                            R"("support_project_id":2,"support_topic_id":8,"telegram":"@me"})"));
    }

    void projectsReadTopicsInOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<SupportProject>("expected");

        // An id missing from a reply is 0, unlike the -1 of SupportProject() checked in
        // defaultProjectIsUnchosen.
        QTest::newRow("empty object") << QByteArray("{}") << SupportProject(0, 0, QString(), {});
        // "Maps" has no position and gets 0. The stray 7 is kept as a third topic with zero ids
        // and an empty name, so the list has three entries.
        QTest::newRow("two topics and a stray")
            << QByteArray(R"({"id":3,"position":1,"name":"App","support_topics":[)"
                          R"({"id":10,"position":2,"name":"Login"},{"id":11,"name":"Maps"},7]})")
            << SupportProject(3, 1, QStringLiteral("App"),
                              {SupportTopic(10, 2, QStringLiteral("Login")),
                               SupportTopic(11, 0, QStringLiteral("Maps")), SupportTopic(0, 0, QString())});
        // 3.5 is not cut to 3 but read as 0, and an object in place of the topics array gives no
        // topics.
        QTest::newRow("fractional id") << QByteArray(R"({"id":3.5,"support_topics":{}})")
                                       << SupportProject(0, 0, QString(), {});
    }

    void projectsReadTopicsInOrder()
    {
        QFETCH(QByteArray, json);
        QTEST(SupportProject::fromJson(replyObject(json)), "expected");
    }

    void defaultProjectIsUnchosen()
    {
        QCOMPARE(SupportProject().id, -1);
        QCOMPARE(SupportProject().position, -1);
        QCOMPARE(SupportTopic().id, -1);
    }

    void issueReadsEveryKey()
    {
        QFile file(QStringLiteral(TEST_DATA_DIR "/support_issue.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const IssueItem issue = IssueItem::fromJson(replyObject(file.readAll()));
        QCOMPARE(issue.id, 5);
        QCOMPARE(issue.supportProjectId, 2);
        QCOMPARE(issue.supportTopicId, 8);
        QCOMPARE(issue.ticket, QStringLiteral("SUP-5"));
        QCOMPARE(issue.stateId, 1);
        QCOMPARE(issue.stateName, QStringLiteral("Open"));
        QCOMPARE(issue.stateColor, QStringLiteral("#fff"));
        QCOMPARE(issue.count, 3);
        QCOMPARE(issue.appVersion, QStringLiteral("2.4"));
        QCOMPARE(issue.osVersion, QStringLiteral("5.0"));
        QCOMPARE(issue.device, QStringLiteral("phone"));
        QCOMPARE(issue.uniqueToken, QStringLiteral("tok"));
        QCOMPARE(issue.email, QStringLiteral("e"));
        QCOMPARE(issue.phoneNumber, QStringLiteral("p"));
        QCOMPARE(issue.telegram, QStringLiteral("t"));
        QCOMPARE(issue.description, QStringLiteral("d"));
        QCOMPARE(issue.attachments,
                 (QList<SupportAttachmentItem>{SupportAttachmentItem(7, QString(), QStringLiteral("u")),
                                               SupportAttachmentItem(8, QString(), QString()),
                                               SupportAttachmentItem()}));
        QCOMPARE(issue.changes.size(), 2);
        // Dates of changes are compared with the issue's own texts, which shows that both go
        // through the same formatting without fixing a locale here.
        QCOMPARE(issue.changes.at(0),
                 IssueChange(1, QStringLiteral("red"), issue.updatedAt, QStringLiteral("c"), QStringLiteral("first")));
        QCOMPARE(issue.changes.at(1),
                 IssueChange(2, QString(), issue.createdAt, QString(), QStringLiteral("second")));
        // Were the two dates equal, the comparisons above could not tell one from the other.
        QVERIFY(issue.updatedAt != issue.createdAt);
    }

    void englishVersionKeyIsNotRead()
    {
        QCOMPARE(IssueItem::fromJson(replyObject(R"({"app_version":"2.4"})")).appVersion, QString());
    }

    void datesOutsideTheRangeShowTheEpochStart_data()
    {
        QTest::addColumn<QByteArray>("json");

        // The rows have no expected column because they share one result, the text for second 0.
        QTest::newRow("missing") << QByteArray("{}");
        QTest::newRow("zero") << QByteArray(R"({"created_at":0,"updated_at":0})");
        QTest::newRow("negative") << QByteArray(R"({"created_at":-5,"updated_at":-5})");
        // 1700000000000 would be a plausible time in milliseconds, but as seconds it is out of
        // range and is replaced by 0, as is 1e300.
        QTest::newRow("milliseconds") << QByteArray(R"({"created_at":1700000000000,"updated_at":1e300})");
        // "86400" is not converted to the second day of 1970; text and null count as missing.
        QTest::newRow("text") << QByteArray(R"({"created_at":"86400","updated_at":null})");
    }

    void datesOutsideTheRangeShowTheEpochStart()
    {
        QFETCH(QByteArray, json);
        const IssueItem issue = IssueItem::fromJson(replyObject(json));
        // Formatting in UTC matches the issue's local time because initTestCase set the zone to
        // UTC.
        const QString epochStart = QLocale::system().toString(QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                                              QLocale::ShortFormat);
        // Rules out a pass in which two empty texts are compared.
        QVERIFY(!epochStart.isEmpty());
        QCOMPARE(issue.createdAt, epochStart);
        QCOMPARE(issue.updatedAt, epochStart);
        // The literal text holds for the C locale; under other locales the comparison with
        // epochStart has to be enough.
        if (QLocale::system().name() == QLatin1String("C"))
            QCOMPARE(issue.createdAt, QStringLiteral("1 Jan 1970 00:00:00"));
    }

    void datesTruncateToWholeSeconds()
    {
        // Fractions are dropped, not rounded: 59.9 gives 59. Rounding to 60 would move to the next
        // minute and show even in a short format without seconds. The other value, 4294967295, is
        // the largest unsigned 32-bit number and must still be in range.
        const IssueItem issue = IssueItem::fromJson(replyObject(R"({"created_at":4294967295.9,"updated_at":59.9})"));
        QCOMPARE(issue.createdAt, QLocale::system().toString(QDateTime::fromSecsSinceEpoch(4294967295, Qt::UTC),
                                                             QLocale::ShortFormat));
        QCOMPARE(issue.updatedAt, QLocale::system().toString(QDateTime::fromSecsSinceEpoch(59, Qt::UTC),
                                                             QLocale::ShortFormat));
    }

private:
    // Holds the earlier TZ, and has a meaning just when m_hadZone is true.
    QByteArray m_zone;
    bool m_hadZone = false;
};

TELVARION_TEST(SupportRecordsTest)
#include "SupportRecordsTest.moc"
