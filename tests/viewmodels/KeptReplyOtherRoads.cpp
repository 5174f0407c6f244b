#include "AccountFixture.h"
#include "ActivityFixture.h"
#include "KeptReplyRoads.h"
#include "MetaCall.h"
#include "RequireWritten.h"

#include "viewmodels/lists/SupportCreateIssueViewModel.h"

#include <QDeviceInfo>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString issuesPath = QStringLiteral("/api/v1/support/issues");
const QString supportDimensionsPath = QStringLiteral("/api/v1/support/dimensions");
const QString roomPath = QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/room");

const QByteArray schemaJson = R"({"fields":[{"name":"phone","type":"string","title":"Телефон","required":true}]})";

/** Inspector 7 signed in, the account's pages built, with the profile page shown once from usable replies. */
class AccountPageScene : public ReplyRoadScene
{
public:
    AccountPageScene()
        : m_environment(std::make_unique<AccountEnvironment>())
        , f(m_environment->fixture.get())
    {
        f->storeSignIn(7, QStringLiteral("inspector"));
        f->build();
        watch(&f->info);
        QObject::connect(&f->router, &GlobalRouter::push, [this](const QString &) { ++m_pushes; });
        QObject::connect(&f->router, &GlobalRouter::pop, [this](const QString &) { ++m_pushes; });
        QObject::connect(&f->info, &InfoConnectionsModel::showMessage,
                         [this](const QString &, InfoConnectionsModel::MessageType type) {
                             m_told += type == InfoConnectionsModel::INFO ? 1 : 0;
                         });
        f->replyProfile(R"({"id":7,"first_name":"Иван","last_name":"Иванов","email":"ivanov@example.org"})");
        server().setReply(QStringLiteral("GET"), schemaPath, 200, schemaJson);
        invoke(f->currentUser.get(), "userProfileFromServer");
        step(QTest::qWaitFor([this] { return m_pushes > 0 && !f->info.isBlockInput(); }, 5000));
        m_pushes = 0;
        m_told = 0;
    }

    TestHttpServer &server() override { return f->server(); }
    QString settingsFile() const override { return f->settings()->userFilePath(); }
    int successes() const override { return m_pushes + m_told; }

protected:
    std::unique_ptr<AccountEnvironment> m_environment;
    AccountFixture *f;
    int m_pushes = 0;
    int m_told = 0;
};

/**
 * Inspector 7's sign-in stored, the sign-in page shown, and the identity provider's sign-in pressed: the
 * server's callback gives the sign-in values, and the profile asked with them decides who signs in. The
 * profiles here ask for a selfie, so a usable one is held for it and nothing else is asked.
 */
class ProviderSignInScene : public ReplyRoadScene
{
public:
    ProviderSignInScene()
        : m_environment(std::make_unique<AccountEnvironment>())
        , f(m_environment->fixture.get())
    {
        f->storeSignIn(7, QStringLiteral("inspector"));
        f->build();
        watch(&f->info);
        QObject::connect(&f->router, &GlobalRouter::push, [this](const QString &) { ++m_pushes; });
        server().setReply(QStringLiteral("POST"), QStringLiteral("/omniauth/sier/callback"), 200, "{}",
                          {{"access-token", "T7"}, {"client", "C7"}, {"uid", "u7"}});
    }

    TestHttpServer &server() override { return f->server(); }
    QString settingsFile() const override { return f->settings()->userFilePath(); }
    void press() override
    {
        invoke(f->loginModel.get(), "loginSier",
               {QStringLiteral("{}"), QStringLiteral("{}"), QStringLiteral("{}"), QStringLiteral(R"({"esia_oid":5})")});
    }
    int successes() const override { return m_pushes; }
    QString page() const override { return ReplyRoadSnapshots::object(f->loginModel.get()); }

private:
    std::unique_ptr<AccountEnvironment> m_environment;
    AccountFixture *f;
    int m_pushes = 0;
};

/** The profile page asked again: the profile, then its form. */
class ProfileFormScene : public AccountPageScene
{
public:
    void press() override { invoke(f->currentUser.get(), "userProfileFromServer"); }
    QString page() const override { return ReplyRoadSnapshots::object(f->currentUser.get()); }
};

