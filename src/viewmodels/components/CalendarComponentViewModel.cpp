/*
 * Holds a date and a time as one text and rebuilds the record's CalendarAnswer from it before
 * checking or saving. A pick is saved at once if it passes the check, while validating stores
 * nothing. Reading an empty calendar answer fills it with a moment shortly ahead.
 */
#include "CalendarComponentViewModel.h"

#include "common/utils/FormatUtils.h"
#include "engine/answers/text/CalendarAnswer.h"

#include <QDateTime>

namespace {

QString joined(const QString &date, const QString &time)
{
    // Two empty parts give a single space, not an empty text, so clearing sets the empty text
    // itself.
    return date + QLatin1Char(' ') + time;
}

} // namespace

CalendarComponentViewModel::CalendarComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                       const QString &answer, TaskProgressInteractor *interactor,
                                                       TaskStateManager *taskStateManager,
                                                       ComponentsViewModel *componentsViewModel)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer)
{
    setObjectName(QStringLiteral("CalendarComponentViewModel"));
}

BaseComponentViewModel *CalendarComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                           const ComponentViewModelServices &services)
{
    return new CalendarComponentViewModel(item, path, textOf(item), services.taskProgressInteractor,
                                          services.taskStateManager, services.componentsViewModel);
}

QString CalendarComponentViewModel::textOf(const ComponentItem &item)
{
    // The answer is reached through a shared pointer, so the filled-in text lands in the answer
    // itself although the item is const.
    const QSharedPointer<CalendarAnswer> calendar = item.answer.dynamicCast<CalendarAnswer>();
    // The format drops the seconds, so the current time would already lie in the past. With the
    // added minute, 14:30:40 becomes 14:31.
    if (calendar && calendar->text.isEmpty())
        calendar->text = QDateTime::currentDateTime().addSecs(60).toString(QStringLiteral("dd.MM.yyyy H:mm"));
    return item.answer ? item.answer->stringAnswer() : QString();
}

void CalendarComponentViewModel::showRecordAnswer()
{
    // Goes through textOf again, so a new record with an empty calendar answer gets a default as
    // well.
    showInField(m_answerLiveData, textOf(m_componentItem), &CalendarComponentViewModel::answerLiveDataChanged);
}

void CalendarComponentViewModel::setAnswerLiveData(const QString &text)
{
    if (m_answerLiveData != text)
        markUnstored();
    m_answerLiveData = text;
    emit answerLiveDataChanged();
}

QString CalendarComponentViewModel::date() const
{
    const QDateTime dateTime = parseDateTime(m_answerLiveData);
    return dateTime.isValid() ? dateTime.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString CalendarComponentViewModel::time() const
{
    const QDateTime dateTime = parseDateTime(m_answerLiveData);
    // A text that cannot be read gives an empty string; hours below ten have no leading zero, as
    // in 9:05.
    return dateTime.isValid() ? dateTime.time().toString(QStringLiteral("H:mm")) : QString();
}

void CalendarComponentViewModel::onDateAndTimePick(const QString &date, const QString &time)
{
    m_answerLiveData = joined(date, time);
    buildAnswer();
    // A refused pick is not saved, though the live text and the record's answer already hold it.
    if (checkAnswer(Answer::Calendar))
        save();
}

bool CalendarComponentViewModel::validate(const QString &answer)
{
    setAnswerLiveData(answer);
    setShowErrorLiveData(QString());
    buildAnswer();
    return checkAnswer(Answer::Calendar);
}

bool CalendarComponentViewModel::validate(const QString &date, const QString &time)
{
    // Checks a separate candidate under the current answer's validation, or under none without a
    // calendar answer, so the live text and the record keep their values.
    const QSharedPointer<CalendarAnswer> current = m_componentItem.answer.dynamicCast<CalendarAnswer>();
    const CalendarAnswer candidate(joined(date, time), current ? current->validation : boost::none);
    return checkAnswer(Answer::Calendar, candidate);
}

void CalendarComponentViewModel::saveShownValue()
{
    buildAnswer();
    // An empty text skips the check, so an emptied answer can be stored.
    if (m_answerLiveData.isEmpty() || checkAnswer(Answer::Calendar))
        save();
}

void CalendarComponentViewModel::clearDateAndTime()
{
    m_answerLiveData = QLatin1String("");
    buildAnswer();
    save();
}

bool CalendarComponentViewModel::clearComponentItem()
{
    m_answerLiveData = QString();
    emit answerLiveDataChanged();
    setShowErrorLiveData(QString());
    // The base stores whatever the record holds, so the empty answer has to be in place before it
    // is called.
    buildAnswer();
    return BaseEditComponentViewModel::clearComponentItem();
}

void CalendarComponentViewModel::buildAnswer()
{
    // A new object replaces the old one, so other holders of the previous answer do not see it
    // change. Its validation comes from the component, not from the answer it replaces.
    m_componentItem.answer = QSharedPointer<Answer>(new CalendarAnswer(m_answerLiveData, m_componentItem.validation));
}

void CalendarComponentViewModel::showKept(const QJsonValue &kept)
{
    // Set without the setter, which would mark a differing text as waiting for a save.
    m_answerLiveData = kept.toString();
    emit answerLiveDataChanged();
}
