#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/answers/ServerAnswersRequest.h"
#include "api/track/DailyTrackGeoJsonRequest.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/reply/progress/ServerAnswerResponseData.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

/** How long nothing may move on a request here: the programs' limits, shortened. */
constexpr int limitMs = 2000;

/**
 * A server that reads the body slowly: 64 KiB, then 10 ms of nothing, and again. 400 pauses, 4 s at the
 * least, so that the body is still going out well past the limit, whatever the machine does meanwhile.
 */
constexpr int paceBytes = 64 * 1024;
constexpr int paceMs = 10;
constexpr qint64 slowBytes = qint64(paceBytes) * 400;
/**
 * The last bytes are read at once: the sockets' buffers of both ends hold a few MiB of the body, which
 * the client has written and sees no more of; at the slow pace they alone would keep it waiting.
 */
constexpr qint64 fastTail = 12 * 1024 * 1024;
constexpr qint64 bodyBytes = slowBytes + fastTail;

const QString timedOut = QStringLiteral("0. Таймаут");

/** One road that writes a large body, asked as its use case asks it. */
struct BigWrite
{
    QString name;
    QString path;
    QByteArray reply;
    /** Asks the request; done and error are its outcome. */
    std::function<void(ApiRepository *, const QString &files, const std::function<void()> &done,
                       const ErrorCallback &error)>
        ask;
    /** The bytes of the request's body the server received: the body, or the file's part of a form. */
    std::function<qint64(const TestHttpServer::Request &)> received;
};

QString photoPath(const QString &files)
{
    return files + QStringLiteral("/big.jpg");
}

QVector<BigWrite> bigWrites()
{
    return {
        {"photo upload", "/api/v1/executions/12/images", R"({"id":88,"url":"h/big.jpg","size":1})",
         [](ApiRepository *api, const QString &files, auto done, auto error) {
             AttachmentItem photo;
             photo.fileUrl = photoPath(files);
             photo.type = ComponentType(ComponentType::Photo);
             photo.executionId = 12;
             photo.componentId = 345;
             api->sendPhoto(photo, [done](const AttachmentItem &) { done(); }, error);
         },
         [](const TestHttpServer::Request &request) {
             qint64 bytes = 0;
             for (const TestHttpServer::Part &part : request.parts)
                 bytes += part.content.size();
             return bytes;
         }},
        {"answers", "/api/v1/executions/12/answers", R"({"success":true})",
         [](ApiRepository *api, const QString &, auto done, auto error) {
             // One long text answer: an inspector's notes, or a list pasted in.
             ServerAnswerComponentData text;
             text.id = 31;
             text.answer = QString(int(bodyBytes), QLatin1Char('a'));
             ServerAnswerQuestionData question(301);
             question.components = {text};
             ServerAnswerChainData chain(3);
             chain.questions = {question};
             ServerAnswersRequest request;
             request.questionChains = {chain};
             api->sendAnswers(12, request, [done](const ServerAnswerResponseData &) { done(); }, error);
         },
         [](const TestHttpServer::Request &request) { return qint64(request.body.size()); }},
        {"daily track", "/api/v1/daily_track", "{}",
         [](ApiRepository *api, const QString &, auto done, auto error) {
             // A long day's points: as many as make the body's size, told by what a hundred of them take, and
             // a tenth more, since their numbers do not all take as many digits.
             const auto point = [](int i) {
                 return LocationData(i + 1, 1, 55.75 + i * 1e-6, 37.61, 1700000000 + i, 1.5f, 5);
             };
             QList<LocationData> points;
             for (int i = 0; i < 100; ++i)
                 points.append(point(i));
             const qint64 hundred =
                 QJsonDocument(QJsonObject::fromVariantMap(DailyTrackGeoJsonRequest(points).toVariantMap())).toJson().size();
             while (qint64(points.size()) * hundred / 100 < bodyBytes + bodyBytes / 10)
                 points.append(point(points.size()));
             api->sendDailyTrack(DailyTrackGeoJsonRequest(points), done, error);
         },
         [](const TestHttpServer::Request &request) { return qint64(request.body.size()); }},
    };
}

} // namespace

Q_DECLARE_METATYPE(BigWrite)

/**
 * A request is ended only when nothing has moved either way for its limit: a large body that a slow link
 * keeps carrying goes through however long it takes, and one that the link stops carrying ends at the
 * limit with the time-out's text, its work left as it was.
 */
class SlowLinkTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RestClient> m_client;
    QTemporaryDir m_files;

    TestHttpServer &server() { return m_client->transport.server; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QFile photo(photoPath(m_files.path()));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'j');
        while (photo.size() < bodyBytes)
            QVERIFY(photo.write(block) == block.size());
    }

    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_client->transport.manager.setReplyTimeoutMs(limitMs);
        m_client->uploads.setReplyTimeoutMs(limitMs);
    }

    void cleanup() { m_client.reset(); }

    void aBodyThatKeepsGoingIsNeverCut_data()
    {
        QTest::addColumn<BigWrite>("write");
        for (const BigWrite &write : bigWrites())
            QTest::newRow(qPrintable(write.name)) << write;
    }

    void aBodyThatKeepsGoingIsNeverCut()
    {
        QFETCH(BigWrite, write);
        TestHttpServer::Reply slow;
        slow.status = 201;
        slow.body = write.reply;
        slow.readPaceBytes = paceBytes;
        slow.readPaceMs = paceMs;
        slow.readFastTail = fastTail;
        server().setReply(QStringLiteral("POST"), write.path, slow);

        int done = 0;
        QStringList errors;
        write.ask(m_client->repository.get(), m_files.path(), [&] { ++done; }, [&](const QString &e) { errors << e; });
        // However long the slow reading takes: the outcome is waited for, not timed.
        QTRY_VERIFY_WITH_TIMEOUT(done + errors.size() > 0, 300000);
        QCOMPARE(errors, QStringList());
        QCOMPARE(done, 1);
        const QList<TestHttpServer::Request> received = server().requests(QStringLiteral("POST"), write.path);
        QCOMPARE(received.size(), 1);
        QVERIFY2(write.received(received.first()) >= bodyBytes,
                 qPrintable(QString::number(write.received(received.first()))));
    }

    /**
     * A body the server stops reading ends at the limit with the time-out's text, on every road. What the road's
     * use case keeps of its work is checked where the use case runs: the photo and the answers from the Send
     * button (viewmodels.AnswerSendingTest), the daily track from its use case (interactors.DailyTrackInteractorTest).
     */
    void aBodyThatStopsEndsAtTheLimit_data() { aBodyThatKeepsGoingIsNeverCut_data(); }

    void aBodyThatStopsEndsAtTheLimit()
    {
        QFETCH(BigWrite, write);
        MessageCatcher quiet;
        TestHttpServer::Reply stuck;
        stuck.status = 201;
        stuck.body = write.reply;
        stuck.stopReadingAfter = paceBytes;
        server().setReply(QStringLiteral("POST"), write.path, stuck);

        int done = 0;
        QStringList errors;
        write.ask(m_client->repository.get(), m_files.path(), [&] { ++done; }, [&](const QString &e) { errors << e; });
        QTRY_VERIFY_WITH_TIMEOUT(done + errors.size() > 0, 300000);
        QCOMPARE(done, 0);
        QCOMPARE(errors, QStringList{timedOut});
        server().releaseHeld();
    }
};

TELVARION_TEST(SlowLinkTest)
#include "SlowLinkTest.moc"
