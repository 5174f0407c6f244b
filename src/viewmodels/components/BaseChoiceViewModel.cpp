/*
 * Keeps three views of one choice in step: the live answer, the record's answer and the marks on
 * the rows. A tap changes the live answer, which is then copied into the record's answer. Whenever
 * a list is rebuilt, the marks are derived again from the record's answer, so the live answer has
 * to be applied before a rebuild that should show it. Row indexes refer to the list now on screen,
 * which a search, a show-all or a collapse replaces.
 */
#include "BaseChoiceViewModel.h"

#include "common/utils/ListUtils.h"
#include "engine/answers/choice/BaseChoiceAnswer.h"
#include "model/content/entities/EntityValuePhotoItem.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

BaseChoiceViewModel::BaseChoiceViewModel(const ComponentItem &item, const QuestionPath &path,
                                         const QVariantList &answerValues, TaskProgressInteractor *interactor,
                                         ComponentsViewModel *componentsViewModel, TaskStateManager *taskStateManager)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answerValues)
{
    const QList<QSharedPointer<EntityValueItem>> values = markedValues();
    // Counted after the value filter: with the limit of 9, nine offered values give false and ten
    // give true. A later record or search does not recompute it.
    m_isSearchAndShowAllButtonVisible = values.size() > m_nonCollapsedSizeList;
    if (isReadOnlyLiveData()) {
        for (const QSharedPointer<EntityValueItem> &value : values)
            value->readOnly = true;
    }
    m_chooserObjects = values;
    updateVisibleLists();
}

QSharedPointer<EntityValueItem> BaseChoiceViewModel::screenRow(int index, const char *caller) const
{
    // Page indexes can outlive a list change, so each row accessor comes through here and falls
    // back to a neutral value when the row is gone.
    if (index < 0 || index >= m_screenValues.size()) {
        qWarning().noquote() << QStringLiteral("%1: no row %2 among %3 rows")
                                    .arg(QString::fromLatin1(caller))
                                    .arg(index)
                                    .arg(m_screenValues.size());
        return {};
    }
    return m_screenValues.at(index);
}

QString BaseChoiceViewModel::screenValuesName(int index) const
{
    const auto row = screenRow(index, "screenValuesName");
    return row ? row->title : QString();
}

QVariant BaseChoiceViewModel::screenValuesId(int index) const
{
    const auto row = screenRow(index, "screenValuesId");
    return row ? row->id : QVariant();
}

int BaseChoiceViewModel::screenValuesPosition(int index) const
{
    const auto row = screenRow(index, "screenValuesPosition");
    return row ? row->position : 0;
}

bool BaseChoiceViewModel::screenValuesIsChecked(int index) const
{
    const auto row = screenRow(index, "screenValuesIsChecked");
    return row && row->isChecked;
}

bool BaseChoiceViewModel::screenValuesReadOnly(int index) const
{
    const auto row = screenRow(index, "screenValuesReadOnly");
    return row && row->readOnly;
}

BaseChoiceAnswer *BaseChoiceViewModel::choiceAnswer() const
{
    return dynamic_cast<BaseChoiceAnswer *>(m_componentItem.answer.data());
}

// Const for the view model only: it rewrites the marks on the shared value objects, so a mark set
// by a tap but absent from the record's answer is lost here. Without a choice answer each value is
// unmarked.
QList<QSharedPointer<EntityValueItem>> BaseChoiceViewModel::markedValues() const
{
    const BaseChoiceAnswer *answer = choiceAnswer();
    QList<QSharedPointer<EntityValueItem>> values;
    for (const QSharedPointer<EntityValueItem> &value : m_componentItem.entity.values) {
        value->isChecked = answer && answer->selectedIds.contains(value->id);
        values.append(value);
    }
    // The sort is not stable: values with equal positions may come out in either order.
    std::sort(values.begin(), values.end(),
              [](const QSharedPointer<EntityValueItem> &left, const QSharedPointer<EntityValueItem> &right) {
                  return left->position < right->position;
              });
    const QList<int> &filter = m_componentItem.enabledElements;
    // An empty filter means no restriction, not that nothing is offered.
    if (filter.isEmpty())
        return values;
    QList<QSharedPointer<EntityValueItem>> offered;
    for (const QSharedPointer<EntityValueItem> &value : values) {
        if (filter.contains(value->id.toInt()))
            offered.append(value);
    }
    return offered;
}

