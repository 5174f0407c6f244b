/*
 * Reads and writes the answered chains, questions and components of an execution in a local SQL
 * database. Three table readers pair a table with its warning text and row converter, and most of
 * the queries below give them only a condition and its bound values. Component inserts share one
 * statement builder and differ in the verb and the conflict clause; single-choice updates share
 * one loop. Updates over a list of answers and both deletes run inside a transaction that is
 * committed last, so a step that fails leaves nothing half done. A row is addressed by
 * executionId, chainId and answeredPosition together, because one chain can be answered several
 * times in an execution.
 */
#include "ExecutionAnswerTables.h"

#include "common/constants/DatabaseNames.h"
#include "common/utils/JsonUtils.h"
#include "storage/dao/AnswerRows.h"
#include "storage/dao/JsonTextColumns.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"
#include "storage/database/KeptShownValues.h"
#include "storage/database/MigrationManager.h"
#include "storage/database/Migration_NewerServerCopies.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

using namespace AnswerRows;

// Stands before the readers because objects in one source file are built in the order they are
// written: answeredComponents takes this text when it is built. getStringAnswer warns with it too,
// as it queries the same table without the reader.
const QString readingAnsweredComponent = QStringLiteral("Reading AnsweredComponentData from local DB");

// A reader holds the table name, the text for a failed read and the function that turns a row into
// a record. The save methods take the table name from here too, so reading and writing cannot
// drift apart.
const TableReader<AnsweredChainData> answeredChains{
    QStringLiteral("answeredchaindata"), QStringLiteral("Reading AnsweredChainData from local DB"), answeredChainFromRow};
const TableReader<AnsweredQuestionData> answeredQuestions{QStringLiteral("answeredquestiondata"),
                                                          QStringLiteral("Reading AnsweredQuestionData from local DB"),
                                                          answeredQuestionFromRow};
const TableReader<AnsweredComponentData> answeredComponents{QStringLiteral("answeredcomponentdata"),
                                                            readingAnsweredComponent, answeredComponentFromRow};

// Compared with the type name of each incoming answer; an answer of another type is passed over.
const QString singleChoiceTypeName = QStringLiteral("LIST_SINGLE_CHOICE");

// Reads by execution alone (or with a component id) list the rows in the table's own order, as they always
// did: the unary plus keeps the index by question out of them, which would list the rows by chain and question.
const QString ofExecution = QStringLiteral("+executionId=:executionId");

// The columns of an answered component row in the order its map lists them.
const QStringList &answeredComponentRowColumns()
{
    // An empty record is converted just for its column names; its values are dropped. The list is
    // built once, on the first call, so answeredComponentRow has to give the same keys for every
    // record, whatever the record holds.
    static const QStringList columns = answeredComponentRow(AnsweredComponentData()).keys();
    return columns;
}

// verb + " INTO answeredcomponentdata (...) VALUES (?, ...)" + tail: every row binds its values by position.
QString answeredComponentInsert(const QString &verb, const QString &tail)
{
    // Names and marks grow in the same loop, so the n-th mark belongs to the n-th column.
    QStringList names;
    QStringList marks;
    for (const QString &column : answeredComponentRowColumns()) {
        // The backticks let a column carry a name that SQL would otherwise read as a keyword.
        names.append(QLatin1Char('`') + column + QLatin1Char('`'));
        marks.append(QStringLiteral("?"));
    }
    // With columns a and b, the verb "INSERT OR IGNORE" and no tail, this gives INSERT OR IGNORE
    // INTO answeredcomponentdata (`a`, `b`) VALUES (?, ?). Verb and tail go into the SQL as they
    // are, so they have to be fixed texts of the program and not data.
    return verb + QStringLiteral(" INTO answeredcomponentdata (") + names.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')') + tail;
}

