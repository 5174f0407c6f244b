/*
 * Gives the rest of the program one entry point to the stored data. Most calls pass straight on to
 * a specialised member (content, tasks, answers, component items, writing of answers, files) or to
 * a DAO of the database manager, and their results come back unchanged. The work done here is
 * mainly for sign requests: finding which documents an answer holds now and matching them with the
 * requests stored for the component. The members share the one database manager, and the answers
 * and items members also hold pointers to each other.
 */
#include "LocalStorage.h"

#include "storage/dao/TaskRecordMappers.h"
#include "storage/database/AccountDataShelf.h"
#include "storage/database/DatabaseManager.h"
#include "storage/repositories/StateDataRepository.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The answers and items members need each other, so each gets the other's address while one of the
// two is not yet constructed. Their constructors may keep that pointer but must not call through
// it. Members are built in the order the class declares them, not in the order of this list. The
// pointers lead into this object, so they are good only while it stays in place.
LocalStorage::LocalStorage(DatabaseManager *database, StateDataRepository *stateDataRepository)
    : m_database(database)
    , m_stateDataRepository(stateDataRepository)
    , m_content(database, stateDataRepository)
    , m_tasks(database)
    , m_answers(database, &m_items)
    , m_items(database, &m_answers)
    , m_writer(database, &m_items)
    , m_files(database)
{
}

// Asked of the manager on each call and not kept, so no pointer here can outlast a DAO that the
// manager has exchanged.
ExecutionDao *LocalStorage::executionDao() const
{
    return m_database->executionDao();
}

TaskDao *LocalStorage::taskDao() const
{
    return m_database->taskDao();
}

bool LocalStorage::saveReserveData(const ReserveData &reserve, ServerCopy *copy, bool replaceUnsent,
                                   const boost::optional<qint64> &listedWhenAsked)
{
    return m_content.saveReserveData(reserve, copy, replaceUnsent, listedWhenAsked);
}

ReserveData LocalStorage::loadReserveData(int executionId)
{
    return m_content.loadReserveData(executionId);
}

bool LocalStorage::setExecutionReadyToSend(int executionId, bool ready)
{
    return m_content.setExecutionReadyToSend(executionId, ready);
}

boost::optional<qint64> LocalStorage::executionRevision(int executionId) const
{
    return m_content.executionRevision(executionId);
}

// Runs on the class, not on m_database, so it does not depend on which manager this object was
// given.
bool LocalStorage::catchUpSchema()
{
    return DatabaseManager::catchUpSchema();
}

QString LocalStorage::stageNameOfExecution(int executionId) const
{
    return executionDao()->stageNameOfExecution(executionId);
}

bool LocalStorage::saveQueuedNotice(int executionId, const QString &noticeKey, const QString &submissionId)
{
    return executionDao()->saveQueuedNotice(executionId, noticeKey, submissionId);
}

boost::optional<QPair<QString, QString>> LocalStorage::queuedNotice(int executionId) const
{
    return executionDao()->queuedNotice(executionId);
}

// Goes to the state repository directly. It is the same object the content member was built with,
// so states saved along with a content are looked up in the same place.
QList<StateData> LocalStorage::getStateData(int questionId, int stageId, const QList<int> &values) const
{
    return m_stateDataRepository->getStateData(questionId, stageId, values);
}

VaskReserveData LocalStorage::getVaskReserveData(int executionId, const QString &sExecutionId,
                                                 int standardEntityId) const
{
    return m_content.getVaskReserveData(executionId, sExecutionId, standardEntityId);
}

int LocalStorage::localExecutionId(const QString &sExecutionId, int standardEntityId) const
{
    return m_content.localExecutionId(sExecutionId, standardEntityId);
}

// The records become the one inner list of a list of lists. With no records the content member
// still gets one list, an empty one.
bool LocalStorage::saveVaskReserveDataList(const QList<VaskReserveData> &reserves)
{
    return m_content.saveVaskContents({reserves});
}

