/*
 * Runs the signing interactor against a local HTTP server and a database that is set up afresh for
 * each test, and checks what goes over the wire as well as what is stored afterwards. A test
 * scripts the server's reply, calls the interactor through `settles` with a success and an error
 * callback, then parses the last request's body and reads the recorded sign request back through
 * the interactor. Stored user and profile feed the signer defaults: account type decides the sign
 * types, and the profile supplies a missing SNILS. The reply has to be set before the call that
 * needs it.
 */
#include "RequireWritten.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"
#include "../storage/DatabaseFixture.h"
#include "../storage/ExecutionFixture.h"

#include "api/signing/ServerActorEsiaOidRequest.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "model/account/AgentData.h"
#include "model/account/ProfileData.h"
#include "storage/database/CacheTableStatements.h"
#include "storage/database/ExecutionTableStatements.h"
#include "storage/repositories/ProfileRepository.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// A POST here creates a sign request; the state of an existing one is read with a GET on the same
// path plus its id, as in "/71".
const QString signRequestsPath = QStringLiteral("/api/v1/actor/sign_requests");

// A body that is not a JSON object gives an empty object, so the value checks that follow fail on
// defaults such as 0 or an empty string instead of crashing.
QJsonObject bodyOf(const TestHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Only the account type varies between tests. The 777 is expected back as the ESIA id of the
// current user's signer, and the three name parts as "Петров Пётр Петрович", surname first.
AgentData agentOf(const QString &accountType)
{
    return AgentData(QStringLiteral("p@example.org"), 3, QStringLiteral("u3"), QStringLiteral("Пётр"),
                     QStringLiteral("Петров"), QStringLiteral("Петрович"), {}, false, accountType, 777);
}

// A signer already marked as the current user. Pass an empty SNILS to see what the interactor
// fills in, and an id of -1 for a person whose ESIA identity is not known.
DocumentSignerItem signer(int esiaOid, const QString &snils, const QString &signType = QStringLiteral("sigContract"))
{
    return DocumentSignerItem(0, 0, esiaOid, QStringLiteral("Signer %1").arg(esiaOid), signType, true, 0, snils, -1,
                              false);
}

} // namespace

// QTestLib calls init and cleanup around each test function and around each row of a data-driven
// one, so no row sees requests or signers left by another.
class DocumentsEDSignatureInteractorTest : public QObject
{
    Q_OBJECT

private:
    // The interactor and the profile repository work through raw pointers into the client and the
    // facade. They are declared after them so that they are also destroyed first.
    std::unique_ptr<RestClient> m_client;
    std::unique_ptr<ExecutionFixture::Facade> m_facade;
    std::unique_ptr<ProfileRepository> m_profiles;
    std::unique_ptr<DocumentsEDSignatureInteractor> m_interactor;

    TestHttpServer &server() { return m_client->transport.server; }
    // Borrowed from the client's transport: the pointer is good only between init and cleanup.
    SettingsStore *settings() { return m_client->transport.settings.store.get(); }

    // Saves the profile under id 3, the same number agentOf gives its agent. Tests that leave this
    // call out run without a stored profile.
    void storeProfileSnils(const QString &snils)
    {
        ProfileData profile;
        profile.id = 3;
        profile.snils = snils;
        QVERIFY(m_profiles->saveProfile(profile));
    }

    /**
     * What signing refers to in a real database: execution 5 with an answered component (40 of chain
     * 3, question 8) at positions 0 and 2, and appeal "A-1" with its journals 6 and 7.
     */
    void storeSignedThings()
    {
        using DatabaseFixture::exec;
        QVERIFY(m_facade->storage.saveReserveData(ExecutionFixture::twoChains(5)));
        // The table statement runs ahead of the insert that fills the table; the same goes for the
        // two cache tables below.
        QVERIFY(exec(ExecutionTableStatements::answeredcomponentdata));
        // One component answered at two positions: the rows differ in answeredPosition alone, so a
        // request recorded for position 2 has to be matched by position as well as by component
        // id.
        QVERIFY(exec(QStringLiteral("INSERT INTO answeredcomponentdata (id, chainId, answeredPosition, questionId, "
                                    "executionId) VALUES (40, 3, 0, 8, 5), (40, 3, 2, 8, 5)")));
        QVERIFY(exec(CacheTableStatements::activitydbitem));
        QVERIFY(exec(CacheTableStatements::mediafiledbitem));
        QVERIFY(exec(QStringLiteral("INSERT INTO activitydbitem (vaskId) VALUES ('A-1')")));
        // Two journals under one appeal, so that a test can sign journal 6 and see that journal 7
        // still has no request.
        QVERIFY(exec(QStringLiteral("INSERT INTO mediafiledbitem (vaskId, id) VALUES ('A-1', 6), ('A-1', 7)")));
    }

