#include "IntComponentViewModel.h"

#include "app/utils/NumberUtils.h"
#include "business/task_progress/answers/text/IntAnswer.h"

#include <limits>

namespace {

/** "007" and "5.0" are numbers, "7.5" and "abc" are none. */
boost::optional<int> intFromText(const QString &text)
{
    bool ok = false;
    const qint64 number = wholeNumberFromString(text, &ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return boost::none;
    return int(number);
}

} // namespace

IntComponentViewModel::IntComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                             const QString &answer, TaskProgressInteractor *interactor,
                                             ComponentsViewModel *componentsViewModel,
                                             TaskStateManager *taskStateManager)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer)
{
    setObjectName(QStringLiteral("IntComponentViewModel"));
}

BaseComponentViewModel *IntComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                      const ComponentViewModelServices &services)
{
    const QSharedPointer<IntAnswer> answer = item.answer.dynamicCast<IntAnswer>();
    const QString text = answer && answer->value ? QString::number(*answer->value) : QString();
    return new IntComponentViewModel(item, path, text, services.taskProgressInteractor,
                                     services.componentsViewModel, services.taskStateManager);
}

void IntComponentViewModel::setAnswerLiveData(const QString &text)
{
    m_answerLiveData = text;
    emit answerLiveDataChanged();
}

bool IntComponentViewModel::validate(const QString &answer)
{
    setAnswerLiveData(answer);
    resetShowErrorLiveData();
    setAnswer(intFromText(m_answerLiveData));
    return checkAnswer(Answer::Int);
}

void IntComponentViewModel::save()
{
    setAnswer(intFromText(m_answerLiveData));
    if (!passesSaveCheck(m_answerLiveData, Answer::Int))
        return;
    BaseEditComponentViewModel::save();
}

void IntComponentViewModel::onlySaveToDb()
{
    if (!passesSaveCheck(m_answerLiveData, Answer::Int))
        return;
    BaseEditComponentViewModel::onlySaveToDb();
}

void IntComponentViewModel::onTextChanged(const QString &s)
{
    setAnswer(intFromText(s));
    resetShowErrorLiveData();
    save();
}

void IntComponentViewModel::clearComponentItem()
{
    m_answerLiveData = QString();
    emit answerLiveDataChanged();
    resetShowErrorLiveData();
    setAnswer(boost::none);
    BaseEditComponentViewModel::clearComponentItem();
}

QString IntComponentViewModel::placeholder() const
{
    return m_componentItem.placeholder.isEmpty() ? tr("Введите данные") : m_componentItem.placeholder;
}

QString IntComponentViewModel::hintText() const
{
    return m_componentItem.hintText.isEmpty() ? tr("Введите число") : m_componentItem.hintText;
}

void IntComponentViewModel::setAnswer(const boost::optional<int> &value)
{
    m_componentItem.answer = QSharedPointer<Answer>(new IntAnswer(value, m_componentItem.validation));
}