// The order of the four lists is the order in which their contents are written: documents,
// entities, XSD tabs, check lists. This stores the records themselves; which records belong to the
// event is stored by saveVaskReserveDataIds, so keeping an event whole takes both calls.
bool LocalStorage::saveVaskEventTasksContent(const VaskEventTasksData &event)
{
    return m_content.saveVaskContents({event.documents, event.entities, event.xsdTabs, event.checkLists});
}

// Hands the event to the DAO without touching the content tables; the records' content needs
// saveVaskEventTasksContent.
bool LocalStorage::saveVaskReserveDataIds(const QString &eventId, const QString &eventExecutionId,
                                          const VaskEventTasksData &event)
{
    return executionDao()->saveVaskReserveDataIds(eventId, eventExecutionId, event);
}

// The answer comes back through event, which is changed in place, and through earlier. There is no
// return value to check.
void LocalStorage::loadVaskReserveDataIds(const QString &eventId, VaskEventTasksData &event,
                                          QList<int> *earlier) const
{
    executionDao()->loadVaskReserveDataIds(eventId, event, earlier);
}

boost::optional<QList<int>> LocalStorage::activityStepExecutionIds(const QString &appealId,
                                                                   const QStringList &eventIds) const
{
    return executionDao()->activityStepExecutionIds(appealId, eventIds);
}

bool LocalStorage::saveEventTaskRows(const ServerVaskEventTasksData &event)
{
    return m_content.saveEventTaskRows(event);
}

bool LocalStorage::saveActivityTaskRows(const QList<ServerControlCheckListsObject> &activities)
{
    return m_content.saveActivityTaskRows(activities);
}

// An execution without a task gives a default-constructed item, which looks like any other item to
// the caller. Use findTaskItem where a missing task must be told apart.
TaskItem LocalStorage::getTaskItem(int executionId) const
{
    return findTaskItem(executionId).value_or(TaskItem());
}

boost::optional<TaskItem> LocalStorage::findTaskItem(int executionId) const
{
    return m_tasks.findTaskItem(executionId);
}

// Stores a single task through the DAO's list call, after mapping it to its row form.
bool LocalStorage::saveTask(const TaskItem &task)
{
    return taskDao()->saveTasks({toTaskDbItem(task)});
}

// The task is taken by value, so only the stored row gets the new type and the caller's item keeps
// its own.
bool LocalStorage::saveTaskAs(TaskItem task, const QString &type)
{
    task.type = type;
    return saveTask(task);
}

bool LocalStorage::getTaskCoordinates(int executionId, double &latitude, double &longitude) const
{
    return m_tasks.getTaskCoordinates(executionId, latitude, longitude);
}

bool LocalStorage::getOrganizationName(int executionId, QString &name) const
{
    return m_tasks.getOrganizationName(executionId, name);
}

QList<TaskItem> LocalStorage::getTasksOfType(const QString &type) const
{
    return m_tasks.getTasksOfType(type);
}

QList<TrackPoint> LocalStorage::getTaskTrackPoints(const ComponentIdItem &key) const
{
    return m_tasks.getTaskTrackPoints(key);
}

QMap<QString, ServerEventTaskData> LocalStorage::getActivityTask(const QString &taskId) const
{
    return taskDao()->activityTasksById(taskId);
}

QMap<int, ServerSubserviceProcessData> LocalStorage::getActiveTasksByAppeal(const QString &appealId) const
{
    return taskDao()->activeTasksByAppeal(appealId);
}