    // The answer stands until the next call replaces it: the journal test gets id 70 from its
    // first request and 71 from its second this way.
    void replyToSignRequest(const QByteArray &reply)
    {
        server().setReply(QStringLiteral("POST"), signRequestsPath, 201, reply);
    }

private slots:
    // Runs once, ahead of the first init, so the private bus is in place before a RestClient
    // brings up the network stack.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The order matters: the database is renewed before the facade is built, the client and facade
    // exist before the objects that take pointers into them, and the rows go in last because they
    // are written through the facade.
    void init()
    {
        DatabaseFixture::freshDatabase();
        m_client = std::make_unique<RestClient>();
        m_facade = std::make_unique<ExecutionFixture::Facade>();
        m_profiles = std::make_unique<ProfileRepository>(&m_facade->database);
        m_interactor = std::make_unique<DocumentsEDSignatureInteractor>(m_client->repository.get(), &m_facade->storage,
                                                                        settings(), m_profiles.get());
        storeSignedThings();
    }

    // Takes things down in the reverse order of init, so the interactor never outlives the
    // storage, settings or client it points to.
    void cleanup()
    {
        m_interactor.reset();
        m_profiles.reset();
        m_facade.reset();
        m_client.reset();
    }

    void currentUserDecidesTheSignTypes_data()
    {
        QTest::addColumn<QString>("accountType");
        QTest::addColumn<QString>("signType");
        QTest::addColumn<QStringList>("officialTypes");
        QTest::addColumn<QString>("officialDefault");

        const QStringList official{QStringLiteral("sigContractOfficial")};
        // Listed in alphabetical order because the test compares it with the keys of a QMap, which
        // come out sorted.
        const QStringList extended{QStringLiteral("sigContract"), QStringLiteral("sigContractOfficial"),
                                   QStringLiteral("sigContractUkep")};
        QTest::newRow("inspector") << "inspector" << "sigContractOfficial" << official << "sigContractOfficial";
        QTest::newRow("vis inspector") << "vis_inspector" << "sigContractOfficial" << official
                                       << "sigContractOfficial";
        // The account type is matched exactly: "Inspector" with a capital letter gets the same
        // types as a citizen.
        QTest::newRow("case counts") << "Inspector" << "sigContract" << extended << "sigContractUkep";
        QTest::newRow("citizen") << "citizen" << "sigContract" << extended << "sigContractUkep";
    }

    void currentUserDecidesTheSignTypes()
    {
        QFETCH(QString, accountType);
        QFETCH(QString, signType);
        QFETCH(QStringList, officialTypes);
        QFETCH(QString, officialDefault);

        REQUIRE_WRITTEN(settings()->setAgent(agentOf(accountType)));
        // The signer's SNILS is empty at this point; a missing one is filled in from the profile
        // when the request is sent.
        QCOMPARE(m_interactor->currentUserSigner(),
                 DocumentSignerItem(0, 0, 777, QStringLiteral("Петров Пётр Петрович"), signType, true, 0, QString(),
                                    -1, false));
        // For an inspector the official signature is the one choice; other accounts get it beside
        // the two ordinary types.
        QCOMPARE(m_interactor->signTypes(true, true).keys(), officialTypes);
        QCOMPARE(m_interactor->defaultSignType(true), officialDefault);
        // With false as the first argument the account type plays no part: these expectations are
        // the same for each data row.
        QCOMPARE(m_interactor->defaultSignType(false), QStringLiteral("sigContractUkep"));
        QCOMPARE(m_interactor->signTypes(false, false),
                 (QMap<QString, QString>{{QStringLiteral("sigContract"), QStringLiteral("УНЭП")},
                                         {QStringLiteral("sigContractUkep"), QStringLiteral("УКЭП")}}));
        // The second argument adds the official type, here for an ordinary account too.
        QCOMPARE(m_interactor->signTypes(false, true).value(QStringLiteral("sigContractOfficial")),
                 QStringLiteral("УКЭП Казначейства"));
    }

