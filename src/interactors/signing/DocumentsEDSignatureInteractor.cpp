/*
 * Manages the signers of documents and sends sign requests for an answer component or an appeal's
 * journal. An attempt takes a key in a running set, uploads files if it is for a component, posts
 * the request, records the reply in storage and frees the key. A request the server took but
 * storage refused is held in memory: it blocks a second request for the same target and is
 * returned in place of the stored ones until its state is read or the sign-in is renewed. Signer
 * lists are read from and written to storage directly, while the kinds of signature on offer
 * depend on the account type last read by currentUserSigner.
 */
#include "interactors/signing/DocumentsEDSignatureInteractor.h"

#include "api/signing/ServerActorEsiaOidRequest.h"
#include "api/signing/ServerSignDocumentsRequest.h"
#include "api/signing/ServerSignSignersResponse.h"
#include "api/signing/SignRequestDocumentEntry.h"
#include "common/constants/Titles.h"
#include "model/account/AgentData.h"
#include "model/reply/signing/ServerSignDocumentsResponse.h"
#include "model/tasks/documents/DocumentSignerDbItem.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "network/ApiRepository.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/ProfileRepository.h"
#include "storage/settings/SettingsStore.h"
#include "storage/settings/SignInSession.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace {

const QString &officialSignature = SignatureKinds::officialKey;

/** The plain contract kind: the first of the contract kinds in key order. */
QString simpleSignature()
{
    // The map must not be empty: firstKey has no key to return then.
    return SignatureKinds::contractKinds.firstKey();
}

QMap<QString, QString> officialSignTypes()
{
    return {{SignatureKinds::officialKey, SignatureKinds::officialTitle}};
}

DocumentSignerDbItem executionSigner(int executionId, const QString &sExecutionId, const DocumentSignerItem &signer)
{
    // The row has no place for whether the signer is selected; toSigners derives that from the
    // search status when the row is read back.
    return DocumentSignerDbItem(signer.docSeries, signer.docNumber, signer.esiaOid, signer.fullName, signer.signType,
                                signer.searchRequestId, signer.searchStatus, executionId, sExecutionId, signer.snils,
                                signer.addedManually);
}

DocumentSignerDbItem appealSigner(const QString &appealId, const DocumentSignerItem &signer)
{
    // The appeal id takes the place of the two execution ids, and this choice of constructor is
    // what makes the row belong to an appeal.
    return DocumentSignerDbItem(signer.docSeries, signer.docNumber, signer.esiaOid, signer.fullName, signer.signType,
                                signer.searchRequestId, signer.searchStatus, appealId, signer.snils,
                                signer.addedManually);
}

QList<DocumentSignerItem> toSigners(const QList<DocumentSignerDbItem> &rows)
{
    // The item takes its arguments in another order than the row: here status and SNILS come
    // before the search request id, so the two lists cannot be copied from one another.
    QList<DocumentSignerItem> signers;
    for (const DocumentSignerDbItem &row : rows) {
        // Status 0 means the identity was found: such a stored signer is offered selected.
        signers.append(DocumentSignerItem(row.docSeries, row.docNumber, row.esiaOid, row.fullName, row.signType,
                                          row.searchStatus == 0, row.searchStatus, row.snils, row.searchRequestId,
                                          row.addedManually));
    }
    return signers;
}

SignRequestItem newestOrNone(const QList<SignRequestDbItem> &newestFirst)
{
    // Relies on the caller's order, newest first. With no rows a default item is returned, so
    // callers get an item in either case.
    return newestFirst.isEmpty() ? SignRequestItem() : toSignRequest(newestFirst.first());
}

} // namespace

DocumentsEDSignatureInteractor::DocumentsEDSignatureInteractor(ApiRepository *api, LocalStorage *storage,
                                                               SettingsStore *settings, ProfileRepository *profiles)
    : m_api(api)
    , m_storage(storage)
    , m_settings(settings)
    , m_profiles(profiles)
{
    // A request held unrecorded is the signed-in account's: the next one's storage never records it,
    // and it never stands in for the next one's own request of the same component or journal.
    if (settings) {
        // The lambda captures this and the connection has no receiver object to end it, so the
        // handle is kept for the destructor.
        m_sessionEnded = QObject::connect(settings->session(), &SignInSession::renewed, [this] {
            if (!m_unrecorded.isEmpty() || !m_unrecordedJournals.isEmpty())
                qWarning() << "Unrecorded sign requests of the ended sign-in are forgotten";
            m_unrecorded.clear();
            m_unrecordedJournals.clear();
        });
    }
}