// The common end of the three ways to store components: the verb and the tail decide what happens
// when a row with the same key is there already.
bool insertAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb,
                              const QString &tail)
{
    // The column list passed here is the one the statement was built from; with another list or
    // order the values would land in the wrong columns. The callback converts the record at an
    // index when it is asked for, so no second list of rows has to be built first.
    return insertRowsByPosition(ExecutionTableStatements::answeredcomponentdata, answeredComponentInsert(verb, tail),
                                answeredComponentRowColumns(), components.size(),
                                [&](int index) { return answeredComponentRow(components.at(index)); },
                                QStringLiteral("Inserting answeredcomponentdata"));
}

// Only single choices arrive as a value to set; the rows of other kinds keep their answers.
bool applySingleChoiceAnswers(const QVector<SelectedComponentAnswerData> &answers, const QString &statement,
                              const QVariantMap &extraBinds)
{
    // The answers of one message are kept whole or not at all.
    SqlTransaction transaction;
    for (const SelectedComponentAnswerData &answer : answers) {
        // Skipping is not a failure: a list without a single choice changes no row, and the result
        // is then that of the commit.
        if (answer.componentType.toTypeName() != singleChoiceTypeName)
            continue;
        bool isNumber = false;
        // A value of "12" is written as an array holding 12. One that is no number, such as "abc",
        // is written as an empty array, which replaces the stored choice with no choice.
        const int value = answer.value.toInt(&isNumber);
        // Every answer starts from a fresh copy of the extra values, so a statement with
        // placeholders beyond the common ones finds them bound for each row.
        QVariantMap row = extraBinds;
        row.insert(QStringLiteral("listAnswer"), jsonArrayToText(isNumber ? QJsonArray{value} : QJsonArray()));
        row.insert(QStringLiteral("uuid"), answer.uuid);
        // From here on the values pick the row, while listAnswer and uuid are what gets written.
        // The selected chain, position and question of the answer are matched with the chainId,
        // answeredPosition and questionId columns.
        row.insert(QStringLiteral("id"), answer.id);
        row.insert(QStringLiteral("chainId"), answer.selectedChainId);
        row.insert(QStringLiteral("answeredPosition"), answer.selectedPosition);
        row.insert(QStringLiteral("questionId"), answer.selectedQuestionId);
        row.insert(QStringLiteral("executionId"), answer.executionId);
        // Returning here skips the commit, so the answers already written in this loop are given
        // up together with the one that failed.
        if (!run(statement, row, QStringLiteral("Update answeredcomponentdata"), QStringLiteral("UPDATE:")))
            return false;
    }
    return transaction.commit();
}

} // namespace

bool ExecutionAnswerTables::saveAnsweredChains(const QList<AnsweredChainData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::answeredchaindata, replace, answeredChains.table, rows,
                         answeredChainRow, QStringLiteral("Inserting answeredchaindata"));
}

bool ExecutionAnswerTables::saveAnsweredQuestions(const QList<AnsweredQuestionData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::answeredquestiondata, replace, answeredQuestions.table, rows,
                         answeredQuestionRow, QStringLiteral("Inserting answeredquestiondata"));
}

// Runs the table statement on the default database connection, which has to be open by then. A
// failure is told only by the result; no warning is written here.
bool ExecutionAnswerTables::createAnsweredComponentTable()
{
    QSqlQuery query;
    return query.exec(ExecutionTableStatements::answeredcomponentdata);
}

// With no conflict clause the verb alone settles a duplicate key: "INSERT" fails on it, "INSERT OR
// REPLACE" removes the old row and writes the new one, "INSERT OR IGNORE" skips the new one.
bool ExecutionAnswerTables::saveAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb)
{
    return insertAnsweredComponents(components, verb, QString());
}

// A skipped row is not an error in SQL, so a good result does not mean that every component was
// written. Use mergeAnsweredComponents where an arriving answer has to reach a stored row.
bool ExecutionAnswerTables::saveNewAnsweredComponents(const QList<AnsweredComponentData> &components)
{
    return saveAnsweredComponents(components, QStringLiteral("INSERT OR IGNORE"));
}

