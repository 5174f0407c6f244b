#include "BaseComponentViewModel.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/dao/WriteFailure.h"
#include "viewmodels/components/ComponentsViewModel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDebug>
#include <QPointer>

#include <exception>

BaseComponentViewModel::BaseComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                               TaskProgressInteractor *interactor,
                                               TaskStateManager *taskStateManager,
                                               ComponentsViewModel *componentsViewModel)
    : m_interactor(interactor)
    , m_taskStateManager(taskStateManager)
    , m_componentsViewModel(componentsViewModel)
    , m_componentItem(item)
    , m_questionPath(path)
    , m_isReadOnly(item.permission != 0)
{
}

bool BaseComponentViewModel::isValid() const
{
    return m_componentItem.isValid();
}

void BaseComponentViewModel::updateErrorMessage()
{
    if (isValid()) {
        resetShowErrorLiveData();
        return;
    }
    QString message = m_componentItem.validation.validationErrorText;
    if (message.isEmpty())
        message = tr("Введенное значение не соответствует правильному шаблону");
    setShowErrorLiveData(message);
}

void BaseComponentViewModel::flashFillMessage()
{
    if (isValid())
        return;
    setShowErrorLiveData(QStringLiteral("fill"));
    resetShowErrorLiveData();
}

bool BaseComponentViewModel::isSavedValid() const
{
    if (!m_componentItem.answer || m_componentItem.answer->isEmpty())
        return true;
    return isValid();
}

void BaseComponentViewModel::setComponentItem(const ComponentItem &item)
{
    // What the field shows and no save stored is the inspector's: a refresh of the page (another field's save, a
    // condition's result, a rebuild after a reply) puts the new record under it, and it still waits for the Send,
    // the sign-out or the program's end to store it. Asked of the flag alone: a recording under way is no value.
    // A field that holds none shows what the new record holds, of whatever kind: what it showed before may be what
    // storage no longer holds (the server's copy taken since, another phone's send).
    const bool waiting = holdsWaitingValue();
    const QVariant shown = waiting ? shownValue() : QVariant();
    takeComponentItem(item);
    if (!waiting) {
        // A value brought back to the stored one is no value of the inspector's: the field shows the new record.
        m_unstored = false;
        showRecordAnswer();
        takeShownAsStored();
        return;
    }
    showAgain(shown);
    m_unstored = true;
    // The record under the waiting value is another one: what it stores is not known here.
    m_storedForm = QJsonValue();
}

bool BaseComponentViewModel::holdsWaitingValue() const
{
    if (!m_unstored)
        return false;
    // A value kept for the field waits in storage whatever the field shows: only the field's store ends it.
    if (m_showsKept || !isKeepable(m_storedForm))
        return true;
    return keptValue() != m_storedForm;
}

void BaseComponentViewModel::takeShownAsStored()
{
    m_storedForm = m_unstored ? QJsonValue() : keptValue();
}

void BaseComponentViewModel::takeComponentItem(const ComponentItem &item)
{
    m_componentItem = item;
    // A recording, an upload or a track under way goes on whatever a condition changed in the record: its
    // component stays in progress until the work itself gives it another state.
    setState(m_givenState == AnsweredState::InProgress ? AnsweredState::InProgress : AnsweredState::None);
}

bool BaseComponentViewModel::clearComponentItem()
{
    setState(AnsweredState::None);
    return true;
}

void BaseComponentViewModel::save()
{
    // A refused save has told the page; the answer stays in the record for the next one.
    if (!saveAndNotifyList())
        qWarning() << "The answer of" << m_componentItem.key << "was not saved";
}

bool BaseComponentViewModel::onlySaveToDb()
{
    return saveWithStates();
}

bool BaseComponentViewModel::storeShownValue()
{
    if (!hasUnstoredValue())
        return true;
    qInfo() << "The value" << m_componentItem.key << "shows is stored before it is sent or left";
    QPointer<BaseComponentViewModel> self(this);
    saveShownValue();
    // One gone with the save's patch was stored: only a stored answer hides its component.
    return !self || !self->hasUnstoredValue();
}

void BaseComponentViewModel::markUnstored()
{
    m_unstored = true;
    if (!isKeepable(keptValue()))
        qCritical() << "The kind of" << m_componentItem.key << "shows a value not stored that it gives no road to keep";
}