DocumentsEDSignatureInteractor::~DocumentsEDSignatureInteractor()
{
    // Without this a sign-in renewed after destruction would run the lambda on a dead object. When
    // no settings were given the handle is empty and the call does nothing.
    QObject::disconnect(m_sessionEnded);
}

// None of the methods that add, remove or update a signer reports a failure to its caller: a
// refused write leaves only a warning in the log. A caller that needs to know reads the signers
// back.
void DocumentsEDSignatureInteractor::addSigner(int executionId, const QString &sExecutionId,
                                               const DocumentSignerItem &signer)
{
    // The page lists the stored signers: one not stored is missing from it.
    if (!m_storage->addDocumentSigner(executionSigner(executionId, sExecutionId, signer)))
        qWarning() << "Signer of execution" << executionId << "not stored";
}

void DocumentsEDSignatureInteractor::addSigner(const QString &appealId, const DocumentSignerItem &signer)
{
    // The page lists the stored signers: one not stored is missing from it.
    if (!m_storage->addDocumentSigner(appealSigner(appealId, signer)))
        qWarning() << "Signer of appeal" << appealId << "not stored";
}

void DocumentsEDSignatureInteractor::removeSigner(int executionId, const QString &sExecutionId,
                                                  const DocumentSignerItem &signer)
{
    // The page lists the stored signers: one not stored is missing from it.
    if (!m_storage->deleteDocumentSigner(executionSigner(executionId, sExecutionId, signer)))
        qWarning() << "Signer of execution" << executionId << "not stored";
}

void DocumentsEDSignatureInteractor::removeSigner(const QString &appealId, const DocumentSignerItem &signer)
{
    // The page lists the stored signers: one not stored is missing from it.
    if (!m_storage->deleteDocumentSigner(appealSigner(appealId, signer)))
        qWarning() << "Signer of appeal" << appealId << "not stored";
}

void DocumentsEDSignatureInteractor::updateSigner(int executionId, const QString &sExecutionId,
                                                  const DocumentSignerItem &signer)
{
    // The page lists the stored signers: one not stored is missing from it.
    if (!m_storage->updateDocumentSigner(executionSigner(executionId, sExecutionId, signer)))
        qWarning() << "Signer of execution" << executionId << "not stored";
}

void DocumentsEDSignatureInteractor::updateSigner(const QString &appealId, const DocumentSignerItem &signer)
{
    // The page lists the stored signers: one not stored is missing from it.
    if (!m_storage->updateDocumentSigner(appealSigner(appealId, signer)))
        qWarning() << "Signer of appeal" << appealId << "not stored";
}

QList<DocumentSignerItem> DocumentsEDSignatureInteractor::getSignersByExecution(int executionId,
                                                                               const QString &sExecutionId) const
{
    return toSigners(m_storage->getDocumentSigners(executionId, sExecutionId));
}

QList<DocumentSignerItem> DocumentsEDSignatureInteractor::getSignersByAppeal(const QString &appealId) const
{
    return toSigners(m_storage->getDocumentSignersByAppeal(appealId));
}

// Besides building the signer this sets m_isInspector, which signTypes and defaultSignType read.
// Call it before them, and again when the account changes, or they answer for the earlier state.
DocumentSignerItem DocumentsEDSignatureInteractor::currentUserSigner()
{
    const boost::optional<AgentData> agent = m_settings->agent();
    if (!agent) {
        qCritical() << "Отсутcтвуют данные о текущем пользователе в preferences";
        // Nobody known, so no inspector: the official signature is not offered.
        m_isInspector = false;
        return DocumentSignerItem();
    }
    // A case-sensitive search within the text: any account type with "inspector" somewhere in it
    // counts.
    m_isInspector = agent->accountType.contains(QLatin1String("inspector"));
    // One arg call with three values fills all places in a single pass, so a percent sign and
    // digit inside a name is not taken for a place to fill.
    const QString fullName = QStringLiteral("%1 %2 %3").arg(agent->lastName, agent->firstName, agent->middleName);
    // Status 0 is the value toSigners treats as an identity found. The SNILS is left empty, and
    // signerEntries fills it in when a request is built.
    return DocumentSignerItem(agent->esiaOid, fullName, m_isInspector ? officialSignature : simpleSignature(), true, 0,
                              QString(), false);
}