/** The support list loaded, and a new issue written with one picture attached, ready to send. */
class SupportReportScene : public AccountPageScene
{
public:
    SupportReportScene()
    {
        server().setReply(QStringLiteral("GET"), supportDimensionsPath, 200,
                          R"([{"id":1,"name":"Мобильное приложение","support_topics":[{"id":10,"name":"Вход"}]}])");
        server().setReply(QStringLiteral("GET"), issuesPath, 200,
                          R"([{"id":5,"ticket":"T-5","support_project_id":1,"support_topic_id":10}])");
        f->supportListModel.loadIssues();
        step(QTest::qWaitFor([this] { return f->supportListModel.rowCount() == 1 && !f->info.isBlockInput(); },
                             5000));
        // A report carries the device's token: made once here, not by the press.
        REQUIRE_WRITTEN(f->settings()->setUniqueDeviceId("device-1"));
        m_create = std::make_unique<SupportCreateIssueViewModel>(
            &f->supportInteractor, nullptr, f->settings(), &f->router, &m_deviceInfo, &f->supportListModel,
            [this](const std::function<void(const QStringList &)> &done) { done(m_picked); }, &f->info);
        m_create->updateData();
        m_create->setIssueProjectType(0);
        m_create->setIssueType(0);
        m_create->setDescription(QStringLiteral("Не входит"));
        m_picked = QStringList{writeFile(m_environment->data.filePath(QStringLiteral("shot.jpg")), "image")};
        invoke(m_create.get(), "openGallery");
        step(m_create->attachmentsCount() == 1);
        server().setReply(QStringLiteral("POST"), issuesPath, 201,
                          R"({"id":9,"ticket":"T-9","support_project_id":1,"support_topic_id":10})");
        m_pushes = 0;
        m_told = 0;
    }

    void press() override { invoke(m_create.get(), "sendReport"); }
    QString page() const override
    {
        return QStringList{ReplyRoadSnapshots::object(&f->supportListModel), ReplyRoadSnapshots::object(m_create.get()),
                           QString::number(f->supportInteractor.issues().size())}
            .join(QLatin1Char('\n'));
    }

private:
    QDeviceInfo m_deviceInfo;
    QStringList m_picked;
    std::unique_ptr<SupportCreateIssueViewModel> m_create;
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

template <typename Scene, typename... Arguments>
std::function<std::unique_ptr<ReplyRoadScene>()> made(Arguments... arguments)
{
    return [arguments...] { return std::unique_ptr<ReplyRoadScene>(new Scene(arguments...)); };
}

QByteArray fields(const QByteArray &list)
{
    return R"({"fields":)" + list + "}";
}

QByteArray createdRoom(const QByteArray &typeId, const QByteArray &appealId, const QByteArray &roomId = "\"77\"")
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

QByteArray uploadWithId(const QByteArray &id)
{
    return R"({"id":)" + id + R"(,"url":"/files/31.jpg"})";
}

} // namespace

QList<ReplyRoad> otherRecordReplyRoads()
{
    const QString createFailure = QStringLiteral("Не удалось создать комнату");
    const QString joinFailure = QStringLiteral("Не удалось получить информацию о комнате");
    return {
        {QStringLiteral("launchProfileSierSignInRequest"), QStringLiteral("GET"), profilePath, signingInAgent("7"),
         signingInAgent("\"7\""), signingInAgent("0"), signingInAgent("-1"),
         QStringLiteral("Сервер не вернул профиль: данные не изменены"), made<ProviderSignInScene>(),
         {{"another record", R"({"ticket":"T-9","support_project_id":1,"require_selfie_after_sign_in":true})"}}},
        {QStringLiteral("getProfileSchema"), QStringLiteral("GET"), schemaPath, schemaJson,
         fields(R"({"name":"phone","type":"string"})"), fields("0"), fields("-1"),
         QStringLiteral("Сервер не вернул форму профиля: данные не изменены"), made<ProfileFormScene>(),
         {{"another record", R"({"id":7,"first_name":"Иван","last_name":"Иванов"})"},
          {"a field without its name", fields(R"([{"type":"string","title":"Телефон"}])")},
          {"a field named by a number", fields(R"([{"name":7,"type":"string"}])")},
          {"a field that is no record", fields(R"(["phone"])")}}},
        {QStringLiteral("sendSupportPhoto"), QStringLiteral("POST"), QStringLiteral("/api/v1/support/attachments"),
         uploadWithId("31"), uploadWithId("\"31\""), uploadWithId("0"), uploadWithId("-1"),
         // The id's text and the address's text share their end.
         QStringLiteral("загруженного файла"), made<SupportReportScene>(),
         {{"another record", R"({"ticket":"T-9","support_project_id":1})"},
          {"without an address", R"({"id":31})"},
          {"an address of the wrong type", R"({"id":31,"url":31})"}}},
        {QStringLiteral("createRoomVaskVKS"), QStringLiteral("POST"), roomPath, createdRoom("4", "\"A1\""),
         createdRoom("\"4\"", R"({"id":"A1"})"), createdRoom("0", "0"), createdRoom("-1", "-1"), createFailure,
         made<RoomScene>(QStringLiteral("inspector")),
         {{"another appeal's room", createdRoom("4", "\"A2\"")},
          {"another activity type's room", createdRoom("5", "\"A1\"")},
          {"a room without its id", createdRoom("4", "\"A1\"", "\"\"")},
          {"a room id of the wrong type", createdRoom("4", "\"A1\"", "77")}},
         {}, true},
        {QStringLiteral("getRoomVaskVKSInfo"), QStringLiteral("GET"), roomPath, roomInfo("\"77\""), roomInfo("77"),
         roomInfo("0"), roomInfo("-1"), joinFailure, made<RoomScene>(QStringLiteral("control_person")),
         {{"another record", createdRoom("4", "\"A1\"")},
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
    return otherRecordReplyRoads() + sendingReplyRoads();
}
