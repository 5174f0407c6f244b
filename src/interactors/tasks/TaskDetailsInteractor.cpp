/*
 * Brings tasks, submissions and event steps from the server onto the device and reports them once
 * they are stored. For an ordinary task the content is saved first, its files are fetched next and
 * the task row is written last, with a check before that row that the account which asked is still
 * signed in. Opening and taking a task share these steps and differ mainly in that taking also
 * fetches the entity files and may shuffle test chains. Two download groups, one for answer files
 * and one for entity files, are shared between calls and refuse a second batch while one is
 * running. Submissions and event steps skip the files: they are converted, given a local execution
 * id, stored and handed back.
 */
#include "TaskDetailsInteractor.h"

#include "common/utils/FileUtils.h"
#include "common/utils/GeoUtils.h"
#include "device/position/GeoManager.h"
#include "interactors/SignedInAccount.h"
#include "interactors/async/DownloadFileAction.h"
#include "interactors/progress/AnswerFilesRecovery.h"
#include "api/activities/ServerControlCheckListsObject.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "model/content/attachments/AttachmentRef.h"
#include "model/content/attachments/ServerFileRows.h"
#include "model/structure/QuestionData.h"
#include "model/convert/VaskReserveDataConversion.h"
#include "model/reply/progress/ServerSelectedChainData.h"
#include "network/ApiRepository.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/dao/VaskTaskDataConversion.h"
#include "storage/database/AttachmentFileRows.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/TaskRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QVariant>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <random>

namespace {

// sId is a text and executionId a number: the task is named by whichever the road has.
QString taskNotSavedText(const QVariant &task)
{
    // Qt looks a translation up by its context and source text together, so changing either one
    // here loses the match. A free function has no class to take the context from, which is why it
    // is written out.
    return QCoreApplication::translate("TaskDetailsInteractor", "Не удалось сохранить задачу %1").arg(task.toString());
}

// Both texts go to the log and to the error callback unchanged, and they are not translated.
const QString emptyUrlText = QStringLiteral("Attachment's url is empty");
const QString emptyFileNameText = QStringLiteral("File name is empty");
// The words the server gives a submission still being filled in: opened again, it goes on as a draft.
const QStringList draftStatuses = {QStringLiteral("draft"), QStringLiteral("in_process"), QStringLiteral("in_progress")};

// Tasks taken from one of these lists get their chains shuffled in downloadAllAttachments. The
// comparison is exact, so a list type in another spelling or case is not shuffled.
const QStringList testListTypes = {QStringLiteral("TYPE_TESTS_IN_PROGRESS"), QStringLiteral("TYPE_TESTS_NEW"),
                                   QStringLiteral("TYPE_TESTS_MY")};

// Lets timers and posted events run in the middle of longer work without letting the user press
// anything or a socket deliver a reply. State may still change during the call, so a caller has to
// check again whatever it relied on before it, as downloadAllAttachments does with the account.
void processPendingEvents()
{
    // The excluded events are not lost: they stay pending until the event loop next runs without
    // these flags.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

// Decides whether an answer's value is read as file references at all; values of other kinds are
// left unparsed.
bool isFileKind(const ComponentType &kind)
{
    return kind.namesFileRows();
}

/** The file references of an answer value: a JSON array, or its text; empty text and "null" hold none. */
QList<AttachmentRef> fileRefs(const QJsonValue &value)
{
    // Text that is not a JSON array parses to an empty one, so a malformed answer counts as having
    // no files instead of ending the download.
    QJsonArray array;
    if (value.isString()) {
        const QString text = value.toString();
        if (text.isEmpty() || text == QLatin1String("null"))
            return {};
        array = QJsonDocument::fromJson(text.toUtf8()).array();
    } else {
        // A value that is missing, null or an object also gives an empty array here.
        array = value.toArray();
    }
    QList<AttachmentRef> refs;
    for (const QJsonValue &element : array)
        refs.append(AttachmentRef::fromJson(element.toObject()));
    return refs;
}

// The files of one value all get the same key, so the key does not tell the pictures of a gallery
// apart. The server's file id, first in the pair, does, and rows are later looked up by it.
void appendFiles(QList<ComponentFileItem> &items, const ComponentIdItem &key, const ComponentType &kind,
                 const QJsonValue &value)
{
    for (const AttachmentRef &ref : fileRefs(value))
        items.append(ComponentFileItem(key, qMakePair(ref.id, ref.url), kind));
}

/** The path with "_<n>" put before the extension of its file name. */
QString numberedPath(const QString &path, int number)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The first dot counts, not the last: "a.tar.gz" with 2 becomes "a_2.tar.gz". A name without a
    // dot just gets the number at its end, so "a" becomes "a_2".
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString rest = dot < 0 ? QString() : name.mid(dot);
    // Only the file name changes: the numbered file stays in the folder of the path it was made
    // from.
    return info.dir().filePath(stem + QLatin1Char('_') + QString::number(number) + rest);
}

} // namespace

// The services are used by replies that come long after a call has returned, and those replies
// also capture this object. Both therefore have to live until the requests and downloads that were
// started are over.
TaskDetailsInteractor::TaskDetailsInteractor(ApiRepository *api, LocalStorage *storage, FilePathsRepository *paths,
                                             Downloader *downloader, SettingsStore *settings,
                                             ComponentAttachmentRepository *attachments, TaskRepository *tasks,
                                             GeoManager *geoManager)
    : m_api(api)
    , m_storage(storage)
    , m_paths(paths)
    , m_downloader(downloader)
    , m_settings(settings)
    , m_attachments(attachments)
    , m_tasks(tasks)
    , m_geoManager(geoManager)
{
}

// Fetches the short form of the task and stores nothing: the result goes straight to the callback,
// with the distance from the device worked out on the way.
void TaskDetailsInteractor::getTaskById(int executionId, const TaskCallback &success, const ErrorCallback &error)
{
    m_api->getTaskShort(
        executionId,
        [this, success](const TaskItem &reply) {
            TaskItem task = reply;
            // A task that came with fewer than two coordinates keeps the distance it had in the
            // reply.
            if (task.coord.size() >= 2) {
                // The first coordinate is paired with the device's latitude and the second with
                // its longitude, so swapping either pair gives a wrong distance.
                task.distance = geoDistance(task.coord.at(0), task.coord.at(1), m_geoManager->latitude(),
                                            m_geoManager->longitude());
            }
            success(task);
        },
        error);
}

// Only the execution id of the given task is used. Its other fields are not merged into the reply,
// so a caller that needs one, such as the list type, has to carry it over itself.
void TaskDetailsInteractor::refreshTask(const TaskItem &task, const TaskCallback &success, const ErrorCallback &error)
{
    getTaskById(task.executionId, success, error);
}

