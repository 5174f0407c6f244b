#pragma once

#include "EventWait.h"
#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "RefusedInserts.h"
#include "ServerHeldExecution.h"
#include "SignedInInspector.h"
#include "TaskCardFixture.h"
#include "TestRegistry.h"


#include "engine/answers/text/StringAnswer.h"
#include "interactors/progress/ServerCopyReload.h"
#include "interactors/tasks/TasksExecutedRootInteractor.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/components/ComponentViewModelMakers.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/lists/TaskListModel.h"
#include "viewmodels/lists/TaskStateModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <algorithm>

/** The scenes of one phone against a server that keeps the execution it took, as the server-copy roads drive them. */
namespace ServerCopyScenes {

using MetaCall::invoke;

/** Execution 42: chain 40 with question 7 (text 100) and question 8 (text 101). */
const char content[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

const QString serverAnswersText = QStringLiteral("На сервере другие ответы по заданию");

/** How the inspector's phone loads the task's content from the server. */
enum class Road
{
    /** Opened from the executed list: the details page fetches the execution. */
    ExecutedList,
    /** Given back for correction and taken again on the card, then opened from the list in work. */
    CardTake,
    /** Given back for correction and taken again from the details page, which opens it. */
    DetailsTake,
};

/** What the phone did with the task before the server's copy changed. */
enum class Before
{
    /** Another phone sent it before this one ever opened it. */
    NotOpened,
    /** Opened it, answered nothing. */
    OpenedOnly,
    /** Answered both questions and sent them; the server took them. */
    Sent,
    /** Answered a question and did not send it. */
    AnsweredUnsent,
    /**
     * Answered a question and did not send it; another phone of the account took the task, and the server lists it
     * in progress there, with nothing sent from it yet.
     */
    AnsweredUnsentTakenElsewhere,
};

/** How the road's content request fails, or the write of what it brought. */
enum class Failure
{
    Status403,
    Status500,
    Refused,
    TimeOut,
    NotJson,
    WithoutExecution,
    /** The reply is good; the database refuses the server's answers after the phone's were deleted. */
    StorageRefused,
};

// Nothing listens there: the local server takes connections on 127.0.0.1 only.
const QString refusingHost = QStringLiteral("127.0.0.2");
const QString serverHost = QStringLiteral("127.0.0.1");

const QString sentText = QStringLiteral("INFO: Данные успешно отправлены");

/** The task card, its details page and the execution screen of one phone, against a server that keeps what it took. */
struct ServerCopyScene : TaskCardFixture
{
    ServerHeldExecution held;
    /** The server lists the task as in progress: taken, not finished. */
    bool listedInProgress = false;

    explicit ServerCopyScene(const char *executionContent = content)
        : held(server(), executionContent)
    {
        signInInspector(settings());
    }

    /** The task as the list hands it to the page, of the list type the road starts from. */
    void listAs(const QString &type)
    {
        TaskItem task = storedTask(42, type);
        // The executed list names when the server took the task's answers.
        if (type == QLatin1String("executed"))
            task.completionTime = held.completedAt();
        task.name = QStringLiteral("Проверка");
        task.taskSource = QStringLiteral("OUR_TASKS");
        task.isInProgress = listedInProgress;
        store(task);
        QVERIFY(invoke(&taskModel, "selectTask", {42}).toBool());
        taskModel.setCurrentTask(task);
        QSignalSpy ready(&detailsModel, &TaskDetailsViewModel::readyToLoad);
        invoke(&detailsModel, "loadTaskFromTaskModel");
        TRY_VERIFY(ready.count() >= 1);
    }

    /** The details page's Execute, until the chains page opens. */
    void execute()
    {
        QSignalSpy pushed(&router, &GlobalRouter::push);
        invoke(&detailsModel, "onClickedExecuteButton");
        TRY_VERIFY(pushed.count() >= 1);
        QCOMPARE(pushed.last().first().toString(), QStringLiteral("task_chains"));
    }

    /** The page the road starts from: the executed list's details page, or the list of tasks to take. */
    void listFor(Road road) { listAs(road == Road::ExecutedList ? QStringLiteral("executed") : QStringLiteral("my")); }

    /** The request that brings the road's content. */
    QPair<QString, QString> contentRequest(Road road) const
    {
        return road == Road::ExecutedList ? qMakePair(QStringLiteral("GET"), held.contentPath())
                                          : qMakePair(QStringLiteral("PUT"), held.assignPath());
    }

    /** The button that loads the content: Take on the card, Execute on the details page. */
    void press(Road road)
    {
        if (road == Road::CardTake)
            invoke(&taskModel, "onClickedAddButton");
        else
            invoke(&detailsModel, "onClickedExecuteButton");
    }

    /** The type the task's row holds now. */
    QString listType() { return tasks->getTasksByExecutionId(42).value(0).type; }

    void open(Road road)
    {
        switch (road) {
        case Road::ExecutedList:
            listAs(QStringLiteral("executed"));
            execute();
            break;
        case Road::CardTake: {
            listAs(QStringLiteral("my"));
            QSignalSpy added(&taskModel, &TaskModel::taskAdded);
            invoke(&taskModel, "onClickedAddButton");
            TRY_VERIFY(added.count() == 1);
            listAs(QStringLiteral("in_progress"));
            execute();
            break;
        }
        case Road::DetailsTake:
            listAs(QStringLiteral("my"));
            execute();
            break;
        }
        TRY_VERIFY(busyBalanced());
    }

    /** Where the page lists chain 40. */
    int position()
    {
        for (const ChainProgressItem &chain : context.chains()) {
            if (chain.id == 40)
                return chain.answeredPosition;
        }
        return -1;
    }

    /** The text the page shows in the component, as its question page loads it. */
    QString shown(int questionId, int componentId)
    {
        progressInteractor.loadQuestionComponents(42, 40, questionId, position());
        for (const ComponentItem &item : progressInteractor.getCurrentChainComponents()) {
            if (item.key.componentId == componentId && item.answer)
                return item.answer->stringAnswer();
        }
        return QStringLiteral("<not shown>");
    }

    /** The page's Send, until it told its words; the words. The server holds what it took, as the real one does. */
    QStringList pressSend()
    {
        const int before = messages().size();
        invoke(&progressModel, "sendAnswers");
        if (!QTest::qWaitFor([&] { return messages().size() > before && busyBalanced(); }, EventWait::limitMs))
            return {QStringLiteral("<nothing told>")};
        if (messages().mid(before) == QStringList{sentText})
            held.takeLastSend();
        return messages().mid(before);
    }

    /** The execution screen left, as its back does. */
    void leave() { invoke(&progressModel, "leaveExecution"); }

    /** The bytes of the file at the path or local file address; none when it cannot be read. */
    static QByteArray bytesOf(const QString &path)
    {
        const QUrl url(path);
        QFile file(url.isLocalFile() ? url.toLocalFile() : path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    /** The text stored for the component where the page lists it. */
    QString stored(int componentId)
    {
        const QList<AnsweredComponentData> rows =
            storage()->getAnsweredComponent(42, 40, position(), componentId);
        return rows.size() == 1 ? rows.first().stringAnswer : QStringLiteral("<%1 rows>").arg(rows.size());
    }

    /** Types the text into the component and saves it, as its field does. */
    bool type(int questionId, int componentId, const QString &text)
    {
        return progressInteractor.saveAnswerAndRebuild(
            ComponentIdItem(componentId, 40, position(), questionId, 42),
            QSharedPointer<StringAnswer>::create(text, ValidationItem()));
    }

    /** The page's Send; the body the server received, taken as the server takes it. */
    QJsonObject send()
    {
        const int before = requests(QStringLiteral("POST"), held.answersPath()).size();
        QSignalSpy succeeded(&progressModel, &TaskProgressViewModel::sendAnswersIsSuccess);
        invoke(&progressModel, "sendAnswers");
        if (!QTest::qWaitFor([&] { return succeeded.count() == 1; }, EventWait::limitMs))
            return QJsonObject{{QStringLiteral("failed"), messages().join(QLatin1Char('\n'))}};
        const QList<TestHttpServer::Request> sends = requests(QStringLiteral("POST"), held.answersPath());
        if (sends.size() != before + 1)
            return QJsonObject();
        held.takeLastSend();
        return QJsonDocument::fromJson(sends.last().body).object();
    }

    /**
     * Makes the content request meet the failure: the reply it gets, or the host or database that refuses it. The
     * database's refusal lasts as long as what is returned.
     */
    std::unique_ptr<RefusedInserts> prepare(Failure failure, TestHttpServer::Reply *reply)
    {
        reply->body = held.reply();
        switch (failure) {
        case Failure::Status403:
            reply->status = 403;
            reply->body = R"({"message":"Задание передано другому инспектору"})";
            break;
        case Failure::Status500:
            reply->status = 500;
            reply->body.clear();
            break;
        case Failure::Refused:
            client.api->setServerHost(refusingHost);
            break;
        case Failure::TimeOut:
            // The server holds the reply: only the client's limit ends the request, however busy the machine.
            reply->held = true;
            client.transport.manager.setReplyTimeoutMs(300);
            break;
        case Failure::NotJson:
            reply->body = "<html><body>502 Bad Gateway</body></html>";
            break;
        case Failure::WithoutExecution:
            reply->body = R"({"stages":[{"id":1,"name":"stage"}],"selected_chains":[]})";
            break;
        case Failure::StorageRefused:
            return std::make_unique<RefusedInserts>(QStringLiteral("selectedcomponentdata"));
        }
        return nullptr;
    }

    int told() const { return messages().filter(serverAnswersText).size(); }
};

/**
 * Execution 42: chain 40 with question 7, which holds a field of every kind that shows a value: text (100), integer
 * (101), decimal (102), date (103), date and time (104), time (105), address (106), single choice (107) and
 * multiple choice (108) of three values each, confirmation (109) and QR code (110).
 */
const char everyKindContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "entities": [
    {"id": 9, "entity_name": "water", "entity_values": [
      {"id": 1, "name": "Вода", "position": 1}, {"id": 2, "name": "Газ", "position": 2},
      {"id": 3, "name": "Свет", "position": 3}]},
    {"id": 10, "entity_name": "works", "entity_values": [
      {"id": 4, "name": "Кровля", "position": 1}, {"id": 5, "name": "Фасад", "position": 2},
      {"id": 6, "name": "Подвал", "position": 3}]}],
  "project_component_params": [
    {"id": 1, "question_component_id": 107, "execution_id": 42, "question_id": 7,
     "params": {"list": {"entity_id": 9, "entity_ids": [1, 2, 3]}}},
    {"id": 2, "question_component_id": 108, "execution_id": 42, "question_id": 7,
     "params": {"list": {"entity_id": 10, "entity_ids": [4, 5, 6]}}}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "text", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 101, "type": "int", "position": 2, "header": "int", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 102, "type": "float", "position": 3, "header": "float", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 103, "type": "date", "position": 4, "header": "date", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 104, "type": "date_time", "position": 5, "header": "date_time", "executionId": 42,
         "questionId": 7, "chainId": 40, "stageId": 1},
        {"id": 105, "type": "time", "position": 6, "header": "time", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 106, "type": "address", "position": 7, "header": "address", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 107, "type": "list", "position": 8, "header": "list", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 108, "type": "check_box", "position": 9, "header": "check_box", "executionId": 42,
         "questionId": 7, "chainId": 40, "stageId": 1},
        {"id": 109, "type": "confirm", "position": 10, "header": "confirm", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 110, "type": "qr_code", "position": 11, "header": "qr_code", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]}]}]
})";