// Cuts the conflict clause out of the ready-made upsert by length: if the body had 300 characters,
// the clause would start right after the 300th. So answeredComponentUpsert has to begin with
// exactly the text of answeredComponentBody; a change to one without the other would cut in the
// wrong place.
bool ExecutionAnswerTables::mergeAnsweredComponents(const QList<AnsweredComponentData> &components, const QString &verb)
{
    // The upsert's conflict clause, after the named body it was written for.
    static const QString upsert = DatabaseNames::answeredComponentUpsert.mid(DatabaseNames::answeredComponentBody.size());
    // Only the clause is reused because the insert built here binds by position. Qt does not allow
    // positional and named placeholders in one statement, so the clause must not contain named
    // ones.
    return insertAnsweredComponents(components, verb, upsert);
}

// Colours one answered copy of a chain. Without answeredPosition in the condition, all copies of
// the chain in the execution would change colour together.
bool ExecutionAnswerTables::updateAnsweredChainColor(int chainId, int answeredPosition, int executionId, const QString &color)
{
    return change(QStringLiteral("UPDATE answeredchaindata SET color=:color WHERE id=:id AND answeredPosition=:answeredPosition "
                          "AND executionId=:executionId;"),
           binds({{"color", color}, {"id", chainId}, {"answeredPosition", answeredPosition},
                  {"executionId", executionId}}),
           QStringLiteral("Update answeredchaindata"), QStringLiteral("UPDATE:"));
}

// Finds the row by its uuid alone and sets the end time along with the choice. Unlike
// updateListAnswers it does not look at the component's type, so the caller has to know that the
// uuid belongs to a list answer. A value of 7 is stored as an array holding 7.
bool ExecutionAnswerTables::updateListAnswerByUuid(qint64 value, qint64 endTime, const QByteArray &uuid)
{
    return change(QStringLiteral("UPDATE answeredcomponentdata SET listAnswer=:listAnswer , endTime=:endTime WHERE uuid=:uuid;"),
           binds({{"listAnswer", jsonArrayToText(QJsonArray{int(value)})},
                  {"endTime", endTime},
                  {"uuid", QString::fromUtf8(uuid)}}),
           QStringLiteral("Update answeredcomponentdata"), QStringLiteral("UPDATE:"));
}

// Looks each row up by its full key and also writes the answer's uuid into it, which is what lets
// updateListAnswerByUuid find that row later.
bool ExecutionAnswerTables::updateListAnswers(const QVector<SelectedComponentAnswerData> &answers)
{
    return applySingleChoiceAnswers(answers,
                             QStringLiteral("UPDATE answeredcomponentdata SET listAnswer=:listAnswer , uuid=:uuid "
                                            "WHERE id=:id AND chainId=:chainId AND answeredPosition=:answeredPosition "
                                            "AND questionId=:questionId AND executionId=:executionId;"),
                             {});
}

// Like updateListAnswers, but a row also matches through sExecutionId. The brackets around the OR
// are needed: AND binds tighter, and without them the executionId part would match every row of
// the execution.
bool ExecutionAnswerTables::updateListAnswersBySId(const QVector<SelectedComponentAnswerData> &answers,
                                                   const QString &sExecutionId)
{
    // If sExecutionId is bound as NULL, its comparison is never true in SQL, and executionId alone
    // decides.
    return applySingleChoiceAnswers(answers,
                             QStringLiteral("UPDATE answeredcomponentdata SET listAnswer=:listAnswer , uuid=:uuid "
                                            "WHERE id=:id AND chainId=:chainId AND answeredPosition=:answeredPosition "
                                            "AND questionId=:questionId AND (sExecutionId=:sExecutionId OR "
                                            "executionId=:executionId)"),
                             binds({{"sExecutionId", textOrNull(sExecutionId)}}));
}

