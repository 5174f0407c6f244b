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

        QTRY_VERIFY(reply->isFinished());
        QTRY_VERIFY(timeout.isNull());
        // Well past the time-out: the finished reply keeps its result.
        QTest::qWait(300);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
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

        QTRY_VERIFY_WITH_TIMEOUT(!reply->isOpen(), 1500);
        delete reply;
    }
};

TELVARION_TEST(ReplyTimeoutTest)
#include "ReplyTimeoutTest.moc"
