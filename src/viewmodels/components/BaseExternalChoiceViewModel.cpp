/*
 * Lets the inspector choose among the values of a server collection that arrive page by page.
 * Replies are merged into the loaded values, and the rows to draw are derived from them by marking
 * each one whose vask id stands in the record's answer. The live answer is separate from the
 * record: applyAnswerLiveData has to copy it over before the loaded values are marked, filtered or
 * saved, or the marking still follows the previous choice. Opening the page keeps a snapshot of
 * the live answer for cancel, and request numbers decide which reply may still change the lists.
 */
#include "BaseExternalChoiceViewModel.h"

#include "common/pages/InfoConnectionsModel.h"
#include "engine/answers/choice/BaseExternalChoiceAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QDebug>
#include <QJsonObject>
#include <QPointer>
#include <QSet>

#include <algorithm>

BaseExternalChoiceViewModel::BaseExternalChoiceViewModel(const ComponentItem &item, const QuestionPath &path,
                                                         const QList<QVariantMap> &answerValues,
                                                         TaskProgressInteractor *interactor,
                                                         ComponentsViewModel *componentsViewModel,
                                                         TaskStateManager *taskStateManager,
                                                         InfoConnectionsModel *infoConnectionsModel)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_infoConnectionsModel(infoConnectionsModel)
{
    takeCollection();
    rebuildFromEntries(answerValues);
    // Cancel before the page was ever opened returns to the answer the component came with.
    m_answerLiveDataSnapshot = m_answerLiveData;
    // The rows are marked from the record's answer, not from answerValues, so an entry missing
    // from the record is loaded but not drawn.
    updateVisibleLists();
}

void BaseExternalChoiceViewModel::takeCollection()
{
    if (m_componentItem.collection) {
        m_collection = *m_componentItem.collection;
        return;
    }
    // An empty collection replaces the previous record's, so later requests cannot go on with
    // settings that belong to another record.
    m_collection = ServerCollectionData();
    qWarning() << "Collection settings not exists in component params, external choice component is not usable";
}

// Both lists are filled from the same entries, so each chosen value is also a loaded one and can
// be drawn before any page has arrived.
void BaseExternalChoiceViewModel::rebuildFromEntries(const QList<QVariantMap> &entries)
{
    m_loadedValues.clear();
    m_answerLiveData.clear();
    for (const QVariantMap &entry : entries) {
        m_loadedValues.append(VaskDimensionData::fromJson(QJsonObject::fromVariantMap(entry)));
        m_answerLiveData.append(m_loadedValues.last().raw);
    }
}

BaseExternalChoiceAnswer *BaseExternalChoiceViewModel::externalAnswer() const
{
    // The cast gives null for a record without an answer and for an answer of another kind alike,
    // so callers test one pointer for both cases.
    return dynamic_cast<BaseExternalChoiceAnswer *>(m_componentItem.answer.data());
}

const VaskDimensionData *BaseExternalChoiceViewModel::screenRow(int index, const char *caller) const
{
    if (index < 0 || index >= m_screenValues.size()) {
        qWarning().noquote() << QStringLiteral("%1: no row %2 among %3 rows")
                                    .arg(QString::fromLatin1(caller))
                                    .arg(index)
                                    .arg(m_screenValues.size());
        return nullptr;
    }
    return &m_screenValues.at(index);
}

VaskDimensionData *BaseExternalChoiceViewModel::screenRow(int index, const char *caller)
{
    // The cast to const picks the other overload for the range check; without it this method would
    // call itself endlessly. The returned pointer leads into m_screenValues and holds until that
    // list is next changed.
    const auto *row = static_cast<const BaseExternalChoiceViewModel *>(this)->screenRow(index, caller);
    return row ? &m_screenValues[index] : nullptr;
}

QString BaseExternalChoiceViewModel::screenValuesName(int index) const
{
    const VaskDimensionData *row = screenRow(index, "screenValuesName");
    return row ? row->name : QString();
}

QString BaseExternalChoiceViewModel::screenVaskId(int index) const
{
    const VaskDimensionData *row = screenRow(index, "screenVaskId");
    return row ? row->vaskId : QString();
}

int BaseExternalChoiceViewModel::screenValuesCode(int index) const
{
    const VaskDimensionData *row = screenRow(index, "screenValuesCode");
    // Text that is not wholly a number, such as "12a", gives 0, and so does an index without a
    // row, so 0 alone does not prove that a value has the code 0.
    return row ? row->code.toInt(nullptr, 10) : 0;
}

bool BaseExternalChoiceViewModel::screenValuesIsChecked(int index) const
{
    const VaskDimensionData *row = screenRow(index, "screenValuesIsChecked");
    return row && row->isChecked;
}

