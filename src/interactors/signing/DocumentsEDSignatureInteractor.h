#pragma once

#include "model/content/attachments/ComponentIdItem.h"
#include "model/tasks/documents/DocumentSignerItem.h"
#include "model/tasks/documents/SignRequestItem.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>

class ApiRepository;
class LocalStorage;
class ProfileRepository;
class SettingsStore;
struct ServerActorEsiaOidRequest;
struct ServerSignDocumentsResponse;
struct ServerSignSignersResponse;
struct SignRequestDocumentEntry;

/**
 * Electronic signing of a component's documents and of an activity's journals: the chosen signers
 * kept locally, the signers' identity look-up, and sign requests sent, recorded and refreshed.
 */
class DocumentsEDSignatureInteractor
{
public:
    using ErrorCallback = std::function<void(const QString &message)>;

    DocumentsEDSignatureInteractor(ApiRepository *api, LocalStorage *storage, SettingsStore *settings,
                                   ProfileRepository *profiles);
    ~DocumentsEDSignatureInteractor();

    DocumentsEDSignatureInteractor(const DocumentsEDSignatureInteractor &) = delete;
    DocumentsEDSignatureInteractor &operator=(const DocumentsEDSignatureInteractor &) = delete;

    void addSigner(int executionId, const QString &sExecutionId, const DocumentSignerItem &signer);
    void addSigner(const QString &appealId, const DocumentSignerItem &signer);
    /** Removes the stored signer with the same document series and number. */
    void removeSigner(int executionId, const QString &sExecutionId, const DocumentSignerItem &signer);
    void removeSigner(const QString &appealId, const DocumentSignerItem &signer);
    /** Writes search status, identity and signature type of the stored signer with the same search request. */
    void updateSigner(int executionId, const QString &sExecutionId, const DocumentSignerItem &signer);
    void updateSigner(const QString &appealId, const DocumentSignerItem &signer);
    /** In storage order; a signer whose identity was found (status 0) comes back selected. */
    QList<DocumentSignerItem> getSignersByExecution(int executionId, const QString &sExecutionId) const;
    QList<DocumentSignerItem> getSignersByAppeal(const QString &appealId) const;

    /**
     * The signed-in user as a signer; also decides whether the user signs as an inspector. Without a
     * stored user: an empty signer, and the user is no inspector.
     */
    DocumentSignerItem currentUserSigner();
    /** The selectable signature types by key; only the inspector's own official signature when official. */
    QMap<QString, QString> signTypes(bool official, bool extended) const;
    QString defaultSignType(bool official) const;

    /** Starts the identity look-up of a person; onOk gets the look-up's envelope id. */
    void findEsiaOidByActorInfo(const QString &executionId, const ServerActorEsiaOidRequest &person,
                                const std::function<void(int envelopeId)> &onOk, const ErrorCallback &onError);
    void findEsiaOidByActorInfo(int executionId, const ServerActorEsiaOidRequest &person,
                                const std::function<void(int envelopeId)> &onOk, const ErrorCallback &onError);
    /** onOk gets the identity found, or -1 while the look-up has none. */
    void getEsiaOidFindStatus(int envelopeId, const std::function<void(int esiaOid)> &onOk,
                              const ErrorCallback &onError);
    void getSignRequestSigners(const QString &ogrn,
                               const std::function<void(const QList<ServerSignSignersResponse> &)> &onOk,
                               const ErrorCallback &onError);

    /** One step of a signing attempt: calls onDone once it succeeded, else onError with the reason. */
    using AttemptStep = std::function<void(const std::function<void()> &onDone, const ErrorCallback &onError)>;
    /**
     * One signing attempt of the component's documents, owned here so that it ends in a request or an
     * error whatever the screen does meanwhile: the upload step runs, then the request goes with the ids
     * the function gives after it and is recorded. False, with nothing started, while an attempt of the
     * same component runs or its request waits unrecorded.
     */
    bool signComponentDocuments(const ComponentIdItem &component, const QList<DocumentSignerItem> &signers,
                                const QString &text, const AttemptStep &upload,
                                const std::function<QList<int>()> &documentFileIds, const std::function<void()> &onOk,
                                const ErrorCallback &onUploadError, const ErrorCallback &onRequestError);
    /** While an attempt runs, or while a request sent for it waits unrecorded for its state to be read. */
    bool isSigning(const ComponentIdItem &component) const
    {
        return m_signing.contains(component) || m_unrecorded.contains(component);
    }