// The fields are passed by position: id, name, description, title, platform. getScreens reads them
// back in the same order, so a field added or moved here must be changed there too, or texts end
// up in each other's place.
bool LocalStorage::saveScreens(const QList<ScreenData> &screens)
{
    QList<ScreenDbItem> rows;
    rows.reserve(screens.size());
    for (const ScreenData &screen : screens)
        rows.append(ScreenDbItem(screen.id, screen.name, screen.description, screen.title, screen.platform));
    return m_database->screenDao()->insertScreens(rows, true);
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

// The position is the first parameter here but the last one of the DAO call; it is filled in by
// reference.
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

bool LocalStorage::saveAttachmentEntities(const QList<AttachmentEntityData> &attachments)
{
    return executionDao()->saveAttachmentEntities(attachments, true);
}

QList<AttachmentEntityData> LocalStorage::getAttachmentEntities(int executionId) const
{
    return executionDao()->getAttachmentEntitiesByExecution(executionId);
}

QList<SelectedChainData> LocalStorage::getSelectedChains(int executionId) const
{
    return executionDao()->getSelectedChainsByExecution(executionId);
}

bool LocalStorage::saveSelectedChains(const QList<SelectedChainData> &chains)
{
    return executionDao()->saveSelectedChains(chains, true);
}

// Combines three separate reads, in the order chains, questions, components. The parts are looked
// up by the local execution id alone; for activity executions, getVaskExecutionAnswers also passes
// the string id.
AnsweredExecutionData LocalStorage::getExecutionAnswers(int executionId) const
{
    const ExecutionDao *dao = executionDao();
    return AnsweredExecutionData(dao->getAnsweredChainsByExecution(executionId),
                                 dao->getAnsweredQuestionsByExecution(executionId),
                                 dao->getAnsweredComponentsByExecution(executionId));
}

// Both ids go into each of the three reads, so chains, questions and components are picked by the
// same pair. Passing different ids to one of them would mix the answers of two executions in one
// result.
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

// With this SQL verb a row that clashes on a unique key is deleted and inserted anew, so the old
// values do not survive. Each item must carry its complete row, not just the fields that changed.
// To change list answers alone, use the updateListAnswers calls.
bool LocalStorage::saveAnsweredComponents(const QList<AnsweredComponentData> &components)
{
    return executionDao()->saveAnsweredComponents(components, QStringLiteral("INSERT OR REPLACE"));
}

bool LocalStorage::updateListAnswers(const QVector<SelectedComponentAnswerData> &answers)
{
    return executionDao()->updateListAnswers(answers);
}

bool LocalStorage::updateListAnswersBySId(const QVector<SelectedComponentAnswerData> &answers,
                                          const QString &sExecutionId)
{
    return executionDao()->updateListAnswersBySId(answers, sExecutionId);
}

bool LocalStorage::updateListAnswerByUuid(qint64 value, qint64 endTime, const QByteArray &uuid)
{
    return executionDao()->updateListAnswerByUuid(value, endTime, uuid);
}

bool LocalStorage::deleteAnsweredComponents(int executionId, const QString &sExecutionId, int chainId,
                                            int answeredPosition)
{
    return executionDao()->deleteAnsweredComponents(executionId, sExecutionId, chainId, answeredPosition);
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

bool LocalStorage::updateAnsweredChainColor(int chainId, int answeredPosition, int executionId, const QString &color)
{
    return executionDao()->updateAnsweredChainColor(chainId, answeredPosition, executionId, color);
}

bool LocalStorage::saveAnsweredChain(const QList<AnsweredChainData> &chains,
                                     const QList<AnsweredQuestionData> &questions,
                                     const QList<AnsweredComponentData> &components)
{
    return m_writer.saveAnsweredChain(chains, questions, components);
}

bool LocalStorage::replaceAnsweredChain(const QList<AnsweredChainData> &chains,
                                        const QList<AnsweredQuestionData> &questions,
                                        const QList<AnsweredComponentData> &components)
{
    return m_writer.replaceAnsweredChain(chains, questions, components);
}

bool LocalStorage::saveAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &answer)
{
    return m_writer.saveAnswer(key, answer);
}

QSharedPointer<Answer> LocalStorage::createAnswer(const AnsweredComponentData &row, const ValidationItem &validation)
{
    return m_answers.createAnswer(row, validation);
}

QList<ComponentItem> LocalStorage::toComponentItems(const QList<AnsweredComponentData> &rows)
{
    return m_items.toComponentItems(rows);
}

boost::optional<ComponentItem> LocalStorage::getComponentItem(int executionId, int chainId, int answeredPosition,
                                                              int componentId)
{
    return m_items.getComponentItem(executionId, chainId, answeredPosition, componentId);
}

// Reads the question's rows and builds the items from them. A caller that also needs the rows
// should use getQuestionComponentItemsAndRows, which saves a second read.
QList<ComponentItem> LocalStorage::getQuestionComponentItems(int executionId, int chainId, int answeredPosition,
                                                             int questionId)
{
    return toComponentItems(getQuestionAnsweredComponents(executionId, chainId, answeredPosition, questionId));
}

// Whatever rows held before is overwritten. The items are built from exactly the rows handed out,
// so the two cannot differ through a write made between two reads.
QList<ComponentItem> LocalStorage::getQuestionComponentItemsAndRows(int executionId, int chainId,
                                                                    int answeredPosition, int questionId,
                                                                    QList<AnsweredComponentData> &rows)
{
    rows = getQuestionAnsweredComponents(executionId, chainId, answeredPosition, questionId);
    return toComponentItems(rows);
}

int LocalStorage::addProducedChain(const ComponentIdItem &key, int chainId)
{
    return m_writer.addProducedChain(key, chainId);
}

bool LocalStorage::removeExecutionAnswers(int executionId)
{
    return m_writer.removeExecutionAnswers(executionId);
}

bool LocalStorage::removeProducedChain(const ComponentIdItem &key, const ProducedChainItem &chain,
                                       QStringList *releasedFiles)
{
    return m_writer.removeProducedChain(key, chain, releasedFiles);
}

QList<int> LocalStorage::serverFilesNamed(int executionId) const
{
    return m_writer.serverFilesNamed(executionId);
}

bool LocalStorage::removeUnnamedFileRows(int executionId, const QList<int> &ids, QStringList *releasedFiles)
{
    return m_writer.removeUnnamedFileRows(executionId, ids, releasedFiles);
}

QList<EntityValueData> LocalStorage::getEntityValues(int executionId, int componentId) const
{
    return m_answers.getEntityValues(executionId, componentId);
}

QList<EntityValueData> LocalStorage::getEntityValuesBySId(const QString &sExecutionId, int componentId) const
{
    return m_answers.getEntityValuesBySId(sExecutionId, componentId);
}

// One speed goes with the whole set of coordinates. Points that already exist as TrackPoint items
// go through saveRecordedTrackPoints.
bool LocalStorage::saveAnsweredTrackPoints(const ComponentIdItem &key, const QList<QList<double>> &coordinates,
                                           float speed)
{
    return m_writer.saveAnsweredTrackPoints(key, coordinates, speed);
}

bool LocalStorage::saveRecordedTrackPoints(const ComponentIdItem &key, const QList<TrackPoint> &points)
{
    return m_writer.saveRecordedTrackPoints(key, points);
}

QList<TrackPoint> LocalStorage::getAnsweredTrackPoints(const ComponentIdItem &key) const
{
    return m_answers.getAnsweredTrackPoints(key);
}

// The question id of the key is not part of the lookup: execution, chain, answered position and
// component decide which points go.
bool LocalStorage::deleteAnsweredTrackPoints(const ComponentIdItem &key)
{
    return executionDao()->deleteAnsweredTrackPoints(key.executionId, key.chainId, key.answeredPosition, key.componentId);
}

QList<AnsweredGeoPointItem> LocalStorage::getAnsweredGeoPoints(const ComponentIdItem &key) const
{
    return m_answers.getAnsweredGeoPoints(key);
}

// Meant for an attachment that already has its id: a row stored under the same id is replaced. New
// files go through addFileAttachment.
bool LocalStorage::saveFileAttachment(const AttachmentItem &attachment)
{
    return m_files.saveFileAttachment(attachment);
}

// The item is a copy, so the id reaches the caller through the return value alone, with -1 for
// failure. Check for -1 before putting the id into an answer.
int LocalStorage::addFileAttachment(AttachmentItem attachment)
{
    return m_files.addFileAttachment(attachment);
}

bool LocalStorage::recordUploadedFile(const AttachmentItem &uploaded)
{
    return m_files.recordUploadedFile(uploaded);
}

bool LocalStorage::moveFile(const AttachmentItem &attachment, const QString &newFileUrl)
{
    return m_files.moveFile(attachment, newFileUrl);
}

bool LocalStorage::deleteFileAttachment(const AttachmentItem &attachment)
{
    return m_files.deleteFileAttachment(attachment);
}

// A plain read that reserves nothing: another attachment may take the next number right after it.
// To get an id for a new file call addFileAttachment, which reads the last id and writes the row
// in one transaction.
int LocalStorage::getLastFileAttachmentId() const
{
    return executionDao()->getLastFileAttachmentId();
}

// Lists the file addresses of all executions, without filter or order; an address held by two rows
// appears twice. None means the query failed, while an empty list means that no attachment is
// stored. A caller that decides from this list which files are still in use must keep the two
// apart, or a failed read would look as if no file were held.
boost::optional<QStringList> LocalStorage::heldAttachmentFiles() const
{
    // Without a database argument the query runs on Qt's default connection.
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT fileUrl FROM fileattachmentdata"))) {
        qWarning() << "The files of the answers could not be read:" << query.lastError().text();
        return boost::none;
    }
    QStringList files;
    while (query.next())
        files.append(query.value(0).toString());
    return files;
}

