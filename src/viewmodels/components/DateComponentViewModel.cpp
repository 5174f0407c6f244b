/*
 * Moves a date between the record, which is read as ISO text, and the field, which shows
 * "dd.MM.yyyy". A pick sets the text, builds a DateAnswer from it, checks that answer and then
 * saves. buildAnswer() reads the field's text, so the text has to be set before it runs.
 * validate() takes the same steps but stops short of saving.
 */
#include "DateComponentViewModel.h"

#include "engine/answers/text/DateAnswer.h"

#include <QDate>
#include <QPointer>

DateComponentViewModel::DateComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                               const QString &answer, TaskProgressInteractor *interactor,
                                               TaskStateManager *taskStateManager,
                                               ComponentsViewModel *componentsViewModel)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer)
{
    setObjectName(QStringLiteral("DateComponentViewModel"));
}

BaseComponentViewModel *DateComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                       const ComponentViewModelServices &services)
{
    return new DateComponentViewModel(item, path, textOf(item), services.taskProgressInteractor,
                                      services.taskStateManager, services.componentsViewModel);
}

QString DateComponentViewModel::textOf(const ComponentItem &item)
{
    const QString text = item.answer ? item.answer->stringAnswer() : QString();
    // "2024-03-05" becomes "05.03.2024". Text that does not parse gives an invalid QDate, whose
    // toString() is empty, so the field shows nothing.
    return text.isEmpty() ? text : QDate::fromString(text, Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
}

void DateComponentViewModel::showRecordAnswer()
{
    showInField(m_answerLiveData, textOf(m_componentItem), &DateComponentViewModel::answerLiveDataChanged);
}

void DateComponentViewModel::setAnswerLiveData(const QString &text)
{
    if (m_answerLiveData == text)
        return;
    m_answerLiveData = text;
    markUnstored();
    emit answerLiveDataChanged();
}

void DateComponentViewModel::onDatePick(const QString &value, bool isReset)
{
    setAnswerLiveData(value);
    setShowErrorLiveData(QString());
    buildAnswer();
    // A reset skips the check altogether, so an empty date can be saved. A pick that fails the
    // check is not saved here, though its answer already sits in m_componentItem.
    if (isReset || checkAnswer(Answer::Date))
        save();
}

void DateComponentViewModel::clearDate()
{
    // The list's patch after the save may delete this object.
    QPointer<DateComponentViewModel> self(this);
    onDatePick(QString(), true);
    // The guard turns null if the save deleted this object, and then no member may be touched.
    if (self)
        setShowErrorLiveData(QString());
}

bool DateComponentViewModel::validate(const QString &answer)
{
    setAnswerLiveData(answer);
    setShowErrorLiveData(QString());
    buildAnswer();
    return checkAnswer(Answer::Date);
}

bool DateComponentViewModel::onlySaveToDb()
{
    setShowErrorLiveData(QString());
    return BaseEditComponentViewModel::onlySaveToDb();
}

bool DateComponentViewModel::clearComponentItem()
{
    m_answerLiveData = QString();
    emit answerLiveDataChanged();
    setShowErrorLiveData(QString());
    buildAnswer();
    return BaseEditComponentViewModel::clearComponentItem();
}

void DateComponentViewModel::buildAnswer()
{
    // The answer gets the text as the field shows it, such as "05.03.2024", together with the
    // component's validation.
    m_componentItem.answer = QSharedPointer<Answer>(new DateAnswer(m_answerLiveData, m_componentItem.validation));
}

void DateComponentViewModel::showKept(const QJsonValue &kept)
{
    // A kept value that is not a string reads as empty text. The setter is bypassed, so showing it
    // sets no unstored mark here.
    m_answerLiveData = kept.toString();
    emit answerLiveDataChanged();
}
