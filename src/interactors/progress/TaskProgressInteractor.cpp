#include "TaskProgressInteractor.h"

#include "api/documents/ServerPaperTemplateRequest.h"
#include "api/documents/ServerRenderPaperTemplateResponce.h"
#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "business/task_progress/progress/TrackRecordingState.h"
#include "device/track/TrackManager.h"
#include "interactors/async/AttachmentUploaderAction.h"
#include "model/address/ServerAddressResponse.h"
#include "model/tasks/documents/PaperTemplateItem.h"
#include "model/tasks/VksMeetingRequest.h"
#include "network/ApiRepository.h"
#include "storage/database/StoredAnswersRevision.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"
// Answers saved during a conference go to the peer: the use case asks the conference, which outlives it.
#include "vks/session/VKSInteractor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString ourTasks = QStringLiteral("OUR_TASKS");
const QString vaskActivities = QStringLiteral("VASK_ACTIVITIES");
const QString notices = QStringLiteral("NOTICES");
const QString emptyFilePathText = QStringLiteral("File path is empty");
const QString photoExtension = QStringLiteral("jpg");
constexpr int compressedPhotoWidth = 1500;
constexpr int compressedPhotoQuality = 90;

QString text(const char *source)
{
    return QCoreApplication::translate("TaskProgressInteractor", source);
}

/** A body without a single component: what an execution opened the wrong way gives. */
bool hasNoAnswers(const ServerAnswersRequest &answers)
{
    for (const ServerAnswerChainData &chain : answers.questionChains) {
        for (const ServerAnswerQuestionData &question : chain.questions) {
            if (!question.components.isEmpty())
                return false;
        }
    }
    return true;
}

/** The leading part of the text that the pattern's first group takes; empty when nothing matches. */
QString leadingPart(const QString &pattern, const QString &value)
{
    return QRegularExpression(pattern).match(value).captured(1);
}

// The source of a collection filter is read in the asking chain's repetition; a source outside the repeated
// chains (the main chain, or the chain holding the asking chain's manager) is its only answer, or the main
// chain's (position 0).
const AnsweredComponentData *filterSourceRow(const QList<AnsweredComponentData> &rows, int answeredPosition)
{
    const auto atPosition = [&rows](int position) -> const AnsweredComponentData * {
        const auto found = std::find_if(rows.cbegin(), rows.cend(), [position](const AnsweredComponentData &row) {
            return row.answeredPosition == position;
        });
        return found == rows.cend() ? nullptr : &*found;
    };
    if (const AnsweredComponentData *same = atPosition(answeredPosition))
        return same;
    return rows.size() == 1 ? &rows.first() : atPosition(0);
}

/** What the progress state has loaded; the key's question in the last mode when nothing is. */
TaskProgress::LoadedQuestion loadedQuestionOr(const TaskProgress &progress, const ComponentIdItem &key)
{
    return progress.loadedQuestion().value_or(TaskProgress::LoadedQuestion{
        key.executionId, key.chainId, key.questionId, key.answeredPosition, progress.isLoadedFromStoredAnswers()});
}

void loadAgain(TaskProgress &progress, const TaskProgress::LoadedQuestion &question)
{
    progress.loadComponents(question.executionId, question.chainId, question.questionId, question.answeredPosition,
                            question.fromStoredAnswers);
}

} // namespace

TaskProgressInteractor::TaskProgressInteractor(TaskStateManager *taskStateManager, LocalStorage *storage,
                                               SettingsStore *settings, FilePathsRepository *paths,
                                               TrackRecordingState *trackRecordingState, ApiRepository *api,
                                               TaskProgress *taskProgress, ComponentAttachmentRepository *attachments,
                                               TaskRepository *tasks, ExecutionContext *context,
                                               TrackManager *trackManager, VKSInteractor *vksInteractor)
    : m_taskStateManager(taskStateManager)
    , m_storage(storage)
    , m_settings(settings)
    , m_paths(paths)
    , m_trackRecordingState(trackRecordingState)
    , m_api(api)
    , m_taskProgress(taskProgress)
    , m_attachments(attachments)
    , m_tasks(tasks)
    , m_context(context)
    , m_trackManager(trackManager)
    , m_vksInteractor(vksInteractor)
{
}

void TaskProgressInteractor::beginRun()
{
    m_runToken = m_settings->accessToken();
}

QByteArray TaskProgressInteractor::currentAccount() const
{
    return m_settings->accessToken();
}

AnsweredExecutionData TaskProgressInteractor::storedAnswers(int executionId) const
{
    return m_storage->getExecutionAnswers(executionId);
}

bool TaskProgressInteractor::hasPendingUploads(int executionId) const
{
    const QList<AttachmentItem> stored = m_storage->getFileAttachments(executionId);
    return std::any_of(stored.cbegin(), stored.cend(), [](const AttachmentItem &attachment) {
        return attachment.serverUrl.isEmpty() || !attachment.uploaded;
    });
}

bool TaskProgressInteractor::isRunAccountChanged() const
{
    return m_runToken && *m_runToken != m_settings->accessToken();
}

QString TaskProgressInteractor::loadedExecutionProblem(int executionId) const
{
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded))
        return text("Выполнение не открыто: ответы не отправлены");
    if (loaded != executionId)
        return text("Открыто другое выполнение: ответы не отправлены");
    return QString();
}

bool TaskProgressInteractor::isRunAccountCurrent(int executionId, const ErrorCallback &onError)
{
    const boost::optional<QByteArray> runToken = m_runToken;
    m_runToken.reset();
    if (!runToken || *runToken == m_settings->accessToken())
        return true;
    // One user's answers never go out under another's sign-in, and nothing of theirs is written into the
    // storage of the account signed in now: the run just ends.
    qWarning() << "The account changed during the sending of execution" << executionId;
    onError(text("Учётная запись сменилась: ответы не отправлены"));
    return false;
}

void TaskProgressInteractor::sendAnswers(int executionId, const std::function<void()> &onSuccess,
                                         const ErrorCallback &onError)
{
    const QString problem = loadedExecutionProblem(executionId);
    if (!problem.isEmpty()) {
        m_runToken.reset();
        qWarning().noquote() << problem << executionId;
        onError(problem);
        return;
    }
    if (!isRunAccountCurrent(executionId, onError))
        return;
    if (!settleBuild(executionId)) {
        onError(text("Не удалось подготовить ответы: данные не записаны на устройство. Ответы не отправлены"));
        return;
    }

    const QString taskSource = m_context->taskSource();
    if (taskSource == ourTasks) {
        m_api->sendAnswers(executionId, m_taskProgress->answeredChains(),
                           markExecuted(executionId, onSuccess, onError), onError);
    } else if (taskSource == vaskActivities) {
        sendToActivity(*m_taskProgress, executionId, onSuccess, onError, m_context->sExecutionId().value_or(QString()));
    } else if (taskSource == notices) {
        sendToNotice(executionId, onSuccess, onError);
    } else {
        qWarning() << "Undefined task source";
        onError(text("Неизвестный источник задачи: ответы не отправлены"));
    }
}

