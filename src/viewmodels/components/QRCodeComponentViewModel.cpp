/*
 * Keeps the text of a QR code field and makes the component's answer of it. The text comes from
 * the record's answer at creation and on a refresh, and changes through setAnswerLiveData, which
 * marks it unstored. Saving and clearing build a new QRCodeAnswer from the text before they hand
 * over to the base.
 */
#include "QRCodeComponentViewModel.h"

#include "engine/answers/text/QRCodeAnswer.h"

QRCodeComponentViewModel::QRCodeComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                   const QString &answer, TaskProgressInteractor *interactor,
                                                   ComponentsViewModel *componentsViewModel,
                                                   TaskStateManager *taskStateManager)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer)
{
    setObjectName(QStringLiteral("QRCodeComponentViewModel"));
}

BaseComponentViewModel *QRCodeComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                         const ComponentViewModelServices &services)
{
    return new QRCodeComponentViewModel(item, path, textOf(item), services.taskProgressInteractor,
                                        services.componentsViewModel, services.taskStateManager);
}

QString QRCodeComponentViewModel::textOf(const ComponentItem &item)
{
    return item.answer ? item.answer->stringAnswer() : QString();
}

void QRCodeComponentViewModel::showRecordAnswer()
{
    showInField(m_answerLiveData, textOf(m_componentItem), &QRCodeComponentViewModel::answerLiveDataChanged);
}

void QRCodeComponentViewModel::setAnswerLiveData(const QString &text)
{
    // An equal text is neither marked unstored nor announced, so a page that writes back what it
    // was just told causes no further round. QString counts null and empty as equal, so clearing
    // an empty field stops here too.
    if (m_answerLiveData == text)
        return;
    m_answerLiveData = text;
    markUnstored();
    emit answerLiveDataChanged();
}

void QRCodeComponentViewModel::save()
{
    // Built before the check, so the component's answer matches the field even when the check
    // stops the save.
    buildAnswer();
    // An empty code is stored unchecked; whether it answers a required component is the base's matter.
    if (!passesSaveCheck(m_answerLiveData, Answer::QRCode))
        return;
    BaseEditComponentViewModel::save();
}

bool QRCodeComponentViewModel::clearComponentItem()
{
    // The text goes first because buildAnswer reads it: in the other order the old code would
    // return to the answer.
    setAnswerLiveData(QString());
    setShowErrorLiveData(QString());
    buildAnswer();
    return BaseEditComponentViewModel::clearComponentItem();
}

void QRCodeComponentViewModel::buildAnswer()
{
    m_componentItem.answer = QSharedPointer<Answer>(new QRCodeAnswer(m_answerLiveData, m_componentItem.validation));
}

void QRCodeComponentViewModel::showKept(const QJsonValue &kept)
{
    // Set directly and not through setAnswerLiveData, which would mark the text unstored. A kept
    // value that is not a string gives an empty text.
    m_answerLiveData = kept.toString();
    emit answerLiveDataChanged();
}
