/*
 * Crosses six writing calls of ApiRepository with four kinds of 2xx reply and checks that all 24
 * pairs end in success after a single request. The data function builds the table, with a call
 * kept as a std::function next to the method and path it should reach. The test then prepares a
 * photo file, sets the reply for that method and path, runs the call and looks at the error text
 * and the request count.
 */
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/track/DailyTrackGeoJsonRequest.h"
#include "model/account/AgentDataHeader.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Call = std::function<void(ApiRepository &, const QString &photo, const std::function<void()> &done,
                                const ErrorCallback &error)>;

} // namespace

// QTest keeps column values in QVariant, so the function type has to be a known metatype. The
// macro specialises a Qt template and must stand at global scope, outside the unnamed namespace
// and before the first use of the column.
Q_DECLARE_METATYPE(Call)

/**
 * The calls that never read their reply: any 2xx means the server made the change, whatever its body,
 * and the inspector must not be told otherwise (the daily track would go twice).
 */
class NoReadEndpointsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RestClient> m_client;

private slots:
    void init()
    {
        m_client = std::make_unique<RestClient>();
        // Injunction requests have a host setting of their own. Without this one the "injunction
        // viewed" row would not arrive at the local server.
        m_client->api->setInjunctionsHost(QStringLiteral("localhost"));
    }

    void cleanup() { m_client.reset(); }

    void anyTwoHundredIsSuccess_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("chunked");

        // The lambdas take done and error as auto, so the same form fits whatever callable the
        // repository expects. The ids in a call must agree with its path: 4 in the first call
        // gives /executions/4/plan.
        const struct
        {
            const char *name;
            Call call;
            const char *method;
            const char *path;
        } calls[] = {
            {"planned time",
             [](ApiRepository &api, const QString &, auto done, auto error) {
                 api.updatePlannedTaskTime(4, 1, 2, done, error);
             },
             "POST", "/api/v1/executions/4/plan"},
            {"daily track",
             [](ApiRepository &api, const QString &, auto done, auto error) {
                 api.sendDailyTrack(DailyTrackGeoJsonRequest({}), done, error);
             },
             "POST", "/api/v1/daily_track"},
            {"activity completed",
             [](ApiRepository &api, const QString &, auto done, auto error) {
                 api.completeAction(3, QStringLiteral("A-1"), done, error);
             },
             "POST", "/api/v1/actor/activity_type/3/appeals/A-1/complete"},
            {"injunction viewed",
             [](ApiRepository &api, const QString &, auto done, auto error) {
                 api.setViewedToInjunction(QStringLiteral("i1"), done, error);
             },
             "POST", "/api/v1/injunctions/i1/viewed"},
            {"violation document deleted",
             [](ApiRepository &api, const QString &, auto done, auto error) {
                 api.deleteViolationAttachmentFile(QStringLiteral("42"), done, error);
             },
             "DELETE", "/api/v1/documents/42"},
            {"selfie",
             [](ApiRepository &api, const QString &photo, auto done, auto error) {
                 api.uploadSelfie(photo, {55.7, 37.6}, AgentDataHeader(), done, error);
             },
             "POST", "/api/v1/authorization_track"},
        };
        // The replies differ in what a strict reader would stumble over: a body that is not JSON,
        // no body, no body in chunked form, where no Content-Length announces that it is empty,
        // and a status that allows no body.
        const struct
        {
            const char *name;
            int status;
            QByteArray body;
            bool chunked;
        } replies[] = {
            {"HTML 200", 200, "<html><body>Готово</body></html>", false},
            {"empty 200", 200, QByteArray(), false},
            {"empty chunked 200", 200, QByteArray(), true},
            {"204", 204, QByteArray(), false},
        };
        for (const auto &call : calls) {
            for (const auto &reply : replies) {
                // The names are joined into one, such as "selfie, empty chunked 200", so a failure
                // tells both the call and the reply.
                QTest::addRow("%s, %s", call.name, reply.name)
                    << call.call << QString::fromLatin1(call.method) << QString::fromLatin1(call.path) << reply.status
                    << reply.body << reply.chunked;
            }
        }
    }

    void anyTwoHundredIsSuccess()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, chunked);

        // The selfie call needs a real file to upload; the other calls ignore the path. The folder
        // and its file are removed when the test function ends.
        QTemporaryDir folder;
        const QString photo = folder.filePath(QStringLiteral("me.jpg"));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a selfie");
        // Closing flushes QFile's buffer. Left open, the file could still be empty when the upload
        // reads it.
        file.close();

        TestHttpServer::Reply reply;
        reply.status = status;
        reply.body = body;
        reply.chunked = chunked;
        m_client->transport.server.setReply(method, path, reply);
        MessageCatcher quiet;
        QString message;
        QVERIFY(settles([&](auto done, auto error) { call(*m_client->repository, photo, done, error); }, &message));
        QCOMPARE(message, QString());
        // One request exactly: a repeat after an unreadable body would store the same change
        // twice, and none would mean that the path in the table is wrong.
        QCOMPARE(m_client->transport.server.requests(method, path).size(), 1);
    }
};

TELVARION_TEST(NoReadEndpointsTest)
#include "NoReadEndpointsTest.moc"