bool TaskProgressInteractor::settleBuild(int executionId)
{
    // Answers stored since the last build (by the conference's other side, by anything but a save on this
    // screen) would otherwise be missing from it: what they show, require or link.
    if (m_settledBuild && m_settledBuild->first == executionId && m_settledBuild->second == storedAnswersRevision())
        return true;
    m_settledBuild.reset();
    const boost::optional<TaskProgress::LoadedQuestion> loaded = m_taskProgress->loadedQuestion();
    if (!m_taskProgress->rebuildAnsweredChains()) {
        qWarning() << "The answered chains of execution" << executionId << "were not built again before sending";
        return false;
    }
    const bool restored = restoreAnswers(executionId);
    // The replay loads every question in turn: what was loaded is loaded again.
    if (loaded)
        loadAgain(*m_taskProgress, *loaded);
    if (!restored)
        return false;
    m_settledBuild = qMakePair(executionId, storedAnswersRevision());
    return true;
}

QString TaskProgressInteractor::notStoredText()
{
    return text("Изменения не сохранены: не удалось записать данные на устройство. Проверьте свободное место "
                "и повторите.");
}

bool TaskProgressInteractor::buildFirstAnsweredChains(int executionId)
{
    return m_taskProgress->buildFirstAnsweredChains(executionId);
}

bool TaskProgressInteractor::openExecution(int executionId, const QString &sExecutionId, int standardEntityId)
{
    return m_taskProgress->openExecution(executionId, sExecutionId, standardEntityId);
}

bool TaskProgressInteractor::restoreAnswers(int executionId)
{
    return replayAnswers(executionId, true);
}

bool TaskProgressInteractor::replayAnswers(int executionId, bool leaveLastQuestionLoaded)
{
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded) || loaded != executionId) {
        qWarning() << "Answers of execution" << executionId << "can not be restored: it is not the loaded one";
        return false;
    }
    try {
        m_context->setChains(m_taskProgress->answeredChainItems());
        const VertexKey task(executionId);
        m_taskStateManager->buildChains(task, m_context->chains());
        // Every question refreshes its chain's conditions; the components of only the last one stay
        // loaded afterwards, so only that one is read as a load reads it.
        int lastChain = m_context->chains().size() - 1;
        while (lastChain >= 0 && m_context->chains().at(lastChain).questions.isEmpty())
            --lastChain;
        for (int chainIndex = 0; chainIndex < m_context->chains().size(); ++chainIndex) {
            ChainProgressItem &chain = m_context->chains()[chainIndex];
            QList<QuestionProgressItem> &questions = chain.questions;
            for (auto question = questions.begin(); question != questions.end();) {
                const QuestionPath path(task, VertexKey(chain.id, chain.answeredPosition),
                                        VertexKey(question->questionId, question->answeredPosition));
                // A result not stored is logged; the next load of the chain checks and stores it again.
                const bool stored =
                    leaveLastQuestionLoaded && chainIndex == lastChain && question + 1 == questions.end()
                        ? m_taskProgress->loadQuestionComponents(executionId, question->chainId, question->questionId,
                                                                 question->answeredPosition, false)
                        : m_taskProgress->refreshChainConditions(question->chainId, question->answeredPosition);
                if (!stored)
                    qWarning() << "The conditions of chain" << question->chainId << "were replayed but not stored";
                const QList<AnsweredComponentData> components = m_storage->getQuestionAnsweredComponents(
                    executionId, question->chainId, question->answeredPosition, question->questionId);
                m_taskStateManager->buildQuestionComponents(path, components);
                const bool visible = std::any_of(components.cbegin(), components.cend(),
                                                 [&question](const AnsweredComponentData &component) {
                                                     return component.chainId == question->chainId
                                                         && component.questionId == question->questionId
                                                         && component.isVisible;
                                                 });
                question = visible ? question + 1 : questions.erase(question);
            }
            chain.questionsValid = std::all_of(questions.cbegin(), questions.cend(),
                                               [](const QuestionProgressItem &question) {
                                                   return question.validComponents != 0;
                                               });
        }
        m_taskStateManager->saveStates();
    } catch (const std::exception &error) {
        qWarning() << "Answers of execution" << executionId << "can not be restored:" << error.what();
        return false;
    }
    return true;
}

bool TaskProgressInteractor::goBack()
{
    return m_taskProgress->rebuildAnsweredChains();
}

QList<ExecutionData> TaskProgressInteractor::getStoredExecutions() const
{
    return m_storage->getExecutionsReadyToSend();
}

void TaskProgressInteractor::updateExecutionState(int executionId, bool isReadyToSend)
{
    m_storage->setExecutionReadyToSend(executionId, isReadyToSend);
    if (!isReadyToSend || m_context->taskSource() != notices || m_context->executionId() != executionId)
        return;
    // The queue sends it later, with the context long gone: it keeps where the submission goes.
    const QString noticeKey = m_context->extraId().value_or(QString());
    const QString submissionId = m_context->sExecutionId().value_or(QString());
    if (noticeKey.isEmpty() || submissionId.isEmpty()) {
        qWarning() << "Notice submission" << executionId << "marked ready without its notice key or submission";
        return;
    }
    if (!m_storage->saveQueuedNotice(executionId, noticeKey, submissionId))
        qWarning() << "Where notice submission" << executionId << "goes was not stored";
}

bool TaskProgressInteractor::isOnlyWifiDownload() const
{
    return m_settings->isOnlyWifiDownload();
}

void TaskProgressInteractor::saveTask(const TaskItem &task)
{
    m_tasks->saveTask(task);
}

void TaskProgressInteractor::markTaskInProgress(int executionId)
{
    m_tasks->markTaskInProgress(executionId);
}

QString TaskProgressInteractor::currentCheckListKey() const
{
    VaskReserveData content;
    if (!m_taskProgress->hasVaskReserveData() || !m_taskProgress->vaskReserveData(content))
        return QString();
    return content.guid.split(QStringLiteral("@@")).first();
}

QList<ComponentItem> TaskProgressInteractor::getCurrentChainComponents() const
{
    return m_taskProgress->componentItems();
}

QList<AnsweredComponentData> TaskProgressInteractor::getQuestionComponents() const
{
    return m_taskProgress->questionComponents();
}

