/*
 * Keeps two signer lists for the document a dialog is bound to: those chosen to sign (m_signers)
 * and the candidates (m_signSigners), from which addSignSigner copies the ticked ones over. A
 * caller binds the model to an execution or an appeal first, then has the lists filled from the
 * store; both fills put the account's own entry at index 0. A person entered by hand goes through
 * an asynchronous ESIA look-up, whose number waits in m_pendingSearchIds until a status check
 * settles it. Answers carry the binding they were asked for and the generation of that moment:
 * clear() makes them stale, while a mere rebinding sends look-up results to the stored rows of the
 * earlier document. Pressing the sign button hands the ticked entries of m_signers to the callback
 * given at binding.
 */
#include "EDSViewModel.h"

#include "api/signing/ServerActorEsiaOidRequest.h"
#include "api/signing/ServerSignSignersResponse.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"

#include <QDebug>
#include <QPointer>

namespace {

// The outcome of a look-up is told by the message text alone: a message equal to this one,
// ignoring case, ends the look-up with status 3, and another message counts as a failed request.
// The text must therefore match what the look-up reports.
const QString userNotFound = QStringLiteral("Пользователь не найден");

// Text that is not a whole decimal number, is empty or does not fit an int gives 0: "0045" gives
// 45, while "45 10" gives 0 because of the inner space.
int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// Both parts are needed: a signer still being looked up has status 2 and one not found has status
// 3, and neither may be ticked. onEsiaOidFound sets the identity and status 0 together, which
// makes the entry selectable.
bool canBeSelected(const DocumentSignerItem &signer)
{
    return signer.searchStatus == 0 && signer.esiaOid != -1;
}

// Finds an entry by its look-up number, since its position may have changed between the request
// and the answer. Returns -1 when the list has no such entry.
int indexOfSearch(const QList<DocumentSignerItem> &signers, int searchRequestId)
{
    for (int i = 0; i < signers.size(); ++i) {
        if (signers.at(i).searchRequestId == searchRequestId)
            return i;
    }
    return -1;
}

bool containsSameSigner(const QList<DocumentSignerItem> &signers, const DocumentSignerItem &signer)
{
    for (const DocumentSignerItem &other : signers) {
        if (other.isSameSigner(signer))
            return true;
    }
    return false;
}

} // namespace

EDSViewModel::EDSViewModel(DocumentsEDSignatureInteractor *signatureInteractor,
                           InfoConnectionsModel *infoConnectionsModel, QObject *parent)
    : QObject(parent)
    , m_signatureInteractor(signatureInteractor)
    , m_infoConnectionsModel(infoConnectionsModel)
{
}

// Binding leaves m_generation as it is, so answers for the previous document still arrive and are
// told apart by comparing bindings. The lists also keep their old content until updateItems and
// getSignRequestSigners fill them again.
void EDSViewModel::setForComponent(int executionId, const QString &sExecutionId,
                                   const SignersCallback &onSignersChoosed)
{
    m_onSignersChoosed = onSignersChoosed;
    m_executionId = executionId;
    m_sExecutionId = sExecutionId;
}

// Sets the appeal's id only; the execution ids keep their values until reset() puts them back.
void EDSViewModel::setForJournal(const QString &appealId, const SignersCallback &onSignersChoosed)
{
    m_onSignersChoosed = onSignersChoosed;
    m_appealId = appealId;
}

// Drops the binding and the callback but keeps the lists, the pending look-ups and the generation,
// so a look-up under way can still store its result with its own document.
void EDSViewModel::reset()
{
    m_onSignersChoosed = nullptr;
    m_executionId = -1;
    m_sExecutionId = QString();
    m_appealId = QString();
}

// Unlike reset(), this also abandons the look-ups: the raised generation makes their callbacks
// return without touching the model. The signals come last, so that a slot reading the lists finds
// them already empty.
void EDSViewModel::clear()
{
    ++m_generation;
    reset();
    m_signers.clear();
    m_signSigners.clear();
    m_pendingSearchIds.clear();
    emit elementsChanged();
    emit selectionChanged();
    emit signSignersChanged();
}