const QList<int> everyField{100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};

const QString addressesPath = QStringLiteral("/api/v3/addresses/");
const QByteArray twoAddresses = R"([{"full_address":"г Москва, ул Тверская, д 1","city":"г Москва"},)"
                                R"({"full_address":"г Казань, ул Баумана, д 2","city":"г Казань","street":"ул Баумана"}])";

/** What one phone's inspector answers in every field: two sets that differ in each. */
struct Answers
{
    QString text, number, decimal, date, dateTimeDate, dateTimeTime, time;
    /** The address suggestion picked, the first choice's row, the two rows of the second ticked. */
    int address = 0, pick = 0, firstTick = 0, secondTick = 1;
    bool confirmed = false;
    QString code;
};

const Answers phoneA{QStringLiteral("A text"), QStringLiteral("11"), QStringLiteral("1.5"),
                     QStringLiteral("05.03.2024"), QStringLiteral("05.03.2024"), QStringLiteral("9:05"),
                     QStringLiteral("10:15"), 0, 0, 0, 1, true, QStringLiteral("A-code")};
const Answers phoneB{QStringLiteral("B text"), QStringLiteral("22"), QStringLiteral("2.25"),
                     QStringLiteral("07.04.2025"), QStringLiteral("07.04.2025"), QStringLiteral("17:40"),
                     QStringLiteral("18:30"), 1, 2, 1, 2, false, QStringLiteral("B-code")};

