#include "../viewmodels/SendingFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "../viewmodels/InfoEvents.h"
#include "LoopbackLink.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int ownTask = 6;
constexpr int files = 3;
const QString imagesPath = QStringLiteral("/api/v1/executions/6/images");
const QString lostOnSend = QStringLiteral("Соединение с сервером прервано. Данные сохранены на вашем устройстве и "
                                          "отправятся на сервер сразу же после появления доступа.");

enum class Road { Screen, Queue };

/** The server's id of the i-th file it takes. */
int serverIdOf(int taken)
{
    return 901 + taken;
}

} // namespace

/**
 * Own task 6 with three photos, ready to send, reached through a link that carries a given number of
 * requests and then drops, until it is back.
 */
struct DroppingLink : SendingFixture
{
    LoopbackLink link{server().port()};
    QStringList photos;

    DroppingLink()
    {
        storeReady(ownTask, QStringLiteral("OUR_TASKS"), SendingFixture::withPhoto(ownTask));
        for (int i = 0; i < files; ++i)
            photos << takePhoto(ownTask);
        for (int i = 0; i < files; ++i)
            server().setNextReply(kPost, imagesPath, uploadReply(serverIdOf(i)));
        accept(ownTask);
        client.api->setServerHost(LoopbackLink::host());
    }

    /** One send by the road, to its end: the screen's busy indicator hidden, or the queue's tick run through. */
    bool send(Road road)
    {
        if (road == Road::Queue)
            return tickAndWait();
        const int idle = static_cast<int>(parts.events.count(QStringLiteral("idle")));
        MetaCall::invoke(&model, "sendAnswers");
        return QTest::qWaitFor([&] { return parts.events.count(QStringLiteral("idle")) > idle; }, EventWait::limitMs);
    }

    QStringList told() const { return parts.told(); }

    /** The server ids the attachment rows keep, in storage order; 0 for a file not recorded as uploaded. */
    QList<int> keptIds()
    {
        QList<int> ids;
        for (const AttachmentItem &row : storage()->getFileAttachments(ownTask))
            ids << (row.uploaded ? row.serverId : 0);
        return ids;
    }

    /** How often the server received each photo, in the order of photos. */
    QList<int> receivedPerPhoto() const
    {
        QList<int> counts;
        const QList<TestHttpServer::Request> uploads = client.transport.server.requests(kPost, imagesPath);
        for (const QString &photo : photos) {
            int count = 0;
            for (const TestHttpServer::Request &request : uploads) {
                for (const TestHttpServer::Part &part : request.parts)
                    count += part.fileName == QFileInfo(photo).fileName() ? 1 : 0;
            }
            counts << count;
        }
        return counts;
    }

    QStringList successes() const { return parts.events.filter(QStringLiteral("успешно")); }

    bool isReadyToSend()
    {
        for (const ExecutionData &execution : storage()->getExecutionsReadyToSend()) {
            if (execution.id == ownTask)
                return true;
        }
        return false;
    }
};

class DroppedLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The link drops after k of the n uploads (k = n: at the answers). Every file the server took keeps its
    // id at once, the send after the link is back uploads only the rest, and the answers go once, naming
    // every file by its id.
    void aSendCutByTheLinkKeepsWhatTheServerTook_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("carried");
        const QPair<Road, const char *> roads[] = {{Road::Screen, "Send"}, {Road::Queue, "queue"}};
        for (const auto &road : roads) {
            for (int k = 0; k <= files; ++k)
                QTest::addRow("%s, link drops after %d of %d uploads", road.second, k, files)
                    << int(road.first) << k;
        }
    }

    void aSendCutByTheLinkKeepsWhatTheServerTook()
    {
        QFETCH(int, road);
        QFETCH(int, carried);
        DroppingLink fixture;
        QVERIFY(fixture.link.isListening());
        QCOMPARE(fixture.photos.count(QString()), 0);
        MessageCatcher quiet;
        if (Road(road) == Road::Queue)
            MetaCall::invoke(&fixture.model, "leaveExecution");

        // Either road asks the server for the task's completion once the files went, just before the answers: where
        // every file went, that question is carried too and the link drops at the answers.
        fixture.link.dropAfter(carried + (carried == files ? 1 : 0));
        QVERIFY(fixture.send(Road(road)));
        QVERIFY(fixture.link.dropped() > 0);

        QList<int> kept;
        for (int i = 0; i < files; ++i)
            kept << (i < carried ? serverIdOf(i) : 0);
        QCOMPARE(fixture.keptIds(), kept);
        QCOMPARE(fixture.requestsTo(answersPath(ownTask)), 0);
        QVERIFY(fixture.isReadyToSend());
        QCOMPARE(fixture.successes(), QStringList());
        // The Send button tells a lost connection as such; the queue says nothing of a try a later one mends.
        const QStringList expected =
            Road(road) == Road::Screen ? QStringList{messageOf(InfoConnectionsModel::WARNING, lostOnSend)} : QStringList();
        QVERIFY2(fixture.told() == expected, qPrintable(fixture.told().join(QLatin1Char('|'))));
        for (const QString &photo : qAsConst(fixture.photos))
            QVERIFY(QFileInfo::exists(photo));

        fixture.link.restore();
        QVERIFY(fixture.send(Road(road)));

        QCOMPARE(fixture.receivedPerPhoto(), (QList<int>{1, 1, 1}));
        QCOMPARE(fixture.keptIds(), (QList<int>{serverIdOf(0), serverIdOf(1), serverIdOf(2)}));
        const QList<QByteArray> answers = fixture.bodiesTo(answersPath(ownTask));
        QCOMPARE(answers.size(), 1);
        QCOMPARE(SendingFixture::sentAnswer(answers.first(), 16).toArray(),
                 (QJsonArray{serverIdOf(0), serverIdOf(1), serverIdOf(2)}));
        QVERIFY(!fixture.isReadyToSend());
        QCOMPARE(fixture.successes().size(), 1);
        QCOMPARE(fixture.told().size(), Road(road) == Road::Screen ? 1 : 0);
    }
};

TELVARION_TEST(DroppedLinkTest)

#include "DroppedLinkTest.moc"
