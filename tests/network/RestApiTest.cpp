/*
 * Runs RestApi and ApiRepository against a local HTTP server and checks both directions: the
 * request that goes out and what the callbacks receive from the answer. A new RestClient is made
 * for each test, and the raw pointers into it are good until cleanup drops it. The usual order in
 * a test is to register a reply for a method and path, make the call, wait for it to end, and then
 * read the server's last request or the values a callback stored. Tests about other addresses
 * write their own deployment settings and build a second RestApi over the same network managers.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "api/account/ProfileSchemaResponse.h"
#include "api/account/ServerProfileResponse.h"
#include "api/account/UpdatePasswordRequest.h"
#include "api/account/UpdateProfileRequest.h"
#include "api/answers/ServerAnswersRequest.h"
#include "api/answers/ServerBackupsRequest.h"
#include "api/documents/ServerAttachmentData.h"
#include "model/reply/progress/ServerAnswerResponseData.h"
#include "api/planning/RejectionReasonRequest.h"
#include "api/planning/ServerPlanningTimeRequest.h"
#include "api/replies/RejectionReasonResponse.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/reply/ServerReserveData.h"
#include "model/tasks/VksMeetingRequest.h"
#include "network/ApiRepository.h"
#include "network/JsonNetworkManager.h"
#include "network/MultiPartNetworkManager.h"
#include "network/PathFiller.h"
#include "network/RestApi.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using RestCall = std::function<void(RestApi &, const ErrorCallback &)>;
// Test data columns travel through Qt's meta-type system, so a std::function type has to be
// declared before addColumn and QFETCH accept it. Declaring NetworkConfigurationEntry also makes a
// QList of it usable as a column.
Q_DECLARE_METATYPE(RestCall)
Q_DECLARE_METATYPE(NetworkConfigurationEntry)


class RestApiTest : public QObject
{
    Q_OBJECT

private:
    // Owns everything the four raw pointers below point into. They dangle once cleanup has reset
    // it, until init sets them again.
    std::unique_ptr<RestClient> m_client;
    PlatformTransport<JsonNetworkManager> *m_transport = nullptr;
    MultiPartNetworkManager *m_uploads = nullptr;
    RestApi *m_api = nullptr;
    TestHttpServer *m_server = nullptr;

private slots:
    // QtTest calls this before each test function and each data row, so the server's request count
    // and the settings start afresh. The check for exactly one request in executionRequests relies
    // on that.
    void init()
    {
        m_client = std::make_unique<RestClient>();
        m_transport = &m_client->transport;
        m_uploads = &m_client->uploads;
        m_api = m_client->api.get();
        m_server = &m_transport->server;
    }

    // Runs after a failed check too, because a failing QVERIFY or QCOMPARE just returns from the
    // test function.
    void cleanup()
    {
        m_client.reset();
    }

    void baseUrls_data()
    {
        // The https column holds the text of the setting. An empty value means that the setting is
        // left out of the deployment, and the expected scheme is then https.
        QTest::addColumn<bool>("withPort");
        QTest::addColumn<QByteArray>("https");
        QTest::addColumn<QString>("scheme");

        QTest::newRow("plain") << true << QByteArray("false") << QStringLiteral("http");
        QTest::newRow("https when missing") << true << QByteArray() << QStringLiteral("https");
        QTest::newRow("no port") << false << QByteArray("true") << QStringLiteral("https");
    }

    void baseUrls()
    {
        QFETCH(bool, withPort);
        QFETCH(QByteArray, https);
        QFETCH(QString, scheme);

        // A port of -1 and a null https text tell backendSection to leave the entry out.
        m_transport->settings.writeDeployment(
            backendSection(withPort ? m_server->port() : -1, https.isEmpty() ? nullptr : https.constData()));
        // The API from init was built before this row's settings were written, so the row needs
        // one of its own.
        RestApi api(&m_transport->manager, m_uploads, m_transport->settings.store.get());
        ApiRepository repository(&api);

        const QString port = withPort ? QStringLiteral(":%1").arg(m_server->port()) : QString();
        QCOMPARE(repository.baseUrl(), QStringLiteral("%1://127.0.0.1%2").arg(scheme, port));
        QCOMPARE(repository.webLink(), QStringLiteral("%1://127.0.0.1").arg(scheme));
        // The injunctions address is compared by scheme and port, not by host, since it may have a
        // host of its own.
        QVERIFY(api.injunctionsBaseUrl().startsWith(scheme + QStringLiteral("://")));
        QVERIFY(api.injunctionsBaseUrl().endsWith(port));
    }

    void backendChangesOnlyThePlatformHost()
    {
        ApiRepository repository(m_api);
        const QString injunctions = m_api->injunctionsBaseUrl();
        repository.setBackend(QStringLiteral("localhost"));
        QCOMPARE(m_api->injunctionsBaseUrl(), injunctions);

        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/rejection_reasons"), 200, "[]");
        QVERIFY(settles([&](auto done, auto error) {
            m_api->getRejectionReasons([done](const QList<RejectionReasonResponse> &) { done(); }, error);
        }));
        // The port in the header shows that changing the host keeps the configured port.
        QCOMPARE(m_server->lastRequest().header("Host"), QStringLiteral("localhost:%1").arg(m_server->port()).toUtf8());
    }

    void probeFindsAListeningServer()
    {
        QTcpServer listening;
        // Without a port argument, listen takes a free one chosen by the system. Nothing here
        // answers HTTP, so the probe has to be content with an accepted TCP connection.
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        m_transport->settings.writeDeployment(backendSection(listening.serverPort(), "false"));
        RestApi reachable(&m_transport->manager, m_uploads, m_transport->settings.store.get());
        QVERIFY(reachable.isServerReachable());

        listening.close();
        // A port bound but never listened on refuses connections and stays out of parallel tests' hands.
        QTcpSocket holder;
        // Port 0 again lets the system choose. The holder has to stay alive until the probe has
        // run, or the port would be free for another process.
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
        // Fresh settings: a rewritten file of the same size within one second may be read from the cache.
        TemporarySettings closedSettings;
        closedSettings.writeDeployment(backendSection(holder.localPort(), "false"));
        RestApi unreachable(&m_transport->manager, m_uploads, closedSettings.store.get());
        QVERIFY(!unreachable.isServerReachable());
    }

    /**
     * A server that cannot be reached (nothing listens at its port, its name is unknown) is told as such on
     * every transport, never as the server's own error, and the sending roads take it for a link that is not
     * there: what they sent is kept for a later try.
     */
    void anUnreachableServerIsToldAsSuch_data()
    {
        // Each road is run twice, once against a closed port and once with an unknown host name,
        // which makes eight rows from four calls.
        QTest::addColumn<RestCall>("call");
        QTest::addColumn<bool>("unknownHost");
        // The success callbacks are empty because no row expects an answer. Each call hands on the
        // error callback it is given, and the test looks at the text that arrives there.
        const QVector<QPair<const char *, RestCall>> roads = {
            {"JSON GET",
             [](RestApi &api, const ErrorCallback &error) {
                 api.launchProfileRequest([](const ServerProfileResponse &) {}, error);
             }},
            {"JSON POST",
             [](RestApi &api, const ErrorCallback &error) {
                 api.sendAnswers(5, ServerAnswersRequest(), [](const ServerAnswerResponseData &) {}, error);
             }},
            {"upload",
             [](RestApi &api, const ErrorCallback &error) {
                 api.uploadPhoto(5, 7, oneFileForm(QStringLiteral("file"), QStringLiteral("a.jpg"), "jpeg"),
                                 [](const ServerAttachmentData &) {}, error);
             }},
            {"document",
             [](RestApi &api, const ErrorCallback &error) {
                 api.getActivityDocument(QStringLiteral("d1"), [](const QByteArray &) {}, error);
             }},
        };
        for (const auto &road : roads) {
            // The road's name goes into the row name, as in "JSON GET, connection refused", so a
            // failure shows which call and which cause it belongs to.
            QTest::addRow("%s, connection refused", road.first) << road.second << false;
            QTest::addRow("%s, host not found", road.first) << road.second << true;
        }
    }

    void anUnreachableServerIsToldAsSuch()
    {
        QFETCH(RestCall, call);
        QFETCH(bool, unknownHost);
        MessageCatcher quiet;
        // A port bound but never listened on refuses connections and stays out of parallel tests' hands.
        QTcpSocket holder;
        QVERIFY(holder.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
        TemporarySettings closedSettings;
        // The rows with an unknown host use this closed port too, but there the name lookup fails
        // before a connection is tried.
        closedSettings.writeDeployment(backendSection(holder.localPort(), "false"));
        RestApi unreachable(&m_transport->manager, m_uploads, closedSettings.store.get());
        // The reserved top-level name is never resolved.
        if (unknownHost)
            unreachable.setServerHost(QStringLiteral("telvarion-test.invalid"));

        QString message;
        // The done argument is left unnamed because success is not expected: the error callback
        // ends the wait, and its text is put into message.
        QVERIFY(settles([&](auto, auto error) { call(unreachable, error); }, &message));
        QCOMPARE(message, QStringLiteral("0. Не удалось подключиться к серверу. Проверьте подключение к сети."));
        // isConnectionLost is given nothing but the text, so the wording and this check depend on
        // each other: a change to the message has to keep it recognisable.
        QVERIFY(BaseNetworkManager::isConnectionLost(message));
    }

    void pathFiller_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("path");

        // Encoding a/b gives a%2Fb, which itself contains %2. Filling the placeholders one after
        // another would put the second argument in there as well and give a%252Fb. The second
        // argument's own percent sign becomes %25, so %2 ends up as %252.
        QTest::newRow("texts encoded in one pass")
            << QStringLiteral("/x/%1/y/%2") << QVariantList{QStringLiteral("a/b"), QStringLiteral("%2")}
            << QStringLiteral("/x/a%2Fb/y/%252");
        // 1 shifted left by 40 is 1099511627776, which does not fit into 32 bits, so this row
        // catches a narrowing to int. The minus sign of -1 has to stay as it is.
        QTest::newRow("numbers in decimal") << QStringLiteral("/e/%1/s/%2") << QVariantList{-1, qint64(1) << 40}
                                            << QStringLiteral("/e/-1/s/1099511627776");
        // Left as they are, the question mark would start a query and the hash a fragment, and the
        // rest of the argument would drop out of the path.
        QTest::newRow("query and fragment stay inside")
            << QStringLiteral("/n/%1") << QVariantList{QStringLiteral("a?b#c d")} << QStringLiteral("/n/a%3Fb%23c%20d");
        // A plain .. would be a step up to the parent path, and URL normalisation could remove the
        // segment before it.
        QTest::newRow("dots cannot climb") << QStringLiteral("/d/%1") << QVariantList{QStringLiteral("..")}
                                           << QStringLiteral("/d/%2E%2E");
        // Together with the row above this fixes the rule: dash and underscore stay, while the dot
        // is encoded although URLs allow it unencoded.
        QTest::newRow("letters digits dash underscore stay")
            << QStringLiteral("/k/%1") << QVariantList{QStringLiteral("Ab-9_z")} << QStringLiteral("/k/Ab-9_z");
        // With the single argument 7, %1 is filled and %3 stays in the text, without an error or
        // an empty segment.
        QTest::newRow("placeholder without argument") << QStringLiteral("/p/%1/%3") << QVariantList{7}
                                                      << QStringLiteral("/p/7/%3");
    }

    void pathFiller()
    {
        QFETCH(QString, pattern);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, path);
        QCOMPARE(fillPath(pattern, arguments), path);
    }

    void executionRequests_data()
    {
        // The path column is the key under which the reply is registered, without the query. The
        // target column is what has to be sent, query included. An empty body column means that
        // the body is not compared.
        QTest::addColumn<RestCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        // The flag travels in the query, and the PUT still carries an empty JSON object as its
        // body.
        QTest::newRow("assign with backup")
            << RestCall([](RestApi &api, const ErrorCallback &error) {
                   api.assignTask(42, true, {}, error);
               })
            << "PUT" << "/api/v1/actor/executions/42/assign"
            << QByteArray("/api/v1/actor/executions/42/assign?backup=true") << QByteArray("{}");
        // False has to be written out as backup=false, not dropped from the query.
        QTest::newRow("assign without backup")
            << RestCall([](RestApi &api, const ErrorCallback &error) { api.assignTask(42, false, {}, error); })
            << "PUT" << "/api/v1/actor/executions/42/assign"
            << QByteArray("/api/v1/actor/executions/42/assign?backup=false") << QByteArray("{}");
        // The meeting time goes into the query as seconds since 1970, not as a date text and not
        // in the body.
        QTest::newRow("meeting plan")
            << RestCall([](RestApi &api, const ErrorCallback &error) { api.meetingPlan(42, 1718000000, {}, error); })
            << "POST" << "/api/v1/executions/42/meeting_plan"
            << QByteArray("/api/v1/executions/42/meeting_plan?meeting_time=1718000000") << QByteArray("{}");
        // The expected body is empty, so this row checks the method and the target and leaves the
        // body open.
        QTest::newRow("meeting plan update")
            << RestCall([](RestApi &api, const ErrorCallback &error) {
                   api.meetingPlanUpdate(42, QStringLiteral("decline"), {}, error);
               })
            << "PUT" << "/api/v1/executions/42/meeting_plan"
            << QByteArray("/api/v1/executions/42/meeting_plan?status=decline") << QByteArray();
        // A negative id has to reach the path with its sign.
        QTest::newRow("execution with a negative id")
            << RestCall([](RestApi &api, const ErrorCallback &error) { api.getExecution(-1, {}, error); })
            << "GET" << "/api/v1/executions/-1/questions" << QByteArray("/api/v1/executions/-1/questions")
            << QByteArray();
        // The comment is not ASCII, so the expected JSON is built as a QString and turned into
        // UTF-8. An empty comment or id would not show whether the constructor's arguments land
        // under the right keys.
        QTest::newRow("cancel")
            << RestCall([](RestApi &api, const ErrorCallback &error) {
                   api.cancelAssignedTask(7, RejectionReasonRequest(QStringLiteral("нет времени"), 3), {}, error);
               })
            << "PUT" << "/api/v1/actor/executions/7/cancel" << QByteArray("/api/v1/actor/executions/7/cancel")
            << QStringLiteral(R"({"comment":"нет времени","rejection_reason_id":3})").toUtf8();
        // The first argument is the start and the second the finish: 100 and 200 have to come out
        // under those keys and not swapped.
        QTest::newRow("planned time")
            << RestCall([](RestApi &api, const ErrorCallback &error) {
                   api.updatePlannedTaskTime(7, ServerPlanningTimeRequest(100, 200), {}, error);
               })
            << "POST" << "/api/v1/executions/7/plan" << QByteArray("/api/v1/executions/7/plan")
            << QByteArray(R"({"finish":200,"start":100})");
    }

    void executionRequests()
    {
        QFETCH(RestCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);

        // The reply has to be registered before the call, or the request could arrive with nothing
        // to match it.
        m_server->setReply(method, path, 200, "{}");
        QString message;
        call(*m_api, [&](const QString &text) { message = text; });
        // The rows pass no success callback that could signal the end, so the test waits for the
        // request to show up at the server instead.
        TRY_COMPARE(m_server->requestCount(), 1);
        // The pause gives a repeated request or a late error time to show up before the count and
        // the message are checked.
        QTest::qWait(50);
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY2(message.isEmpty(), qPrintable(message));
        const TestHttpServer::Request request = m_server->lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        // Both sides are parsed first, so key order and spacing do not matter.
        if (!body.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(body));
        // Counting the header, not just reading it, also catches one that was added twice.
        QCOMPARE(request.headerCount("X-PLATFORM"), 1);
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }

    void repliesAreRead()
    {
        // The ids come as 3, 1, 2, while sorting by id or by name would give 1, 2, 3. The
        // comparison below therefore shows that the server's order is kept.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/rejection_reasons"), 200,
                           R"([{"id":3,"name":"В"},{"id":1,"name":"А"},{"id":2,"name":"Б"}])");
        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/actor/executions/5/cancel"), 200,
                           R"({"actor_id":9})");
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/meeting_plan"), 200,
                           R"({"id":4,"execution_id":5,"status":"new","meeting_time":"2024-06-10T06:13:20Z"})");

        QList<int> ids;
        QVERIFY(settles([&](auto done, auto error) {
            // The callback copies done because the outer lambda may return before the reply
            // arrives. The list of ids can be captured by reference, as it lives in the test
            // function until the wait is over.
            m_api->getRejectionReasons(
                [&, done](const QList<RejectionReasonResponse> &reasons) {
                    for (const RejectionReasonResponse &reason : reasons)
                        ids.append(reason.id);
                    done();
                },
                error);
        }));
        QCOMPARE(ids, QList<int>({3, 1, 2}));

        int actorId = 0;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->cancelAssignedTask(
                5, RejectionReasonRequest(),
                [&, done](const ApiTaskUpdateFieldsData &fields) {
                    actorId = fields.actorId();
                    done();
                },
                error);
        }));
        QCOMPARE(actorId, 9);

        VksMeetingRequest plan;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->meetingPlan(
                5, 1718000000,
                [&, done](const VksMeetingRequest &reply) {
                    plan = reply;
                    done();
                },
                error);
        }));
        // 2024-06-10T06:13:20Z is 1718000000 seconds since 1970. The Z matters: read as local
        // time, the value would shift with the time zone of the machine.
        QCOMPARE(plan.meetingTime, qint64(1718000000));
        QCOMPARE(plan.status, QStringLiteral("new"));
    }

    void failureTextPassesUnchanged()
    {
        // The message field of a 422 answer reaches the error callback word for word, with no
        // number in front, unlike the text for an unreachable server.
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/8/questions"), 422,
                           R"({"message":"Нельзя"})");
        QString message;
        QVERIFY(settles(
            [&](auto done, auto error) {
                m_api->getExecution(8, [done](const ServerReserveData &) { done(); }, error);
            },
            &message));
        QCOMPARE(message, QStringLiteral("Нельзя"));
    }

    void selfieGoesWithTheGivenUser()
    {
        // Different credentials are stored first, so the checks below can tell the given user's
        // headers from the stored ones.
        REQUIRE_WRITTEN(m_transport->settings.store->setAuthHeaders(
            AgentDataHeader(QStringLiteral("C-old"), QStringLiteral("T-old"), QStringLiteral("u-old"))));
        // The answer is a 201 with a body nobody reads: uploadSelfie takes done itself as its
        // success callback, with no reply value.
        m_server->setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/authorization_track"), 201,
                           R"({"ignored":true})");
        auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart photo;
        photo.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"photo\"; filename=\"selfie.jpg\""));
        photo.setBody("jpeg");
        body->append(photo);

        QVERIFY(settles([&](auto done, auto error) {
            // The arguments are client, token and uid in this order, so C2 has to arrive as
            // client, T2 as access-token and u2 as uid.
            m_api->uploadSelfie(body, AgentDataHeader(QStringLiteral("C2"), QStringLiteral("T2"), QStringLiteral("u2")),
                                done, error);
        }));
        const TestHttpServer::Request request = m_server->lastRequest();
        for (const auto &expected : {qMakePair(QByteArray("access-token"), QByteArray("T2")),
                                     qMakePair(QByteArray("client"), QByteArray("C2")),
                                     qMakePair(QByteArray("uid"), QByteArray("u2"))}) {
            // A count of one shows that the stored header was replaced and not sent next to the
            // given one.
            QCOMPARE(request.headerCount(expected.first), 1);
            QCOMPARE(request.header(expected.first), expected.second);
        }
        // value(0) gives an empty part when none arrived, so the comparison fails cleanly where
        // at(0) would stop the whole run.
        QCOMPARE(request.parts.value(0).fileName, QStringLiteral("selfie.jpg"));
    }

    void profileSchemaIsRead()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/profile/schema"), 200,
                           R"({"fields":[{"name":"phone_number","required":true}]})");
        ProfileSchemaResponse schema;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->getProfileSchema(
                [&, done](const ProfileSchemaResponse &reply) {
                    schema = reply;
                    done();
                },
                error);
        }));
        // The size is checked first because at(0) needs an element to be there.
        QCOMPARE(schema.fields.size(), 1);
        QCOMPARE(schema.fields.at(0).name, QStringLiteral("phone_number"));
    }

    void answerSendingsHandTheFlagToSuccess_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("flag");

        // All three answers are 200 and go to the success callback. A missing flag reads as false,
        // and a refusal is not reported as an error.
        QTest::newRow("answers taken") << false << QByteArray(R"({"success":true})") << true;
        QTest::newRow("answers without flag") << false << QByteArray("{}") << false;
        QTest::newRow("backup refused") << true << QByteArray(R"({"success":false})") << false;
    }

    void answerSendingsHandTheFlagToSuccess()
    {
        QFETCH(bool, backup);
        QFETCH(QByteArray, reply);
        QFETCH(bool, flag);

        const QString path = backup ? QStringLiteral("/api/v1/executions/9/backups")
                                    : QStringLiteral("/api/v1/executions/9/answers");
        m_server->setReply(QStringLiteral("POST"), path, 200, reply);
        // Starting from the opposite of the expected flag makes the test fail if the callback does
        // not store a value.
        bool received = !flag;
        // Wraps done in a callback of the type that both sendings take. It copies done, which is
        // gone once the outer lambda returns, and refers to received, which outlives the wait.
        const auto onReply = [&](const std::function<void()> &done) {
            return [&received, done](const ServerAnswerResponseData &response) {
                received = response.isSuccess();
                done();
            };
        };
        QVERIFY(settles([&](auto done, auto error) {
            if (backup)
                m_api->sendBackups(9, ServerBackupsRequest(), onReply(done), error);
            else
                m_api->sendAnswers(9, ServerAnswersRequest(), onReply(done), error);
        }));
        QCOMPARE(received, flag);
        const QJsonObject body = QJsonDocument::fromJson(m_server->lastRequest().body).object();
        // Even an empty request has to carry its key: data for backups and question_chains for
        // answers.
        QVERIFY(body.contains(backup ? QLatin1String("data") : QLatin1String("question_chains")));
    }

    void profileRequests()
    {
        m_server->setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/profile"), 200,
                           R"({"id":31,"email":"p@x.ru"})");
        // No other PUT reply is registered, so this one has to serve both the password change and
        // the profile update.
        m_server->setReply(QStringLiteral("PUT"), QStringLiteral("/api/v1/actor/profile"), 200, R"({"id":31})");
        // The catcher has to exist before the calls, as it is asked afterwards whether a password
        // appeared in the messages logged meanwhile.
        MessageCatcher catcher;
        int profileId = 0;
        const auto onProfile = [&](const std::function<void()> &done) {
            return [&profileId, done](const ServerProfileResponse &profile) {
                profileId = profile.id;
                done();
            };
        };

        QVERIFY(settles([&](auto done, auto error) { m_api->launchProfileRequest(onProfile(done), error); }));
        QCOMPARE(profileId, 31);

        // Cleared because both answers carry the id 31. Without this the check after the password
        // change would pass on the value from the first call.
        profileId = 0;
        QVERIFY(settles([&](auto done, auto error) {
            m_api->changePassword(UpdatePasswordRequest(QStringLiteral("old-secret"), QStringLiteral("new-secret"),
                                                        QStringLiteral("new-secret")),
                                  onProfile(done), error);
        }));
        QCOMPARE(profileId, 31);
        const QJsonObject password = QJsonDocument::fromJson(m_server->lastRequest().body).object();
        QCOMPARE(password.value(QLatin1String("old_password")).toString(), QStringLiteral("old-secret"));
        // The request body has to contain the passwords, as checked above, but the log must not.
        QVERIFY(!catcher.contains(QStringLiteral("old-secret")));
        QVERIFY(!catcher.contains(QStringLiteral("new-secret")));

        ProfileData profile;
        profile.email = QStringLiteral("p@x.ru");
        auto *avatar = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart image;
        image.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"avatar\"; filename=\"me.png\""));
        image.setBody("png");
        avatar->append(image);
        QVERIFY(settles([&](auto done, auto error) {
            m_api->updateProfile(UpdateProfileRequest(profile), avatar, onProfile(done), error);
        }));
        const TestHttpServer::Request update = m_server->lastRequest();
        QCOMPARE(update.method, QStringLiteral("PUT"));
        // The profile's fields travel in the query and the picture in the multipart body, so the
        // update is checked in both places.
        QVERIFY(update.queryItems.contains({QStringLiteral("email"), QStringLiteral("p@x.ru")}));
        QCOMPARE(update.parts.size(), 1);
        QCOMPARE(update.parts.at(0).name, QStringLiteral("avatar"));
    }

    void wifiTest_data()
    {
        QTest::addColumn<QList<NetworkConfigurationEntry>>("configurations");
        QTest::addColumn<bool>("connected");

        // Each entry below lists the bearer, the state and the name. A row counts as connected
        // when one entry has both the WLAN bearer and the active state.
        const int active = NetworkConfigurationEntry::activeState;
        const int cellular = 10;
        QTest::newRow("cellular only") << QList<NetworkConfigurationEntry>{{cellular, active, QStringLiteral("mts")}}
                                       << false;
        // The bearer is right but the state is not the active one, so the bearer alone must not be
        // enough.
        QTest::newRow("wlan discovered but not active")
            << QList<NetworkConfigurationEntry>{{NetworkConfigurationEntry::wlanBearer, 6, QStringLiteral("cafe")}}
            << false;
        // The WLAN entry comes second, so a search that stops at the first active entry would miss
        // it.
        QTest::newRow("active wlan after cellular")
            << QList<NetworkConfigurationEntry>{{cellular, active, QStringLiteral("mts")},
                                                {NetworkConfigurationEntry::wlanBearer, active, QStringLiteral("home")}}
            << true;
    }

    void wifiTest()
    {
        QFETCH(QList<NetworkConfigurationEntry>, configurations);
        QFETCH(bool, connected);

        // The function passed in supplies the row's list in place of the machine's real networks.
        // It holds its own copy of the list.
        ApiRepository repository(m_api, [configurations] { return configurations; });
        MessageCatcher catcher;
        QCOMPARE(repository.isWifiConnected(), connected);
        // The message has to appear exactly when the result is true, so its absence is checked in
        // the other rows. When connected, it also has to name the network.
        QCOMPARE(catcher.contains(QStringLiteral("You are connected to Wi-Fi:")), connected);
        if (connected)
            QVERIFY(catcher.contains(QStringLiteral("home")));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output is included after it, where the
// complete class is visible. Without it the build would lack the class's meta-object, through
// which QtTest finds the slots.
TELVARION_TEST(RestApiTest)
#include "RestApiTest.moc"