// Works on a copy and overwrites every mark, so marks that came with a reply or an earlier choice
// do not survive. With A, B and C loaded and an answer naming B, B alone comes back checked;
// without an external choice answer nothing is checked.
QList<VaskDimensionData> BaseExternalChoiceViewModel::loadedValuesMarkedByAnswer() const
{
    const BaseExternalChoiceAnswer *answer = externalAnswer();
    QSet<QString> chosen;
    if (answer) {
        for (const QVariantMap &entry : answer->values)
            chosen.insert(entry.value(QStringLiteral("vask_id")).toString());
    }
    QList<VaskDimensionData> marked = m_loadedValues;
    for (VaskDimensionData &value : marked)
        value.isChecked = chosen.contains(value.vaskId);
    return marked;
}

QList<VaskDimensionData> BaseExternalChoiceViewModel::chosenOnly(const QList<VaskDimensionData> &values)
{
    QList<VaskDimensionData> chosen;
    for (const VaskDimensionData &value : values) {
        if (value.isChecked)
            chosen.append(value);
    }
    return chosen;
}

void BaseExternalChoiceViewModel::removeNotCheckedLoadedValues()
{
    // What counts as chosen is the record's answer, so a live choice must be applied before this
    // call or its values are dropped.
    m_loadedValues = chosenOnly(loadedValuesMarkedByAnswer());
}

void BaseExternalChoiceViewModel::updateVisibleLists()
{
    QList<VaskDimensionData> marked = loadedValuesMarkedByAnswer();
    if (isEditing()) {
        // The server has searched (by name, code or whatever it matches): every value it returned is shown.
        std::stable_sort(marked.begin(), marked.end(),
                         [](const VaskDimensionData &left, const VaskDimensionData &right) {
                             // Chosen values come first, and the stable sort keeps the loaded
                             // order within both groups: A, B, C, D with B and D chosen becomes B,
                             // D, A, C.
                             return left.isChecked && !right.isChecked;
                         });
        m_screenValues = marked;
    } else {
        // Outside editing the component shows its answer, so loaded but unchosen values stay
        // hidden.
        m_screenValues = chosenOnly(marked);
    }
    emit elementsChanged();
}

void BaseExternalChoiceViewModel::setLoading(bool loading)
{
    m_loadingIsOngoing = loading;
    emit loadingIsOngoingChanged();
}

void BaseExternalChoiceViewModel::requestValues(const QString &query, int page)
{
    // Raised before the request goes out, so that a reply delivered at once still lowers the flag
    // last.
    setLoading(true);
    m_currentPage = page;
    // Only the newest request's reply counts: an earlier search's reply, however late, is of another query.
    const int request = ++m_lastRequest;
    // The components list may delete this view model before the reply arrives.
    QPointer<BaseExternalChoiceViewModel> self(this);
    m_interactor->getCollectionValues(
        m_collection, query, page, m_componentItem.key,
        [self, request](const QList<VaskDimensionData> &values, const PagingResponse &paging) {
            // The pointer is tested first because isNewestRequest reads a member of the object.
            if (self && self->isNewestRequest(request))
                self->onValuesLoaded(values, paging);
        },
        [self, request](const QString &message) {
            if (self && self->isNewestRequest(request))
                self->onValuesLoadFailed(message);
        });
}

// If request 5 follows request 4, the reply to 4 is dropped whole, success or failure, and leaves
// the loading flag up for 5 to lower.
bool BaseExternalChoiceViewModel::isNewestRequest(int request) const
{
    if (request == m_lastRequest)
        return true;
    qDebug() << "The reply of an earlier collection request is dropped:" << request << "of" << m_lastRequest;
    return false;
}

// Adds a page to the loaded values without repeating a vask id, whether it was loaded before or
// occurs twice in the page. With A and B loaded, a page of B, C, C leaves A, B, C, and the copy
// that came first is the one kept.
void BaseExternalChoiceViewModel::onValuesLoaded(const QList<VaskDimensionData> &values, const PagingResponse &paging)
{
    m_paging = paging;
    QSet<QString> known;
    known.reserve(m_loadedValues.size() + values.size());
    for (const VaskDimensionData &kept : qAsConst(m_loadedValues))
        known.insert(kept.vaskId);
    for (const VaskDimensionData &value : values) {
        if (!known.contains(value.vaskId)) {
            known.insert(value.vaskId);
            m_loadedValues.append(value);
        }
    }
    m_loadedValues = loadedValuesMarkedByAnswer();
    updateVisibleLists();
    // Lowered after the rows are updated, so a page that reacts to the flag already finds the new
    // rows.
    setLoading(false);
}

void BaseExternalChoiceViewModel::onValuesLoadFailed(const QString &message)
{
    if (m_infoConnectionsModel)
        m_infoConnectionsModel->showErrorMessageUi(message);
    // The rows stay as they were, but the flag must fall here too: while it is up, loadMoreValues
    // and loadStartPageValues send nothing.
    setLoading(false);
}

