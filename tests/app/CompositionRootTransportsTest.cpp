/*
 * Sends one request through each of three transports of a composition root to a local test server
 * and checks the headers that arrive. A data row names the transport, the headers that must be
 * there and those that must not. The test fills the settings first, sends, waits for the outcome
 * and then looks up the recorded request by its path. Presence is checked by name for all listed
 * headers, and values for the ones that come from the settings.
 */
#include "RequireWritten.h"
#include "RootFixture.h"
#include "TestRegistry.h"

#include "common/constants/NetworkConstants.h"
#include "model/account/AgentDataHeader.h"

#include <QTest>

namespace {
enum class Transport { Json, Upload, LogUpload };
}
// Needed to pass the enum through a test data column; it stands outside the unnamed namespace
// because the macro specializes a Qt template at global scope.
Q_DECLARE_METATYPE(Transport)

// Which headers each transport of the composition root puts on its requests: the platform's two carry
// the sign-in and the device headers, the log server's only its own. Headers sent with an empty value
// (the build's version) do not reach the test server and are left out.
class CompositionRootTransportsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachTransportCarriesItsOwnHeaders_data()
    {
        QTest::addColumn<Transport>("transport");
        QTest::addColumn<QList<QByteArray>>("present");
        QTest::addColumn<QList<QByteArray>>("absent");

        // The JSON and the upload transport share this one list, so a header added for one of them
        // is expected from the other too.
        const QList<QByteArray> platform = HeaderNames::authHeaders
            + QList<QByteArray>{HeaderNames::pushToken, HeaderNames::uniqueToken, HeaderNames::accept,
                                HeaderNames::platform, HeaderNames::appBuildNumber};
        // These two mark the log server's sign-in. The platform header is not among them, because
        // all three transports send it.
        const QList<QByteArray> logOnly = {HeaderNames::authToken, HeaderNames::userUid};
        QTest::newRow("JSON") << Transport::Json << platform << logOnly;
        QTest::newRow("upload") << Transport::Upload << platform << logOnly;
        QTest::newRow("log upload") << Transport::LogUpload
                                    << QList<QByteArray>{HeaderNames::authToken, HeaderNames::platform,
                                                         HeaderNames::userUid}
                                    << (HeaderNames::authHeaders
                                        + QList<QByteArray>{HeaderNames::pushToken, HeaderNames::uniqueToken,
                                                            HeaderNames::accept, HeaderNames::appBuildNumber});
    }

    void eachTransportCarriesItsOwnHeaders()
    {
        QFETCH(Transport, transport);
        QFETCH(QList<QByteArray>, present);
        QFETCH(QList<QByteArray>, absent);

        RootFixture fixture;
        SettingsStore *settings = fixture.root->settingsStore();
        // The settings are filled after the root has been built, so the headers must reflect the
        // store as it is now and not as it was at construction. The checks below show where the
        // three values go: C1 to the client header, T1 to the access token and u1 to the uid.
        REQUIRE_WRITTEN(settings->setAuthHeaders(AgentDataHeader(QStringLiteral("C1"), QStringLiteral("T1"), QStringLiteral("u1"))));
        REQUIRE_WRITTEN(settings->setPushToken("push-1"));
        REQUIRE_WRITTEN(settings->setUniqueDeviceId("device-1"));
        // The mail address matters here: the log upload names its user by it.
        QVERIFY(settings->setAgentInfo(3, QStringLiteral("agent@example.org"), QStringLiteral("Имя"),
                                       QStringLiteral("Фамилия")));
        const QString path = QStringLiteral("/headers");
        // The same path answers both methods, because the JSON row sends a GET and the two uploads
        // send a POST.
        fixture.server.setReply(QStringLiteral("GET"), path, 200, "{}");
        fixture.server.setReply(QStringLiteral("POST"), path, 200, "{}");
        JsonOutcome outcome;
        const QString base = fixture.server.baseUrl();
        if (transport == Transport::Json) {
            fixture.root->jsonNetworkManager()->send(base, path, outcome.onSuccess(), outcome.onError(),
                                                     JsonNetworkManager::GET);
        } else {
            // Both uploads use the same manager class, so the difference in headers has to come
            // from how the root sets up each instance.
            MultiPartNetworkManager *manager = transport == Transport::Upload
                ? fixture.root->uploadNetworkManager()
                : fixture.root->logUploadNetworkManager();
            manager->send(base, path, outcome.onSuccess(), outcome.onError(), MultiPartNetworkManager::POST,
                          oneFileForm(QStringLiteral("file"), QStringLiteral("a.txt"), "a"), {}, {}, 5000);
        }
        // The request list is read only after the outcome has settled; before that the request
        // might not have reached the server.
        QVERIFY(settlesOnce(outcome));
        QCOMPARE(outcome.errors, 0);

        // Kept in a local list because the iterator found below points into it and is used until
        // the end of the test.
        const QList<TestHttpServer::Request> requests = fixture.server.requests();
        const auto request = std::find_if(requests.cbegin(), requests.cend(),
                                          [&](const TestHttpServer::Request &candidate) { return candidate.path == path; });
        QVERIFY(request != requests.cend());
        // Exactly one occurrence is required, so a header that is added twice fails as well as one
        // that is left out.
        for (const QByteArray &name : present)
            QVERIFY2(request->headerCount(name) == 1, name.constData());
        for (const QByteArray &name : absent)
            QVERIFY2(!request->hasHeader(name), name.constData());
        if (transport != Transport::LogUpload) {
            QCOMPARE(request->header(HeaderNames::accessToken), QByteArray("T1"));
            QCOMPARE(request->header(HeaderNames::client), QByteArray("C1"));
            QCOMPARE(request->header(HeaderNames::uid), QByteArray("u1"));
            QCOMPARE(request->header(HeaderNames::pushToken), QByteArray("push-1"));
            QCOMPARE(request->header(HeaderNames::uniqueToken), QByteArray("device-1"));
        } else {
            // The log server's user header holds the agent's mail address, not the id 3 and not
            // the uid "u1" of the platform sign-in.
            QCOMPARE(request->header(HeaderNames::userUid), QByteArray("agent@example.org"));
        }
    }
};

TELVARION_TEST(CompositionRootTransportsTest)
#include "CompositionRootTransportsTest.moc"
