#pragma once

#include "network/Downloader.h"

#include <QString>

#include <functional>

/** Downloads files into local folders, and keeps the profile avatar in the media folder. */
class DownloadFilesRepository
{
public:
    DownloadFilesRepository();

    /** The sign-in every download is bound to (see Downloader); not owned. */
    void setSession(const SignInSession *session) { m_downloader.setSession(session); }

    /** The file name is reduced to a plain name; the folder must exist. */
    void downloadFile(const QString &url, const QString &folderPath, const QString &fileName,
                      const std::function<void()> &onFinished,
                      const std::function<void(qint64 received, qint64 total)> &onProgress,
                      const ErrorCallback &onError);

    /**
     * Starts the download and gives the path it saves to, or an empty text for an empty URL. Once the
     * file is there, its suffix is set to the one its content calls for, and onDone gets the final
     * path; a failed download, or one that leaves no file, calls nothing.
     */
    QString downloadUserAvatar(const QString &url, const std::function<void(const QString &path)> &onDone);

    /** Removes every avatar file of the media folder. */
    void removeUserAvatars();

private:
    Downloader m_downloader;
};
