/*
 * Turns answered chains into nested records of chains, questions and components, and counts
 * required and answered components in the same pass. progressChains and chainManagerProgressValue
 * call each other: the answer of a chain manager is the list of chains it produced, written by the
 * same code, so the depth follows the stored data. All levels share one ChainWalk, which decides
 * whether a chain is entered, and one pointer to the counts. A null pointer turns counting off for
 * a whole branch while its records are still written.
 */
#include "interactors/progress/ExecutionStateWriter.h"

#include "business/task_progress/progress/AnsweredChainLookups.h"
#include "common/utils/DeviceUtils.h"
#include "engine/evaluator/leaves/ExpressionAnswer.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>

#include <stdexcept>

namespace {

// Covers an invalid variant, a typed null and a held nullptr. A zero or false is a real answer and
// counts as answered.
bool isNullAnswer(const QVariant &answer)
{
    return !answer.isValid() || answer.isNull() || answer.userType() == QMetaType::Nullptr;
}

QVariant conditionValue(const AnsweredComponentData &component)
{
    // An answer that cannot be evaluated costs only its own value: the component is still written,
    // with an invalid variant, and if required it counts as unanswered. Exceptions of other types
    // pass through to the caller.
    try {
        return ExpressionAnswer(component).evaluate();
    } catch (const std::invalid_argument &error) {
        qWarning() << "Answer of component" << component.id << "not written:" << error.what();
        return QVariant();
    }
}

} // namespace

ExecutionStateWriter::ExecutionStateWriter(LocalStorage *storage)
    : m_storage(storage)
{
}

ExecutionStateMessage ExecutionStateWriter::changeExecutionStateMessage(int executionId,
                                                                        const QList<AnsweredChainData> &chains,
                                                                        int &first, int &second)
{
    // Starts at zero on every call, so first and second are overwritten, not added to.
    RequiredAnswers counted;
    const QVector<ServerSelectedChainData> progress = progressChains(executionId, chains, &counted);
    first = counted.required;
    second = counted.answered;
    return ExecutionStateMessage(QStringLiteral("change-execution-state"),
                                 ExecutionState(true, executionId, progress, QString()));
}

QVector<ServerSelectedChainData> ExecutionStateWriter::progressChains(int executionId,
                                                                      const QList<AnsweredChainData> &chains)
{
    return progressChains(executionId, chains, nullptr);
}

QVector<ServerSelectedChainData> ExecutionStateWriter::progressChains(int executionId,
                                                                      const QList<AnsweredChainData> &chains,
                                                                      RequiredAnswers *counted)
{
    QVector<ServerSelectedChainData> result;
    // Selected chains and questions are read once for the execution and matched to each chain
    // below; component rows and permissions are read again for each question.
    const QList<SelectedChainData> selectedChains = m_storage->getSelectedChains(executionId);
    const QList<AnsweredQuestionData> questions = m_storage->getAnsweredQuestions(executionId);
    for (const AnsweredChainData &answeredChain : chains) {
        // The step is a named local so that it lives to the end of the iteration, through any
        // nested call made for a chain manager. A chain it does not enter is skipped with
        // everything under it, neither written nor counted.
        const ChainWalk::Step step(m_walk, executionId, answeredChain.id, answeredChain.answeredPosition);
        if (!step.entered())
            continue;
        // Chain and question uuids are made anew on each write, so two writes of the same answers
        // differ in them. Components keep the uuid stored with their row.
        ServerSelectedChainData chain(answeredChain.id, 0, answeredChain.position,
                                      answeredChain.executionId.value_or(0), {}, answeredChain.name,
                                      newUuidString());
        for (const AnsweredQuestionData &answeredQuestion : questionsOfChain(questions, answeredChain)) {
            ServerSelectedQuestionData question;
            question.id = answeredQuestion.id;
            question.uuid = newUuidString();
            const QList<AnsweredComponentData> rows = m_storage->getQuestionAnsweredComponents(
                executionId, answeredChain.id, answeredChain.answeredPosition, answeredQuestion.id);
            // Ids are gathered first so that one storage call fetches the permissions of the whole
            // question.
            QList<int> componentIds;
            for (const AnsweredComponentData &row : rows)
                componentIds.append(row.id);
            const QMap<int, ComponentPermission> permissions =
                m_storage->getComponentPermissions(executionId, answeredChain.id, answeredQuestion.id, componentIds);
            for (const AnsweredComponentData &row : rows) {
                const ComponentPermission permission = permissions.value(row.id);
                // What conditions hide is not the inspector's to answer: the page, the graph and the body
                // leave it out, and so do the counts.
                const bool counts = counted && row.isVisible && !permission.isValid();
                const bool isManager = row.componentType.value() == ComponentType::ChainManager;
                // A manager adds nothing for itself, whatever its own isRequired says. If its
                // chains hold three required, visible components without permission and two are
                // answered, a counted manager adds 3 and 2; a hidden one passes null and adds
                // nothing, though its chains are still written.
                const QVariant answer = isManager ? chainManagerProgressValue(row, counts ? counted : nullptr)
                                                  : conditionValue(row);
                if (counts && !isManager && row.isRequired) {
                    ++counted->required;
                    if (!isNullAnswer(answer))
                        ++counted->answered;
                }
                // A component never finished has no start to report.
                const qint64 startTime = row.endTime != 0 ? row.startTime : 0;
                question.components.append(ServerSelectedComponentData(
                    row.id, row.componentType.toServerWord(), permission, row.answerStatus, startTime, row.endTime,
                    row.isRequired, QString(), row.uuid, answer, QJsonArray()));
            }
            chain.questions.append(question);
        }
        // A chain with no matching selected chain is written with id 0.
        chain.selectedChainId = selectedChainIdOf(selectedChains, answeredChain).value_or(0);
        if (!chain.questions.isEmpty())
            result.append(chain);
    }
    return result;
}

QVariant ExecutionStateWriter::chainManagerProgressValue(const AnsweredComponentData &component)
{
    return chainManagerProgressValue(component, nullptr);
}

QVariant ExecutionStateWriter::chainManagerProgressValue(const AnsweredComponentData &component,
                                                         RequiredAnswers *counted)
{
    // numericAnswer holds the id of the produced chain and listAnswer the positions of its
    // instances: 12 with [0, 2] asks storage for chain 12 at positions 0 and 2.
    if (!component.numericAnswer)
        return QVariant();
    QList<int> positions;
    for (const QVariant &position : component.listAnswer)
        positions.append(position.toInt());
    const QList<AnsweredChainData> chains =
        m_storage->getAnsweredChains(component.executionId, int(*component.numericAnswer), positions);
    return questionChainsToVariantMap(progressChains(component.executionId, chains, counted));
}