// Both groups count, since taking a task needs both of them. A running fetchGoneChoicePictures
// uses the entity group and so also makes getExecution and assignTask answer that they are busy.
bool TaskDetailsInteractor::isDownloading() const
{
    return m_answerDownloads.isRunning() || m_entityDownloads.isRunning();
}

// Opens a task already on the inspector's list. Callers get error when the task could not be
// opened, or success when it is stored; filesError may follow success when some answer files did
// not come. The entity files are not fetched on this road; fetchGoneChoicePictures can bring back
// missing ones.
void TaskDetailsInteractor::getExecution(const TaskItem &task, const QString &listType, const TaskCallback &success,
                                         const ErrorCallback &error, const ErrorCallback &filesError)
{
    // Asked before the request goes out: a batch refused later would leave new content stored with
    // its files not fetched and the task row not saved.
    if (isDownloading()) {
        error(NetworkFailure(GroupAsyncAction::busyMessage(), NetworkFailure::Busy));
        return;
    }
    // What the server listed when the content was asked for is no news once it came; a list landing meanwhile may be.
    const qint64 listedWhenAsked = UnsentExecutions::listedCompletion(task.executionId);
    m_api->getExecution(
        task.executionId,
        [this, task, listType, success, error, filesError, listedWhenAsked](const ReserveData &content) {
            // The downloads that follow fail once the account has changed; the task is saved only if the
            // account it was asked for is still signed in then.
            const SignedInAccount asked(m_settings);
            // isContentStored has already told the error callback, so a second call here would
            // report one failure twice.
            if (!isContentStored(content, task, listedWhenAsked, error))
                return;
            // The content has to be stored by now, because the text about files that did not come
            // takes the question titles from the storage.
            downloadAndSaveAttachments(
                content,
                [this, asked, task, listType, success, error, filesError](
                    const boost::optional<NetworkFailure> &notFetched) {
                    qInfo() << "downloadAndSaveAttachments done successfully";
                    // A task not stored has told the error callback.
                    if (!finishTask(task, listType, asked, success, error)) {
                        qWarning() << "Task" << task.executionId << "was downloaded but not stored";
                        return;
                    }
                    // The task is open; the files the server did not give are shown as not loaded.
                    if (notFetched && filesError)
                        filesError(*notFetched);
                },
                [error](const NetworkFailure &message) {
                    qWarning() << "Error while downloading and save attachments";
                    error(message);
                });
        },
        error);
}

// Takes the task on the server, then stores its content and files. A failure from before the
// content is stored goes to error; one from the downloads, or from the final save of the task,
// goes to downloadError.
void TaskDetailsInteractor::assignTask(const TaskItem &task, bool backup, const QString &listType,
                                       const TaskCallback &success, const ErrorCallback &error,
                                       const ErrorCallback &downloadError)
{
    if (isDownloading()) {
        error(NetworkFailure(GroupAsyncAction::busyMessage(), NetworkFailure::Busy));
        return;
    }
    // The repository lets events run before it hands the reply over, after the transport's check: a sign-out
    // may come in between.
    const SignedInAccount asked(m_settings);
    // Read before the request is sent, so that a task list arriving while the reply is awaited can
    // be told from what was known when asking.
    const qint64 listedWhenAsked = UnsentExecutions::listedCompletion(task.executionId);
    m_api->assignTask(
        task.executionId, backup,
        [this, asked, task, listType, success, error, downloadError, listedWhenAsked](const ReserveData &content) {
            // Nothing of the task is on the phone yet: it is not taken here, which is no failed download.
            if (isStillSignedIn(asked, task, error))
                downloadAllAttachments(task, listType, content, listedWhenAsked, success, downloadError, error);
        },
        error);
}

// Carries a taken task through its steps: shuffle, store the content, entity files, answer files,
// task row. A failed download does not undo the taking: the task is still saved and given to
// success, and the failure is told afterwards, so a caller must be ready for both callbacks in one
// call.
void TaskDetailsInteractor::downloadAllAttachments(const TaskItem &task, const QString &listType,
                                                   const ReserveData &content, qint64 listedWhenAsked,
                                                   const TaskCallback &success,
                                                   const ErrorCallback &error, const ErrorCallback &notStored)
{
    // Noted before processPendingEvents below, during which a sign-out may happen. The check after
    // that call compares against this moment.
    const SignedInAccount asked(m_settings);
    // The shuffle writes new positions, so it works on a copy. That same copy is stored and used
    // for the downloads, which keeps the keys of the files in line with the stored positions.
    ReserveData prepared = content;
    // Done before the content is stored, so that the order the inspector sees is the one kept on
    // the device.
    if (testListTypes.contains(listType))
        shuffleTestChains(prepared);
    processPendingEvents();
    // Until the content is stored there is nothing to open, so a failure goes to notStored when
    // the caller gave one and to the general callback otherwise.
    const ErrorCallback &told = notStored ? notStored : error;
    if (!isStillSignedIn(asked, task, told) || !isContentStored(prepared, task, listedWhenAsked, told))
        return;

    // Shared by both download steps. A missing file is no reason to lose a task the server has
    // already assigned, so the row is saved all the same and the message comes after it.
    const ErrorCallback failed = [this, asked, task, listType, success, error](const NetworkFailure &message) {
        qWarning() << "Error while downloading attachments:" << message.text;
        // If the batch ended because another account signed in, the change of account is what gets
        // told, and the task row is not written for the wrong inspector.
        if (!isStillSignedIn(asked, task, error))
            return;
        // When the row cannot be saved, finishTask has told that failure already, and the
        // download's message is not added to it.
        if (finishTask(task, listType, asked, success, error))
            error(message);
    };
    // The answer files are started only after the entity files have come and their paths are
    // saved. If this first step fails, the answer files are not tried at all and the flow goes
    // straight to failed.
    downloadAndSaveAttachmentEntity(
        prepared,
        [this, asked, prepared, task, listType, success, error, failed] {
            downloadAndSaveAttachments(
                prepared,
                [this, asked, task, listType, success, error](const boost::optional<NetworkFailure> &notFetched) {
                    qInfo() << "downloadAndSaveAttachments done successfully";
                    // A task not stored has told the error callback.
                    if (!finishTask(task, listType, asked, success, error)) {
                        qWarning() << "Task" << task.executionId << "was downloaded but not stored";
                        return;
                    }
                    // Told after success: the task is open by now, and this message only explains
                    // which of its files are absent.
                    if (notFetched)
                        error(*notFetched);
                },
                failed);
        },
        failed);
}

