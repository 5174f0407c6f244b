#pragma once

#include "interactors/async/AsyncAction.h"
#include "network/Downloader.h"

#include <QString>

#include <functional>
#include <memory>

class SignInSession;

/**
 * Downloads one URL to one file through a downloader of its own, bound to the given sign-in (none for
 * null); deleting the action aborts the transfer.
 */
class DownloadFileAction : public AsyncAction
{
public:
    DownloadFileAction(const QString &url, const QString &filePath, const SignInSession *session);
    ~DownloadFileAction() override;

    /**
     * A failure `leave` takes (returns true for) ends the action as finished, so that a batch goes on without the
     * file; any other failure goes to the error callback.
     */
    void setLeft(const std::function<bool(const NetworkFailure &failure)> &leave) { m_leave = leave; }

    void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) override;

private:
    Downloader m_downloader;
    QString m_url;
    QString m_filePath;
    std::function<bool(const NetworkFailure &failure)> m_leave;
    // Expires when the action is deleted, before its downloader goes, so late replies call nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
