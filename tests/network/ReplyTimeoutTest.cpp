#include "EventWait.h"
#include "TestHttpServer.h"
#include "TestRegistry.h"

#include "network/ReplyTimeout.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

class ReplyTimeoutTest : public QObject
{
    Q_OBJECT

private slots:
    void goesAwayWhenTheReplyFinishesInTime()
    {
        TestHttpServer server;
        server.setReply(QStringLiteral("GET"), QStringLiteral("/quick"), 200, "{}");
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/quick")))));
        ReplyTimeout::set(reply, 200, ReplyTimeout::Abort);
        QPointer<ReplyTimeout> timeout = reply->findChild<ReplyTimeout *>();
        QVERIFY(timeout);

        TRY_VERIFY(reply->isFinished());
        TRY_VERIFY(timeout.isNull());
        // Well past the time-out: the finished reply keeps its result.
        QTest::qWait(300);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        delete reply;
    }

    /**
     * The time counts from the last byte that moved: an answer that trickles in for three times the limit
     * and more is read whole, whatever method ends the reply.
     */
    void aReplyThatKeepsComingIsNeverCut_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("abort") << int(ReplyTimeout::Abort);
        QTest::newRow("close") << int(ReplyTimeout::Close);
    }

    void aReplyThatKeepsComingIsNeverCut()
    {
        QFETCH(int, method);
        TestHttpServer server;
        TestHttpServer::Reply trickle;
        // 150 chunks of 8 bytes, 20 ms apart: 2.98 s at the least.
        trickle.body = QByteArray(150 * 8, 'x');
        trickle.chunked = true;
        server.setReply(QStringLiteral("GET"), QStringLiteral("/trickle"), trickle);
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(server.url(QStringLiteral("/trickle"))));
        // A compressed answer would reach the client only in large pieces.
        request.setRawHeader("Accept-Encoding", "identity");
        QNetworkReply *reply = manager.get(request);
        ReplyTimeout::set(reply, 1000, ReplyTimeout::HandleMethod(method));

        TRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), trickle.body);
        delete reply;
    }

    void closeEndsASlowReply()
    {
        TestHttpServer server;
        TestHttpServer::Reply slow;
        slow.delayMs = 2000;
        server.setReply(QStringLiteral("GET"), QStringLiteral("/slow"), slow);
        QNetworkAccessManager manager;
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/slow")))));
        ReplyTimeout::set(reply, 200, ReplyTimeout::Close);

        TRY_VERIFY(!reply->isOpen());
        delete reply;
    }
};

TELVARION_TEST(ReplyTimeoutTest)
#include "ReplyTimeoutTest.moc"
