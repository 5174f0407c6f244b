#pragma once

#include "interactors/async/AsyncAction.h"
#include "network/Downloader.h"

#include <QString>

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

    void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) override;

private:
    Downloader m_downloader;
    QString m_url;
    QString m_filePath;
    // Expires when the action is deleted, before its downloader goes, so late replies call nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