// Returns a snapshot by value; callbacks capture it and later compare it with the current one to
// see whether the dialog still shows the same document.
EDSViewModel::Binding EDSViewModel::binding() const
{
    Binding current;
    current.executionId = m_executionId;
    current.sExecutionId = m_sExecutionId;
    current.appealId = m_appealId;
    return current;
}

// Takes the binding as a parameter rather than reading the members, because late answers need the
// rows of a document that is no longer the bound one.
QList<DocumentSignerItem> EDSViewModel::storedSigners(const Binding &binding) const
{
    return binding.isExecution() ? m_signatureInteractor->getSignersByExecution(binding.executionId,
                                                                                binding.sExecutionId)
                                 : m_signatureInteractor->getSignersByAppeal(binding.appealId);
}

void EDSViewModel::saveSigner(const Binding &binding, const DocumentSignerItem &signer)
{
    if (binding.isExecution())
        m_signatureInteractor->addSigner(binding.executionId, binding.sExecutionId, signer);
    else
        m_signatureInteractor->addSigner(binding.appealId, signer);
}

// For rows already stored; a new signer goes through saveSigner instead.
void EDSViewModel::storeUpdate(const Binding &binding, const DocumentSignerItem &signer)
{
    if (binding.isExecution())
        m_signatureInteractor->updateSigner(binding.executionId, binding.sExecutionId, signer);
    else
        m_signatureInteractor->updateSigner(binding.appealId, signer);
}

// isCurrentUser serves as the tick here: onSignerSelected toggles it and this method collects by
// it. Ticks in m_signSigners do not count until addSignSigner has copied the entries over.
QList<DocumentSignerItem> EDSViewModel::selectedSigners() const
{
    QList<DocumentSignerItem> selected;
    for (const DocumentSignerItem &signer : m_signers) {
        if (signer.isCurrentUser)
            selected.append(signer);
    }
    return selected;
}

// The index must have been checked by the caller, since at() requires a valid one. Position 0
// stands for the account's own entry, which is offered its types under a different flag from the
// others.
QMap<QString, QString> EDSViewModel::signTypesOf(int index) const
{
    return m_signatureInteractor->signTypes(index == 0, m_signers.at(index).addedManually);
}

// Guards the positions that come from the view into m_signers; the operation name only tells in
// the log which call was refused. An empty list refuses every index.
bool EDSViewModel::isChosenIndex(int index, const char *operation) const
{
    if (index >= 0 && index < m_signers.size())
        return true;
    qWarning() << operation << "index out of range:" << index;
    return false;
}

// The same guard for m_signSigners: the two lists are indexed separately, so a position in one
// says nothing about the other.
bool EDSViewModel::isCandidateIndex(int index, const char *operation) const
{
    if (index >= 0 && index < m_signSigners.size())
        return true;
    qWarning() << operation << "index out of range:" << index;
    return false;
}

void EDSViewModel::onSignButtonPressed()
{
    // A copy runs: the chosen signers' road may set the model up again, which replaces the stored callback.
    const SignersCallback onSignersChoosed = m_onSignersChoosed;
    if (onSignersChoosed)
        onSignersChoosed(selectedSigners());
}

void EDSViewModel::onSignerSelected(int index)
{
    if (!isChosenIndex(index, "onSignerSelected"))
        return;
    DocumentSignerItem &signer = m_signers[index];
    if (!canBeSelected(signer))
        return;
    signer.isCurrentUser = !signer.isCurrentUser;
    emit selectionChanged();
}

void EDSViewModel::onSignTypeChange(int index, int typeIndex)
{
    if (!isChosenIndex(index, "onSignTypeChange"))
        return;
    // QMap returns keys() and values() in the same key order, so typeIndex means the same type
    // here as in getSignTypeName. With two types on offer, 1 stores the second key and 2 is
    // refused.
    const QStringList keys = signTypesOf(index).keys();
    if (typeIndex < 0 || typeIndex >= keys.size()) {
        qWarning() << "onSignTypeChange type index out of range:" << typeIndex;
        return;
    }
    m_signers[index].signType = keys.at(typeIndex);
    // The user's own entry is rebuilt from the account every time and is never stored.
    if (index != 0)
        storeUpdate(binding(), m_signers.at(index));
}

