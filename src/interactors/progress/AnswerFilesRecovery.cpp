/*
 * Downloads again the answer files that an execution still has to send but the device no longer
 * holds. recover() sorts the stored rows into those to leave alone and those to fetch, then
 * fetchNext() goes through the latter one by one, moving each row to its new path before the next
 * download starts. The first failure ends the run, and rows moved before it keep their new place.
 * m_running spans the run, and end() clears it before the caller's callback is invoked.
 */
#include "AnswerFilesRecovery.h"

#include "common/utils/FileUtils.h"
#include "interactors/async/GroupAsyncAction.h"
#include "interactors/progress/ProgressText.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/content/attachments/ServerFileRows.h"
#include "model/structure/QuestionData.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/settings/SettingsStore.h"
#include "storage/settings/SignInSession.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

// The texts for the user begin with this and isMissingFileText() compares against it: a text built
// without it would no longer be recognised.
QString missingPrefix()
{
    return ProgressText::text("Файл ответа на вопрос");
}

} // namespace

AnswerFilesRecovery::AnswerFilesRecovery(LocalStorage *storage, FilePathsRepository *paths, SettingsStore *settings)
    : m_storage(storage)
    , m_paths(paths)
    , m_settings(settings)
{
    if (m_settings)
        m_downloader.setSession(m_settings->session());
}

bool AnswerFilesRecovery::isUsable(const QString &path)
{
    return ServerFileRows::isUsable(path);
}

QString AnswerFilesRecovery::fetchedFilePath(FilePathsRepository *paths, const AttachmentItem &attachment)
{
    ComponentIdItem key;
    key.executionId = attachment.executionId;
    key.componentId = attachment.componentId;
    // A file still to be sent lies with the files the device sends; one the server holds with those it gave.
    const bool uploads = !attachment.isOnServer();
    // The folder depends on the row's state at the time of the call, so the same row can give
    // another path once it is on the server.
    const QDir folder = writableDataDir(paths->componentAttachmentFolder(key, uploads, attachment.type));
    // Component 12 and row 7 with the suffix jpg give 12_7.jpg; without a suffix the name stays
    // 12_7, with no trailing dot.
    QString name = QStringLiteral("%1_%2").arg(attachment.componentId).arg(attachment.id);
    const QString suffix = urlSuffix(attachment.serverUrl);
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return QFileInfo(folder.filePath(name)).absoluteFilePath();
}

bool AnswerFilesRecovery::isMissingFileText(const QString &message)
{
    return message.startsWith(missingPrefix());
}

QString AnswerFilesRecovery::questionTitle(const AttachmentItem &attachment) const
{
    // The row names its component but not its question, so the question is reached through the
    // component's stored answers. The first title that is not empty wins.
    const QList<AnsweredComponentData> answers =
        m_storage->getComponentAnswers(attachment.executionId, attachment.componentId);
    for (const AnsweredComponentData &answer : answers) {
        const QList<QuestionData> questions = m_storage->getQuestions(attachment.executionId, answer.chainId);
        for (const QuestionData &question : questions) {
            if (question.id == answer.questionId && !question.title.isEmpty())
                return question.title;
        }
    }
    // With no title found the text still names something: the component's number.
    return QString::number(attachment.componentId);
}

QString AnswerFilesRecovery::missingText(const AttachmentItem &attachment) const
{
    return missingPrefix()
           + ProgressText::text(" «%1» не найден на устройстве")
                 .arg(questionTitle(attachment));
}

QString AnswerFilesRecovery::notFetchedText(const AttachmentItem &attachment, const QString &reason) const
{
    // Both values go in through one arg() call, so a title that itself contains %2 is not filled
    // with the reason.
    return missingPrefix()
           + ProgressText::text(" «%1» не найден на устройстве и не загружен заново: %2")
                 .arg(questionTitle(attachment), reason);
}

