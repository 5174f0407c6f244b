#pragma once

#include <QList>
#include <QString>

#include <functional>

class ApiRepository;
class FilePathsRepository;
class TaskDetailsInteractor;
class TaskRepository;
struct ServerFormData;
struct ServerNoticeData;
struct ServerSubmissionData;

/** The notice screens' road to the server: notices, their forms and their submissions page by page. */
class NoticesInteractor
{
public:
    using ErrorCallback = std::function<void(const QString &message)>;

    /** Paths and the task cache are held for the notice screens; submissions open through the task details. */
    NoticesInteractor(ApiRepository *api, FilePathsRepository *filePaths, TaskDetailsInteractor *taskDetails,
                      TaskRepository *tasks);
    virtual ~NoticesInteractor() = default;

    void loadNotices(const std::function<void(const QList<ServerNoticeData> &)> &onOk, const ErrorCallback &onError);
    void loadForms(const QString &noticeId, const std::function<void(const QList<ServerFormData> &)> &onOk,
                   const ErrorCallback &onError);
    /** The page size comes after the callbacks, as the submission list calls it. */
    void loadSubmissions(const QString &noticeId, int page,
                         const std::function<void(const QList<ServerSubmissionData> &)> &onOk,
                         const ErrorCallback &onError, int pageSize);

    /** Opens a submission: stored with its task as executed; onOk gets its execution's string id. */
    void getSubmissionAnswers(const QString &noticeId, const QString &submissionId,
                              const std::function<void(const QString &)> &onOk, const ErrorCallback &onError);
    /** Creates a submission of a form and stores it; onOk gets the new execution's string id. */
    void createNewSubmission(const QString &noticeId, const QString &formId,
                             const std::function<void(const QString &)> &onOk, const ErrorCallback &onError);

private:
    ApiRepository *m_api;
    FilePathsRepository *m_filePaths;
    TaskDetailsInteractor *m_taskDetails;
    TaskRepository *m_tasks;
};
