/*
 * Sets up pages that ask for paper documents and pairs the four requests they send with replies to
 * take and replies to refuse. Each scene's constructor first loads its page with good replies and
 * only then connects the recorders, so that messages and successes tell of the press and not of
 * the setup. A press sends the request through the page, and the scene points the addresses in a
 * reply's body at its own server. The list of roads at the end names, for each request, the scene
 * that sends it.
 */
#include "DocumentsFixture.h"
#include "EventWait.h"
#include "KeptReplyRoads.h"
#include "SendingFixture.h"

namespace {

/** Where a reply's document lies: the scene puts its own server in its place. */
const QByteArray filesHost = "@files@";

/** The body with its documents on the given server. */
QByteArray withLocalFiles(const QByteArray &body, const TestHttpServer &server)
{
    // The bodies write a slash as "\/", so the server's address is escaped the same way: "//"
    // becomes "\/\/". The marker in "@files@\/files\/70.pdf" then gives way to an address written
    // like the rest of the body. A body without the marker comes back unchanged.
    QByteArray local = server.baseUrl().toUtf8();
    local.replace("/", "\\/");
    return QByteArray(body).replace(filesHost, local);
}

/** What the user does with the paper documents of question 101 of execution 5. */
enum class PaperPress
{
    OfferedTemplates,
    Render,
    PrintForm,
};

/**
 * The paper-template component of execution 5 with the templates 7 "Акт" and 8 "Протокол" offered and
 * the first checked, beside the document component that offers the print forms of appeal "ap-1".
 */
class PaperScene : public ReplyRoadScene
{
public:
    explicit PaperScene(PaperPress press)
        : m_press(press)
    {
        m_fixture.show(DocumentsFixture::documents(printForms(true)));
        m_papers = m_fixture.paperTemplates();
        m_document = m_fixture.document();
        step(m_papers && m_document);
        // The reply has to be in place before the call below asks for it.
        m_fixture.server().setReply(QStringLiteral("GET"), templatesPath, 200,
                                    R"([{"id":7,"name":"Акт"},{"id":8,"name":"Протокол"}])");
        call(m_papers, "getPaperTemplates");
        // Two templates are listed here while a usable reply of the table names one, so taking it
        // moves the count from 2 to 1. A wait that runs out leaves the scene unprepared.
        step(QTest::qWaitFor([this] { return m_papers->property("paperTemplatesCount").toInt() == 2; },
                             EventWait::limitMs));
        step(QTest::qWaitFor([this] { return !m_fixture.parts.info.isBlockInput(); }, EventWait::limitMs));
        call(m_papers, "onCheckedChooser", {0});
        // Recording starts once the indicator is gone. Connected earlier, the messages and the
        // count change of the first load would be taken for results of the press.
        watch(&m_fixture.parts.info);
        QObject::connect(m_papers, &PaperTemplatesComponentViewModel::paperTemplatesCountChanged,
                         [this] { ++m_done; });
        QObject::connect(m_papers, &PaperTemplatesComponentViewModel::viewingPaperTemplates, [this] { ++m_done; });
        // This press also counts a load that ends without an error. The count compares the errors
        // that watch() collects, so without the watch() above a refused reply would pass as a
        // success. The file lies under the path that documentNaming() writes.
        if (m_press == PaperPress::PrintForm) {
            m_fixture.serveFile(QStringLiteral("/files/70.pdf"), "act");
            countQuietEnds(&m_fixture.parts.info, &m_done);
        }
    }

    QByteArray reply(const QByteArray &body) const override { return withLocalFiles(body, m_fixture.server()); }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override { return m_fixture.settings()->userFilePath(); }
    void press() override
    {
        switch (m_press) {
        case PaperPress::OfferedTemplates:
            call(m_papers, "getPaperTemplates");
            break;
        case PaperPress::Render:
            call(m_papers, "renderPaperTemplate", {QStringLiteral("pdf")});
            break;
        case PaperPress::PrintForm:
            call(m_document, "getPaperTemplate", {3, QStringLiteral("ap-1"), 1});
            break;
        }
    }
    int successes() const override { return m_done; }
    QString page() const override
    {
        // Each template's text gets a "+" when it is checked, so after the setup only the first of
        // the two carries one. A reply that replaced the list or dropped the check changes this
        // text.
        QStringList offered;
        for (int index = 0; index < m_papers->property("paperTemplatesCount").toInt(); ++index)
            offered << call(m_papers, "paperTemplateString", {index}).toString()
                    + (call(m_papers, "paperTemplateIsChecked", {index}).toBool() ? QStringLiteral("+") : QString());
        return QStringList{ReplyRoadSnapshots::object(m_papers), ReplyRoadSnapshots::object(m_document),
                           offered.join(QLatin1Char(','))}
            .join(QLatin1Char('\n'));
    }

private:
    PaperPress m_press;
    // Mutable because const overrides such as reply() and page() work through the fixture as a
    // non-const object.
    mutable DocumentsFixture m_fixture;
    // Both pointers are taken from the fixture in the constructor and are not deleted here.
    PaperTemplatesComponentViewModel *m_papers = nullptr;
    QObject *m_document = nullptr;
    int m_done = 0;
};

/**
 * Task 42 open on its execution screen, ready to send, with its template 7 "Акт" offered: choosing it
 * sends what has to go first, then has the server fill the template from the answers.
 */
class GeneratedPaperScene : public ReplyRoadScene
{
public:
    GeneratedPaperScene()
    {
        m_fixture.storeReady(42);
        m_fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/executions/42/paper_templates"),
                                    200, R"([{"id":7,"name":"Акт"}])");
        // The usable reply of this road gives an address ending in this path, so the document it
        // names can be fetched.
        m_fixture.serveFile(QStringLiteral("/files/act.pdf"), "act");
        call(&m_fixture.model, "getPaperTemplates");
        // press() picks index 0, so the template has to be listed first. Its id 7 is the one that
        // ends the road's path.
        step(QTest::qWaitFor([this] { return call(&m_fixture.model, "paperTemplateSize").toInt() == 1; },
                             EventWait::limitMs));
        step(QTest::qWaitFor([this] { return !m_fixture.parts.info.isBlockInput(); }, EventWait::limitMs));
        watch(&m_fixture.parts.info);
        // Connected after the indicator has gone, so the end of loading the templates is not
        // counted as a success.
        countQuietEnds(&m_fixture.parts.info, &m_done);
    }

