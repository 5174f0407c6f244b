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
#include <QJsonDocument>
#include <QMap>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

using MetaCall::invoke;

namespace {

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
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/42"), 200,
                          R"({"execution_id":42,"name":"Проверка"})");
    }

    /** The task as the list hands it to the page, of the list type the road starts from. */
    void listAs(const QString &type)
    {
        TaskItem task = storedTask(42, type);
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
QString differences(const QMap<int, QString> &shown, const QMap<int, QString> &expected)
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
OtherPhoneSend sendFromOtherPhone(const Answers &answers)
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

const QString sentText = QStringLiteral("INFO: Данные успешно отправлены");
const QString newerText = QStringLiteral("на сервере более новые ответы по заданию №42");

/**
 * The scene with the components page of the execution screen, its Send storing what the page shows first, and the
 * main list's refresh, as the composition root wires them.
 */
struct OpenPageScene : ServerCopyScene
{
    ComponentsViewModel components{&progressInteractor, &taskStates, nullptr, nullptr, &contextInteractor,
                                   nullptr, &info, nullptr, &router, geoManager.get()};
    TaskStateModel stateModel{&taskStates};
    TasksExecutedRootInteractor executed{client.repository.get(), &filters, tasks.get(), geoManager.get()};
    TaskListModel list{&taskLists, &info, &networkState, &stateModel, geoManager.get(), &progressLists, &executed};

    explicit OpenPageScene(const char *executionContent = content)
        : ServerCopyScene(executionContent)
    {
        addComponentViewModelMakers(components.factory());
        progressModel.setTypedTextStore([this] { return components.storeShownValues(); });
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 200,
                          R"({"filters":[],"global_filters":[]})");
    }

    /** The main list pulled down: the server lists the task completed when it took it, no longer among the own. */
    void refreshLists()
    {
        const QString path = QStringLiteral("/api/v1/actor/executions");
        TestHttpServer::Reply own;
        own.body = noOwnTasks;
        server().setNextReply(QStringLiteral("POST"), path, own);
        server().setReply(QStringLiteral("POST"), path, 200, held.completedList());
        const int asked = requests(QStringLiteral("POST"), path).size();
        invoke(&list, "refreshTasks");
        TRY_COMPARE(requests(QStringLiteral("POST"), path).size(), asked + 2);
        TRY_VERIFY(busyBalanced());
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

    FilesPageScene()
        : OpenPageScene(filesContent)
    {
        server().setReply(QStringLiteral("POST"), imagesPath, 200, R"({"id":701,"url":"https:\/\/files.example\/701.jpg"})");
        server().setReply(QStringLiteral("POST"), audiosPath, 200, R"({"id":702,"url":"https:\/\/files.example\/702.wav"})");
    }

    /** Writes as the page does; false when the page did not take it. */
    bool write(Written what)
    {
        switch (what) {
        case Written::Photo:
        case Written::PhotoDeleted: {
            BaseComponentViewModel *photos = field(8, 102);
            if (!photos)
                return false;
            invoke(photos, "onCameraButtonClick");
            const QString path = invoke(photos, "photoPath").toString();
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(MediaFiles::jpegWithExif()) <= 0)
                return false;
            file.close();
            invoke(photos, "savePhotoAttachment", {path});
            if (photos->property("attachmentsCount").toInt() != 1)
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

    /** Whether the send carries what was written. */
    static bool carries(const QJsonObject &body, Written what)
    {
        switch (what) {
        case Written::Photo:
            return QJsonDocument(ServerHeldExecution::componentIn(body, 102)).toJson().contains("701");
        case Written::PhotoDeleted:
            return !QJsonDocument(ServerHeldExecution::componentIn(body, 102)).toJson().contains("701");
        case Written::Recording:
            return QJsonDocument(ServerHeldExecution::componentIn(body, 103)).toJson().contains("702");
        case Written::Chain:
            // A produced chain goes inside its manager's answer.
            return QJsonDocument(ServerHeldExecution::componentIn(body, 104))
                .toJson(QJsonDocument::Compact)
                .contains(R"("id":50,)");
        }
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Written)

/**
 * Where the phone holds nothing unsent of a task, what the server gives (another phone's send, a change made on the
 * server) is what it stores and shows on every road that loads the task, and a correction sent from it carries the
 * server's latest answers beside the corrected one; where it holds unsent work, its own rows stay and the inspector
 * is told once.
 */
class ServerCopyRoadsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FixedTimeZone> m_zone;

private slots:
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        m_zone = std::make_unique<FixedTimeZone>();
    }
    void cleanupTestCase() { m_zone.reset(); }

    void theServersCopyWinsWhereNothingIsUnsent_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("changedOnServer");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("notices");

        const QList<QPair<const char *, Road>> roads = {{"executed list", Road::ExecutedList},
                                                        {"taken on the card", Road::CardTake},
                                                        {"taken on the details page", Road::DetailsTake}};
        for (const auto &road : roads) {
            QTest::addRow("%s, another phone sent first", road.first)
                << road.second << Before::NotOpened << false << QStringLiteral("B1") << QStringLiteral("B2") << 0;
            QTest::addRow("%s, opened only, another phone sent", road.first)
                << road.second << Before::OpenedOnly << false << QStringLiteral("B1") << QStringLiteral("B2") << 0;
            QTest::addRow("%s, sent, another phone replaced it", road.first)
                << road.second << Before::Sent << false << QStringLiteral("B1") << QStringLiteral("B2") << 0;
            QTest::addRow("%s, sent, changed on the server", road.first)
                << road.second << Before::Sent << true << QStringLiteral("A1") << QStringLiteral("changed on the server")
                << 0;
            // The phone's own rows stay: what it holds unsent is never overwritten.
            QTest::addRow("%s, answered and not sent, another phone sent", road.first)
                << road.second << Before::AnsweredUnsent << false << QStringLiteral("A unsent") << QString() << 1;
            // The server's copy is the one the phone was given last: nothing to tell, nothing replaced.
            QTest::addRow("%s, answered and not sent, in progress on another phone", road.first)
                << road.second << Before::AnsweredUnsentTakenElsewhere << false << QStringLiteral("A unsent")
                << QString() << 0;
        }
    }

    void theServersCopyWinsWhereNothingIsUnsent()
    {
        QFETCH(Road, road);
        QFETCH(Before, before);
        QFETCH(bool, changedOnServer);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, notices);
        ServerCopyScene scene;
        const bool unsent = before == Before::AnsweredUnsent || before == Before::AnsweredUnsentTakenElsewhere;

        if (before == Before::NotOpened) {
            scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        } else {
            scene.open(road);
            if (before == Before::Sent) {
                QVERIFY(scene.type(7, 100, QStringLiteral("A1")));
                QVERIFY(scene.type(8, 101, QStringLiteral("A2")));
                const QJsonObject sent = scene.send();
                QCOMPARE(ServerHeldExecution::answerIn(sent, 100), QJsonValue(QStringLiteral("A1")));
                QVERIFY(!UnsentExecutions::holdsUnsent(42));
            } else if (unsent) {
                QVERIFY(scene.type(7, 100, QStringLiteral("A unsent")));
                QVERIFY(UnsentExecutions::holdsUnsent(42));
            }
            if (before == Before::AnsweredUnsentTakenElsewhere) {
                scene.listedInProgress = true;
                scene.held.setStatus(QStringLiteral("in_progress"));
            } else {
                // Another phone of the account sends, or the server changes what it holds; the page stays open.
                scene.held.take(changedOnServer ? scene.held.sendOf({{100, QStringLiteral("A1")},
                                                                     {101, QStringLiteral("changed on the server")}})
                                                : scene.held.sendOf({{100, QStringLiteral("B1")},
                                                                     {101, QStringLiteral("B2")}}));
            }
        }

        scene.open(road);
        QCOMPARE(scene.shown(7, 100), first);
        QCOMPARE(scene.shown(8, 101), second);
        QCOMPARE(scene.stored(100), first);
        QCOMPARE(scene.stored(101), second);
        QCOMPARE(UnsentExecutions::holdsUnsent(42), unsent);
        QCOMPARE(scene.told(), notices);
        // Loaded again with nothing new on the server, it says nothing more.
        scene.open(road);
        QCOMPARE(scene.shown(8, 101), second);
        QCOMPARE(scene.told(), notices);

        // The correction: one answer changed on the page and sent; the other goes as the phone holds it.
        QVERIFY(scene.type(7, 100, QStringLiteral("corrected")));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101),
                 second.isEmpty() ? QJsonValue() : QJsonValue(second));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        if (!unsent) {
            // The server's answers go back as it gave them, the same answers: their uuids and times.
            const QJsonObject untouched = ServerHeldExecution::componentIn(correction, 101);
            QCOMPARE(untouched.value(QStringLiteral("uuid")).toString(), ServerHeldExecution::uuidOf(101));
            QCOMPARE(untouched.value(QStringLiteral("start_time")).toVariant().toLongLong(),
                     ServerHeldExecution::startTimeOf(101));
            QCOMPARE(untouched.value(QStringLiteral("end_time")).toVariant().toLongLong(),
                     ServerHeldExecution::endTimeOf(101));
            const QJsonObject corrected = ServerHeldExecution::componentIn(correction, 100);
            QCOMPARE(corrected.value(QStringLiteral("uuid")).toString(), ServerHeldExecution::uuidOf(100));
            QVERIFY(corrected.value(QStringLiteral("end_time")).toVariant().toLongLong()
                    >= ServerHeldExecution::endTimeOf(100));
        }
    }
    /**
     * The same task on two phones of the account: where this phone holds nothing unsent, a field of every kind
     * that shows a value shows, after the task is opened again from the executed list or taken again, what the
     * other phone sent, as a page opened afresh over storage does, and a correction sent from it carries those
     * values; a value typed and not saved stays shown and goes with the Send.
     */
    void everyFieldShowsTheServersCopy_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("typedNotSaved");

        const QList<QPair<const char *, Road>> roads = {{"executed list", Road::ExecutedList},
                                                        {"taken on the card", Road::CardTake},
                                                        {"taken on the details page", Road::DetailsTake}};
        for (const auto &road : roads) {
            QTest::addRow("%s, opened only, another phone sent", road.first) << road.second << Before::OpenedOnly
                                                                             << false;
            QTest::addRow("%s, sent, another phone replaced it", road.first) << road.second << Before::Sent << false;
            QTest::addRow("%s, opened only, a text typed and not saved, another phone sent", road.first)
                << road.second << Before::OpenedOnly << true;
            QTest::addRow("%s, sent, a text typed and not saved, another phone replaced it", road.first)
                << road.second << Before::Sent << true;
        }
    }

    void everyFieldShowsTheServersCopy()
    {
        QFETCH(Road, road);
        QFETCH(Before, before);
        QFETCH(bool, typedNotSaved);
        // The other phone's send comes first: one database is open at a time.
        const OtherPhoneSend other = sendFromOtherPhone(phoneB);
        QVERIFY(!other.body.isEmpty() && !other.body.contains(QStringLiteral("failed")));
        for (int componentId : everyField) {
            const QJsonValue sent = ServerHeldExecution::answerIn(other.body, componentId);
            QVERIFY2(!sent.isUndefined() && !sent.isNull(), qPrintable(QStringLiteral("%1 not sent").arg(componentId)));
        }

        EveryKindScene scene;
        scene.open(road);
        if (before == Before::Sent) {
            QVERIFY(scene.answer(phoneA));
            QVERIFY(scene.shownFields() != other.shown);
            const QJsonObject mine = scene.send();
            QVERIFY(!mine.isEmpty() && !mine.contains(QStringLiteral("failed")));
            QVERIFY(!UnsentExecutions::holdsUnsent(42));
        } else {
            scene.showQuestion();
        }
        const QString typed = QStringLiteral("typed, not saved");
        if (typedNotSaved) {
            scene.field(100)->setProperty("answerLiveData", typed);
            QVERIFY(scene.field(100)->hasUnstoredValue());
        }
        scene.held.take(other.body);

        scene.open(road);
        scene.showQuestion();
        QMap<int, QString> expected = other.shown;
        if (typedNotSaved)
            expected.insert(100, typed);
        QVERIFY2(differences(scene.shownFields(), expected).isEmpty(),
                 qPrintable(differences(scene.shownFields(), expected)));
        QCOMPARE(scene.told(), 0);

        // The correction: the text changed on the page and sent; every other field goes as the other phone sent it.
        if (!typedNotSaved) {
            expected.insert(100, QStringLiteral("corrected"));
            scene.field(100)->setProperty("answerLiveData", expected.value(100));
            invoke(scene.field(100), "save");
        }
        const QJsonObject correction = scene.send();
        QVERIFY2(!correction.isEmpty() && !correction.contains(QStringLiteral("failed")),
                 qPrintable(QJsonDocument(correction).toJson()));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(expected.value(100)));
        for (int componentId : everyField.mid(1))
            QCOMPARE(ServerHeldExecution::answerIn(correction, componentId),
                     ServerHeldExecution::answerIn(other.body, componentId));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));

        // What the page shows is what a page opened afresh over storage shows.
        QVERIFY2(differences(scene.shownFields(), expected).isEmpty(),
                 qPrintable(differences(scene.shownFields(), expected)));
        scene.components.clearComponentViewModels();
        scene.showQuestion();
        QVERIFY2(differences(scene.shownFields(), expected).isEmpty(),
                 qPrintable(differences(scene.shownFields(), expected)));
    }

    /**
     * A load that fails at any step, from the request to the write of what it brought, leaves the phone's rows as
     * they were (the page and storage agree on them), says why, and calls nothing taken or opened; the next good
     * load replaces them as a first one does.
     */
    void aFailedLoadKeepsThePhonesRows_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("told");

        const QList<QPair<const char *, Road>> roads = {{"executed list", Road::ExecutedList},
                                                        {"taken on the card", Road::CardTake},
                                                        {"taken on the details page", Road::DetailsTake}};
        const QList<std::tuple<const char *, Failure, QString>> failures = {
            {"403", Failure::Status403, QStringLiteral("Задание передано другому инспектору")},
            {"500", Failure::Status500, QStringLiteral("500")},
            {"connection refused", Failure::Refused, QStringLiteral("Не удалось подключиться к серверу")},
            {"time-out", Failure::TimeOut, QStringLiteral("Таймаут")},
            {"not JSON", Failure::NotJson, QStringLiteral("Ответ сервера не удалось прочитать")},
            {"without the execution", Failure::WithoutExecution,
             QStringLiteral("Сервер не вернул задание: данные не изменены")},
            {"storage refuses", Failure::StorageRefused, QStringLiteral("Не удалось сохранить задачу 42")},
        };
        for (const auto &road : roads) {
            for (const auto &failure : failures) {
                QTest::addRow("%s, %s", road.first, std::get<0>(failure))
                    << road.second << std::get<1>(failure) << std::get<2>(failure);
            }
        }
    }

    void aFailedLoadKeepsThePhonesRows()
    {
        QFETCH(Road, road);
        QFETCH(Failure, failure);
        QFETCH(QString, told);
        ServerCopyScene scene;
        const int timeoutMs = scene.client.transport.manager.replyTimeoutMs();

        // Answered and sent from this phone; another phone of the account sent other answers since.
        scene.open(road);
        QVERIFY(scene.type(7, 100, QStringLiteral("A1")));
        QVERIFY(scene.type(8, 101, QStringLiteral("A2")));
        QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 101), QJsonValue(QStringLiteral("A2")));
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));

        scene.listFor(road);
        const QString listed = scene.listType();
        const QPair<QString, QString> request = scene.contentRequest(road);
        TestHttpServer::Reply reply;
        std::unique_ptr<RefusedInserts> refused = scene.prepare(failure, &reply);
        QVERIFY(failure != Failure::StorageRefused || refused->isActive());
        scene.server().setNextReply(request.first, request.second, reply);
        const int before = scene.messages().size();
        QSignalSpy pushed(&scene.router, &GlobalRouter::push);
        QSignalSpy added(&scene.taskModel, &TaskModel::taskAdded);
        QSignalSpy opened(&scene.detailsModel, &TaskDetailsViewModel::dataLoaded);
        scene.press(road);
        TRY_VERIFY(scene.messages().size() > before && scene.busyBalanced());
        scene.client.api->setServerHost(serverHost);
        scene.client.transport.manager.setReplyTimeoutMs(timeoutMs);
        refused.reset();
        scene.server().releaseHeld();
        scene.server().clearNextReplies();

        const QStringList shown = scene.messages().mid(before);
        QVERIFY2(shown.size() == 1 && shown.first().startsWith(QLatin1String("ERROR: ")) && shown.first().contains(told),
                 qPrintable(shown.join(QLatin1Char('\n'))));
        QCOMPARE(pushed.count(), 0);
        QCOMPARE(added.count(), 0);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(scene.listType(), listed);
        QCOMPARE(scene.stored(100), QStringLiteral("A1"));
        QCOMPARE(scene.stored(101), QStringLiteral("A2"));
        QCOMPARE(scene.shown(7, 100), QStringLiteral("A1"));
        QCOMPARE(scene.shown(8, 101), QStringLiteral("A2"));
        QVERIFY(!UnsentExecutions::holdsUnsent(42));

        // The next load the server answers replaces them, and a correction carries the other phone's answer.
        scene.open(road);
        QCOMPARE(scene.shown(7, 100), QStringLiteral("B1"));
        QCOMPARE(scene.shown(8, 101), QStringLiteral("B2"));
        QCOMPARE(scene.stored(100), QStringLiteral("B1"));
        QCOMPARE(scene.stored(101), QStringLiteral("B2"));
        QCOMPARE(scene.told(), 0);
        QVERIFY(scene.type(7, 100, QStringLiteral("corrected")));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101), QJsonValue(QStringLiteral("B2")));
    }

    /**
     * A page left open while another phone of the account sends the task, and the lists learn the server holds it
     * completed: what the inspector types then and sends goes with the other phone's later answers of the questions
     * the page did not touch, never with this phone's older ones; what the phone stores and shows follows, and it says
     * the send went. Where more than the fields' answers was written since, or offline, nothing goes and it says why.
     */
    void aPageLeftOpenSendsOverTheServersNewerCopy_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("generated");

        for (const bool saved : {false, true}) {
            const char *how = saved ? "typed and saved" : "typed, left unsaved";
            QTest::addRow("opened only, %s", how) << Before::OpenedOnly << saved << QString() << false;
            QTest::addRow("sent from this phone before, %s", how) << Before::Sent << saved << QString() << false;
            // The first Send meets no network: nothing is stored or marked to go; online again, the next one goes.
            QTest::addRow("offline first, %s", how)
                << Before::OpenedOnly << saved << QStringLiteral("Нет доступа к интернету") << false;
        }
        // A value the page wrote otherwise than through a field's save is the page's as well: it goes over the copy.
        QTest::addRow("generated value written") << Before::OpenedOnly << true << QString() << true;
    }

    void aPageLeftOpenSendsOverTheServersNewerCopy()
    {
        QFETCH(Before, before);
        QFETCH(bool, saved);
        QFETCH(QString, refusal);
        QFETCH(bool, generated);
        OpenPageScene scene;
        const QString mine101 = generated ? QStringLiteral("generated") : QStringLiteral("B2");

        // Phone A takes the task and opens its page, holding nothing unsent.
        scene.open(Road::DetailsTake);
        if (before == Before::Sent) {
            QVERIFY(scene.type(7, 100, QStringLiteral("A1")));
            QVERIFY(scene.type(8, 101, QStringLiteral("A2")));
            QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 101), QJsonValue(QStringLiteral("A2")));
        }
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        // Phone B finishes it and sends; the server keeps B's, and lists the task completed.
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));

        // Back on A, the page still open: the inspector types into the first question's field.
        const QString stored100 = scene.stored(100);
        const QString stored101 = scene.stored(101);
        BaseComponentViewModel *typed = scene.typeInto(7, 100, QStringLiteral("typed on A"), saved);
        QVERIFY(typed);
        if (generated)
            QVERIFY(scene.progressInteractor.saveGeneratedValue(
                ComponentIdItem(101, 40, scene.position(), 8, 42),
                QSharedPointer<StringAnswer>::create(QStringLiteral("generated"), ValidationItem())));

        if (!refusal.isEmpty()) {
            QVERIFY(scene.goOffline());
            const int posts = scene.answerPosts();
            const QStringList told = scene.pressSendUntilTold();
            QVERIFY2(told.size() == 1 && told.first().startsWith(QLatin1String("ERROR: "))
                         && told.first().contains(refusal),
                     qPrintable(told.join(QLatin1Char('\n'))));
            QCOMPARE(scene.answerPosts(), posts);
            QCOMPARE(scene.stored(100), saved ? QStringLiteral("typed on A") : stored100);
            QCOMPARE(scene.stored(101), stored101);
            QCOMPARE(scene.storage()->getExecutions(42).value(0).isReadyToSend, false);
            scene.connman.setState(QStringLiteral("online"));
            TRY_VERIFY(scene.networkState.isNetworkAvailable());
        }

        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("typed on A")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(mine101));
        QCOMPARE(scene.messages().last(), sentText);
        QCOMPARE(scene.stored(100), QStringLiteral("typed on A"));
        QCOMPARE(scene.stored(101), mine101);
        QCOMPARE(scene.shown(7, 100), QStringLiteral("typed on A"));
        QCOMPARE(scene.shown(8, 101), mine101);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        // The other phone's untouched answer goes back as the same answer.
        if (!generated)
            QCOMPARE(ServerHeldExecution::componentIn(body, 101).value(QStringLiteral("uuid")).toString(),
                     ServerHeldExecution::uuidOf(101));

        // The next refresh lists the same completion: nothing newer is known, and a correction goes as stored.
        scene.refreshLists();
        const int gets = scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size();
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("corrected"), true));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(QStringLiteral("typed on A")));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets);
    }

    /**
     * Loading the server's newer copy fails at any step, from the request to the write of what it brought: nothing
     * is sent, the phone's rows and the page's typed value stay as they were, and the inspector is told why, never
     * that the answers went. The next Send, the server answering, sends the typed value over the server's copy.
     */
    void aFailedLoadOfTheNewerCopySendsNothing_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("told");

        const QList<std::tuple<const char *, Failure, QString>> failures = {
            {"403", Failure::Status403, QStringLiteral("Задание передано другому инспектору")},
            {"500", Failure::Status500, QStringLiteral("500")},
            {"connection refused", Failure::Refused, QStringLiteral("Не удалось подключиться к серверу")},
            {"time-out", Failure::TimeOut, QStringLiteral("Таймаут")},
            {"not JSON", Failure::NotJson, QStringLiteral("Ответ сервера не удалось прочитать")},
            {"without the execution", Failure::WithoutExecution,
             QStringLiteral("Сервер не вернул задание: данные не изменены")},
            {"storage refuses", Failure::StorageRefused, QStringLiteral("не удалось сохранить их на устройстве")},
        };
        for (const bool saved : {false, true}) {
            for (const auto &failure : failures) {
                QTest::addRow("%s, %s", std::get<0>(failure), saved ? "typed and saved" : "typed, left unsaved")
                    << std::get<1>(failure) << saved << std::get<2>(failure);
            }
        }
    }

    void aFailedLoadOfTheNewerCopySendsNothing()
    {
        QFETCH(Failure, failure);
        QFETCH(bool, saved);
        QFETCH(QString, told);
        OpenPageScene scene;
        const int timeoutMs = scene.client.transport.manager.replyTimeoutMs();

        scene.open(Road::DetailsTake);
        QVERIFY(scene.type(7, 100, QStringLiteral("A1")));
        QVERIFY(scene.type(8, 101, QStringLiteral("A2")));
        QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 101), QJsonValue(QStringLiteral("A2")));
        scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        scene.refreshLists();
        BaseComponentViewModel *typed = scene.typeInto(7, 100, QStringLiteral("typed on A"), saved);
        QVERIFY(typed);

        TestHttpServer::Reply reply;
        std::unique_ptr<RefusedInserts> refused = scene.prepare(failure, &reply);
        QVERIFY(failure != Failure::StorageRefused || refused->isActive());
        scene.server().setNextReply(QStringLiteral("GET"), scene.held.contentPath(), reply);
        const int posts = scene.answerPosts();
        const QStringList shown = scene.pressSendUntilTold();
        scene.client.api->setServerHost(serverHost);
        scene.client.transport.manager.setReplyTimeoutMs(timeoutMs);
        refused.reset();
        scene.server().releaseHeld();
        scene.server().clearNextReplies();

        QVERIFY2(shown.size() == 1 && shown.first().startsWith(QLatin1String("ERROR: "))
                     && shown.first().contains(newerText) && shown.first().contains(told),
                 qPrintable(shown.join(QLatin1Char('\n'))));
        QCOMPARE(scene.answerPosts(), posts);
        QCOMPARE(scene.stored(100), saved ? QStringLiteral("typed on A") : QStringLiteral("A1"));
        QCOMPARE(scene.stored(101), QStringLiteral("A2"));
        QCOMPARE(scene.shown(8, 101), QStringLiteral("A2"));
        QCOMPARE(UnsentExecutions::holdsUnsent(42), saved);
        QCOMPARE(scene.storage()->getExecutions(42).value(0).isReadyToSend, false);
        // The field shows what the inspector typed, stored or still waiting for the Send.
        BaseComponentViewModel *field = scene.field(7, 100);
        QVERIFY(field);
        QCOMPARE(field->property("answerLiveData").toString(), QStringLiteral("typed on A"));
        QCOMPARE(field->hasUnstoredValue(), !saved);

        // The server answers the next Send's load: the typed value goes over the other phone's copy.
        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("typed on A")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("B2")));
        QCOMPARE(scene.stored(101), QStringLiteral("B2"));
        QCOMPARE(scene.messages().last(), sentText);
    }

    /**
     * The inspector sends, the page stays and the lists refresh; then writes more than a field's text (a photo, one
     * deleted again, a recording, a produced chain) and sends, online or first offline. What this phone itself sent
     * is no news: nothing is loaded again and everything goes. Where another phone sent after it, the Send never
     * refuses for good: the other phone's answers go where this phone changed nothing since, with what it wrote,
     * or, where that cannot be joined (a chain), the phone's answers go whole and it says so first. The server then
     * holds what the inspector last gave, and the inspector was told it went; the next refresh finds nothing newer.
     */
    void aWriteAfterTheListsRefreshedIsNeverStuck_data()
    {
        QTest::addColumn<bool>("otherPhone");
        QTest::addColumn<Written>("written");
        QTest::addColumn<bool>("offline");

        const QList<QPair<const char *, Written>> writes = {{"a photo", Written::Photo},
                                                            {"a photo deleted again", Written::PhotoDeleted}, {"a chain", Written::Chain},
                                                            {"a recording", Written::Recording}};
        for (const bool otherPhone : {false, true}) {
            for (const auto &write : writes) {
                for (const bool offline : {false, true}) {
                    QTest::addRow("%s, %s, %s", otherPhone ? "another phone sent after" : "own send", write.first,
                                  offline ? "sent offline first" : "online")
                        << otherPhone << write.second << offline;
                }
            }
        }
    }

    void aWriteAfterTheListsRefreshedIsNeverStuck()
    {
        QFETCH(bool, otherPhone);
        QFETCH(Written, written);
        QFETCH(bool, offline);
        FilesPageScene scene;

        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
        QCOMPARE(ServerHeldExecution::answerIn(scene.send(), 101), QJsonValue(QStringLiteral("A2")));
        QCOMPARE(scene.messages().last(), sentText);
        if (otherPhone)
            scene.held.take(scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}}));
        scene.refreshLists();
        QCOMPARE(scene.listType(), QStringLiteral("executed"));
        const int gets = scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size();

        QVERIFY(scene.write(written));
        // The other phone's answers are joined with the photo or the recording; a chain cannot be: the phone's go.
        const bool joined = otherPhone && written != Written::Chain;
        const QString first = joined ? QStringLiteral("B1") : QStringLiteral("A1");
        const QString second = joined ? QStringLiteral("B2") : QStringLiteral("A2");
        const QString replacing = QStringLiteral("WARNING: ") + ServerCopyReload::replacingText(42);
        const bool replaced = otherPhone && !joined;

        QJsonObject body;
        if (offline) {
            QVERIFY(scene.goOffline());
            const QStringList told = scene.pressSendUntilTold();
            const QString last = told.value(told.size() - 1);
            if (joined) {
                // The other phone's answers load before the Send: nothing goes until the network is back.
                QVERIFY2(told.size() == 1 && last.startsWith(QStringLiteral("ERROR: Нет доступа к интернету. На "
                                                                             "сервере более новые ответы")),
                         qPrintable(told.join(QLatin1Char('\n'))));
                scene.connman.setState(QStringLiteral("online"));
                TRY_VERIFY(scene.networkState.isNetworkAvailable());
                body = scene.send();
                QCOMPARE(scene.messages().last(), sentText);
            } else {
                // Marked to go, it goes when the network is back: the open page's Send sends it.
                QVERIFY2(last.startsWith(QStringLiteral("WARNING: Нет доступа к интернету. Данные сохранены")),
                         qPrintable(told.join(QLatin1Char('\n'))));
                QCOMPARE(told.size(), replaced ? 2 : 1);
                if (replaced)
                    QCOMPARE(told.first(), replacing);
                QCOMPARE(UnsentExecutions::waitingOf(42).waiting, UnsentExecutions::Waiting::ForNetwork);
                scene.connman.setState(QStringLiteral("online"));
                TRY_VERIFY(scene.networkState.isNetworkAvailable());
                body = scene.send();
                QCOMPARE(scene.messages().last(), sentText);
            }
        } else {
            const int before = scene.messages().size();
            body = scene.send();
            const QStringList told = scene.messages().mid(before);
            const QStringList expected = replaced ? QStringList({replacing, sentText}) : QStringList({sentText});
            QCOMPARE(told, expected);
        }

        QVERIFY2(!body.isEmpty() && !body.contains(QStringLiteral("failed")), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(first));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(second));
        QVERIFY2(FilesPageScene::carries(body, written), qPrintable(QJsonDocument(body).toJson()));
        QCOMPARE(scene.stored(100), first);
        QCOMPARE(scene.stored(101), second);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + (joined ? 1 : 0));

        // What the phone sent is no news: the next refresh marks nothing, and a correction goes as stored.
        scene.refreshLists();
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("corrected"), true));
        const QJsonObject correction = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(correction, 100), QJsonValue(QStringLiteral("corrected")));
        QCOMPARE(ServerHeldExecution::answerIn(correction, 101), QJsonValue(second));
        QVERIFY(FilesPageScene::carries(correction, written));
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.contentPath()).size(), gets + (joined ? 1 : 0));
        QCOMPARE(scene.messages().last(), sentText);
        // The page shows the files again, as the question's page loads them: none is fetched, none told failed.
        QVERIFY(scene.field(8, 102) && scene.field(8, 103));
        TRY_VERIFY(scene.busyBalanced());
        QCOMPARE(scene.messages().last(), sentText);
    }

    /**
     * The phone sent a photo; another phone of the account sent the task again with that photo and its own text; the
     * lists refresh, the inspector corrects the other text and sends. The Send loads the server's copy first: the
     * photo it names is the one the phone holds and sent, shown without fetching it, and nothing tells of a failed
     * download beside the Send's success.
     */
    void aReloadedCopyShowsTheFilesThePhoneHolds()
    {
        FilesPageScene scene;
        scene.open(Road::DetailsTake);
        QVERIFY(scene.typeInto(7, 100, QStringLiteral("A1"), true));
        QVERIFY(scene.typeInto(8, 101, QStringLiteral("A2"), true));
        QVERIFY(scene.write(Written::Photo));
        const QJsonObject own = scene.send();
        QVERIFY2(FilesPageScene::carries(own, Written::Photo), qPrintable(QJsonDocument(own).toJson()));

        QJsonObject other = scene.held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")}});
        QJsonArray chains = other.value(QStringLiteral("question_chains")).toArray();
        QJsonObject chain = chains.at(0).toObject();
        QJsonArray questions = chain.value(QStringLiteral("questions")).toArray();
        QJsonObject second = questions.at(1).toObject();
        QJsonArray components = second.value(QStringLiteral("question_components")).toArray();
        for (int i = 0; i < components.size(); ++i) {
            QJsonObject component = components.at(i).toObject();
            if (component.value(QStringLiteral("id")).toInt() == 102) {
                component.insert(QStringLiteral("answer"), ServerHeldExecution::componentIn(own, 102).value(
                                                               QStringLiteral("answer")));
                components.replace(i, component);
            }
        }
        second.insert(QStringLiteral("question_components"), components);
        questions.replace(1, second);
        chain.insert(QStringLiteral("questions"), questions);
        chains.replace(0, chain);
        other.insert(QStringLiteral("question_chains"), chains);
        scene.held.take(other);
        scene.refreshLists();

        QVERIFY(scene.typeInto(8, 101, QStringLiteral("corrected"), true));
        const int before = scene.messages().size();
        const QJsonObject body = scene.send();
        QCOMPARE(ServerHeldExecution::answerIn(body, 100), QJsonValue(QStringLiteral("B1")));
        QCOMPARE(ServerHeldExecution::answerIn(body, 101), QJsonValue(QStringLiteral("corrected")));
        QVERIFY2(FilesPageScene::carries(body, Written::Photo), qPrintable(QJsonDocument(body).toJson()));

        // The page shows the photo again, as the question's page loads it.
        BaseComponentViewModel *photos = scene.field(8, 102);
        QVERIFY(photos);
        TRY_VERIFY(scene.busyBalanced());
        QCOMPARE(photos->property("attachmentsCount").toInt(), 1);
        QCOMPARE(scene.messages().mid(before), QStringList({sentText}));
        QCOMPARE(scene.requests(QStringLiteral("GET"), scene.held.filePath(701)).size(), 0);
        QVERIFY(!UnsentExecutions::holdsUnsent(42));
    }
};

TELVARION_TEST(ServerCopyRoadsTest)

#include "ServerCopyRoadsTest.moc"