QList<QSharedPointer<EntityValueItem>>
BaseChoiceViewModel::checkedValues(const QList<QSharedPointer<EntityValueItem>> &values)
{
    QList<QSharedPointer<EntityValueItem>> checked;
    for (const QSharedPointer<EntityValueItem> &value : values) {
        if (value->isChecked)
            checked.append(value);
    }
    return checked;
}

void BaseChoiceViewModel::updateVisibleLists()
{
    const QList<QSharedPointer<EntityValueItem>> chosen = checkedValues(markedValues());
    // With A, B, C listed and B answered, only B is shown and its index becomes 0. The chooser
    // list is left alone, so it can come back once nothing is chosen.
    m_screenValues = chosen.isEmpty() ? m_chooserObjects : chosen;
    emit elementsChanged();
}

void BaseChoiceViewModel::showAllChooserObjects()
{
    m_chooserObjects = markedValues();
    m_screenValues = m_chooserObjects;
    emit elementsChanged();
}

void BaseChoiceViewModel::onQuerySearch(const QString &query)
{
    // Searches all offered values rather than the previous result, so a shortened query finds rows
    // again. An empty query matches every title.
    QList<QSharedPointer<EntityValueItem>> found;
    for (const QSharedPointer<EntityValueItem> &value : markedValues()) {
        if (value->title.contains(query, Qt::CaseInsensitive))
            found.append(value);
    }
    m_chooserObjects = found;
    m_screenValues = found;
    emit elementsChanged();
}

void BaseChoiceViewModel::takeComponentItem(const ComponentItem &item)
{
    // The rows belong to the old record. They go before the base takes the new one and signals its
    // state, so a page reading rows at that moment finds none instead of stale ones.
    m_screenValues.clear();
    m_chooserObjects.clear();
    BaseEditComponentViewModel::takeComponentItem(item);
    // The live answer follows the new record: a value that a filter dropped from the stored answer must
    // not come back with the next tap.
    const BaseChoiceAnswer *answer = choiceAnswer();
    m_answerLiveData = answer ? answer->selectedIds : QVariantList();
    showAllChooserObjects();
    emit answerLiveDataChanged();
}

void BaseChoiceViewModel::showAgain(const QVariant &shown)
{
    // A value the new record no longer offers (a filter's change) has no row to show it: it goes with its row.
    const QList<int> &offered = m_componentItem.enabledElements;
    QVariantList chosen;
    for (const QVariant &id : shown.toList()) {
        if (offered.isEmpty() || offered.contains(id.toInt()))
            chosen.append(id);
    }
    // With 3 and 5 shown and a filter of 5 and 7, only 5 stays chosen. It is applied to the record
    // before the list is rebuilt, because the rebuild marks rows from the record's answer.
    m_answerLiveData = chosen;
    applyAnswerLiveData();
    showAllChooserObjects();
    emit answerLiveDataChanged();
}

bool BaseChoiceViewModel::clearComponentItem()
{
    m_answerLiveData.clear();
    // The record's answer has to be empty before the base class clears and stores it.
    applyAnswerLiveData();
    for (const QSharedPointer<EntityValueItem> &row : qAsConst(m_screenValues))
        row->isChecked = false;
    emit answerLiveDataChanged();
    emit clearSearchField();
    // The list's patch after the store may delete this object.
    QPointer<BaseChoiceViewModel> self(this);
    // The result is held in a local, since no member may be touched once the object is gone. The
    // full list is shown again whether or not the store succeeded.
    const bool stored = BaseEditComponentViewModel::clearComponentItem();
    if (self)
        showAllChooserObjects();
    return stored;
}

