/*
 * Lets the user choose several entries of a server collection, each switched on or off by itself.
 * Two things change on their own: the tick on the screen row, flipped by onCheckedChooser(), and
 * the list of chosen entries, changed by setAnswerLiveData(). The second does not read the tick;
 * it goes by whether the entry is already in the list.
 */
#include "ExternalCheckBoxViewModel.h"

#include "engine/answers/choice/BaseExternalChoiceAnswer.h"

#include <algorithm>

ExternalCheckBoxViewModel::ExternalCheckBoxViewModel(const ComponentItem &item, const QuestionPath &path,
                                                     const QList<QVariantMap> &answerValues,
                                                     TaskProgressInteractor *interactor,
                                                     ComponentsViewModel *componentsViewModel,
                                                     TaskStateManager *taskStateManager,
                                                     InfoConnectionsModel *infoConnectionsModel)
    : BaseExternalChoiceViewModel(item, path, answerValues, interactor, componentsViewModel, taskStateManager,
                                  infoConnectionsModel)
{
    setObjectName(QStringLiteral("ExternalCheckBoxViewModel"));
}

BaseComponentViewModel *ExternalCheckBoxViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                          const ComponentViewModelServices &services)
{
    // A missing answer or one of another kind casts to null and starts the component with an empty
    // list.
    const auto *answer = dynamic_cast<const BaseExternalChoiceAnswer *>(item.answer.data());
    return new ExternalCheckBoxViewModel(item, path, answer ? answer->values : QList<QVariantMap>(),
                                         services.taskProgressInteractor, services.componentsViewModel,
                                         services.taskStateManager, services.infoConnectionsModel);
}

void ExternalCheckBoxViewModel::onCheckedChooser(int pos)
{
    VaskDimensionData *row = screenRow(pos, "onCheckedChooser");
    if (row)
        row->isChecked = !row->isChecked;
}

void ExternalCheckBoxViewModel::setAnswerLiveData(int index)
{
    const VaskDimensionData *row = screenRow(index, "setAnswerLiveData");
    if (!row)
        return;
    // Entries are matched by "vask_id", not by row position. With 4 and 7 chosen, a tap on 4
    // leaves 7, and another tap on 4 appends it, giving 7, 4.
    const QVariant vaskId(row->vaskId);
    const auto entry
        = std::find_if(m_answerLiveData.begin(), m_answerLiveData.end(),
                       [&vaskId](const QVariantMap &map) { return map.value(QStringLiteral("vask_id")) == vaskId; });
    if (entry != m_answerLiveData.end())
        m_answerLiveData.erase(entry);
    else
        m_answerLiveData.append(row->raw);
    // Chosen in memory only: the save button stores it.
    markUnstored();
    emit answerLiveDataChanged();
    // Runs after the list has changed, so the answer is made from the new choice.
    applyAnswerLiveData();
    updateVisibleLists();
}

int ExternalCheckBoxViewModel::savedAnswerLiveDataSize() const
{
    const BaseExternalChoiceAnswer *answer = externalAnswer();
    // An answer of another external type counts as 0, even if it holds values.
    return answer && answer->typeId() == Answer::ExternalCheckBox ? answer->values.size() : 0;
}
