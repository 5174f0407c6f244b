/*
 * Edits an address answer as two values side by side: the chosen address record and the text the
 * field shows. A search reply fills the suggestion list; picking by index copies a record into
 * both values and marks it unstored. Typing changes only the text, so a difference between the two
 * is how a hand edit is recognised. saveShownValue settles that difference through
 * chooseEditedText, then calls save, which builds the answer from the chosen record, checks it and
 * hands over to the base class.
 */
#include "AddressComponentViewModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/GuardedCallback.h"
#include "engine/answers/AddressAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int minimumSearchLength = 2;

} // namespace

// The shown text starts equal to the record's full address, so a newly built field does not count
// as edited by hand.
AddressComponentViewModel::AddressComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                     const ServerAddressResponse &address,
                                                     TaskProgressInteractor *interactor,
                                                     ComponentsViewModel *componentsViewModel,
                                                     InfoConnectionsModel *infoConnectionsModel,
                                                     TaskStateManager *taskStateManager)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_answerLiveData(address)
    , m_answerLiveDataFullAddress(address.fullAddress)
{
    setObjectName(QStringLiteral("AddressComponentViewModel"));
}

BaseComponentViewModel *AddressComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                          const ComponentViewModelServices &services)
{
    // The cast gives null both for a missing answer and for an answer of another type; either way
    // the field starts from an empty record.
    const QSharedPointer<AddressAnswer> answer = item.answer.dynamicCast<AddressAnswer>();
    return new AddressComponentViewModel(item, path, answer ? answer->address : ServerAddressResponse(),
                                         services.taskProgressInteractor, services.componentsViewModel,
                                         services.infoConnectionsModel, services.taskStateManager);
}

void AddressComponentViewModel::setAnswerLiveData(const ServerAddressResponse &address)
{
    // Both values are set before the first signal, so a slot that reads either one sees the new
    // pair. Afterwards they agree, which ends any hand edit.
    m_answerLiveData = address;
    m_answerLiveDataFullAddress = m_answerLiveData.fullAddress;
    // A suggestion picked is no answer until the save builds one of it.
    markUnstored();
    emit answerLiveDataFullAddressChanged();
    emit answerLiveDataChanged();
}

void AddressComponentViewModel::setAnswerLiveDataFullAddress(const QString &fullAddress)
{
    // The record is left alone on purpose: saveShownValue and showRecordAnswer compare it with
    // this text to notice the edit.
    m_answerLiveDataFullAddress = fullAddress;
    emit answerLiveDataFullAddressChanged();
}

bool AddressComponentViewModel::validateAnswer()
{
    return checkAnswer(Answer::Address);
}

bool AddressComponentViewModel::isSavedValid() const
{
    // Only an existing answer with a blank full address passes here. With no address answer at
    // all, the base class decides.
    const QSharedPointer<AddressAnswer> answer = m_componentItem.answer.dynamicCast<AddressAnswer>();
    if (answer && answer->address.fullAddress.trimmed().isEmpty())
        return true;
    return BaseEditComponentViewModel::isSavedValid();
}

bool AddressComponentViewModel::hasUnstoredValue() const
{
    if (BaseEditComponentViewModel::hasUnstoredValue())
        return true;
    // Typing sets no mark in setAnswerLiveDataFullAddress, so the text itself is compared with the
    // stored address. Without a stored answer the comparison is with an empty string, so an empty
    // field has nothing waiting.
    const QSharedPointer<AddressAnswer> stored = m_componentItem.answer.dynamicCast<AddressAnswer>();
    return m_answerLiveDataFullAddress != (stored ? stored->address.fullAddress : QString());
}

QString AddressComponentViewModel::editedTextText()
{
    return tr("Адрес изменён вручную: выберите адрес из подсказок");
}

void AddressComponentViewModel::saveShownValue()
{
    // chooseEditedText runs only when the text differs from the record. When it succeeds it has
    // already replaced the record, so save below builds the answer from the address now shown.
    if (m_answerLiveDataFullAddress != m_answerLiveData.fullAddress && !chooseEditedText()) {
        // The chosen address is not what the field shows: storing it would send an address the inspector replaced.
        qInfo() << "The address text of" << m_componentItem.key << "was edited by hand and names no address";
        setShowErrorLiveData(editedTextText());
        return;
    }
    save();
}