// Removes the signer from the chosen list and from the store; m_signSigners is left as it is.
void EDSViewModel::onRemoveSigner(int index)
{
    if (!isChosenIndex(index, "onRemoveSigner"))
        return;
    // The entry is taken out as a copy because the store still needs it after the list has let it
    // go.
    const DocumentSignerItem signer = m_signers.takeAt(index);
    // Without this the next status check would go on asking about a person who was removed.
    m_pendingSearchIds.remove(signer.searchRequestId);
    const Binding current = binding();
    if (current.isExecution())
        m_signatureInteractor->removeSigner(current.executionId, current.sExecutionId, signer);
    else
        m_signatureInteractor->removeSigner(current.appealId, signer);
    emit elementsChanged();
    emit selectionChanged();
}

// Only starts the look-up: the person enters the list and the store in onSignerAdded, once the
// request has returned its number. A request that fails leaves no entry behind, just the error
// message.
void EDSViewModel::addSigner(QString secondName, QString firstName, QString middleName, QString passportSeries,
                             QString passportNumber, QString passportDate, QString snils, QString inn, QString phone,
                             QString email)
{
    // The entry keeps series and number as integers while the request below carries the texts as
    // typed, so a series "0045" is 45 here but keeps its zeros in the request.
    const DocumentSignerItem signer(decimalOrZero(passportSeries), decimalOrZero(passportNumber), -1,
                                    QStringLiteral("%1 %2 %3").arg(secondName, firstName, middleName),
                                    m_signatureInteractor->defaultSignType(false), false, 2, snils, 0, true);
    const ServerActorEsiaOidRequest person(QString(), secondName, firstName, middleName, passportSeries,
                                           passportNumber, passportDate, snils, inn, phone, email);
    // The answer may come after the dialog was bound to another document: it belongs to this binding.
    const Binding requested = binding();
    // The QPointer turns null if the model is destroyed before the answer, and the saved
    // generation differs once clear() has run; either makes the callbacks do nothing.
    QPointer<EDSViewModel> self(this);
    const int generation = m_generation;
    const auto onOk = [self, generation, requested, signer](int searchRequestId) {
        if (self && self->m_generation == generation)
            self->onSignerAdded(requested, signer, searchRequestId);
    };
    const auto onError = [self, generation](const QString &message) {
        if (self && self->m_generation == generation)
            self->m_infoConnectionsModel->showErrorMessageUi(
                tr("Ошибка запроса данных подписанта в ЕСИА, повторите попытку (%1)").arg(message));
    };
    // A non-empty sExecutionId takes precedence over the numeric id; the numeric one is used only
    // when the text is empty.
    if (requested.isExecution()) {
        if (requested.sExecutionId.isEmpty())
            m_signatureInteractor->findEsiaOidByActorInfo(requested.executionId, person, onOk, onError);
        else
            m_signatureInteractor->findEsiaOidByActorInfo(requested.sExecutionId, person, onOk, onError);
    } else {
        m_signatureInteractor->findEsiaOidByActorInfo(requested.appealId, person, onOk, onError);
    }
}

// Takes the signer by value to write the look-up number into it. That number is what later ties
// the answer of the status check to this entry, in the list or in the store.
void EDSViewModel::onSignerAdded(const Binding &binding, DocumentSignerItem signer, int searchRequestId)
{
    signer.searchRequestId = searchRequestId;
    if (!(binding == this->binding())) {
        // Rebound meanwhile: the person still belongs to the document it was entered for, not to the lists shown now.
        if (containsSameSigner(storedSigners(binding), signer)) {
            qInfo() << "Signer entered for an earlier dialog is already stored";
            return;
        }
        saveSigner(binding, signer);
        qInfo() << "Signer entered for an earlier dialog stored with it";
        return;
    }
    // A duplicate is turned away before its number becomes pending, so no status check is ever
    // made for it.
    if (containsSameSigner(m_signSigners, signer)) {
        m_infoConnectionsModel->showInfoMessageUi(tr("Подписант с такими данными уже добавлен"));
        return;
    }
    m_pendingSearchIds.insert(searchRequestId, binding);
    m_signSigners.append(signer);
    emit signSignersElementsChanged();
    m_infoConnectionsModel->showInfoMessageUi(tr("Подписант добавлен, идет проверка аккаунт в ЕСИА"));
    saveSigner(binding, signer);
}