QMap<QString, QString> DocumentsEDSignatureInteractor::signTypes(bool official, bool extended) const
{
    // The official kind is then the only one offered and extended has no effect. When either
    // condition fails, official is ignored and extended alone decides.
    if (official && m_isInspector)
        return officialSignTypes();
    return extended ? SignatureKinds::allKinds : SignatureKinds::contractKinds;
}

QString DocumentsEDSignatureInteractor::defaultSignType(bool official) const
{
    if (official && m_isInspector)
        return officialSignature;
    // This takes the last contract kind in key order, while currentUserSigner gives a user who is
    // no inspector the first one. The two agree only when the map holds a single kind.
    return SignatureKinds::contractKinds.lastKey();
}

// The first of two steps: onOk gets the id of an envelope, not of the person. That envelope id
// goes to getEsiaOidFindStatus, which yields the person's id. Neither step repeats itself, so
// waiting and asking again is up to the caller.
void DocumentsEDSignatureInteractor::findEsiaOidByActorInfo(const QString &executionId,
                                                            const ServerActorEsiaOidRequest &person,
                                                            const std::function<void(int envelopeId)> &onOk,
                                                            const ErrorCallback &onError)
{
    // The person is copied because the execution id has to be set; whatever id the caller left in
    // it is replaced.
    ServerActorEsiaOidRequest request = person;
    request.executionId = executionId;
    m_api->findEsiaOidByActorInfo(request, onOk, onError);
}

void DocumentsEDSignatureInteractor::findEsiaOidByActorInfo(int executionId, const ServerActorEsiaOidRequest &person,
                                                            const std::function<void(int envelopeId)> &onOk,
                                                            const ErrorCallback &onError)
{
    findEsiaOidByActorInfo(QString::number(executionId), person, onOk, onError);
}

void DocumentsEDSignatureInteractor::getEsiaOidFindStatus(int envelopeId, const std::function<void(int esiaOid)> &onOk,
                                                          const ErrorCallback &onError)
{
    m_api->getEsiaOidFindStatus(envelopeId, onOk, onError);
}

void DocumentsEDSignatureInteractor::getSignRequestSigners(
    const QString &ogrn, const std::function<void(const QList<ServerSignSignersResponse> &)> &onOk,
    const ErrorCallback &onError)
{
    m_api->getSignRequestSigners(ogrn, onOk, onError);
}

QList<SignRequestDocumentEntry> DocumentsEDSignatureInteractor::signerEntries(
    const QList<DocumentSignerItem> &signers) const
{
    QList<SignRequestDocumentEntry> entries;
    // Unset means the profile has not been read yet. The first signer without a SNILS triggers the
    // read, and the result is kept even when it is empty, so one call reads the profile at most
    // once however many signers need it.
    boost::optional<QString> profileSnils;
    for (const DocumentSignerItem &signer : signers) {
        QString snils = signer.snils;
        if (snils.isEmpty()) {
            // The user's own entry carries no SNILS: the stored profile has it.
            if (!profileSnils) {
                const boost::optional<ProfileData> profile = m_profiles->getProfile();
                profileSnils = profile ? profile->snils : QString();
            }
            snils = *profileSnils;
        }
        // An id of 0 or less is no identity: the entry then names the signer by SNILS alone.
        const QString esiaOid = signer.esiaOid > 0 ? QString::number(signer.esiaOid) : QString();
        entries.append(SignRequestDocumentEntry(esiaOid, signer.signType, snils));
    }
    return entries;
}

