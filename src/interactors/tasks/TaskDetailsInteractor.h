#pragma once

#include "interactors/async/GroupAsyncAction.h"
#include "model/content/ReserveData.h"
#include "model/content/VaskEventTasksData.h"
#include "model/content/attachments/ComponentFileItem.h"
#include "model/tasks/TaskItem.h"
#include "network/NetworkCallbacks.h"

#include <boost/optional.hpp>

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class ApiRepository;
struct ServerControlCheckListsObject;
struct ServerVaskReserveData;
class ComponentAttachmentRepository;
class Downloader;
class FilePathsRepository;
class GeoManager;
class LocalStorage;
class SettingsStore;
class SignedInAccount;
class TaskRepository;

/**
 * The use cases of one task: refresh it, take it or continue it, and make its execution ready for
 * offline work by storing the content and downloading every file the content refers to.
 */
class TaskDetailsInteractor
{
public:
    using ErrorCallback = ::ErrorCallback;
    using TaskCallback = std::function<void(const TaskItem &task)>;
    using TextCallback = std::function<void(const QString &text)>;

    /** The downloader is kept for callers that reach it through here: every download has its own. */
    TaskDetailsInteractor(ApiRepository *api, LocalStorage *storage, FilePathsRepository *paths,
                          Downloader *downloader, SettingsStore *settings,
                          ComponentAttachmentRepository *attachments, TaskRepository *tasks, GeoManager *geoManager);

    void getTaskById(int executionId, const TaskCallback &success, const ErrorCallback &error);
    void refreshTask(const TaskItem &task, const TaskCallback &success, const ErrorCallback &error);

    /**
     * Continues a task already taken: on a failed download the task stays as it was and only error runs. Files the
     * server or the link could not give still open the task: success runs, then filesError with the words naming them.
     */
    void getExecution(const TaskItem &task, const QString &listType, const TaskCallback &success,
                      const ErrorCallback &error, const ErrorCallback &filesError);
    /**
     * Takes a task. Once the server has accepted, a failed download still saves and opens the task:
     * success runs, then downloadError with the text. Content the phone could not store runs error alone.
     */
    void assignTask(const TaskItem &task, bool backup, const QString &listType, const TaskCallback &success,
                    const ErrorCallback &error, const ErrorCallback &downloadError);
    /**
     * Stores the content, then fetches its files: a failed fetch still saves the task and runs success, then
     * error. Content that is not stored runs notStored (error when none is given), and nothing else.
     * listedWhenAsked: the completion the phone knew the server listed when it asked for the content.
     */
    void downloadAllAttachments(const TaskItem &task, const QString &listType, const ReserveData &content,
                                qint64 listedWhenAsked, const TaskCallback &success, const ErrorCallback &error,
                                const ErrorCallback &notStored = ErrorCallback());
    /**
     * What the inspector is to be told, once, of the content of the execution received last: the server holds
     * other answers than the phone, whose answers stay since they are not sent yet. Empty when there is nothing to
     * tell; taken, it is forgotten.
     */
    QString takeServerAnswersNotice(int executionId);

    /** Given when every row of the answers' files is stored: the words naming the files not fetched, if any. */
    using FilesCallback = std::function<void(const boost::optional<NetworkFailure> &notFetched)>;

    /**
     * The files of the answers: one row per server file holds its local path afterwards. A file a row holds on the
     * phone already is not fetched again; one whose row lost it is fetched into that row. A file the server or the
     * link cannot give is left for a later fetch (its row is stored without it) and named to onFinished; any other
     * failure stores nothing and goes to onError.
     */
    void downloadAndSaveAttachments(const ReserveData &content, const FilesCallback &onFinished,
                                    const ErrorCallback &onError);
    /** The files of the entity values: the stored attachment rows hold the local paths afterwards. */
    void downloadAndSaveAttachmentEntity(const ReserveData &content, const std::function<void()> &onFinished,
                                         const ErrorCallback &onError);
    /**
     * The pictures of the execution's photo choices that are not on the phone (the media removal or the settle after a
     * send took them) are fetched again from the server's address their rows keep, into their own places. onFinished
     * gets how many came and, when some could not be fetched, the words that say so; a row that keeps no address (an
     * older release's download) waits for the next taking of the task. Nothing runs while another fetch of pictures
     * does.
     */
    using PicturesCallback = std::function<void(int fetched, const QString &notFetched)>;
    void fetchGoneChoicePictures(int executionId, const PicturesCallback &onFinished);
    /** Every file the answers of the content hold, one item per file. */
    static QList<ComponentFileItem> collectAnswerAttachments(const ReserveData &content);
    /** Gives the components and selected components of shuffled chains new positions among their own. */
    static void shuffleTestChains(ReserveData &content);