// Asks once for each pending look-up, so it has to be called again until they settle. A number
// leaves the pending set when its person is found, reported as not found or removed.
void EDSViewModel::updateSignersFindStatuses()
{
    QPointer<EDSViewModel> self(this);
    const int generation = m_generation;
    // The loop walks a copy because the answers remove entries from m_pendingSearchIds, which
    // would invalidate iterators over the member itself.
    const QHash<int, Binding> pending = m_pendingSearchIds;
    for (auto check = pending.cbegin(); check != pending.cend(); ++check) {
        const int searchRequestId = check.key();
        const Binding requested = check.value();
        m_signatureInteractor->getEsiaOidFindStatus(
            searchRequestId,
            [self, generation, requested, searchRequestId](int esiaOid) {
                // An identity of -1 means there is no result yet: nothing changes and the number
                // stays pending for the next call.
                if (self && self->m_generation == generation && esiaOid != -1)
                    self->onEsiaOidFound(requested, searchRequestId, esiaOid);
            },
            [self, generation, requested, searchRequestId](const QString &message) {
                if (self && self->m_generation == generation)
                    self->onEsiaOidFindFailed(requested, searchRequestId, message);
            });
    }
}

// Settles a successful look-up, in the candidate list and the store when the document is still
// bound, otherwise in the store alone.
void EDSViewModel::onEsiaOidFound(const Binding &binding, int searchRequestId, int esiaOid)
{
    if (!(binding == this->binding())) {
        storeCheckResultElsewhere(binding, searchRequestId, esiaOid, 0);
        return;
    }
    // The entry is sought among the candidates. If they do not hold it, the number stays pending
    // and a later check can deliver the result again.
    const int index = indexOfSearch(m_signSigners, searchRequestId);
    if (index < 0)
        return;
    m_pendingSearchIds.remove(searchRequestId);
    DocumentSignerItem &signer = m_signSigners[index];
    signer.esiaOid = esiaOid;
    signer.searchStatus = 0;
    // The reference into m_signSigners is used for the last time here, before the signal, whose
    // slots might refill the list and leave it dangling.
    storeUpdate(binding, signer);
    m_infoConnectionsModel->showInfoMessageUi(tr("Подписант найден в ЕСИА"));
    emit signSignersElementsChanged();
    // The signer's identity stays out of the log.
    qInfo() << "Получен ESIA oid для подписанта";
}

void EDSViewModel::onEsiaOidFindFailed(const Binding &binding, int searchRequestId, const QString &message)
{
    // For a document no longer bound, only "not found" is final and gets stored; other failures
    // are just logged and the number stays pending, so the next check asks again.
    if (!(binding == this->binding())) {
        if (message.compare(userNotFound, Qt::CaseInsensitive) == 0)
            storeCheckResultElsewhere(binding, searchRequestId, -1, 3);
        else
            qInfo() << "Identity look-up" << searchRequestId << "of another document failed:" << message;
        return;
    }
    const int chosen = indexOfSearch(m_signers, searchRequestId);
    if (chosen >= 0)
        onRemoveSigner(chosen);
    if (message.compare(userNotFound, Qt::CaseInsensitive) == 0) {
        const int index = indexOfSearch(m_signSigners, searchRequestId);
        if (index < 0)
            return;
        m_pendingSearchIds.remove(searchRequestId);
        // Status 3 keeps the person among the candidates with that state shown, but canBeSelected
        // refuses the tick and updateItems leaves the row out of the chosen list.
        m_signSigners[index].searchStatus = 3;
        storeUpdate(binding, m_signSigners.at(index));
        m_infoConnectionsModel->showInfoMessageUi(message);
        emit signSignersElementsChanged();
        return;
    }
    m_infoConnectionsModel->showErrorMessageUi(
        tr("Ошибка поиска подписанта в ЕСИА, повторите попытку (%1)").arg(message));
}