/** One phone's execution screen over the task of every kind, with the page's list of fields as the root wires it. */
struct EveryKindScene : ServerCopyScene
{
    ComponentsViewModel components{&progressInteractor, &taskStates, nullptr, nullptr, &contextInteractor,
                                   nullptr, &info, &systemModel, &router, geoManager.get()};

    EveryKindScene()
        : ServerCopyScene(everyKindContent)
    {
        progressModel.setTypedTextStore([this] { return components.storeShownValues(); });
        progressModel.setUnstoredShown([this] { return components.showsUnstoredValue(); });
        server().setReply(QStringLiteral("GET"), addressesPath, 200, twoAddresses);
    }

    /** Shows question 7, as the page does when the inspector opens it. */
    void showQuestion()
    {
        context.setPosition(0, 0);
        components.reloadAll();
    }

    /** The page's field of the component; null when the page does not list it. */
    BaseComponentViewModel *field(int componentId)
    {
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = components.getComponentModel(i);
            if (viewModel->componentItem().key.componentId == componentId)
                return viewModel;
        }
        return nullptr;
    }

    /** What the field of the component shows, as the page reads it; choices as the titles of the rows ticked. */
    QString shown(int componentId)
    {
        BaseComponentViewModel *viewModel = field(componentId);
        if (!viewModel)
            return QStringLiteral("<not listed>");
        switch (componentId) {
        // The page reads a date and time by its halves, and a time as a time of day: the server's copy writes
        // them in its own convention, which goes back to it as it came.
        case 104:
            return invoke(viewModel, "date").toString() + QLatin1Char(' ') + invoke(viewModel, "time").toString();
        case 105: {
            const QString text = viewModel->property("answerLiveData").toString();
            const QTime time = QTime::fromString(text, QStringLiteral("H:mm:ss"));
            return time.isValid() ? time.toString(QStringLiteral("H:mm")) : text;
        }
        case 106:
            return viewModel->property("answerLiveDataFullAddress").toString();
        case 107:
        case 108: {
            QStringList ticked;
            const QVariantList ids = viewModel->property("answerLiveData").toList();
            invoke(viewModel, "showAllChooserObjects");
            for (int row = 0; row < invoke(viewModel, "screenValuesSize").toInt(); ++row) {
                const bool chosen = ids.contains(invoke(viewModel, "screenValuesId", {row}));
                if (chosen != invoke(viewModel, "screenValuesIsChecked", {row}).toBool())
                    return QStringLiteral("<row %1 marked otherwise than chosen>").arg(row);
                if (chosen)
                    ticked << invoke(viewModel, "screenValuesName", {row}).toString();
            }
            return ticked.join(QLatin1String(", "));
        }
        default:
            return viewModel->property("answerLiveData").toString();
        }
    }

    /** What every field shows, by component. */
    QMap<int, QString> shownFields()
    {
        QMap<int, QString> all;
        for (int componentId : everyField)
            all.insert(componentId, shown(componentId));
        return all;
    }

    /** Answers every field and stores each as its field does. */
    bool answer(const Answers &answers)
    {
        showQuestion();
        const auto typed = [this](int componentId, const QString &text) {
            BaseComponentViewModel *viewModel = field(componentId);
            if (!viewModel)
                return false;
            viewModel->setProperty("answerLiveData", text);
            invoke(viewModel, "save");
            return true;
        };
        if (!field(103) || !field(104) || !field(105) || !field(106) || !field(107) || !field(108) || !field(109))
            return false;
        if (!typed(100, answers.text) || !typed(101, answers.number) || !typed(102, answers.decimal)
            || !typed(110, answers.code))
            return false;
        invoke(field(103), "onDatePick", {answers.date});
        invoke(field(104), "onDateAndTimePick", {answers.dateTimeDate, answers.dateTimeTime});
        invoke(field(105), "onTimePick", {answers.time});
        BaseComponentViewModel *address = field(106);
        QSignalSpy found(address, SIGNAL(filterResultUpdated()));
        invoke(address, "searchBySearchFieldRequest", {QStringLiteral("ул")});
        if (!found.wait(EventWait::limitMs))
            return false;
        invoke(address, "setAnswer", {answers.address});
        invoke(address, "save");
        BaseComponentViewModel *pick = field(107);
        invoke(pick, "setAnswerLiveData", {answers.pick});
        invoke(pick, "onSaveButtonClicked");
        BaseComponentViewModel *ticks = field(108);
        invoke(ticks, "showAllChooserObjects");
        for (int row : {answers.firstTick, answers.secondTick}) {
            invoke(ticks, "onCheckedChooser", {row});
            invoke(ticks, "setAnswerLiveData", {row});
        }
        invoke(ticks, "onSaveButtonClicked");
        BaseComponentViewModel *confirm = field(109);
        confirm->setProperty("answerLiveData", answers.confirmed);
        invoke(confirm, "save");
        for (int componentId : everyField) {
            if (field(componentId)->hasUnstoredValue())
                return false;
        }
        return true;
    }
};

