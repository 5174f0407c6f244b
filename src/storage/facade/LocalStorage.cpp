#include "LocalStorage.h"

#include "common/utils/DeviceUtils.h"
#include "business/task_progress/answers/AddressAnswer.h"
#include "business/task_progress/answers/ChainManagerAnswer.h"
#include "business/task_progress/answers/attachments/AudioAnswer.h"
#include "business/task_progress/answers/attachments/FileDocumentAnswer.h"
#include "business/task_progress/answers/attachments/GalleryAnswer.h"
#include "business/task_progress/answers/attachments/PaperTemplatesAnswer.h"
#include "business/task_progress/answers/attachments/VideoAnswer.h"
#include "business/task_progress/answers/choice/ExternalCheckBoxAnswer.h"
#include "business/task_progress/answers/choice/ExternalListAnswer.h"
#include "business/task_progress/answers/choice/MultiChoiceAnswer.h"
#include "business/task_progress/answers/choice/MultiChoicePhotoAnswer.h"
#include "business/task_progress/answers/choice/SingleChoiceAnswer.h"
#include "business/task_progress/answers/choice/SingleChoicePhotoAnswer.h"
#include "business/task_progress/answers/geo/GeoAnswer.h"
#include "business/task_progress/answers/geo/PolygonAnswer.h"
#include "business/task_progress/answers/geo/TrackAnswer.h"
#include "business/task_progress/answers/geo/WriteTrackAnswer.h"
#include "business/task_progress/answers/text/CalendarAnswer.h"
#include "business/task_progress/answers/text/ConfirmAnswer.h"
#include "business/task_progress/answers/text/DateAnswer.h"
#include "business/task_progress/answers/text/FloatAnswer.h"
#include "business/task_progress/answers/text/GeneratorUinAnswer.h"
#include "business/task_progress/answers/text/IntAnswer.h"
#include "business/task_progress/answers/text/QRCodeAnswer.h"
#include "business/task_progress/answers/text/StringAnswer.h"
#include "business/task_progress/answers/text/TimeAnswer.h"
#include "business/task_progress/evaluator/leaves/ExpressionAnswer.h"
#include "model/content/entities/EntityValuePhotoItem.h"
#include "model/params/blocks/ConfirmParams.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/dao/VaskTaskDataConversion.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/AnswerColumns.h"
#include "storage/repositories/StateDataRepository.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Deeper produced chains than this are an error of the content, not followed.
constexpr int maxProducedChainDepth = 64;

qint64 nowInSeconds()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000;
}

QList<int> variantsToInts(const QVector<QVariant> &values)
{
    QList<int> ints;
    ints.reserve(values.size());
    for (const QVariant &value : values)
        ints.append(value.toInt());
    return ints;
}

boost::optional<int> truncatedInt(const boost::optional<double> &value)
{
    if (!value || !std::isfinite(*value) || *value < std::numeric_limits<int>::min()
        || *value > std::numeric_limits<int>::max())
        return boost::none;
    return int(*value);
}

QList<PaperTemplateItem> paperTemplatesFromText(const QString &text)
{
    QList<PaperTemplateItem> templates;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        const QJsonValue size = object.value(QStringLiteral("size"));
        const QVariant wide = size.toVariant();
        bool ok = false;
        const qint64 bytes = wide.toLongLong(&ok);
        templates.append(PaperTemplateItem(object.value(QStringLiteral("id")).toInt(),
                                           object.value(QStringLiteral("url")).toString(), ok ? bytes : size.toInt(),
                                           false));
    }
    return templates;
}

ServerAddressResponse addressFromText(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    return document.isObject() ? ServerAddressResponse::fromJson(document.object()) : ServerAddressResponse();
}

QList<QVariantMap> variantsToMaps(const QVector<QVariant> &values)
{
    QList<QVariantMap> maps;
    maps.reserve(values.size());
    for (const QVariant &value : values)
        maps.append(value.toMap());
    return maps;
}

QList<EntityValueData> plainValues(const QList<VaskEntityValueData> &values)
{
    QList<EntityValueData> plain;
    plain.reserve(values.size());
    for (const VaskEntityValueData &value : values)
        plain.append(value);
    return plain;
}

ComponentIdItem keyOf(const AnsweredComponentData &row)
{
    return ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId, QString());
}

// Timers, paints and queued calls go on during a long save or load; user input and replies wait.
void runPendingEvents()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

} // namespace

LocalStorage::LocalStorage(DatabaseManager *database, StateDataRepository *stateDataRepository)
    : m_database(database)
    , m_stateDataRepository(stateDataRepository)
{
}

ExecutionDao *LocalStorage::executionDao() const
{
    return m_database->executionDao();
}

TaskDao *LocalStorage::taskDao() const
{
    return m_database->taskDao();
}

boost::optional<TaskDbItem> LocalStorage::cachedTaskRow(int executionId) const
{
    const QList<TaskDbItem> rows = taskDao()->taskByExecutionId(executionId);
    if (rows.isEmpty())
        return boost::none;
    return rows.first();
}

bool LocalStorage::saveReserveData(const ReserveData &reserve)
{
    qInfo().noquote() << QStringLiteral("Saving ReserveData to DB with %1 chains").arg(reserve.chains.size());
    // Content without its header could never be loaded or sent: keep the tables as they are.
    if (!reserve.execution) {
        qWarning().noquote() << "ReserveData without execution header is not saved";
        return false;
    }
    ExecutionDao *dao = executionDao();
    // Activity executions share the number space: never write over one that holds this number.
    if (dao->isExecutionOfAnotherServerId(reserve.execution->id, QStringLiteral("-"))) {
        qWarning() << "Content of execution" << reserve.execution->id
                   << "not saved: the number belongs to an activity execution";
        return false;
    }
    // One transaction for every table: one sync to disk, and never half an execution's content.
    SqlTransaction transaction;
    const bool written = dao->saveStages(reserve.stages, true) && dao->saveExecution(*reserve.execution, true)
        && dao->saveChains(reserve.chains, true) && dao->saveQuestions(reserve.questions, true)
        && dao->saveChainToChains(reserve.chainToChains, true)
        && dao->saveComponentConditions(reserve.componentConditions, true)
        && dao->saveComponents(reserve.components, true) && dao->saveComponentParams(reserve.componentParams, true)
        && dao->saveEntities(reserve, true) && dao->saveEntityValues(reserve.entityValues, true)
        && dao->saveAttachmentEntities(reserve.attachments, true)
        && dao->saveSelectedChains(reserve.selectedChains, true)
        && dao->saveSelectedQuestions(reserve.selectedQuestions, true)
        && dao->saveSelectedComponents(reserve.selectedComponents, true)
        && dao->saveReadOnlyAnswers(reserve.readOnlyAnswers, true) && dao->saveLabels(reserve.labels, true)
        && dao->saveGroupBy(reserve.groupBys, true) && dao->saveNotificationLabels(reserve.notificationLabels, true)
        && m_stateDataRepository->saveStateData(reserve.states);
    if (written && transaction.commit())
        return true;
    transaction.rollback();
    qWarning() << "Content of execution" << reserve.execution->id << "not saved: nothing of it was kept";
    return false;
}

