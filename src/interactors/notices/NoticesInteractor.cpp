/*
 * Passes the notice screens' requests on and keeps no results of its own. Notices, forms and
 * submission lists are asked straight from ApiRepository, while opening or creating a submission
 * goes through TaskDetailsInteractor, which ends in an execution id rather than server data. The
 * callbacks are handed over unchanged, so success and failure reach the screen directly from
 * there.
 */
#include "interactors/notices/NoticesInteractor.h"

#include "api/notices/ServerFormData.h"
#include "api/notices/ServerNoticeData.h"
#include "api/notices/ServerSubmissionData.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "network/ApiRepository.h"

// The objects are borrowed, not owned: nothing here deletes them, so they must outlive this one.
NoticesInteractor::NoticesInteractor(ApiRepository *api, FilePathsRepository *filePaths,
                                     TaskDetailsInteractor *taskDetails, TaskRepository *tasks)
    : m_api(api)
    , m_filePaths(filePaths)
    , m_taskDetails(taskDetails)
    , m_tasks(tasks)
{
}

void NoticesInteractor::loadNotices(const std::function<void(const QList<ServerNoticeData> &)> &onOk,
                                    const ErrorCallback &onError)
{
    m_api->getNotices(onOk, onError);
}

void NoticesInteractor::loadForms(const QString &noticeId,
                                  const std::function<void(const QList<ServerFormData> &)> &onOk,
                                  const ErrorCallback &onError)
{
    m_api->getNoticeForms(noticeId, onOk, onError);
}

void NoticesInteractor::loadSubmissions(const QString &noticeId, int page,
                                        const std::function<void(const QList<ServerSubmissionData> &)> &onOk,
                                        const ErrorCallback &onError, int pageSize)
{
    // The repository takes the page size before the callbacks, unlike this method, so the
    // arguments change places here.
    m_api->getNoticeSubmissions(noticeId, page, pageSize, onOk, onError);
}

void NoticesInteractor::getSubmissionAnswers(const QString &noticeId, const QString &submissionId,
                                             const std::function<void(const QString &)> &onOk,
                                             const ErrorCallback &onError)
{
    // The notice id goes along with the submission id, as both are needed to open it.
    m_taskDetails->getSubmissionAnswers(noticeId, submissionId, onOk, onError);
}

void NoticesInteractor::createNewSubmission(const QString &noticeId, const QString &formId,
                                            const std::function<void(const QString &)> &onOk,
                                            const ErrorCallback &onError)
{
    m_taskDetails->createNewSubmission(noticeId, formId, onOk, onError);
}