bool TaskProgressInteractor::loadQuestionComponents(int executionId, int chainId, int questionId,
                                                    int answeredPosition)
{
    return m_taskProgress->loadQuestionComponents(executionId, chainId, questionId, answeredPosition, true);
}

void TaskProgressInteractor::updateQuestionComponents(int executionId, int chainId, int questionId,
                                                      int answeredPosition, bool fromStoredAnswers)
{
    m_taskProgress->loadComponents(executionId, chainId, questionId, answeredPosition, fromStoredAnswers);
}

bool TaskProgressInteractor::reloadQuestionComponents(const ComponentIdItem &key)
{
    return m_taskProgress->reloadQuestionComponents(key);
}

void TaskProgressInteractor::reloadLoadedQuestion(const ComponentIdItem &key)
{
    loadAgain(*m_taskProgress, loadedQuestionOr(*m_taskProgress, key));
}

void TaskProgressInteractor::rebuildTaskGraph(const ComponentIdItem &key)
{
    // Taken before the replay, which loads every question in turn.
    const TaskProgress::LoadedQuestion loaded = loadedQuestionOr(*m_taskProgress, key);
    replayAnswers(key.executionId, false);
    loadAgain(*m_taskProgress, loaded);
}

bool TaskProgressInteractor::lastLoadMode() const
{
    return m_taskProgress->isLoadedFromStoredAnswers();
}

boost::optional<ComponentItem> TaskProgressInteractor::getComponentItem(const ComponentIdItem &key)
{
    return m_storage->getComponentItem(key.executionId, key.chainId, key.answeredPosition, key.componentId);
}

boost::optional<QuestionData> TaskProgressInteractor::getFirstQuestion(int executionId, int chainId) const
{
    const QList<QuestionData> questions = m_storage->getQuestions(executionId, chainId);
    return questions.isEmpty() ? boost::none : boost::make_optional(questions.first());
}

boost::optional<QuestionData> TaskProgressInteractor::getFirstQuestionBySExecutionId(const QString &sExecutionId,
                                                                                     int chainId) const
{
    const QList<QuestionData> questions = m_storage->getQuestionsBySId(sExecutionId, chainId);
    return questions.isEmpty() ? boost::none : boost::make_optional(questions.first());
}

QList<QuestionData> TaskProgressInteractor::getQuestions(int executionId, int chainId) const
{
    return m_storage->getQuestions(executionId, chainId);
}

boost::optional<QuestionData> TaskProgressInteractor::lastChainQuestion(int executionId, int chainId) const
{
    const QList<QuestionData> questions = m_storage->getQuestions(executionId, chainId);
    return questions.isEmpty() ? boost::none : boost::make_optional(questions.last());
}

QList<ComponentItem> TaskProgressInteractor::getQuestionComponentItems(int executionId, int chainId,
                                                                       int answeredPosition, int questionId)
{
    return m_storage->getQuestionComponentItems(executionId, chainId, answeredPosition, questionId);
}

QList<AnsweredComponentData> TaskProgressInteractor::getAnsweredComponent(int executionId, int chainId,
                                                                          int answeredPosition, int componentId) const
{
    return m_storage->getAnsweredComponent(executionId, chainId, answeredPosition, componentId);
}

QList<AnsweredChainData> TaskProgressInteractor::getAnsweredChains(int executionId, int answeredPosition,
                                                                   int chainId) const
{
    return m_storage->getAnsweredChains(executionId, chainId, {answeredPosition});
}

QList<AnsweredComponentData> TaskProgressInteractor::chainAnsweredComponents(int chainId, int answeredPosition)
{
    return m_taskProgress->storedChainAnswers(chainId, answeredPosition);
}

bool TaskProgressInteractor::openChainComponents(int executionId, int chainId, int answeredPosition,
                                                 const ErrorCallback &onNotStored)
{
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded) || loaded != executionId) {
        qWarning() << "Chain" << chainId << "can not be opened: execution" << executionId << "is not the loaded one";
        return false;
    }
    if (m_storage->getAnsweredChains(executionId, chainId, {answeredPosition}).isEmpty()) {
        qWarning() << "Execution" << executionId << "holds no chain" << chainId << "at position" << answeredPosition;
        return false;
    }
    // The question id plays no part when a whole chain is loaded from its stored answers.
    if (!m_taskProgress->loadQuestionComponents(executionId, chainId, 0, answeredPosition, true) && onNotStored)
        onNotStored(notStoredText());
    return true;
}

bool TaskProgressInteractor::saveGeneratedValue(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    const auto storedRow = [this, &key]() -> boost::optional<AnsweredComponentData> {
        const QList<AnsweredComponentData> rows =
            m_storage->getAnsweredComponent(key.executionId, key.chainId, key.answeredPosition, key.componentId);
        return rows.isEmpty() ? boost::none : boost::make_optional(rows.last());
    };
    const boost::optional<AnsweredComponentData> before = storedRow();
    if (!m_taskProgress->saveAnswer(key, answer))
        return false;
    const boost::optional<AnsweredComponentData> after = storedRow();
    if (before && after && before->listAnswer != after->listAnswer)
        clearCollectionDependents(*after);
    return true;
}

void TaskProgressInteractor::clearCollectionDependents(const AnsweredComponentData &source)
{
    const QList<AnsweredComponentData> sourceRows = m_storage->getComponentAnswers(source.executionId, source.id);
    QList<AnsweredComponentData> cleared;
    for (const ComponentParamsData &params : m_storage->getExecutionComponentParams(source.executionId)) {
        if (!params.collectionData || params.componentId == source.id)
            continue;
        const QList<CollectionFilter> &filters = params.collectionData->filters;
        const bool named = std::any_of(filters.cbegin(), filters.cend(), [&source](const CollectionFilter &filter) {
            return filter.value.isNull() && filter.collectionValue
                && filter.collectionValue->questionComponentId == source.id;
        });
        if (!named)
            continue;
        for (AnsweredComponentData row : m_storage->getComponentAnswers(source.executionId, params.componentId)) {
            const AnsweredComponentData *read = filterSourceRow(sourceRows, row.answeredPosition);
            if (row.listAnswer.isEmpty() || !read || read->chainId != source.chainId
                || read->answeredPosition != source.answeredPosition)
                continue;
            row.listAnswer.clear();
            cleared.append(row);
        }
    }
    if (cleared.isEmpty())
        return;
    qInfo() << "The answers filtered by component" << source.id << "are emptied after its change:" << cleared.size();
    if (!m_storage->saveAnsweredComponents(cleared))
        qWarning() << "The answers filtered by component" << source.id << "were not emptied";
}

