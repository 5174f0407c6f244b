#include "FloatComponentViewModel.h"

#include "app/utils/NumberUtils.h"
#include "business/task_progress/answers/text/FloatAnswer.h"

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
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer)
{
    setObjectName(QStringLiteral("FloatComponentViewModel"));
}

BaseComponentViewModel *FloatComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                        const ComponentViewModelServices &services)
{
    // Exactly, not with six digits: the next save writes this text back.
    const QSharedPointer<FloatAnswer> answer = item.answer.dynamicCast<FloatAnswer>();
    const QString text = answer && answer->value ? exactNumberString(*answer->value) : QString();
    return new FloatComponentViewModel(item, path, text, services.taskProgressInteractor,
                                       services.componentsViewModel, services.taskStateManager);
}

void FloatComponentViewModel::setAnswerLiveData(const QString &text)
{
    if (m_clearValue) {
        m_clearValue = false;
        m_answerLiveData = QString(QLatin1String(""));
    } else if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.'))) {
        m_answerLiveData = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (!text.isEmpty()) {
        m_answerLiveData = QString::number(text.toDouble(), 'f', 1);
    } else {
        m_answerLiveData = QString(QLatin1String(""));
    }
    emit answerLiveDataChanged();
}

bool FloatComponentViewModel::validate(const QString &answer)
{
    setAnswerLiveData(answer);
    resetShowErrorLiveData();
    // An empty text checks as 0 here, while a save stores it as no value.
    setAnswer(m_answerLiveData.isEmpty() ? 0.0 : doubleFromText(m_answerLiveData));
    return checkAnswer(Answer::Float);
}

void FloatComponentViewModel::save()
{
    setAnswer(m_answerLiveData.isEmpty() ? boost::none : doubleFromText(m_answerLiveData));
    if (!passesSaveCheck(m_answerLiveData, Answer::Float))
        return;
    BaseEditComponentViewModel::save();
}

void FloatComponentViewModel::onlySaveToDb()
{
    if (!passesSaveCheck(m_answerLiveData, Answer::Float))
        return;
    BaseEditComponentViewModel::onlySaveToDb();
}

void FloatComponentViewModel::clearComponentItem()
{
    setAnswerLiveData(QString());
    resetShowErrorLiveData();
    setAnswer(boost::none);
    BaseEditComponentViewModel::clearComponentItem();
}

QString FloatComponentViewModel::placeholder() const
{
    return m_componentItem.placeholder.isEmpty() ? tr("Введите данные") : m_componentItem.placeholder;
}

QString FloatComponentViewModel::hintText() const
{
    return m_componentItem.hintText.isEmpty() ? tr("Введите число") : m_componentItem.hintText;
}

void FloatComponentViewModel::setAnswer(const boost::optional<double> &value)
{
    m_componentItem.answer = QSharedPointer<Answer>(new FloatAnswer(value, m_componentItem.validation));
}
