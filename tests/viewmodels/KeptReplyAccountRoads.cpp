/*
 * Describes as rows the account requests whose replies must name a profile, its form, an issue, an
 * uploaded file, a document or a violation. Each row joins a usable reply, unusable ones, the
 * expected error text and a scene that sends the request. A scene's constructor brings its page to
 * a known state through the test server; press() then sends the request, page() gives a text to
 * compare, and successes() tells whether the reply was taken. Presses call page methods by names
 * in strings, so the compiler does not catch a renamed one.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "KeptReplyAccountScene.h"
#include "KeptReplyScenes.h"
#include "MetaCall.h"

#include "api/injunctions/ServerViolationData.h"
#include "viewmodels/lists/SupportCreateIssueViewModel.h"

#include <QDeviceInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using MetaCall::invoke;

namespace {

using ProfilePress = std::function<void(CurrentUserModel *)>;
/** Gets the violation page and a file to attach. */
using ViolationPress = std::function<void(ViolationModel *, const QString &)>;

const QString issuesPath = QStringLiteral("/api/v1/support/issues");
const QString violationDocumentsPath = QStringLiteral("/api/v1/violations/v1/documents");

// The id goes in as raw JSON, so the caller picks its type as well as its value: 7 gives a number,
// while 7 passed with its own quotes gives a text. The rest stays a complete profile, which leaves
// the id as the only difference between these replies.
QByteArray profileJson(const QString &id)
{
    return QStringLiteral(R"({"id":%1,"email":"ivanov@example.org","first_name":"Иван","last_name":"Иванов",)"
                          R"("home_geo":{"type":"Point","coordinates":[37.5,55.5]},)"
                          R"("organization":{"id":1,"name":"Инспекция","ogrn":"111"}})")
        .arg(id)
        .toUtf8();
}

// Keeps the signed-in id 7 and changes the first name, so that after "Иван" from the setup a
// usable reply gives the page something new to show.
QByteArray profileNamed(const QString &name)
{
    return QStringLiteral(R"({"id":7,"email":"ivanov@example.org","first_name":"%1","last_name":"Иванов",)"
                          R"("organization":{"id":1,"name":"Инспекция","ogrn":"111"}})")
        .arg(name)
        .toUtf8();
}

/** Inspector 7 signed in, with the profile page shown once from a usable reply; a page left counts too. */
class AccountScene : public SignedInAccountScene
{
public:
    AccountScene()
    {
        f->client.api->setInjunctionsHost(QStringLiteral("127.0.0.1"));
        // The base class counts pages pushed; a page left goes into the same counter, which the
        // wait below watches.
        QObject::connect(&f->router, &GlobalRouter::pop, [this](const QString &) { ++m_pushes; });
        f->replyProfile(profileJson(QStringLiteral("7")));
        invoke(f->currentUser.get(), "userProfileFromServer");
        // Two waits are needed: the counter rises when the router moves, while input can still be
        // blocked by the request. A press made in between would start from an unfinished setup.
        step(QTest::qWaitFor([this] { return m_pushes > 0; }, EventWait::limitMs));
        step(QTest::qWaitFor([this] { return !f->info.isBlockInput(); }, EventWait::limitMs));
        // Clears what the setup itself counted; otherwise a scene would start with a success and a
        // refused reply would look accepted.
        settled();
    }
};

class ProfileScene : public AccountScene
{
public:
    explicit ProfileScene(const ProfilePress &press)
        : m_press(press)
    {
    }

    void press() override { m_press(f->currentUser.get()); }
    // The organization's name is read through a method call and added to the snapshot, so a
    // refused reply that changed only the organization would still show as a difference.
    QString page() const override
    {
        return ReplyRoadSnapshots::object(f->currentUser.get()) + QLatin1Char('\n')
            + invoke(f->currentUser.get(), "organizationName").toString();
    }

private:
    ProfilePress m_press;
};