/** The fields whose values differ, as "component: shown, expected"; empty when none does. */
inline QString differences(const QMap<int, QString> &shown, const QMap<int, QString> &expected)
{
    QStringList differing;
    for (int componentId : everyField) {
        if (shown.value(componentId) != expected.value(componentId))
            differing << QStringLiteral("%1: \"%2\", expected \"%3\"")
                             .arg(componentId)
                             .arg(shown.value(componentId), expected.value(componentId));
    }
    return differing.join(QLatin1String("; "));
}

/** What the other phone showed after it answered every field, and the body the server took from it. */
struct OtherPhoneSend
{
    QMap<int, QString> shown;
    QJsonObject body;
};

/** The other phone of the account opens the task from the executed list, answers every field and sends. */
inline OtherPhoneSend sendFromOtherPhone(const Answers &answers)
{
    OtherPhoneSend sent;
    EveryKindScene other;
    other.open(Road::ExecutedList);
    if (!other.answer(answers))
        return sent;
    sent.shown = other.shownFields();
    sent.body = other.send();
    return sent;
}

/** The server's own list without the task. */
const QByteArray noOwnTasks = R"({"executions_available":[],"executions_assigned":[]})";

const QString newerText = QStringLiteral("на сервере более новые ответы по заданию №42");

/**
 * The scene with the components page of the execution screen, its Send storing what the page shows first, and the
 * main list's refresh, as the composition root wires them.
 */
