/*
 * Turns the text of a number field into an integer answer and back. A text that reads as a whole
 * number within int becomes an IntAnswer with that value, and one that does not becomes an
 * IntAnswer without a value; both carry the component's validation rule. The text is taken from
 * the stored answer, and the answer is rebuilt from the text on an edit and in buildAnswer.
 */
#include "IntComponentViewModel.h"

#include "common/utils/NumberUtils.h"
#include "engine/answers/text/IntAnswer.h"

#include <limits>

namespace {

/** "007" and "5.0" are numbers, "7.5" and "abc" are none. */
boost::optional<int> intFromText(const QString &text)
{
    bool ok = false;
    const qint64 number = wholeNumberFromString(text, &ok);
    // The number is held in 64 bits so that one beyond int is refused here: 2147483648 gives none,
    // where the cast below would make another number of it.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return boost::none;
    return int(number);
}

QSharedPointer<Answer> intAnswer(const boost::optional<int> &value, const ValidationItem &rule)
{
    return QSharedPointer<Answer>(new IntAnswer(value, rule));
}

} // namespace

IntComponentViewModel::IntComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                             const QString &answer, TaskProgressInteractor *interactor,
                                             ComponentsViewModel *componentsViewModel,
                                             TaskStateManager *taskStateManager)
    : BaseNumberComponentViewModel(item, path, answer, interactor, componentsViewModel, taskStateManager, Answer::Int)
{
    setObjectName(QStringLiteral("IntComponentViewModel"));
}

BaseComponentViewModel *IntComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                      const ComponentViewModelServices &services)
{
    return new IntComponentViewModel(item, path, textOf(item), services.taskProgressInteractor,
                                     services.componentsViewModel, services.taskStateManager);
}

QString IntComponentViewModel::textOf(const ComponentItem &item)
{
    const QSharedPointer<IntAnswer> answer = item.answer.dynamicCast<IntAnswer>();
    // The test is for the presence of a value, not for its being non-zero, so a stored 0 is shown
    // as "0".
    return answer && answer->value ? QString::number(*answer->value) : QString();
}

void IntComponentViewModel::onTextChanged(const QString &s)
{
    m_componentItem.answer = intAnswer(intFromText(s), m_componentItem.validation);
    resetShowErrorLiveData();
    save();
}

void IntComponentViewModel::buildAnswer(Reading reading)
{
    // Cleared drops the value whatever text the field still holds.
    const boost::optional<int> value = reading == Reading::Cleared ? boost::none : intFromText(m_answerLiveData);
    m_componentItem.answer = intAnswer(value, m_componentItem.validation);
}
