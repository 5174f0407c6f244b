/*
 * Holds a decimal number as text and turns it into an answer when the base class asks. Text
 * written to the field is tidied in setAnswerLiveData before the base setter gets it, and
 * buildAnswer later parses that tidied text, with the reading deciding what an empty field means.
 * In the other direction textOf writes the record's number as text, both for a new component and
 * for recordText.
 */
#include "FloatComponentViewModel.h"

#include "common/utils/NumberUtils.h"
#include "engine/answers/text/FloatAnswer.h"

namespace {

/** A text that is no number gives none: a stray "1.2.3" must never be stored as 0. */
boost::optional<double> doubleFromText(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? boost::optional<double>(value) : boost::none;
}

} // namespace

FloatComponentViewModel::FloatComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                 const QString &answer, TaskProgressInteractor *interactor,
                                                 ComponentsViewModel *componentsViewModel,
                                                 TaskStateManager *taskStateManager)
    : BaseNumberComponentViewModel(item, path, answer, interactor, componentsViewModel, taskStateManager,
                                   Answer::Float)
{
    setObjectName(QStringLiteral("FloatComponentViewModel"));
}

BaseComponentViewModel *FloatComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                        const ComponentViewModelServices &services)
{
    return new FloatComponentViewModel(item, path, textOf(item), services.taskProgressInteractor,
                                       services.componentsViewModel, services.taskStateManager);
}

QString FloatComponentViewModel::textOf(const ComponentItem &item)
{
    // Exactly, not with six digits: the next save writes this text back.
    const QSharedPointer<FloatAnswer> answer = item.answer.dynamicCast<FloatAnswer>();
    // A missing answer, one of another type and one without a value all give the null text.
    return answer && answer->value ? exactNumberString(*answer->value) : QString();
}

void FloatComponentViewModel::setAnswerLiveData(const QString &text)
{
    // A raised flag wins over whatever text came with it and is used up by this one write.
    if (m_clearValue) {
        m_clearValue = false;
        BaseNumberComponentViewModel::setAnswerLiveData(QLatin1String(""));
    } else if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.'))) {
        // "12,5" becomes "12.5", while "1,2,3" becomes "1.2.3", which buildAnswer then finds to be
        // no number.
        BaseNumberComponentViewModel::setAnswerLiveData(QString(text).replace(QLatin1Char(','), QLatin1Char('.')));
    } else if (const boost::optional<double> whole = doubleFromText(text)) {
        // "7" becomes "7.0".
        BaseNumberComponentViewModel::setAnswerLiveData(QString::number(*whole, 'f', 1));
    } else {
        // Kept as typed, so that the save refuses it instead of storing a value never entered.
        BaseNumberComponentViewModel::setAnswerLiveData(text);
    }
}

void FloatComponentViewModel::buildAnswer(Reading reading)
{
    // Stays unset for unreadable text, for an empty field on a save and for other readings.
    boost::optional<double> value;
    if (reading == Reading::ForCheck)
        value = m_answerLiveData.isEmpty() ? 0.0 : doubleFromText(m_answerLiveData); // the check takes "" as 0
    else if (reading == Reading::ForSave && !m_answerLiveData.isEmpty())
        value = doubleFromText(m_answerLiveData);
    m_componentItem.answer = QSharedPointer<Answer>(new FloatAnswer(value, m_componentItem.validation));
}
