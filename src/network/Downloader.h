#pragma once

#include "network/BaseNetworkManager.h"
#include "network/NetworkCallbacks.h"

#include <functional>

class KeptFile;
class SignInSession;

/**
 * Fetches one file by URL with a plain GET and writes it to a path the caller chooses as it arrives:
 * the file is bounded by the disk, not by memory. A file already at the path stays as it is until the
 * new one has arrived whole.
 *
 * A download belongs to the sign-in it is asked under: the end of that sign-in aborts it, nothing of
 * it takes the path, and its error callback gets SignInSession::changedText once.
 */
class Downloader : public BaseNetworkManager
{
    Q_OBJECT

public:
    /** How long a download may go without a byte before it is aborted. */
    static constexpr int stallTimeoutMs = 60000;

    explicit Downloader(QObject *parent = nullptr);

    /** Not owned; without one no download is bound to a sign-in. */
    void setSession(const SignInSession *session);
    /** stallTimeoutMs unless a test shortens it. */
    void setStallTimeoutMs(int milliseconds) { m_stallTimeoutMs = milliseconds; }

    /**
     * Exactly one of finished and error runs per download, after any number of progress calls; an
     * empty URL sends nothing and is an error at once. A missing file (HTTP 404) counts as finished,
     * with nothing written.
     */
    void download(const QString &url, const QString &filePath, const std::function<void()> &finished,
                  const std::function<void(qint64 received, qint64 total)> &progress,
                  const ErrorCallback &error);

private:
    struct Target;

    static QString failedDownloadText(int networkError, int status);
    /** What the inspector is told of a file the phone could not write; a full disk is named. */
    static QString notStoredText(const KeptFile &file);
    /** Writes what the reply holds to the target, opened at the first bytes of a successful reply. */
    static void writeAvailable(QNetworkReply *reply, Target &target);
    /** The failure of a finished download, or one of an empty text once its file has taken its place. */
    NetworkFailure finish(QNetworkReply *reply, Target &target);

    const SignInSession *m_session = nullptr;
    int m_stallTimeoutMs = stallTimeoutMs;
};
