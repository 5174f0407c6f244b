/*
 * Exercises the view model of the execution screen: its rows and counters, moving forward and
 * back, paper templates and the conference hooks. Each test builds its own WatchedScreen, usually
 * opens the own task with execution id 5, and calls the model's methods by name, as QML would.
 * Results are read from three places: the model's signals in signalsSeen, the pages left in pops,
 * and the busy, idle and message entries in parts.events. Those lists keep growing, so a test
 * clears them before the step it wants to judge alone. Network tests set their replies on the
 * local HTTP server before making the request, and wait for the outcome because it arrives through
 * the event loop.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "ExecutionScreenFixture.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include "interactors/conference/VKSInteractor.h"
#include "viewmodels/progress/ProgressQmlTypes.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using MetaCall::enumValue;
using MetaCall::invoke;
using MetaCall::role;

namespace {
// Compared letter by letter with what the screen shows, so a change of wording in the program has
// to be repeated here.
const QString kBrokenTask = QStringLiteral("Ошибка в пришедшем задании. Обратитесь в тех. поддержку.");
// The 5 in both paths is the execution id that openOwnTask opens; for another execution the
// replies set on these paths would not match.
const QString kTemplatesPath = QStringLiteral("/api/v1/executions/5/paper_templates");
const QString kPhotosPath = QStringLiteral("/api/v1/executions/5/images");
// A successful answer to the photo upload, which lets the generation of a template go on.
const QByteArray kUploadReply = "{\"id\":901,\"url\":\"https://files.example/901\",\"size\":12}";

// The slot's result comes back as a variant holding an enumerator; as a plain int it can be
// compared with int(TaskProgressViewModel::...) and printed when the comparison fails.
int way(TaskProgressViewModel &model, const char *method)
{
    return enumValue(invoke(&model, method));
}

/** The execution screen with the model's and the router's signals written down in order. */
struct WatchedScreen : ExecutionScreenFixture
{
    // Holds "layout" for each layoutChanged and "level" for each goBackLevel, in one list, so that
    // a test can check which of the two came first.
    QStringList signalsSeen;

    WatchedScreen()
    {
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] { signalsSeen << "layout"; });
        QObject::connect(&model, &TaskProgressViewModel::goBackLevel, [this] { signalsSeen << "level"; });
    }

    /** Entries of the chain-manager stack under question 10. */
    void enterChainManagers(int entries)
    {
        // Component ids run from 900 upwards, so the entries differ from each other although they
        // all sit under the same question.
        for (int entry = 0; entry < entries; ++entry)
            contextInteractor.chainManagerStack().append(
                ComponentPath(QuestionPath(VertexKey(5), VertexKey(1, 0), VertexKey(10, 0)), 900 + entry));
    }

    /** An unsent photo of question 10 in the media folder. */
    void addUnsentPhoto()
    {
        AttachmentItem row;
        // The row refers to a file that really exists, since the upload has to read it.
        row.fileUrl = writeFile(dataFolder.filePath(QStringLiteral("media/5/photo.jpg")), MediaFiles::plainJpeg());
        row.type = ComponentType(ComponentType::Photo);
        row.executionId = 5;
        // Component 110 is the one that the tests also answer for question 10.
        row.componentId = 110;
        QVERIFY(storage()->addFileAttachment(row) > 0);
    }

    // Only prepares the answer; nothing is requested until getPaperTemplates runs.
    void replyTemplates(const QByteArray &body)
    {
        server().setReply(QStringLiteral("GET"), kTemplatesPath, 200, body);
    }

    // Returns false when no list arrives within EventWait::limitMs. A failing reply therefore
    // should not be tested through here but by waiting for its message, as the tests with status
    // 500 do.
    bool loadTemplates(const QByteArray &body)
    {
        replyTemplates(body);
        // The spy has to exist before the request is made, or it could not record the signal.
        QSignalSpy received(&model, &TaskProgressViewModel::paperTemplatesReceived);
        invoke(&model, "getPaperTemplates");
        return received.wait(EventWait::limitMs);
    }

    // Gives each request as method and path, such as "GET /files/act.pdf", in the order the server
    // lists them.
    QStringList requestLines() const
    {
        QStringList lines;
        for (const TestHttpServer::Request &request : client.transport.server.requests())
            lines << request.method + ' ' + request.path;
        return lines;
    }
};
} // namespace

class TaskProgressViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots and skips them when it fails, so no test goes
    // on without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void pagesReadTheEnumerationsAndTheNavigationResults()
    {
        // The types must be registered before the component is compiled, because its text imports
        // TaskProgressViewModel 1.0 and uses Ways and TaskSources from it.
        registerProgressQmlTypes();
        WatchedScreen screen;
        QQmlEngine engine;
        // The binding for "stays" calls onGoBack while the page is being created, so the model has
        // to be in the context by then. No execution is open, which is why the answer is
        // DoNothing.
        engine.rootContext()->setContextProperty(QStringLiteral("taskProgressViewModel"), &screen.model);
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.0\nimport TaskProgressViewModel 1.0\n"
                          "QtObject { property int refresh: Ways.RefreshComponents;"
                          " property int notices: TaskSources.NOTICES;"
                          " property bool stays: taskProgressViewModel.onGoBack() === Ways.DoNothing }",
                          QUrl());
        // The caller owns what create() returns. Declared after the engine, the page is destroyed
        // before it.
        std::unique_ptr<QObject> page(component.create());
        QVERIFY2(page, qPrintable(component.errorString()));
        // These numbers pin the enumerators as QML sees them: reordering either enumeration would
        // break this and the next line.
        QCOMPARE(page->property("refresh").toInt(), 1);
        QCOMPARE(page->property("notices").toInt(), 2);
        QVERIFY(page->property("stays").toBool());
    }

    void rowsShowTheOpenExecutionsChainsAndTheirCounters()
    {
        WatchedScreen screen;
        TaskProgressViewModel &model = screen.model;
        const QHash<int, QByteArray> roles = model.roleNames();
        const QList<QByteArray> names{"name", "id", "answeredPosition", "doneCount", "totalCount", "chainIndex"};
        // Own roles start right after Qt::UserRole, which is 256, so 257 is "name" and 262 is
        // "chainIndex". Inserting a role in the middle shifts the numbers behind it.
        for (int number = 257; number <= 262; ++number)
            QCOMPARE(roles.value(number), names.at(number - 257));
        // The standard role names must be kept next to the own ones.
        QCOMPARE(roles.value(Qt::DisplayRole), QByteArray("display"));

        screen.openOwnTask();
        QVERIFY(screen.signalsSeen.contains("layout"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(MetaCall::column(&model, "name"), (QVariantList{"chain 1", "chain 2"}));
        QCOMPARE(MetaCall::column(&model, "answeredPosition"), (QVariantList{0, 1}));
        QCOMPARE(MetaCall::column(&model, "totalCount"), (QVariantList{2, 1}));
        QCOMPARE(MetaCall::column(&model, "chainIndex"), (QVariantList{0, 1}));
        QVERIFY(screen.answer(1, 0, 10, 110, QStringLiteral("ответ")));
        // Chain 1 now has one of its two questions done; chain 2 is untouched by the answer.
        QCOMPARE(MetaCall::column(&model, "doneCount"), (QVariantList{1, 0}));

        // A chain the graph does not hold counts nothing done out of as many as there are rows.
        screen.context.chains().append(ChainProgressItem(99, 0, QString(), QStringLiteral("chain 99"), QString(), 0, 0,
                                                         {}));
        QCOMPARE(role(&model, 2, "doneCount"), QVariant(0));
        // The rows are chains 1, 2 and the appended 99, hence 3.
        QCOMPARE(role(&model, 2, "totalCount"), QVariant(3));
        // A role number that the model does not know gives an invalid variant even for a valid
        // row.
        QCOMPARE(model.data(model.index(0, 0), 300), QVariant());

        // From here on the first argument is the chain's row and the second the question's
        // position in it, both counted from 0: {0, 1} is question 11 and {1, 0} is question 20.
        QCOMPARE(invoke(&model, "questionsCount", {0}).toInt(), 2);
        QCOMPARE(invoke(&model, "getQuestionTitleAt", {0, 1}).toString(), QStringLiteral("question 11"));
        QCOMPARE(invoke(&model, "getQuestionId", {1, 0}).toInt(), 20);
        QCOMPARE(invoke(&model, "getQuestionAnsweredPosition", {1, 0}).toInt(), 1);
        QCOMPARE(invoke(&model, "questionDoneCount", {0, 0}).toInt(), 1);
        QCOMPARE(invoke(&model, "questionTotalCount", {0, 1}).toInt(), 1);
        // Positions outside the chains must not fail: counts fall back to 0, titles to an empty
        // string, and ids and answered positions to -1. Row 2 does exist, but chain 99 has no
        // questions, so position 0 is already outside it.
        QCOMPARE(invoke(&model, "questionsCount", {3}).toInt(), 0);
        QCOMPARE(invoke(&model, "getQuestionTitleAt", {0, 2}).toString(), QString());
        QCOMPARE(invoke(&model, "getQuestionId", {-1, 0}).toInt(), -1);
        QCOMPARE(invoke(&model, "getQuestionAnsweredPosition", {2, 0}).toInt(), -1);
        QCOMPARE(invoke(&model, "questionDoneCount", {5, 0}).toInt(), 0);
        QCOMPARE(invoke(&model, "executionId").toInt(), 5);
    }

    void withoutAnOpenExecutionNothingShowsAndGoingBackLeavesTheTask()
    {
        WatchedScreen screen;
        TaskProgressViewModel &model = screen.model;
        // Puts a chain into the context without opening an execution, so a row exists while there
        // is nothing to look its values up in.
        screen.context.chains().append(ChainProgressItem(1, 0, QString(), QStringLiteral("chain 1"), QString(), 0, 0,
                                                         {QuestionProgressItem(1, 10, 0, "q", QString(), 0, 0)}));
        for (const char *name : {"name", "id", "doneCount", "totalCount", "chainIndex"})
            QCOMPARE(role(&model, 0, name), QVariant());
        QCOMPARE(invoke(&model, "executionId").toInt(), 0);
        QCOMPARE(invoke(&model, "questionDoneCount", {0, 0}).toInt(), 0);
        // With no execution open the answer has to be no, so that an empty state never passes for
        // a finished task.
        QVERIFY(!model.allChainsDone());
        QVERIFY(!invoke(&screen.filter, "allChainsDone").toBool());

        // Going back cannot rebuild the chains here. It reports the broken task, has the router
        // return to the task's details and tells the page itself to do nothing.
        QCOMPARE(way(model, "onGoBack"), int(TaskProgressViewModel::DoNothing));
        QCOMPARE(screen.errors(), QStringList{messageOf(2, kBrokenTask)});
        QCOMPARE(screen.pops, QStringList{"TASK_DETAILS"});
        QVERIFY(screen.signalsSeen.isEmpty());

        // A rebuild shows and hides the busy indicator around the same failure.
        screen.parts.events.clear();
        invoke(&model, "rebuildChains");
        // The order matters: the message comes while the indicator is still shown, and the
        // indicator is hidden even though the rebuild failed.
        QCOMPARE(screen.parts.events, (QStringList{"busy", messageOf(2, kBrokenTask), "idle"}));
        // One return to the details from onGoBack above and one from this rebuild.
        QCOMPARE(screen.pops.size(), 2);
    }

    void eachOpeningStoresItsSourceAndIds()
    {
        WatchedScreen screen;
        const QString sId = receiveNoticeSubmission(screen);
        QVERIFY(!sId.isEmpty());
        // The submission is stored under a string id; the openings need the local number that
        // storage gave it as well.
        const int executionId = screen.storage()->localExecutionId(sId, -1);

        screen.model.loadNoticeDataAndBuildChains(executionId, sId, QStringLiteral("my"), QStringLiteral("K"));
        QCOMPARE(screen.context.taskSource(), QStringLiteral("NOTICES"));
        QCOMPARE(screen.context.extraId(), boost::optional<QString>(QStringLiteral("K")));
        QCOMPARE(screen.context.sExecutionId(), boost::optional<QString>(sId));
        QCOMPARE(invoke(&screen.model, "executionId").toInt(), executionId);
        // One opening changes the layout exactly once.
        QCOMPARE(screen.signalsSeen, QStringList{"layout"});
        QCOMPARE(screen.model.rowCount(), 1);

        screen.model.loadVaskDataAndBuildChains(executionId, sId, QStringLiteral("in_progress"), -1);
        QCOMPARE(screen.context.taskSource(), QStringLiteral("VASK_ACTIVITIES"));
        QCOMPARE(screen.context.taskType(), QStringLiteral("in_progress"));
        // Passing -1 means there is no extra id, so the "K" of the notice opening must not linger
        // in the shared context.
        QCOMPARE(screen.context.extraId(), boost::optional<QString>());
        QCOMPARE(screen.model.rowCount(), 1);

        // An own task keeps the string id it finds.
        screen.openOwnTask();
        QCOMPARE(screen.context.taskSource(), QStringLiteral("OUR_TASKS"));
        QCOMPARE(screen.context.sExecutionId(), boost::optional<QString>(sId));
        // The local id does change to the own task's, even though the string id stays.
        QCOMPARE(invoke(&screen.model, "executionId").toInt(), 5);
    }

    // Leaving a level removes one entry plus one for each step counted inside it, and never more
    // than there are: with 4 entries and a counter of 2, three go and 1 is left; with 2 entries
    // and a counter of 5, none is left. When the stack becomes empty, "layout" has to come before
    // "level", so that the chains are rebuilt by the time the page leaves the level.
    void leavingChainManagerLevels_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("counter");
        QTest::addColumn<int>("left");
        QTest::addColumn<QStringList>("seen");

        QTest::newRow("the last level rebuilds the chains first") << "onGoBack" << 1 << 0 << 0
                                                                  << QStringList{"layout", "level"};
        QTest::newRow("one entry more than the steps inside") << "onGoBack" << 4 << 2 << 1 << QStringList{"level"};
        QTest::newRow("more steps than entries") << "onGoBack" << 2 << 5 << 0 << QStringList{"layout", "level"};
        QTest::newRow("going on inside a level goes back") << "onGoNext" << 2 << 0 << 1 << QStringList{"level"};
    }

    void leavingChainManagerLevels()
    {
        QFETCH(QString, method);
        QFETCH(int, entries);
        QFETCH(int, counter);
        QFETCH(int, left);
        QFETCH(QStringList, seen);
        WatchedScreen screen;
        screen.openOwnTask();
        // Puts the cursor on the second question of chain 1. It has to be there still at the end,
        // since leaving a level does not move between questions, not even through onGoNext.
        invoke(&screen.model, "setActiveQuestion", {0, 1});
        screen.enterChainManagers(entries);
        for (int step = 0; step < counter; ++step)
            screen.sender.incrementNavigationCounter();
        // Opening the task has already changed the layout, and that entry must not be counted with
        // the step under test.
        screen.signalsSeen.clear();

        QCOMPARE(way(screen.model, method.toLatin1().constData()), int(TaskProgressViewModel::RefreshComponents));
        QCOMPARE(screen.contextInteractor.chainManagerStack().size(), left);
        // The counter starts again from 0 for the next level, also when it was larger than the
        // stack.
        QCOMPARE(screen.sender.navigationCounter(), 0);
        QCOMPARE(screen.signalsSeen, seen);
        QCOMPARE(screen.context.chainIndex(), 0);
        QCOMPARE(screen.context.questionIndex(), 1);
        QVERIFY(screen.errors().isEmpty());
    }

    void goingOnWalksTheQuestionsAndEndsOnTheChainsPage()
    {
        WatchedScreen screen;
        screen.openOwnTask();
        TaskProgressViewModel &model = screen.model;
        // The walk starts at chain 0, question 0. It goes to question 1 of the same chain, then to
        // question 0 of chain 1, and the third step finds nothing further.
        invoke(&model, "setActiveQuestion", {0, 0});

        QCOMPARE(way(model, "onGoNext"), int(TaskProgressViewModel::RefreshComponents));
        QCOMPARE(screen.context.questionIndex(), 1);
        QCOMPARE(way(model, "onGoNext"), int(TaskProgressViewModel::RefreshComponents));
        QCOMPARE(screen.context.chainIndex(), 1);
        QCOMPARE(screen.context.questionIndex(), 0);
        screen.signalsSeen.clear();
        QCOMPARE(way(model, "onGoNext"), int(TaskProgressViewModel::GoBackToChainsPage));
        // Reaching the end refreshes the rows once before the chains page is shown.
        QCOMPARE(screen.signalsSeen, QStringList{"layout"});
        QCOMPARE(model.rowCount(), 2);
        // Each of the three steps shows the busy indicator once and hides it once; opening the
        // task adds nothing to these counts.
        QCOMPARE(screen.parts.events.filter("busy").size(), 3);
        QCOMPARE(screen.parts.events.filter("idle").size(), 3);

        // A cursor outside the chains asks nothing of the progress state.
        invoke(&model, "setActiveQuestion", {7, 0});
        screen.signalsSeen.clear();
        QCOMPARE(way(model, "onGoNext"), int(TaskProgressViewModel::GoBackToChainsPage));
        QVERIFY(screen.signalsSeen.isEmpty());
        // With an execution open, going back from outside the chains leads to the chains page too,
        // without a message and without leaving the task.
        QCOMPARE(way(model, "onGoBack"), int(TaskProgressViewModel::GoBackToChainsPage));
        QVERIFY(screen.errors().isEmpty());
        QVERIFY(screen.pops.isEmpty());
    }

    void allChainsDoneWaitsForEveryChain()
    {
        WatchedScreen screen;
        screen.openOwnTask();
        QVERIFY(!screen.model.allChainsDone());
        QVERIFY(screen.answer(1, 0, 10, 110, QStringLiteral("a")));
        QVERIFY(screen.answer(1, 0, 11, 111, QStringLiteral("b")));
        // Chain 1 is complete at this point, but question 20 of chain 2 is still open.
        QVERIFY(!screen.model.allChainsDone());
        QVERIFY(screen.answer(2, 1, 20, 120, QStringLiteral("c")));
        QVERIFY(screen.model.allChainsDone());
        // The filter has to agree with the model, as it did when no execution was open.
        QVERIFY(invoke(&screen.filter, "allChainsDone").toBool());
    }

    void requiredChainManagerWithoutChainsKeepsTheExecutionOpen()
    {
        WatchedScreen screen;
        // Question 10 gets a second component, the chain manager 112, next to the input 110 that
        // is answered below.
        ReserveData content = ExecutionScreenContent::twoChainsThreeQuestions(
            {ExecutionScreenContent::component(112, 1, 10, ComponentType::ChainManager)});
        // Chain 3 is the chain that the manager can produce. The params row below ties component
        // 112 to it through producedChainId.
        content.chains.append(ExecutionFixture::chain(3));
        content.questions.append(ExecutionFixture::question(30, 3));
        content.components.append(ExecutionScreenContent::component(130, 3, 30, ComponentType::InputString));
        ComponentParamsData params;
        params.executionId = 5;
        params.componentId = 112;
        params.producedChainId = 3;
        content.componentParams.append(params);
        screen.openOwnTask(content);
        QVERIFY(screen.answer(1, 0, 10, 110, QStringLiteral("a")));
        QVERIFY(screen.answer(1, 0, 11, 111, QStringLiteral("b")));
        QVERIFY(screen.answer(2, 1, 20, 120, QStringLiteral("c")));
        // By the counters every row is finished, so they alone would let the execution be closed.
        // What still keeps it open is the manager, for which no chain was entered.
        QCOMPARE(MetaCall::column(&screen.model, "doneCount"), MetaCall::column(&screen.model, "totalCount"));
        QVERIFY(!screen.model.allChainsDone());
    }

    void paperTemplatesNeedTheNetworkAndAnOpenExecution()
    {
        // The fake has to be running before the screen is built, so that the network state finds
        // it online.
        FakeConnman connman(QStringLiteral("online"));
        WatchedScreen screen;
        // The state reaches the interactor through the event loop, so it is awaited and not read
        // at once.
        TRY_VERIFY(screen.parts.networkState.isNetworkAvailable());
        screen.replyTemplates(R"([{"id":7,"name":"Акт"}])");

        invoke(&screen.model, "getPaperTemplates");
        // No list has been loaded, so index 0 names no template, yet a message is expected: the
        // check for an open execution comes before the look at the index.
        invoke(&screen.model, "onSelectPaperTemplate", {0});
        QCOMPARE(screen.errors(), (QStringList{messageOf(2, "Отсутствует активное задание"),
                                              messageOf(2, "Отсутствует активное задание")}));

        screen.openOwnTask();
        screen.parts.events.clear();
        // The network is up but is not Wi-Fi. Together with the setting on the next line, this is
        // the case in which loading is refused although there is a connection.
        QVERIFY(!screen.parts.networkState.isWifiConnected());
        REQUIRE_WRITTEN(screen.settings()->setOnlyWifiDownload(true));
        invoke(&screen.model, "getPaperTemplates");
        QCOMPARE(screen.errors(),
                 QStringList{messageOf(2, "Проверьте интернет соединение или разрешите загрузку по мобильной сети "
                                            "в настройках")});

        connman.setState(QStringLiteral("offline"));
        TRY_VERIFY(!screen.parts.networkState.isNetworkAvailable());
        screen.parts.events.clear();
        invoke(&screen.model, "getPaperTemplates");
        // The network is checked before the index as well, since the list is still empty here.
        invoke(&screen.model, "onSelectPaperTemplate", {0});
        const QString offline = messageOf(2, NetworkStateInteractor::noNetworkMessage());
        QCOMPARE(screen.errors(), (QStringList{offline, offline}));
        // Gives a request sent by mistake time to reach the server; without the pause the count
        // could be 0 merely because nothing had arrived yet.
        QTest::qWait(50);
        QCOMPARE(screen.server().requestCount(), 0);
        // Covers the offline calls only, because the events were cleared just before them.
        QVERIFY(screen.parts.events.filter("busy").isEmpty());
    }

    void paperTemplatesAreReplacedByEachList()
    {
        WatchedScreen screen;
        screen.openOwnTask();
        QVERIFY(screen.loadTemplates(R"([{"id":7,"name":"Акт"},{"id":8,"name":"Протокол"}])"));
        QCOMPARE(screen.server().lastRequest().method, QStringLiteral("GET"));
        QCOMPARE(invoke(&screen.model, "paperTemplateSize").toInt(), 2);
        QCOMPARE(invoke(&screen.model, "paperTemplateString", {1}).toString(), QStringLiteral("Протокол"));
        // The list holds two names, so 2 is one past the end; it and -1 give an empty string.
        QCOMPARE(invoke(&screen.model, "paperTemplateString", {2}).toString(), QString());
        QCOMPARE(invoke(&screen.model, "paperTemplateString", {-1}).toString(), QString());

        // An empty list is a valid reply: the signal still comes and the two earlier templates are
        // dropped, not kept or added to.
        QVERIFY(screen.loadTemplates("[]"));
        QCOMPARE(invoke(&screen.model, "paperTemplateSize").toInt(), 0);

        screen.server().setReply(QStringLiteral("GET"), kTemplatesPath, 500, R"({"message":"Сервер занят"})");
        invoke(&screen.model, "getPaperTemplates");
        // The server's own message is shown, not a general one for status 500.
        TRY_COMPARE(screen.errors(), QStringList{messageOf(2, "Сервер занят")});
        // Three requests were made, two answered and one failed, and each has to show and hide the
        // indicator once.
        QCOMPARE(screen.parts.events.filter("busy").size(), 3);
        QCOMPARE(screen.parts.events.filter("idle").size(), 3);
    }

    void chosenTemplateIsGeneratedAfterTheUploadsAndOpened()
    {
        WatchedScreen screen;
        screen.openOwnTask();
        // The unsent photo is what makes an upload necessary before the template can be generated.
        screen.addUnsentPhoto();
        QVERIFY(screen.loadTemplates(R"([{"id":7,"name":"Акт"}])"));
        screen.server().setReply(QStringLiteral("POST"), kPhotosPath, 200,
                                 kUploadReply);
        // The link points back to the test server, so the download that follows is answered by the
        // file served below.
        const QString document = screen.server().url("/files/act.pdf");
        // The 7 at the end of the path is the template's id, taken from the list entry at index 0,
        // not the index itself.
        screen.server().setReply(QStringLiteral("PUT"), kTemplatesPath + "/7", 200,
                                 QStringLiteral(R"({"document_url":"%1"})").arg(document).toUtf8());
        screen.serveFile(QStringLiteral("/files/act.pdf"), "%PDF-1.4 act");

        // Only one template is loaded, so index 5 has to be ignored: it adds neither a request nor
        // a message to the lists checked below.
        invoke(&screen.model, "onSelectPaperTemplate", {5});
        invoke(&screen.model, "onSelectPaperTemplate", {0});
        // The document is saved in the application's folder under the last part of its link, here
        // act.pdf.
        const QString path = SystemModelParts::appFolder(QStandardPaths::DocumentsLocation) + "/act.pdf";
        // The viewer is started last, so once it has the path, the file and the requests can be
        // checked without further waiting.
        TRY_COMPARE(screen.parts.viewer.startedWith(), QStringList{path});
        QCOMPARE(fileContent(path), QByteArray("%PDF-1.4 act"));
        // The order is the point: the photo goes up before the PUT that generates the document, so
        // the document can include it, and the file is fetched only after that.
        QCOMPARE(screen.requestLines(), (QStringList{"GET " + kTemplatesPath, "POST " + kPhotosPath,
                                                    "PUT " + kTemplatesPath + "/7", "GET /files/act.pdf"}));
        QVERIFY(screen.errors().isEmpty());
        QCOMPARE(screen.parts.events.filter("busy").size(), screen.parts.events.filter("idle").size());
    }

    void failedUploadOrGenerationIsShown()
    {
        WatchedScreen screen;
        screen.openOwnTask();
        screen.addUnsentPhoto();
        QVERIFY(screen.loadTemplates(R"([{"id":7,"name":"Акт"}])"));
        screen.server().setReply(QStringLiteral("POST"), kPhotosPath, 500, R"({"message":"Нет места"})");

        invoke(&screen.model, "onSelectPaperTemplate", {0});
        TRY_COMPARE(screen.errors(),
                    QStringList{messageOf(2, "Не удалось загрузить печатные формы задачи №5:Нет места")});
        // A failed upload stops the chain before generation, so no document is made from
        // incomplete data.
        QCOMPARE(screen.requestLines().filter("PUT").size(), 0);

        screen.server().setReply(QStringLiteral("POST"), kPhotosPath, 200,
                                 kUploadReply);
        // The status is 200, but the body holds a list of errors under "file" and no document_url.
        // It must count as a failure and its text must be shown.
        screen.server().setReply(QStringLiteral("PUT"), kTemplatesPath + "/7", 200, R"({"file":["Шаблон пуст"]})");
        invoke(&screen.model, "onSelectPaperTemplate", {0});
        // The first message is still in the list because the events were not cleared, so the
        // second failure makes two.
        TRY_COMPARE(screen.errors().size(), 2);
        QCOMPARE(screen.errors().last(), messageOf(2, "Не удалось загрузить печатные формы задачи №5:Шаблон пуст"));
        QVERIFY(screen.parts.viewer.startedWith().isEmpty());
        // Both failures have to hide the indicator again, whichever step they happened in.
        QCOMPARE(screen.parts.events.filter("busy").size(), screen.parts.events.filter("idle").size());
    }

    void conferenceHooksReachTheConferenceWhenThereIsOne()
    {
        WatchedScreen screen;
        AgentData inspector;
        inspector.id = 7;
        inspector.accountType = QStringLiteral("inspector");
        // The agent is stored before the conference interactor is built on the same settings.
        REQUIRE_WRITTEN(screen.settings()->setAgent(inspector));
        VKSInteractor conference(nullptr, screen.settings(), screen.geoManager.get(), screen.storage(),
                                 &screen.parts.networkState, VksTaskProgressHooks(), screen.client.repository.get());
        // A second interactor and a second model are built on the screen's own context, state and
        // storage. The difference that matters is the last argument, the conference. Sharing the
        // context is what lets openOwnTask on the screen open the execution for this model too.
        TaskProgressInteractor bridge(&screen.stateManager, screen.storage(), screen.settings(), &screen.paths, nullptr,
                                      screen.client.repository.get(), &screen.progress, screen.attachments.get(),
                                      screen.tasks.get(), &screen.context, &screen.trackManager, &conference);
        TaskProgressViewModel model(&screen.parts.networkState, &bridge, &screen.stateManager,
                                    &screen.contextInteractor, screen.parts.systemModel.get(), &screen.parts.info,
                                    &screen.router);
        QSignalSpy starts(&conference, &VKSInteractor::processStartVks);
        QSignalSpy chains(&conference, &VKSInteractor::setChainSize);

        // Task 5's conference is asked for last: its execution is the one published.
        invoke(&model, "processStartVksVask", {12, "wss://media", "s-1", "room", "name", "pin"});
        invoke(&model, "processStartVks", {5});
        QCOMPARE(starts.count(), 2);
        QCOMPARE(starts.at(0), (QVariantList{12, "wss://media", "s-1", "room", "name", "pin"}));
        QCOMPARE(starts.at(1), (QVariantList{5, "", "", "", "", ""}));
        screen.openOwnTask();
        invoke(&model, "changedExecutionState");
        invoke(&model, "changedExecutionStateWithId", {"s-1"});
        // One signal from each of the two hooks, the one with a string id and the one without.
        QCOMPARE(chains.count(), 2);

        // The screen's own interactor has no conference: the hooks do nothing.
        for (const char *hook : {"processStartVks", "changedExecutionState"})
            invoke(&screen.model, hook, QByteArray(hook) == "processStartVks" ? QVariantList{5} : QVariantList{});
        // The spies watch the other model's conference, so unchanged counts show that nothing
        // reached it by way of the shared state.
        QCOMPARE(starts.count(), 2);
        QCOMPARE(chains.count(), 2);
    }

    void lateTemplateRepliesReachNothing()
    {
        WatchedScreen screen;
        screen.openOwnTask();
        TestHttpServer::Reply slow;
        slow.body = R"([{"id":7,"name":"Акт"}])";
        // Held until the view model is gone.
        slow.held = true;
        screen.server().setReply(QStringLiteral("GET"), kTemplatesPath, slow);
        // A model of its own, on the heap, can be destroyed while its request is still running. It
        // uses the screen's interactor, which lives on and can still receive the reply.
        auto model = std::make_unique<TaskProgressViewModel>(
            &screen.parts.networkState, &screen.sender, &screen.stateManager, &screen.contextInteractor,
            screen.parts.systemModel.get(), &screen.parts.info, &screen.router);
        invoke(model.get(), "getPaperTemplates");
        // The request must have reached the server before the model goes, or there would be no
        // late reply to test.
        TRY_COMPARE(screen.server().requestCount(), 1);
        model.reset();
        screen.server().releaseHeld();
        // Leaves time for the released reply to arrive and be handled; a wrong reaction would show
        // up as an extra event.
        QTest::qWait(600);
        // The indicator was shown by the request, and after the model is gone nothing is added: no
        // idle, no message.
        QCOMPARE(screen.parts.events, QStringList{"busy"});
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated .moc has to be included
// after it; without that the meta-object code would be missing at link time.
TELVARION_TEST(TaskProgressViewModelTest)
#include "TaskProgressViewModelTest.moc"