void DocumentsEDSignatureInteractor::sendSignRequestDocuments(const ComponentIdItem &component,
                                                              const QList<DocumentSignerItem> &signers,
                                                              const QList<int> &documentFileIds, const QString &text,
                                                              const std::function<void()> &onOk,
                                                              const ErrorCallback &onError)
{
    // A request for nothing (the component dropped or emptied while its files went up) would be recorded as
    // the component's signature of whatever it holds later.
    const bool named = !documentFileIds.isEmpty()
                       && std::all_of(documentFileIds.cbegin(), documentFileIds.cend(), [](int id) { return id > 0; });
    // The empty list needs its own test because all_of is true for it. One bad id refuses the
    // whole request: {12, 0} sends nothing, not just document 12.
    if (!named) {
        qWarning() << "No sign request for component" << component << ": no document to sign" << documentFileIds;
        if (onError)
            onError(noDocumentsText());
        return;
    }
    // The text id wins when there is one; otherwise the number is used, so execution 42 goes out
    // as "42".
    const QString executionId =
        component.sExecutionId.isEmpty() ? QString::number(component.executionId) : component.sExecutionId;
    const ServerSignDocumentsRequest request(executionId, component.componentId, signerEntries(signers),
                                             documentFileIds, text);
    // The reply is handled later and also reaches m_unrecorded through this, so the interactor has
    // to be alive when it arrives.
    LocalStorage *storage = m_storage;
    m_api->sendSignDocumentsRequest(
        request,
        [this, storage, component, documentFileIds, onOk, onError](const ServerSignDocumentsResponse &reply) {
            SignRequestDbItem row(reply.id, reply.status, component.executionId, component.componentId,
                                  component.chainId, component.questionId, component.answeredPosition);
            // The request stands for what was sent and, when the reply names documents, what it names too.
            QList<int> covered = documentFileIds;
            // If 11, 12 and 13 were sent and the reply names 13, 11 and 99, covered becomes 11,
            // 13: the order of sending stays and 99, which was not sent, is left out. A reply that
            // names nothing leaves all three.
            if (!reply.documentFileIds.isEmpty()) {
                covered.clear();
                for (int id : documentFileIds) {
                    if (reply.documentFileIds.contains(id))
                        covered << id;
                }
            }
            row.documentFileIds = covered;
            // The server has the request already and a failed write cannot take it back. Holding
            // it lets signComponentDocuments refuse a second one and lets getSignRequestState try
            // the write again.
            if (!storage->addSignRequest(row)) {
                SignRequestItem held(component, reply.id, reply.status);
                held.documentFileIds = covered;
                m_unrecorded.insert(component, held);
                // This ends in onError although the signers have the request, so an error here
                // does not mean that nothing was sent.
                unrecorded(reply.id, onError);
                return;
            }
            onOk();
        },
        onError);
}

QString DocumentsEDSignatureInteractor::unrecordedText()
{
    return QCoreApplication::translate("DocumentsEDSignatureInteractor",
                                       "Запрос отправлен подписантам, но не записан на устройстве");
}

void DocumentsEDSignatureInteractor::unrecorded(int requestId, const ErrorCallback &onError)
{
    qWarning() << "The sign request" << requestId << "went to the signers but was not recorded";
    onError(unrecordedText());
}

// Lets one attempt per key run at a time. The attempt receives end and must call it on every path
// by which it can finish: a path that forgets it leaves the key in the set, and later presses for
// that key are ignored.
template<typename Key>
bool DocumentsEDSignatureInteractor::runAttempt(QSet<Key> &running, const Key &key,
                                                const std::function<void(const std::function<void()> &end)> &attempt)
{
    // A second press while the attempt runs would post a second request to the signers.
    if (running.contains(key)) {
        qInfo() << "A signing attempt of" << key << "runs already: the press is ignored";
        return false;
    }
    // The key goes in before the attempt starts, because an attempt can finish within the call, as
    // when there are no documents to sign. Inserted afterwards, the key would stay in the set for
    // good.
    running.insert(key);
    // end may run long after this method has returned, so it holds a pointer to the set, which is
    // a member, and its own copy of the key.
    QSet<Key> *held = &running;
    attempt([held, key] { held->remove(key); });
    // True says that the attempt was started, not that it succeeded; the outcome comes through the
    // callbacks.
    return true;
}

bool DocumentsEDSignatureInteractor::signComponentDocuments(
    const ComponentIdItem &component, const QList<DocumentSignerItem> &signers, const QString &text,
    const AttemptStep &upload, const std::function<QList<int>()> &documentFileIds, const std::function<void()> &onOk,
    const ErrorCallback &onUploadError, const ErrorCallback &onRequestError)
{
    // Tested before the upload, so no files go up for a request that would not be sent. Reading
    // the held request's state with getSignRequestState ends the wait, as does a renewed sign-in.
    if (m_unrecorded.contains(component)) {
        qInfo() << "A request of" << component << "waits unrecorded for its state: no second one is sent";
        return false;
    }
    // The lambdas capture by value because the upload and the reply may come after this method has
    // returned, when its reference parameters are no longer valid.
    return runAttempt<ComponentIdItem>(m_signing, component, [=](const std::function<void()> &end) {
        upload(
            [=] {
                // The document ids are asked for only now, after the upload has reported success,
                // so that they include the ids it brought. Read any earlier, they could be
                // incomplete.
                sendSignRequestDocuments(
                    component, signers, documentFileIds(), text,
                    [=] {
                        // The key is freed before the caller's callback, so the callback can start
                        // a new attempt for the same component without being ignored.
                        end();
                        onOk();
                    },
                    [=](const QString &message) {
                        end();
                        onRequestError(message);
                    });
            },
            [=](const QString &message) {
                // A failed upload ends the attempt with no request posted, and has its own
                // callback so the caller can tell it from a failed request.
                end();
                onUploadError(message);
            });
    });
}