struct OpenPageScene : ServerCopyScene
{
    ComponentsViewModel components{&progressInteractor, &taskStates, nullptr, nullptr, &contextInteractor,
                                   nullptr, &info, &systemModel, &router, geoManager.get()};
    TaskStateModel stateModel{&taskStates};
    TasksExecutedRootInteractor executed{client.repository.get(), &filters, tasks.get(), geoManager.get()};
    TaskListModel list{&taskLists, &info, &networkState, &stateModel, geoManager.get(), &progressLists, &executed};

    explicit OpenPageScene(const char *executionContent = content)
        : ServerCopyScene(executionContent)
    {
        addComponentViewModelMakers(components.factory());
        progressModel.setTypedTextStore([this] { return components.storeShownValues(); });
        progressModel.setUnstoredShown([this] { return components.showsUnstoredValue(); });
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 200,
                          R"({"filters":[],"global_filters":[]})");
    }

    /** The main list pulled down: the server lists the task completed when it took it, no longer among the own. */
    void refreshLists()
    {
        QVERIFY(refreshListsAsked());
        TRY_VERIFY(busyBalanced());
    }

    /** The same, until both lists were asked for: another request of the page may be under way meanwhile. */
    bool refreshListsAsked()
    {
        const QString path = QStringLiteral("/api/v1/actor/executions");
        TestHttpServer::Reply own;
        own.body = noOwnTasks;
        server().setNextReply(QStringLiteral("POST"), path, own);
        server().setReply(QStringLiteral("POST"), path, 200, held.completedList());
        const int asked = requests(QStringLiteral("POST"), path).size();
        invoke(&list, "refreshTasks");
        return QTest::qWaitFor([&] { return requests(QStringLiteral("POST"), path).size() == asked + 2; },
                               EventWait::limitMs);
    }

    /** Whether the task is stored as ready to send. */
    bool isReady()
    {
        for (const ExecutionData &ready : storage()->getExecutionsReadyToSend()) {
            if (ready.id == 42)
                return true;
        }
        return false;
    }

    /** The queue's retry tick, as its first run after a start; true once the run ended. */
    bool tick()
    {
        QSignalSpy hidden(&progressModel, &TaskProgressViewModel::hideBackgroundSendNotify);
        QTimer *retry = progressModel.findChild<QTimer *>(QStringLiteral("retryTimer"));
        if (!retry || !QMetaObject::invokeMethod(retry, "timeout"))
            return false;
        return QTest::qWaitFor([&] { return hidden.count() > 0; }, EventWait::limitMs);
    }

    /** The field of the component on its question's page, shown as the page's navigation shows it. */
    BaseComponentViewModel *field(int questionId, int componentId)
    {
        const QList<ChainProgressItem> &chains = context.chains();
        for (int chain = 0; chain < chains.size(); ++chain) {
            for (int question = 0; question < chains.at(chain).questions.size(); ++question) {
                if (chains.at(chain).id != 40 || chains.at(chain).questions.at(question).questionId != questionId)
                    continue;
                context.setPosition(chain, question);
                components.reloadAll();
                for (int i = 0; i < components.componentModelsCount(); ++i) {
                    if (components.getComponentModel(i)->componentItem().key.componentId == componentId)
                        return components.getComponentModel(i);
                }
            }
        }
        return nullptr;
    }

    /** Types into the field, and saves it as its button does when asked. */
    BaseComponentViewModel *typeInto(int questionId, int componentId, const QString &text, bool save)
    {
        BaseComponentViewModel *shownField = field(questionId, componentId);
        if (!shownField)
            return nullptr;
        shownField->setProperty("answerLiveData", text);
        if (save)
            invoke(shownField, "save");
        return shownField;
    }

    int answerPosts() { return requests(QStringLiteral("POST"), held.answersPath()).size(); }

    /** The page's Send that ends in words; the messages it showed. */
    QStringList pressSendUntilTold()
    {
        const int before = messages().size();
        invoke(&progressModel, "sendAnswers");
        if (!QTest::qWaitFor([&] { return messages().size() > before && busyBalanced(); }, EventWait::limitMs))
            return {QStringLiteral("<nothing told>")};
        return messages().mid(before);
    }
};