    void noStoredUserGivesAnEmptySigner()
    {
        QVERIFY(settings()->setAgent(agentOf(QStringLiteral("inspector"))));
        // Called for its effect, not its result: the interactor has now seen an inspector, so the
        // checks at the end can show that nothing of that account is remembered once the user is
        // gone.
        m_interactor->currentUserSigner();
        // The stored user is gone: an id of -1 in the file reads as no user.
        {
            QSettings file(settings()->userFilePath(), QSettings::IniFormat);
            file.setValue(QStringLiteral("agent/id"), -1);
            // Writes the change to disk at once, so that the settings store can read it and
            // status() reports a failed write here.
            file.sync();
            QCOMPARE(file.status(), QSettings::NoError);
        }
        // Confirms the setup: the store must already see the edited file, or the checks below
        // would still be testing the inspector.
        QVERIFY(!settings()->agent());

        // Installed right before the call it watches, so that the count of one critical message
        // belongs to that call alone.
        MessageCatcher catcher;
        QCOMPARE(m_interactor->currentUserSigner(), DocumentSignerItem());
        QCOMPARE(catcher.count(QtCriticalMsg), 1);
        QVERIFY(catcher.contains(QStringLiteral("Отсутcтвуют данные о текущем пользователе в preferences")));
        // The inspector of the earlier call is gone: no official signature any more.
        QCOMPARE(m_interactor->defaultSignType(true), QStringLiteral("sigContractUkep"));
        QCOMPARE(m_interactor->signTypes(true, false).size(), 2);
    }

    void componentRequestIsSentAndRecorded_data()
    {
        QTest::addColumn<QString>("sExecutionId");
        QTest::addColumn<QString>("sentExecutionId");

        // With no activity id the numeric execution 5 is sent, as the string "5"; a given id such
        // as "a-17" is sent in its place.
        QTest::newRow("own execution") << QString() << QStringLiteral("5");
        QTest::newRow("activity execution") << QStringLiteral("a-17") << QStringLiteral("a-17");
    }

    void componentRequestIsSentAndRecorded()
    {
        QFETCH(QString, sExecutionId);
        QFETCH(QString, sentExecutionId);

        storeProfileSnils(QStringLiteral("111-222-333 44"));
        replyToSignRequest(R"({"id":91,"status":"in_process"})");
        const ComponentIdItem key(40, 3, 2, 8, 5, sExecutionId);
        QVERIFY(settles([&](auto done, auto error) {
            // Three SNILS cases in one request: 777 has none and gets the profile's, 888 keeps its
            // own, and the last signer has no ESIA id at all.
            m_interactor->sendSignRequestDocuments(
                key, {signer(777, QString()), signer(888, QStringLiteral("999-888-777 66")), signer(-1, QString())},
                {11, 12}, QStringLiteral("Акт"), done, error);
        }));

        const QJsonObject body = bodyOf(server().lastRequest());
        QCOMPARE(body.value(QStringLiteral("execution_id")).toString(), sentExecutionId);
        QCOMPARE(body.value(QStringLiteral("question_component_id")).toInt(), 40);
        QCOMPARE(body.value(QStringLiteral("document_file_ids")).toArray(), (QJsonArray{11, 12}));
        QCOMPARE(body.value(QStringLiteral("description")).toString(), QStringLiteral("Акт"));
        const QJsonArray signers = body.value(QStringLiteral("signers")).toArray();
        QCOMPARE(signers.size(), 3);
        // The ESIA id travels as a string, although the signer holds it as a number.
        QCOMPARE(signers.at(0).toObject(),
                 (QJsonObject{{QStringLiteral("esia_oid"), QStringLiteral("777")},
                              {QStringLiteral("sign_type"), QStringLiteral("sigContract")},
                              {QStringLiteral("snils"), QStringLiteral("111-222-333 44")}}));
        QCOMPARE(signers.at(1).toObject().value(QStringLiteral("snils")).toString(), QStringLiteral("999-888-777 66"));
        // A signer without identity is named by SNILS alone, never by the id -1.
        QVERIFY(!signers.at(2).toObject().contains(QStringLiteral("esia_oid")));

        // Recorded for the documents it named.
        const SignRequestItem stored = m_interactor->getComponentSignRequest(key, {11, 12});
        QCOMPARE(stored.id, 91);
        // The server's word "in_process" is stored as the matching enum value.
        QCOMPARE(stored.status, int(SignRequestItem::InProcess));
        QCOMPARE(stored.key.componentId, 40);
        QCOMPARE(stored.key.answeredPosition, 2);
        QCOMPARE(stored.key.questionId, 8);
    }

