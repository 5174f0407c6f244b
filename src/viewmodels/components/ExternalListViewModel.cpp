/*
 * Lets the user choose one entry of a server collection or none. onCheckedChooser() settles which
 * row is ticked, and setAnswerLiveData() then copies that row into the answer list. The order
 * matters: the second reads the tick the first has set.
 */
#include "ExternalListViewModel.h"

#include "engine/answers/choice/BaseExternalChoiceAnswer.h"

ExternalListViewModel::ExternalListViewModel(const ComponentItem &item, const QuestionPath &path,
                                             const QList<QVariantMap> &answerValues, TaskProgressInteractor *interactor,
                                             ComponentsViewModel *componentsViewModel,
                                             TaskStateManager *taskStateManager,
                                             InfoConnectionsModel *infoConnectionsModel)
    : BaseExternalChoiceViewModel(item, path, answerValues, interactor, componentsViewModel, taskStateManager,
                                  infoConnectionsModel)
{
    setObjectName(QStringLiteral("ExternalListViewModel"));
}

BaseComponentViewModel *ExternalListViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                      const ComponentViewModelServices &services)
{
    const auto *answer = dynamic_cast<const BaseExternalChoiceAnswer *>(item.answer.data());
    return new ExternalListViewModel(item, path, answer ? answer->values : QList<QVariantMap>(),
                                     services.taskProgressInteractor, services.componentsViewModel,
                                     services.taskStateManager, services.infoConnectionsModel);
}

void ExternalListViewModel::onCheckedChooser(int pos)
{
    VaskDimensionData *row = screenRow(pos, "onCheckedChooser");
    if (!row)
        return;
    // Tapping the ticked row unticks it and leaves no choice.
    if (row->isChecked) {
        row->isChecked = false;
        return;
    }
    // All ticks are dropped before the new one is set: with row 0 ticked, a tap on row 2 leaves
    // only row 2.
    for (VaskDimensionData &value : m_screenValues)
        value.isChecked = false;
    m_screenValues[pos].isChecked = true;
}

void ExternalListViewModel::setAnswerLiveData(int index)
{
    const VaskDimensionData *row = screenRow(index, "setAnswerLiveData");
    if (!row)
        return;
    // Emptied first, so the list never holds more than one entry; an unticked row leaves it empty,
    // which is how a choice is withdrawn.
    m_answerLiveData.clear();
    if (row->isChecked)
        m_answerLiveData.append(row->raw);
    // Chosen in memory only: the save button stores it.
    markUnstored();
    emit answerLiveDataChanged();
    applyAnswerLiveData();
    updateVisibleLists();
}