/**
 * Execution 42: chain 40 with question 7 (text 100) and question 8 (text 101, photos 102, a recording 103 and a chain
 * manager 104 that produces chain 50, whose question 9 holds text 105).
 */
const char filesContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "project_component_params": [
    {"id": 1, "question_component_id": 104, "execution_id": 42, "question_id": 8,
     "params": {"produced_chain": {"question_chain_id": 50}}}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 42, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 102, "type": "gallery", "position": 2, "header": "photos", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 103, "type": "audio", "position": 3, "header": "recording", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 104, "type": "chain_manager", "position": 4, "header": "rooms", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]},
    {"id": 50, "name": "room", "stage_id": 1, "position": 2, "sort_type": "default", "executionId": 42,
     "questions": [{"id": 9, "title": "room", "position": 1, "question_components": [
        {"id": 105, "type": "text", "position": 1, "header": "room note", "executionId": 42, "questionId": 9,
         "chainId": 50, "stageId": 1}]}]}]
})";

/** What the inspector writes after the lists refreshed, besides the fields' texts. */
enum class Written
{
    Photo,
    /** A photo added, then deleted again. */
    PhotoDeleted,
    Recording,
    Chain,
};

const QString imagesPath = QStringLiteral("/api/v1/executions/42/images");
const QString audiosPath = QStringLiteral("/api/v1/executions/42/audios");

/** The page with the files and the chain manager of filesContent. */
struct FilesPageScene : OpenPageScene
{
    QTemporaryDir scratch;

    explicit FilesPageScene(const char *executionContent = filesContent)
        : OpenPageScene(executionContent)
    {
        server().setReply(QStringLiteral("POST"), imagesPath, 200, R"({"id":701,"url":"https:\/\/files.example\/701.jpg"})");
        server().setReply(QStringLiteral("POST"), audiosPath, 200, R"({"id":702,"url":"https:\/\/files.example\/702.wav"})");
    }