    TestHttpServer &server() override { return m_fixture.server(); }
    QString settingsFile() const override { return m_fixture.settings()->userFilePath(); }
    QByteArray reply(const QByteArray &body) const override { return withLocalFiles(body, m_fixture.server()); }
    void press() override { call(&m_fixture.model, "onSelectPaperTemplate", {0}); }
    int successes() const override { return m_done; }
    QString page() const override { return ReplyRoadSnapshots::object(&m_fixture.model); }

private:
    mutable SendingFixture m_fixture;
    int m_done = 0;
};

// ReplyRoad::scene takes a function without arguments, so the press is fixed as a template
// argument: paperScene<PaperPress::Render> can be named in a row as it is.
template <PaperPress press>
std::unique_ptr<ReplyRoadScene> paperScene()
{
    return std::unique_ptr<ReplyRoadScene>(new PaperScene(press));
}

// The id is pasted in as raw JSON, so the caller chooses its type: 9 gives a number, and "9" with
// its quotes gives text.
QByteArray templatesNaming(const QByteArray &id)
{
    return R"([{"id":)" + id + R"(,"name":"Предписание"}])";
}

/** A filled template's document; addresses write "\/", see the fixture. */
QByteArray documentNaming(const QByteArray &id)
{
    // Only the id varies. The address stays at 70.pdf even for id 5, since that is the file
    // PaperScene serves.
    return R"({"id":)" + id + R"(,"name":"Акт","url":"@files@\/files\/70.pdf","size":1200})";
}

} // namespace

QList<ReplyRoad> paperReplyRoads()
{
    ReplyRoad offered{QStringLiteral("getPaperTemplates"), QStringLiteral("GET"), templatesPath,
                      templatesNaming("9"), templatesNaming("\"9\""), templatesNaming("0"), templatesNaming("-1"),
                      QStringLiteral("Сервер не вернул список"), paperScene<PaperPress::OfferedTemplates>,
                      {{"another record", R"({"id":9,"name":"Предписание"})"},
                       {"one usable, one without its id", R"([{"id":9,"name":"Предписание"},{"name":"Без номера"}])"}}};
    // The templates come as a bare array, so "[]" is a valid answer here and not a refused one.
    offered.emptyListAnswers = true;
    // Shared by the render and print form roads, whose replies must carry a text address: the
    // first two have none, and the third gives the number 70.
    const QList<QPair<QByteArray, QByteArray>> withoutItsDocument{
        {"another record", R"({"id":42,"name":"task 42"})"},
        {"without an address", R"({"id":70,"name":"Акт","size":1200})"},
        {"an address of the wrong type", R"({"id":70,"name":"Акт","url":70,"size":1200})"}};
    // This reply has no id, so the address stands in for the identity: 70, 0 and -1 go in as
    // numbers where text is expected.
    const auto generated = [](const QByteArray &url) { return R"({"document_url":)" + url + "}"; };
    // The rows are filled by position. After the refused replies, "{}, true" means no variant and
    // a page that tells failures with its own text; the last row leaves both at their defaults.
    return {
        offered,
        // The screen tells every failed template with its own text before the server's.
        {QStringLiteral("generatePaperTemplates"), QStringLiteral("PUT"),
         QStringLiteral("/api/v1/executions/42/paper_templates/7"), generated(R"("@files@\/files\/act.pdf")"),
         generated("70"), generated("0"), generated("-1"), QStringLiteral("Не удалось загрузить печатные формы задачи №42"),
         [] { return std::unique_ptr<ReplyRoadScene>(new GeneratedPaperScene); },
         {{"another record", R"({"id":70,"url":"https:\/\/files.example\/70.pdf"})"},
          {"an empty address", R"({"document_url":" "})"}},
         {},
         true},
        // The component tells every failed render with its own text before the server's.
        {QStringLiteral("renderPaperTemplates"), QStringLiteral("POST"), renderPath(7), documentNaming("70"),
         documentNaming("\"70\""), documentNaming("0"), documentNaming("-1"),
         QStringLiteral("Не удалось загрузить печатные формы задачи №5"), paperScene<PaperPress::Render>,
         withoutItsDocument, {}, true},
        {QStringLiteral("vaskGetPaperTemplate"), QStringLiteral("GET"), printFormPath, documentNaming("5"),
         documentNaming("\"5\""), documentNaming("0"), documentNaming("-1"),
         QStringLiteral("Сервер не вернул печатную форму"), paperScene<PaperPress::PrintForm>, withoutItsDocument},
    };
}