void BaseChoiceViewModel::onSaveButtonClicked()
{
    applyAnswerLiveData();
    BaseEditComponentViewModel::save();
}

// Call it after changing the live answer: markUnstored reads the shown value to check that it can
// be kept.
void BaseChoiceViewModel::announceAnswerChange()
{
    // A tap changes the record in memory only: the save button stores it.
    markUnstored();
    emit answerLiveDataChanged();
    applyAnswerLiveData();
}

bool BaseChoiceViewModel::chooseOnly(int index)
{
    const auto row = screenRow(index, "setAnswerLiveData");
    if (!row)
        return false;
    // Tapping the row already chosen leaves it chosen; this road never empties the answer.
    m_answerLiveData = QVariantList{row->id};
    announceAnswerChange();
    return true;
}

bool BaseChoiceViewModel::toggleChosen(int index)
{
    const auto row = screenRow(index, "setAnswerLiveData");
    if (!row)
        return false;
    // Ids stay in tap order, not row order: from 4, 7 a tap on 7 leaves 4, and a tap on 9 then
    // gives 4, 9.
    const int at = m_answerLiveData.indexOf(row->id);
    if (at >= 0)
        m_answerLiveData.removeAt(at);
    else
        m_answerLiveData.append(row->id);
    announceAnswerChange();
    return true;
}

void BaseChoiceViewModel::markOnly(int pos)
{
    // Checked before any mark is cleared, so a bad index leaves the marks as they were. Only marks
    // change here; the live answer is changed separately by chooseOnly or toggleChosen.
    if (!screenRow(pos, "onCheckedChooser"))
        return;
    for (const QSharedPointer<EntityValueItem> &row : qAsConst(m_screenValues))
        row->isChecked = false;
    m_screenValues.at(pos)->isChecked = true;
}

void BaseChoiceViewModel::flipMark(int pos)
{
    const auto row = screenRow(pos, "onCheckedChooser");
    if (row)
        row->isChecked = !row->isChecked;
}

int BaseChoiceViewModel::savedSize(int ownTypeId) const
{
    // Reads the record's answer in memory, so a tap already applied counts even before it is
    // saved.
    const BaseChoiceAnswer *answer = choiceAnswer();
    return answer && answer->typeId() == ownTypeId ? answer->selectedIds.size() : 0;
}

void BaseChoiceViewModel::applyTo(int ownTypeId)
{
    // A missing answer is not created, and one of another kind keeps its ids.
    BaseChoiceAnswer *answer = choiceAnswer();
    if (answer && answer->typeId() == ownTypeId)
        answer->selectedIds = m_answerLiveData;
}

QString BaseChoiceViewModel::photoPath(int index, int attachmentNumber) const
{
    // A shown row that carries no photos fails the cast and gives an empty path without a warning.
    const auto row = qSharedPointerDynamicCast<EntityValuePhotoItem>(screenRow(index, "attachmentPath"));
    if (!row)
        return QString();
    if (attachmentNumber < 0 || attachmentNumber >= row->images.size()) {
        qWarning().noquote() << QStringLiteral("attachmentPath: no photo %1 among %2 of row %3")
                                    .arg(attachmentNumber)
                                    .arg(row->images.size())
                                    .arg(index);
        return QString();
    }
    return row->images.at(attachmentNumber);
}

int BaseChoiceViewModel::photoCount(int index) const
{
    const auto row = qSharedPointerDynamicCast<EntityValuePhotoItem>(screenRow(index, "attachmentCount"));
    return row ? row->images.size() : 0;
}

// Static, so a subclass can call it on the item before its own object is built; toVariantIds
// converts the other way.
QList<int> BaseChoiceViewModel::answerIntIds(const ComponentItem &item)
{
    const auto *answer = dynamic_cast<const BaseChoiceAnswer *>(item.answer.data());
    return answer ? variantListToIntList(answer->selectedIds) : QList<int>();
}

QVariantList BaseChoiceViewModel::toVariantIds(const QList<int> &ids)
{
    QVariantList values;
    for (int id : ids)
        values.append(id);
    return values;
}
