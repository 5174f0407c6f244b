#pragma once

#include "engine/answers/Answer.h"
#include "model/content/answers/TrackPoint.h"
#include "model/content/produced/ProducedChainItem.h"
#include "storage/dao/ExecutionDao.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>

class ChainManagerAnswer;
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
     * The answered position of the new chain instance, stored with the manager's answer in one write: the place after
     * the manager's instances, which stand at 1..n (see newInstancePlace); -1 when the key holds no chain manager or
     * nothing was stored.
     */
    [[nodiscard]] int addProducedChain(const ComponentIdItem &key, int chainId);
    /**
     * Takes the chain out of the manager's answer and removes, in the same write, what hangs on it and on the
     * chains produced inside it: the answers, their track and polygon points, the sign requests of their
     * documents, the file rows no other answer names, and their chain, question and selection rows. The
     * manager's instances after it move down a place with all that is keyed by it (closeUpInstances), so that they
     * stay at 1..n. releasedFiles gets the files no row names any more, for the caller to delete once the write is
     * kept. False, with nothing changed, when anything was refused.
     */
    [[nodiscard]] bool removeProducedChain(const ComponentIdItem &key, const ProducedChainItem &chain,
                                           QStringList *releasedFiles = nullptr);
    /**
     * The file rows the execution's answers name whose files the server holds: what a copy of the server's, stored
     * over these answers, may no longer name. A file the server does not hold is the only copy of the inspector's
     * work, and is never among them.
     */
    QList<int> serverFilesNamed(int executionId) const;
    /**
     * Deletes, in one write, the file rows among ids that no answer of the execution names; releasedFiles gets (after
     * what it held) their files no row names any more, for the caller to delete once the write is kept. False, with
     * nothing changed, when refused.
     */
    [[nodiscard]] bool removeUnnamedFileRows(int executionId, const QList<int> &ids, QStringList *releasedFiles);
    /**
     * Removes every answer of the execution with what hangs on it (track points, the sign requests of its
     * documents), in one write; the file rows stay for the caller. False, with nothing changed, when refused.
     */
    [[nodiscard]] bool removeExecutionAnswers(int executionId);
    /** Points of fewer than three numbers are skipped; false when the writer failed. */
    [[nodiscard]] bool saveAnsweredTrackPoints(const ComponentIdItem &key, const QList<QList<double>> &coordinates, float speed);
    /** Recorded fixes of the key, each with its own time, in the given order; all or none. */
    [[nodiscard]] bool saveRecordedTrackPoints(const ComponentIdItem &key, const QList<TrackPoint> &points);

private:
    /**
     * Where the manager's new instance of the chain goes: with its instances at 1..n, n + 1 when no other instance
     * holds it; else the place after every other of the execution. Unset when storage could not be read.
     */
    boost::optional<int> newInstancePlace(const ComponentIdItem &key, const ChainManagerAnswer &answer, int chainId) const;
    /**
     * Moves the manager's instances down to the places 1..n in their order, each with everything keyed by its place,
     * and gives the answer's items their new places; false when a move was refused.
     */
    [[nodiscard]] bool closeUpInstances(const ComponentIdItem &key, ChainManagerAnswer &answer);
    /** The file rows an answer of a file kind names. */
    static QSet<int> attachmentIdsOf(const AnsweredComponentData &row);
    /** Removes one chain instance and those produced inside it; collects the file rows they named. */
    [[nodiscard]] bool removeChainInstance(int executionId, const QString &sExecutionId, int chainId, int position,
                                           int depth, QSet<QPair<int, int>> *removed, QList<int> *namedFiles);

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
