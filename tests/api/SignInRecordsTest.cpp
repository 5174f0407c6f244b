/*
 * Checks both directions of signing in: the user and the client, token and uid triple read from
 * replies, and the credentials and relay bodies written for requests. Replies are parsed by
 * fromJson or fromRawHeaders, and where a conversion follows, its result is compared as a whole
 * value. Request bodies are compared as JSON, either as exact text or parsed back into an object.
 */
#include "TestRegistry.h"

#include "JsonBodyText.h"
#include "api/auth/ServerCredentialsRequest.h"
#include "api/auth/SierAuthJsons.h"
#include "api/auth/SignInConversion.h"

#include <QJsonDocument>
#include <QTest>

using RawHeaders = QList<QPair<QByteArray, QByteArray>>;
// The alias is needed because the comma inside QPair would split the type into two macro
// arguments.
Q_DECLARE_METATYPE(RawHeaders)
Q_DECLARE_METATYPE(AgentDataHeader)

/** The sign-in bodies, the signed-in user and the authentication triple. */
class SignInRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheUser_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("selfie");

        QTest::newRow("whole number id") << QByteArray(R"({"id": 42, "require_selfie_after_sign_in": true})") << 42 << true;
        // Neither text is converted: "42" gives id 0 and "true" gives false.
        QTest::newRow("id as text") << QByteArray(R"({"id": "42", "require_selfie_after_sign_in": "true"})") << 0 << false;
        // A fraction is not cut to 4; the id falls back to 0.
        QTest::newRow("fractional id") << QByteArray(R"({"id": 4.5})") << 0 << false;
    }

    void readsTheUser()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, id);
        QFETCH(bool, selfie);
        const ServerAgentDataResponse agent = ServerAgentDataResponse::fromJson(replyObject(json));
        QCOMPARE(agent.id, id);
        QCOMPARE(agent.requireSelfieAfterSignIn, selfie);
    }

    void convertsTheUser()
    {
        // The 7 at the head of screens is not an object, yet it keeps its place: it becomes
        // ScreenData() at index 0 and the real screen follows at index 1.
        const ServerAgentDataResponse agent = ServerAgentDataResponse::fromJson(replyObject(R"({
            "email": "a@b.ru", "id": 7, "provider": "email", "uid": "u-7", "first_name": "Иван",
            "last_name": "Петров", "middle_name": "Сергеевич", "photo": "/p.jpg", "account_type": "inspector",
            "screens": [7, {"id": 3, "name": "tasks", "description": "d", "title": "Задачи", "platform": "aurora"}]})"));
        // Provider and photo are checked on the response, since the expected AgentData below is
        // built without them.
        QCOMPARE(agent.provider, QStringLiteral("email"));
        QCOMPARE(agent.photo, QStringLiteral("/p.jpg"));
        QCOMPARE(toAgentData(agent),
                 AgentData(QStringLiteral("a@b.ru"), 7, QStringLiteral("u-7"), QStringLiteral("Иван"),
                           QStringLiteral("Петров"), QStringLiteral("Сергеевич"),
                           {ScreenData(), ScreenData(3, QStringLiteral("tasks"), QStringLiteral("d"),
                                                     QStringLiteral("Задачи"), QStringLiteral("aurora"))},
                           false, QStringLiteral("inspector"), 0));
        // An object where an array is expected counts as an empty list.
        QVERIFY(ServerAgentDataResponse::fromJson(replyObject(R"({"screens": {}})")).screens.isEmpty());
    }

    void readsTheTripleFromHeaders_data()
    {
        QTest::addColumn<RawHeaders>("headers");
        QTest::addColumn<AgentDataHeader>("triple");

        // "uid" and "UID" are the same name here, so "b" replaces "a"; "Expiry" is not part of the
        // triple and changes nothing.
        QTest::newRow("names in any letter case, the later wins")
            << RawHeaders{{"client", "c"}, {"Access-Token", "t"}, {"uid", "a"}, {"UID", "b"}, {"Expiry", "1"}}
            << AgentDataHeader(QStringLiteral("c"), QStringLiteral("t"), QStringLiteral("b"));
        // A missing header leaves just its own member empty; the client and uid that did arrive
        // are kept, not discarded.
        QTest::newRow("missing token") << RawHeaders{{"client", "c"}, {"uid", "a"}, {"uid", "b"}}
                                       << AgentDataHeader(QStringLiteral("c"), QString(), QStringLiteral("b"));
        // Both names contain a known name but are longer, so the triple stays at its defaults.
        QTest::newRow("names must match whole") << RawHeaders{{"x-client", "c"}, {"access-token-2", "t"}}
                                                << AgentDataHeader();
    }

    void readsTheTripleFromHeaders()
    {
        QFETCH(RawHeaders, headers);
        QFETCH(AgentDataHeader, triple);
        QCOMPARE(toAgentDataHeader(ServerAgentDataHeaderResponse::fromRawHeaders(headers)), triple);
    }

    void readsTheTripleFromThePage()
    {
        // The page names two of its keys differently from the headers, client_id and auth_token,
        // and a uid given as a number is read as empty.
        const ServerAgentDataHeaderResponse triple = ServerAgentDataHeaderResponse::fromJson(
            replyObject(R"({"client_id": "c", "auth_token": "т", "uid": 5})"));
        QCOMPARE(triple.client, QByteArray("c"));
        // The token is a single Cyrillic letter, which takes two bytes in UTF-8, so a Latin-1
        // conversion would fail here.
        QCOMPARE(triple.accessToken, QStringLiteral("т").toUtf8());
        QVERIFY(triple.uid.isEmpty());
    }

    void writesTheCredentials()
    {
        // An empty password is still written, as an empty string, not left out or sent as null.
        QCOMPARE(bodyText(ServerCredentialsRequest(QStringLiteral("a@b.ru"), QString()).toVariant()),
                 QByteArray(R"({"email":"a@b.ru","password":""})"));
    }

    void writesTheRelaySignIn_data()
    {
        QTest::addColumn<QByteArray>("esiaUserInfo");
        QTest::addColumn<QByteArray>("token");

        QTest::newRow("account number")
            << QByteArray(R"({"esia_oid": 1000299353})")
            << QByteArray("8475fae068079c74f46bd01606d2051bfee1ad815074cc720c66060d6265381c");
        // This token equals the one in the next row: 12.5 and a missing esia_oid both enter the
        // calculation as 0, and neither stops the body from being written.
        QTest::newRow("fractional account number counts as 0")
            << QByteArray(R"({"esia_oid": 12.5})")
            << QByteArray("000f6cd59fe866981dc33110357cfc410f5e3a56d348621aa24639392b44aa49");
        QTest::newRow("no account number counts as 0")
            << QByteArray(R"({"name": "x"})")
            << QByteArray("000f6cd59fe866981dc33110357cfc410f5e3a56d348621aa24639392b44aa49");
    }

    void writesTheRelaySignIn()
    {
        QFETCH(QByteArray, esiaUserInfo);
        QFETCH(QByteArray, token);

        const QJsonObject user{{QStringLiteral("fio"), QStringLiteral("Иванов")}};
        const QJsonObject roles{{QStringLiteral("role"), 1}};
        // The body is turned into text and parsed again, so the checks below see the JSON that
        // results and not the QVariant it came from.
        const QJsonObject body = replyObject(bodyText(
            SierAuthJsons(QStringLiteral("prod"), user, QJsonObject(), replyObject(esiaUserInfo), roles).toVariant()));
        QCOMPARE(body.value(QStringLiteral("provider")).toString(), QStringLiteral("sier"));
        QCOMPARE(body.value(QStringLiteral("token")).toString().toLatin1(), token);

        // The organization passed in is empty and must still appear, as an empty object.
        const QJsonObject objects{{QStringLiteral("userInfo"), user},
                                  {QStringLiteral("organizationInfo"), QJsonObject()},
                                  {QStringLiteral("esiaUserInfo"), replyObject(esiaUserInfo)},
                                  {QStringLiteral("esiaRoles"), roles}};
        QCOMPARE(body.value(QStringLiteral("omniauth_callback")).toObject(), objects);
        // The four objects are written twice, once inside omniauth_callback and once at the top
        // level, with equal contents.
        for (const QString &key : objects.keys())
            QCOMPARE(body.value(key), objects.value(key));
        // Seven is these four objects plus provider, token and omniauth_callback, so "prod" gets
        // no key of its own.
        QCOMPARE(body.size(), 7);
    }
};

TELVARION_TEST(SignInRecordsTest)
#include "SignInRecordsTest.moc"