ReserveData LocalStorage::loadReserveData(int executionId)
{
    qInfo().noquote() << "Loading ReserveData from DB";
    const ExecutionDao *dao = executionDao();
    ReserveData reserve;
    reserve.chains = dao->getChainsByExecution(executionId);
    reserve.questions = dao->getQuestionsByExecution(executionId);
    runPendingEvents();
    reserve.components = dao->getComponentsByExecution(executionId);
    const QList<ExecutionData> executions = dao->getExecutionsById(executionId);
    if (!executions.isEmpty())
        reserve.execution = executions.first();
    reserve.chainToChains = dao->getChainToChainsByExecution(executionId);
    reserve.entities = dao->getEntitiesByExecution(executionId);
    reserve.entityValues = dao->getEntityValuesByExecution(executionId);
    reserve.attachments = dao->getAttachmentEntitiesByExecution(executionId);
    runPendingEvents();
    reserve.selectedChains = dao->getSelectedChainsByExecution(executionId);
    reserve.selectedQuestions = dao->getSelectedQuestionsByExecution(executionId);
    reserve.selectedComponents = dao->getSelectedComponentsByExecution(executionId);
    reserve.componentParams = dao->getComponentParamsByExecution(executionId);
    runPendingEvents();
    reserve.readOnlyAnswers = dao->getReadOnlyAnswersByExecution(executionId);
    reserve.labels = dao->getLabelsByExecution(executionId);
    reserve.groupBys = dao->getGroupByByExecution(executionId);
    reserve.componentConditions = dao->getComponentConditionsByExecution(executionId);
    reserve.notificationLabels = dao->getNotificationLabelsByExecution(executionId);
    reserve.prefilledComponents = dao->getPrefilledComponentsByExecution(executionId);
    qInfo().noquote() << QStringLiteral("Loaded ReserveData with %1 chains").arg(reserve.chains.size());
    return reserve;
}

void LocalStorage::setExecutionReadyToSend(int executionId, bool ready)
{
    QList<ExecutionData> executions = executionDao()->getExecutionsById(executionId);
    if (executions.isEmpty())
        return;
    ExecutionData &execution = executions.first();
    execution.isReadyToSend = ready;
    execution.isReadyToSendAt = QDateTime::currentMSecsSinceEpoch() / 1000;
    executionDao()->updateExecutionReadyToSend(execution);
}

bool LocalStorage::saveQueuedNotice(int executionId, const QString &noticeKey, const QString &submissionId)
{
    return executionDao()->saveQueuedNotice(executionId, noticeKey, submissionId);
}

boost::optional<QPair<QString, QString>> LocalStorage::queuedNotice(int executionId) const
{
    return executionDao()->queuedNotice(executionId);
}

QList<StateData> LocalStorage::getStateData(int questionId, int stageId, const QList<int> &values) const
{
    return m_stateDataRepository->getStateData(questionId, stageId, values);
}

VaskReserveData LocalStorage::getVaskReserveData(int executionId, const QString &sExecutionId,
                                                 int standardEntityId) const
{
    VaskReserveData reserve = executionDao()->loadVaskReserveData(executionId, sExecutionId, standardEntityId);
    const QList<TaskDbItem> tasks = m_database->taskDao()->taskBySExecutionId(sExecutionId, standardEntityId);
    if (tasks.isEmpty())
        return reserve;
    const TaskDbItem &task = tasks.first();
    reserve.standardEntityId = task.standardEntityId;
    reserve.docId = task.docId;
    reserve.required = task.required;
    reserve.sExecutionId = task.sExecutionId;
    reserve.canPerform = task.canPerform;
    reserve.name = task.name;
    reserve.type = task.type;
    reserve.executionId = task.executionId;
    return reserve;
}

int LocalStorage::localExecutionId(const QString &sExecutionId, int standardEntityId) const
{
    const QList<ExecutionData> headers =
        executionDao()->getExecutionsBySIdAndStandardEntity(sExecutionId, standardEntityId);
    if (!headers.isEmpty())
        return headers.first().id;
    return taskDao()->autoIdFor(sExecutionId, standardEntityId);
}

void LocalStorage::saveVaskContents(const QList<QList<VaskReserveData>> &lists)
{
    ExecutionDao *dao = executionDao();
    for (const QList<VaskReserveData> &list : lists) {
        for (const VaskReserveData &reserve : list)
            dao->saveVaskReserveData(reserve);
    }
    runPendingEvents();
    for (const QList<VaskReserveData> &list : lists) {
        for (const VaskReserveData &reserve : list)
            m_stateDataRepository->saveStateData(reserve.states);
    }
}

void LocalStorage::saveVaskReserveDataList(const QList<VaskReserveData> &reserves)
{
    saveVaskContents({reserves});
}

void LocalStorage::saveVaskEventTasksContent(const VaskEventTasksData &event)
{
    saveVaskContents({event.documents, event.entities, event.xsdTabs, event.checkLists});
}

void LocalStorage::saveVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                          const VaskEventTasksData &event)
{
    executionDao()->saveVaskReserveDataIds(eventId, eventExecutionId, event);
}

void LocalStorage::loadVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                          VaskEventTasksData &event) const
{
    executionDao()->loadVaskReserveDataIds(eventId, eventExecutionId, event);
}

void LocalStorage::saveEventTaskRows(const ServerVaskEventTasksData &event)
{
    taskDao()->setActivityTaskAutocomplete(event.activeTaskId, event.autocomplete);
    runPendingEvents();
    QList<TaskDbItem> rows;
    for (const QList<ServerVaskReserveData> *list : {&event.documents, &event.entities, &event.xsdTabs,
                                                      &event.checkLists}) {
        for (const ServerVaskReserveData &reply : *list)
            rows.append(makeVaskTaskData(reply, VaskTaskEntryForm::EventStep));
    }
    taskDao()->insertTaskRows(rows, true);
}

void LocalStorage::saveActivityTaskRows(const QList<ServerControlCheckListsObject> &activities)
{
    runPendingEvents();
    QList<TaskDbItem> rows;
    for (const ServerControlCheckListsObject &activity : activities) {
        for (const ServerVaskReserveData &reply : activity.checkLists)
            rows.append(makeVaskTaskData(reply, VaskTaskEntryForm::EventStep));
    }
    taskDao()->insertTaskRows(rows, true);
}

TaskItem LocalStorage::getTaskItem(int executionId) const
{
    return findTaskItem(executionId).value_or(TaskItem());
}

boost::optional<TaskItem> LocalStorage::findTaskItem(int executionId) const
{
    boost::optional<TaskDbItem> row = cachedTaskRow(executionId);
    if (!row)
        return boost::none;
    taskDao()->readChildren(*row);
    return toTaskItem(*row);
}