// Removes one answered copy of a chain: components, polygon points, kept values and the record of
// saves. All four steps have to succeed before the commit; otherwise the rows stay as they were.
bool ExecutionAnswerTables::deleteAnsweredComponents(int executionId, const QString &sExecutionId, int chainId,
                                                     int answeredPosition)
{
    // Two sets of values are kept because two kinds of condition follow: the first two deletes
    // also name sExecutionId, the last two do not. Each set holds just the names its statements
    // use.
    const QVariantMap instanceKey = componentKeyBinds(executionId, chainId, answeredPosition);
    QVariantMap key = instanceKey;
    key.insert(QStringLiteral("sExecutionId"), textOrNull(sExecutionId));
    // The brackets hold the two execution ids together. Without them the condition would read as
    // executionId alone, or sExecutionId with chain and position, and would empty all chains of
    // the execution.
    const QString where =
        QStringLiteral(" WHERE (executionId=:executionId OR sExecutionId=:sExecutionId) AND chainId=:chainId AND "
                       "answeredPosition=:answeredPosition");
    const QString warning =
        QStringLiteral("Deleting answeredcomponentdata with: executionId = %1, sExecutionId = %2, chainId = %3, "
                       "answeredPosition = %4")
            .arg(executionId)
            .arg(sExecutionId)
            .arg(chainId)
            .arg(answeredPosition);

    // The polygon points go with their components, or stay with them when the delete is refused; a unit
    // of its own nests into a caller's.
    SqlTransaction transaction;
    // The points are deleted only after the components went through; && stops at the first
    // failure.
    const bool ok = run(QStringLiteral("DELETE FROM answeredcomponentdata") + where, key, warning,
                        QStringLiteral("DELETE ERROR:"))
                    && run(QStringLiteral("DELETE FROM answeredgeopointdata") + where, key,
                           QStringLiteral("Deleting AnsweredGeoPointData"), QStringLiteral("DELETE ERROR:"));
    // A value kept for a field of the instance, and the record of the page's saves in it, go with it: left, a kept
    // value would hold the execution back for a field no page shows. A schema an update has not reached has neither.
    const QString instance =
        QStringLiteral(" WHERE executionId=:executionId AND chainId=:chainId AND answeredPosition=:answeredPosition");
    // When no kept values can be held there is nothing to remove, and the step counts as done;
    // running the delete regardless could fail and so block the whole removal.
    const bool keptGone = !KeptShownValues::canBeHeld()
        || run(QStringLiteral("DELETE FROM keptshownvalue") + instance, instanceKey,
               QStringLiteral("Deleting the kept values of a chain instance"), QStringLiteral("DELETE ERROR:"));
    // The same guard by schema version: if the migration had version 8, a database at 7 would skip
    // the delete and one at 8 would run it.
    const bool savesGone = MigrationManager::currentVersion() < Migration_NewerServerCopies().version()
        || run(QStringLiteral("DELETE FROM newerservercopyanswer") + instance, instanceKey,
               QStringLiteral("Deleting the page's saves of a chain instance"), QStringLiteral("DELETE ERROR:"));
    // The commit comes last and is reached only when every step held. Its own failure is returned
    // as well, so true means the rows are really gone.
    return ok && keptGone && savesGone && transaction.commit();
}

