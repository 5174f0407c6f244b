#pragma once

#include "business/task_progress/chains/ConditionsOutcome.h"
#include "engine/state/TaskProgressState.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/params/ServerConditionalSettingData.h"
#include "model/structure/ComponentConditionData.h"

#include <boost/optional.hpp>

#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <QVariant>

#include <memory>

class Expression;
class LocalStorage;

/**
 * Evaluates the component conditions of the open execution against its answers and writes what they
 * decide (visibility, requirement, offered values, produced chains' looks) into the answered components.
 */
class ConditionsChecker
{
public:
    ConditionsChecker(LocalStorage *storage, int executionId, const QString &sExecutionId,
                      const QSharedPointer<TaskProgressState> &state);

    /** Applies the conditions; stores the component only when something changed. */
    ConditionsOutcome checkComponent(AnsweredComponentData &component,
                                     const QList<ComponentConditionData> &conditions);
    /** Checks and stores every stored component of one chain instance; nothing changed without an open execution. */
    ConditionsOutcome refreshChain(int chainId, int answeredPosition);
    /**
     * Checks every stored component of the open execution, whatever chain instance holds it (listed on the
     * page, hidden whole, or produced by a chain manager), again while a check changes a row, and stores the
     * rows it changed; nothing changed without an open execution.
     */
    ConditionsOutcome refreshExecution();
    bool checkAnsweredComponent(AnsweredComponentData &component, const QList<ComponentConditionData> &conditions);
    bool applyConditions(const QList<ComponentConditionData> &conditions, AnsweredComponentData &component);
    bool applyChainComparisons(const QList<ComponentConditionData> &conditions, AnsweredComponentData &component);
    /** Every id gets the colour of the last setting whose condition holds; false when none holds. */
    bool colourSettings(const QList<ServerConditionalSettingData> &settings, const QList<QVariant> &valueIds,
                        QMap<int, QString> &colours);

    /** The "chain_comparisons" member of the condition object, or the whole object without one. */
    static QVariant conditionExpression(const QString &condition);
    static QList<int> filterValueIds(const QString &setting);

private:
    /** A condition text parsed into a tree over the state, or why it could not be. */
    struct Parsed
    {
        /** The text holds no condition (a null "chain_comparisons"): it decides nothing. */
        bool isNull = false;
        std::shared_ptr<const Expression> tree;
        QString error;
    };
    /** What a condition decides, read from its type word once. */
    enum class Decides { Other, Visibility, Filter, Requirement };
    /** One of a component's own conditions, with its tree once it has been needed. */
    struct OwnCondition
    {
        const ComponentConditionData *data = nullptr;
        Decides decides = Decides::Other;
        std::shared_ptr<const Parsed> parsed;
    };
    using Conditions = QVector<OwnCondition>;

    /** The tree of a condition text, parsed once per checker; its answer leaves read the state when evaluated. */
    std::shared_ptr<const Parsed> parsedOf(const QString &condition);
    /** The condition's tree, found by its text only the first time: texts are long and hashing them is not free. */
    const Parsed &parsedOf(OwnCondition &condition);
    /** Unset, with a warning, when the condition cannot be parsed or evaluated. */
    boost::optional<bool> evaluate(const Parsed &parsed, int conditionId) const;
    boost::optional<bool> evaluate(const QJsonObject &condition, int conditionId) const;
    /** After the checker's own write of rows read at revisionBefore: the state's copies follow them. */
    void storedRows(const QList<AnsweredComponentData> &rows, quint64 revisionBefore);
    /** The component's own conditions of the list, grouped once for every list the checker is handed. */
    Conditions &ownConditions(const QList<ComponentConditionData> &conditions, int componentId);

    LocalStorage *m_storage;
    int m_executionId;
    QString m_sExecutionId;
    QSharedPointer<TaskProgressState> m_state;
    QHash<QString, std::shared_ptr<const Parsed>> m_parsed;
    /** The last list grouped; callers hand the same (shared) list for every component of a check. */
    QList<ComponentConditionData> m_groupedList;
    QHash<int, Conditions> m_grouped;
    Conditions m_noConditions;
};
