#include "FakeDBusService.h"
#include "KeptReplyRows.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QTest>

namespace {

/**
 * The pages' roads whose request writes (POST, PUT, PATCH, DELETE). The identity provider's sign-in is left
 * out: its callback's redirect leads to the page that carries its sign-in values, and is followed.
 */
QList<ReplyRoad> writingRoads()
{
    QList<ReplyRoad> writing;
    for (const ReplyRoad &road : accountSideRoads() + taskSideRoads() + recordListSideRoads() + taskListSideRoads()
                                     + otherListReplyRoads()) {
        if (road.method != QLatin1String("GET") && road.operation != QLatin1String("loginSier"))
            writing << road;
    }
    return writing;
}

} // namespace

/**
 * A login page of a Wi-Fi network or an operator's "out of credit" page answers a request that writes with
 * a redirect to a page that loads. Each page below sends its request and meets such a redirect, whose own
 * body and whose page would both pass for a usable reply: the page shows one error, tells no success and
 * shows what it showed, no table and no setting changes, and the page the redirect leads to is never asked.
 */
class RedirectedRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aRedirectedWriteChangesNothing_data()
    {
        QTest::addColumn<ReplyRoad>("road");
        QTest::addColumn<int>("status");
        for (const ReplyRoad &road : writingRoads()) {
            for (const int status : {301, 302, 303, 307, 308})
                QTest::newRow(road.name() + ' ' + QByteArray::number(status)) << road << status;
        }
    }

    void aRedirectedWriteChangesNothing()
    {
        QFETCH(ReplyRoad, road);
        QFETCH(int, status);
        MessageCatcher quiet;
        const std::unique_ptr<ReplyRoadScene> scene = road.scene();
        QVERIFY(scene->isPrepared());
        const QString landing = QStringLiteral("/portal/landing");
        TestHttpServer::Reply redirect;
        redirect.status = status;
        redirect.body = scene->reply(road.usable);
        redirect.headers = scene->replyHeaders(road.usable);
        redirect.headers.append({"Location", landing.toUtf8()});
        scene->server().setReply(road.method, road.path, redirect);
        scene->server().setReply(QStringLiteral("GET"), landing, 200, scene->reply(road.usable),
                                 scene->replyHeaders(road.usable));
        // A road that words its own failures is told in its words.
        pressAndCheck(*scene, road, true, road.ownText ? QString() : QStringLiteral("Сервер перенаправил запрос"));
        QCOMPARE(scene->server().requests(QStringLiteral("GET"), landing).size(), 0);
    }

    /** The table holds the roads the pages write through: the sends of an inspector's work among them. */
    void theWritingRoadsAreThere()
    {
        QStringList operations;
        for (const ReplyRoad &road : writingRoads())
            operations << road.operation;
        for (const char *operation : {"sendAnswers", "sendPhoto", "sendReport", "sendSignDocumentsRequest", "createNewSubmission",
                                      "updateViolationAttachmentFile", "addViolationAttachmentFile"})
            QVERIFY2(operations.contains(QLatin1String(operation)), operation);
    }
};

TELVARION_TEST(RedirectedRepliesTest)

#include "RedirectedRepliesTest.moc"