// The condition is a template filled once per table: %1 is the table and %2 its column with the
// component id, which is componentId in the point tables but id in answeredcomponentdata. It
// compares all five parts of the key, so a signing of one answered copy does not hold back the
// same component in another copy. The signrequests table has to exist, or the first delete fails.
bool ExecutionAnswerTables::deleteExecutionAnswers(int executionId)
{
    // A signing names its component row: the row and what hangs on it stay until the signing goes.
    const QString signed_ = QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM signrequests s WHERE s.executionId = %1.executionId AND s.componentId = %1.%2"
        " AND s.chainId = %1.chainId AND s.answeredPosition = %1.answeredPosition AND s.questionId = %1.questionId)");
    const QVariantMap key = byExecutionBinds(executionId);
    const QString warning = QStringLiteral("Deleting the answers of execution %1").arg(executionId);
    const QString prefix = QStringLiteral("DELETE ERROR:");
    // Signings are only read here, so the three guarded deletes spare the same components.
    // Question and chain rows carry no such guard and go in any case, which means a spared
    // component can remain without its chain and question rows.
    SqlTransaction transaction;
    const bool ok =
        run(QStringLiteral("DELETE FROM answeredtrackpointdata WHERE executionId=:executionId")
                + signed_.arg(QStringLiteral("answeredtrackpointdata"), QStringLiteral("componentId")),
            key, warning, prefix)
        && run(QStringLiteral("DELETE FROM answeredgeopointdata WHERE executionId=:executionId")
                   + signed_.arg(QStringLiteral("answeredgeopointdata"), QStringLiteral("componentId")),
               key, warning, prefix)
        && run(QStringLiteral("DELETE FROM answeredcomponentdata WHERE executionId=:executionId")
                   + signed_.arg(QStringLiteral("answeredcomponentdata"), QStringLiteral("id")),
               key, warning, prefix)
        && run(QStringLiteral("DELETE FROM answeredquestiondata WHERE executionId=:executionId"), key, warning, prefix)
        && run(QStringLiteral("DELETE FROM answeredchaindata WHERE executionId=:executionId"), key, warning, prefix);
    return ok && transaction.commit();
}

// The highest answeredPosition in use: with copies at 1, 2 and 5 the result is 5. For an execution
// without chains max() still returns one row, holding NULL, which is why the result is then a set
// 0 and not an unset one. A caller that must tell a failed read from an empty execution has to
// check whether the value is set.
boost::optional<int> ExecutionAnswerTables::getMaxAnsweredPosition(int executionId) const
{
    boost::optional<int> position;
    select(QStringLiteral("SELECT max(answeredposition) as answeredposition FROM answeredchaindata WHERE "
                          "executionId=:executionId"),
           byExecutionBinds(executionId), QStringLiteral("Reading AnsweredChainData's max answeredPosition from local DB"),
           [&](const QSqlQuery &query) {
               // Stays unset if the query fails, since this function is then not called for any
               // row.
               if (!position)
                   position = intOf(query, "answeredposition");
           });
    return position;
}

// Returns whether the component row exists, not whether it has text. When there is no row, answer
// keeps what the caller put in it, so a default can be set beforehand.
bool ExecutionAnswerTables::getStringAnswer(QString &answer, int executionId, int chainId, int answeredPosition,
                                            int questionId, int componentId) const
{
    QVariantMap key = questionKeyBinds(executionId, chainId, answeredPosition, questionId);
    key.insert(QStringLiteral("componentId"), componentId);
    bool found = false;
    select(QStringLiteral("SELECT stringAnswer FROM answeredcomponentdata WHERE executionId=:executionId AND "
                          "chainId=:chainId AND answeredPosition=:answeredPosition AND questionId=:questionId AND "
                          "id=:componentId"),
           key, readingAnsweredComponent, [&](const QSqlQuery &query) {
               // Only the first row fills the answer; further rows would otherwise overwrite it.
               if (!found)
                   answer = textOf(query, "stringAnswer");
               found = true;
           });
    return found;
}

// An unknown uuid and a failed read both come back as none; if several rows carried the uuid, the
// first one would be returned.
boost::optional<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentByUuid(const QString &uuid) const
{
    const QList<AnsweredComponentData> rows = answeredComponents.where(QStringLiteral("uuid=:uuid"), binds({{"uuid", uuid}}));
    if (rows.isEmpty())
        return boost::none;
    return rows.first();
}

