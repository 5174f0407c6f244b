#include "ServerCopyScenes.h"

#include "storage/database/NewerServerCopies.h"
#include "viewmodels/components/PaperTemplatesComponentViewModel.h"

using MetaCall::invoke;
using namespace ServerCopyScenes;

namespace {

/** Execution 42: chain 40 with question 7 (text 100) and question 8 (text 101 and the printed forms 106). */
const char formsContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 106, "type": "paper_template", "position": 2, "header": "forms", "executionId": 42,
         "questionId": 8, "chainId": 40, "stageId": 1}]}]}]
})";

const QString templatesPath = QStringLiteral("/api/v1/executions/42/paper_templates");

/** Where the server renders the template of the id. */
QString renderPath(int templateId)
{
    return QStringLiteral("/api/v3/paper_templates/%1/render_paper_template").arg(templateId);
}

/** Where the server gives the document it rendered as the id. */
QString documentUrl(int documentId)
{
    return QStringLiteral("https://files.example/%1.pdf").arg(documentId);
}

/** The printed forms' answer of a send as the phone sends it: each document's id and address. */
QJsonArray formsNamed(const QList<int> &documentIds)
{
    QJsonArray documents;
    for (const int id : documentIds)
        documents.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("url"), documentUrl(id)}});
    return documents;
}

/** The documents a printed forms' answer names (the objects, or their text), as "id url", in order. */
QStringList documentsIn(const QJsonValue &answer)
{
    const QJsonArray documents =
        answer.isString() ? QJsonDocument::fromJson(answer.toString().toUtf8()).array() : answer.toArray();
    QStringList named;
    for (const QJsonValue &document : documents) {
        named << QStringLiteral("%1 %2")
                     .arg(document.toObject().value(QStringLiteral("id")).toInt())
                     .arg(document.toObject().value(QStringLiteral("url")).toString());
    }
    return named;
}

QStringList documentsNamed(QList<int> documentIds)
{
    std::sort(documentIds.begin(), documentIds.end());
    QStringList named;
    for (const int id : documentIds)
        named << QStringLiteral("%1 %2").arg(id).arg(documentUrl(id));
    return named;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

/** The send with the printed forms' answer given back as the server may give it: its objects, or their text. */
QJsonObject givenBack(const QJsonObject &answersBody, bool asText)
{
    const QJsonValue forms = ServerHeldExecution::answerIn(answersBody, 106);
    if (!asText || !forms.isArray())
        return answersBody;
    return ServerHeldExecution::withAnswer(
        answersBody, 106, QString::fromUtf8(QJsonDocument(forms.toArray()).toJson(QJsonDocument::Compact)));
}

/** One phone of the account with the task's page, whose printed forms the server renders. */
struct FormsScene : FilesPageScene
{
    FormsScene()
        : FilesPageScene(formsContent)
    {
    }

    BaseComponentViewModel *forms() { return field(8, 106); }

    /**
     * The printed forms' field offers the template alone; it is checked and rendered, as the field's buttons do, and
     * the server renders it as the document of the id. False where the field did not take it.
     */
    bool render(int templateId, int documentId)
    {
        BaseComponentViewModel *field = forms();
        if (!field)
            return false;
        const int before = field->property("attachmentsCount").toInt();
        server().setReply(QStringLiteral("GET"), templatesPath, 200,
                          QStringLiteral(R"([{"id":%1,"name":"Акт"}])").arg(templateId).toUtf8());
        server().setReply(QStringLiteral("POST"), renderPath(templateId), 200,
                          QStringLiteral(R"({"id":%1,"name":"Акт","url":"%2","size":1200})")
                              .arg(documentId)
                              .arg(documentUrl(documentId))
                              .toUtf8());
        QSignalSpy offered(field, SIGNAL(paperTemplatesCountChanged(int)));
        invoke(field, "getPaperTemplates");
        if (!QTest::qWaitFor([&] { return offered.count() >= 1 && busyBalanced(); }, EventWait::limitMs)
            || field->property("paperTemplatesCount").toInt() != 1)
            return false;
        invoke(field, "onCheckedChooser", {0});
        invoke(field, "renderPaperTemplate", {QStringLiteral("pdf")});
        return QTest::qWaitFor(
                   [&] { return field->property("attachmentsCount").toInt() == before + 1 && busyBalanced(); },
                   EventWait::limitMs)
            && !field->hasUnstoredValue();
    }

    /** The documents the printed forms' field shows, as "id url". */
    QStringList shownDocuments()
    {
        const auto *shown = qobject_cast<PaperTemplatesComponentViewModel *>(forms());
        QStringList documents;
        if (!shown)
            return {QStringLiteral("<no field>")};
        for (int index = 0; index < shown->property("attachmentsCount").toInt(); ++index) {
            const PaperTemplateItem &document = shown->renderedTemplates().value(index);
            documents << QStringLiteral("%1 %2").arg(document.id).arg(document.url);
        }
        return documents;
    }

    /** The field's Delete of its document of the id, as its row's button does. */
    bool deleteDocument(int documentId)
    {
        BaseComponentViewModel *field = forms();
        if (!field)
            return false;
        const auto *shown = qobject_cast<PaperTemplatesComponentViewModel *>(field);
        if (!shown)
            return false;
        const QList<PaperTemplateItem> documents = shown->renderedTemplates();
        const auto found = std::find_if(documents.cbegin(), documents.cend(),
                                        [documentId](const PaperTemplateItem &document) {
                                            return document.id == documentId;
                                        });
        if (found == documents.cend())
            return false;
        invoke(field, "deleteAttachment", {int(found - documents.cbegin())});
        return field->property("attachmentsCount").toInt() == documents.size() - 1;
    }
};

/** What a phone does to the printed forms. */
struct FormsWork
{
    bool deletesTheFirst = false;
    /** The document the phone renders; 0 for none. */
    int renders = 0;
};

} // namespace