QList<AttachmentItem> LocalStorage::getFileAttachments(int executionId) const
{
    return m_files.getFileAttachments(executionId);
}

QList<AttachmentItem> LocalStorage::getFileAttachmentsBySId(const QString &sExecutionId) const
{
    return m_files.getFileAttachmentsBySId(sExecutionId);
}

QList<AttachmentItem> LocalStorage::getFileAttachmentsByIds(int executionId, const QList<int> &ids) const
{
    return m_files.getFileAttachmentsByIds(executionId, ids);
}

QList<DocumentSignerDbItem> LocalStorage::getDocumentSigners(int executionId, const QString &sExecutionId) const
{
    return executionDao()->getDocumentSignersByExecution(executionId, sExecutionId);
}

QList<DocumentSignerDbItem> LocalStorage::getDocumentSignersByAppeal(const QString &appealId) const
{
    return executionDao()->getDocumentSignersByAppeal(appealId);
}

// The activity table is ensured first, on each call, and && stops at the first failure, so no
// signer is written when the table could not be created.
bool LocalStorage::addDocumentSigner(const DocumentSignerDbItem &signer)
{
    return taskDao()->createActivityTable() && executionDao()->saveDocumentSigner(signer, true);
}

bool LocalStorage::deleteDocumentSigner(const DocumentSignerDbItem &signer)
{
    return executionDao()->deleteDocumentSigner(signer);
}