// On false the error callback has been called, so the caller just returns. The text in what goes
// to the log only; the inspector gets the general message about the changed account.
bool TaskDetailsInteractor::isStillSignedIn(const SignedInAccount &asked, const QString &what,
                                            const ErrorCallback &error)
{
    if (asked.isCurrent())
        return true;
    qWarning().noquote() << what << "came after a change of account: nothing of it is stored";
    error(NetworkFailure(SignedInAccount::changedText(), NetworkFailure::AccountChanged));
    return false;
}

bool TaskDetailsInteractor::isStillSignedIn(const SignedInAccount &asked, const TaskItem &task,
                                            const ErrorCallback &error)
{
    return isStillSignedIn(asked, QStringLiteral("The content of task %1").arg(task.executionId), error);
}

// Does the storing itself, in spite of its name, and gives whether it worked. On false the error
// callback has been called. It has to run before the downloads, whose rows and messages build on
// the stored content.
bool TaskDetailsInteractor::isContentStored(const ReserveData &content, const TaskItem &task, qint64 listedWhenAsked,
                                            const ErrorCallback &error)
{
    // A task whose content is not on the device is neither downloaded nor opened.
    ServerCopy copy;
    if (m_storage->saveReserveData(content, &copy, false, listedWhenAsked)) {
        // A notice belongs to the content stored last. Without this, a notice from an earlier
        // opening would still be shown after the server's content was taken normally.
        m_serverAnswersNotices.remove(task.executionId);
        // The storage reports that it passed the server's copy over. The text is kept for
        // takeServerAnswersNotice and is not sent as an error, because the task still opens.
        if (copy.passedOver) {
            m_serverAnswersNotices.insert(task.executionId,
                                          UnsentWorkGate::serverHoldsOtherAnswersText(
                                              task, UnsentExecutions::waitingOf(task.executionId)));
        }
        return true;
    }
    qWarning() << "The content of task" << task.executionId << "was not stored";
    error(NetworkFailure(taskNotSavedText(task.executionId), NetworkFailure::NotStored));
    return false;
}

// Taking removes the notice, so it is shown once. A second call, or one for a task without a
// notice, gives an empty text.
QString TaskDetailsInteractor::takeServerAnswersNotice(int executionId)
{
    return m_serverAnswersNotices.take(executionId);
}

// The last step of both roads. True means the row is stored and success has been called; false
// means error has been called instead, and the caller must not report again.
bool TaskDetailsInteractor::finishTask(const TaskItem &task, const QString &listType, const SignedInAccount &asked,
                                       const TaskCallback &success, const ErrorCallback &error)
{
    // Checked anew here because the downloads may have taken long enough for another inspector to
    // sign in.
    if (!isStillSignedIn(asked, task, error))
        return false;
    // The list type is set on a copy, and that copy is both stored and given to success, so the
    // page and the storage agree on it.
    TaskItem updated = task;
    updated.setDownloadedType(listType);
    if (!m_tasks->saveTask(updated)) {
        error(NetworkFailure(taskNotSavedText(task.executionId), NetworkFailure::NotStored));
        return false;
    }
    success(updated);
    return true;
}

// Reorders test chains by exchanging positions; the lists themselves keep their order. Positions
// only move between the members of one chain, so no new number appears and none is lost. A chain
// whose shuffle type is Default is left as it came.
void TaskDetailsInteractor::shuffleTestChains(ReserveData &content)
{
    for (const ChainData &chain : qAsConst(content.chains)) {
        if (chain.shuffleType.value() == ShuffleType::Default)
            continue;
        // These point into the content's own lists, so writing through them changes the content.
        // Nothing may be added to or removed from those lists while the pointers are in use.
        QList<ComponentData *> components;
        for (ComponentData &component : content.components) {
            if (component.chainId == chain.id)
                components.append(&component);
        }
        QList<SelectedComponentData *> selected;
        for (SelectedComponentData &component : content.selectedComponents) {
            if (component.selectedChainId == chain.id)
                selected.append(&component);
        }
        // A chain needs members in both lists to be shuffled; with either one empty, its positions
        // stay as they are.
        if (components.isEmpty() || selected.isEmpty())
            continue;
        // Puts the pointers in order of position, so that the positions read next are an ascending
        // list matching them index by index. Members with equal positions keep the order of the
        // content.
        std::stable_sort(components.begin(), components.end(),
                         [](const ComponentData *a, const ComponentData *b) { return a->position < b->position; });
        std::stable_sort(selected.begin(), selected.end(), [](const SelectedComponentData *a,
                                                              const SelectedComponentData *b) {
            return a->position < b->position;
        });
        std::vector<int> componentPositions;
        for (const ComponentData *component : qAsConst(components))
            componentPositions.push_back(component->position);
        std::vector<int> selectedPositions;
        for (const SelectedComponentData *component : qAsConst(selected))
            selectedPositions.push_back(component->position);

        std::random_device device("default");
        std::mt19937 engine(device());
        const bool keepOrder = chain.shuffleType.value() == ShuffleType::ShiftRand;
        std::shuffle(componentPositions.begin(), componentPositions.end(), engine);
        if (!keepOrder) {
            // Hands the shuffled positions out in order. With positions 1, 2, 3 shuffled to 3, 1,
            // 2, the component that was first goes to 3, the second to 1 and the third to 2.
            for (int i = 0; i < components.size(); ++i)
                components[i]->position = componentPositions[static_cast<size_t>(i)];
        }
        // The selected components are shuffled separately and exchange only their own positions,
        // so the two lists may differ in length.
        std::shuffle(selectedPositions.begin(), selectedPositions.end(), engine);
        if (!keepOrder) {
            for (int i = 0; i < selected.size(); ++i)
                selected[i]->position = selectedPositions[static_cast<size_t>(i)];
        }
    }
}

