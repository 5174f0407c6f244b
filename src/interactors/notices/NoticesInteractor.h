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

    /** Paths, task details and the task cache are held for opening submissions; no operation uses them yet. */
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

private:
    ApiRepository *m_api;
    FilePathsRepository *m_filePaths;
    TaskDetailsInteractor *m_taskDetails;
    TaskRepository *m_tasks;
};
