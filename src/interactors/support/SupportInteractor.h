#pragma once

#include "api/support/IssueItem.h"
#include "api/support/ReportRequest.h"
#include "api/support/SupportProject.h"
#include "api/support/SupportSystemInfo.h"
#include "interactors/async/GroupAsyncAction.h"
#include "model/content/attachments/SupportAttachmentItem.h"
#include "network/NetworkCallbacks.h"

#include <QList>
#include <QString>

#include <boost/optional.hpp>

#include <functional>
#include <memory>

class ApiRepository;
class FilePathsRepository;
class SettingsStore;
class SupportRepository;

/**
 * The support screens' use cases: issues and projects loaded into the in-memory support store, a
 * report sent with its screenshots, an issue cancelled, and one issue opened with its files fetched.
 * Uploads and downloads share one batch; a new one is refused while another runs.
 */
class SupportInteractor
{
public:
    using AttachmentsCallback = std::function<void(const QList<SupportAttachmentItem> &)>;

    SupportInteractor(SupportRepository *supportRepository, FilePathsRepository *filePathsRepository,
                      SettingsStore *settingsStore, ApiRepository *apiRepository);

    void loadSupportIssues(const std::function<void()> &onOk, const ErrorCallback &onError);
    void loadDimensions(const std::function<void()> &onOk, const ErrorCallback &onError);
    /** The created issue goes first in the stored list. */
    void sendReport(const ReportRequest &report, const SupportSystemInfo &info, const std::function<void()> &onOk,
                    const ErrorCallback &onError);
    /** Every stored issue with this id is replaced by the returned one, which goes first. */
    void cancelIssue(int issueId, const std::function<void()> &onOk, const ErrorCallback &onError);
    /** Any failure leaves the store without a current issue. */
    void loadIssue(int issueId, const std::function<void()> &onOk, const ErrorCallback &onError);

    /**
     * Uploads the files not yet on the server, in order; completion gets their uploaded records (files
     * already on the server are not part of it). Step follows each finished upload.
     */
    void uploadAttachments(const QList<SupportAttachmentItem> &items, const std::function<void()> &step,
                           const AttachmentsCallback &completion, const ErrorCallback &onError);
    /**
     * Fetches the issue's files into its support folder; completion gets the items with their local
     * paths. Two files of one name get paths of their own.
     */
    void downloadAttachments(int issueId, const QList<SupportAttachmentItem> &items,
                             const AttachmentsCallback &completion, const ErrorCallback &onError);

    /** Empties the support store, for a sign-in of another user; replies to earlier loads no longer fill it. */
    void clear();

    QList<IssueItem> issues() const;
    QList<SupportProject> dimensions() const;
    boost::optional<IssueItem> currentIssue() const;
    /** The signed-in user's id in decimal; empty without a stored user. */
    QString agentId() const;

private:
    /** The local path of each item in order; empty when one cannot be made (onError has been called). */
    QStringList downloadPaths(int issueId, const QList<SupportAttachmentItem> &items, const ErrorCallback &onError);
    /** False, with the refusal reported, while a batch of the group is under way. */
    bool groupIsFree(const ErrorCallback &onError) const;
    /** Whether the store is still the one of the user who asked now; false once it was cleared. */
    std::function<bool()> storeOfThisUser() const;

    SupportRepository *m_supportRepository;
    FilePathsRepository *m_filePathsRepository;
    SettingsStore *m_settingsStore;
    ApiRepository *m_apiRepository;
    GroupAsyncAction m_group;
    // Counts the clears of the store; held by the callbacks, which may outlive a sign-in.
    std::shared_ptr<int> m_storeGeneration = std::make_shared<int>(0);
};
