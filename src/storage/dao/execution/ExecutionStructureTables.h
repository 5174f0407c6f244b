/*
 * Declares the reads and writes of an execution's structure, from stages and chains down to
 * component conditions. Each save method takes a whole list and a replace flag, while the getters
 * select by different combinations of execution, stage, chain, question and component ids. Some
 * getters take the string sExecutionId beside the numeric executionId or in its place, so a caller
 * chooses by the ids it has. The class declares no data members, so an object carries nothing from
 * one call to the next.
 */
#pragma once

#include "model/content/StageData.h"
#include "model/kinds/ComponentPermission.h"
#include "model/structure/ChainData.h"
#include "model/structure/ChainToChainData.h"
#include "model/structure/ComponentConditionData.h"
#include "model/structure/ComponentData.h"
#include "model/structure/QuestionData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The structure of an execution: its stages, chains, links between chains, questions, components and
 * the conditions of its components.
 */
class ExecutionStructureTables
{
public:
    /* The save methods report failure through their result, and [[nodiscard]] makes the compiler
       warn when it is ignored. Each one takes a single kind of row, so storing a full structure
       needs several calls, each with its own result to check. */
    [[nodiscard]] bool saveStages(const QList<StageData> &stages, bool replace);
    [[nodiscard]] bool saveChains(const QList<ChainData> &chains, bool replace);
    [[nodiscard]] bool saveChainToChains(const QList<ChainToChainData> &links, bool replace);
    [[nodiscard]] bool saveQuestions(const QList<QuestionData> &questions, bool replace);
    [[nodiscard]] bool saveComponents(const QList<ComponentData> &components, bool replace);
    [[nodiscard]] bool saveComponentConditions(const QList<ComponentConditionData> &conditions, bool replace);
    /**
     * Deletes the execution's chains, questions, components, their parameters and conditions and the chains' links:
     * content written over them then holds only what it brings.
     */
    [[nodiscard]] bool deleteStructure(int executionId);

    /* Neither this nor getChainsByStage takes an execution id: a caller that needs the chains of
       one given execution has to use a getter with executionId. */
    QList<ChainData> getChainsByIdAndStage(int chainId, int stageId) const;
    QList<ChainData> getChainsByStage(int stageId) const;
    /** The name of the stage the execution's header names; empty without one. */
    QString stageNameOfExecution(int executionId) const;
    QList<ChainData> getChainsByExecution(int executionId) const;
    QList<ChainData> getChainsByExecutionAndId(int executionId, int chainId) const;
    QList<ChainData> getChainsAtPositions(int executionId, int chainId, const QList<int> &positions) const;
    QList<ChainData> getChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<ChainToChainData> getChainToChainsByCurrentChain(int chainId) const;
    QList<ChainToChainData> getChainToChainsByExecution(int executionId) const;
    QList<ChainToChainData> getChainToChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<QuestionData> getQuestionsByExecution(int executionId) const;
    QList<QuestionData> getQuestionsByChain(int executionId, int chainId) const;
    /* Needs no numeric executionId, unlike the other question getters. */
    QList<QuestionData> getQuestionsBySIdAndChain(const QString &sExecutionId, int chainId) const;
    QList<QuestionData> getQuestionsByExecutionAndSId(int executionId, const QString &sExecutionId) const;

    QList<ComponentData> getComponentsByChain(int chainId) const;
    QList<ComponentData> getComponentsByExecution(int executionId) const;
    QList<ComponentData> getComponentsByExecutionAndChain(int executionId, int chainId) const;
    QList<ComponentData> getComponentsByExecutionChainAndId(int executionId, int chainId, int componentId) const;
    QList<ComponentData> getComponentsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    /** True with the stored position (NULL reads 0) when the component is stored; else output is untouched. */
    bool getNotificationLabelPosition(int executionId, int chainId, int componentId, int &position) const;
    /* The result is a map, so it has one entry per key and iterates in ascending key order:
       neither the order nor the repeats of componentIds survive in it. */
    QMap<int, ComponentPermission> getComponentPermissions(int executionId, int chainId, int questionId,
                                                           const QList<int> &componentIds) const;
    QMap<int, ComponentPermission> getComponentPermissionsBySId(const QString &sExecutionId, int chainId,
                                                                int questionId, const QList<int> &componentIds) const;

    QList<ComponentConditionData> getComponentConditionsByExecution(int executionId) const;
    QList<ComponentConditionData> getComponentConditionsByExecutionAndSId(int executionId,
                                                                          const QString &sExecutionId) const;
};