bool TaskProgressInteractor::collectAnswers(const QList<ServerConditionalSettingData> &settings,
                                            const QList<QVariant> &values, QMap<int, QString> &colors)
{
    return m_taskProgress->colourSettings(settings, values, colors);
}

void TaskProgressInteractor::updateAnswerState(int chainId, int answeredPosition, boost::optional<int> executionId)
{
    m_taskProgress->setCurrentPosition(chainId, answeredPosition, executionId);
}

void TaskProgressInteractor::updateAnsweredChainColor(int chainId, int answeredPosition, int executionId,
                                                      const QString &color)
{
    m_storage->updateAnsweredChainColor(chainId, answeredPosition, executionId, color);
}

QList<ProducedChainItem> TaskProgressInteractor::addChainManagerChain(const QuestionPath &path,
                                                                      const ComponentIdItem &key, int chainId)
{
    const QList<ProducedChainItem> chains = m_taskProgress->addProducedChain(key, chainId);
    if (chains.isEmpty()) {
        qCritical() << "chainManager's chain isn't created";
        return chains;
    }
    const QList<AnsweredComponentData> components = m_storage->getQuestionAnsweredComponents(
        path.task.first, path.chain.first, path.chain.second, path.question.first);
    const auto manager = std::find_if(components.cbegin(), components.cend(),
                                      [&key](const AnsweredComponentData &component) {
                                          return component.id == key.componentId;
                                      });
    if (manager == components.cend()) {
        qCritical() << "can not find chain manager";
        return chains;
    }
    // The new chain is the one with the highest answered position, whatever order the answer keeps.
    const ProducedChainItem newest = *std::max_element(chains.cbegin(), chains.cend());
    m_taskStateManager->buildChainManagerChains(path, *manager, chainId, {newest.answeredPosition});
    return chains;
}

QList<ProducedChainItem> TaskProgressInteractor::getProducedChains(const ComponentIdItem &key)
{
    return m_taskProgress->producedChains(key);
}

QList<ProducedChainItem> TaskProgressInteractor::removeProducedChain(const ComponentIdItem &key,
                                                                     const ProducedChainItem &chain)
{
    return m_taskProgress->removeProducedChain(key, chain);
}

bool TaskProgressInteractor::hasActiveTrack(const ComponentIdItem &key) const
{
    return m_trackRecordingState->hasRecording(key);
}

bool TaskProgressInteractor::isTrackRecording(int executionId) const
{
    return m_trackRecordingState->isRecording(executionId);
}

void TaskProgressInteractor::startTrack(const ComponentIdItem &key)
{
    m_trackRecordingState->startRecording(key);
    m_tasks->markTaskInProgress(key.executionId);
}

void TaskProgressInteractor::resumeTrack(const ComponentIdItem &key, IGeoTrackModel *trackModel)
{
    m_trackRecordingState->resumeRecording(key);
    m_tasks->markTaskInProgress(key.executionId);
    m_trackManager->subscribeComponent(key, trackModel);
}

void TaskProgressInteractor::stopTrack(const ComponentIdItem &key)
{
    m_trackRecordingState->finishRecording(key);
    m_trackManager->unsubscribeComponent(key);
}

void TaskProgressInteractor::unsubscribeTrack(const ComponentIdItem &key, const IGeoTrackModel *trackModel)
{
    m_trackManager->unsubscribeComponent(key, trackModel);
}

void TaskProgressInteractor::stopRecordingAllTracks()
{
    m_trackManager->unsubscribeAllComponents();
    m_trackRecordingState->stopAllRecordings();
}

void TaskProgressInteractor::onCoordinateChanged(const std::pair<double, double> &position, double accuracy)
{
    m_trackManager->addPoint(position, accuracy);
}

QList<TrackPoint> TaskProgressInteractor::getAnsweredTrackPoints(const ComponentIdItem &key) const
{
    return m_storage->getAnsweredTrackPoints(key);
}

void TaskProgressInteractor::deleteAnsweredTrackPoints(const ComponentIdItem &key)
{
    m_storage->deleteAnsweredTrackPoints(key);
}

QList<TrackPoint> TaskProgressInteractor::getTrackPoints(const ComponentIdItem &key) const
{
    return m_storage->getTaskTrackPoints(key);
}

bool TaskProgressInteractor::saveAnsweredTrackPoint(const ComponentIdItem &key, const QList<double> &point,
                                                    float speed)
{
    return m_storage->saveAnsweredTrackPoints(key, {point}, speed);
}

void TaskProgressInteractor::saveQuickInputData(const QString &appealId, const ComponentIdItem &key,
                                                const QString &text)
{
    m_storage->saveQuickInput(appealId, key, text);
}

QList<QuickInputItem> TaskProgressInteractor::getQuickInputData(const QString &appealId,
                                                                const ComponentIdItem &key) const
{
    return m_storage->getQuickInputs(appealId, key);
}

void TaskProgressInteractor::deleteQuickInputData(const QString &appealId)
{
    m_storage->deleteQuickInputs(appealId);
}

QMap<QString, ServerEventTaskData> TaskProgressInteractor::getActivityTask(const QString &id) const
{
    return m_storage->getActivityTask(id);
}

QList<QStringList> TaskProgressInteractor::getQuickInputCodes() const
{
    return m_settings->quickInputTextCodes();
}

void TaskProgressInteractor::getCollectionValues(const ServerCollectionData &collection, const QString &search,
                                                 int page, const ComponentIdItem &asking,
                                                 const CollectionSuccess &onSuccess, const ErrorCallback &onError)
{
    const boost::optional<DimensionsRequest> request = collectionRequest(collection, search, page, asking, onError);
    if (request)
        m_api->getVaskDimensionsWithFilter(*request, onSuccess, onError);
}

void TaskProgressInteractor::findCollectionValue(const ServerCollectionData &collection, const QVariant &id,
                                                 const CollectionSuccess &onSuccess, const ErrorCallback &onError)
{
    ComponentIdItem asking;
    asking.executionId = -1;
    m_taskProgress->currentExecutionId(asking.executionId);
    boost::optional<DimensionsRequest> request = collectionRequest(collection, QString(), 0, asking, onError);
    if (!request)
        return;
    request->filters.append(DimensionFilter(QStringLiteral("_id"), QStringLiteral("eq"), id));
    m_api->getVaskDimensionsWithFilter(*request, onSuccess, onError);
}

