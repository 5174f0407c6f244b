#pragma once

#include "network/BaseNetworkManager.h"

#include <functional>

/**
 * Fetches one file by URL with a plain GET and writes it to a path the caller chooses as it arrives:
 * the file is bounded by the disk, not by memory. A file already at the path stays as it is until the
 * new one has arrived whole.
 */
class Downloader : public BaseNetworkManager
{
    Q_OBJECT

public:
    explicit Downloader(QObject *parent = nullptr);

    /**
     * Exactly one of finished and error runs per download, after any number of progress calls; an
     * empty URL sends nothing and is an error at once. A missing file (HTTP 404) counts as finished,
     * with nothing written.
     */
    void download(const QString &url, const QString &filePath, const std::function<void()> &finished,
                  const std::function<void(qint64 received, qint64 total)> &progress,
                  const std::function<void(const QString &message)> &error);

private:
    struct Target;

    static QString failedDownloadText(int networkError, int status);
    /** Writes what the reply holds to the target, opened at the first bytes of a successful reply. */
    static void writeAvailable(QNetworkReply *reply, Target &target);
    void finish(QNetworkReply *reply, Target &target, const std::function<void()> &finished,
                const std::function<void(const QString &message)> &error);
};
