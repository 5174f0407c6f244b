/*
 * Declares the access point for data selected or supplied per execution, with one save method and
 * one or two lookups for each kind of record. The class has no fields, so its instances share
 * their state only through the database. A caller that refreshes the selections deletes the old
 * ones first and then saves the new chains, questions and components.
 */
#pragma once

#include "model/content/PrefilledComponentData.h"
#include "model/content/ReadOnlyAnswerData.h"
#include "model/content/SelectedChainData.h"
#include "model/content/SelectedComponentData.h"
#include "model/content/SelectedQuestionData.h"
#include "model/content/UpdatedFieldsData.h"
#include "model/kinds/ComponentPermission.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * What the server selected for an execution (chains, questions, components), its read-only answers,
 * its prefilled components and its updated fields.
 */
class ExecutionSelectionTables
{
public:
    /* Like the other saves, it reports failure only through its result, which the compiler warns
       about if it is ignored. */
    [[nodiscard]] bool saveSelectedChains(const QList<SelectedChainData> &chains, bool replace);
    [[nodiscard]] bool saveSelectedQuestions(const QList<SelectedQuestionData> &questions, bool replace);
    [[nodiscard]] bool saveSelectedComponents(const QList<SelectedComponentData> &components, bool replace);
    /* These answers, the prefilled components and the updated fields are not removed by
       deleteSelections, so replacing them depends on the save call. */
    [[nodiscard]] bool saveReadOnlyAnswers(const QList<ReadOnlyAnswerData> &answers, bool replace);
    [[nodiscard]] bool savePrefilledComponents(const QList<PrefilledComponentData> &components, bool replace);
    [[nodiscard]] bool saveUpdatedFields(const UpdatedFieldsData &fields, bool replace);
    /** The chains, questions and components the server selected for the execution, before a newer copy of them. */
    [[nodiscard]] bool deleteSelections(int executionId);

    /* Lookups by execution alone do not filter on sExecutionId. The AndSId variants require both
       keys to match. */
    QList<SelectedChainData> getSelectedChainsByExecution(int executionId) const;
    /** Sorted by position. */
    QList<SelectedChainData> getSelectedChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    /* No order is promised here; sort by position if the order matters. */
    QList<SelectedQuestionData> getSelectedQuestionsByExecution(int executionId) const;
    QList<SelectedQuestionData> getSelectedQuestionsByExecutionAndSId(int executionId,
                                                                      const QString &sExecutionId) const;
    QList<SelectedComponentData> getSelectedComponentsByExecution(int executionId) const;
    QList<SelectedComponentData> getSelectedComponentsByExecutionAndSId(int executionId,
                                                                        const QString &sExecutionId) const;
    QList<ReadOnlyAnswerData> getReadOnlyAnswersByExecution(int executionId) const;
    QList<ReadOnlyAnswerData> getReadOnlyAnswersByExecutionAndSId(int executionId,
                                                                  const QString &sExecutionId) const;
    QList<PrefilledComponentData> getPrefilledComponentsByExecution(int executionId) const;
    QList<PrefilledComponentData> getPrefilledComponentsByExecutionAndSId(int executionId,
                                                                          const QString &sExecutionId) const;
    /* Updated fields have no lookup by execution id alone, so both keys are needed. */
    QList<UpdatedFieldsData> getUpdatedFieldsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
};
