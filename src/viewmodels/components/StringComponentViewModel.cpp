/*
 * Keeps the typed text apart from the component's answer: the setter changes only the text, and
 * buildAnswer turns it into a StringAnswer carrying the component's validation rule. Validation
 * and saving both rebuild the answer first, so the check sees the current text. Whether earlier
 * texts are offered is decided once at construction, by finding an appeal id that the quick input
 * methods then rely on.
 */
#include "StringComponentViewModel.h"

#include "engine/answers/text/StringAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QDebug>

#include <algorithm>

StringComponentViewModel::StringComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                   const QString &answer, TaskProgressInteractor *interactor,
                                                   ComponentsViewModel *componentsViewModel,
                                                   TaskStateManager *taskStateManager)
    : BaseEditComponentViewModel(item, path, interactor, componentsViewModel, taskStateManager)
    , m_answerLiveData(answer)
{
    setObjectName(QStringLiteral("StringComponentViewModel"));
    // Reads the component's codes and the interactor, so it has to run after the base constructor
    // has set them.
    setUpQuickInput();
}

BaseComponentViewModel *StringComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                         const ComponentViewModelServices &services)
{
    return new StringComponentViewModel(item, path, textOf(item), services.taskProgressInteractor,
                                        services.componentsViewModel, services.taskStateManager);
}

QString StringComponentViewModel::textOf(const ComponentItem &item)
{
    return item.answer ? item.answer->stringAnswer() : QString();
}

void StringComponentViewModel::showRecordAnswer()
{
    showInField(m_answerLiveData, textOf(m_componentItem), &StringComponentViewModel::answerLiveDataChanged);
}

void StringComponentViewModel::setAnswerLiveData(const QString &text)
{
    // An unchanged text stops here, so a binding that writes the same value back neither marks the
    // answer unstored nor emits again.
    if (m_answerLiveData == text)
        return;
    m_answerLiveData = text;
    markUnstored();
    emit answerLiveDataChanged();
}

// The order matters: the new text is set, the old error is reset, and the answer is rebuilt before
// checkAnswer looks at it. Nothing is stored.
bool StringComponentViewModel::validate(const QString &answer)
{
    setAnswerLiveData(answer);
    resetShowErrorLiveData();
    buildAnswer();
    return checkAnswer(Answer::String);
}

void StringComponentViewModel::save()
{
    buildAnswer();
    if (!passesSaveCheck(m_answerLiveData, Answer::String))
        return;
    // The answer is saved either way; only the text is missing from the quick inputs offered later.
    if (m_appealId && !m_answerLiveData.isEmpty()
        && !m_interactor->saveQuickInputData(*m_appealId, m_componentItem.key, m_answerLiveData))
        qWarning() << "Quick input text of component" << m_componentItem.key.componentId << "not stored";
    BaseEditComponentViewModel::save();
}

bool StringComponentViewModel::onlySaveToDb()
{
    if (!passesSaveCheck(m_answerLiveData, Answer::String))
        return false;
    return BaseEditComponentViewModel::onlySaveToDb();
}

bool StringComponentViewModel::clearComponentItem()
{
    // Written directly rather than through the setter, so clearing does not mark the field
    // unstored. The empty answer is built before the base's clear, which then works with it.
    m_answerLiveData = QString();
    emit answerLiveDataChanged();
    resetShowErrorLiveData();
    buildAnswer();
    return BaseEditComponentViewModel::clearComponentItem();
}

QString StringComponentViewModel::placeholder() const
{
    return m_componentItem.placeholder.isEmpty() ? tr("Введите данные") : m_componentItem.placeholder;
}

QString StringComponentViewModel::hintText() const
{
    return m_componentItem.hintText.isEmpty() ? tr("Введите текст") : m_componentItem.hintText;
}

bool StringComponentViewModel::quickInputAvailable() const
{
    return m_appealId.has_value();
}

QVariantList StringComponentViewModel::quickInputComponentData() const
{
    QVariantList texts;
    if (!m_appealId)
        return texts;
    for (const QuickInputItem &item : m_interactor->getQuickInputData(*m_appealId, m_componentItem.key))
        texts.append(item.stringAnswer);
    return texts;
}

void StringComponentViewModel::buildAnswer()
{
    // Each call creates a new answer object instead of changing the old one, so another holder of
    // the previous pointer keeps the previous text.
    m_componentItem.answer = QSharedPointer<Answer>(new StringAnswer(m_answerLiveData, m_componentItem.validation));
}

void StringComponentViewModel::setUpQuickInput()
{
    const QStringList &codes = m_componentItem.code;
    bool applies = false;
    for (const QStringList &required : m_interactor->getQuickInputCodes()) {
        // All codes of one required list must be present, and one such list is enough. With
        // component codes A, B, C, the list A, C applies and the list A, D does not. An empty
        // required list counts as contained and applies to every component.
        const bool contained = std::all_of(required.cbegin(), required.cend(),
                                           [&codes](const QString &code) { return codes.contains(code); });
        applies = applies || contained;
    }
    if (!applies)
        return;
    const QMap<QString, ServerEventTaskData> appeals =
        m_interactor->getActivityTask(m_interactor->currentCheckListKey());
    // QMap keeps its keys sorted, so this is the smallest key as text: of "7" and "12" it is "12".
    // Without appeals the id stays unset and quick input is off.
    if (!appeals.isEmpty())
        m_appealId = appeals.firstKey();
}

void StringComponentViewModel::showKept(const QJsonValue &kept)
{
    // A kept value that is not a JSON string becomes an empty text. The component's answer is not
    // rebuilt here.
    m_answerLiveData = kept.toString();
    emit answerLiveDataChanged();
}