    /**
     * Opens a notice submission: its task is stored in the executed list and its content saved;
     * success gets the submission's execution id. A reply without one stores nothing and fails.
     */
    void getSubmissionAnswers(const QString &noticeId, const QString &submissionId, const TextCallback &success,
                              const ErrorCallback &error);
    /** The same for a new submission, whose task keeps the list type of the reply. */
    void createNewSubmission(const QString &noticeId, const QString &formId, const TextCallback &success,
                             const ErrorCallback &error);

    /**
     * Stores the steps of an activity event and hands them back with the local progress of each; an
     * event whose steps were not stored ends in error with eventNotStoredText.
     */
    void loadEventTasksFromApi(int activityTypeId, const QString &appealId, const QString &eventId,
                               const QString &subserviceGuid, const QString &subserviceId, bool offline,
                               const std::function<void(const VaskEventTasksData &)> &success,
                               const ErrorCallback &error);
    /** Replaces each step that has a stored copy by that copy, so that local progress wins. */
    void loadStoredEventTasks(VaskEventTasksData &event);
    /** What the page says when an event's steps could not be stored on the device. */
    static QString eventNotStoredText();
    [[nodiscard]] bool saveActivityCheckLists(const QList<ServerControlCheckListsObject> &activities);
    [[nodiscard]] bool saveServerVaskReserveDataList(const QList<ServerVaskReserveData> &replies);
    [[nodiscard]] bool saveEventTaskIds(const QString &eventId, const QString &eventExecutionId,
                                        const VaskEventTasksData &event);
    /**
     * The steps stored for the event, whatever execution id the server listed it under: those it was stored with
     * last, and those an older release left under an earlier listing while they hold unsent work.
     */
    void loadEventTaskIds(const QString &eventId, VaskEventTasksData &event);
    /** The local executions of the stored steps of every event of the activity; none when unreadable. */
    boost::optional<QList<int>> activityStepExecutionIds(const QString &appealId, const QStringList &eventIds);

    /** False when the task row was not stored; nothing to store is no failure. */
    [[nodiscard]] bool clearTask(int executionId);
    [[nodiscard]] bool saveTask(const TaskItem &task);
    void removeTaskFromCache(const TaskItem &task);
    bool isOnlyWifiDownload() const;

private:
    using DownloadPair = QPair<QString, QString>;

    /** A download batch of either group is under way. */
    bool isDownloading() const;
    /**
     * Adds to the event the steps stored for it before that the server no longer lists and that hold work not
     * yet sent, each in its own list, so that they stay on the page and in the completion's count until sent.
     * Gives what to tell of those not told before; empty when nothing.
     */
    QString keepUnlistedSteps(const QString &eventId, VaskEventTasksData &event);
    /** Activity steps are known by their guid, as their task rows are. */
    QList<VaskReserveData> toVaskReserveDataList(const QList<ServerVaskReserveData> &replies) const;
    void receiveSubmission(const ServerVaskReserveData &reply, bool executed, const TextCallback &success,
                           const ErrorCallback &error);
    /**
     * Stores the task under its list type; false, with the error reported, when it could not be stored or
     * the account it was asked under is no longer signed in.
     */
    [[nodiscard]] bool finishTask(const TaskItem &task, const QString &listType, const SignedInAccount &asked,
                                  const TaskCallback &success, const ErrorCallback &error);
    /** False, with the error reported, when another account signed in since the request was asked. */
    static bool isStillSignedIn(const SignedInAccount &asked, const QString &what, const ErrorCallback &error);
    static bool isStillSignedIn(const SignedInAccount &asked, const TaskItem &task, const ErrorCallback &error);
    /**
     * Stores the task's content, asked for when the server was known to list the completion listedWhenAsked; false,
     * with the error told, when it could not be stored.
     */
    bool isContentStored(const ReserveData &content, const TaskItem &task, qint64 listedWhenAsked,
                         const ErrorCallback &error);
    /**
     * Runs one download per pair in the group; the pairs are (url, local path). A failure `leave` takes (given the
     * pair's index) lets the batch go on without that file.
     */
    void runDownloads(GroupAsyncAction &group, const QList<DownloadPair> &pairs,
                      const std::function<void()> &onFinished, const ErrorCallback &onError,
                      const std::function<bool(int index, const NetworkFailure &failure)> &leave = {});
    /** The words for the files of the records the server or the link could not give, by record. */
    NetworkFailure notFetchedFailure(const QList<ComponentFileItem> &records,
                                     const QMap<int, NetworkFailure> &failures) const;

    ApiRepository *m_api;
    LocalStorage *m_storage;
    FilePathsRepository *m_paths;
    Downloader *m_downloader;
    SettingsStore *m_settings;
    ComponentAttachmentRepository *m_attachments;
    TaskRepository *m_tasks;
    GeoManager *m_geoManager;
    /** The steps kept unlisted that the inspector was told of: a reload that keeps them again says nothing new. */
    QSet<int> m_toldUnlistedSteps;
    /** Per execution, what takeServerAnswersNotice tells of the content received last. */
    QHash<int, QString> m_serverAnswersNotices;
    GroupAsyncAction m_answerDownloads;
    GroupAsyncAction m_entityDownloads;
};
