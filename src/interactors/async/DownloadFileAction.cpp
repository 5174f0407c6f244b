/*
 * Hands one transfer to the downloader and turns its three outcomes into the action's callbacks.
 * The closures work on copies and a weak flag instead of the action's fields, so a callback may
 * delete the action while its closure still runs.
 */
#include "DownloadFileAction.h"

DownloadFileAction::DownloadFileAction(const QString &url, const QString &filePath, const SignInSession *session)
    : m_url(url)
    , m_filePath(filePath)
{
    m_downloader.setSession(session);
}

DownloadFileAction::~DownloadFileAction()
{
    m_alive.reset();
}

void DownloadFileAction::execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError)
{
    m_onFinished = onFinished;
    m_onStep = onStep;
    m_onError = onError;

    const std::weak_ptr<bool> alive = m_alive;
    const Callback finished = onFinished;
    const Callback step = onStep;
    const ErrorCallback failed = onError;
    // Copied when the transfer starts: a filter given to setLeft later does not affect this
    // transfer.
    const std::function<bool(const NetworkFailure &)> leave = m_leave;
    m_downloader.download(
        m_url, m_filePath,
        [alive, finished] {
            if (!alive.expired() && finished)
                finished();
        },
        [alive, step](qint64, qint64) {
            // The byte counts are dropped; a step only says that the transfer moved on.
            if (!alive.expired() && step)
                step();
        },
        [alive, finished, failed, leave](const NetworkFailure &failure) {
            if (alive.expired())
                return;
            if (leave && leave(failure)) {
                if (finished)
                    finished();
                return;
            }
            if (failed)
                failed(failure);
        });
}