// Looks for the row by its look-up number in the store of the given binding. If no row carries it,
// nothing is written and the number stays pending.
void EDSViewModel::storeCheckResultElsewhere(const Binding &binding, int searchRequestId, int esiaOid,
                                             int searchStatus)
{
    // The dialog shows another document now: the result goes to the row stored with the check's own, and
    // the lists on screen stay as they are.
    for (DocumentSignerItem signer : storedSigners(binding)) {
        if (signer.searchRequestId != searchRequestId)
            continue;
        m_pendingSearchIds.remove(searchRequestId);
        // The identity is written only for a successful look-up; with status 3 the row keeps the
        // value it had.
        if (searchStatus == 0)
            signer.esiaOid = esiaOid;
        signer.searchStatus = searchStatus;
        storeUpdate(binding, signer);
        qInfo() << "Identity look-up" << searchRequestId << "of another document stored with it, status"
                << searchStatus;
        return;
    }
}

int EDSViewModel::getSignersListSize() const
{
    return m_signers.size();
}

bool EDSViewModel::getSignerIsSelected(int index) const
{
    return isChosenIndex(index, "getSignerIsSelected") && m_signers.at(index).isCurrentUser;
}

QString EDSViewModel::getSignerName(int index) const
{
    return isChosenIndex(index, "getSignerName") ? m_signers.at(index).fullName : QString();
}

// As in the other getters by index, a position out of range is logged and answered with an empty
// value.
QString EDSViewModel::getSignerStatus(int index) const
{
    return isChosenIndex(index, "getSignerStatus") ? esiaSearchStatusText(m_signers.at(index).searchStatus)
                                                   : QString();
}

// The entry holds the key of the type, and this returns the name under it; a key that is not among
// the types offered for this entry gives an empty string.
QString EDSViewModel::getSignType(int index) const
{
    if (!isChosenIndex(index, "getSignType"))
        return QString();
    return signTypesOf(index).value(m_signers.at(index).signType);
}

int EDSViewModel::getSignTypesSize(int index) const
{
    return isChosenIndex(index, "getSignTypesSize") ? signTypesOf(index).size() : 0;
}

QString EDSViewModel::getSignTypeName(int index, int typeIndex) const
{
    if (!isChosenIndex(index, "getSignTypeName"))
        return QString();
    const QList<QString> names = signTypesOf(index).values();
    if (typeIndex < 0 || typeIndex >= names.size()) {
        qWarning() << "getSignTypeName type index out of range:" << typeIndex;
        return QString();
    }
    return names.at(typeIndex);
}

// Counts the ticked entries, not the length of the list.
int EDSViewModel::getCheckedItemsSize() const
{
    return selectedSigners().size();
}

// Rebuilds the chosen list: the account's own entry first, then the stored signers with status 0.
// For example, of three rows with status 0, 2 and 3, the first is listed, the second only becomes
// pending again if it has a look-up number, and the third is skipped.
void EDSViewModel::updateItems()
{
    m_signers.clear();
    m_signers.append(m_signatureInteractor->currentUserSigner());
    const Binding current = binding();
    for (const DocumentSignerItem &signer : storedSigners(current)) {
        // This takes up look-ups started before the list was filled. Inserting a number that is
        // already pending just replaces its entry, so repeated calls do not multiply the checks.
        if (signer.searchRequestId != -1 && signer.searchStatus == 2)
            m_pendingSearchIds.insert(signer.searchRequestId, current);
        else if (signer.searchStatus == 0)
            m_signers.append(signer);
    }
    emit elementsChanged();
}