/** The support pages with the issues 5, 6 and 7 listed and issue 5 open. */
class SupportScene : public AccountScene
{
public:
    SupportScene()
    {
        // Offers project 1 with the single topic 10. The form below passes 0 for both, which is
        // their position in these lists and not their id.
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/support/dimensions"), 200,
                          R"([{"id":1,"name":"Мобильное приложение","support_topics":[{"id":10,"name":"Вход"}]}])");
        // Three issues tell the addressed one from its neighbours: 5 is opened, 6 is cancelled,
        // and 7 is listed but not asked for, so a wrong reply naming it has an entry it could
        // change.
        server().setReply(QStringLiteral("GET"), issuesPath, 200,
                          R"([{"id":5,"ticket":"T-5","support_project_id":1,"support_topic_id":10},
                              {"id":6,"ticket":"T-6","support_project_id":1,"support_topic_id":10},
                              {"id":7,"ticket":"T-7","support_project_id":1,"support_topic_id":10}])");
        f->supportListModel.loadIssues();
        step(QTest::qWaitFor(
            [this] { return f->supportListModel.rowCount() == 3 && !f->info.isBlockInput(); }, EventWait::limitMs));
        server().setReply(QStringLiteral("GET"), issuesPath + QStringLiteral("/5"), 200,
                          R"({"id":5,"ticket":"T-5","support_project_id":1,"support_topic_id":10,
                              "description":"Не входит","issue_changes":[{"id":1,"title":"Создана"}]})");
        f->supportIssueModel.loadIssue(5);
        // The base constructor cleared the counter, so this waits for a page opened since then and
        // is not satisfied by the profile's.
        step(QTest::qWaitFor([this] { return m_pushes > 0 && !f->info.isBlockInput(); }, EventWait::limitMs));

        // A report carries the device's token: made once here, not by the press.
        REQUIRE_WRITTEN(f->settings()->setUniqueDeviceId("device-1"));
        // The picker answers at once with m_picked as it stands at the time of the call, so the
        // file may be chosen after the model is built but must be set before openGallery.
        m_create = std::make_unique<SupportCreateIssueViewModel>(
            &f->supportInteractor, nullptr, f->settings(), &f->router, &m_deviceInfo, &f->supportListModel,
            [this](const std::function<void(const QStringList &)> &done) { done(m_picked); }, &f->info);
        m_create->updateData();
        m_create->setIssueProjectType(0);
        m_create->setIssueType(0);
        m_create->setDescription(QStringLiteral("Не входит"));
        m_picked = QStringList{writeFile(m_environment->data.filePath(QStringLiteral("shot.jpg")), "image")};
        invoke(m_create.get(), "openGallery");
        // The attachment is what gives sendReport something to upload; without it the
        // sendSupportPhoto row would have no request to answer.
        step(m_create->attachmentsCount() == 1);
        // A usable upload reply by default: the sendReport row is about the issue's reply only and
        // needs the upload before it to succeed.
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/support/attachments"), 201,
                          R"({"id":31,"url":"/files/31.jpg"})");
        settled();
    }

    // Covers the list, the form and the open issue together, since one reply may reach several of
    // them. The interactor's issues are counted besides the list model's, so an issue added to one
    // but not the other is still seen.
    QString page() const override
    {
        return QStringList{ReplyRoadSnapshots::object(&f->supportListModel),
                           ReplyRoadSnapshots::object(m_create.get()),
                           f->supportIssueModel.id(),
                           f->supportIssueModel.description(),
                           QString::number(f->supportIssueModel.issueChangesCount()),
                           QString::number(f->supportInteractor.issues().size())}
            .join(QLatin1Char('\n'));
    }

protected:
    // Declared before m_create and so destroyed after it: the model was given a pointer to the
    // device information, and its picker reads m_picked.
    QDeviceInfo m_deviceInfo;
    QStringList m_picked;
    std::unique_ptr<SupportCreateIssueViewModel> m_create;
};

/** The new issue sent with its picture: the picture is uploaded first, then the issue is posted. */
class ReportScene : public SupportScene
{
public:
    ReportScene()
    {
        // Counterpart of the upload reply in the base class: in the sendSupportPhoto row a usable
        // upload is followed by this post, which needs a good answer for the report to end in
        // success.
        server().setReply(QStringLiteral("POST"), issuesPath, 201,
                          R"({"id":9,"ticket":"T-9","support_project_id":1,"support_topic_id":10})");
    }
    void press() override { invoke(m_create.get(), "sendReport"); }
};

// Cancels issue 6 while issue 5 is the open one, so the listed and the open issue are not the same
// record.
class CancelScene : public SupportScene
{
public:
    void press() override { invoke(&f->supportListModel, "cancelIssue", {6}); }
};

// Loads issue 5 although it is already open: a refused reply must leave the description "Не
// входит" from the setup, while the usable one brings "Другое".
class IssueScene : public SupportScene
{
public:
    void press() override { invoke(&f->supportIssueModel, "loadIssue", {5}); }
};

