/*
 * Sends support requests to the server, mirrors the replies in SupportRepository and moves
 * screenshots up and down in batches. Uploads and downloads share m_group, so one batch runs at a
 * time and a second one ends in a Busy error. Replies that write issues or dimensions first ask
 * the check made by storeOfThisUser, which clear turns false for requests already sent. Such a
 * late reply still calls onOk, so a caller's waiting ends even though nothing was stored.
 */
#include "SupportInteractor.h"

#include "interactors/async/DownloadFileAction.h"
#include "interactors/support/SupportAttachmentUploaderAction.h"
#include "network/ApiRepository.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/SupportRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>

#include <memory>

namespace {

QString missingScreenshotText()
{
    return QCoreApplication::translate("SupportInteractor", "Путь к скриншоту не найден");
}

// The screen stays drawn between two transfers; taps and socket reads wait until the batch step is done.
void processPendingEvents()
{
    // Timers and queued calls still run here, so their handlers can run between two transfers of a
    // batch.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

} // namespace

SupportInteractor::SupportInteractor(SupportRepository *supportRepository, FilePathsRepository *filePathsRepository,
                                     SettingsStore *settingsStore, ApiRepository *apiRepository)
    : m_supportRepository(supportRepository)
    , m_filePathsRepository(filePathsRepository)
    , m_settingsStore(settingsStore)
    , m_apiRepository(apiRepository)
    , m_group(QString())
{
}

void SupportInteractor::loadSupportIssues(const std::function<void()> &onOk, const ErrorCallback &onError)
{
    SupportRepository *store = m_supportRepository;
    // The check is created while the request is being sent, so it remembers the store as it was at
    // that moment, not at the reply. The lambda holds the plain repository pointer, which must
    // stay valid until the reply.
    m_apiRepository->getSupportIssues(
        [store, current = storeOfThisUser(), onOk](const QList<IssueItem> &issues) {
            if (current())
                store->setIssues(issues);
            if (onOk)
                onOk();
        },
        onError);
}

void SupportInteractor::loadDimensions(const std::function<void()> &onOk, const ErrorCallback &onError)
{
    SupportRepository *store = m_supportRepository;
    m_apiRepository->getDimensions(
        [store, current = storeOfThisUser(), onOk](const QList<SupportProject> &projects) {
            if (current())
                store->setDimensions(projects);
            if (onOk)
                onOk();
        },
        onError);
}

void SupportInteractor::sendReport(const ReportRequest &report, const SupportSystemInfo &info,
                                   const std::function<void()> &onOk, const ErrorCallback &onError)
{
    SupportRepository *store = m_supportRepository;
    m_apiRepository->sendReport(
        report, info,
        [store, current = storeOfThisUser(), onOk](const IssueItem &issue) {
            if (current()) {
                // The list is read when the reply arrives, not when the report is sent, so issues
                // stored in the meantime are kept. The new issue goes first.
                QList<IssueItem> issues = store->issues();
                issues.prepend(issue);
                store->setIssues(issues);
            }
            if (onOk)
                onOk();
        },
        onError);
}

void SupportInteractor::cancelIssue(int issueId, const std::function<void()> &onOk, const ErrorCallback &onError)
{
    SupportRepository *store = m_supportRepository;
    m_apiRepository->cancelIssue(
        issueId,
        [store, current = storeOfThisUser(), issueId, onOk](const IssueItem &issue) {
            if (current()) {
                QList<IssueItem> issues = store->issues();
                // The server's copy replaces the stored one and moves to the front: with ids 7, 5,
                // 3 and issue 5 cancelled, the list becomes 5, 7, 3. An issue that was not stored
                // is simply added.
                issues.erase(std::remove_if(issues.begin(), issues.end(),
                                            [issueId](const IssueItem &stored) { return stored.id == issueId; }),
                             issues.end());
                issues.prepend(issue);
                store->setIssues(issues);
            }
            if (onOk)
                onOk();
        },
        onError);
}

void SupportInteractor::loadIssue(int issueId, const std::function<void()> &onOk, const ErrorCallback &onError)
{
    SupportRepository *store = m_supportRepository;
    // Used for both stages, the issue request and the download of its attachments. Any failure
    // empties the current issue, so currentIssue does not go on returning one loaded earlier; this
    // includes a refusal because another batch is running.
    const ErrorCallback failed = [store, onError](const NetworkFailure &message) {
        store->setCurrentIssue(boost::none);
        if (onError)
            onError(message);
    };
    m_apiRepository->getSupportIssue(
        issueId,
        [this, store, stillCurrent = storeOfThisUser(), issueId, onOk, failed](const IssueItem &issue) {
            // The issue becomes current only after its attachments are on the device, so its
            // stored attachments carry local file paths. The check made when the issue was
            // requested is passed on, so it also covers a clear during the download.
            downloadAttachments(
                issueId, issue.attachments,
                [store, stillCurrent, issue, onOk](const QList<SupportAttachmentItem> &attachments) {
                    // Asked before a sign-in of another user: the caller finds no current issue.
                    if (!stillCurrent()) {
                        if (onOk)
                            onOk();
                        return;
                    }
                    IssueItem current = issue;
                    current.attachments = attachments;
                    store->setCurrentIssue(current);
                    if (onOk)
                        onOk();
                },
                failed);
        },
        failed);
}

bool SupportInteractor::groupIsFree(const ErrorCallback &onError) const
{
    // A refusal is reported through onError before this returns false, so callers just return and
    // must not report it again.
    if (!m_group.isRunning())
        return true;
    qWarning() << "Support transfer refused: the previous batch still runs";
    if (onError)
        onError(NetworkFailure(GroupAsyncAction::busyMessage(), NetworkFailure::Busy));
    return false;
}

void SupportInteractor::uploadAttachments(const QList<SupportAttachmentItem> &items, const std::function<void()> &step,
                                          const AttachmentsCallback &completion, const ErrorCallback &onError)
{
    if (!groupIsFree(onError))
        return;
    // Every file is checked before the batch is built, so that a bad one leaves nothing behind.
    QList<SupportAttachmentItem> pending;
    for (const SupportAttachmentItem &item : items) {
        if (item.filePath.isEmpty()) {
            qWarning() << "File path is empty";
            if (onError)
                onError(NetworkFailure(missingScreenshotText(), NetworkFailure::FileMissing));
            return;
        }
        // An item with a url counts as uploaded and is skipped, yet it must still have a file path
        // to pass the check above. Completion gets only the new records, in list order: of three
        // items whose second has a url, it gets two.
        if (item.url.isEmpty())
            pending.append(item);
    }
    // Deletes the actions of the previous batch, so this must come after the check that no batch
    // is running.
    m_group.clear();
    if (pending.isEmpty()) {
        if (completion)
            completion({});
        return;
    }

    // The group owns the actions until the next batch clears it, past the completion below.
    QList<SupportAttachmentUploaderAction *> uploaders;
    for (const SupportAttachmentItem &item : pending) {
        auto uploader = std::make_unique<SupportAttachmentUploaderAction>(item, m_apiRepository);
        // The plain pointer is taken before the move, which leaves the unique_ptr empty.
        uploaders.append(uploader.get());
        m_group.add(std::move(uploader));
    }
    m_group.execute(
        [uploaders, completion] {
            QList<SupportAttachmentItem> uploaded;
            for (const SupportAttachmentUploaderAction *uploader : uploaders)
                uploaded.append(uploader->uploadedAttachment());
            if (completion)
                completion(uploaded);
        },
        [step] {
            processPendingEvents();
            if (step)
                step();
        },
        onError);
}

QStringList SupportInteractor::downloadPaths(int issueId, const QList<SupportAttachmentItem> &items,
                                             const ErrorCallback &onError)
{
    // Gives one path per item, in the same order, or an empty list after onError was called.
    QStringList paths;
    QSet<QString> taken;
    for (int position = 0; position < items.size(); ++position) {
        const SupportAttachmentItem &item = items.at(position);
        if (item.url.isEmpty()) {
            qWarning() << "Support attachment's url is empty";
            if (onError)
                onError(NetworkFailure(missingScreenshotText(), NetworkFailure::FileMissing));
            return {};
        }
        QString path = m_filePathsRepository->supportAttachmentFilePath(issueId, item.url);
        // For urls ending in /shot.png with ids 4, 9 and 9, the second file is named 9_shot.png
        // and the third, at position 2, 9_2_shot.png. The position settles the case where the ids
        // are equal too.
        if (taken.contains(path)) {
            // Another file of this issue has the same name: it would be overwritten and shown twice.
            const QString name = item.url.mid(item.url.lastIndexOf(QLatin1Char('/')) + 1);
            // The name is inserted last, so that a sequence such as %2F inside it is not taken for
            // a placeholder.
            path = m_filePathsRepository->supportAttachmentFilePath(
                issueId, QStringLiteral("%1_%2").arg(item.id).arg(name));
            if (taken.contains(path))
                path = m_filePathsRepository->supportAttachmentFilePath(
                    issueId, QStringLiteral("%1_%2_%3").arg(item.id).arg(position).arg(name));
        }
        if (path.isEmpty()) {
            qWarning() << "File name is empty";
            if (onError)
                onError(NetworkFailure(
                    QCoreApplication::translate("SupportInteractor", "Не удалось сохранить файл изображения"),
                    NetworkFailure::NotStored));
            return {};
        }
        taken.insert(path);
        paths.append(path);
    }
    return paths;
}

void SupportInteractor::downloadAttachments(int issueId, const QList<SupportAttachmentItem> &items,
                                            const AttachmentsCallback &completion, const ErrorCallback &onError)
{
    // Comes before the check for a running batch, so an issue without attachments loads even while
    // another transfer runs.
    if (items.isEmpty()) {
        if (completion)
            completion({});
        return;
    }
    if (!groupIsFree(onError))
        return;
    const QStringList paths = downloadPaths(issueId, items, onError);
    // The list has at least one item here, so a differing size means that downloadPaths failed and
    // has already told onError.
    if (paths.size() != items.size())
        return;

    m_group.clear();
    for (int position = 0; position < items.size(); ++position)
        m_group.add(std::make_unique<DownloadFileAction>(items.at(position).url, paths.at(position),
                                                         m_settingsStore->session()));
    m_group.execute(
        [items, paths, completion] {
            // The items keep their server data and gain the path at the same position, which
            // relies on paths matching items one to one.
            QList<SupportAttachmentItem> downloaded = items;
            for (int position = 0; position < downloaded.size(); ++position)
                downloaded[position].filePath = paths.at(position);
            if (completion)
                completion(downloaded);
        },
        [] { processPendingEvents(); }, onError);
}

QList<IssueItem> SupportInteractor::issues() const
{
    return m_supportRepository->issues();
}

void SupportInteractor::clear()
{
    m_supportRepository->clear();
    // Makes the checks of requests already sent answer false, so their replies cannot refill the
    // emptied store. A running batch is not stopped here.
    ++*m_storeGeneration;
}

std::function<bool()> SupportInteractor::storeOfThisUser() const
{
    // Captures the counter's pointer together with its present value: a request sent at 3 finds 4
    // after one clear and is no longer current.
    return [generation = m_storeGeneration, asked = *m_storeGeneration] { return *generation == asked; };
}

QList<SupportProject> SupportInteractor::dimensions() const
{
    return m_supportRepository->dimensions();
}

boost::optional<IssueItem> SupportInteractor::currentIssue() const
{
    return m_supportRepository->currentIssue();
}

QString SupportInteractor::agentId() const
{
    const boost::optional<AgentData> agent = m_settingsStore->agent();
    // Without stored agent data the caller gets an empty string, not an error.
    if (!agent) {
        qWarning() << "Unreachable reached. Agent data not found";
        return QString();
    }
    return QString::number(agent->id);
}