/**
 * One inspector's two phones over a task with printed forms: this one rendered a form (document 70) and sent it; the
 * other phone of the account opened the server's copy, kept that form, rendered its own (90), deleted this phone's, or
 * both, and sent it; this phone then renders another (80), deletes its own, or both, after the lists marked the
 * server's copy newer. Its Send joins by document: the server then holds the other phone's documents where this phone
 * did not touch them, the ones this phone rendered, and none either deleted; both phones are told their answers went,
 * and this phone's page shows what the server holds, which a form rendered next joins.
 */
class PrintedFormsJoinTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void printedFormsJoinByDocument_data()
    {
        QTest::addColumn<bool>("othersDeletes");
        QTest::addColumn<int>("othersRenders");
        QTest::addColumn<bool>("mineDeletes");
        QTest::addColumn<int>("mineRenders");
        QTest::addColumn<bool>("asText");
        QTest::addColumn<bool>("mineClears");

        const QList<QPair<const char *, FormsWork>> others = {{"kept mine", {false, 0}},
                                                              {"rendered its own", {false, 90}},
                                                              {"deleted mine", {true, 0}},
                                                              {"replaced mine with its own", {true, 90}}};
        const QList<QPair<const char *, FormsWork>> mine = {{"renders one", {false, 80}},
                                                            {"deletes its own", {true, 0}},
                                                            {"replaces its own", {true, 80}}};
        for (const bool asText : {false, true}) {
            for (const auto &other : others) {
                for (const auto &own : mine) {
                    QTest::addRow("the other phone %s, this phone %s, given back as %s", other.first, own.first,
                                  asText ? "text" : "objects")
                        << other.second.deletesTheFirst << other.second.renders << own.second.deletesTheFirst
                        << own.second.renders << asText << false;
                }
                // The field's clear takes out every form it shows, as a delete of each does.
                for (const int renders : {0, 80}) {
                    QTest::addRow("the other phone %s, this phone clears the field%s, given back as %s", other.first,
                                  renders ? " and renders one" : "", asText ? "text" : "objects")
                        << other.second.deletesTheFirst << other.second.renders << false << renders << asText << true;
                }
            }
        }
    }

    void printedFormsJoinByDocument()
    {
        QFETCH(bool, othersDeletes);
        QFETCH(int, othersRenders);
        QFETCH(bool, mineDeletes);
        QFETCH(int, mineRenders);
        QFETCH(bool, asText);
        QFETCH(bool, mineClears);

        // This phone's first send, as the other phone then finds it on the server: its texts and its form 70.
        const QJsonObject firstSend = [] {
            TestHttpServer server;
            const ServerHeldExecution held(server, formsContent);
            return ServerHeldExecution::withAnswer(
                held.sendOf({{100, QStringLiteral("A1")}, {101, QStringLiteral("A2")}}), 106, formsNamed({70}));
        }();

        // The other phone (one database is open at a time: it goes first, from the copy this phone's send leaves).
        QJsonObject othersSend;
        {
            FormsScene other;
            other.held.take(givenBack(firstSend, asText));
            other.open(Road::ExecutedList);
            QCOMPARE(other.forms()->property("attachmentsCount").toInt(), 1);
            QVERIFY(other.typeInto(8, 101, QStringLiteral("B2"), true));
            if (othersDeletes)
                QVERIFY(other.deleteDocument(70));
            if (othersRenders)
                QVERIFY(other.render(9, othersRenders));
            othersSend = other.send();
            QVERIFY2(!othersSend.isEmpty() && !othersSend.contains(QStringLiteral("failed")),
                     qPrintable(QJsonDocument(othersSend).toJson()));
            QCOMPARE(other.messages().last(), sentText);
            QCOMPARE(other.messages().filter(QStringLiteral("WARNING")), QStringList());
        }
        QList<int> theirs;
        if (!othersDeletes)
            theirs << 70;
        if (othersRenders)
            theirs << othersRenders;
        QCOMPARE(sorted(documentsIn(ServerHeldExecution::answerIn(othersSend, 106))), documentsNamed(theirs));

        FormsScene scene;
        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
        QVERIFY(scene.render(7, 70));
        const QJsonObject own = scene.send();
        QCOMPARE(documentsIn(ServerHeldExecution::answerIn(own, 106)), documentsNamed({70}));
        QCOMPARE(scene.messages().last(), sentText);

        scene.held.take(givenBack(othersSend, asText));
        scene.refreshLists();
        QCOMPARE(NewerServerCopies::standingOf(42).kind, NewerServerCopies::Standing::Kind::Reloadable);

        if (mineDeletes)
            QVERIFY(scene.deleteDocument(70));
        if (mineClears) {
            // The field's clear, as the question page's clear asks each of its fields.
            QVERIFY(scene.forms() && scene.forms()->clearComponentItem());
            QCOMPARE(scene.forms()->property("attachmentsCount").toInt(), 0);
        }
        if (mineRenders)
            QVERIFY(scene.render(8, mineRenders));

        const int told = scene.messages().size();
        const QJsonObject body = scene.send();
        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QList<int> expected;
        for (const int id : theirs) {
            if (!((mineDeletes || mineClears) && id == 70))
                expected << id;
        }
        if (mineRenders)
            expected << mineRenders;
        QCOMPARE(sorted(documentsIn(ServerHeldExecution::answerIn(body, 106))), documentsNamed(expected));
        const QByteArray copy = scene.held.reply();
        const QJsonObject held{{QStringLiteral("question_chains"),
                                QJsonDocument::fromJson(copy).object().value(QStringLiteral("selected_chains"))}};
        QCOMPARE(sorted(documentsIn(ServerHeldExecution::answerIn(held, 106))), documentsNamed(expected));
        // The other phone's text, which this phone did not touch, stays.
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("B2")));
        // The forms joined: nothing goes as the phone holds it, and nothing is told but that the answers went.
        QCOMPARE(scene.messages().mid(told), QStringList({sentText}));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        // The page shows what the server holds, and a form rendered next goes with those.
        QCOMPARE(sorted(scene.shownDocuments()), documentsNamed(expected));
        QVERIFY(scene.render(6, 60));
        const QJsonObject next = scene.send();
        expected << 60;
        QCOMPARE(sorted(documentsIn(ServerHeldExecution::answerIn(next, 106))), documentsNamed(expected));
        QCOMPARE(scene.messages().last(), sentText);
    }
};

TELVARION_TEST(PrintedFormsJoinTest)

#include "PrintedFormsJoinTest.moc"