bool DocumentsEDSignatureInteractor::signJournal(const QString &appealId, const QList<DocumentSignerItem> &signers,
                                                 int journalId, const QString &text,
                                                 const std::function<void()> &onOk, const ErrorCallback &onError)
{
    // The key is the pair of appeal and journal, so two journals of one appeal can be signed at
    // the same time without blocking each other.
    if (m_unrecordedJournals.contains(qMakePair(appealId, journalId))) {
        qInfo() << "A request of the journal" << journalId << "waits unrecorded for its state: no second one is sent";
        return false;
    }
    return runAttempt<QPair<QString, int>>(
        m_signingJournals, qMakePair(appealId, journalId), [=](const std::function<void()> &end) {
            sendSignRequestJournal(
                appealId, signers, journalId, text,
                [=] {
                    end();
                    onOk();
                },
                [=](const QString &message) {
                    end();
                    onError(message);
                });
        });
}

void DocumentsEDSignatureInteractor::sendSignRequestJournal(const QString &appealId,
                                                            const QList<DocumentSignerItem> &signers, int journalId,
                                                            const QString &text, const std::function<void()> &onOk,
                                                            const ErrorCallback &onError)
{
    // The journal's id travels as the only document id, and 0 stands where a component's id would
    // be.
    const ServerSignDocumentsRequest request(appealId, 0, signerEntries(signers), {journalId}, text);
    LocalStorage *storage = m_storage;
    // The signers have the request once the server took it, whatever became of the sign-in meanwhile: the reply
    // is recorded for the inspector who asked, also across a renewed sign-in of theirs, and never in the data of
    // another inspector signed in since.
    const QString owner = m_settings ? m_settings->shelfKey() : QString();
    m_api->sendJournalSignRequest(
        request,
        [this, storage, owner, appealId, journalId, onOk, onError](const ServerSignDocumentsResponse &reply) {
            // Without settings the owner is empty and this test is skipped, so the reply is
            // recorded in the usual way.
            if (m_settings && m_settings->shelfKey() != owner) {
                // Recorded with the data of the inspector who asked, set aside: their next sign-in finds the request
                // and does not ask the signers again. The inspector signed in now hears nothing of it.
                qInfo() << "The sign request" << reply.id << "of journal" << journalId
                        << "was answered after another inspector signed in: recorded for the one who asked";
                // A failed write is only logged here and not put in m_unrecordedJournals: that map
                // serves the account signed in now, and this request belongs to another.
                if (!storage->addSignRequestAside(owner, SignRequestDbItem(reply.id, reply.status, appealId, journalId)))
                    qWarning() << "The sign request" << reply.id << "of journal" << journalId
                               << "was not recorded for the inspector who asked";
                // The callback must still run, because signJournal frees the journal's key through
                // it.
                onError(SignInSession::changedText());
                return;
            }
            if (!storage->addSignRequest(SignRequestDbItem(reply.id, reply.status, appealId, journalId))) {
                // The hold makes signJournal refuse another request for this journal and makes
                // getSignRequest return this one.
                m_unrecordedJournals.insert(qMakePair(appealId, journalId),
                                            SignRequestItem(reply.id, reply.status, appealId, journalId));
                unrecorded(reply.id, onError);
                return;
            }
            onOk();
        },
        onError);
}