boost::optional<DimensionsRequest> TaskProgressInteractor::collectionRequest(const ServerCollectionData &collection,
                                                                             const QString &search, int page,
                                                                             const ComponentIdItem &asking,
                                                                             const ErrorCallback &onError) const
{
    if (collection.name.isEmpty()) {
        onError(text("Пустое имя коллекции элементов"));
        return boost::none;
    }
    DimensionsRequest request(collection.name, search, page, collection.fields);
    for (const CollectionFilter &filter : collection.filters) {
        if (!filter.value.isNull() || !filter.collectionValue) {
            request.filters.append(DimensionFilter(filter.field, filter.filterOperator, filter.value));
            continue;
        }
        const boost::optional<QVariant> value = collectionFilterValue(*filter.collectionValue, asking);
        if (value)
            request.filters.append(DimensionFilter(filter.field, filter.filterOperator, *value));
    }
    return request;
}

boost::optional<QVariant> TaskProgressInteractor::collectionFilterValue(const CollectionValue &source,
                                                                        const ComponentIdItem &asking) const
{
    // Only the named component's rows are read: the search runs on the GUI thread.
    const QList<AnsweredComponentData> rows =
        m_storage->getComponentAnswers(asking.executionId, source.questionComponentId);
    const AnsweredComponentData *answer = filterSourceRow(rows, asking.answeredPosition);
    if (!answer) {
        qWarning().noquote() << QStringLiteral("Component with id = %1 not founded, collection_value is empty")
                                    .arg(source.questionComponentId);
        return boost::none;
    }
    // The kind comes first: a text component's list answer is always empty, so it would go out as null.
    const int kind = answer->componentType.value();
    if (kind != ComponentType::ListSingleChoice && kind != ComponentType::ExternalList
        && kind != ComponentType::ExternalCheckBox) {
        qWarning().noquote() << QStringLiteral("Component type %1 not supported by filter, collection_value is empty")
                                    .arg(answer->componentType.toString());
        return boost::none;
    }
    if (answer->listAnswer.isEmpty()) {
        qWarning() << "Component answer is empty, collection_value is empty" << answer->id;
        return QVariant();
    }
    if (kind == ComponentType::ListSingleChoice)
        return chosenEntityField(*answer, source.collectionField);
    QVariantList values;
    for (const QVariant &entry : answer->listAnswer)
        values.append(entry.toMap().value(source.collectionField));
    return QVariant(values);
}

QVariant TaskProgressInteractor::chosenEntityField(const AnsweredComponentData &choice, const QString &field) const
{
    // The choice's own execution holds the entity values it was made from.
    const QMultiMap<int, VaskEntityValueData> stored =
        choice.sExecutionId.isEmpty()
            ? m_storage->getEntityValuesForComponents(choice.executionId, {choice.id})
            : m_storage->getEntityValuesBySIdForComponents(choice.sExecutionId, {choice.id});
    QList<VaskEntityValueData> values = stored.values(choice.id);
    std::reverse(values.begin(), values.end());
    const QVariant chosenId = choice.listAnswer.first();
    const auto chosen = std::find_if(values.cbegin(), values.cend(), [&chosenId](const VaskEntityValueData &value) {
        return value.id == chosenId;
    });
    if (chosen == values.cend() || !chosen->complexValue)
        return QVariant();

    QJsonObject object = chosen->complexValue->toJson();
    QJsonValue value;
    for (const QString &part : field.split(QLatin1Char('.'))) {
        value = object.value(part);
        if (!value.isObject())
            break;
        object = value.toObject();
    }
    return value.toVariant();
}

void TaskProgressInteractor::changedExecutionState()
{
    publishExecutionState(QString());
}

void TaskProgressInteractor::changedExecutionStateWithId(const QString &sExecutionId)
{
    publishExecutionState(sExecutionId);
}

void TaskProgressInteractor::publishExecutionState(const QString &text)
{
    if (!m_vksInteractor || !m_vksInteractor->isInspectorAccount())
        return;
    const ExecutionStateMessage *current = m_vksInteractor->executionState();
    ExecutionStateMessage state = current ? *current : ExecutionStateMessage();
    if (!isConferenceExecutionLoaded(text)) {
        // The peer sees the conference's own check list or none, never another task's: what the conference
        // holds stays only when it is its own execution's.
        qInfo() << "The loaded execution is not the conference's: its state is not published";
        if (!isConferenceState(state, text)) {
            ExecutionStateMessage none;
            none.participant = state.participant;
            m_vksInteractor->setExecutionState(none);
        }
        return;
    }
    ExecutionStateMessage filled = state;
    int chainCount = 0;
    int completedCount = 0;
    m_taskProgress->changeExecutionStateMessage(filled, chainCount, completedCount);
    // The progress state writes a new message: the conference's own participant stays.
    filled.participant = state.participant;
    if (!text.isEmpty())
        filled.state.uuid = text;
    m_vksInteractor->setExecutionState(filled);
    emit m_vksInteractor->setChainSize(chainCount);
    emit m_vksInteractor->setCheckedChainSize(chainCount == 0 ? 0 : completedCount);
}

bool TaskProgressInteractor::isConferenceExecutionLoaded(const QString &pickedCheckList) const
{
    const boost::optional<int> own = m_vksInteractor->conferenceExecutionId();
    const bool activity = m_vksInteractor->isActivityConference();
    // No conference was asked for: there is no execution to tell the loaded one from.
    if (!own && !activity)
        return true;
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded))
        return false;
    if (activity)
        return !pickedCheckList.isEmpty() && currentCheckListKey() == pickedCheckList;
    return loaded == *own;
}

bool TaskProgressInteractor::isConferenceState(const ExecutionStateMessage &state,
                                               const QString &pickedCheckList) const
{
    if (state.state.id == 0)
        return false;
    if (m_vksInteractor->isActivityConference())
        return !pickedCheckList.isEmpty() && state.state.uuid == pickedCheckList;
    const boost::optional<int> own = m_vksInteractor->conferenceExecutionId();
    return !own || state.state.id == *own;
}

void TaskProgressInteractor::notifyVksAnswerChanged(const ComponentIdItem &key, const QVariantList &values)
{
    if (!m_vksInteractor || !m_vksInteractor->inspectorAllowedToEnter())
        return;
    QString comment;
    for (AnsweredComponentData component : m_taskProgress->questionComponents()) {
        if (!component.isRequired)
            continue;
        if (component.componentType.value() == ComponentType::InputString) {
            comment = component.stringAnswer;
            continue;
        }
        // Only the saved answer goes: each other choice keeps the value the peer has for it.
        if (component.componentType.value() != ComponentType::ListSingleChoice || component.id != key.componentId
            || component.chainId != key.chainId || component.answeredPosition != key.answeredPosition)
            continue;
        const QList<AnsweredComponentData> stored =
            m_storage->getAnsweredComponent(key.executionId, key.chainId, key.answeredPosition, key.componentId);
        const qint64 savedAt = stored.isEmpty() ? 0 : stored.last().endTime;
        component.stringAnswer = comment;
        component.listAnswer = values.toVector();
        component.endTime = savedAt > 0 ? savedAt : QDateTime::currentSecsSinceEpoch();
        m_vksInteractor->sendExecutionSetAnswer(component);
        return;
    }
}