bool BaseComponentViewModel::isKeepable(const QJsonValue &value)
{
    return !value.isNull() && !value.isUndefined();
}

void BaseComponentViewModel::markStored()
{
    m_unstored = false;
    // Some roads mark stored what their record held, not what the field shows: only a save of the shown value says
    // what is stored (saveAndNotifyList).
    m_storedForm = QJsonValue();
    if (!m_showsKept)
        return;
    // The answer the inspector stored takes the place of the kept value, and of the answer that value replaced.
    m_showsKept = false;
    m_keptValue = QJsonValue();
    // One that stays holds the execution back until the field's next store, which tries again.
    if (!m_interactor->forgetKeptShownValue(m_componentItem.key))
        qWarning() << "The answer of" << m_componentItem.key << "is stored, its kept value not yet forgotten";
}

bool BaseComponentViewModel::isKeptAsShown() const
{
    return m_showsKept && keptValue() == m_keptValue;
}

QJsonValue BaseComponentViewModel::keptValue() const
{
    return QJsonValue::fromVariant(shownValue());
}

void BaseComponentViewModel::showKept(const QJsonValue &kept)
{
    showAgain(kept.toVariant());
}

bool BaseComponentViewModel::keepShownValue()
{
    const QJsonValue value = keptValue();
    if (!m_interactor || !isKeepable(value)) {
        qWarning() << "The kind of" << m_componentItem.key << "keeps no value it shows: it is dropped";
        return false;
    }
    const QJsonDocument document(QJsonArray{value});
    if (!m_interactor->keepShownValue(m_componentItem.key, m_componentItem.header,
                                      QString::fromUtf8(document.toJson(QJsonDocument::Compact))))
        return false;
    qInfo() << "The value" << m_componentItem.key << "shows was not stored: it is kept for the next opening";
    m_showsKept = true;
    m_keptValue = value;
    return true;
}

bool BaseComponentViewModel::showKeptValue()
{
    // Asked of every field as the list makes it: what it shows now is its record.
    takeShownAsStored();
    if (!m_interactor)
        return false;
    const boost::optional<QString> kept = m_interactor->keptShownValue(m_componentItem.key);
    if (!kept)
        return false;
    const QJsonArray wrapped = QJsonDocument::fromJson(kept->toUtf8()).array();
    if (wrapped.isEmpty()) {
        qWarning() << "The value kept for" << m_componentItem.key << "cannot be read: it stays kept";
        return false;
    }
    const QJsonValue stored = m_storedForm;
    showKept(wrapped.first());
    // A value kept that is the one stored holds nothing back: it goes, and the field shows its record as stored.
    if (isKeepable(stored) && keptValue() == stored && m_interactor->forgetKeptShownValue(m_componentItem.key)) {
        qInfo() << "The value kept for" << m_componentItem.key << "is the one stored: it is kept no more";
        return false;
    }
    m_unstored = true;
    m_showsKept = true;
    m_keptValue = keptValue();
    // The field says at once that what it shows is not stored, as the road that left it said.
    setShowErrorLiveData(keptValueText());
    return true;
}

QString BaseComponentViewModel::keptValueText() const
{
    return tr("Значение не сохранено: исправьте его или сохраните ещё раз");
}

bool BaseComponentViewModel::saveAndNotifyList()
{
    if (!saveAnswer())
        return false;
    // Stored: what the list's patch does next does not change that.
    markStored();
    takeShownAsStored();
    setState(AnsweredState::None);
    // Copies: the list's patch deletes this object when the saved answer hides its component.
    ComponentsViewModel *list = m_componentsViewModel;
    const ComponentIdItem key = m_componentItem.key;
    const bool conditionsStored = list->onComponentSaved(key);
    list->rebuildTaskGraphAfterPatch(key);
    return conditionsStored;
}

bool BaseComponentViewModel::saveWithStates()
{
    if (!saveAnswer())
        return false;
    if (!m_deferGraphRebuild)
        rebuildTaskGraph(m_interactor, m_componentItem.key);
    setState(AnsweredState::None);
    m_taskStateManager->saveStates();
    return true;
}