bool LocalStorage::updateDocumentSigner(const DocumentSignerDbItem &signer)
{
    return executionDao()->updateDocumentSigner(signer);
}

// The DAO takes the component before the chain, position and question, unlike the answer lookups
// in heldDocumentIds. These are all plain numbers, so a swapped pair would compile and simply find
// the wrong requests.
QList<SignRequestDbItem> LocalStorage::getSignRequests(const ComponentIdItem &key) const
{
    return executionDao()->getSignRequestsByComponent(key.executionId, key.componentId, key.chainId,
                                                      key.answeredPosition, key.questionId);
}

// The DAO expects the journal id first, the reverse of the order here.
QList<SignRequestDbItem> LocalStorage::getSignRequestsByJournal(const QString &appealId, int journalId) const
{
    return executionDao()->getSignRequestsByJournal(journalId, appealId);
}

// Both tables are ensured before the insert. The chain stops at the first failure, so false can
// mean that a table was not created as well as that the request was not written.
bool LocalStorage::addSignRequest(const SignRequestDbItem &request)
{
    return taskDao()->createMediaFileTable() && executionDao()->createAnsweredComponentTable()
           && executionDao()->saveSignRequest(request, true);
}

// Writes the request into the database that the shelf opens for the given account, not into the
// current one. The lambda holds request by reference, so it may run only while this call lasts.
// Its result tells the shelf whether the insert worked.
bool LocalStorage::addSignRequestAside(const QString &accountKey, const SignRequestDbItem &request)
{
    return AccountDataShelf::writeAside(accountKey, [&request](QSqlDatabase &database) {
        // Bound to the database passed in; a query without it would use the default connection and
        // put the row among the current account's data.
        QSqlQuery query(database);
        return ExecutionDocumentTables::insertSignRequestRow(query, request);
    });
}

bool LocalStorage::updateSignRequestStatus(int id, const QString &status)
{
    return executionDao()->updateSignRequestStatus(id, status);
}