    void noStoredProfileStillSends()
    {
        replyToSignRequest(R"({"id":5,"status":"uncompleted"})");
        QVERIFY(settles([&](auto done, auto error) {
            // No profile was saved, and the signer brings no SNILS: the request still goes out,
            // and its entry carries none.
            m_interactor->sendSignRequestDocuments(ComponentIdItem(40, 3, 0, 8, 5), {signer(777, QString())}, {11},
                                                   QString(), done, error);
        }));
        const QJsonObject entry = bodyOf(server().lastRequest()).value(QStringLiteral("signers")).toArray().at(0).toObject();
        QCOMPARE(entry.value(QStringLiteral("snils")).toString(), QString());
    }

    void journalRequestIsSentAndRecorded()
    {
        // An id of -1 with status Other is how the interactor says that no request is recorded for
        // a journal.
        QCOMPARE(m_interactor->getSignRequest(QStringLiteral("A-1"), 6).id, -1);
        QCOMPARE(m_interactor->getSignRequest(QStringLiteral("A-1"), 6).status, int(SignRequestItem::Other));

        replyToSignRequest(R"({"id":70,"status":"uncompleted"})");
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->sendSignRequestJournal(QStringLiteral("A-1"), {signer(777, QStringLiteral("1"))}, 6,
                                                 QStringLiteral("Журнал"), done, error);
        }));
        const QJsonObject body = bodyOf(server().lastRequest());
        QCOMPARE(body.value(QStringLiteral("execution_id")).toString(), QStringLiteral("A-1"));
        // A journal belongs to no question component, so 0 goes out; the appeal takes the place of
        // the execution id and the journal's own id is the single document.
        QCOMPARE(body.value(QStringLiteral("question_component_id")).toInt(), 0);
        QCOMPARE(body.value(QStringLiteral("document_file_ids")).toArray(), (QJsonArray{6}));

        QCOMPARE(m_interactor->getSignRequest(QStringLiteral("A-1"), 6),
                 SignRequestItem(70, QStringLiteral("uncompleted"), QStringLiteral("A-1"), 6));
        QCOMPARE(m_interactor->getSignRequest(QStringLiteral("A-1"), 7).id, -1);

        // The newest request of the journal wins, and its status follows the server's.
        replyToSignRequest(R"({"id":71,"status":"in_process"})");
        // A second request for the same journal 6; the lookup has to return 71 from now on, not
        // 70.
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->sendSignRequestJournal(QStringLiteral("A-1"), {signer(777, QStringLiteral("1"))}, 6,
                                                 QString(), done, error);
        }));
        server().setReply(QStringLiteral("GET"), signRequestsPath + QStringLiteral("/71"), 200,
                          R"({"id":71,"status":"completed"})");
        QVERIFY(settles([&](auto done, auto error) {
            // The item passed in comes from the lookup, so its id 71 makes the path of the GET.
            // The new status is written to storage, which is why a fresh lookup afterwards shows
            // "completed".
            m_interactor->getSignRequestState(m_interactor->getSignRequest(QStringLiteral("A-1"), 6), done, error);
        }));
        QCOMPARE(m_interactor->getSignRequest(QStringLiteral("A-1"), 6),
                 SignRequestItem(71, QStringLiteral("completed"), QStringLiteral("A-1"), 6));
    }

    void refusedRequestStoresNothing()
    {
        server().setReply(QStringLiteral("POST"), signRequestsPath, 422, R"({"message":"Нет документов"})");
        QString message;
        const ComponentIdItem key(40, 3, 0, 8, 5);
        // The call settles on failure too: the error callback ends the wait and its text lands in
        // message.
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->sendSignRequestDocuments(key, {signer(777, QStringLiteral("1"))}, {11}, QString(), done,
                                                   error);
        }, &message));
        QCOMPARE(message, QStringLiteral("Нет документов"));
        // Nothing may be recorded for a refused request, or the component would look as if it were
        // being signed.
        QCOMPARE(m_interactor->getComponentSignRequest(key).id, -1);

        server().setReply(QStringLiteral("GET"), signRequestsPath + QStringLiteral("/9"), 500);
        QVERIFY(settles([&](auto done, auto error) {
            m_interactor->getSignRequestState(SignRequestItem(9, QStringLiteral("in_process"), QStringLiteral("A"), 1),
                                              done, error);
        }, &message));
        // The 500 is reported as its status code with a general text, unlike the 422 above, whose
        // own message is passed on.
        QCOMPARE(message, QStringLiteral("500. Ошибка сервера."));
    }

    // Signers are kept under a binding, either an execution (its number plus its activity id) or
    // an appeal. The same person under two bindings is two separate entries.
    void signersKeptPerBinding()
    {
        const DocumentSignerItem found(12, 34, 500, QStringLiteral("Иванов"), QStringLiteral("sigContract"), false, 0,
                                       QStringLiteral("1"), 21, true);
        // A person still being looked up: the ESIA id is -1 and the search status 2. The same item
        // is added under execution 5 and under appeal "A-1" to show that the two copies do not
        // affect each other.
        const DocumentSignerItem searching(56, 78, -1, QStringLiteral("Сидоров"), QStringLiteral("sigContract"), false,
                                           2, QString(), 22, true);
        m_interactor->addSigner(5, QString(), found);
        m_interactor->addSigner(5, QString(), searching);
        m_interactor->addSigner(QStringLiteral("A-1"), searching);

        QList<DocumentSignerItem> ofExecution = m_interactor->getSignersByExecution(5, QString());
        QCOMPARE(ofExecution.size(), 2);
        DocumentSignerItem selected = found;
        // The item was added with this flag off and comes back with it on, while the signer still
        // being searched for comes back unchanged.
        selected.isCurrentUser = true;
        QCOMPARE(ofExecution.at(0), selected);
        QCOMPARE(ofExecution.at(1), searching);
        // The activity id is part of the binding: execution 5 with "x" has none of the signers
        // added to execution 5 without one.
        QVERIFY(m_interactor->getSignersByExecution(5, QStringLiteral("x")).isEmpty());

        DocumentSignerItem nowFound = searching;
        nowFound.esiaOid = 600;
        nowFound.searchStatus = 0;
        nowFound.signType = QStringLiteral("sigContractUkep");
        // The identity has arrived: id -1 becomes 600 and the search status drops to 0. The flag
        // checked below is not set here; it comes back on by itself for a signer who has been
        // found.
        m_interactor->updateSigner(QStringLiteral("A-1"), nowFound);
        const QList<DocumentSignerItem> ofAppeal = m_interactor->getSignersByAppeal(QStringLiteral("A-1"));
        QCOMPARE(ofAppeal.size(), 1);
        QCOMPARE(ofAppeal.at(0).esiaOid, 600);
        QCOMPARE(ofAppeal.at(0).signType, QStringLiteral("sigContractUkep"));
        QVERIFY(ofAppeal.at(0).isCurrentUser);
        // The update went to the appeal's copy, so the one under the execution still waits with id
        // -1.
        QCOMPARE(m_interactor->getSignersByExecution(5, QString()).at(1).esiaOid, -1);

        // The item passed still has isCurrentUser off, though the stored one reads back with it
        // on: the flag does not stop the removal.
        m_interactor->removeSigner(5, QString(), found);
        ofExecution = m_interactor->getSignersByExecution(5, QString());
        QCOMPARE(ofExecution.size(), 1);
        QCOMPARE(ofExecution.at(0).fullName, QStringLiteral("Сидоров"));
        QCOMPARE(m_interactor->getSignersByAppeal(QStringLiteral("A-1")).size(), 1);
    }

    void identityLookUpCarriesTheExecution()
    {
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/actor/smev_converts/findEsia/envelopes"),
                          200, R"({"id":15})");
        ServerActorEsiaOidRequest person;
        person.lastName = QStringLiteral("Сидоров");
        int envelope = 0;
        QVERIFY(settles([&](auto done, auto error) {
            // `storing` puts the result into envelope and then calls done, so the value is there
            // once the call has settled.
            m_interactor->findEsiaOidByActorInfo(12, person, storing(&envelope, done), error);
        }));
        QCOMPARE(envelope, 15);
        const QJsonObject sent = bodyOf(server().lastRequest()).value(QStringLiteral("envelope")).toObject();
        // The execution number 12 is sent as a string inside the "envelope" object, next to the
        // person's data.
        QCOMPARE(sent.value(QStringLiteral("execution_id")).toString(), QStringLiteral("12"));
        QCOMPARE(sent.value(QStringLiteral("last_name")).toString(), QStringLiteral("Сидоров"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so its moc file must be included after the
// definition, as the next line does.
TELVARION_TEST(DocumentsEDSignatureInteractorTest)
#include "DocumentsEDSignatureInteractorTest.moc"
