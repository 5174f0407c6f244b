#include "interactors/conference/ExecutionStateAnswers.h"

#include "engine/answers/choice/SingleChoiceValue.h"
#include "interactors/conference/AnswerPrecedence.h"
#include "interactors/conference/ComponentValues.h"
#include "interactors/conference/VKSInteractor.h"
#include "storage/facade/LocalStorage.h"

#include <QDebug>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

ExecutionStateAnswers::ExecutionStateAnswers(VKSInteractor *interactor, LocalStorage *storage, ComponentValues *values,
                                             NotStored notStored, ShowStored showStored)
    : m_interactor(interactor)
    , m_storage(storage)
    , m_values(values)
    , m_notStored(std::move(notStored))
    , m_showStored(std::move(showStored))
{
}

ComponentIdItem ExecutionStateAnswers::answerKey(const AnsweredComponentData &row)
{
    return ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId,
                           row.sExecutionId);
}

ExecutionStateAnswers::StateAnswers ExecutionStateAnswers::read(const ExecutionStateMessage &state, int own) const
{
    StateAnswers answers;
    const QVector<ServerSelectedChainData> &selected = state.state.selectedChains;
    if (selected.isEmpty() || own == 0)
        return answers;
    // A chain manager's answer, the last of the first question, holds the chains it produced.
    if (!selected.first().questions.isEmpty() && !selected.first().questions.first().components.isEmpty()) {
        const QJsonValue holder = selected.first().questions.first().components.last().rawAnswer;
        if (holder.isObject())
            answers.chains = questionChainsFromJson(holder.toObject());
    }
    for (const ServerSelectedChainData &chain : qAsConst(answers.chains)) {
        for (const ServerSelectedQuestionData &question : chain.questions)
            answers.entryCount += question.components.size();
    }
    // The state's own chains hold the answers of a check list without a chain manager, and of those beside one:
    // an edit the peer did not hear while it was not admitted, or while no call ran, reaches it here.
    answers.chains = selected + answers.chains;
    // The execution's rows are read once and looked up in memory: a state costs in its size, not its size
    // times the execution's.
    answers.rows = m_storage->getExecutionAnswers(own).components;
    return answers;
}

void ExecutionStateAnswers::store(StateAnswers answers, int own, int stateExecutionId)
{
    if (own == 0 || answers.chains.isEmpty())
        return;
    const QVector<ServerSelectedChainData> &chains = answers.chains;
    QList<AnsweredComponentData> &rows = answers.rows;
    QHash<QString, int> byUuid;
    QHash<ComponentIdItem, int> byPlace;
    for (int index = 0; index < rows.size(); ++index) {
        const AnsweredComponentData &row = rows.at(index);
        if (!row.uuid.isEmpty())
            byUuid.insert(row.uuid, index);
        byPlace.insert(ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, own), index);
    }
    const QList<AnsweredComponentData> stored = rows;
    QSet<int> changed;
    QList<int> offeredFor;
    struct Entry
    {
        int row;
        const ServerSelectedComponentData *component;
    };
    std::vector<Entry> entries;
    for (const ServerSelectedChainData &chain : chains) {
        // An entry of another execution is not the conference's to change.
        if (chain.executionId.value_or(0) != 0 && *chain.executionId != own
            && *chain.executionId != stateExecutionId) {
            qInfo() << "DataChannelMessageParser: state entries of execution" << *chain.executionId << "are dropped";
            continue;
        }
        for (const ServerSelectedQuestionData &question : chain.questions) {
            for (const ServerSelectedComponentData &component : question.components) {
                if (component.type.toComponentType().value() != ComponentType::ListSingleChoice)
                    continue;
                // The row an entry names: its uuid names it once a state wrote it; the engine's own form of the
                // entries carries none, and the first state finds it by its place.
                int found = component.uuid.isEmpty() ? -1 : byUuid.value(component.uuid, -1);
                if (found < 0)
                    found = byPlace.value(ComponentIdItem(component.id, chain.id, chain.position, question.id, own), -1);
                if (found < 0)
                    continue;
                entries.push_back({found, &component});
                offeredFor.append(rows.at(found).id);
            }
        }
    }
    m_values->cacheEntityValues(own, offeredFor);
    for (const Entry &entry : entries) {
        AnsweredComponentData &row = rows[entry.row];
        const ServerSelectedComponentData &component = *entry.component;
        if (row.componentType.value() != ComponentType::ListSingleChoice) {
            qWarning() << "DataChannelMessageParser: a single choice entry for component" << row.id
                       << "of another type is dropped";
            continue;
        }
        // An edit made here after the peer made its state wins, as it does over a received answer.
        if (AnswerPrecedence::ownStands(row.endTime, component.endTime, m_interactor->isInspectorAccount())) {
            qInfo() << "DataChannelMessageParser: a state entry older than the stored answer is dropped:" << row.id
                    << component.endTime << row.endTime;
            continue;
        }
        const SingleChoiceValue value = SingleChoiceValue::read(component.rawAnswer, m_values->offeredIds(own, row.id));
        if (value.isRefused()) {
            qWarning().noquote() << "DataChannelMessageParser: a state entry is dropped," << value.reason() << ":"
                                 << row.id << QJsonDocument(QJsonArray{component.rawAnswer}).toJson(QJsonDocument::Compact);
            continue;
        }
        row.listAnswer = value.kind() == SingleChoiceValue::Chosen ? QVector<QVariant>{value.value()} : QVector<QVariant>();
        // An entry without a uuid keeps the row's: the next answer of the peer names the row by it.
        if (!component.uuid.isEmpty())
            row.uuid = component.uuid;
        row.endTime = std::max(row.endTime, component.endTime);
        changed.insert(entry.row);
    }
    QList<AnsweredComponentData> written;
    QList<ComponentIdItem> keys;
    QList<AnsweredComponentData> before;
    for (int index = 0; index < rows.size(); ++index) {
        if (!changed.contains(index))
            continue;
        const AnsweredComponentData &was = stored.at(index);
        const AnsweredComponentData &now = rows.at(index);
        if (now.listAnswer == was.listAnswer && now.uuid == was.uuid && now.endTime == was.endTime)
            continue;
        written.append(now);
        if (now.listAnswer != was.listAnswer) {
            keys.append(answerKey(now));
            before.append(was);
        }
    }
    if (written.isEmpty())
        return;
    if (!m_storage->saveAnsweredComponents(written)) {
        // Nothing of the message was kept: the answers shown stay those storage holds.
        qWarning() << "The answers of the execution-state message were not stored";
        m_notStored();
        return;
    }
    if (!keys.isEmpty())
        m_showStored(keys, before);
}
