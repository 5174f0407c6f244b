#pragma once

#include "model/common/ServerGeometryData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

class ApiRepository;
class FilePathsRepository;
class SettingsStore;
class SignInSession;
struct AudioRecordingEntry;
struct ServerInjunctionData;
struct ServerViolationData;
struct ServerViolationDocumentData;

/**
 * The injunction screens' road to the server: injunctions, their violations, and the comments and
 * files that show a violation fixed. Every callback gets what the REST client gives. A file's upload is kept with
 * its owner (in the settings, beside the recordings) from its start until the server answers it within the same
 * sign-in: one the sign-in's end cut or refused is sent again at the owner's next sign-in, never under another's.
 * The end of a sign-in does not cut the upload itself: the server may take it all the same, and its answer then
 * lands here, so that the document is never sent twice.
 */
class InjunctionsListInteractor
{
public:
    using ErrorCallback = std::function<void(const QString &message)>;
    using DocumentCallback = std::function<void(const ServerViolationDocumentData &document)>;

    using Notice = std::function<void(const QString &message)>;

    /** Without settings, an upload is not kept beyond its sign-in. */
    InjunctionsListInteractor(ApiRepository *api, FilePathsRepository *filePaths, SettingsStore *settings = nullptr);
    virtual ~InjunctionsListInteractor() = default;

    void loadInjunctions(const std::function<void(const QList<ServerInjunctionData> &)> &onOk,
                         const ErrorCallback &onError);
    void loadViolations(const QString &injunctionId,
                        const std::function<void(const QList<ServerViolationData> &)> &onOk,
                        const ErrorCallback &onError);
    /** onOk gets the violation as the server returns it. */
    void confirmViolationFix(const QString &violationId, const std::function<void(const ServerViolationData &)> &onOk,
                             const ErrorCallback &onError);

    void addComment(const QString &violationId, const QString &text, const DocumentCallback &onOk,
                    const ErrorCallback &onError);
    /** A file that cannot be opened is reported through onError and nothing is sent. */
    void addAttachment(const QString &violationId, const QString &filePath, const QString &description,
                       const boost::optional<ServerGeometryData> &geometry, const DocumentCallback &onOk,
                       const ErrorCallback &onError);
    /** Changes only the text: no file and no coordinates go with it. */
    void editComment(const QString &documentId, const QString &text, const DocumentCallback &onOk,
                     const ErrorCallback &onError);
    void removeAttachment(const QString &documentId, const std::function<void()> &onOk, const ErrorCallback &onError);

    void setInjunctionViewed(const QString &injunctionId, const std::function<void()> &onOk,
                             const ErrorCallback &onError);

    /**
     * At the signed-in inspector's sign-in: each upload of that inspector which an earlier sign-in's end cut or
     * refused goes again; sent tells what was sent, and failed what was not and where the file stays. Another
     * inspector's uploads wait for their owner. One the server took after its sign-in ended is not sent: the
     * notice tells the owner.
     */
    void resendKept(const DocumentCallback &sent, const Notice &failed);
    /** Uploads kept and not yet answered within their sign-in, or taken and not yet told, of every account. */
    QList<AudioRecordingEntry> keptUploads() const;
    /** The session whose change hands kept uploads to the next sign-in; null without settings. */
    SignInSession *session() const;
    /** Where the words about uploads the server took out of sight of their page go. */
    void setNotice(const Notice &notice) { m_notice = notice; }

    /** A free path in the violation's upload folder for a new photo or video; the folder is made. */
    QString newViolationAttachmentPath(const QString &injunctionId, const QString &violationId,
                                       const QString &extension) const;

private:
    void keep(const AudioRecordingEntry &entry);
    /** Only the account's entry of the file: another inspector may send the same gallery picture meanwhile. */
    void forget(const QString &account, const QString &filePath);
    /** The server took the account's kept upload after its sign-in ended: never sent again, and its owner is told. */
    void delivered(const QString &account, const QString &filePath, const ServerViolationDocumentData &document);
    static QString deliveredText(const QString &fileName);
    void tell(const QString &message);
    /** Sends the kept upload; its entry goes once the server answered it within the same sign-in. */
    void send(const AudioRecordingEntry &entry, const boost::optional<ServerGeometryData> &geometry,
              const DocumentCallback &onOk, const ErrorCallback &onError);

    ApiRepository *m_api;
    FilePathsRepository *m_filePaths;
    SettingsStore *m_settings;
    Notice m_notice;
    /** Uploads whose answer has not come yet, by their owner and their file. */
    QSet<QPair<QString, QString>> m_sending;
};