void AddressComponentViewModel::showRecordAnswer()
{
    // A text edited by hand names no address the field holds: it is the inspector's, waiting as a pick does.
    if (m_answerLiveDataFullAddress != m_answerLiveData.fullAddress)
        return;
    const QSharedPointer<AddressAnswer> answer = m_componentItem.answer.dynamicCast<AddressAnswer>();
    m_answerLiveData = answer ? answer->address : ServerAddressResponse();
    showInField(m_answerLiveDataFullAddress, m_answerLiveData.fullAddress,
                &AddressComponentViewModel::answerLiveDataFullAddressChanged);
    emit answerLiveDataChanged();
}

// Tries three readings in order: a blank text means no address, a text equal to a suggestion means
// that suggestion, and any other text is accepted only with manual filling. False leaves record
// and text as they were.
bool AddressComponentViewModel::chooseEditedText()
{
    const QString text = m_answerLiveDataFullAddress;
    if (text.trimmed().isEmpty()) {
        setAnswerLiveData(ServerAddressResponse());
        return true;
    }
    for (const ServerAddressResponse &suggestion : qAsConst(m_filterSearchResult)) {
        // The match is exact, including case and spaces: "Lenina 1 " with a trailing blank does
        // not pick the suggestion "Lenina 1".
        if (suggestion.fullAddress == text) {
            setAnswerLiveData(suggestion);
            return true;
        }
    }
    if (!fillTypeManual())
        return false;
    // Filled by hand, the field takes the text as the address, with no part the server would have parsed.
    setAnswerLiveData(ServerAddressResponse::fromJson(QJsonObject{{QStringLiteral("full_address"), text}}));
    return true;
}

bool AddressComponentViewModel::fillTypeManual() const
{
    return m_componentItem.addressParams.fillType == QLatin1String("manual");
}

bool AddressComponentViewModel::hasField(const char *key) const
{
    return m_componentItem.addressParams.enabledFields.contains(QLatin1String(key));
}

// The keys are the names used in enabledFields and differ from some method names: county asks for
// "autonomous_okrug", structure for "building" and flat for "apartment".
bool AddressComponentViewModel::regionFieldAvailable() const { return hasField("region"); }
bool AddressComponentViewModel::countyFieldAvailable() const { return hasField("autonomous_okrug"); }
bool AddressComponentViewModel::cityFieldAvailable() const { return hasField("city"); }
bool AddressComponentViewModel::localityFieldAvailable() const { return hasField("locality"); }
bool AddressComponentViewModel::streetFieldAvailable() const { return hasField("street"); }
bool AddressComponentViewModel::houseFieldAvailable() const { return hasField("house"); }
bool AddressComponentViewModel::structureFieldAvailable() const { return hasField("building"); }
bool AddressComponentViewModel::flatFieldAvailable() const { return hasField("apartment"); }
bool AddressComponentViewModel::unrecognizedPartFieldAvailable() const { return hasField("unrecognized_part"); }

void AddressComponentViewModel::searchByComponentsRequest(const QString &type, const QString &searchField)
{
    // The length is taken untrimmed, so one letter is dropped while two blanks are sent. A dropped
    // request leaves the previous suggestions in place.
    if (searchField.size() < minimumSearchLength)
        return;
    // The components list may delete this view model before the reply comes.
    m_interactor->getAddressesByComponent(searchField, type, guarded(this, &AddressComponentViewModel::takeSuggestions),
                                          guarded(this, &AddressComponentViewModel::showSearchError));
}

void AddressComponentViewModel::searchBySearchFieldRequest(const QString &searchField)
{
    if (searchField.size() < minimumSearchLength)
        return;
    m_interactor->getAddresses(searchField, guarded(this, &AddressComponentViewModel::takeSuggestions),
                               guarded(this, &AddressComponentViewModel::showSearchError));
}

