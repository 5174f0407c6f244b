#pragma once

#include "network/NetworkCallbacks.h"

#include "model/content/attachments/AttachmentItem.h"
#include "network/Downloader.h"

#include <QList>
#include <QString>

#include <functional>

class FilePathsRepository;
class LocalStorage;
class SettingsStore;

/**
 * Before an execution's files go up, each file an answer holds that is not on the server must be on the
 * device, whole. One that is missing or empty (a copy an older version kept in the viewing folder and
 * removed at its exit, or a download cut by a kill) is fetched again from its address into the
 * execution's media, and its row takes the new place only once the file has arrived whole. A file without
 * an address, or whose fetch fails, ends the call with a text that names the question it answers.
 */
class AnswerFilesRecovery
{
public:
    using ErrorCallback = ::ErrorCallback;

    AnswerFilesRecovery(LocalStorage *storage, FilePathsRepository *paths, SettingsStore *settings);

    /** A file an answer can send: a regular file with at least one byte. */
    static bool isUsable(const QString &path);
    /**
     * Where a file of this row fetched from the server lives: the execution's media folder of its kind,
     * named after the component and the row, so that no other file of the answer shares it.
     */
    static QString fetchedFilePath(FilePathsRepository *paths, const AttachmentItem &attachment);
    /** Whether the text is one this class gives for a file an answer lost. */
    static bool isMissingFileText(const QString &message);

    /** Calls onReady once every file of the execution not yet on the server is on the device; see above. */
    void recover(int executionId, const QString &sExecutionId, const std::function<void()> &onReady,
                 const ErrorCallback &onError);
    bool isRunning() const { return m_running; }
    /** How long a fetch may go without a byte moving before it ends. */
    void setStallTimeoutMs(int milliseconds) { m_downloader.setStallTimeoutMs(milliseconds); }
    /** Runs the callback once the fetch running now has ended (soon when none runs). */
    void whenEnds(const std::function<void()> &callback);

private:
    QString questionTitle(const AttachmentItem &attachment) const;
    QString missingText(const AttachmentItem &attachment) const;
    QString notFetchedText(const AttachmentItem &attachment, const QString &reason) const;
    void fetchNext(const QList<AttachmentItem> &rows, int index, const std::function<void()> &onReady,
                   const ErrorCallback &onError);
    void end();

    LocalStorage *m_storage;
    FilePathsRepository *m_paths;
    SettingsStore *m_settings;
    Downloader m_downloader;
    bool m_running = false;
    QList<std::function<void()>> m_waiters;
};
