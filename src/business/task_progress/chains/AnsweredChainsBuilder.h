#pragma once

#include "business/task_progress/chains/ConditionsChecker.h"
#include "engine/state/TaskProgressState.h"
#include "model/content/ComponentParamsData.h"
#include "model/content/VaskComponentParamsData.h"
#include "model/content/answers/AnsweredExecutionData.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/ComponentIdItem.h"
#include "model/reply/progress/ServerSelectedChainData.h"
#include "model/structure/ChainData.h"
#include "model/structure/ChainToChainData.h"
#include "model/structure/ComponentData.h"
#include "model/structure/QuestionData.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class LocalStorage;
class TaskStateManager;

/**
 * Makes the answered structure of an execution out of its content: the first chain, then every chain
 * reached through a link whose condition holds, each at its answered position, with what every component's
 * answer starts from (a stored answer, a prefilled or read-only value, a checked entity value, the server's
 * selected answers, or nothing). It also writes the server's values into answers, reading the chains a
 * chain manager produced straight into storage. The build itself writes nothing but those produced chains
 * and the files and track points of server values; storing the result is the caller's.
 */
class AnsweredChainsBuilder
{
public:
    /** Chain walks and nested chain managers deeper than this are an error of the content. */
    static constexpr int MaxDepth = 64;

    AnsweredChainsBuilder(LocalStorage *storage, TaskStateManager *taskStateManager,
                          const QSharedPointer<TaskProgressState> &state);

    AnsweredExecutionData build(int executionId, const ReserveData &reserve, const AnsweredExecutionData &stored);
    AnsweredExecutionData buildVask(int executionId, const VaskReserveData &reserve,
                                    const AnsweredExecutionData &stored);
    /** Builds again over the content already in the state. */
    AnsweredExecutionData rebuild(const AnsweredExecutionData &stored);

    /** A new answer of the component at the answered position, without any value but its produced chain. */
    AnsweredComponentData generateAnsweredComponent(const ComponentData &component, int answeredPosition,
                                                    const QList<ComponentParamsData> &params) const;
    AnsweredComponentData generateAnsweredComponent(const ComponentData &component, int answeredPosition,
                                                    const QList<VaskComponentParamsData> &params) const;

    /**
     * The answers of the server's selected components, in their order, filled with the selected values. A
     * component already stored at its place is taken as stored; one the content lacks is left out.
     */
    QList<AnsweredComponentData> answersOfSelectedComponents(const QList<SelectedComponentData> &selected,
                                                             const QList<ComponentData> &components);

    /** Writes a value the server sent into the answer, by the answer's kind. */
    void applyServerValue(AnsweredComponentData &answer, const QJsonValue &value);

    /**
     * Whether the chains that chain managers produced, read from server values since the last build (or
     * since the last call of startWrites), were all stored.
     */
    bool writesStored() const { return m_writesStored; }
    /** Starts counting anew what writesStored tells, and the places read, for values applied outside a build. */
    void startWrites()
    {
        m_writesStored = true;
        m_readPlaces.clear();
        m_placesGiven.clear();
    }

    /** Stores the chain instances a chain manager produced, with their questions and answers. */
    void readProducedChains(const QVector<ServerSelectedChainData> &entries, int executionId,
                            const QList<ComponentData> &components, QList<ChainData> &chains,
                            const QList<ComponentParamsData> &params, const QString &sExecutionId);

    /** Colours the choice's produced chain by the colour settings of the choice's parameters. */
    void applySubChainColours(AnsweredComponentData &answer, const QList<ComponentParamsData> &params,
                              QList<ChainData> &chains);

    /** One attachment per (server id, url): the stored one of that server id, else a new one inserted. */
    [[nodiscard]] QList<AttachmentItem> addServerAttachments(const ComponentIdItem &key, const ComponentType &kind,
                                                             const QList<QPair<int, QString>> &serverFiles);

    TaskStateManager *taskStateManager() const { return m_taskStateManager; }

private:
    // The lists of whichever content is open: both kinds of content are walked alike.
    struct Content
    {
        const QList<ChainData> *chains;
        const QList<ChainToChainData> *links;
        const QList<QuestionData> *questions;
        const QList<ComponentData> *components;
        const QList<SelectedChainData> *selectedChains;
        const QList<SelectedQuestionData> *selectedQuestions;
        const QList<SelectedComponentData> *selectedComponents;
        const QList<PrefilledComponentData> *prefilledComponents;
        const QList<ReadOnlyAnswerData> *readOnlyAnswers;
        const QList<ComponentConditionData> *conditions;
        QList<EntityValueData> entityValues;
        bool vask;
    };

    Content content() const;
    AnsweredComponentData answerOf(const ComponentData &component, int answeredPosition,
                                   const ComponentParamsData *params) const;
    const ComponentParamsData *paramsOf(const ComponentData &component) const;
    const ComponentParamsData *paramsOf(const SelectedComponentData &component) const;
    /** The stored row of the component at exactly this chain instance. */
    boost::optional<AnsweredComponentData> storedRow(int componentId, int chainId, int answeredPosition,
                                                     int executionId) const;
    int startPosition(const Content &content, const ChainData &first);

    void walkChain(const Content &content, int chainId, int answeredPosition);
    bool isLinkOpen(const ChainToChainData &link, int answeredPosition);
    void answerChain(const Content &content, const ChainData &chain, int answeredPosition,
                     const QList<QuestionData> &questions, const QList<ComponentData> &components);
    bool answerSelectedChainInstance(const Content &content, const ChainData &chain, int answeredPosition,
                                     const QList<QuestionData> &questions, const QList<ComponentData> &components);
    void applyStartValue(const Content &content, AnsweredComponentData &answer);

    void applyChoiceValue(AnsweredComponentData &answer, const QJsonValue &value) const;
    void applyNumericValue(AnsweredComponentData &answer, const QJsonValue &value) const;
    void applyTrackValue(AnsweredComponentData &answer, const QJsonValue &value);
    void applyAttachmentValue(AnsweredComponentData &answer, const QJsonValue &value);
    void applyChainManagerValue(AnsweredComponentData &answer, const QJsonValue &value);
    /**
     * The manager's instances at places of their own: one the server gives at a place another manager's instance of
     * the chain already took in this build goes after the chain's highest place taken, in the order given. The same
     * manager read again in the build gets the places it got first.
     */
    QVector<ServerSelectedChainData> placedApart(QVector<ServerSelectedChainData> entries,
                                                 const AnsweredComponentData &manager);

    LocalStorage *m_storage;
    TaskStateManager *m_taskStateManager;
    QSharedPointer<TaskProgressState> m_state;
    ConditionsChecker m_conditionsChecker;
    // Decides, over the state being built, whether the answers a build makes are shown.
    ConditionsChecker m_visibilityChecker;
    // The chains being walked, outermost first: a link back to one of them would walk for ever.
    QList<int> m_walkPath;
    // The places of the chain instances read from chain-manager values in this build, by submission and chain.
    QHash<QPair<QString, int>, QSet<int>> m_readPlaces;
    // The places each manager's instances were read at in this build, in the order of its value.
    QHash<ComponentIdItem, QVector<int>> m_placesGiven;
    // How many chain-manager values are being read inside one another.
    int m_producedDepth = 0;
    // False once a write of produced chains failed since the last build or startWrites.
    bool m_writesStored = true;
    // What the chain-manager values being read produced, stored once the outermost is read.
    struct ProducedChains
    {
        QList<SelectedChainData> selectedChains;
        AnsweredExecutionData answers;
    } m_producedChains;
};