// Gathers the files of all answers from three places: the selected components, the read-only
// answers, and the chains nested in the value of a chain manager. Nothing is fetched or stored
// here. The order of the result matters later, since files sharing one key are numbered in the
// order they appear.
QList<ComponentFileItem> TaskDetailsInteractor::collectAnswerAttachments(const ReserveData &content)
{
    QList<ComponentFileItem> items;
    for (const SelectedComponentData &component : content.selectedComponents) {
        if (!isFileKind(component.type))
            continue;
        const ComponentIdItem key(component.id, component.selectedChainId, component.position,
                                  component.selectedQuestionId, component.executionId);
        // The value is held as text here, so it is wrapped to go through the text branch of
        // fileRefs.
        appendFiles(items, key, component.type, QJsonValue(component.value));
    }

    for (const ComponentData &component : content.components) {
        if (!isFileKind(component.componentType))
            continue;
        // The content's components carry no answer themselves; the first read-only answer with the
        // same component id supplies it. A component without one has no files to fetch.
        const auto answer = std::find_if(content.readOnlyAnswers.cbegin(), content.readOnlyAnswers.cend(),
                                         [&](const ReadOnlyAnswerData &row) {
                                             return row.componentId == component.id;
                                         });
        if (answer == content.readOnlyAnswers.cend())
            continue;
        const ComponentIdItem key(component.id, component.chainId, component.position, component.questionId,
                                  component.executionId);
        appendFiles(items, key, component.componentType, answer->value);
    }

    // A chain manager is not a file component, so the first loop passed it over. Its value is a
    // JSON object whose question_chains hold the answers of the chains chosen in it.
    for (const SelectedComponentData &manager : content.selectedComponents) {
        if (manager.type.value() != ComponentType::ChainManager)
            continue;
        // A value that is not a JSON object reads as an empty one, which leaves no chains to go
        // through.
        const QJsonObject value = QJsonDocument::fromJson(manager.value.toUtf8()).object();
        const auto chains = selectedChainsFromJson(value.value(QLatin1String("question_chains")).toArray());
        for (const ServerSelectedChainData &chain : chains) {
            for (const ServerSelectedQuestionData &question : chain.questions) {
                for (const ServerSelectedComponentData &answered : question.components) {
                    // The nested answer does not say what kind of component it belongs to, so the
                    // kind and chain id are taken from the content. Both the component id and the
                    // question id have to match.
                    const auto component = std::find_if(content.components.cbegin(), content.components.cend(),
                                                        [&](const ComponentData &candidate) {
                                                            return candidate.id == answered.id
                                                                && candidate.questionId == question.id;
                                                        });
                    // The first condition guards the second: the iterator may be read only when a
                    // component was found.
                    if (component == content.components.cend() || !isFileKind(component->componentType))
                        continue;
                    // The position is the chosen chain's, not the component's. If one question is
                    // answered in chains at positions 1 and 2, its files get two different keys
                    // and are not counted as one gallery.
                    const ComponentIdItem key(component->id, component->chainId, chain.position, question.id,
                                              manager.executionId);
                    appendFiles(items, key, component->componentType, answered.rawAnswer);
                }
            }
        }
    }
    return items;
}

// Fetches the content's entity files and stores where they lie. It is all or nothing: one record
// without an address or a usable path ends the call before any download starts, and no handler is
// passed that would let a failed file be left out.
void TaskDetailsInteractor::downloadAndSaveAttachmentEntity(const ReserveData &content,
                                                            const std::function<void()> &onFinished,
                                                            const ErrorCallback &onError)
{
    const QList<AttachmentEntityData> records = content.attachments;
    if (records.isEmpty()) {
        onFinished();
        return;
    }
    // Asked after the check for an empty list, so content without entity files goes on even while
    // another batch runs.
    if (m_entityDownloads.isRunning()) {
        onError(NetworkFailure(GroupAsyncAction::busyMessage(), NetworkFailure::Busy));
        return;
    }
    QList<DownloadPair> pairs;
    for (const AttachmentEntityData &record : records) {
        if (record.url.isEmpty()) {
            qWarning() << emptyUrlText;
            onError(NetworkFailure(emptyUrlText, NetworkFailure::Unaddressable));
            return;
        }
        const QString path = m_paths->attachmentEntityFilePath(record, false, urlSuffix(record.url));
        if (path.isEmpty()) {
            qWarning() << emptyFileNameText;
            onError(NetworkFailure(emptyFileNameText, NetworkFailure::NotStored));
            return;
        }
        pairs.append(qMakePair(record.url, path));
    }
    // A download of an account that has signed out fails: what follows runs for the account signed in.
    runDownloads(m_entityDownloads, pairs,
                 [this, records, pairs, onFinished, onError] {
                     QList<AttachmentEntityData> saved;
                     // Pair i belongs to record i, because each record above either added a pair
                     // or ended the call. Skipping a record there would give files to the wrong
                     // records here.
                     for (int i = 0; i < std::min(records.size(), pairs.size()); ++i) {
                         AttachmentEntityData record = records.at(i);
                         // The saved record names the file on the phone, so that it can be opened
                         // without the server.
                         record.setUrl(pairs.at(i).second);
                         saved.append(record);
                     }
                     // Files whose local paths are not stored would be fetched anew when opened.
                     if (!m_storage->saveAttachmentEntities(saved)) {
                         qWarning() << "The local paths of the entity files were not stored";
                         onError(NetworkFailure(taskNotSavedText(records.isEmpty() ? 0 : records.first().executionId),
                                                NetworkFailure::NotStored));
                         return;
                     }
                     onFinished();
                 },
                 onError);
}

