#include "AnswersReplay.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "storage/database/StoredAnswersRevision.h"

#include <QDebug>

#include <algorithm>

namespace {

/** What the progress state has loaded; the key's question in the last mode when nothing is. */
TaskProgress::LoadedQuestion loadedQuestionOr(const TaskProgress &progress, const ComponentIdItem &key)
{
    return progress.loadedQuestion().value_or(TaskProgress::LoadedQuestion{
        key.executionId, key.chainId, key.questionId, key.answeredPosition, progress.isLoadedFromStoredAnswers()});
}

void loadAgain(TaskProgress &progress, const TaskProgress::LoadedQuestion &question)
{
    progress.loadComponents(question.executionId, question.chainId, question.questionId, question.answeredPosition,
                            question.fromStoredAnswers);
}

/**
 * What a check of a chain instance's conditions reads beside the content: the stored answers (by their
 * revision) and the cursor through which conditions read answers, which a chain manager's check moves.
 */
struct ChainCheckInputs
{
    int chainId = 0;
    int answeredPosition = 0;
    quint64 revision = 0;
    boost::optional<int> cursorChainId;
    boost::optional<int> cursorPosition;
    boost::optional<int> cursorExecutionId;

    ChainCheckInputs(const TaskProgress &progress, int chain, int position)
        : chainId(chain)
        , answeredPosition(position)
        , revision(storedAnswersRevision())
    {
        if (const QSharedPointer<TaskProgressState> state = progress.state()) {
            cursorChainId = state->currentChainId;
            cursorPosition = state->currentAnsweredPosition;
            cursorExecutionId = state->m_currentExecutionId;
        }
    }

    bool operator==(const ChainCheckInputs &other) const
    {
        return chainId == other.chainId && answeredPosition == other.answeredPosition && revision == other.revision
            && cursorChainId == other.cursorChainId && cursorPosition == other.cursorPosition
            && cursorExecutionId == other.cursorExecutionId;
    }
};

/** The question the context's position names in the chains of the execution, if any. */
boost::optional<QuestionProgressItem> positionedQuestion(const ExecutionContext &context, int executionId)
{
    if (context.executionId() != executionId)
        return boost::none;
    const QList<ChainProgressItem> &chains = context.chains();
    const int chainIndex = context.chainIndex();
    const int questionIndex = context.questionIndex();
    if (chainIndex < 0 || chainIndex >= chains.size() || questionIndex < 0
        || questionIndex >= chains.at(chainIndex).questions.size())
        return boost::none;
    return chains.at(chainIndex).questions.at(questionIndex);
}

/**
 * Puts the context's position on the question again where the chains now hold it. Hidden now, the inspector
 * stays where it stood in its chain, on the question that follows it (the chain's last one when it was the last).
 */
void positionOn(ExecutionContext &context, const QuestionProgressItem &question)
{
    const QList<ChainProgressItem> &chains = context.chains();
    for (int chainIndex = 0; chainIndex < chains.size(); ++chainIndex) {
        const ChainProgressItem &chain = chains.at(chainIndex);
        if (chain.id != question.chainId || chain.answeredPosition != question.answeredPosition)
            continue;
        for (int questionIndex = 0; questionIndex < chain.questions.size(); ++questionIndex) {
            if (chain.questions.at(questionIndex).questionId == question.questionId) {
                context.setPosition(chainIndex, questionIndex);
                return;
            }
        }
        qInfo() << "The question on screen" << question.questionId << "is no longer in its chain";
        if (!chain.questions.isEmpty())
            context.setPosition(chainIndex, std::min(context.questionIndex(), int(chain.questions.size()) - 1));
        return;
    }
}

} // namespace

AnswersReplay::AnswersReplay(TaskStateManager *taskStateManager, TaskProgress *taskProgress, ExecutionContext *context)
    : m_taskStateManager(taskStateManager)
    , m_taskProgress(taskProgress)
    , m_context(context)
{
}

bool AnswersReplay::settleBuild(int executionId)
{
    // Answers stored since the last build (by the conference's other side, by anything but a save on this
    // screen) would otherwise be missing from it: what they show, require or link.
    if (m_settledBuild && m_settledBuild->first == executionId && m_settledBuild->second == storedAnswersRevision())
        return true;
    m_settledBuild.reset();
    const boost::optional<TaskProgress::LoadedQuestion> loaded = m_taskProgress->loadedQuestion();
    if (!m_taskProgress->rebuildAnsweredChains()) {
        qWarning() << "The answered chains of execution" << executionId << "were not built again before sending";
        return false;
    }
    const bool restored = restoreAnswers(executionId);
    // The replay loads every question in turn: what was loaded is loaded again.
    if (loaded)
        loadAgain(*m_taskProgress, *loaded);
    if (!restored)
        return false;
    m_settledBuild = qMakePair(executionId, storedAnswersRevision());
    return true;
}

bool AnswersReplay::restoreAnswers(int executionId)
{
    return replayAnswers(executionId, true);
}

