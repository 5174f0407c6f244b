/*
 * Describes as rows the requests that send a signature request, ask for its state and read a
 * document file. The scenes share one activity with two journals and act on position 0, journal 6.
 * What is stored on the device decides what checkSignState asks for: the sign request 40 when it
 * is stored, the document file when none is. press() sends, page() gives the text to compare, and
 * successes() shows whether the reply was taken.
 */
#include "ActivityFixture.h"
#include "KeptReplyRoads.h"
#include "MetaCall.h"

#include "model/tasks/documents/SignRequestDbItem.h"

#include <QSignalSpy>

using MetaCall::invoke;

namespace {

const QString signRequestsPath = QStringLiteral("/api/v1/actor/sign_requests");

/** Activity "A1" selected with its journal 6 to sign and journal 7 signed; the signers dialog is open. */
class JournalScene : public ReplyRoadScene
{
public:
    JournalScene()
        : m_fixture(std::make_unique<ActivityFixture>())
    {
        // Journal 6 is at position 0 and journal 7 at position 1: the calls on the model pass
        // positions, while the paths in the rows carry ids.
        m_fixture->select(R"({"data":[{"id":6,"name":"Журнал.pdf","type":"log","sign_required":true,"signed":true},
                                      {"id":7,"name":"Файл.pdf","type":"file","sign_required":true,"signed":true}]})");
        watch(&m_fixture->info);
        step(invoke(&m_fixture->model, "mediaJournalCount").toInt() == 2);
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    QString page() const override
    {
        // Each journal gives one line with its name, its state and two flags printed as 1 or 0, so
        // a change in a single flag alters the text.
        QStringList text;
        ActivityModel *model = &m_fixture->model;
        const int count = invoke(model, "mediaJournalCount").toInt();
        for (int i = 0; i < count; ++i)
            text << QStringLiteral("%1 %2 %3 %4")
                        .arg(invoke(model, "mediaJournalName", {i}).toString(),
                             invoke(model, "signState", {i}).toString())
                        .arg(invoke(model, "isMediaJournalSigned", {i}).toBool())
                        .arg(invoke(model, "isMediaJournalSignable", {i}).toBool());
        return text.join(QLatin1Char('\n'));
    }

protected:
    std::unique_ptr<ActivityFixture> m_fixture;
};

class SignJournalScene : public JournalScene
{
public:
    SignJournalScene()
    {
        // These calls belong to the setup. The signal is connected after them, so a status change
        // raised while they run is not counted as a success of the press.
        invoke(&m_fixture->model, "signLogDocument", {0});
        invoke(&m_fixture->model, "initEdsModel");
        QObject::connect(&m_fixture->model, &ActivityModel::journalSignStatusChanged, [this] { ++m_signed; });
    }

    void press() override { invoke(&m_fixture->eds, "onSignButtonPressed"); }
    int successes() const override { return m_signed; }

private:
    int m_signed = 0;
};

/** Journal 6 has the request 40 in process; the page asks for its state. */
class JournalStateScene : public JournalScene
{
public:
    JournalStateScene()
    {
        // The stored state is in_process, so successes() starts at 0 and a reply with "completed"
        // raises it to 1.
        step(m_fixture->storage()->addSignRequest(
            SignRequestDbItem(40, QStringLiteral("in_process"), QStringLiteral("A1"), 6)));
    }

    void press() override { invoke(&m_fixture->model, "checkSignState", {0}); }
    int successes() const override
    {
        return invoke(&m_fixture->model, "signState", {0}).toString() == QLatin1String("completed") ? 1 : 0;
    }
};

/** Journal 6 has no sign request of the device's: the page asks the state of its document file. */
class DocumentFileScene : public JournalScene
{
public:
    DocumentFileScene()
        : m_shown(invoke(&m_fixture->model, "signState", {0}).toString())
    {
    }

    void press() override { invoke(&m_fixture->model, "checkSignState", {0}); }
    /** The file's request in process shows another state than the signed journal showed. */
    int successes() const override { return invoke(&m_fixture->model, "signState", {0}).toString() != m_shown ? 1 : 0; }

private:
    QString m_shown;
};

// The sign request inside stays the same in every variant, so the replies differ only by the
// file's own id.
QByteArray documentFileWithId(const QByteArray &id)
{
    return R"({"id":)" + id + R"(,"name":"Журнал.pdf","sign_request":{"id":40,"status":"in_process"}})";
}

} // namespace

// Journal 7 is on the page too, so the reply naming file 7 tests that the id is compared with the
// one asked for, not merely found valid.
QList<ReplyRoad> documentFileReplyRoads()
{
    return {
        {QStringLiteral("getDocumentFile"), QStringLiteral("GET"), QStringLiteral("/api/v1/actor/document_files/6"),
         documentFileWithId("6"), documentFileWithId("\"6\""), documentFileWithId("0"), documentFileWithId("-1"),
         QStringLiteral("Сервер не вернул файл документа: данные не изменены"),
         [] { return std::unique_ptr<ReplyRoadScene>(new DocumentFileScene); },
         {{"another document's file", documentFileWithId("7")}}},
    };
}

// A sent request gets its id from the server, here 41, so the two sending rows try no reply about
// another request. The state row asks for 40, and there 41 is a wrong answer although its id and
// status are well formed.
QList<ReplyRoad> journalReplyRoads()
{
    const QString failure = QStringLiteral("Сервер не вернул запрос на подпись: данные не изменены");
    return {
        // The journal's own request, sent beyond its sign-in session, is read as the documents' request is.
        {QStringLiteral("sendJournalSignRequest"), QStringLiteral("POST"), signRequestsPath,
         R"({"id":41,"status":"in_process"})", R"({"id":"41","status":"in_process"})",
         R"({"id":0,"status":"in_process"})", R"({"id":-1,"status":"in_process"})", failure,
         [] { return std::unique_ptr<ReplyRoadScene>(new SignJournalScene); },
         {{"without status", R"({"id":41})"}}},
        {QStringLiteral("sendSignDocumentsRequest"), QStringLiteral("POST"), signRequestsPath,
         R"({"id":41,"status":"in_process"})", R"({"id":"41","status":"in_process"})",
         R"({"id":0,"status":"in_process"})", R"({"id":-1,"status":"in_process"})", failure,
         [] { return std::unique_ptr<ReplyRoadScene>(new SignJournalScene); },
         {{"without status", R"({"id":41})"}}},
        {QStringLiteral("getSignRequestState"), QStringLiteral("GET"), signRequestsPath + QStringLiteral("/40"),
         R"({"id":40,"status":"completed"})", R"({"id":"40","status":"completed"})", R"({"id":0,"status":"completed"})",
         R"({"id":-1,"status":"completed"})", failure, [] { return std::unique_ptr<ReplyRoadScene>(new JournalStateScene); },
         {{"another request", R"({"id":41,"status":"completed"})"}, {"without status", R"({"id":40})"}}},
    };
}