/** Violation v1 of injunction i1 shown with its comment d1, which may still be changed. */
class ViolationScene : public AccountScene
{
public:
    explicit ViolationScene(const ViolationPress &press)
        : m_press(press)
    {
        // d1 is the only document, which is why the first group and position 0 lead to it when the
        // comment is edited.
        const QJsonObject document{{"id", "d1"},           {"violation_id", "v1"},   {"status", "uploaded"},
                                   {"description", "Устранено"}, {"can_be_deleted", true}, {"file", QJsonValue()}};
        const QJsonObject violation{{"id", "v1"},           {"injunction_id", "i1"}, {"index_number", 1},
                                    {"status", "not_fixed"}, {"documents", QJsonArray{document}}};
        f->violationModel.setViolation(ServerViolationData::fromJson(violation));
        QObject::connect(&f->violationModel, &ViolationModel::violationFixConfirmed, [this] { ++m_told; });
        m_file = writeFile(m_environment->data.filePath(QStringLiteral("act.pdf")), "%PDF-1.4 act");
    }

    void press() override { m_press(&f->violationModel, m_file); }
    // Lists the attachments as the page groups them, then the documents as the violation holds
    // them. The second part adds ids and statuses, so a document replaced by another with the same
    // text is still noticed.
    QString page() const override
    {
        QStringList text{ReplyRoadSnapshots::object(&f->violationModel)};
        for (const QString &group : invoke(&f->violationModel, "attachmentsGroupNames").toStringList()) {
            const int count = invoke(&f->violationModel, "attachmentsGroupCount", {group}).toInt();
            for (int i = 0; i < count; ++i)
                text << group + QLatin1String(": ")
                            + invoke(&f->violationModel, "attachmentDescription", {group, i}).toString();
        }
        // The model hands out a copy: it is kept here for as long as its documents are read.
        const boost::optional<ServerViolationData> violation = f->violationModel.violation();
        if (violation) {
            for (const ServerViolationDocumentData &document : violation->documents)
                text << document.id + QLatin1Char(' ') + document.status + QLatin1Char(' ') + document.description;
        }
        return text.join(QLatin1Char('\n'));
    }
    // At the start d1 with "Устранено" adds 0. A comment taken as d9 with "Исправлено" adds 2, one
    // for the new id and one for the text; the file d9 with "act.pdf" adds 1; d1 changed to
    // "Исправлено" adds 1. The sum is therefore a sign that the reply was taken, not a number of
    // documents.
    int successes() const override
    {
        // A document the server took is listed; a changed one shows its new text.
        int documents = 0;
        const boost::optional<ServerViolationData> violation = f->violationModel.violation();
        if (violation) {
            for (const ServerViolationDocumentData &document : violation->documents)
                documents += document.id.isEmpty() || document.id == QLatin1String("d1") ? 0 : 1;
            for (const ServerViolationDocumentData &document : violation->documents)
                documents += document.description == QStringLiteral("Исправлено") ? 1 : 0;
        }
        return AccountScene::successes() + documents;
    }

private:
    ViolationPress m_press;
    QString m_file;
};

// The list goes in as raw JSON, so rows can put an object or a number where an array belongs:
// fields("0") gives {"fields":0}.
QByteArray fields(const QByteArray &list)
{
    return R"({"fields":)" + list + "}";
}

QByteArray supportUploadWithId(const QByteArray &id)
{
    return R"({"id":)" + id + R"(,"url":"/files/31.jpg"})";
}

// Document ids are text, so a usable id comes with its own quotes, while 0, -1 and 1 passed
// without them become numbers. Both values go in with one arg call, which does not search the
// inserted text for further place markers.
QByteArray documentJson(const QString &id, const QString &description)
{
    return QStringLiteral(R"({"id":%1,"violation_id":"v1","status":"uploaded","description":"%2",)"
                          R"("can_be_deleted":true,"file":null})")
        .arg(id, description)
        .toUtf8();
}

} // namespace

