#pragma once

#include "engine/answers/Answer.h"
#include "model/content/answers/TrackPoint.h"
#include "model/content/produced/ProducedChainItem.h"
#include "storage/dao/ExecutionDao.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>

class ComponentItemFactory;
class DatabaseManager;

/**
 * Writes what an inspector answers: a typed answer into its stored row, the rows of answered
 * chains, the produced chains of a chain manager and the points of a written track.
 */
class AnswerWriter
{
public:
    /** items reads back the chain manager whose produced chains change. */
    AnswerWriter(DatabaseManager *database, ComponentItemFactory *items);

    /**
     * Stored answers survive: only rows not yet stored are added. Chains, questions and components are
     * one write, kept whole or not at all; false when nothing was kept.
     */
    [[nodiscard]] bool saveAnsweredChain(const QList<AnsweredChainData> &chains, const QList<AnsweredQuestionData> &questions,
                           const QList<AnsweredComponentData> &components);
    /** The same one write, replacing the stored rows of the same keys. */
    [[nodiscard]] bool replaceAnsweredChain(const QList<AnsweredChainData> &chains, const QList<AnsweredQuestionData> &questions,
                              const QList<AnsweredComponentData> &components);
    /** Warns and writes nothing when the key has no stored row; false when nothing was written. */
    [[nodiscard]] bool saveAnswer(const ComponentIdItem &key, const QSharedPointer<Answer> &answer);
    /**
     * The answered position of the new chain instance, stored with the manager's answer in one write;
     * -1 when the key holds no chain manager or nothing was stored.
     */
    [[nodiscard]] int addProducedChain(const ComponentIdItem &key, int chainId);
    [[nodiscard]] bool removeProducedChain(const ComponentIdItem &key, const ProducedChainItem &chain);
    /** Points of fewer than three numbers are skipped; false when the writer failed. */
    [[nodiscard]] bool saveAnsweredTrackPoints(const ComponentIdItem &key, const QList<QList<double>> &coordinates, float speed);
    /** Recorded fixes of the key, each with its own time, in the given order; all or none. */
    [[nodiscard]] bool saveRecordedTrackPoints(const ComponentIdItem &key, const QList<TrackPoint> &points);

private:
    /** An answer this writer stamped ahead of the clock, as it stored it. */
    struct AheadStamp
    {
        qint64 endTime = 0;
        QVector<QVariant> listAnswer;
        QString stringAnswer;
    };

    ExecutionDao *executionDao() const;
    /** The end time of an edit that replaces the stored row, by the clock of now in seconds. */
    qint64 replacingEndTime(const ComponentIdItem &key, const AnsweredComponentData &replaced, qint64 now) const;

    DatabaseManager *m_database;
    ComponentItemFactory *m_items;
    /** By answer key: the stamps given past the clock, so that a run of edits does not push them further. */
    QHash<ComponentIdItem, AheadStamp> m_aheadStamps;
};