void AddressComponentViewModel::takeSuggestions(const QVector<ServerAddressResponse> &addresses)
{
    // The whole list is replaced, whichever search asked. An index obtained before this reply may
    // now name another address, so views should read the list again on filterResultUpdated.
    m_filterSearchResult = addresses;
    emit filterResultUpdated();
}

void AddressComponentViewModel::showSearchError(const QString &message)
{
    // Without a connections model the message is dropped; the suggestions of the last successful
    // reply stay.
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showErrorMessageUi(message);
}

QString AddressComponentViewModel::filterSearchResultAtFullName(int index) const
{
    if (index < 0 || index >= m_filterSearchResult.size()) {
        qWarning() << "Address suggestion index out of range:" << index;
        return QString();
    }
    return m_filterSearchResult.at(index).fullAddress;
}

void AddressComponentViewModel::setAnswer(int index)
{
    // With three suggestions the indexes 0 to 2 are accepted; -1 and 3 are refused.
    if (index < 0 || index >= m_filterSearchResult.size()) {
        qWarning() << "Address suggestion index out of range:" << index;
        return;
    }
    setAnswerLiveData(m_filterSearchResult.at(index));
}

void AddressComponentViewModel::save()
{
    // The answer is built before the check, so after a refusal m_componentItem already carries the
    // new answer although the base save was not called.
    buildAnswer();
    if (!passesSaveCheck(m_answerLiveData.fullAddress, Answer::Address))
        return;
    BaseEditComponentViewModel::save();
}

bool AddressComponentViewModel::onlySaveToDb()
{
    if (!passesSaveCheck(m_answerLiveData.fullAddress, Answer::Address))
        return false;
    // It stores the answer the record holds, not the pick: a pick not saved still waits.
    const bool unstored = BaseEditComponentViewModel::hasUnstoredValue();
    // The mark is read before this call and set again after it, whether or not the store
    // succeeded. The base version of hasUnstoredValue is asked because the override also reports
    // text that was merely typed.
    const bool stored = BaseEditComponentViewModel::onlySaveToDb();
    if (unstored)
        markUnstored();
    return stored;
}

bool AddressComponentViewModel::clearComponentItem()
{
    // Emptying the record also empties the text and marks the field unstored. The answer is then
    // rebuilt from the empty record before the base class clears the item.
    setAnswerLiveData(ServerAddressResponse());
    setShowErrorLiveData(QString());
    buildAnswer();
    return BaseEditComponentViewModel::clearComponentItem();
}

void AddressComponentViewModel::buildAnswer()
{
    // A new answer object is made each time, so copies of the item that share the former pointer
    // keep the former answer.
    m_componentItem.answer = QSharedPointer<Answer>(new AddressAnswer(m_answerLiveData, m_componentItem.validation));
}

QJsonValue AddressComponentViewModel::keptValue() const
{
    QJsonObject kept{{QStringLiteral("text"), m_answerLiveDataFullAddress}};
    // An empty or unparsable sourceJson yields an empty object, and then only the text is kept.
    // Otherwise the result has both keys, "text" and "address", even when the two disagree after a
    // hand edit.
    const QJsonObject chosen = QJsonDocument::fromJson(m_answerLiveData.sourceJson.toUtf8()).object();
    if (!chosen.isEmpty())
        kept.insert(QStringLiteral("address"), chosen);
    return kept;
}

void AddressComponentViewModel::showKept(const QJsonValue &kept)
{
    const QJsonObject object = kept.toObject();
    // Without a kept address the current record stays, and a kept text that differs from it counts
    // as a hand edit again. The members are set directly because setAnswerLiveData would overwrite
    // the text with the record's full address.
    if (object.contains(QStringLiteral("address")))
        m_answerLiveData = ServerAddressResponse::fromJson(object.value(QStringLiteral("address")).toObject());
    m_answerLiveDataFullAddress = object.value(QStringLiteral("text")).toString();
    emit answerLiveDataFullAddressChanged();
    emit answerLiveDataChanged();
}