    /** Sends the request for the component's documents and records it once the server has accepted it. */
    void sendSignRequestDocuments(const ComponentIdItem &component, const QList<DocumentSignerItem> &signers,
                                  const QList<int> &documentFileIds, const QString &text,
                                  const std::function<void()> &onOk, const ErrorCallback &onError);
    void sendSignRequestJournal(const QString &appealId, const QList<DocumentSignerItem> &signers, int journalId,
                                const QString &text, const std::function<void()> &onOk, const ErrorCallback &onError);
    /**
     * One signing attempt of the appeal's journal, like a component's: the request goes and is recorded,
     * and onOk or onError ends it. False, with nothing sent, while an attempt of the same journal runs.
     */
    bool signJournal(const QString &appealId, const QList<DocumentSignerItem> &signers, int journalId,
                     const QString &text, const std::function<void()> &onOk, const ErrorCallback &onError);
    bool isSigningJournal(const QString &appealId, int journalId) const
    {
        const QPair<QString, int> key = qMakePair(appealId, journalId);
        return m_signingJournals.contains(key) || m_unrecordedJournals.contains(key);
    }
    /** Whether a request sent for the journal waits unrecorded for its state to be read. */
    bool isJournalRequestUnrecorded(const QString &appealId, int journalId) const
    {
        return m_unrecordedJournals.contains(qMakePair(appealId, journalId));
    }
    /**
     * What the error callback of a sent request is told when the device could not record it: the signers
     * have it, so no second request is offered for the same document until its state is read.
     */
    static QString unrecordedText();
    /** Asks the server for the request's status and stores it; an unrecorded request is recorded then. */
    void getSignRequestState(const SignRequestItem &request, const std::function<void()> &onOk,
                             const ErrorCallback &onError);
    /**
     * The request sent but not recorded, else the stored request that stands for the documents the stored
     * answer holds now (signRequestForDocuments); id -1 when none.
     */
    SignRequestItem getComponentSignRequest(const ComponentIdItem &key) const;
    /** The same for the documents a page holds, by their server ids (0 for one not on the server). */
    SignRequestItem getComponentSignRequest(const ComponentIdItem &key, const QList<int> &heldDocumentIds) const;
    /** The server ids of the documents the stored answer holds (LocalStorage::heldDocumentIds). */
    QList<int> heldDocumentIds(const ComponentIdItem &key) const;
    /** What a signing without a document to sign is told; no request goes out. */
    static QString noDocumentsText();
    /** The request sent but not recorded, else the newest stored request of the journal; id -1 when none. */
    SignRequestItem getSignRequest(const QString &appealId, int journalId) const;
    void updateSignRequestStatus(const ServerSignDocumentsResponse &reply);

private:
    /** Tells onError that the request went out but storage refused its row. */
    static void unrecorded(int requestId, const ErrorCallback &onError);
    /**
     * Records the request held unrecorded, if this reply reads its state, and ends the hold; false when
     * storage refuses the row again.
     */
    [[nodiscard]] bool recordHeld(const SignRequestItem &request, const ServerSignDocumentsResponse &reply);
    QList<SignRequestDocumentEntry> signerEntries(const QList<DocumentSignerItem> &signers) const;
    /**
     * Starts the attempt under the key unless one runs under it (false, nothing started). The key is held
     * until the attempt calls the end function it is given, once, whichever way it ends.
     */
    template<typename Key>
    bool runAttempt(QSet<Key> &running, const Key &key,
                    const std::function<void(const std::function<void()> &end)> &attempt);

    bool m_isInspector = false;
    /** The components whose signing attempt runs. */
    QSet<ComponentIdItem> m_signing;
    /** The journals, by appeal and journal id, whose signing attempt runs. */
    QSet<QPair<QString, int>> m_signingJournals;
    /** Requests the signers have but storage refused, by component and by journal, until their state is read. */
    QHash<ComponentIdItem, SignRequestItem> m_unrecorded;
    QHash<QPair<QString, int>, SignRequestItem> m_unrecordedJournals;
    /** Forgets the requests held unrecorded when the sign-in session ends. */
    QMetaObject::Connection m_sessionEnded;
    ApiRepository *m_api;
    LocalStorage *m_storage;
    SettingsStore *m_settings;
    ProfileRepository *m_profiles;
};
