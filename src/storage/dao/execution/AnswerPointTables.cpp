/*
 * Stores and reads the track points and geo points of an answer, both found by execution, chain,
 * answered position and component. Track points are saved and deleted by separate calls, while
 * saving geo points replaces the whole set of one answer in a transaction. The reads and deletes
 * of both tables share one condition, so they address the same rows.
 */
#include "AnswerPointTables.h"

#include "common/constants/DatabaseNames.h"
#include "storage/dao/AnswerRows.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

using namespace AnswerRows;

// No log text is set here because getAnsweredTrackPoints() passes its own, which names the
// execution.
const TableReader<AnsweredTrackPointData> trackPoints{DatabaseNames::answeredTrackPointTable, QString(),
                                                      trackPointFromRow};
const TableReader<AnsweredGeoPointData> geoPoints{QStringLiteral("answeredgeopointdata"),
                                                  QStringLiteral("Reading AnsweredGeoPointData from local DB"),
                                                  geoPointFromRow};

// The placeholders are filled by pointKeyBinds(), so a change to the names here has to be made
// there as well. The question id is not part of the condition.
const QString pointsOfAnswer = QStringLiteral(
    "executionId=:executionId AND chainId=:chainId AND answeredPosition=:answeredPosition  AND componentId=:componentId");

} // namespace

// Issues no delete of its own, unlike saveAnsweredGeoPoints(); replace is handed on to the insert.
bool AnswerPointTables::saveAnsweredTrackPoints(const QList<AnsweredTrackPointData> &points, bool replace)
{
    return insertRecords(ExecutionTableStatements::answeredtrackpointdata, replace, trackPoints.table, points,
                         trackPointRow, QStringLiteral("Inserting AnsweredTrackPointData"));
}

QList<AnsweredTrackPointData> AnswerPointTables::getAnsweredTrackPoints(int executionId, int chainId, int answeredPosition,
                                                                        int componentId) const
{
    return trackPoints.where(pointsOfAnswer, pointKeyBinds(executionId, chainId, answeredPosition, componentId),
                             QStringLiteral("Reading AnsweredTrackPointData from local DB with executionId: %1")
                                 .arg(executionId));
}

bool AnswerPointTables::deleteAnsweredTrackPoints(int executionId, int chainId, int answeredPosition, int componentId)
{
    return change(QStringLiteral("DELETE FROM ") + trackPoints.table + QStringLiteral(" WHERE ") + pointsOfAnswer,
        pointKeyBinds(executionId, chainId, answeredPosition, componentId),
        QStringLiteral("Deleting %1 with: executionId = %2, chainId = %3, answeredPosition = %4, componentId = %5")
            .arg(trackPoints.table)
            .arg(executionId)
            .arg(chainId)
            .arg(answeredPosition)
            .arg(componentId),
        QStringLiteral("DELETE ERROR:"));
}

// Makes the given points the whole stored set of the answer. An empty list passes the loop without
// an insert, so the old points are deleted and the answer is left with none.
bool AnswerPointTables::saveAnsweredGeoPoints(const ComponentIdItem &key, const QList<AnsweredGeoPointData> &points)
{
    // Opened before the delete, so that the delete and the inserts are kept or taken back
    // together.
    SqlTransaction transaction;
    QSqlQuery create;
    create.exec(ExecutionTableStatements::answeredgeopointdata);
    bool ok = run(QStringLiteral("DELETE FROM ") + geoPoints.table + QStringLiteral(" WHERE ") + pointsOfAnswer,
                  pointKeyBinds(key.executionId, key.chainId, key.answeredPosition, key.componentId),
                  QStringLiteral("Deleting AnsweredGeoPointData"), QStringLiteral("DELETE ERROR:"));
    // Checking ok in the condition skips the inserts after a failed delete and stops at the first
    // insert that fails.
    for (int index = 0; ok && index < points.size(); ++index) {
        // Works on a copy whose ids are overwritten from key, so whatever ids the caller's points
        // carry, the rows land under the same condition the delete used.
        AnsweredGeoPointData point = points.at(index);
        point.executionId = key.executionId;
        point.chainId = key.chainId;
        point.answeredPosition = key.answeredPosition;
        point.questionId = key.questionId;
        point.componentId = key.componentId;
        const QVariantMap row = geoPointRow(point, key.sExecutionId);
        // The column list comes from the row's own keys, so the names in the statement and the
        // bound values cannot drift apart.
        ok = run(insertStatement(false, geoPoints.table, row.keys()), row, QStringLiteral("Inserting AnsweredGeoPointData"),
                 QStringLiteral("INSERT INTO ERROR:"));
    }
    // A half-written set would be a different polygon: keep the old one instead.
    if (!ok) {
        transaction.rollback();
        return false;
    }
    return transaction.commit();
}

QList<AnsweredGeoPointData> AnswerPointTables::getAnsweredGeoPoints(int executionId, int chainId, int answeredPosition,
                                                                    int componentId) const
{
    return geoPoints.where(pointsOfAnswer, pointKeyBinds(executionId, chainId, answeredPosition, componentId));
}
