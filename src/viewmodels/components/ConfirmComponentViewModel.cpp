/*
 * Holds a yes-or-no flag for the page and turns it into a ConfirmAnswer on save. Data comes in
 * from the record as decimal text, where a non-zero number means ticked. It goes back only through
 * save(), which builds the answer from the flag before handing over to the base class. Between a
 * tick and that save the flag and the record may differ, and the unstored mark tells of it.
 */
#include "ConfirmComponentViewModel.h"

#include "engine/answers/text/ConfirmAnswer.h"

ConfirmComponentViewModel::ConfirmComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                     const QString &answer, TaskProgressInteractor *interactor,
                                                     ComponentsViewModel *componentsViewModel,
                                                     TaskStateManager *taskStateManager)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer.toInt() != 0)
{
    setObjectName(QStringLiteral("ConfirmComponentViewModel"));
}

BaseComponentViewModel *ConfirmComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                          const ComponentViewModelServices &services)
{
    return new ConfirmComponentViewModel(item, path, valueText(item), services.taskProgressInteractor,
                                         services.componentsViewModel, services.taskStateManager);
}

QString ConfirmComponentViewModel::valueText(const ComponentItem &item)
{
    // The cast gives null both for a missing answer and for one of another type, so either case
    // ends as the empty text, which toInt() reads as 0 and the flag as false.
    const QSharedPointer<ConfirmAnswer> confirm = item.answer.dynamicCast<ConfirmAnswer>();
    return confirm && confirm->value ? QString::number(*confirm->value) : QString();
}

void ConfirmComponentViewModel::showRecordAnswer()
{
    showInField(m_answerLiveData, valueText(m_componentItem).toInt() != 0,
                &ConfirmComponentViewModel::answerLiveDataChanged);
}

void ConfirmComponentViewModel::setAnswerLiveData(bool answer)
{
    if (m_answerLiveData == answer)
        return;
    m_answerLiveData = answer;
    // A tick is no answer until its save builds one.
    markUnstored();
}

void ConfirmComponentViewModel::save()
{
    setShowErrorLiveData(QString());
    // An unticked flag is written as 0, not as boost::none, which clearComponentItem() uses for no
    // answer at all.
    m_componentItem.answer = QSharedPointer<Answer>(new ConfirmAnswer(m_answerLiveData ? 1 : 0, boost::none));
    BaseEditComponentViewModel::save();
}

bool ConfirmComponentViewModel::onlySaveToDb()
{
    setShowErrorLiveData(QString());
    // It stores the answer the record holds, not the tick: a tick not saved still waits.
    const bool unstored = hasUnstoredValue();
    const bool stored = BaseEditComponentViewModel::onlySaveToDb();
    // The mark is read before the base call and set again after it, so a pending tick stays marked
    // whatever that call does to the mark.
    if (unstored)
        markUnstored();
    return stored;
}

bool ConfirmComponentViewModel::clearComponentItem()
{
    // Set directly, not through the setter, so clearing does not mark the field as unstored.
    m_answerLiveData = false;
    setShowErrorLiveData(QString());
    emit answerLiveDataChanged();
    m_componentItem.answer = QSharedPointer<Answer>(new ConfirmAnswer(boost::none, boost::none));
    return BaseEditComponentViewModel::clearComponentItem();
}

void ConfirmComponentViewModel::showKept(const QJsonValue &kept)
{
    m_answerLiveData = kept.toBool();
    emit answerLiveDataChanged();
}