// Fills the candidates in two stages: the own entry and all stored rows at once, whatever their
// status, then the organisation's persons when the server answers. An empty ogrn ends it after the
// first stage, without a request or a busy indicator.
void EDSViewModel::getSignRequestSigners(QString ogrn)
{
    m_signSigners.clear();
    m_signSigners.append(m_signatureInteractor->currentUserSigner());
    const Binding current = binding();
    for (const DocumentSignerItem &signer : storedSigners(current)) {
        m_signSigners.append(signer);
        if (signer.searchRequestId != -1 && signer.searchStatus == 2)
            m_pendingSearchIds.insert(signer.searchRequestId, current);
    }
    if (ogrn.isEmpty()) {
        emit signSignersChanged();
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    // Unlike in addSigner, a changed generation does not end these callbacks at once: the busy
    // indicator shown above has to be hidden on every path where the model still exists.
    QPointer<EDSViewModel> self(this);
    const int generation = m_generation;
    m_signatureInteractor->getSignRequestSigners(
        ogrn,
        [self, generation, current](const QList<ServerSignSignersResponse> &persons) {
            if (!self)
                return;
            // Rebound meanwhile: these persons were asked for another document, which is not shown.
            if (self->m_generation != generation || !(self->binding() == current)) {
                qInfo() << "Organisation signers of a document no longer bound are dropped";
                self->m_infoConnectionsModel->hideBusyIndicatorUi();
                return;
            }
            for (const ServerSignSignersResponse &person : persons) {
                DocumentSignerItem candidate(person.id, person.label, person.esiaOid);
                // Persons without an identity read 0 and are told apart by their server id, not dropped.
                if (containsSameSigner(self->m_signSigners, candidate))
                    continue;
                candidate.signType = self->m_signatureInteractor->defaultSignType(false);
                self->m_signSigners.append(candidate);
            }
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            emit self->signSignersChanged();
        },
        [self, generation, current](const QString &message) {
            if (!self)
                return;
            qInfo() << "Organisation signers not loaded:" << message;
            self->m_infoConnectionsModel->hideBusyIndicatorUi();
            // Told, or the list would look like an organisation without signers; a document no longer
            // bound has nobody waiting for its list.
            if (self->m_generation == generation && self->binding() == current)
                self->m_infoConnectionsModel->showErrorMessageUi(
                    tr("Не удалось загрузить подписантов организации: %1").arg(message));
            // Emitted after a failure too, because the own entry and the stored rows were put in
            // the list before the request and have not been announced yet.
            emit self->signSignersChanged();
        });
}

int EDSViewModel::getSignSignersListSize() const
{
    return m_signSigners.size();
}

QString EDSViewModel::getSignSignerName(int index) const
{
    return isCandidateIndex(index, "getSignSignerName") ? m_signSigners.at(index).fullName : QString();
}

QString EDSViewModel::getSignSignerState(int index) const
{
    return isCandidateIndex(index, "getSignSignerState") ? esiaSearchStatusText(m_signSigners.at(index).searchStatus)
                                                         : QString();
}

bool EDSViewModel::getSignSignerIsSelected(int index) const
{
    return isCandidateIndex(index, "getSignSignerIsSelected") && m_signSigners.at(index).isCurrentUser;
}

// Only marks the candidate; m_signers and the store change when addSignSigner runs.
void EDSViewModel::onSignSignerSelected(int index)
{
    if (!isCandidateIndex(index, "onSignSignerSelected"))
        return;
    DocumentSignerItem &signer = m_signSigners[index];
    if (canBeSelected(signer))
        signer.isCurrentUser = !signer.isCurrentUser;
}

// Copies the ticked candidates into the chosen list. They keep their tick, so selectedSigners
// counts them straight away, and a second call adds nobody twice because those already chosen are
// skipped.
void EDSViewModel::addSignSigner()
{
    const Binding current = binding();
    for (const DocumentSignerItem &candidate : qAsConst(m_signSigners)) {
        if (!candidate.isCurrentUser || containsSameSigner(m_signers, candidate))
            continue;
        m_signers.append(candidate);
        // Persons entered by hand were stored when their look-up started.
        if (!candidate.addedManually)
            saveSigner(current, candidate);
    }
    emit elementsChanged();
}