// Fetches again the entity files whose local copy is gone. It has no error callback: every end
// goes to onFinished with the number of pictures that arrived and a text for the inspector, empty
// when there is nothing to tell.
void TaskDetailsInteractor::fetchGoneChoicePictures(int executionId, const PicturesCallback &onFinished)
{
    // A running batch is no failure here, so the answer is 0 and no text; the pictures are looked
    // for again at a later call.
    if (m_entityDownloads.isRunning()) {
        qInfo() << "The pictures of execution" << executionId << "wait: other pictures are being fetched";
        onFinished(0, QString());
        return;
    }
    QList<AttachmentEntityData> gone;
    QList<DownloadPair> pairs;
    for (const AttachmentEntityData &row : m_storage->getAttachmentEntities(executionId)) {
        const QString address = row.serverAddress();
        const QString local = row.localPath();
        // Passed over are rows the server gave no address for and rows whose file is still usable.
        // A row with no local path at all counts as gone and is fetched.
        if (address.isEmpty() || (!local.isEmpty() && ServerFileRows::isUsable(AttachmentFileRows::cleanPath(local))))
            continue;
        // Where the taking puts it, in the execution's media: the row names that place once the file has come.
        const QString target = m_paths->attachmentEntityFilePath(row, false, urlSuffix(address));
        // One row without a place to go does not stop the others, unlike when the task is taken.
        if (target.isEmpty())
            continue;
        gone.append(row);
        pairs.append(qMakePair(address, target));
    }
    if (pairs.isEmpty()) {
        onFinished(0, QString());
        return;
    }
    // Shared, since leave fills it while the downloads run and the completion reads it after this
    // function has returned. Its indexes are those of pairs, which match gone because both grow
    // together.
    const auto notFetched = std::make_shared<QMap<int, NetworkFailure>>();
    const auto leave = [notFetched](int index, const NetworkFailure &failure) {
        notFetched->insert(index, failure);
        // True leaves this picture out and lets the rest go on. A change of account gives false
        // and ends the batch, as the remaining pictures belong to the other inspector's task.
        return failure.cause != NetworkFailure::AccountChanged;
    };
    const auto tell = [](const NetworkFailure &first) {
        return QCoreApplication::translate("TaskDetailsInteractor",
                                           "Картинки вариантов ответа не загружены с сервера: %1. Загрузка "
                                           "повторится при следующем открытии задания.")
            .arg(first.text);
    };
    runDownloads(
        m_entityDownloads, pairs,
        [this, gone, pairs, notFetched, onFinished, tell] {
            QList<AttachmentEntityData> arrived;
            for (int i = 0; i < gone.size(); ++i) {
                // A picture that failed keeps its row untouched, so the next call finds it missing
                // and tries again.
                if (notFetched->contains(i))
                    continue;
                AttachmentEntityData row = gone.at(i);
                row.setUrl(pairs.at(i).second);
                arrived.append(row);
            }
            if (!arrived.isEmpty() && !m_storage->saveAttachmentEntities(arrived)) {
                qWarning() << "The fetched pictures' places were not stored";
                onFinished(0, QCoreApplication::translate("TaskDetailsInteractor",
                                                          "Картинки вариантов ответа не сохранены на устройстве."));
                return;
            }
            // The map is sorted by index, so with failures at 4 and 1 the one at 1 is told. With
            // three pictures and one failure, the callback gets 2 and that text.
            onFinished(arrived.size(), notFetched->isEmpty() ? QString() : tell(notFetched->first()));
        },
        // Another sign-in is told nothing of this one's task.
        [onFinished, tell](const NetworkFailure &failure) {
            onFinished(0, failure.cause == NetworkFailure::AccountChanged ? QString() : tell(failure));
        },
        leave);
}

// Fetches the answer files not yet on the phone and writes a row for each. onFinished gets none
// when all is in place, or one failure summing up the files left out. onError means that the batch
// could not be carried out or that its rows were not stored.
void TaskDetailsInteractor::downloadAndSaveAttachments(const ReserveData &content, const FilesCallback &onFinished,
                                                       const ErrorCallback &onError)
{
    const QList<ComponentFileItem> records = collectAnswerAttachments(content);
    if (records.isEmpty()) {
        onFinished(boost::none);
        return;
    }
    // Asked only once there are records, so a task without answer files is not held up by another
    // batch.
    if (m_answerDownloads.isRunning()) {
        onError(NetworkFailure(GroupAsyncAction::busyMessage(), NetworkFailure::Busy));
        return;
    }
    // A new file never takes a name a row still names (one whose file went after a send, say).
    QSet<QString> takenPaths;
    // If no set of named paths can be had, the new files are only kept apart from each other, not
    // from the paths of older rows.
    if (const boost::optional<QSet<QString>> named = AttachmentFileRows::namedPaths())
        takenPaths = *named;
    // The stored rows are read once for each execution and reused for its other files. They are as
    // they were before this batch.
    QHash<int, QList<AttachmentItem>> rowsOfExecution;
    // The files of one gallery answer share its key, and so its file name: later files of the answer
    // are numbered, so that each keeps a file of its own.
    QHash<ComponentIdItem, int> filesOfAnswer;
    // These four lists run in step: index i is the same file in each. Whatever is skipped must be
    // skipped in all of them, because the completion and the failure map go by that index.
    QList<ComponentFileItem> fetched;
    QList<int> rowIds;
    QStringList rowPaths;
    QList<DownloadPair> pairs;
    for (const ComponentFileItem &record : records) {
        const QString &url = record.file.second;
        if (url.isEmpty()) {
            qWarning() << emptyUrlText;
            onError(NetworkFailure(emptyUrlText, NetworkFailure::Unaddressable));
            return;
        }
        const int executionId = record.key.executionId;
        if (!rowsOfExecution.contains(executionId))
            rowsOfExecution.insert(executionId, m_storage->getFileAttachments(executionId));
        QString path;
        int rowId = 0;
        QString rowPath;
        if (const AttachmentItem *row = ServerFileRows::rowOf(rowsOfExecution.value(executionId), record.file.first)) {
            // One row per server file: a file on the phone already is not fetched again, and a row that lost its
            // file gets it back where the page's own fetch would put it.
            if (ServerFileRows::isUsable(row->fileUrl))
                continue;
            // The row's id goes along so that the existing row is updated when the file arrives; 0
            // stands for a file that has no row yet.
            rowId = row->id;
            rowPath = row->fileUrl;
            path = AnswerFilesRecovery::fetchedFilePath(m_paths, *row);
        } else {
            path = m_paths->componentAttachmentFilePath(record.key, false, record.componentType, urlSuffix(url));
            if (path.isEmpty()) {
                qWarning() << emptyFileNameText;
                onError(NetworkFailure(emptyFileNameText, NetworkFailure::NotStored));
                return;
            }
            // Counts the new files seen so far for this key: 0 for the first, 1 for the second. It
            // is raised even when the plain name turns out to be free.
            int index = filesOfAnswer.value(record.key, 0);
            filesOfAnswer.insert(record.key, index + 1);
            // The number is added only when the name is taken. For three files of one answer named
            // a.jpg, the first stays a.jpg, the second has index 1 and becomes a_1.jpg, and the
            // third becomes a_2.jpg.
            if (takenPaths.contains(AttachmentFileRows::cleanPath(path))) {
                const QString base = path;
                do {
                    // The smallest number used is 1. If an older row already names a.jpg, the
                    // first file, at index 0, tries a_1.jpg, and the loop goes on with higher
                    // numbers until a free name is found.
                    path = numberedPath(base, std::max(index, 1));
                    ++index;
                } while (takenPaths.contains(AttachmentFileRows::cleanPath(path)));
            }
        }
        // Claimed at once, so that later files of this batch avoid it too. The path is cleaned
        // both here and when looked up; otherwise two spellings of one path would pass as
        // different files.
        takenPaths.insert(AttachmentFileRows::cleanPath(path));
        fetched.append(record);
        rowIds.append(rowId);
        rowPaths.append(rowPath);
        pairs.append(qMakePair(url, path));
    }
    // Every file is on the phone already: there is nothing to fetch, and the rows stay as they
    // are.
    if (pairs.isEmpty()) {
        onFinished(boost::none);
        return;
    }
    // A file the server or the link cannot give now is no reason to keep the task shut: it is left for a later
    // fetch. Another sign-in, or a phone that cannot write the file, ends the batch as before.
    const auto notFetched = std::make_shared<QMap<int, NetworkFailure>>();
    const auto leave = [notFetched](int index, const NetworkFailure &failure) {
        if (failure.cause == NetworkFailure::AccountChanged || failure.isForInspector())
            return false;
        // Noted by index, so that the completion knows which files to store without a fetched
        // path.
        notFetched->insert(index, failure);
        return true;
    };
    runDownloads(
        m_answerDownloads, pairs,
        [this, content, fetched, rowIds, rowPaths, pairs, notFetched, onFinished, onError] {
            // The server's own files are what it holds, not the inspector's work.
            const int executionId = content.execution ? content.execution->id : -1;
            // Has to be read before the first row is written, because keepTaken needs the state
            // from before these writes. Content without an execution uses -1.
            const UnsentExecutions::Standing before = UnsentExecutions::standingOf(executionId);
            bool stored = true;
            for (int i = 0; i < fetched.size(); ++i) {
                const ComponentFileItem &record = fetched.at(i);
                const bool arrived = !notFetched->contains(i);
                // A row that lost its file keeps naming what it named until the file has come, and takes the address
                // the server gives now, from which the page fetches it again. A new file not come is named by no path:
                // its row waits for the page's fetch, or the next opening's.
                const QString path = arrived ? pairs.at(i).second : rowPaths.at(i);
                const AttachmentItem row = m_attachments->addServerAttachment(
                    record.key, record.file.first, record.file.second, record.componentType, path, {}, QDateTime(),
                    rowIds.at(i));
                // A row counts as stored when it has an id and holds the very path it was given.
                // One bad row makes the whole result false, but the loop goes on so that the other
                // files still get their rows.
                stored = row.id != 0 && row.fileUrl == path && stored;
            }
            if (!UnsentExecutions::keepTaken(executionId, before))
                qWarning() << "The files the server gave execution" << executionId << "count as unsent";
            // A file without its row is on the phone, but no answer finds it.
            if (!stored) {
                onError(NetworkFailure(QCoreApplication::translate("TaskDetailsInteractor",
                                                                   "Файлы ответов не сохранены на устройстве. "
                                                                   "Проверьте свободное место и повторите."),
                                       NetworkFailure::NotStored));
                return;
            }
            if (notFetched->isEmpty())
                onFinished(boost::none);
            else
                onFinished(notFetchedFailure(fetched, *notFetched));
        },
        onError, leave);
}