// Always returns a record, even when no row matches. The caller then gets the chain, position and
// execution it asked for, with the remaining fields at their defaults.
AnsweredQuestionData ExecutionAnswerTables::getAnsweredQuestion(int executionId, int chainId, int answeredPosition,
                                                                int questionId) const
{
    const QVariantMap key = questionKeyBinds(executionId, chainId, answeredPosition, questionId);
    AnsweredQuestionData question;
    // Set before the query so that they hold in both cases. The row function need not read them
    // again, because the condition already makes the row's values equal to these.
    question.chainId = chainId;
    question.answeredPosition = answeredPosition;
    question.executionId = executionId;
    bool found = false;
    select(QStringLiteral("SELECT * FROM answeredquestiondata WHERE executionId=:executionId AND chainId=:chainId AND "
                          "answeredPosition=:answeredPosition AND id=:questionId"),
           key, answeredQuestions.warning, [&](const QSqlQuery &query) {
               // Keeps the first row and passes over the rest.
               if (found)
                   return;
               found = true;
               question.id = intOf(query, "id");
               question.title = textOf(query, "title");
               question.description = textOf(query, "description");
               question.validComponents = boolOf(query, "validComponents");
               question.position = intOf(query, "position");
           });
    return question;
}

QList<AnsweredChainData> ExecutionAnswerTables::getAnsweredChainsByExecution(int executionId) const
{
    // The condition text goes on into the ORDER BY. This position is the chain's own column and is
    // not answeredPosition, which numbers the answered copies.
    return answeredChains.where(QStringLiteral("executionId=:executionId ORDER BY position"),
                                byExecutionBinds(executionId));
}

QList<AnsweredChainData> ExecutionAnswerTables::getAnsweredChainsByExecutionAndSId(int executionId,
                                                                                   const QString &sExecutionId) const
{
    return byExecutionAndSId(answeredChains, executionId, sExecutionId);
}

// Every answered copy of one chain. No order is asked for, so sort the result or use
// getAnsweredChainsAtPositions where the order of the copies matters.
QList<AnsweredChainData> ExecutionAnswerTables::getAnsweredChainsByExecutionAndId(int executionId, int chainId) const
{
    return answeredChains.where(QStringLiteral("executionId=:executionId AND id=:chainId"),
                                binds({{"executionId", executionId}, {"chainId", chainId}}));
}

QList<AnsweredChainData> ExecutionAnswerTables::getAnsweredChainsAtPositions(int executionId, int chainId,
                                                                             const QList<int> &answeredPositions) const
{
    // The text ends in an open bracket because whereIn adds the list of positions itself. The
    // values are bound by position, so executionId and chainId have to stand in the order of their
    // question marks, ahead of the list.
    QList<AnsweredChainData> chains = answeredChains.whereIn(
        QStringLiteral("executionId=? AND id=? AND answeredPosition IN ("), {executionId, chainId},
        intsToVariants(answeredPositions));
    // Across chunks too.
    std::stable_sort(chains.begin(), chains.end(), [](const AnsweredChainData &left, const AnsweredChainData &right) {
        // Needed because a long list is read in several parts: if one part gave positions 1 and 4
        // and the next 2 and 3, the sort makes it 1, 2, 3, 4. Rows with equal positions keep the
        // order they were read in.
        return left.answeredPosition < right.answeredPosition;
    });
    return chains;
}

QList<AnsweredQuestionData> ExecutionAnswerTables::getAnsweredQuestionsAtPositions(int executionId, int chainId,
                                                                                   const QList<int> &answeredPositions) const
{
    // The chain is matched by chainId here, where the chain table uses id. The result is not
    // sorted, so match questions to their chain copy by answeredPosition and not by their place in
    // the list.
    return answeredQuestions.whereIn(QStringLiteral("executionId=? AND chainId=? AND answeredPosition IN ("),
                                     {executionId, chainId}, intsToVariants(answeredPositions));
}

QList<AnsweredQuestionData> ExecutionAnswerTables::getAnsweredQuestionsByExecution(int executionId) const
{
    return byExecution(answeredQuestions, executionId);
}

QList<AnsweredQuestionData> ExecutionAnswerTables::getAnsweredQuestionsByExecutionAndSId(int executionId,
                                                                                         const QString &sExecutionId) const
{
    return byExecutionAndSId(answeredQuestions, executionId, sExecutionId);
}

QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsByAnsweredChain(int executionId, int chainId,
                                                                                         int answeredPosition) const
{
    // Found through the index by question, listed in the table's order as before.
    return answeredComponents.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND "
                                                   "answeredPosition=:answeredPosition ORDER BY rowid"),
                                    componentKeyBinds(executionId, chainId, answeredPosition));
}