void LocalStorage::saveTask(const TaskItem &task)
{
    taskDao()->saveTasks({toTaskDbItem(task)});
}

void LocalStorage::saveTaskAs(TaskItem task, const QString &type)
{
    task.type = type;
    saveTask(task);
}

bool LocalStorage::getTaskCoordinates(int executionId, double &latitude, double &longitude) const
{
    const boost::optional<TaskDbItem> row = cachedTaskRow(executionId);
    if (row && row->coordX > 0 && row->coordY > 0) {
        latitude = row->coordX;
        longitude = row->coordY;
        return true;
    }
    qInfo().noquote() << QStringLiteral("Отсутствуют координаты задания %1").arg(executionId);
    return false;
}

bool LocalStorage::getOrganizationName(int executionId, QString &name) const
{
    const boost::optional<TaskDbItem> row = cachedTaskRow(executionId);
    if (row && !row->roomOrganization.isEmpty()) {
        name = row->roomOrganization;
        return true;
    }
    if (row && !row->sExecutionId.isEmpty()) {
        // A step's server id starts with its activity's id: "<activity>_<step>".
        const QString activityId = row->sExecutionId.split(QLatin1Char('_')).first();
        const QList<ServerSubjectData> subjects = taskDao()->subjectsByVaskId(activityId);
        if (!subjects.isEmpty()) {
            name = subjects.first().name.value_or(QString());
            return true;
        }
    }
    qInfo().noquote() << QStringLiteral("Отсутствует название организации %1").arg(executionId);
    return false;
}

QList<TaskItem> LocalStorage::getTasksOfType(const QString &type) const
{
    QList<TaskItem> tasks;
    for (const TaskDbItem &row : taskDao()->tasksByTypes({type}))
        tasks.append(toTaskItem(row));
    return tasks;
}

QList<TrackPoint> LocalStorage::getTaskTrackPoints(const ComponentIdItem &key) const
{
    QList<TrackPoint> points;
    for (const TaskTrackDbItem &row : taskDao()->trackByTaskId(key.executionId))
        points.append(toAnsweredTrackPoint(row));
    return points;
}

QMap<QString, ServerEventTaskData> LocalStorage::getActivityTask(const QString &taskId) const
{
    return taskDao()->activityTasksById(taskId);
}

QMap<int, ServerSubserviceProcessData> LocalStorage::getActiveTasksByAppeal(const QString &appealId) const
{
    return taskDao()->activeTasksByAppeal(appealId);
}

void LocalStorage::saveScreens(const QList<ScreenData> &screens)
{
    QList<ScreenDbItem> rows;
    rows.reserve(screens.size());
    for (const ScreenData &screen : screens)
        rows.append(ScreenDbItem(screen.id, screen.name, screen.description, screen.title, screen.platform));
    m_database->screenDao()->insertScreens(rows, true);
}

QList<ScreenData> LocalStorage::getScreens() const
{
    QList<ScreenData> screens;
    for (const ScreenDbItem &row : m_database->screenDao()->getScreens())
        screens.append(ScreenData(row.id, row.name, row.description, row.title, row.platform));
    return screens;
}

QList<ExecutionData> LocalStorage::getExecutions(int executionId) const
{
    return executionDao()->getExecutionsById(executionId);
}

QList<ExecutionData> LocalStorage::getExecutionsReadyToSend() const
{
    return executionDao()->getExecutionsReadyToSend();
}

QList<QuestionData> LocalStorage::getQuestions(int executionId, int chainId) const
{
    return executionDao()->getQuestionsByChain(executionId, chainId);
}

QList<QuestionData> LocalStorage::getQuestionsBySId(const QString &sExecutionId, int chainId) const
{
    return executionDao()->getQuestionsBySIdAndChain(sExecutionId, chainId);
}

QMap<int, ComponentPermission> LocalStorage::getComponentPermissions(int executionId, int chainId, int questionId,
                                                                     const QList<int> &componentIds) const
{
    return executionDao()->getComponentPermissions(executionId, chainId, questionId, componentIds);
}

QMap<int, ComponentPermission> LocalStorage::getComponentPermissionsBySId(const QString &sExecutionId, int chainId,
                                                                          int questionId,
                                                                          const QList<int> &componentIds) const
{
    return executionDao()->getComponentPermissionsBySId(sExecutionId, chainId, questionId, componentIds);
}

bool LocalStorage::getNotificationLabelPosition(int &position, int executionId, int chainId, int componentId) const
{
    return executionDao()->getNotificationLabelPosition(executionId, chainId, componentId, position);
}

QList<NotificationLabelData> LocalStorage::getNotificationLabels(int executionId, int chainId, int position) const
{
    return executionDao()->getNotificationLabelsByPosition(executionId, chainId, position);
}

QList<ComponentParamsData> LocalStorage::getComponentParams(int executionId, int componentId) const
{
    return executionDao()->getComponentParamsByExecutionAndComponent(executionId, componentId);
}

QList<ComponentParamsData> LocalStorage::getComponentParamsForComponents(int executionId,
                                                                         const QList<int> &componentIds) const
{
    return executionDao()->getComponentParamsForComponents(executionId, componentIds);
}

QMap<int, EntityData> LocalStorage::getEntitiesForComponents(int executionId, const QList<int> &componentIds) const
{
    return executionDao()->getEntitiesForComponents(executionId, componentIds);
}

QMap<int, VaskEntityData> LocalStorage::getEntitiesBySIdForComponents(const QString &sExecutionId,
                                                                      const QList<int> &componentIds) const
{
    return executionDao()->getEntitiesBySIdForComponents(sExecutionId, componentIds);
}

QMultiMap<int, VaskEntityValueData> LocalStorage::getEntityValuesForComponents(int executionId,
                                                                               const QList<int> &componentIds) const
{
    return executionDao()->getEntityValuesForComponents(executionId, componentIds);
}

QMultiMap<int, VaskEntityValueData> LocalStorage::getEntityValuesBySIdForComponents(
    const QString &sExecutionId, const QList<int> &componentIds) const
{
    return executionDao()->getEntityValuesBySIdForComponents(sExecutionId, componentIds);
}

void LocalStorage::saveAttachmentEntities(const QList<AttachmentEntityData> &attachments)
{
    executionDao()->saveAttachmentEntities(attachments, true);
}

QList<SelectedChainData> LocalStorage::getSelectedChains(int executionId) const
{
    return executionDao()->getSelectedChainsByExecution(executionId);
}

void LocalStorage::saveSelectedChains(const QList<SelectedChainData> &chains)
{
    executionDao()->saveSelectedChains(chains, true);
}

AnsweredExecutionData LocalStorage::getExecutionAnswers(int executionId) const
{
    const ExecutionDao *dao = executionDao();
    return AnsweredExecutionData(dao->getAnsweredChainsByExecution(executionId),
                                 dao->getAnsweredQuestionsByExecution(executionId),
                                 dao->getAnsweredComponentsByExecution(executionId));
}