void AnswerFilesRecovery::recover(int executionId, const QString &sExecutionId, const std::function<void()> &onReady,
                                  const ErrorCallback &onError)
{
    if (m_running) {
        if (onError)
            onError(NetworkFailure(GroupAsyncAction::busyMessage(), NetworkFailure::Busy));
        return;
    }
    // A server id, when given, decides which rows are read; executionId is then not used.
    const QList<AttachmentItem> stored = sExecutionId.isEmpty() ? m_storage->getFileAttachments(executionId)
                                                                : m_storage->getFileAttachmentsBySId(sExecutionId);
    QList<AttachmentItem> lost;
    for (const AttachmentItem &attachment : stored) {
        // On the server already, or without a path (which the upload itself refuses): nothing to fetch.
        if (attachment.isOnServer() || attachment.fileUrl.isEmpty()
            || isUsable(attachment.fileUrl))
            continue;
        // One row that cannot be fetched ends the call before any download starts, even when rows
        // ahead of it were already put in the list.
        if (attachment.serverUrl.isEmpty()) {
            const QString message = missingText(attachment);
            qWarning().noquote() << message << attachment.fileUrl;
            if (onError)
                onError(NetworkFailure(message, NetworkFailure::FileMissing));
            return;
        }
        lost.append(attachment);
    }
    // Here onReady runs before recover() returns, unlike after a download.
    if (lost.isEmpty()) {
        if (onReady)
            onReady();
        return;
    }
    m_running = true;
    fetchNext(lost, 0, onReady, onError);
}

void AnswerFilesRecovery::fetchNext(const QList<AttachmentItem> &rows, int index, const std::function<void()> &onReady,
                                    const ErrorCallback &onError)
{
    // With two rows, indexes 0 and 1 download and the call with 2 finishes the run.
    if (index >= rows.size()) {
        end();
        if (onReady)
            onReady();
        return;
    }
    AttachmentItem row = rows.at(index);
    const QString path = fetchedFilePath(m_paths, row);
    qInfo() << "The file of attachment" << row.id << "is missing or empty at" << row.fileUrl << ": fetched again";
    // The callbacks hold copies of the list, the row and the path, because recover()'s own list is
    // gone when they run later.
    m_downloader.download(
        row.serverUrl, path,
        [this, rows, index, row, path, onReady, onError] {
            // The row points at the file only now that it is whole, unless the page removed or replaced it
            // meanwhile.
            if (!m_storage->moveFile(row, path)) {
                // Ended first, so that onError finds isRunning() false and may call recover()
                // again.
                end();
                if (onError)
                    onError(NetworkFailure(notFetchedText(row, ProgressText::text("место файла не записано на устройстве")),
                                           NetworkFailure::NotStored));
                return;
            }
            fetchNext(rows, index + 1, onReady, onError);
        },
        [](qint64, qint64) {},
        [this, row, onError](const NetworkFailure &failure) {
            end();
            // Another account signed in meanwhile: that is no file of this one missing. The download's cause
            // stays: a link that dropped mends by itself, a file the phone cannot write does not.
            const NetworkFailure told = failure.cause == NetworkFailure::AccountChanged
                ? failure
                : failure.withText(notFetchedText(row, failure.text));
            qWarning().noquote() << told.text;
            if (onError)
                onError(told);
        });
}

void AnswerFilesRecovery::whenEnds(const std::function<void()> &callback)
{
    // Queued before the check, so an idle object hands the callback over by the same deferred way
    // as a finished run.
    m_waiters.append(callback);
    if (!m_running)
        end();
}

void AnswerFilesRecovery::end()
{
    m_running = false;
    // The list is emptied before anything is scheduled, so each waiter runs once. The zero timer
    // lets the caller's onReady or onError, called right after end(), go first; if that starts
    // another run, the waiters find it running.
    const QList<std::function<void()>> waiters = std::exchange(m_waiters, {});
    // The downloader is the context: a waiter never runs after this object has gone.
    for (const std::function<void()> &waiter : waiters)
        QTimer::singleShot(0, &m_downloader, waiter);
}
