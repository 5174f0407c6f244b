/*
 * Plays server replies to the pages and checks which of them count. One test takes its rows and
 * its check from the shared reply-row helpers; the other, written out here, runs a provider
 * sign-in against a test server. Its data function varies the callback's reply headers, and its
 * body builds a new environment for each row, then looks at the requests sent, the pages pushed,
 * the errors shown and the settings file.
 */
#include "AccountFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "KeptReplyRows.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include "common/pages/PageNames.h"

#include <QSignalSpy>

/**
 * The kept-reply table of the sign-ins, the profile form, support, notifications, the version, addresses,
 * dimensions and video rooms: the rows of KeptRepliesTest, over these pages.
 */
class KeptOtherRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aReplyCountsOnlyWhenItNamesWhatItAnswers_data() { addReplyRows(otherRecordReplyRoads()); }
    void aReplyCountsOnlyWhenItNamesWhatItAnswers() { checkReplyRow(); }

    void aProviderSignInCountsOnlyWithItsSignInValues_data()
    {
        QTest::addColumn<TestHttpServer::HeaderList>("headers");
        QTest::addColumn<bool>("complete");
        QTest::newRow("all three") << TestHttpServer::HeaderList{{"access-token", "T7"}, {"client", "C7"}, {"uid", "u7"}}
                                   << true;
        QTest::newRow("none") << TestHttpServer::HeaderList() << false;
        QTest::newRow("without the access token")
            << TestHttpServer::HeaderList{{"client", "C7"}, {"uid", "u7"}} << false;
        QTest::newRow("without the client") << TestHttpServer::HeaderList{{"access-token", "T7"}, {"uid", "u7"}}
                                            << false;
        QTest::newRow("without the uid") << TestHttpServer::HeaderList{{"access-token", "T7"}, {"client", "C7"}}
                                         << false;
        // Headers that are present but empty must be refused like missing ones, so a check for the
        // header names alone would fail this row.
        QTest::newRow("empty values") << TestHttpServer::HeaderList{{"access-token", ""}, {"client", ""}, {"uid", ""}}
                                      << false;
    }

    /**
     * The identity provider's sign-in names the account by the values of its callback's reply headers,
     * and the profile is asked with them: without them it would be asked with the stored account's.
     */
    void aProviderSignInCountsOnlyWithItsSignInValues()
    {
        QFETCH(TestHttpServer::HeaderList, headers);
        QFETCH(bool, complete);
        MessageCatcher quiet;
        AccountEnvironment environment;
        AccountFixture *f = environment.fixture.get();
        f->storeSignIn(7, QStringLiteral("inspector"));
        f->build();
        f->server().setReply(QStringLiteral("POST"), QStringLiteral("/omniauth/sier/callback"), 200, "{}", headers);
        // The profile is ready in the refused rows too, and its selfie flag is what leads to the
        // page push that the complete row waits for.
        f->server().setReply(QStringLiteral("GET"), profilePath, 200,
                             R"({"id":7,"email":"user7@example.org","account_type":"inspector","screens":[],)"
                             R"("require_selfie_after_sign_in":true})");
        // Taken after the setup has stored its account and before the sign-in starts, so a
        // difference at the end can only come from the sign-in.
        const QByteArray settings = ReplyRoadSnapshots::file(f->settings()->userFilePath());
        QSignalSpy refused(f->loginModel.get(), &LoginViewModel::errorLogin);

        MetaCall::invoke(f->loginModel.get(), "loginSier",
                         {QStringLiteral("{}"), QStringLiteral("{}"), QStringLiteral("{}"),
                          QStringLiteral(R"({"esia_oid":5})")});
        if (complete) {
            // The request follows the callback's reply, so it is waited for; the count of 1 also
            // makes first() valid on the next line.
            TRY_COMPARE(f->server().requests(QStringLiteral("GET"), profilePath).size(), 1);
            QCOMPARE(f->server().requests(QStringLiteral("GET"), profilePath).first().header("access-token"),
                     QByteArray("T7"));
            TRY_VERIFY(f->pages.contains(QStringLiteral("push ") + PageNames::Selfie));
            QCOMPARE(refused.count(), 0);
            return;
        }
        // Waiting for the refusal comes first: the checks for no profile request and unchanged
        // settings would pass trivially before the callback's reply was handled.
        TRY_COMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(), QStringLiteral("Некорректный ответ сервера авторизации."));
        QCOMPARE(errorsOf(f->shown.filter(QStringLiteral("error: "))).size(), 1);
        QCOMPARE(f->server().requests(QStringLiteral("GET"), profilePath).size(), 0);
        QCOMPARE(ReplyRoadSnapshots::file(f->settings()->userFilePath()), settings);
    }
};

TELVARION_TEST(KeptOtherRepliesTest)

#include "KeptOtherRepliesTest.moc"
