#pragma once

#include "network/BaseNetworkManager.h"

#include <functional>

/** Fetches one file by URL with a plain GET and writes it whole to a path the caller chooses. */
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
    static QString failedDownloadText(int networkError, int status);
    void save(QNetworkReply *reply, const QString &filePath, const std::function<void()> &finished,
              const std::function<void(const QString &message)> &error);
};
