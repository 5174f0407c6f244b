#pragma once

#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredQuestionData.h"
#include "model/content/answers/SelectedComponentAnswerData.h"

#include <boost/optional.hpp>

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

/**
 * The answered copies of an execution's chains, questions and components.
 */
class ExecutionAnswerTables
{
public:
    [[nodiscard]] bool saveAnsweredChains(const QList<AnsweredChainData> &chains, bool replace);
    [[nodiscard]] bool saveAnsweredQuestions(const QList<AnsweredQuestionData> &questions, bool replace);
    /** Makes the table when it is missing; sign requests refer to it. */
    [[nodiscard]] bool createAnsweredComponentTable();
    /** verb is "INSERT", "INSERT OR REPLACE" or "INSERT OR IGNORE". */
    [[nodiscard]] bool saveAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb);
    /** Rows whose answer key is stored already stay as they are. */
    [[nodiscard]] bool saveNewAnsweredComponents(const QList<AnsweredComponentData> &components);
    /** A stored row is overwritten only by a record that carries an answer. */
    [[nodiscard]] bool mergeAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb);

    [[nodiscard]] bool updateAnsweredChainColor(int chainId, int answeredPosition, int executionId, const QString &color);
    [[nodiscard]] bool updateListAnswerByUuid(qint64 value, qint64 endTime, const QByteArray &uuid);
    /** Sets the single-choice answers that arrived; other kinds of element are left alone. */
    /** False, with none of the answers kept, when one could not be written. */
    [[nodiscard]] bool updateListAnswers(const QVector<SelectedComponentAnswerData> &answers);
    [[nodiscard]] bool updateListAnswersBySId(const QVector<SelectedComponentAnswerData> &answers, const QString &sExecutionId);
    /** The components of one answered chain copy, with their polygon points; nothing when a row is still referred to. */
    [[nodiscard]] bool deleteAnsweredComponents(int executionId, const QString &sExecutionId, int chainId, int answeredPosition);
    /**
     * Every answered chain, question and component of the execution with their track and polygon points, so that
     * the next build starts from the server's copy; a component a signing refers to stays with its points.
     */
    [[nodiscard]] bool deleteExecutionAnswers(int executionId);

    /** A set 0 for an execution without answered chains; unset when the query fails. */
    boost::optional<int> getMaxAnsweredPosition(int executionId) const;
    bool getStringAnswer(QString &answer, int executionId, int chainId, int answeredPosition, int questionId,
                         int componentId) const;
    boost::optional<AnsweredComponentData> getAnsweredComponentByUuid(const QString &uuid) const;
    AnsweredQuestionData getAnsweredQuestion(int executionId, int chainId, int answeredPosition,
                                             int questionId) const;

    QList<AnsweredChainData> getAnsweredChainsByExecution(int executionId) const;
    QList<AnsweredChainData> getAnsweredChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const;
    QList<AnsweredChainData> getAnsweredChainsByExecutionAndId(int executionId, int chainId) const;
    /** Ordered by answered position. */
    QList<AnsweredChainData> getAnsweredChainsAtPositions(int executionId, int chainId,
                                                          const QList<int> &answeredPositions) const;
    QList<AnsweredQuestionData> getAnsweredQuestionsAtPositions(int executionId, int chainId,
                                                                const QList<int> &answeredPositions) const;
    QList<AnsweredQuestionData> getAnsweredQuestionsByExecution(int executionId) const;
    QList<AnsweredQuestionData> getAnsweredQuestionsByExecutionAndSId(int executionId,
                                                                      const QString &sExecutionId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByAnsweredChain(int executionId, int chainId,
                                                                      int answeredPosition) const;
    QList<AnsweredComponentData> getAnsweredComponentsBySIdAndAnsweredChain(const QString &sExecutionId, int chainId,
                                                                            int answeredPosition) const;
    QList<AnsweredComponentData> getAnsweredComponentsByQuestion(int executionId, int chainId, int answeredPosition,
                                                                 int questionId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByQuestionAndId(int executionId, int chainId,
                                                                      int answeredPosition, int questionId,
                                                                      int componentId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByAnsweredChainAndId(int executionId, int chainId,
                                                                           int answeredPosition,
                                                                           int componentId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByExecutionAndChain(int executionId, int chainId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByExecution(int executionId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByExecutionAndSId(int executionId,
                                                                        const QString &sExecutionId) const;
    QList<AnsweredComponentData> getAnsweredComponentsByExecutionAndId(int executionId, int componentId) const;
    QList<AnsweredComponentData> getAnsweredComponentsBySIdAndId(const QString &sExecutionId, int componentId) const;
};