bool AnswersReplay::replayAnswers(int executionId, bool leaveLastQuestionLoaded)
{
    int loaded = 0;
    if (!m_taskProgress->currentExecutionId(loaded) || loaded != executionId) {
        qWarning() << "Answers of execution" << executionId << "can not be restored: it is not the loaded one";
        return false;
    }
    // A pass lists again the questions of every chain, each shown while one of its components is: one before
    // the question on screen may come or go, and the position, an index, would then name another question.
    const boost::optional<QuestionProgressItem> positioned = positionedQuestion(*m_context, executionId);
    bool replayed = true;
    try {
        // A pass checks the chains in their order, so a condition that reads a component of a chain checked
        // later sees that component's change only in the next pass: passes repeat until one stores nothing.
        // Each pass that stores settles at least one more condition of such a run, so a run of conditions
        // back and forth across the chains needs at most one pass per condition, and one more to see it settled.
        const int passBound = m_taskProgress->componentConditions().size() + 1;
        for (int pass = 1;; ++pass) {
            // A pass checks the chain instances whose questions are listed; one whose questions are all hidden
            // is listed again only once its conditions, checked first over the whole execution, show one.
            if (!m_taskProgress->settleConditions()) {
                qWarning() << "What the conditions of execution" << executionId << "decide was not stored";
                replayed = false;
            }
            // What a pass changed, not what it wrote: a chain's rows are written again, unchanged, whenever
            // another chain's were written after them.
            if (!replayPass(executionId, leaveLastQuestionLoaded))
                break;
            if (pass >= passBound) {
                qWarning() << "The answers of execution" << executionId << "still changed after" << pass
                           << "passes, one per condition and one more: the replay stops there";
                break;
            }
        }
        m_taskStateManager->saveStates();
    } catch (const std::exception &error) {
        qWarning() << "Answers of execution" << executionId << "can not be restored:" << error.what();
        replayed = false;
    }
    if (positioned)
        positionOn(*m_context, *positioned);
    return replayed;
}

bool AnswersReplay::replayPass(int executionId, bool leaveLastQuestionLoaded)
{
    bool anyChanged = false;
    m_context->setChains(m_taskProgress->answeredChainItems());
    const VertexKey task(executionId);
    m_taskStateManager->buildChains(task, m_context->chains());
    // Every question refreshes its chain's conditions; the components of only the last one stay
    // loaded afterwards, so only that one is read as a load reads it.
    int lastChain = m_context->chains().size() - 1;
    while (lastChain >= 0 && m_context->chains().at(lastChain).questions.isEmpty())
        --lastChain;
    // What the last check of a chain instance's conditions read, when it found everything as stored (it
    // wrote nothing): checking it again from the same answers and cursor, for its next question, finds
    // the same.
    boost::optional<ChainCheckInputs> checkedChain;
    for (int chainIndex = 0; chainIndex < m_context->chains().size(); ++chainIndex) {
        ChainProgressItem &chain = m_context->chains()[chainIndex];
        QList<QuestionProgressItem> &questions = chain.questions;
        for (auto question = questions.begin(); question != questions.end();) {
            const QuestionPath path(task, VertexKey(chain.id, chain.answeredPosition),
                                    VertexKey(question->questionId, question->answeredPosition));
            // A result not stored is logged; the next load of the chain checks and stores it again.
            const ChainCheckInputs chainNow(*m_taskProgress, question->chainId, question->answeredPosition);
            bool stored = true;
            bool changed = false;
            if (leaveLastQuestionLoaded && chainIndex == lastChain && question + 1 == questions.end())
                stored = m_taskProgress->loadQuestionComponents(executionId, question->chainId,
                                                                question->questionId, question->answeredPosition,
                                                                false, &changed);
            else if (!checkedChain || !(*checkedChain == chainNow))
                stored = m_taskProgress->refreshChainConditions(question->chainId, question->answeredPosition,
                                                                &changed);
            anyChanged = anyChanged || changed;
            if (!stored || storedAnswersRevision() != chainNow.revision)
                checkedChain = boost::none;
            else
                checkedChain = chainNow;
            if (!stored)
                qWarning() << "The conditions of chain" << question->chainId << "were replayed but not stored";
            const QList<AnsweredComponentData> components = m_taskProgress->storedQuestionAnswers(
                executionId, question->chainId, question->answeredPosition, question->questionId);
            m_taskStateManager->buildQuestionComponents(path, components);
            const bool visible = std::any_of(components.cbegin(), components.cend(),
                                             [&question](const AnsweredComponentData &component) {
                                                 return component.chainId == question->chainId
                                                     && component.questionId == question->questionId
                                                     && component.isVisible;
                                             });
            question = visible ? question + 1 : questions.erase(question);
        }
        chain.questionsValid = std::all_of(questions.cbegin(), questions.cend(),
                                           [](const QuestionProgressItem &question) {
                                               return question.validComponents != 0;
                                           });
    }
    return anyChanged;
}

void AnswersReplay::reloadLoadedQuestion(const ComponentIdItem &key)
{
    loadAgain(*m_taskProgress, loadedQuestionOr(*m_taskProgress, key));
}

bool AnswersReplay::rebuildTaskGraph(const ComponentIdItem &key, bool loadedIsCurrent)
{
    // Taken before the replay, which loads every question in turn.
    const bool anyLoaded = m_taskProgress->loadedQuestion().is_initialized();
    const TaskProgress::LoadedQuestion loaded = loadedQuestionOr(*m_taskProgress, key);
    const quint64 revision = storedAnswersRevision();
    replayAnswers(key.executionId, false);
    // The replay reads and writes no table but the answers' and the task states': with no answer stored by
    // it, a question loaded just before reads the very same items again.
    const bool replayStored = storedAnswersRevision() != revision;
    if (loadedIsCurrent && anyLoaded && !replayStored)
        return false;
    loadAgain(*m_taskProgress, loaded);
    return replayStored;
}