void TaskProgressInteractor::markTasksExecuted(int executionId)
{
    for (TaskItem task : m_tasks->getTasksByExecutionId(executionId)) {
        task.type = QStringLiteral("executed");
        m_tasks->saveTask(task);
    }
}

bool TaskProgressInteractor::getOrganizationName(QString &name) const
{
    int executionId = 0;
    return m_taskProgress->currentExecutionId(executionId) && m_storage->getOrganizationName(executionId, name);
}

bool TaskProgressInteractor::getCurrentTaskCoordinates(double &latitude, double &longitude) const
{
    int executionId = 0;
    return m_taskProgress->currentExecutionId(executionId)
        && m_storage->getTaskCoordinates(executionId, latitude, longitude);
}

bool TaskProgressInteractor::getTaskCoordinates(int executionId, double &latitude, double &longitude) const
{
    return m_storage->getTaskCoordinates(executionId, latitude, longitude);
}

bool TaskProgressInteractor::currentExecutionId(int &executionId) const
{
    return m_taskProgress->currentExecutionId(executionId);
}

bool TaskProgressInteractor::currentVaskReserveData(VaskReserveData &content) const
{
    return m_taskProgress->vaskReserveData(content);
}

bool TaskProgressInteractor::isControlPerson() const
{
    const boost::optional<AgentData> agent = m_settings->agent();
    return agent && agent->accountType == QLatin1String("control_person");
}

void TaskProgressInteractor::sendStoredExecution(int executionId, const std::function<void()> &onSuccess,
                                                 const ErrorCallback &onError)
{
    const QList<TaskItem> stored = m_tasks->getTasksByExecutionId(executionId);
    if (stored.isEmpty()) {
        m_runToken.reset();
        qWarning() << "Queued execution" << executionId << "has no stored task: not sent";
        onError(text("Задание не найдено на устройстве: ответы не отправлены"));
        return;
    }
    const TaskItem task = stored.first();
    // A notice submission goes where it was stored to go when it was marked ready.
    const boost::optional<QPair<QString, QString>> notice =
        task.taskSource == notices ? m_storage->queuedNotice(executionId) : boost::none;
    if (task.taskSource != ourTasks && task.taskSource != vaskActivities && !notice) {
        m_runToken.reset();
        qWarning() << "Queued execution" << executionId << "of source" << task.taskSource << "cannot be addressed";
        onError(text("Задание нельзя отправить в фоне: ответы не отправлены"));
        return;
    }
    if (!isRunAccountCurrent(executionId, onError))
        return;

    // A graph and a progress state of the step's own: the screen's stay exactly as they are.
    TaskStateManager graph(m_tasks, nullptr, m_storage, m_trackManager);
    TaskProgress progress(m_storage, &graph);
    graph.setProgress(&progress);
    // The answers sent are the ones built in memory: a build that could not be stored still sends them.
    bool built = true;
    if (task.taskSource == ourTasks)
        built = progress.buildFirstAnsweredChains(executionId);
    else if (notice)
        built = progress.openExecution(executionId, notice->second, -1);
    else
        built = progress.openExecution(executionId, task.sExecutionId, task.standardEntityId);
    if (!built)
        qWarning() << "Queued execution" << executionId << "is sent from chains built but not stored";

    const ServerAnswersRequest answers = progress.answeredChains();
    if (hasNoAnswers(answers)) {
        qWarning() << "Queued execution" << executionId << "has no answers to send";
        onError(text("Ответы задания не найдены: ответы не отправлены"));
        return;
    }
    if (task.taskSource == ourTasks)
        m_api->sendAnswers(executionId, answers, markExecuted(executionId, onSuccess, onError), onError);
    else if (notice)
        m_api->sendSubmissionAnswers(notice->first, notice->second, answers,
                                     markExecuted(executionId, onSuccess, onError), onError);
    else
        sendToActivity(progress, executionId, onSuccess, onError, task.sExecutionId);
}

void TaskProgressInteractor::sendToActivity(TaskProgress &progress, int executionId,
                                            const std::function<void()> &onSuccess, const ErrorCallback &onError,
                                            const QString &openedWith)
{
    VaskReserveData content;
    progress.vaskReserveData(content);
    // Stored content comes back without its guid; the execution's own task row keeps it.
    if (content.guid.isEmpty()) {
        for (const TaskItem &task : m_tasks->getTasksByExecutionId(executionId)) {
            if (!task.sExecutionId.isEmpty()) {
                content.guid = task.sExecutionId;
                break;
            }
        }
    }
    if (content.guid.isEmpty())
        content.guid = openedWith;
    const bool isCheckList = content.type == QLatin1String("checkLists");

    QString appealId;
    if (isCheckList && !content.guid.contains(QLatin1String("@@"))) {
        appealId = leadingPart(QStringLiteral("^([^_]+)"), content.guid);
    } else {
        const QString activityTaskId = leadingPart(QStringLiteral("^([^@]+)"), content.guid);
        const QMap<QString, ServerEventTaskData> appeals = m_storage->getActivityTask(activityTaskId);
        if (appeals.isEmpty()) {
            onError(QStringLiteral("Не удалось получить appeals из бд"));
            return;
        }
        appealId = appeals.firstKey();
    }

    const QMap<int, ServerSubserviceProcessData> activeTasks = m_storage->getActiveTasksByAppeal(appealId);
    if (activeTasks.isEmpty()) {
        onError(QStringLiteral("Не удалось получить activityType, subserviceGuid из бд"));
        return;
    }
    const int activityTypeId = activeTasks.firstKey();
    const QString subserviceGuid = isCheckList ? QString() : activeTasks.first().subserviceGuid;
    m_api->sendAnswersToVask(activityTypeId, appealId, subserviceGuid, content.standardEntityId, content.guid,
                             progress.answeredChains(), markExecuted(executionId, onSuccess, onError), onError);
}

void TaskProgressInteractor::sendToNotice(int executionId, const std::function<void()> &onSuccess,
                                          const ErrorCallback &onError)
{
    const boost::optional<QString> noticeKey = m_context->extraId();
    if (!noticeKey || noticeKey->isEmpty()) {
        qWarning() << "Missed notice key";
        onError(text("Не указано уведомление: ответы не отправлены"));
        return;
    }
    const boost::optional<QString> submissionId = m_context->sExecutionId();
    VaskReserveData content;
    const bool loaded = m_taskProgress->vaskReserveData(content);
    // Only the opened submission's own answers go to its address.
    if (!submissionId || submissionId->isEmpty() || !loaded || content.sExecutionId != *submissionId) {
        qWarning() << "The submission to send is not the one loaded:" << submissionId.value_or(QString());
        onError(text("Открыта другая подача уведомления: ответы не отправлены"));
        return;
    }
    m_api->sendSubmissionAnswers(*noticeKey, *submissionId, m_taskProgress->answeredChains(),
                                 markExecuted(executionId, onSuccess, onError), onError);
}

