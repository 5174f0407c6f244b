#include "ActivityFixture.h"
#include "KeptReplyAccountScene.h"
#include "KeptReplyScenes.h"
#include "MetaCall.h"
#include "RequireWritten.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString roomPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/room");

/**
 * Inspector 7's sign-in stored, the sign-in page shown, and the identity provider's sign-in pressed: the
 * server's callback gives the sign-in values, and the profile asked with them decides who signs in. The
 * profiles here ask for a selfie, so a usable one is held for it and nothing else is asked.
 */
class ProviderSignInScene : public SignedInAccountScene
{
public:
    ProviderSignInScene()
    {
        server().setReply(QStringLiteral("POST"), QStringLiteral("/omniauth/sier/callback"), 200, "{}",
                          {{"access-token", "T7"}, {"client", "C7"}, {"uid", "u7"}});
    }

    void press() override
    {
        invoke(f->loginModel.get(), "loginSier",
               {QStringLiteral("{}"), QStringLiteral("{}"), QStringLiteral("{}"), QStringLiteral(R"({"esia_oid":5})")});
    }
    QString page() const override { return ReplyRoadSnapshots::object(f->loginModel.get()); }
};

/** Card "A1" of activity type 4 selected by an account of the given type, whose conference button is pressed. */
class RoomScene : public ReplyRoadScene
{
public:
    explicit RoomScene(const QString &accountType)
        : m_fixture(std::make_unique<ActivityFixture>())
    {
        AgentData agent = m_fixture->settings()->agent().value_or(AgentData());
        step(agent.id > 0);
        agent.accountType = accountType;
        REQUIRE_WRITTEN(m_fixture->settings()->setAgent(agent));
        m_fixture->vks->updateAgentData();
        m_fixture->select(R"({"name":"Проверка","media_connection_type":"vc"})");
        watch(&m_fixture->info);
        QObject::connect(&m_fixture->model, &ActivityModel::createdRoomVaskVks, [this] { ++m_entered; });
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    void press() override { invoke(&m_fixture->model, "startVks", {qlonglong(0)}); }
    int successes() const override { return m_entered; }
    QString page() const override { return ReplyRoadSnapshots::object(&m_fixture->model); }

private:
    std::unique_ptr<ActivityFixture> m_fixture;
    int m_entered = 0;
};

/**
 * The check for a newer build, which no page offers yet: its use case asked directly, its error shown as a
 * page would show it. What it keeps is the store's version for the update dialog.
 */
class VersionScene : public ReplyRoadScene
{
public:
    VersionScene()
        : m_fixture(std::make_unique<ActivityFixture>())
    {
        watch(&m_fixture->info);
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    void press() override
    {
        InfoConnectionsModel *info = &m_fixture->info;
        m_fixture->version.checkLatestVersion([this](bool) { ++m_checked; },
                                              [info](const QString &message) { info->showErrorMessageUi(message); });
    }
    int successes() const override { return m_checked; }
    QString page() const override
    {
        const boost::optional<LatestVersionInfo> kept = m_fixture->version.latestVersionInfo();
        return kept ? QStringList{kept->latestVersionName, kept->latestVersionCode, kept->url}.join(QLatin1Char('|'))
                    : QStringLiteral("none");
    }

private:
    std::unique_ptr<ActivityFixture> m_fixture;
    int m_checked = 0;
};

QByteArray createdRoom(const QByteArray &roomId, const QByteArray &typeId = "4", const QByteArray &appealId = "\"A1\"")
{
    return R"({"activity_type_id":)" + typeId + R"(,"appeal_id":)" + appealId + R"(,"room_id":)" + roomId
        + R"(,"name":"Комната","pin":"1234","start_time":"2025-03-05T09:30:00+03:00"})";
}

QByteArray roomInfo(const QByteArray &roomId)
{
    return R"({"allowed_channels":[{"type":"video","permissions":["send"],"start_state":"on"}],)"
           R"("media_info":{"media_connection_type":"vc","media_connection_data":{"room":{"id":)"
        + roomId + R"(,"pin":"1234","name":"Комната","uid":"r77"},"schedule":{"start_time":"2025-03-05T09:30:00+03:00"}}}})";
}

QByteArray signingInAgent(const QByteArray &id)
{
    return R"({"id":)" + id + R"(,"email":"user7@example.org","first_name":"Иван","last_name":"Петров",)"
                                R"("account_type":"inspector","screens":[],"require_selfie_after_sign_in":true})";
}

QByteArray versionNamed(const QByteArray &name)
{
    return R"({"latest_version_name":)" + name
        + R"(,"latest_version_code":"241","url":"https://store.example/telvarion-2.4.1.rpm",)"
          R"("release_notes":["Исправления"],"release_date":"2025-03-01"})";
}

/**
 * Inspector 7's sign-in stored, the sign-in page shown, and a sign-in pressed whose reply names the account
 * only by its sign-in values, in its headers: a row's body holds them, each text member one header. The
 * agent signing in asks for a selfie, so a usable sign-in is held for it and nothing else is asked.
 */
class SignInValuesScene : public SignedInAccountScene
{
public:
    explicit SignInValuesScene(bool provider)
        : m_provider(provider)
    {
        // The provider's callback carries no agent: the profile asked next with its values names it.
        if (m_provider)
            server().setReply(QStringLiteral("GET"), profilePath, 200, signingInAgent("7"));
    }