// Turns the files left out into one message: a line for each question and reason, then a closing
// line about the repeat. The map must not be empty, as the cause and status are taken from its
// first entry, the one with the lowest index.
NetworkFailure TaskDetailsInteractor::notFetchedFailure(const QList<ComponentFileItem> &records,
                                                        const QMap<int, NetworkFailure> &failures) const
{
    QStringList lines;
    for (auto failure = failures.cbegin(); failure != failures.cend(); ++failure) {
        const ComponentIdItem &key = records.value(failure.key()).key;
        // The component's number stands in when the question is not stored or has no title, so
        // that the line still names something.
        QString title = QString::number(key.componentId);
        for (const QuestionData &question : m_storage->getQuestions(key.executionId, key.chainId)) {
            if (question.id == key.questionId && !question.title.isEmpty())
                title = question.title;
        }
        qWarning().noquote() << "The file of component" << key.componentId << "was not fetched:" << failure->text;
        const QString line = QCoreApplication::translate("TaskDetailsInteractor",
                                                         "Файл ответа на вопрос «%1» не загружен с сервера: %2")
                                 .arg(title, failure->text);
        // Several pictures of one question that failed for the same reason give one line;
        // different reasons give a line each.
        if (!lines.contains(line))
            lines.append(line);
    }
    lines.append(QCoreApplication::translate("TaskDetailsInteractor",
                                             "Загрузка повторится, когда вопрос откроют."));
    return NetworkFailure(lines.join(QLatin1Char('\n')), failures.first().cause, failures.first().status);
}

// Common to all the batches here: it fills the group with one download per pair and starts it. The
// callers check beforehand that the group is not running, since it is emptied first. Without a
// leave handler, no failed file can be passed over.
void TaskDetailsInteractor::runDownloads(GroupAsyncAction &group, const QList<DownloadPair> &pairs,
                                         const std::function<void()> &onFinished, const ErrorCallback &onError,
                                         const std::function<bool(int index, const NetworkFailure &failure)> &leave)
{
    group.clear();
    // The files being fetched are held until what follows the downloads has stored their rows: a clean-up of the
    // task's media meanwhile (the queue's, after it sent the task) leaves them and their folders.
    FilePathsRepository *paths = m_paths;
    // Holds its own copy of the pairs, because it runs after this function has returned. Both
    // endings call it, so each hold taken below is given back once the batch ends.
    const auto release = [paths, pairs] {
        for (const DownloadPair &pair : pairs)
            paths->releaseFile(pair.second);
    };
    for (int i = 0; i < pairs.size(); ++i) {
        const DownloadPair &pair = pairs.at(i);
        // Held before the download is even queued, so there is no moment when a clean-up could
        // take the folder from under it.
        paths->holdFile(pair.second);
        auto action = std::make_unique<DownloadFileAction>(pair.first, pair.second, m_settings->session());
        // The index is captured by value, so that a failure can be traced back to its pair, and
        // through it to the caller's parallel lists.
        if (leave)
            action->setLeft([leave, i](const NetworkFailure &failure) { return leave(i, failure); });
        group.add(std::move(action));
    }
    group.execute(
        [release, onFinished] {
            // The order matters: onFinished writes the rows, and released earlier the files could
            // be cleaned away before a row names them.
            onFinished();
            release();
        },
        processPendingEvents,
        [release, onError](const NetworkFailure &failure) {
            // No rows follow a failed batch, so the files are let go first, and whatever onError
            // starts finds them free.
            release();
            onError(failure);
        });
}

// Opens a submission the server already has. The true passed on allows it to be put among the
// executed ones, if its status and unsent work permit.
void TaskDetailsInteractor::getSubmissionAnswers(const QString &noticeId, const QString &submissionId,
                                                 const TextCallback &success, const ErrorCallback &error)
{
    m_api->getSubmissionAnswers(
        noticeId, submissionId,
        [this, success, error](const ServerVaskReserveData &reply) { receiveSubmission(reply, true, success, error); },
        error);
}

// Passes false, so a newly created submission is not marked executed whatever status the reply
// carries.
void TaskDetailsInteractor::createNewSubmission(const QString &noticeId, const QString &formId,
                                                const TextCallback &success, const ErrorCallback &error)
{
    m_api->createNewSubmission(
        noticeId, formId,
        [this, success, error](const ServerVaskReserveData &reply) { receiveSubmission(reply, false, success, error); },
        error);
}

