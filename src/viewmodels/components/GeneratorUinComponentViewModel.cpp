/*
 * Makes, checks and stores a number built from the task's kbk or urn, the current time, a random
 * part and a check digit. A component created without stored text makes its number at once, and
 * takeAnswerMadeOnCreation reports that a single time. Typed text takes another way:
 * setAnswerLiveData holds it, buildAnswer wraps it in an answer and validateAnswer judges that
 * answer before the base class saves it. Validation reads the answer and not the text, so the
 * answer has to be rebuilt after the text changes.
 */
#include "GeneratorUinComponentViewModel.h"

#include "business/task_progress/graph/TaskStateManager.h"
#include "engine/answers/text/GeneratorUinAnswer.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QDateTime>
#include <QDebug>

#include <random>
#include <utility>

namespace {

// Applies to a prefix made from the urn; a kbk is used at its own length.
const int minimumPrefixLength = 8;

/**
 * One generator for the process, seeded once: a generator seeded with the time per call gave two
 * numbers built in the same millisecond the same random part.
 */
std::mt19937 &generator()
{
    // The clock is mixed in because random_device may repeat its sequence on some platforms.
    static std::mt19937 engine{std::random_device{}()
                               ^ static_cast<quint32>(QDateTime::currentMSecsSinceEpoch() & 0xffffffffu)};
    return engine;
}

} // namespace

GeneratorUinComponentViewModel::GeneratorUinComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                               const QString &storedText,
                                                               TaskProgressInteractor *interactor,
                                                               ComponentsViewModel *componentsViewModel,
                                                               TaskStateManager *taskStateManager)
    : BaseComponentViewModel(item, path, interactor, taskStateManager, componentsViewModel)
    , m_answerLiveData(storedText)
{
    setObjectName(QStringLiteral("GeneratorUinComponentViewModel"));
    // A stored number is kept at reopening; only an empty one is replaced, and this already stores
    // the new number while the component is being constructed.
    if (m_answerLiveData.isEmpty())
        m_storedOnCreation = makeUin(AskedBy::Field);
}

BaseComponentViewModel *GeneratorUinComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                               const ComponentViewModelServices &services)
{
    return new GeneratorUinComponentViewModel(item, path, textOf(item), services.taskProgressInteractor,
                                              services.componentsViewModel, services.taskStateManager);
}

QString GeneratorUinComponentViewModel::textOf(const ComponentItem &item)
{
    return item.answer ? item.answer->stringAnswer() : QString();
}

void GeneratorUinComponentViewModel::showRecordAnswer()
{
    showInField(m_answerLiveData, textOf(m_componentItem), &GeneratorUinComponentViewModel::answerLiveDataChanged);
}

void GeneratorUinComponentViewModel::setAnswerLiveData(const QString &text)
{
    // Writing the same text again must not mark a stored value as unstored.
    if (m_answerLiveData == text)
        return;
    m_answerLiveData = text;
    markUnstored();
    emit answerLiveDataChanged();
}

bool GeneratorUinComponentViewModel::validateAnswer()
{
    // A missing answer counts as invalid and ends in the warning below, with no message set for
    // the field.
    const ValidationResult result = m_componentItem.answer ? m_componentItem.answer->validate()
                                                           : ValidationResult(false, QString());
    if (result.isValid) {
        // Passing the answer's own check is not enough: without a kbk or urn the number is still
        // refused.
        if (m_componentItem.kbk || m_componentItem.urn) {
            resetShowErrorLiveData();
            return true;
        }
        // A number typed where the task gives neither can never be taken: the field says why.
        setShowErrorLiveData(m_answerLiveData.isEmpty() ? tr("Ошибка") : noPrefixText());
        qInfo() << "Не пришел ни УРН, ни КБК: ";
        return false;
    }
    if (m_componentItem.answer && m_componentItem.answer->typeId() == Answer::GeneratorUin) {
        setShowErrorLiveData(result.message);
        qInfo() << "Component validation failed: " << result.message;
        return false;
    }
    qWarning() << "Wrong answer type";
    return false;
}

bool GeneratorUinComponentViewModel::validate(const QString &answer)
{
    setAnswerLiveData(answer);
    setShowErrorLiveData(QString());
    buildAnswer();
    return validateAnswer();
}

void GeneratorUinComponentViewModel::save()
{
    setShowErrorLiveData(QString());
    buildAnswer();
    // An empty field skips the check, so that a cleared value can still be saved.
    if (!m_answerLiveData.isEmpty() && !validateAnswer())
        return;
    BaseComponentViewModel::save();
}

bool GeneratorUinComponentViewModel::onlySaveToDb()
{
    setShowErrorLiveData(QString());
    if (!m_answerLiveData.isEmpty() && !validateAnswer())
        return false;
    return BaseComponentViewModel::onlySaveToDb();
}

bool GeneratorUinComponentViewModel::generateNewUin()
{
    return makeUin(AskedBy::Inspector);
}