    /**
     * Opens the task, answers both texts and sends them, which the server takes; where asked, another phone of the
     * account then sends its own, `after` seconds later by the server's clock. False where a step did not hold.
     */
    bool sendBothTexts(bool thenOtherPhone, qint64 after = 60)
    {
        open(Road::DetailsTake);
        if (!typeInto(7, 100, QStringLiteral("A1"), true) || !typeInto(8, 101, QStringLiteral("A2"), true)
            || ServerHeldExecution::answerIn(send(), 101) != QJsonValue(QStringLiteral("A2"))
            || messages().last() != sentText)
            return false;
        if (thenOtherPhone)
            held.take(held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}), after);
        return true;
    }

    /** A shot on the photos' field, as its camera button and the shot's end store it. */
    bool addPhoto() { return addPhoto(field(8, 102)); }

    /** The same on the field given. */
    bool addPhoto(BaseComponentViewModel *photos)
    {
        if (!photos)
            return false;
        const int before = photos->property("attachmentsCount").toInt();
        invoke(photos, "onCameraButtonClick");
        const QString path = invoke(photos, "photoPath").toString();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(MediaFiles::jpegWithExif()) <= 0)
            return false;
        file.close();
        invoke(photos, "savePhotoAttachment", {path});
        return photos->property("attachmentsCount").toInt() == before + 1;
    }

    /** Writes as the page does; false when the page did not take it. */
    bool write(Written what)
    {
        switch (what) {
        case Written::Photo:
        case Written::PhotoDeleted: {
            BaseComponentViewModel *photos = field(8, 102);
            if (!photos || photos->property("attachmentsCount").toInt() != 0 || !addPhoto())
                return false;
            if (what == Written::PhotoDeleted)
                invoke(photos, "deleteAttachment", {0});
            return photos->property("attachmentsCount").toInt() == (what == Written::Photo ? 1 : 0);
        }
        case Written::Recording: {
            // What the recorder's end attaches, with the component's limits.
            const QString path = scratch.filePath(QStringLiteral("recorded.wav"));
            return MediaFiles::writeWav(path, 1500)
                && !progressInteractor.addAudioToAnswer(ComponentIdItem(103, 40, position(), 8, 42), path, 0, 0)
                        .isEmpty();
        }
        case Written::Chain: {
            // The manager's Add, as the page presses it.
            BaseComponentViewModel *manager = field(8, 104);
            if (!manager)
                return false;
            const int before = producedChains();
            invoke(manager, "onClickedAdd");
            return producedChains() == before + 1;
        }
        }
        return false;
    }

    /** How many instances of chain 50 the phone holds. */
    static int producedChains()
    {
        QSqlQuery query;
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM answeredchaindata WHERE executionId = 42 AND id = 50"))
            || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    /** The server's ids of the files the send's answer of the component names, in its order. */
    static QList<int> filesIn(const QJsonObject &body, int componentId)
    {
        QList<int> ids;
        for (const QJsonValue &file : ServerHeldExecution::answerIn(body, componentId).toArray())
            ids << (file.isObject() ? file.toObject().value(QStringLiteral("id")).toInt() : file.toInt());
        return ids;
    }

    /** Whether the send carries what was written: the answer's own ids, or the manager's instances of chain 50. */
    static bool carries(const QJsonObject &body, Written what)
    {
        switch (what) {
        case Written::Photo:
            return filesIn(body, 102) == QList<int>({701});
        case Written::PhotoDeleted:
            return filesIn(body, 102).isEmpty();
        case Written::Recording:
            return filesIn(body, 103) == QList<int>({702});
        case Written::Chain: {
            // A produced chain goes inside its manager's answer.
            const QJsonArray instances = ServerHeldExecution::answerIn(body, 104)
                                             .toObject()
                                             .value(QStringLiteral("question_chains"))
                                             .toArray();
            return !instances.isEmpty()
                && std::all_of(instances.begin(), instances.end(), [](const QJsonValue &instance) {
                       return instance.toObject().value(QStringLiteral("id")).toInt() == 50;
                   });
        }
        }
        return false;
    }
};

} // namespace ServerCopyScenes

Q_DECLARE_METATYPE(ServerCopyScenes::Road)
Q_DECLARE_METATYPE(ServerCopyScenes::Before)
Q_DECLARE_METATYPE(ServerCopyScenes::Failure)
Q_DECLARE_METATYPE(ServerCopyScenes::Written)