// Stores a submission's task row and content and gives success its string id. The status is
// trimmed and compared without regard to case, so " Draft " counts as a draft. An executed mark
// needs three things: the submission was opened rather than created, its status is no draft one,
// and it holds no unsent work.
void TaskDetailsInteractor::receiveSubmission(const ServerVaskReserveData &reply, bool executed,
                                              const TextCallback &success, const ErrorCallback &error)
{
    // The local number is looked up by the string id together with -1. It has to be the same -1
    // that is set on the content and the task below, or the next opening would look under another
    // number.
    const int executionId = m_storage->localExecutionId(reply.execution.sId, -1);
    // A submission is found again, selected and opened by its string id with standard entity -1, so its
    // content and task row are kept under -1 whatever standard entity id the reply carries.
    VaskReserveData content = makeVaskReserveData(reply, executionId);
    content.standardEntityId = -1;
    TaskItem task = toTaskItem(makeVaskTaskData(reply, VaskTaskEntryForm::Submission));
    task.standardEntityId = -1;
    // Opened again, a submission keeps what the server says of it: a draft goes on as a draft, and one
    // holding answers the server has not taken is not moved among the sent ones.
    if (executed && !draftStatuses.contains(reply.execution.status.trimmed(), Qt::CaseInsensitive)
        && UnsentWorkGate::mayClose(executionId))
        task.type = QStringLiteral("executed");
    if (!m_tasks->saveTask(task)) {
        error(NetworkFailure(taskNotSavedText(reply.execution.sId), NetworkFailure::NotStored));
        return;
    }
    if (!m_storage->saveVaskReserveDataList({content})) {
        qWarning() << "The content of submission" << reply.execution.sId << "was not stored";
        error(NetworkFailure(taskNotSavedText(reply.execution.sId), NetworkFailure::NotStored));
        return;
    }
    // Content without an execution falls back on the reply's own id, so the caller gets an id to
    // open the submission by in either case.
    success(content.execution ? content.execution->sId : reply.execution.sId);
}

// Loads an event's steps and stores them in stages: the event rows, the contents, then the links
// between the event and its steps. Each stage that fails tells error and ends the call. Only then
// are the steps read back from the storage and given to success.
void TaskDetailsInteractor::loadEventTasksFromApi(int activityTypeId, const QString &appealId, const QString &eventId,
                                                  const QString &subserviceGuid, const QString &subserviceId,
                                                  bool offline,
                                                  const std::function<void(const VaskEventTasksData &)> &success,
                                                  const ErrorCallback &error)
{
    m_api->getEventTasks(
        activityTypeId, appealId, eventId, subserviceGuid, subserviceId, offline,
        [this, appealId, eventId, success, error](const ServerVaskEventTasksData &reply) {
            if (!m_storage->saveEventTaskRows(reply)) {
                qWarning() << "The steps of event" << reply.activeTaskId << "were not stored";
                error(NetworkFailure(eventNotStoredText(), NetworkFailure::NotStored));
                return;
            }
            // The conversion also gives each step its local execution id, by which
            // keepUnlistedSteps later compares the new listing with the old one.
            const QList<VaskReserveData> entities = toVaskReserveDataList(reply.entities);
            const QList<VaskReserveData> documents = toVaskReserveDataList(reply.documents);
            const QList<VaskReserveData> xsdTabs = toVaskReserveDataList(reply.xsdTabs);
            const QList<VaskReserveData> checkLists = toVaskReserveDataList(reply.checkLists);
            VaskEventTasksData event(reply.appealId, reply.subserviceId, reply.activeTaskId, reply.subserviceGuid,
                                     reply.autocomplete, documents, entities, xsdTabs, checkLists);
            // A step whose content is not on the device would open with nothing to answer.
            if (!m_storage->saveVaskEventTasksContent(event)) {
                qWarning() << "The content of event" << reply.activeTaskId << "was not stored";
                error(NetworkFailure(eventNotStoredText(), NetworkFailure::NotStored));
                return;
            }
            // Which steps are the event's is kept however the event was opened: the activity's completion
            // asks it of every event, not only of the one opened last. They are the event's whatever execution id
            // the server lists it under (none, one where it had none, another): the id is only kept beside them.
            const QMap<QString, ServerEventTaskData> stored = m_storage->getActivityTask(eventId);
            // The row of this appeal is preferred; without one, the first stored row is used, and
            // with no rows at all the id stays empty.
            const QString eventExecutionId =
                stored.value(appealId, stored.isEmpty() ? ServerEventTaskData() : stored.first()).executionId;
            // A step the server stopped listing (a reissued one in its place, say) stays while it holds work the
            // server has not taken: listed, counted by the completions, and told.
            event.keptUnlistedText = keepUnlistedSteps(eventId, event);
            // Has to come after keepUnlistedSteps, which reads the links stored last time and adds
            // the kept steps to the event. Saved earlier, the new links would hide which steps the
            // server had dropped.
            if (!m_storage->saveVaskReserveDataIds(eventId, eventExecutionId, event)) {
                qWarning() << "The steps of event" << eventId << "were not linked to it";
                error(NetworkFailure(eventNotStoredText(), NetworkFailure::NotStored));
                return;
            }
            // Run last so that the steps kept from the earlier listing are filled from the storage
            // as well.
            loadStoredEventTasks(event);
            success(event);
        },
        error);
}