std::function<void(bool)> TaskProgressInteractor::markExecuted(int executionId, const std::function<void()> &onSuccess,
                                                               const ErrorCallback &onError)
{
    // The reply belongs to the account that sent the answers: once another one is signed in, it writes
    // and tells nothing, for that account's storage and screen are not the sender's.
    const QByteArray sentWith = m_settings->accessToken();
    return [this, executionId, onSuccess, onError, sentWith](bool confirmed) {
        if (m_settings->accessToken() != sentWith) {
            qInfo() << "The answers reply of execution" << executionId << "came after a change of account";
            return;
        }
        // Only a JSON true under "success" says the server took the answers; anything else leaves them to send.
        if (!confirmed) {
            qWarning() << "The server did not confirm the answers of execution" << executionId;
            if (onError)
                onError(text("Сервер не подтвердил приём ответов: ответы не отправлены"));
            return;
        }
        markTasksExecuted(executionId);
        onSuccess();
    };
}

bool TaskProgressInteractor::isAcceptedByServer(int executionId)
{
    const QList<TaskItem> tasks = m_tasks->getTasksByExecutionId(executionId);
    return !tasks.isEmpty() && std::all_of(tasks.cbegin(), tasks.cend(), [](const TaskItem &task) {
        return task.type == QLatin1String("executed");
    });
}

void TaskProgressInteractor::processStartVks(int executionId)
{
    processStartVks(executionId, QString(), QString(), QString(), QString(), QString());
}

void TaskProgressInteractor::processStartVks(int executionId, const QString &mediaServerUrl,
                                             const QString &sExecutionId, const QString &roomId,
                                             const QString &roomName, const QString &roomPin)
{
    if (!m_vksInteractor)
        return;
    emit m_vksInteractor->processStartVks(executionId, mediaServerUrl, sExecutionId, roomId, roomName, roomPin);
}

void TaskProgressInteractor::uploadAttachments(int executionId, const QString &sExecutionId,
                                               const std::function<void()> &onStep,
                                               const std::function<void()> &onFinished, const ErrorCallback &onError)
{
    // Clearing a running group would leave its upload on the wire with nobody to record it.
    if (m_uploads.isRunning()) {
        qWarning() << "Attachment upload refused: the previous upload still runs";
        if (onError)
            onError(GroupAsyncAction::busyMessage());
        return;
    }
    beginRun();

    const QList<AttachmentItem> stored = sExecutionId.isEmpty() ? m_storage->getFileAttachments(executionId)
                                                                : m_storage->getFileAttachmentsBySId(sExecutionId);
    QList<AttachmentItem> pending;
    for (const AttachmentItem &attachment : stored) {
        if (!attachment.serverUrl.isEmpty() && attachment.uploaded)
            continue;
        if (attachment.fileUrl.isEmpty()) {
            qWarning().noquote() << emptyFilePathText;
            if (onError)
                onError(emptyFilePathText);
            return;
        }
        pending.append(attachment);
    }

    m_uploads.clear();
    if (pending.isEmpty()) {
        if (onFinished)
            onFinished();
        return;
    }
    // The group owns the actions; these pointers read their results once the whole batch is through.
    std::vector<AttachmentUploaderAction *> uploaders;
    for (const AttachmentItem &attachment : pending) {
        auto uploader = std::make_unique<AttachmentUploaderAction>(attachment, m_api);
        uploaders.push_back(uploader.get());
        m_uploads.add(std::move(uploader));
    }
    m_uploads.execute(
        [this, uploaders, onFinished, onError] {
            if (isRunAccountChanged()) {
                // Another account signed in meanwhile: its storage gets none of these rows.
                m_runToken.reset();
                if (onError)
                    onError(text("Учётная запись сменилась: ответы не отправлены"));
                releaseUploadWaiters();
                return;
            }
            saveUploaded(uploaders);
            if (onFinished)
                onFinished();
            releaseUploadWaiters();
        },
        [this, onStep, onError] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
            if (isRunAccountChanged()) {
                // The files left of the batch never go out under the new account's sign-in.
                qWarning() << "The account changed during an attachment upload: the rest is not sent";
                m_uploads.clear();
                m_runToken.reset();
                if (onError)
                    onError(text("Учётная запись сменилась: ответы не отправлены"));
                releaseUploadWaiters();
                return;
            }
            if (onStep)
                onStep();
        },
        [this, onError](const QString &message) {
            if (onError)
                onError(message);
            releaseUploadWaiters();
        });
}

void TaskProgressInteractor::whenUploadsEnd(const std::function<void()> &callback)
{
    m_uploadWaiters.append(callback);
    if (!m_uploads.isRunning())
        releaseUploadWaiters();
}

void TaskProgressInteractor::releaseUploadWaiters()
{
    const QList<std::function<void()>> waiters = std::exchange(m_uploadWaiters, {});
    // Called once control is back in the event loop: by then the ended batch no longer counts as running.
    for (const std::function<void()> &waiter : waiters)
        QTimer::singleShot(0, waiter);
}

void TaskProgressInteractor::saveUploaded(const std::vector<AttachmentUploaderAction *> &uploaders)
{
    for (const AttachmentUploaderAction *uploader : uploaders) {
        AttachmentItem attachment = uploader->uploadedAttachment();
        attachment.uploaded = true;
        attachment.fromServer = true;
        m_storage->saveFileAttachment(attachment);
    }
}

QString TaskProgressInteractor::newPhotoFilePath(const ComponentIdItem &key) const
{
    return m_paths->componentAttachmentFilePath(key, true, ComponentType(ComponentType::Photo), photoExtension);
}

QString TaskProgressInteractor::newDocumentFilePath(const ComponentIdItem &key, const QString &extension) const
{
    return m_paths->componentAttachmentFilePath(key, true, ComponentType(ComponentType::Document), extension);
}

AttachmentItem TaskProgressInteractor::addPhotoAttachment(const ComponentIdItem &key, const QString &filePath,
                                                          const QList<double> &coordinates,
                                                          const QDateTime &creationTime)
{
    return m_attachments->addPhotoAttachment(key, filePath, coordinates, creationTime);
}