AnsweredExecutionData LocalStorage::getVaskExecutionAnswers(int executionId, const QString &sExecutionId) const
{
    const ExecutionDao *dao = executionDao();
    return AnsweredExecutionData(dao->getAnsweredChainsByExecutionAndSId(executionId, sExecutionId),
                                 dao->getAnsweredQuestionsByExecutionAndSId(executionId, sExecutionId),
                                 dao->getAnsweredComponentsByExecutionAndSId(executionId, sExecutionId));
}

QList<AnsweredComponentData> LocalStorage::getAnsweredComponent(int executionId, int chainId, int answeredPosition,
                                                                int componentId) const
{
    return executionDao()->getAnsweredComponentsByAnsweredChainAndId(executionId, chainId, answeredPosition,
                                                                     componentId);
}

QList<AnsweredComponentData> LocalStorage::getQuestionAnsweredComponents(int executionId, int chainId,
                                                                         int answeredPosition, int questionId) const
{
    return executionDao()->getAnsweredComponentsByQuestion(executionId, chainId, answeredPosition, questionId);
}

QList<AnsweredComponentData> LocalStorage::getChainAnsweredComponents(int executionId, int chainId,
                                                                      int answeredPosition) const
{
    return executionDao()->getAnsweredComponentsByAnsweredChain(executionId, chainId, answeredPosition);
}

QList<AnsweredComponentData> LocalStorage::getChainAnsweredComponentsBySId(const QString &sExecutionId, int chainId,
                                                                           int answeredPosition) const
{
    return executionDao()->getAnsweredComponentsBySIdAndAnsweredChain(sExecutionId, chainId, answeredPosition);
}

boost::optional<AnsweredComponentData> LocalStorage::getAnsweredComponentByUuid(const QString &uuid) const
{
    return executionDao()->getAnsweredComponentByUuid(uuid);
}

QList<ComponentParamsData> LocalStorage::getExecutionComponentParams(int executionId) const
{
    return executionDao()->getComponentParamsByExecution(executionId);
}

QList<AnsweredComponentData> LocalStorage::getComponentAnswers(int executionId, int componentId) const
{
    return executionDao()->getAnsweredComponentsByExecutionAndId(executionId, componentId);
}

bool LocalStorage::getStringAnswer(QString &answer, int executionId, int chainId, int answeredPosition,
                                   int questionId, int componentId) const
{
    return executionDao()->getStringAnswer(answer, executionId, chainId, answeredPosition, questionId, componentId);
}

bool LocalStorage::saveAnsweredComponents(const QList<AnsweredComponentData> &components)
{
    return executionDao()->saveAnsweredComponents(components, QStringLiteral("INSERT OR REPLACE"));
}

void LocalStorage::updateListAnswers(const QVector<SelectedComponentAnswerData> &answers)
{
    executionDao()->updateListAnswers(answers);
}

void LocalStorage::updateListAnswersBySId(const QVector<SelectedComponentAnswerData> &answers,
                                          const QString &sExecutionId)
{
    executionDao()->updateListAnswersBySId(answers, sExecutionId);
}

void LocalStorage::updateListAnswerByUuid(qint64 value, qint64 endTime, const QByteArray &uuid)
{
    executionDao()->updateListAnswerByUuid(value, endTime, uuid);
}

void LocalStorage::deleteAnsweredComponents(int executionId, const QString &sExecutionId, int chainId,
                                            int answeredPosition)
{
    executionDao()->deleteAnsweredComponents(executionId, sExecutionId, chainId, answeredPosition);
}

QList<AnsweredChainData> LocalStorage::getAnsweredChains(int executionId, int chainId,
                                                         const QList<int> &answeredPositions) const
{
    return executionDao()->getAnsweredChainsAtPositions(executionId, chainId, answeredPositions);
}

QList<AnsweredQuestionData> LocalStorage::getAnsweredQuestions(int executionId) const
{
    return executionDao()->getAnsweredQuestionsByExecution(executionId);
}

QList<AnsweredQuestionData> LocalStorage::getAnsweredQuestionsAtPositions(int executionId, int chainId,
                                                                          const QList<int> &answeredPositions) const
{
    return executionDao()->getAnsweredQuestionsAtPositions(executionId, chainId, answeredPositions);
}

void LocalStorage::updateAnsweredChainColor(int chainId, int answeredPosition, int executionId, const QString &color)
{
    executionDao()->updateAnsweredChainColor(chainId, answeredPosition, executionId, color);
}

bool LocalStorage::saveAnsweredChain(const QList<AnsweredChainData> &chains,
                                     const QList<AnsweredQuestionData> &questions,
                                     const QList<AnsweredComponentData> &components)
{
    ExecutionDao *dao = executionDao();
    SqlTransaction transaction;
    if (!dao->saveAnsweredChains(chains, true) || !dao->saveAnsweredQuestions(questions, true)
        || !dao->saveNewAnsweredComponents(components))
        return false;
    return transaction.commit();
}

bool LocalStorage::replaceAnsweredChain(const QList<AnsweredChainData> &chains,
                                        const QList<AnsweredQuestionData> &questions,
                                        const QList<AnsweredComponentData> &components)
{
    ExecutionDao *dao = executionDao();
    SqlTransaction transaction;
    if (!dao->saveAnsweredChains(chains, true) || !dao->saveAnsweredQuestions(questions, true)
        || !dao->mergeAnsweredComponents(components, QStringLiteral("INSERT OR REPLACE")))
        return false;
    return transaction.commit();
}

bool LocalStorage::saveAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    if (!answer)
        return false;
    const QList<AnsweredComponentData> rows = executionDao()->getAnsweredComponentsByQuestionAndId(
        key.executionId, key.chainId, key.answeredPosition, key.questionId, key.componentId);
    if (rows.isEmpty()) {
        qWarning() << "No stored answer to save into for" << key;
        return false;
    }
    // The row and a polygon's points are one answer: both are kept, or neither.
    SqlTransaction transaction;
    AnsweredComponentData row = rows.last();
    row.endTime = nowInSeconds();
    AnswerColumns::write(*answer, row);
    if (answer->typeId() == Answer::Polygon) {
        QList<AnsweredGeoPointData> points;
        const QList<AnsweredGeoPointItem> &items = static_cast<const PolygonAnswer &>(*answer).points;
        for (const AnsweredGeoPointItem &item : items) {
            AnsweredGeoPointData point;
            point.latitude = item.latitude;
            point.longitude = item.longitude;
            point.position = item.position;
            point.startTime = item.startTime;
            point.endTime = item.endTime;
            points.append(point);
        }
        if (!executionDao()->saveAnsweredGeoPoints(key, points))
            return false;
    }
    if (!executionDao()->saveAnsweredComponents({row}, QStringLiteral("INSERT OR REPLACE")))
        return false;
    return transaction.commit();
}