// Adds to the event those steps of its last stored listing that the server no longer names but
// that hold unsent work. Gives the text about the ones not told yet, or an empty one.
QString TaskDetailsInteractor::keepUnlistedSteps(const QString &eventId, VaskEventTasksData &event)
{
    VaskEventTasksData before;
    // Still the links from the last time the event was stored, since the new ones are saved after
    // this method.
    m_storage->loadVaskReserveDataIds(eventId, before);
    // Collected over all four lists, so a step the server merely moved from one kind to another is
    // not taken for a dropped one.
    QSet<int> listed;
    for (const QList<VaskReserveData> *steps : {&event.documents, &event.entities, &event.xsdTabs, &event.checkLists}) {
        for (const VaskReserveData &step : *steps)
            listed.insert(step.executionId);
    }
    QList<int> unlisted;
    for (const QList<VaskReserveData> *steps : {&before.documents, &before.entities, &before.xsdTabs,
                                                &before.checkLists}) {
        for (const VaskReserveData &step : *steps) {
            // Steps with execution id 0 are left out: there is no number to ask about unsent work
            // with.
            if (step.executionId != 0 && !listed.contains(step.executionId))
                unlisted.append(step.executionId);
        }
    }
    const QList<int> holding = UnsentWorkGate::holdingUnsent(unlisted);
    QList<TaskItem> untold;
    // Pairs each old list with the new one of the same kind, so that a kept document returns among
    // the documents and not among the check lists.
    const QList<QPair<const QList<VaskReserveData> *, QList<VaskReserveData> *>> lists = {
        {&before.documents, &event.documents},
        {&before.entities, &event.entities},
        {&before.xsdTabs, &event.xsdTabs},
        {&before.checkLists, &event.checkLists},
    };
    for (const auto &list : lists) {
        for (const VaskReserveData &step : *list.first) {
            if (!holding.contains(step.executionId) || listed.contains(step.executionId))
                continue;
            qInfo() << "Step" << step.executionId << "of event" << eventId
                    << "is no longer listed by the server and holds unsent work: it stays";
            list.second->append(step);
            // Marks the step as present, so that one found twice in the old lists is added once.
            listed.insert(step.executionId);
            // The step is kept at each opening, but told about once in the life of this object.
            // The check comes after the append for that reason.
            if (m_toldUnlistedSteps.contains(step.executionId))
                continue;
            m_toldUnlistedSteps.insert(step.executionId);
            const QList<TaskItem> rows = m_tasks->getTasksByExecutionId(step.executionId);
            // The stored task row gives the text something to call the step by. Without a row, a
            // blank task with just the execution id is used.
            TaskItem named = rows.isEmpty() ? TaskItem() : rows.first();
            named.executionId = step.executionId;
            untold.append(named);
        }
    }
    return untold.isEmpty() ? QString() : UnsentWorkGate::unlistedWithUnsentText(untold);
}

// Gives one content for each reply, in the same order. The local id is looked up by the reply's
// guid and standard entity, whereas receiveSubmission goes by the execution's string id and -1.
QList<VaskReserveData> TaskDetailsInteractor::toVaskReserveDataList(const QList<ServerVaskReserveData> &replies) const
{
    QList<VaskReserveData> contents;
    for (const ServerVaskReserveData &reply : replies) {
        const int executionId = m_storage->localExecutionId(reply.guid, reply.standardEntityId);
        contents.append(makeVaskReserveDataByGuid(reply, executionId));
    }
    return contents;
}

// Replaces the steps in the event with their stored versions, so that the page shows what the
// device holds. The event is changed in place.
void TaskDetailsInteractor::loadStoredEventTasks(VaskEventTasksData &event)
{
    for (QList<VaskReserveData> *steps : {&event.entities, &event.documents, &event.xsdTabs, &event.checkLists}) {
        for (VaskReserveData &step : *steps) {
            // A step without a string id is not looked up and stays as the server gave it.
            if (step.sExecutionId.isEmpty())
                continue;
            const VaskReserveData stored =
                m_storage->getVaskReserveData(step.executionId, step.sExecutionId, step.standardEntityId);
            // A step never stored keeps the server's content rather than becoming empty.
            if (stored.execution)
                step = stored;
        }
    }
}

QString TaskDetailsInteractor::eventNotStoredText()
{
    return QCoreApplication::translate("TaskDetailsInteractor",
                                       "Событие не сохранено на устройстве: не удалось записать его шаги. Проверьте "
                                       "свободное место и повторите.");
}

bool TaskDetailsInteractor::saveActivityCheckLists(const QList<ServerControlCheckListsObject> &activities)
{
    bool stored = m_storage->saveActivityTaskRows(activities);
    // The save stands to the left of && so that it runs for each activity even after one has
    // failed. The other way round, the first failure would leave all later check lists unsaved.
    for (const ServerControlCheckListsObject &activity : activities)
        stored = saveServerVaskReserveDataList(activity.checkLists) && stored;
    return stored;
}

bool TaskDetailsInteractor::saveServerVaskReserveDataList(const QList<ServerVaskReserveData> &replies)
{
    return m_storage->saveVaskReserveDataList(toVaskReserveDataList(replies));
}

bool TaskDetailsInteractor::saveEventTaskIds(const QString &eventId, const QString &eventExecutionId,
                                             const VaskEventTasksData &event)
{
    return m_storage->saveVaskReserveDataIds(eventId, eventExecutionId, event);
}

// The optional is passed on as the storage gives it, so a caller has to check that it is set
// before reading the list: unset is not the same as no steps.
boost::optional<QList<int>> TaskDetailsInteractor::activityStepExecutionIds(const QString &appealId,
                                                                            const QStringList &eventIds)
{
    return m_storage->activityStepExecutionIds(appealId, eventIds);
}

// Fills the event with its stored steps, then takes out those that come from an earlier listing
// and hold no unsent work. Only the event in memory is trimmed; the stored links are left as they
// are.
void TaskDetailsInteractor::loadEventTaskIds(const QString &eventId, VaskEventTasksData &event)
{
    QList<int> earlier;
    m_storage->loadVaskReserveDataIds(eventId, event, &earlier);
    if (earlier.isEmpty())
        return;
    // An older release's earlier listing of the event names steps the server has replaced since: they stay on the
    // page only while they hold work not yet sent, as a step the server stopped listing does.
    const QList<int> holding = UnsentWorkGate::holdingUnsent(earlier);
    for (QList<VaskReserveData> *steps : {&event.documents, &event.entities, &event.xsdTabs, &event.checkLists}) {
        for (auto step = steps->begin(); step != steps->end();) {
            // With earlier ids 5 and 7, of which 7 holds unsent work, step 5 is removed, while 7
            // and a current step 9 stay. erase gives the iterator of the next step, so the loop
            // moves on by itself only when nothing was removed.
            if (earlier.contains(step->executionId) && !holding.contains(step->executionId))
                step = steps->erase(step);
            else
                ++step;
        }
    }
}

bool TaskDetailsInteractor::clearTask(int executionId)
{
    QList<TaskItem> tasks = m_tasks->getTasksByExecutionId(executionId);
    // No stored task means nothing to reset, which counts as success.
    if (tasks.isEmpty())
        return true;
    // Changes just the copy in the list; the stored row follows with saveTasks, whose result is
    // what the caller gets.
    tasks.first().resetToMy();
    return m_tasks->saveTasks(tasks);
}

bool TaskDetailsInteractor::saveTask(const TaskItem &task)
{
    return m_tasks->saveTask(task);
}

void TaskDetailsInteractor::removeTaskFromCache(const TaskItem &task)
{
    m_tasks->removeTaskFromCache(task);
}

bool TaskDetailsInteractor::isOnlyWifiDownload() const
{
    return m_settings->isOnlyWifiDownload();
}