bool LocalStorage::confirmSignRequestDocuments(int id, const QList<int> &confirmed)
{
    return executionDao()->confirmSignRequestDocuments(id, confirmed);
}

// Tells which server documents the component's answer holds at this moment. For a file answer
// there is one entry per attached file, in the answer's order, with 0 for a file that is not on
// the server. For example, attachments 7 and 9, with 7 stored on the server as 120 and 9 not yet
// uploaded, give 120, 0. Without an answer row the list is empty.
QList<int> LocalStorage::heldDocumentIds(const ComponentIdItem &key) const
{
    const QList<AnsweredComponentData> rows = executionDao()->getAnsweredComponentsByQuestionAndId(
        key.executionId, key.chainId, key.answeredPosition, key.questionId, key.componentId);
    if (rows.isEmpty())
        return {};
    // When several rows match, the last one counts. namedDocumentIds picks the same one, and the
    // two must stay in step.
    const AnsweredComponentData &row = rows.last();
    // The rendered documents are the platform's own: their ids are what a request names.
    if (row.componentType.namesDocuments())
        return documentIdsIn(row);
    QList<int> held;
    QList<int> attachmentIds;
    // An entry that is not a number becomes 0.
    for (const QVariant &id : row.listAnswer)
        attachmentIds << id.toInt();
    // One query fetches all the files; the loop below then matches them by id, so the order in
    // which the rows come back does not matter.
    const QList<AttachmentItem> files = getFileAttachmentsByIds(key.executionId, attachmentIds);
    for (int id : qAsConst(attachmentIds)) {
        // Stays 0 both when the attachment's row is gone and when its file has not reached the
        // server.
        int serverId = 0;
        for (const AttachmentItem &file : files) {
            if (file.id == id && file.isOnServer())
                serverId = file.serverId;
        }
        // Added even when it is 0. Leaving it out would make an answer with one uploaded and one
        // waiting file look the same as an answer with the uploaded file alone.
        held << serverId;
    }
    return held;
}

// Unlike heldDocumentIds, this gives nothing for attached files: only an answer whose type names
// documents yields ids. The check for no rows must come first, as last() may not be called on an
// empty list.
QList<int> LocalStorage::namedDocumentIds(const ComponentIdItem &key) const
{
    const QList<AnsweredComponentData> rows = executionDao()->getAnsweredComponentsByQuestionAndId(
        key.executionId, key.chainId, key.answeredPosition, key.questionId, key.componentId);
    if (rows.isEmpty() || !rows.last().componentType.namesDocuments())
        return {};
    return documentIdsIn(rows.last());
}

// Reads the ids from the JSON array kept in the string answer: [{"id":5},{"id":8}] gives 5, 8.
// Text that is not valid JSON, or not an array, gives an empty list. An element without a numeric
// id still adds an entry, 0, so the count follows the array.
QList<int> LocalStorage::documentIdsIn(const AnsweredComponentData &row)
{
    QList<int> ids;
    for (const QJsonValue &document : QJsonDocument::fromJson(row.stringAnswer.toUtf8()).array())
        ids << document.toObject().value(QStringLiteral("id")).toInt();
    return ids;
}

// Brings together the requests stored for the component and the documents its answer holds now,
// and leaves the choice to signRequestForDocuments. Nothing is cached, so after a file is added,
// removed or uploaded the next call already works with the new set.
SignRequestItem LocalStorage::componentSignRequest(const ComponentIdItem &key) const
{
    return signRequestForDocuments(getSignRequests(key), heldDocumentIds(key));
}

bool LocalStorage::saveQuickInput(const QString &appealId, const ComponentIdItem &key, const QString &text)
{
    return executionDao()->saveQuickInput(appealId, key, text, true);
}

QList<QuickInputItem> LocalStorage::getQuickInputs(const QString &appealId, const ComponentIdItem &key) const
{
    return executionDao()->getQuickInputs(appealId, key);
}

// Works on the whole appeal: unlike saving and reading, it takes no component key, so the inputs
// of single components cannot be removed through it.
bool LocalStorage::deleteQuickInputs(const QString &appealId)
{
    return executionDao()->deleteQuickInputsByAppeal(appealId);
}
