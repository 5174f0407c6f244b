/*
 * Turns a picked time into a stored answer in one step: the pick updates the text, wraps it in a
 * TimeAnswer and saves. Clearing the time is a pick of an empty text, while clearing the component
 * goes through the base's clear instead. The text is passed along as it comes, with no parsing
 * here.
 */
#include "TimeComponentViewModel.h"

#include "engine/answers/text/TimeAnswer.h"

#include <QPointer>

TimeComponentViewModel::TimeComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                               const QString &answer, TaskProgressInteractor *interactor,
                                               TaskStateManager *taskStateManager,
                                               ComponentsViewModel *componentsViewModel)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer)
{
    setObjectName(QStringLiteral("TimeComponentViewModel"));
}

BaseComponentViewModel *TimeComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                       const ComponentViewModelServices &services)
{
    return new TimeComponentViewModel(item, path, textOf(item), services.taskProgressInteractor,
                                      services.taskStateManager, services.componentsViewModel);
}

QString TimeComponentViewModel::textOf(const ComponentItem &item)
{
    return item.answer ? item.answer->stringAnswer() : QString();
}

void TimeComponentViewModel::showRecordAnswer()
{
    showInField(m_answerLiveData, textOf(m_componentItem), &TimeComponentViewModel::answerLiveDataChanged);
}

void TimeComponentViewModel::setAnswerLiveData(const QString &text)
{
    if (m_answerLiveData == text)
        return;
    m_answerLiveData = text;
    markUnstored();
    emit answerLiveDataChanged();
}

void TimeComponentViewModel::onTimePick(const QString &time)
{
    setAnswerLiveData(time);
    buildAnswer();
    // Picking the time already shown skips the setter's signal but still builds and saves. The
    // save comes last because this object may not outlive it.
    save();
}

void TimeComponentViewModel::clearTime()
{
    // The list's patch after the save may delete this object.
    QPointer<TimeComponentViewModel> self(this);
    // Stores a TimeAnswer with an empty text; editing is closed only afterwards, and only if this
    // object still exists.
    onTimePick(QString());
    if (self)
        setIsEditing(false);
}

bool TimeComponentViewModel::clearComponentItem()
{
    m_answerLiveData = QString();
    emit answerLiveDataChanged();
    // The base's clear must find the empty answer in the component, so it is built first.
    buildAnswer();
    return BaseEditComponentViewModel::clearComponentItem();
}

void TimeComponentViewModel::buildAnswer()
{
    m_componentItem.answer = QSharedPointer<Answer>(new TimeAnswer(m_answerLiveData));
}

void TimeComponentViewModel::showKept(const QJsonValue &kept)
{
    // Only the shown text changes; the answer follows when onTimePick runs, which saveShownValue
    // does with this text.
    m_answerLiveData = kept.toString();
    emit answerLiveDataChanged();
}