bool GeneratorUinComponentViewModel::makeUin(AskedBy asker)
{
    setAnswerLiveData(buildUin());
    buildAnswer();
    // A number the field made is one the server holds none for: it goes with the task. Where the task gives nothing
    // to make one from, the field stays as empty as the server's, and nothing waits for it.
    bool stored = false;
    if (asker == AskedBy::Inspector)
        stored = m_interactor->saveGeneratedValue(m_componentItem.key, m_componentItem.answer);
    else if (m_answerLiveData.isEmpty())
        stored = m_interactor->saveDerivedValue(m_componentItem.key, m_componentItem.answer);
    else
        stored = m_interactor->saveMadeValue(m_componentItem.key, m_componentItem.answer);
    if (!stored) {
        reportNotSaved();
        return false;
    }
    // Lifts the mark setAnswerLiveData set. It comes after the failure return, so a changed number
    // that was not stored stays marked.
    markStored();
    setState(m_answerLiveData.isEmpty() ? AnsweredState::ToDo : AnsweredState::Done);
    m_taskStateManager->saveStates();
    return true;
}

bool GeneratorUinComponentViewModel::takeAnswerMadeOnCreation()
{
    // Reads and lowers the flag in one step: a second call gives false.
    return std::exchange(m_storedOnCreation, false);
}

void GeneratorUinComponentViewModel::showKept(const QJsonValue &kept)
{
    // Written directly, since setAnswerLiveData would also call markUnstored.
    m_answerLiveData = kept.toString();
    emit answerLiveDataChanged();
}

QString GeneratorUinComponentViewModel::keptValueText() const
{
    // No save can ever take a number here: the inspector is told so, not asked to save again.
    if (!m_componentItem.kbk && !m_componentItem.urn && !m_answerLiveData.isEmpty())
        return noPrefixText();
    return BaseComponentViewModel::keptValueText();
}

QString GeneratorUinComponentViewModel::noPrefixText()
{
    return tr("Номер не может быть принят: в задании нет ни КБК, ни УРН. Очистите поле.");
}

bool GeneratorUinComponentViewModel::clearComponentItem()
{
    // Clearing puts a fresh number in place of the old one; if that cannot be stored, the base
    // class clears nothing.
    if (!generateNewUin())
        return false;
    return BaseComponentViewModel::clearComponentItem();
}

QString GeneratorUinComponentViewModel::buildUin()
{
    QString prefix;
    // The kbk wins when the task gives both.
    if (m_componentItem.kbk) {
        prefix = *m_componentItem.kbk;
    } else if (!m_componentItem.urn) {
        setShowErrorLiveData(tr("Ошибка"));
        return QString();
    } else {
        bool ok = false;
        // The urn is read as hexadecimal and written in decimal, then filled with zeros on the
        // right: "1A2B" gives 6699 and so "66990000". Text that is not hexadecimal gives
        // "00000000"; a longer number is not cut.
        const qulonglong urn = m_componentItem.urn->toULongLong(&ok, 16);
        prefix = QString::number(ok ? urn : 0);
        while (prefix.size() < minimumPrefixLength)
            prefix += QLatin1Char('0');
    }
    // With an eight-digit prefix, ten digits of seconds and six random ones make 24, and the check
    // digit makes 25.
    const QString body = prefix + QString::number(QDateTime::currentMSecsSinceEpoch() / 1000)
        + QString::number(randomNumber(100000, 999999));
    return body + QString::number(checkDigit(body));
}

// Weights run 1 to 10 and repeat, and the sum is taken modulo 11: "123" gives 1 + 4 + 9 = 14, so
// 3. A remainder of 10 is no single digit, so a second pass starts the weights at 3: "62" gives 6
// + 4 = 10, then 18 + 8 = 26, so 4. If that gives 10 as well, the digit is 0.
int GeneratorUinComponentViewModel::checkDigit(const QString &text)
{
    const auto pass = [&text](int shift) {
        int sum = 0;
        for (int i = 0; i < text.size(); ++i) {
            // A character that is no digit adds nothing but still takes up a weight.
            const int digit = text.at(i).isDigit() ? text.at(i).digitValue() : 0;
            sum += digit * ((i + shift) % 10 + 1);
        }
        return sum % 11;
    };
    const int first = pass(0);
    if (first < 10)
        return first;
    const int second = pass(2);
    return second < 10 ? second : 0;
}

int GeneratorUinComponentViewModel::randomNumber(int lowest, int highest)
{
    // Both bounds are included, so 100000 to 999999 keeps the random part at six digits.
    std::uniform_int_distribution<int> distribution(lowest, highest);
    return distribution(generator());
}

void GeneratorUinComponentViewModel::buildAnswer()
{
    m_componentItem.answer =
        QSharedPointer<Answer>(new GeneratorUinAnswer(m_answerLiveData, m_componentItem.validation));
}