void BaseExternalChoiceViewModel::loadStartPageValues()
{
    // Taken before the loading check, so cancel has the right answer to return to even when no new
    // request is sent.
    m_answerLiveDataSnapshot = m_answerLiveData;
    m_snapshotUnstored = hasUnstoredValue();
    if (m_loadingIsOngoing)
        return;
    // Chosen values stay loaded, since the first page need not contain them and they could not be
    // drawn otherwise.
    removeNotCheckedLoadedValues();
    requestValues(QString(), 0);
}

void BaseExternalChoiceViewModel::onQuerySearch(const QString &query)
{
    // Remembered because loadMoreValues has to ask for the following pages of the same query.
    m_searchQuery = query;
    removeNotCheckedLoadedValues();
    requestValues(query, 0);
}

void BaseExternalChoiceViewModel::loadMoreValues()
{
    // Pages count from 0: with three pages in total, page 2 is asked for while the current one is
    // 1, and nothing after that. The loading test keeps repeated scrolling from sending further
    // requests.
    if (m_currentPage < m_paging.totalPages - 1 && !m_screenValues.isEmpty() && !m_loadingIsOngoing)
        requestValues(m_searchQuery, m_currentPage + 1);
}

void BaseExternalChoiceViewModel::onSaveButtonClicked()
{
    // Applied before the filter, which reads the record; the other way round, newly chosen values
    // would be dropped. The save comes last because the list may delete this object during it.
    applyAnswerLiveData();
    removeNotCheckedLoadedValues();
    BaseEditComponentViewModel::save();
}

void BaseExternalChoiceViewModel::onCancelButtonClicked()
{
    m_answerLiveData = m_answerLiveDataSnapshot;
    // Brings back whether the snapshot was waiting for a save along with its values, so cancelling
    // does not pass an unsaved answer off as stored.
    if (m_snapshotUnstored)
        markUnstored();
    else
        markStored();
    applyAnswerLiveData();
    m_searchQuery = QString();
    removeNotCheckedLoadedValues();
    emit answerLiveDataChanged();
}

bool BaseExternalChoiceViewModel::onClearChoice()
{
    m_answerLiveData.clear();
    applyAnswerLiveData();
    for (VaskDimensionData &value : m_loadedValues)
        value.isChecked = false;
    // The list's patch after the save may delete this object.
    QPointer<BaseExternalChoiceViewModel> self(this);
    // The save also ends the editing, so the update below draws chosen values alone.
    const bool stored = saveAndAnnounce();
    if (!self)
        return stored;
    updateVisibleLists();
    emit answerLiveDataChanged();
    return stored;
}

void BaseExternalChoiceViewModel::takeComponentItem(const ComponentItem &item)
{
    // The new record first: the lists and the live answer are rebuilt from its answer, not the old one.
    BaseEditComponentViewModel::takeComponentItem(item);
    takeCollection();
    m_screenValues.clear();
    m_searchQuery = QString();
    const BaseExternalChoiceAnswer *answer = externalAnswer();
    rebuildFromEntries(answer ? answer->values : QList<QVariantMap>());
    m_answerLiveDataSnapshot = m_answerLiveData;
    // The new record's answer counts as stored, so a cancel right after it marks the component
    // stored.
    m_snapshotUnstored = false;
    updateVisibleLists();
    emit answerLiveDataChanged();
}

// A list of maps, the shape showAgain reads back.
QVariant BaseExternalChoiceViewModel::shownValue() const
{
    QVariantList chosen;
    for (const QVariantMap &value : m_answerLiveData)
        chosen.append(value);
    return chosen;
}

void BaseExternalChoiceViewModel::showAgain(const QVariant &shown)
{
    QList<QVariantMap> chosen;
    for (const QVariant &value : shown.toList())
        chosen.append(value.toMap());
    // The order matters: rebuilding fills the live answer, applying copies it into the record, and
    // the marking further down reads the record. A shown value that is not a list ends as an empty
    // choice.
    rebuildFromEntries(chosen);
    applyAnswerLiveData();
    m_answerLiveDataSnapshot = m_answerLiveData;
    m_snapshotUnstored = true;
    m_loadedValues = loadedValuesMarkedByAnswer();
    updateVisibleLists();
    emit answerLiveDataChanged();
}

// Changes the answer object in place, so other holders of the same pointer see the new values. An
// answer of another type is left untouched.
void BaseExternalChoiceViewModel::applyTo(int ownTypeId)
{
    BaseExternalChoiceAnswer *answer = externalAnswer();
    if (answer && answer->typeId() == ownTypeId)
        answer->values = m_answerLiveData;
}