// A row holds, in this order, the operation, the HTTP method, the path, the usable reply, the
// replies with an identity of the wrong type, zero and negative, the error text and the scene's
// maker. Further unusable replies follow with their names where the request has its own ways to go
// wrong. The order matters, as the values are given without field names.
QList<ReplyRoad> accountReplyRoads()
{
    const QString profileFailure = QStringLiteral("Сервер не вернул профиль: данные не изменены");
    const QString issueFailure = QStringLiteral("Сервер не вернул заявку: данные не изменены");
    const QString documentFailure = QStringLiteral("Сервер не вернул документ: данные не изменены");
    // Reading the profile, saving it and changing the password share this path. The last two also
    // share the method PUT, so only their press tells them apart.
    const QString profilePath = QStringLiteral("/api/v1/actor/profile");
    // Id 9 is not among the listed 5, 6 and 7. No reply about another issue is tried for it, as
    // the client cannot know a new issue's id beforehand.
    const QByteArray issue9 = R"({"id":9,"ticket":"T-9","support_project_id":1,"support_topic_id":10})";
    const QByteArray issue6 = R"({"id":6,"ticket":"T-6","state_name":"Отменена","support_project_id":1})";
    const QByteArray issue5 = R"({"id":5,"ticket":"T-5","description":"Другое","support_project_id":1})";
    // Complete profiles that are not the signed-in inspector's: 8 is a positive id of someone
    // else, and -7 differs from 7 only by its sign.
    const QList<QPair<QByteArray, QByteArray>> anotherProfile{{"another user's profile", profileJson(QStringLiteral("8"))},
                                                              {"negative identity", profileJson(QStringLiteral("-7"))}};
    return {
        {QStringLiteral("getProfile"), QStringLiteral("GET"), profilePath, profileNamed(QStringLiteral("Пётр")),
         profileJson(QStringLiteral("\"7\"")), profileJson(QStringLiteral("0")), profileJson(QStringLiteral("-1")),
         profileFailure,
         made<ProfileScene>(ProfilePress(
             [](CurrentUserModel *page) { invoke(page, "userProfileFromServer"); })),
         anotherProfile},
        {QStringLiteral("updateProfile"), QStringLiteral("PUT"), profilePath, profileNamed(QStringLiteral("Пётр")),
         profileJson(QStringLiteral("\"7\"")), profileJson(QStringLiteral("0")), profileJson(QStringLiteral("-1")),
         profileFailure,
         made<ProfileScene>(ProfilePress(
             [](CurrentUserModel *page) { invoke(page, "updateProfile"); })),
         anotherProfile},
        {QStringLiteral("changePassword"), QStringLiteral("PUT"), profilePath, profileNamed(QStringLiteral("Пётр")),
         profileJson(QStringLiteral("\"7\"")), profileJson(QStringLiteral("0")), profileJson(QStringLiteral("-1")),
         profileFailure,
         made<ProfileScene>(ProfilePress([](CurrentUserModel *page) {
             invoke(page, "updatePassword", {QStringLiteral("старый"), QStringLiteral("новый"),
                                             QStringLiteral("новый")});
         })),
         anotherProfile},
        {QStringLiteral("getProfileSchema"), QStringLiteral("GET"), schemaPath,
         fields(R"([{"name":"phone","type":"string","title":"Телефон","required":true}])"),
         fields(R"({"name":"phone","type":"string"})"), fields("0"), fields("-1"),
         QStringLiteral("Сервер не вернул форму профиля: данные не изменены"),
         made<ProfileScene>(ProfilePress(
             [](CurrentUserModel *page) { invoke(page, "userProfileFromServer"); })),
         {{"another record", profileJson(QStringLiteral("7"))},
          {"a field without its name", fields(R"([{"type":"string","title":"Телефон"}])")},
          {"a field named by a number", fields(R"([{"name":7,"type":"string"}])")},
          {"a field that is no record", fields(R"(["phone"])")}}},
        {QStringLiteral("sendSupportPhoto"), QStringLiteral("POST"), QStringLiteral("/api/v1/support/attachments"),
         supportUploadWithId("31"), supportUploadWithId("\"31\""), supportUploadWithId("0"),
         supportUploadWithId("-1"),
         // The id's text and the address's text share their end.
         QStringLiteral("загруженного файла"), made<ReportScene>(),
         {{"another record", R"({"ticket":"T-9","support_project_id":1})"},
          {"without an address", R"({"id":31})"},
          {"an address of the wrong type", R"({"id":31,"url":31})"}}},
        {QStringLiteral("sendReport"), QStringLiteral("POST"), issuesPath, issue9,
         R"({"id":"9","ticket":"T-9","support_project_id":1})", R"({"id":0,"ticket":"T-9","support_project_id":1})",
         R"({"id":-1,"ticket":"T-9","support_project_id":1})", issueFailure, made<ReportScene>()},
        {QStringLiteral("cancelIssue"), QStringLiteral("PUT"), issuesPath + QStringLiteral("/6/cancel"), issue6,
         R"({"id":"6","ticket":"T-6","state_name":"Отменена"})", R"({"id":0,"ticket":"T-6","state_name":"Отменена"})",
         R"({"id":-1,"ticket":"T-6","state_name":"Отменена"})", issueFailure, made<CancelScene>(),
         {{"another issue", R"({"id":7,"ticket":"T-7","state_name":"Отменена","support_project_id":1})"}}},
        {QStringLiteral("getSupportIssue"), QStringLiteral("GET"), issuesPath + QStringLiteral("/5"), issue5,
         R"({"id":"5","ticket":"T-5","description":"Другое"})", R"({"id":0,"ticket":"T-5","description":"Другое"})",
         R"({"id":-1,"ticket":"T-5","description":"Другое"})", issueFailure, made<IssueScene>(),
         {{"another issue", R"({"id":6,"ticket":"T-6","description":"Другое","support_project_id":1})"}}},
        {QStringLiteral("addViolationComment"), QStringLiteral("POST"), violationDocumentsPath,
         documentJson(QStringLiteral("\"d9\""), QStringLiteral("Исправлено")),
         documentJson(QStringLiteral(R"({"value":"d9"})"), QStringLiteral("Исправлено")),
         documentJson(QStringLiteral("0"), QStringLiteral("Исправлено")),
         documentJson(QStringLiteral("-1"), QStringLiteral("Исправлено")), documentFailure,
         made<ViolationScene>(ViolationPress([](ViolationModel *page, const QString &) {
             // The text equals the reply's description, which successes() looks for; changing it
             // in one place only would break the match.
             invoke(page, "onCommentAdded", {QStringLiteral("Исправлено")});
         }))},
        {QStringLiteral("addViolationAttachmentFile"), QStringLiteral("POST"), violationDocumentsPath,
         documentJson(QStringLiteral("\"d9\""), QStringLiteral("act.pdf")),
         documentJson(QStringLiteral(R"({"value":"d9"})"), QStringLiteral("act.pdf")),
         documentJson(QStringLiteral("0"), QStringLiteral("act.pdf")),
         documentJson(QStringLiteral("-1"), QStringLiteral("act.pdf")), documentFailure,
         made<ViolationScene>(ViolationPress(
             [](ViolationModel *page, const QString &file) { invoke(page, "onAttachmentAdded", {file}); }))},
        {QStringLiteral("updateViolationAttachmentFile"), QStringLiteral("PATCH"),
         QStringLiteral("/api/v1/documents/d1"),
         documentJson(QStringLiteral("\"d1\""), QStringLiteral("Исправлено")),
         documentJson(QStringLiteral("1"), QStringLiteral("Исправлено")),
         documentJson(QStringLiteral("0"), QStringLiteral("Исправлено")),
         documentJson(QStringLiteral("-1"), QStringLiteral("Исправлено")), documentFailure,
         made<ViolationScene>(ViolationPress([](ViolationModel *page, const QString &) {
             // value(0) gives an empty name when there are no groups, so a missing attachment does
             // not end in an index out of range here.
             const QString group = invoke(page, "attachmentsGroupNames").toStringList().value(0);
             invoke(page, "onCommentEdited", {group, 0, QStringLiteral("Исправлено")});
         })),
         {{"another document", documentJson(QStringLiteral("\"d2\""), QStringLiteral("Исправлено"))}}},
        {QStringLiteral("confirmViolationFix"), QStringLiteral("POST"),
         QStringLiteral("/api/v1/violations/v1/corrections"),
         R"({"id":"v1","injunction_id":"i1","index_number":1,"status":"on_evaluation","documents":[]})",
         R"({"id":1,"injunction_id":"i1","index_number":1,"status":"on_evaluation","documents":[]})",
         R"({"id":0,"injunction_id":"i1","index_number":1,"status":"on_evaluation","documents":[]})",
         R"({"id":-1,"injunction_id":"i1","index_number":1,"status":"on_evaluation","documents":[]})",
         QStringLiteral("Сервер не вернул нарушение: данные не изменены"),
         made<ViolationScene>(ViolationPress(
             [](ViolationModel *page, const QString &) { invoke(page, "confirmViolationFix"); })),
         {{"another violation",
           R"({"id":"v2","injunction_id":"i1","index_number":2,"status":"on_evaluation","documents":[]})"}}},
    };
}