QSharedPointer<Answer> LocalStorage::createAnswer(const AnsweredComponentData &row, const ValidationItem &validation)
{
    QSharedPointer<Answer> answer;
    switch (row.componentType.value()) {
    case ComponentType::ListSingleChoice:
        answer.reset(new SingleChoiceAnswer(row.listAnswer.toList(), getEntityValues(row.executionId, row.id),
                                            row.subChainsColors));
        break;
    case ComponentType::InputInt:
        answer.reset(new IntAnswer(truncatedInt(row.numericAnswer), validation));
        break;
    case ComponentType::InputFloat:
        answer.reset(new FloatAnswer(row.numericAnswer, validation));
        break;
    case ComponentType::InputString:
        answer.reset(new StringAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::ListMultipleChoice:
        answer.reset(new MultiChoiceAnswer(row.listAnswer.toList(), getEntityValues(row.executionId, row.id)));
        break;
    case ComponentType::Geo:
        answer.reset(new GeoAnswer(row.checkInAnswer));
        break;
    case ComponentType::WriteTrack:
        answer.reset(new WriteTrackAnswer(getAnsweredTrackPoints(keyOf(row))));
        break;
    case ComponentType::Track:
        answer.reset(new TrackAnswer(getAnsweredTrackPoints(keyOf(row))));
        break;
    case ComponentType::Photo:
        answer.reset(new GalleryAnswer(variantsToInts(row.listAnswer), validation,
                                       PhotoCheckData::listFromJsonString(row.suspect)));
        break;
    case ComponentType::Video:
        answer.reset(new VideoAnswer(variantsToInts(row.listAnswer)));
        break;
    case ComponentType::Document:
        answer.reset(new FileDocumentAnswer(variantsToInts(row.listAnswer)));
        break;
    case ComponentType::Date:
        answer.reset(new DateAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::DateTime:
        answer.reset(new CalendarAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::Time:
        answer.reset(new TimeAnswer(row.stringAnswer));
        break;
    case ComponentType::Polygon:
        answer.reset(new PolygonAnswer(getAnsweredGeoPoints(keyOf(row))));
        break;
    case ComponentType::ChainManager:
        answer = rebuildChainManager(row);
        break;
    case ComponentType::Audio:
        answer.reset(new AudioAnswer(variantsToInts(row.listAnswer), boost::none, validation, row.minDurationMSec,
                                     row.maxDurationMSec));
        break;
    case ComponentType::SingleChoicePhoto:
        answer.reset(
            new SingleChoicePhotoAnswer(row.listAnswer.toList(), getEntityValues(row.executionId, row.id)));
        break;
    case ComponentType::MultiChoicePhoto:
        answer.reset(new MultiChoicePhotoAnswer(row.listAnswer.toList(), getEntityValues(row.executionId, row.id)));
        break;
    case ComponentType::QrCode:
        answer.reset(new QRCodeAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::PaperTemplates:
        answer.reset(new PaperTemplatesAnswer(paperTemplatesFromText(row.stringAnswer)));
        break;
    case ComponentType::Confirm:
        answer.reset(new ConfirmAnswer(truncatedInt(row.numericAnswer), validation));
        break;
    case ComponentType::Uin:
        answer.reset(new GeneratorUinAnswer(row.stringAnswer, validation));
        break;
    case ComponentType::ExternalList:
        answer.reset(new ExternalListAnswer(variantsToMaps(row.listAnswer)));
        break;
    case ComponentType::ExternalCheckBox:
        answer.reset(new ExternalCheckBoxAnswer(variantsToMaps(row.listAnswer)));
        break;
    case ComponentType::Address:
        answer.reset(new AddressAnswer(addressFromText(row.stringAnswer), validation));
        break;
    default:
        throw std::invalid_argument("Unknown answer type");
    }
    // Saving the answer again must keep where it was given.
    answer->geoData = row.geoValue;
    return answer;
}

QSharedPointer<Answer> LocalStorage::rebuildChainManager(const AnsweredComponentData &row)
{
    const QList<int> positions = variantsToInts(row.listAnswer);
    if (!row.numericAnswer)
        return QSharedPointer<Answer>(new ChainManagerAnswer(-1, {}));
    const int chainId = int(*row.numericAnswer);
    const ExecutionDao *dao = executionDao();
    const QList<LabelData> labels = dao->getLabelsByChain(row.executionId, chainId);
    const QList<GroupByData> groupBys = dao->getGroupByByChain(row.executionId, chainId);
    const QList<AnsweredChainData> instances = dao->getAnsweredChainsAtPositions(row.executionId, chainId, positions);
    const QList<AnsweredComponentData> chainComponents =
        dao->getAnsweredComponentsByExecutionAndChain(row.executionId, chainId);
    // Every instance holds the same components: their parameters, permissions and entities are read
    // once for all, and each instance's rows are found by position.
    const ComponentLookups lookups = componentLookups(row.executionId, chainComponents);
    QHash<int, QList<AnsweredComponentData>> componentsAt;
    for (const AnsweredComponentData &component : chainComponents)
        componentsAt[component.answeredPosition].append(component);

    QList<ProducedChainItem> produced;
    for (int index = 0; index < instances.size(); ++index) {
        const AnsweredChainData &instance = instances.at(index);
        const QPair<int, int> path(instance.id, instance.answeredPosition);
        if (m_rebuildPath.contains(path)) {
            qWarning() << "Produced chain" << instance.id << "at position" << instance.answeredPosition
                       << "holds its own chain manager; not rebuilt again";
            continue;
        }
        if (m_rebuildPath.size() >= maxProducedChainDepth) {
            qWarning() << "Produced chains nested deeper than" << maxProducedChainDepth << "levels in execution"
                       << row.executionId << "; chain" << instance.id << "not rebuilt";
            continue;
        }
        m_rebuildPath.append(path);
        try {
            produced.append(rebuildProducedChain(row, instance, index, componentsAt.value(instance.answeredPosition),
                                                 lookups, labels, groupBys));
        } catch (...) {
            m_rebuildPath.removeLast();
            throw;
        }
        m_rebuildPath.removeLast();
    }
    return QSharedPointer<Answer>(new ChainManagerAnswer(chainId, produced));
}

ProducedChainItem LocalStorage::rebuildProducedChain(const AnsweredComponentData &manager,
                                                     const AnsweredChainData &instance, int index,
                                                     const QList<AnsweredComponentData> &components,
                                                     const ComponentLookups &lookups,
                                                     const QList<LabelData> &labels,
                                                     const QList<GroupByData> &groupBys)
{
    // The instance is valid while every component's item is; the first invalid one ends the checks.
    bool valid = true;
    for (int position = 0; valid && position < components.size(); ++position) {
        const AnsweredComponentData &component = components.at(position);
        const auto params = lookups.params.constFind(component.id);
        const ComponentItem item =
            makeComponentItem(component, params != lookups.params.constEnd() ? &*params : nullptr,
                              lookups.permissions.value(component.questionId), lookups.entities, lookups.entityValues);
        valid = item.isValid();
    }

    // The text form of the instance's component a label or group-by names.
    const auto textOf = [&](int componentId) {
        for (const AnsweredComponentData &component : components) {
            const int kind = component.componentType.value();
            if (component.id != componentId || kind == 0 || kind == ComponentType::Unknown)
                continue;
            try {
                return createAnswer(component, ValidationItem())->stringAnswer();
            } catch (const std::exception &error) {
                qWarning() << "Label of component" << componentId << "not built:" << error.what();
            }
        }
        return QString();
    };
    QList<ProducedChainLabel> chainLabels;
    for (const LabelData &label : labels) {
        chainLabels.append(ProducedChainLabel(label.questionComponentId, label.prefix,
                                              textOf(label.questionComponentId), label.postfix, label.type));
    }
    QList<ProducedChainGroupBy> chainGroupBys;
    for (const GroupByData &groupBy : groupBys) {
        chainGroupBys.append(ProducedChainGroupBy(groupBy.questionComponentId, groupBy.prefix,
                                                  textOf(groupBy.questionComponentId), groupBy.postfix));
    }

    const int position = instance.answeredPosition;
    const QString color = !instance.color.isEmpty() ? instance.color : manager.subChainsColors.value(position);
    const bool checked = index < manager.isChainCheckedAnswer.size() ? manager.isChainCheckedAnswer.at(index) : true;
    return ProducedChainItem(instance.id, position, manager.executionId, chainLabels, chainGroupBys, valid, checked,
                             color, manager.subChainsImages.value(position),
                             manager.subChainsImagesCodes.value(position), manager.sExecutionId);
}

QJsonValue LocalStorage::resolvedComponentValue(int executionId, const QJsonValue &storedValue) const
{
    const QJsonDocument document = QJsonDocument::fromJson(storedValue.toString().toUtf8());
    const auto answerValue = [&](const QJsonValue &componentId) -> QJsonValue {
        const QList<AnsweredComponentData> rows =
            executionDao()->getAnsweredComponentsByExecutionAndId(executionId, componentId.toInt());
        if (rows.isEmpty())
            return QJsonValue(QJsonValue::Null);
        try {
            return QJsonValue::fromVariant(ExpressionAnswer(rows.first()).evaluate());
        } catch (const std::exception &error) {
            qWarning() << "Answer of component" << componentId.toInt() << "is no value:" << error.what();
            return QJsonValue(QJsonValue::Null);
        }
    };
    const QString componentKey = QStringLiteral("question_component_id");
    if (document.isObject()) {
        const QJsonObject object = document.object();
        return object.contains(componentKey) ? answerValue(object.value(componentKey)) : QJsonValue(QJsonValue::Null);
    }
    if (document.isArray()) {
        QJsonArray values;
        for (const QJsonValue &element : document.array()) {
            const QJsonObject object = element.toObject();
            if (object.contains(componentKey))
                values.append(answerValue(object.value(componentKey)));
            else if (object.contains(QStringLiteral("value")))
                values.append(object.value(QStringLiteral("value")));
        }
        return values;
    }
    return QJsonValue(QJsonValue::Null);
}

ComponentItem LocalStorage::makeComponentItem(const AnsweredComponentData &row, const ComponentParamsData *params,
                                              const QMap<int, ComponentPermission> &permissions,
                                              const QMap<int, EntityData> &entities,
                                              const QMultiMap<int, VaskEntityValueData> &entityValues)
{
    ComponentItem item;
    item.key = ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId,
                               row.sExecutionId);
    item.header = row.header;
    item.isRequired = row.isRequired;
    item.isVisible = row.isVisible;
    item.startTime = row.startTime;
    item.endTime = row.endTime;
    item.position = row.position;
    item.isNeedGeo = row.isNeedGeo;
    item.geoValue = row.geoValue;
    item.answerStatus = row.answerStatus;
    item.enabledElements = row.enabledElements;
    item.code = row.code;
    item.permission = permissions.value(row.id).value();

    const auto entity = entities.constFind(row.id);
    if (entity != entities.constEnd()) {
        const int kind = row.componentType.value();
        const bool withPhotos = kind == ComponentType::SingleChoicePhoto || kind == ComponentType::MultiChoicePhoto;
        QList<QSharedPointer<EntityValueItem>> values;
        // QMultiMap keeps the values of one key newest first: read them back in stored order.
        QList<VaskEntityValueData> stored = entityValues.values(row.id);
        std::reverse(stored.begin(), stored.end());
        for (const VaskEntityValueData &value : stored) {
            const bool checked = value.isChecked || row.listAnswer.contains(value.id);
            if (withPhotos) {
                QStringList images;
                for (const AttachmentEntityData &attachment :
                     executionDao()->getAttachmentEntitiesByValueAndComponent(row.executionId, row.id, value.id))
                    images.append(attachment.url);
                values.append(QSharedPointer<EntityValueItem>(
                    new EntityValuePhotoItem(value.id, value.name, value.position, checked, false, images)));
            } else {
                values.append(QSharedPointer<EntityValueItem>(
                    new EntityValueItem(value.id, value.name, value.position, checked, false)));
            }
        }
        item.entity = ComponentEntity(entity->id, entity->name, values);
    }

    if (params) {
        item.validation = ValidationItem(params->validationType, params->validationValue, params->errorMessage,
                                         resolvedComponentValue(row.executionId, params->validationComponentValue));
        item.inputType = params->inputType;
        item.fixedSize = params->fixedSize;
        item.isLocationManualInput = params->isLocationManualInput;
        item.dateFilters = params->dateFilters;
        item.hintText = params->hintText;
        item.placeholder = params->placeholder;
        item.hasInputDimension = params->hasInputDimension;
        item.inputDimensionValue = params->inputDimensionValue;
        item.isSourceGallery = params->isSourceGallery;
        if (!params->warning.isEmpty())
            item.warning = ComponentWarningData::fromJson(params->warning);
        item.confirmType = ConfirmParams::fromJson(params->confirm).type;
        item.addressParams = AddressParams::fromJson(params->address);
        item.kbk = params->kbk;
        item.urn = params->urn;
        item.collection = params->collectionData;
        item.isSignRequired = params->isSignRequired;
        item.noConfirm = params->noConfirm;
        item.autostart = params->autostart;
        item.distanceFilter = params->distanceFilter;
        item.forceSend = params->forceSend;
        if (params->printSettings)
            item.printSettings = DocumentFileSettings::fromParams(*params->printSettings);
        item.colorSettings = params->colorSettings;
    } else {
        item.isSourceGallery = true;
    }

    // One unreadable row must not take the whole question down: it stays, without an answer.
    try {
        item.answer = createAnswer(row, item.validation);
    } catch (const std::exception &error) {
        qWarning() << "No answer for component" << row.id << "of execution" << row.executionId << ":"
                   << error.what();
    }
    return item;
}

LocalStorage::ComponentLookups LocalStorage::componentLookups(int executionId,
                                                             const QList<AnsweredComponentData> &rows) const
{
    ComponentLookups lookups;
    if (rows.isEmpty())
        return lookups;
    QList<int> componentIds;
    QHash<int, QList<int>> idsByQuestion;
    QSet<int> seen;
    for (const AnsweredComponentData &row : rows) {
        if (seen.contains(row.id))
            continue;
        seen.insert(row.id);
        componentIds.append(row.id);
        idsByQuestion[row.questionId].append(row.id);
    }
    const ExecutionDao *dao = executionDao();
    for (const ComponentParamsData &params : dao->getComponentParamsForComponents(executionId, componentIds)) {
        if (!lookups.params.contains(params.componentId))
            lookups.params.insert(params.componentId, params);
    }
    const int chainId = rows.first().chainId;
    for (auto question = idsByQuestion.cbegin(); question != idsByQuestion.cend(); ++question) {
        lookups.permissions.insert(question.key(),
                                   dao->getComponentPermissions(executionId, chainId, question.key(), question.value()));
    }
    lookups.entities = dao->getEntitiesForComponents(executionId, componentIds);
    lookups.entityValues = dao->getEntityValuesForComponents(executionId, componentIds);
    return lookups;
}

QList<ComponentItem> LocalStorage::toComponentItems(const QList<AnsweredComponentData> &rows)
{
    QList<ComponentItem> items;
    if (rows.isEmpty())
        return items;
    const AnsweredComponentData &first = rows.first();
    QList<int> componentIds;
    componentIds.reserve(rows.size());
    for (const AnsweredComponentData &row : rows)
        componentIds.append(row.id);
    const ExecutionDao *dao = executionDao();
    const QList<ComponentParamsData> params = dao->getComponentParamsForComponents(first.executionId, componentIds);
    const QMap<int, ComponentPermission> permissions =
        dao->getComponentPermissions(first.executionId, first.chainId, first.questionId, componentIds);
    const QMap<int, EntityData> entities = dao->getEntitiesForComponents(first.executionId, componentIds);
    const QMultiMap<int, VaskEntityValueData> entityValues =
        dao->getEntityValuesForComponents(first.executionId, componentIds);

    items.reserve(rows.size());
    for (const AnsweredComponentData &row : rows) {
        const auto found = std::find_if(params.cbegin(), params.cend(), [&](const ComponentParamsData &candidate) {
            return candidate.componentId == row.id;
        });
        items.append(makeComponentItem(row, found != params.cend() ? &*found : nullptr, permissions, entities,
                                       entityValues));
    }
    return items;
}

boost::optional<ComponentItem> LocalStorage::getComponentItem(int executionId, int chainId, int answeredPosition,
                                                              int componentId)
{
    const QList<AnsweredComponentData> rows = getAnsweredComponent(executionId, chainId, answeredPosition, componentId);
    if (rows.isEmpty())
        return boost::none;
    return toComponentItems({rows.first()}).value(0);
}

QList<ComponentItem> LocalStorage::getQuestionComponentItems(int executionId, int chainId, int answeredPosition,
                                                             int questionId)
{
    return toComponentItems(getQuestionAnsweredComponents(executionId, chainId, answeredPosition, questionId));
}

QList<ComponentItem> LocalStorage::getQuestionComponentItemsAndRows(int executionId, int chainId,
                                                                    int answeredPosition, int questionId,
                                                                    QList<AnsweredComponentData> &rows)
{
    rows = getQuestionAnsweredComponents(executionId, chainId, answeredPosition, questionId);
    return toComponentItems(rows);
}

int LocalStorage::addProducedChain(const ComponentIdItem &key, int chainId)
{
    const boost::optional<ComponentItem> item =
        getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    if (!item) {
        qWarning() << "Empty component.";
        return -1;
    }
    const QSharedPointer<ChainManagerAnswer> answer = item->answer.dynamicCast<ChainManagerAnswer>();
    if (!answer) {
        qWarning() << "Can not get answer.";
        return -1;
    }
    const boost::optional<int> largest = executionDao()->getMaxAnsweredPosition(key.executionId);
    const int position = largest ? *largest + 1 : 0;

    const ProducedChainItem produced(chainId, position, key.executionId, {}, {}, false, true, QString(), QString(),
                                     QString(), key.sExecutionId);
    answer->producedChains.append(produced);
    // The manager's answer and the new chain's rows are one write.
    SqlTransaction transaction;
    if (!saveAnswer(key, answer))
        return -1;

    QList<AnsweredQuestionData> questions;
    for (const QuestionData &question : executionDao()->getQuestionsByChain(key.executionId, chainId)) {
        questions.append(AnsweredQuestionData(question.id, chainId, position, key.executionId, question.title,
                                              question.description, false, question.position, key.sExecutionId));
    }
    QList<AnsweredComponentData> components;
    for (const ComponentData &component : executionDao()->getComponentsByExecutionAndChain(key.executionId, chainId)) {
        AnsweredComponentData row;
        row.id = component.id;
        row.chainId = chainId;
        row.answeredPosition = position;
        row.questionId = component.questionId;
        row.executionId = key.executionId;
        row.header = component.header;
        row.isRequired = component.isRequired;
        row.componentType = component.componentType;
        row.position = component.position;
        row.isVisible = component.isVisible;
        row.isNeedGeo = component.isNeedGeo;
        row.code = component.code;
        row.sExecutionId = key.sExecutionId;
        row.uuid = newUuidString();
        row.minDurationMSec = std::numeric_limits<qint32>::min();
        row.maxDurationMSec = std::numeric_limits<qint32>::max();
        if (component.componentType.value() == ComponentType::ChainManager) {
            // A nested manager names the chain it produces, as a stored manager row always does.
            const QList<ComponentParamsData> params = getComponentParams(key.executionId, component.id);
            if (!params.isEmpty() && params.first().producedChainId)
                row.numericAnswer = double(*params.first().producedChainId);
        }
        components.append(row);
    }
    if (!replaceAnsweredChain({produced.toAnsweredChainData()}, questions, components) || !transaction.commit()) {
        qWarning() << "Produced chain" << chainId << "of" << key << "was not stored";
        return -1;
    }
    return position;
}

void LocalStorage::removeProducedChain(const ComponentIdItem &key, const ProducedChainItem &chain)
{
    const boost::optional<ComponentItem> item =
        getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    if (!item)
        return;
    const QSharedPointer<ChainManagerAnswer> answer = item->answer.dynamicCast<ChainManagerAnswer>();
    if (!answer)
        return;
    answer->producedChains.removeOne(chain);
    saveAnswer(key, answer);
    executionDao()->deleteAnsweredComponents(chain.executionId, chain.sExecutionId, chain.chainId,
                                             chain.answeredPosition);
}

QList<EntityValueData> LocalStorage::getEntityValues(int executionId, int componentId) const
{
    QList<VaskEntityValueData> values = executionDao()->getEntityValuesForComponents(executionId, {componentId}).values(componentId);
    std::reverse(values.begin(), values.end());
    return plainValues(values);
}

QList<EntityValueData> LocalStorage::getEntityValuesBySId(const QString &sExecutionId, int componentId) const
{
    QList<VaskEntityValueData> values =
        executionDao()->getEntityValuesBySIdForComponents(sExecutionId, {componentId}).values(componentId);
    std::reverse(values.begin(), values.end());
    return plainValues(values);
}

bool LocalStorage::saveAnsweredTrackPoints(const ComponentIdItem &key, const QList<QList<double>> &coordinates,
                                           float speed)
{
    const qint64 time = nowInSeconds();
    QList<AnsweredTrackPointData> points;
    for (const QList<double> &coordinate : coordinates) {
        if (coordinate.size() < 3) {
            qInfo() << "coord must have 3 elements.";
            continue;
        }
        points.append(AnsweredTrackPointData(0, key.executionId, key.chainId, key.answeredPosition, key.questionId,
                                             key.componentId, coordinate.at(0), coordinate.at(1), time, speed,
                                             float(coordinate.at(2)), false, key.sExecutionId));
    }
    return executionDao()->saveAnsweredTrackPoints(points, false);
}

QList<TrackPoint> LocalStorage::getAnsweredTrackPoints(const ComponentIdItem &key) const
{
    QList<TrackPoint> points;
    for (const AnsweredTrackPointData &row :
         executionDao()->getAnsweredTrackPoints(key.executionId, key.chainId, key.answeredPosition, key.componentId))
        points.append(TrackPoint::fromRow(row));
    return points;
}

void LocalStorage::deleteAnsweredTrackPoints(const ComponentIdItem &key)
{
    executionDao()->deleteAnsweredTrackPoints(key.executionId, key.chainId, key.answeredPosition, key.componentId);
}

QList<AnsweredGeoPointItem> LocalStorage::getAnsweredGeoPoints(const ComponentIdItem &key) const
{
    QList<AnsweredGeoPointData> rows =
        executionDao()->getAnsweredGeoPoints(key.executionId, key.chainId, key.answeredPosition, key.componentId);
    // Ids grow with every insert: their order is the order the points were saved in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const AnsweredGeoPointData &a, const AnsweredGeoPointData &b) { return a.id < b.id; });
    QList<AnsweredGeoPointItem> points;
    for (const AnsweredGeoPointData &row : rows)
        points.append(AnsweredGeoPointItem::fromRow(row));
    return points;
}

void LocalStorage::saveFileAttachment(const AttachmentItem &attachment)
{
    // The column "uploaded" keeps the from-server flag and "fromServer" is always set: what reading expects.
    const FileAttachmentData row(attachment.id, attachment.componentId, attachment.fileUrl, attachment.serverUrl,
                                 attachment.type, attachment.serverId, attachment.executionId, attachment.fromServer,
                                 true, attachment.location.coordinates, attachment.location.creationDateTime,
                                 attachment.sExecutionId);
    executionDao()->saveFileAttachment(row, true);
}

int LocalStorage::addFileAttachment(AttachmentItem attachment)
{
    attachment.id = executionDao()->getLastFileAttachmentId() + 1;
    saveFileAttachment(attachment);
    return attachment.id;
}

void LocalStorage::deleteFileAttachment(const AttachmentItem &attachment)
{
    FileAttachmentData row;
    row.id = attachment.id;
    row.componentId = attachment.componentId;
    executionDao()->deleteFileAttachment(row);
}

int LocalStorage::getLastFileAttachmentId() const
{
    return executionDao()->getLastFileAttachmentId();
}

namespace {

QList<AttachmentItem> attachmentItems(const QList<FileAttachmentData> &rows)
{
    QList<AttachmentItem> items;
    items.reserve(rows.size());
    for (const FileAttachmentData &row : rows)
        items.append(row.toAttachmentItem());
    return items;
}

} // namespace

QList<AttachmentItem> LocalStorage::getFileAttachments(int executionId) const
{
    return attachmentItems(executionDao()->getFileAttachmentsByExecution(executionId));
}

QList<AttachmentItem> LocalStorage::getFileAttachmentsBySId(const QString &sExecutionId) const
{
    return attachmentItems(executionDao()->getFileAttachmentsBySId(sExecutionId));
}

QList<AttachmentItem> LocalStorage::getFileAttachmentsByIds(int executionId, const QList<int> &ids) const
{
    return attachmentItems(executionDao()->getFileAttachmentsByIds(executionId, ids));
}

QList<DocumentSignerDbItem> LocalStorage::getDocumentSigners(int executionId, const QString &sExecutionId) const
{
    return executionDao()->getDocumentSignersByExecution(executionId, sExecutionId);
}

QList<DocumentSignerDbItem> LocalStorage::getDocumentSignersByAppeal(const QString &appealId) const
{
    return executionDao()->getDocumentSignersByAppeal(appealId);
}

void LocalStorage::addDocumentSigner(const DocumentSignerDbItem &signer)
{
    taskDao()->createActivityTable();
    executionDao()->saveDocumentSigner(signer, true);
}

void LocalStorage::deleteDocumentSigner(const DocumentSignerDbItem &signer)
{
    executionDao()->deleteDocumentSigner(signer);
}

void LocalStorage::updateDocumentSigner(const DocumentSignerDbItem &signer)
{
    executionDao()->updateDocumentSigner(signer);
}

QList<SignRequestDbItem> LocalStorage::getSignRequests(const ComponentIdItem &key) const
{
    return executionDao()->getSignRequestsByComponent(key.executionId, key.componentId, key.chainId,
                                                      key.answeredPosition, key.questionId);
}

QList<SignRequestDbItem> LocalStorage::getSignRequestsByJournal(const QString &appealId, int journalId) const
{
    return executionDao()->getSignRequestsByJournal(journalId, appealId);
}

void LocalStorage::addSignRequest(const SignRequestDbItem &request)
{
    taskDao()->createMediaFileTable();
    executionDao()->createAnsweredComponentTable();
    executionDao()->saveSignRequest(request, true);
}

void LocalStorage::updateSignRequestStatus(int id, const QString &status)
{
    executionDao()->updateSignRequestStatus(id, status);
}

void LocalStorage::saveQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text)
{
    executionDao()->saveQuickInput(appealId, key, text, true);
}

QList<QuickInputItem> LocalStorage::getQuickInputs(const QString &appealId, const ComponentIdItem &key) const
{
    return executionDao()->getQuickInputs(appealId, key);
}

void LocalStorage::deleteQuickInputs(const QString &appealId)
{
    executionDao()->deleteQuickInputsByAppeal(appealId);
}