bool BaseComponentViewModel::saveAnswer()
{
    resetShowErrorLiveData();
    if (!m_componentItem.answer) {
        qWarning() << "Component" << m_componentItem.key.componentId << "has no answer to save";
        return false;
    }
    try {
        if (m_componentItem.isNeedGeo) {
            // A position that is not actual is still the best known one, but it must not pass as checked.
            const DevicePosition position = m_interactor->currentPosition();
            const GeoStatus status(position.isActual ? GeoStatus::Valid : GeoStatus::Invalid);
            m_componentItem.answer->geoData =
                AnswerGeoData({position.latitude, position.longitude}, QDateTime::currentMSecsSinceEpoch() / 1000,
                              static_cast<float>(position.horizontalAccuracy),
                              static_cast<float>(position.groundSpeed), status);
        }
        if (!storeAnswer()) {
            // The answer stays in the component, so that the next save tries it again.
            qWarning() << "Component" << m_componentItem.key << "answer not saved";
            reportNotSaved();
            return false;
        }
    } catch (const std::exception &error) {
        qWarning() << "Component answer not saved:" << error.what();
        reportNotSaved();
        return false;
    }
    return true;
}

bool BaseComponentViewModel::storeAnswer()
{
    return m_interactor->saveAnswerAndRebuild(m_componentItem.key, m_componentItem.answer);
}

void BaseComponentViewModel::reportNotSaved()
{
    if (!m_componentsViewModel)
        return;
    // Space is not what is missing when the execution's rows were deleted under the open page.
    if (m_interactor && !m_interactor->isAnswerStored(m_componentItem.key)) {
        m_componentsViewModel->showErrorMessage(
            tr("Ответ не сохранён: выполнение больше не хранится на устройстве. Откройте задание заново."));
        return;
    }
    // The text follows what refused the write: only a full disk asks for space.
    m_componentsViewModel->showErrorMessage(WriteFailure::inspectorText(tr("Ответ не сохранён"), tr("сохраните ещё раз")));
}

void BaseComponentViewModel::rebuildTaskGraph(TaskProgressInteractor *interactor, const ComponentIdItem &key)
{
    // What is loaded stays loaded: the saved component may be one of a question not on screen.
    interactor->rebuildTaskGraph(key);
}

bool BaseComponentViewModel::checkAnswer(int ownTypeId)
{
    if (!m_componentItem.answer) {
        qWarning() << "Wrong answer type";
        return false;
    }
    return checkAnswer(ownTypeId, *m_componentItem.answer);
}

bool BaseComponentViewModel::checkAnswer(int ownTypeId, const Answer &candidate)
{
    const ValidationResult result = candidate.validate();
    if (result.isValid) {
        resetShowErrorLiveData();
        return true;
    }
    if (!m_componentItem.answer || m_componentItem.answer->typeId() != ownTypeId) {
        qWarning() << "Wrong answer type";
        return false;
    }
    setShowErrorLiveData(result.message);
    qInfo().noquote() << "Component validation failed: " + result.message;
    return false;
}

bool BaseComponentViewModel::isRequired() const
{
    return m_componentItem.isRequired;
}

void BaseComponentViewModel::setShowErrorLiveData(const QString &text)
{
    m_showErrorLiveData = text;
    emit showErrorLiveDataChanged();
}

void BaseComponentViewModel::resetShowErrorLiveData()
{
    setShowErrorLiveData(QString());
}

QString BaseComponentViewModel::state() const
{
    return m_taskStateManager->componentStateText(m_questionPath, m_componentItem.key.componentId,
                                                  m_componentItem.key.answeredPosition);
}

int BaseComponentViewModel::componentType() const
{
    return m_componentItem.answer ? m_componentItem.answer->typeId() : -1;
}

VertexState BaseComponentViewModel::componentState() const
{
    return m_taskStateManager->componentState(m_questionPath, m_componentItem.key.componentId,
                                              m_componentItem.key.answeredPosition);
}

void BaseComponentViewModel::setState(AnsweredState state)
{
    m_givenState = state;
    m_taskStateManager->setComponentState(m_questionPath, m_componentItem.key.componentId,
                                          m_componentItem.key.answeredPosition, {state, m_isReadOnly});
    emit stateChanged();
}
