/*
 * Keeps the text typed into a number field and has each kind turn it into the record's answer
 * through buildAnswer. Checks and saves work on the record, so the answer must be built from the
 * text before them.
 */
#include "BaseNumberComponentViewModel.h"

#include <QCoreApplication>

BaseNumberComponentViewModel::BaseNumberComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                           const QString &answer,
                                                           TaskProgressInteractor *interactor,
                                                           ComponentsViewModel *componentsViewModel,
                                                           TaskStateManager *taskStateManager, int ownTypeId)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer)
    , m_ownTypeId(ownTypeId)
{
}

void BaseNumberComponentViewModel::setAnswerLiveData(const QString &text)
{
    // Compared before the assignment, so writing the same text again does not mark a stored answer
    // as waiting for a save.
    if (text != m_answerLiveData)
        markUnstored();
    m_answerLiveData = text;
    emit answerLiveDataChanged();
}

void BaseNumberComponentViewModel::showRecordAnswer()
{
    showInField(m_answerLiveData, recordText(), &BaseNumberComponentViewModel::answerLiveDataChanged);
}

bool BaseNumberComponentViewModel::validate(const QString &answer)
{
    setAnswerLiveData(answer);
    resetShowErrorLiveData();
    buildAnswer(Reading::ForCheck);
    return checkAnswer(m_ownTypeId);
}

void BaseNumberComponentViewModel::save()
{
    // An empty text skips the check and is stored as the kind reads it for saving.
    buildAnswer(Reading::ForSave);
    if (!passesSaveCheck(m_answerLiveData, m_ownTypeId))
        return;
    BaseEditComponentViewModel::save();
}

bool BaseNumberComponentViewModel::onlySaveToDb()
{
    // Builds nothing: clearing reaches this override through the base, and building here would
    // replace the answer read as Cleared.
    if (!passesSaveCheck(m_answerLiveData, m_ownTypeId))
        return false;
    return BaseEditComponentViewModel::onlySaveToDb();
}

bool BaseNumberComponentViewModel::clearComponentItem()
{
    // Emptied first, so that the save check further on passes without looking at the answer.
    setAnswerLiveData(QString());
    resetShowErrorLiveData();
    buildAnswer(Reading::Cleared);
    return BaseEditComponentViewModel::clearComponentItem();
}

// The texts are translated in the context of the kind's own class.
QString BaseNumberComponentViewModel::placeholder() const
{
    return m_componentItem.placeholder.isEmpty()
        ? QCoreApplication::translate(metaObject()->className(), "Введите данные")
        : m_componentItem.placeholder;
}

QString BaseNumberComponentViewModel::hintText() const
{
    return m_componentItem.hintText.isEmpty() ? QCoreApplication::translate(metaObject()->className(), "Введите число")
                                              : m_componentItem.hintText;
}

void BaseNumberComponentViewModel::showKept(const QJsonValue &kept)
{
    // Bypasses the setter, so the stored mark is not changed here; a kept value that is not a
    // string shows as empty.
    m_answerLiveData = kept.toString();
    emit answerLiveDataChanged();
}