QList<AttachmentItem> TaskProgressInteractor::addPhotoToAnswer(const ComponentIdItem &key, const QString &filePath,
                                                               const QList<double> &coordinates,
                                                               const QDateTime &creationTime, int distance)
{
    return m_attachments->addPhotoToAnswer(key, filePath, coordinates, creationTime, distance);
}

AttachmentItem TaskProgressInteractor::addDocumentAttachment(const ComponentIdItem &key, const QString &filePath,
                                                             const QString &name)
{
    return m_attachments->addDocumentAttachment(key, filePath, name);
}

AttachmentItem TaskProgressInteractor::addAudioAttachment(const ComponentIdItem &key, const QString &filePath)
{
    return m_attachments->addAudioAttachment(key, filePath);
}

QList<AttachmentItem> TaskProgressInteractor::addAttachment(const ComponentIdItem &key,
                                                            const AttachmentItem &attachment)
{
    return m_attachments->attachToAnswer(key, attachment);
}

AttachmentItem TaskProgressInteractor::addServerAttachment(const ComponentIdItem &key, int serverId,
                                                           const QString &serverUrl, const ComponentType &type,
                                                           const QString &filePath, const QList<double> &coordinates,
                                                           const QDateTime &creationTime, int localId)
{
    return m_attachments->addServerAttachment(key, serverId, serverUrl, type, filePath, coordinates, creationTime,
                                              localId);
}

QList<AttachmentItem> TaskProgressInteractor::getComponentAttachments(const ComponentIdItem &key,
                                                                      const QList<int> &ids) const
{
    return m_attachments->getAttachmentsByIds(key, ids);
}

QList<AttachmentItem> TaskProgressInteractor::getExecutionAttachments(const ComponentIdItem &key) const
{
    return m_attachments->getAttachments(key);
}

boost::optional<QList<AttachmentItem>> TaskProgressInteractor::removeAttachment(const ComponentIdItem &key,
                                                                                const AttachmentItem &attachment)
{
    return m_attachments->removeAttachment(key, attachment);
}

DevicePosition TaskProgressInteractor::currentPosition() const
{
    return m_attachments->currentPosition();
}

void TaskProgressInteractor::removeExecutionMediaFolder(int executionId)
{
    m_paths->removeExecutionMedia(executionId);
}

void TaskProgressInteractor::stampPhotoAttachment(const QString &filePath, const QByteArray &ifdName,
                                                  const QByteArray &tagName)
{
    // The digest covers the file as it is without the seal, so that it can be checked again later.
    m_paths->removeFileExifTag(filePath, ifdName, tagName);
    QByteArray seal = m_paths->fileMd5(filePath).toHex();
    seal += QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddhh:mm")).toUtf8();
    seal += m_settings->uniqueDeviceId();
    m_paths->writeFileExifTag(filePath, ifdName, tagName, seal.toBase64());
}

bool TaskProgressInteractor::compressPhoto(const QString &filePath)
{
    return m_paths->compressPhoto(filePath, compressedPhotoWidth, compressedPhotoQuality);
}

bool TaskProgressInteractor::isLoadedExecution(int executionId, const ErrorCallback &onError) const
{
    const QString problem = loadedExecutionProblem(executionId);
    if (problem.isEmpty())
        return true;
    qWarning().noquote() << problem << executionId;
    onError(problem);
    return false;
}

void TaskProgressInteractor::getPaperTemplates(int executionId,
                                               const std::function<void(const QList<PaperTemplateItem> &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_api->getPaperTemplates(executionId, onSuccess, onError);
}

void TaskProgressInteractor::sendGeneratePaperTemplate(int executionId, int templateId,
                                                       const std::function<void(const QString &)> &onSuccess,
                                                       const ErrorCallback &onError)
{
    if (!isLoadedExecution(executionId, onError))
        return;
    m_api->generatePaperTemplates(executionId, templateId, m_taskProgress->answeredChains(), onSuccess, onError);
}

void TaskProgressInteractor::sendRenderPaperTemplate(
    const ServerPaperTemplateRequest &request,
    const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->renderPaperTemplates(request, onSuccess, onError);
}

void TaskProgressInteractor::getVaskPaperTemplate(
    int activityTypeId, const QString &appealId, const QString &printFormId,
    const std::function<void(const ServerRenderPaperTemplateResponce &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->vaskGetPaperTemplate(activityTypeId, appealId, printFormId, onSuccess, onError);
}

void TaskProgressInteractor::sendBackups(int executionId, const std::function<void(bool)> &onSuccess,
                                         const ErrorCallback &onError)
{
    if (!isLoadedExecution(executionId, onError))
        return;
    m_api->sendBackups(executionId, m_taskProgress->answeredChains(), onSuccess, onError);
}

void TaskProgressInteractor::getAddresses(const QString &search,
                                          const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess,
                                          const ErrorCallback &onError)
{
    m_api->getAddresses(search, onSuccess, onError);
}

void TaskProgressInteractor::getAddressesByComponent(
    const QString &search, const QString &part,
    const std::function<void(const QVector<ServerAddressResponse> &)> &onSuccess, const ErrorCallback &onError)
{
    m_api->getAddressesByComponent(search, part, onSuccess, onError);
}

void TaskProgressInteractor::sendVksVideoRecordEmail(const QString &roomId, const QString &email,
                                                     const std::function<void(const QString &)> &onSuccess,
                                                     const ErrorCallback &onError)
{
    m_api->sendVksVideoRecordEmail(roomId, email, onSuccess, onError);
}

void TaskProgressInteractor::sendVksLogRequest(const QString &id, const QJsonObject &log,
                                               const std::function<void(const QString &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_api->sendVksLogRequest(id, log, onSuccess, onError);
}

std::function<void(const VksMeetingRequest &)>
TaskProgressInteractor::storeMeetingRequest(const std::function<void(const VksMeetingRequest &)> &onSuccess)
{
    TaskRepository *tasks = m_tasks;
    return [tasks, onSuccess](const VksMeetingRequest &request) {
        tasks->saveVksMeetingRequest(request);
        onSuccess(request);
    };
}

void TaskProgressInteractor::meetingPlanUpdate(int executionId, const QString &status,
                                               const std::function<void(const VksMeetingRequest &)> &onSuccess,
                                               const ErrorCallback &onError)
{
    m_api->meetingPlanUpdate(executionId, status, storeMeetingRequest(onSuccess), onError);
}

void TaskProgressInteractor::suggestVksMeetingPlan(int executionId, int meetingTime,
                                                   const std::function<void(const VksMeetingRequest &)> &onSuccess,
                                                   const ErrorCallback &onError)
{
    m_api->meetingPlan(executionId, meetingTime, storeMeetingRequest(onSuccess), onError);
}