// Compares sExecutionId as given, without the change to NULL made in deleteAnsweredComponents.
// Rows whose sExecutionId is NULL never match.
QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsBySIdAndAnsweredChain(const QString &sExecutionId,
                                                                                               int chainId,
                                                                                               int answeredPosition) const
{
    return answeredComponents.where(
        QStringLiteral("sExecutionId=:sExecutionId AND chainId=:chainId AND answeredPosition=:answeredPosition"),
        binds({{"sExecutionId", sExecutionId}, {"chainId", chainId}, {"answeredPosition", answeredPosition}}));
}

// The components of one question in one answered copy, sorted by their position column.
QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsByQuestion(int executionId, int chainId,
                                                                                    int answeredPosition, int questionId) const
{
    const QVariantMap key = questionKeyBinds(executionId, chainId, answeredPosition, questionId);
    return answeredComponents.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND "
                                                   "answeredPosition=:answeredPosition AND questionId=:questionId "
                                                   "ORDER BY position"),
                                    key);
}

// Uses the same five-part key as getStringAnswer but returns whole records; an empty list means no
// row or a failed read.
QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsByQuestionAndId(int executionId, int chainId,
                                                                                         int answeredPosition, int questionId,
                                                                                         int componentId) const
{
    QVariantMap key = questionKeyBinds(executionId, chainId, answeredPosition, questionId);
    key.insert(QStringLiteral("componentId"), componentId);
    return answeredComponents.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND "
                                                   "answeredPosition=:answeredPosition AND questionId=:questionId AND "
                                                   "id=:componentId"),
                                    key);
}

// Leaves the question out of the key, so a component id that occurs under several questions of the
// copy comes back once for each of them.
QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsByAnsweredChainAndId(int executionId, int chainId,
                                                                                              int answeredPosition,
                                                                                              int componentId) const
{
    const QVariantMap key = pointKeyBinds(executionId, chainId, answeredPosition, componentId);
    return answeredComponents.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND "
                                                   "answeredPosition=:answeredPosition AND id=:componentId"),
                                    key);
}

// Covers all answered copies of the chain at once. Sorting by position mixes the copies: two
// copies with components at 1 and 2 come back as 1, 1, 2, 2, so tell them apart by
// answeredPosition.
QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsByExecutionAndChain(int executionId,
                                                                                             int chainId) const
{
    return answeredComponents.where(ofExecution + QStringLiteral(" AND chainId=:chainId ORDER BY position"),
                                    binds({{"executionId", executionId}, {"chainId", chainId}}));
}

QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsByExecution(int executionId) const
{
    return answeredComponents.where(ofExecution, byExecutionBinds(executionId));
}

// Both ids have to match here, unlike in updateListAnswersBySId, where either is enough.
QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsByExecutionAndSId(int executionId,
                                                                                           const QString &sExecutionId) const
{
    return answeredComponents.where(ofExecution + QStringLiteral(" AND sExecutionId=:sExecutionId"),
                                    byExecutionAndSIdBinds(executionId, sExecutionId));
}

// One component across all chains and answered copies of the execution.
QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsByExecutionAndId(int executionId,
                                                                                          int componentId) const
{
    return answeredComponents.where(ofExecution + QStringLiteral(" AND id=:componentId"),
                                    binds({{"executionId", executionId}, {"componentId", componentId}}));
}

// Does not ask for executionId, so the rows come from every execution stored under this
// sExecutionId.
QList<AnsweredComponentData> ExecutionAnswerTables::getAnsweredComponentsBySIdAndId(const QString &sExecutionId,
                                                                                    int componentId) const
{
    return answeredComponents.where(QStringLiteral("sExecutionId=:sExecutionId AND id=:componentId"),
                                    binds({{"sExecutionId", sExecutionId}, {"componentId", componentId}}));
}