    void press() override
    {
        if (m_provider)
            invoke(f->loginModel.get(), "loginSier",
                   {QStringLiteral("{}"), QStringLiteral("{}"), QStringLiteral("{}"),
                    QStringLiteral(R"({"esia_oid":5})")});
        else
            invoke(f->loginModel.get(), "loginUser", {QStringLiteral("user7@example.org"), QStringLiteral("p")});
    }
    QString page() const override { return ReplyRoadSnapshots::object(f->loginModel.get()); }
    QByteArray reply(const QByteArray &) const override
    {
        return m_provider ? QByteArray("{}") : signingInAgent("7");
    }
    TestHttpServer::HeaderList replyHeaders(const QByteArray &body) const override
    {
        TestHttpServer::HeaderList headers;
        const QJsonObject values = QJsonDocument::fromJson(body).object();
        for (auto value = values.constBegin(); value != values.constEnd(); ++value)
            if (value->isString())
                headers << qMakePair(value.key().toUtf8(), value->toString().toUtf8());
        return headers;
    }

private:
    bool m_provider;
};

/** The sign-in values of a reply's headers, as a row of the table gives them. */
QByteArray signInValues(const QByteArray &uid, const QByteArray &accessToken = "\"T7\"",
                        const QByteArray &client = "\"C7\"")
{
    QByteArrayList members;
    if (!accessToken.isEmpty())
        members << R"("access-token":)" + accessToken;
    if (!client.isEmpty())
        members << R"("client":)" + client;
    if (!uid.isEmpty())
        members << R"("uid":)" + uid;
    return '{' + members.join(',') + '}';
}

/** A sign-in's road: the password's or the identity provider's. */
ReplyRoad signInRoad(const QString &operation, const QString &path, bool provider)
{
    ReplyRoad road{operation,
                   QStringLiteral("POST"),
                   path,
                   signInValues("\"u7\""),
                   signInValues("7"),
                   signInValues("0"),
                   signInValues("-1"),
                   QStringLiteral("Некорректный ответ сервера авторизации."),
                   made<SignInValuesScene>(provider),
                   {{"without the access token", signInValues("\"u7\"", QByteArray())},
                    {"without the client", signInValues("\"u7\"", "\"T7\"", QByteArray())},
                    {"without the uid", signInValues(QByteArray())},
                    {"an empty uid", signInValues("\"\"")},
                    {"empty values", signInValues("\"\"", "\"\"", "\"\"")}}};
    // The body is the scene's own: only the headers vary, and every refusal is told with the sign-in's text.
    road.ownText = true;
    return road;
}

} // namespace

QList<ReplyRoad> otherRecordReplyRoads()
{
    const QString createFailure = QStringLiteral("Не удалось создать комнату");
    const QString joinFailure = QStringLiteral("Не удалось получить информацию о комнате");
    return {
        signInRoad(QStringLiteral("login"), signInPath, false),
        signInRoad(QStringLiteral("loginSier"), QStringLiteral("/omniauth/sier/callback"), true),
        {QStringLiteral("launchProfileSierSignInRequest"), QStringLiteral("GET"), profilePath, signingInAgent("7"),
         signingInAgent("\"7\""), signingInAgent("0"), signingInAgent("-1"),
         QStringLiteral("Сервер не вернул профиль: данные не изменены"), made<ProviderSignInScene>(),
         {{"another record", R"({"ticket":"T-9","support_project_id":1,"require_selfie_after_sign_in":true})"}}},
        {QStringLiteral("createRoomVaskVKS"), QStringLiteral("POST"), roomPath, createdRoom("\"77\""),
         createdRoom("77"), createdRoom("0"), createdRoom("-1"), createFailure,
         made<RoomScene>(QStringLiteral("inspector")),
         {{"another appeal's room", createdRoom("\"77\"", "4", "\"A2\"")},
          {"another activity type's room", createdRoom("\"77\"", "5")},
          {"a room without its id", createdRoom("\"\"")},
          {"a room id of blanks", createdRoom("\" \"")}},
         {}, true},
        {QStringLiteral("getRoomVaskVKSInfo"), QStringLiteral("GET"), roomPath, roomInfo("\"77\""), roomInfo("77"),
         roomInfo("0"), roomInfo("-1"), joinFailure, made<RoomScene>(QStringLiteral("control_person")),
         {{"another record", createdRoom("\"77\"")},
          {"a room without its id", roomInfo("\"\"")},
          {"without the room", R"({"allowed_channels":[],"media_info":{"media_connection_type":"vc"}})"}},
         {}, true},
        {QStringLiteral("latestVersion"), QStringLiteral("GET"),
         QStringLiteral("/api/v1/appstore/current/SailfishOS/production"), versionNamed("\"2.4.1\""),
         versionNamed("241"), versionNamed("0"), versionNamed("-1"),
         QStringLiteral("Сервер не вернул версию приложения"), made<VersionScene>(),
         {{"another record", R"({"id":7,"name":"Телварион"})"},
          {"an empty version", versionNamed("\"\"")}}},
    };
}

QList<ReplyRoad> otherListReplyRoads()
{
    return otherRecordReplyRoads() + searchAndSupportListReplyRoads() + sendingReplyRoads();
}