void DocumentsEDSignatureInteractor::getSignRequestState(const SignRequestItem &request,
                                                         const std::function<void()> &onOk,
                                                         const ErrorCallback &onError)
{
    LocalStorage *storage = m_storage;
    m_api->getSignRequestState(
        request.id,
        [this, storage, request, onOk, onError](const ServerSignDocumentsResponse &reply) {
            // A held request is written first, since the updates below need a row to work on. If
            // that write fails they are skipped and the caller gets the same message as after
            // sending.
            if (!recordHeld(request, reply)) {
                unrecorded(reply.id, onError);
                return;
            }
            // The next look asks the server again.
            if (!storage->updateSignRequestStatus(reply.id, reply.status))
                qWarning() << "Status of sign request" << reply.id << "not stored";
            // What the request stands for is what it was sent for and the server still names.
            if (request.journalId == -1 && !storage->confirmSignRequestDocuments(reply.id, reply.documentFileIds))
                qWarning() << "Documents of sign request" << reply.id << "not stored";
            onOk();
        },
        onError);
}

// Returns false only when a held request was matched and its row could not be written. True also
// covers the common case of nothing being held.
bool DocumentsEDSignatureInteractor::recordHeld(const SignRequestItem &request,
                                                const ServerSignDocumentsResponse &reply)
{
    // The state is read: the hold ends whether or not the row can be written now.
    if (request.journalId == -1) {
        // A journal id of -1 marks a request for a component; any other value leads to the journal
        // branch below.
        const auto held = m_unrecorded.constFind(request.key);
        // The ids must match too: if request 9 is held and the reply is about request 7, the hold
        // on 9 stays and there is nothing to write.
        if (held == m_unrecorded.cend() || held->id != reply.id)
            return true;
        // Copied before the erase, which ends the iterator. These are the ids worked out when the
        // request was sent; the caller narrows them by the new reply afterwards.
        const QList<int> sent = held->documentFileIds;
        m_unrecorded.erase(held);
        SignRequestDbItem row(reply.id, reply.status, request.key.executionId, request.key.componentId,
                              request.key.chainId, request.key.questionId, request.key.answeredPosition);
        row.documentFileIds = sent;
        return m_storage->addSignRequest(row);
    }
    const QPair<QString, int> journal = qMakePair(request.appealId, request.journalId);
    const auto held = m_unrecordedJournals.constFind(journal);
    if (held == m_unrecordedJournals.cend() || held->id != reply.id)
        return true;
    // From here on only the row stands for the request, so the result of the write below is what
    // tells the caller whether it is still known.
    m_unrecordedJournals.erase(held);
    return m_storage->addSignRequest(SignRequestDbItem(reply.id, reply.status, request.appealId, request.journalId));
}

SignRequestItem DocumentsEDSignatureInteractor::getComponentSignRequest(const ComponentIdItem &key) const
{
    // A caller that already has the ids can use the other overload and spare this storage read.
    return getComponentSignRequest(key, m_storage->heldDocumentIds(key));
}

SignRequestItem DocumentsEDSignatureInteractor::getComponentSignRequest(const ComponentIdItem &key,
                                                                        const QList<int> &heldDocumentIds) const
{
    // A held request is returned as it is, without comparing its documents with heldDocumentIds;
    // only stored requests go through that comparison.
    const auto held = m_unrecorded.constFind(key);
    if (held != m_unrecorded.cend())
        return *held;
    return signRequestForDocuments(m_storage->getSignRequests(key), heldDocumentIds);
}

QList<int> DocumentsEDSignatureInteractor::heldDocumentIds(const ComponentIdItem &key) const
{
    return m_storage->heldDocumentIds(key);
}

QString DocumentsEDSignatureInteractor::noDocumentsText()
{
    return QCoreApplication::translate("DocumentsEDSignatureInteractor",
                                       "Нет документов для подписания: прикрепите документы и повторите попытку");
}

SignRequestItem DocumentsEDSignatureInteractor::getSignRequest(const QString &appealId, int journalId) const
{
    // The held request comes first because storage does not have it. Otherwise the newest stored
    // one is returned, or a default item when there is none.
    const auto held = m_unrecordedJournals.constFind(qMakePair(appealId, journalId));
    return held != m_unrecordedJournals.cend() ? *held
                                               : newestOrNone(m_storage->getSignRequestsByJournal(appealId, journalId));
}

// For a reply the caller already has. Unlike getSignRequestState it writes the status alone: it
// neither records a held request nor confirms the documents.
void DocumentsEDSignatureInteractor::updateSignRequestStatus(const ServerSignDocumentsResponse &reply)
{
    // The next look asks the server again.
    if (!m_storage->updateSignRequestStatus(reply.id, reply.status))
        qWarning() << "Status of sign request" << reply.id << "not stored";
}
