/*
 * Stores and reads back six kinds of rows that belong to an execution: selected chains, questions
 * and components, read-only answers, prefilled components and updated fields. A save hands
 * insertRecords a table statement, the records and a function that turns one record into a map of
 * named values; a read goes through a TableReader holding the function that rebuilds a record from
 * a result row. The two functions of a pair must agree on column names, so a column is added or
 * renamed in both. The reader also supplies the table name for the insert, which keeps both
 * directions on one table.
 */
#include "ExecutionSelectionTables.h"

#include "common/utils/JsonUtils.h"
#include "common/utils/ListUtils.h"
#include "storage/dao/AnswerRows.h"
#include "storage/dao/JsonTextColumns.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/dao/execution/ExecutionDaoSql.h"
#include "storage/database/ExecutionTableStatements.h"

#include <QDebug>
#include <QSqlQuery>

using namespace DaoQueries;
using namespace ExecutionDaoSql;
using namespace RowValues;

namespace {

// Packs the numbers into the text of one JSON array, so that a whole list fits in a single column.
// The list 3, 8 becomes an array holding 3 and then 8, and an empty list becomes an array without
// entries. intListOf undoes the same steps in reverse.
QString intListText(const QList<int> &values)
{
    return jsonArrayToText(intVectorToJsonArray(values.toVector()));
}

// Expects a column that intListText wrote, which here means galleryAnswer in the selected
// component and read-only answer tables. The text becomes a JSON array, then a vector, then a
// list, so order and duplicates depend on the stored array.
QList<int> intListOf(const QSqlQuery &query, const char *column)
{
    return jsonArrayToIntVector(textToJsonArray(textOf(query, column))).toList();
}

// The name is bound as it is, while sExecutionId passes through textOrNull first. The id,
// executionId and position bound here are also the three columns that saveSelectedChains uses to
// recognise an existing row.
QVariantMap selectedChainRow(const SelectedChainData &chain)
{
    return binds({
        {"id", chain.id},
        {"selectedChainId", chain.selectedChainId},
        {"position", chain.position},
        {"executionId", chain.executionId},
        {"name", chain.name},
        {"sExecutionId", textOrNull(chain.sExecutionId)},
    });
}

// The constructor takes its arguments by position, and the first four are all integers, so two
// swapped ones would still compile. Here position comes before executionId.
SelectedChainData selectedChainFromRow(const QSqlQuery &query)
{
    return SelectedChainData(intOf(query, "id"), intOf(query, "selectedChainId"), intOf(query, "position"),
                             intOf(query, "executionId"), textOf(query, "name"), textOf(query, "sExecutionId"));
}

QVariantMap selectedQuestionRow(const SelectedQuestionData &question)
{
    return binds({
        {"id", question.id},
        {"selectedChainId", question.selectedChainId},
        {"executionId", question.executionId},
        {"position", question.position},
        {"title", question.title},
        {"sExecutionId", textOrNull(question.sExecutionId)},
    });
}

// The argument order differs from the selected chain's: executionId comes before position. Copying
// the chain's order would silently exchange the two numbers.
SelectedQuestionData selectedQuestionFromRow(const QSqlQuery &query)
{
    return SelectedQuestionData(intOf(query, "id"), intOf(query, "selectedChainId"), intOf(query, "executionId"),
                                intOf(query, "position"), textOf(query, "title"), textOf(query, "sExecutionId"));
}

// Type and permission are stored as text. The component keeps its permission as a plain value, so
// it is wrapped in ComponentPermission to get the text, and selectedComponentFromRow unwraps it
// again with value().
QVariantMap selectedComponentRow(const SelectedComponentData &component)
{
    // The map stays modifiable because the geo columns are still to be added to it below.
    QVariantMap row = binds({
        {"id", component.id},
        {"value", component.value},
        {"type", component.type.toString()},
        {"permission", ComponentPermission(component.permission).toString()},
        {"selectedValueString", component.selectedValueString},
        {"galleryAnswer", intListText(component.galleryAnswer)},
        {"selectedChainId", component.selectedChainId},
        {"selectedQuestionId", component.selectedQuestionId},
        {"executionId", component.executionId},
        {"position", component.position},
        {"answerStatus", component.answerStatus},
        {"sExecutionId", textOrNull(component.sExecutionId)},
        {"uuid", textOrNull(component.uuid)},
        {"startTime", component.startTime},
        {"endTime", component.endTime},
    });
    // The geo columns are filled in by AnswerRows, whose answerGeoOf is the matching reader in
    // selectedComponentFromRow. A change to how they are stored belongs in that pair, not in the
    // list above.
    AnswerRows::insertAnswerGeo(row, component.geoValue);
    return row;
}

// Rebuilds the component in two stages: the constructor takes the values up to sExecutionId, and
// the rest are assigned afterwards.
SelectedComponentData selectedComponentFromRow(const QSqlQuery &query)
{
    const AnswerGeoData geo = AnswerRows::answerGeoOf(query);
    SelectedComponentData component(intOf(query, "id"), textOf(query, "value"),
                                    ComponentType::fromString(textOf(query, "type")),
                                    ComponentPermission::fromString(textOf(query, "permission")).value(),
                                    textOf(query, "selectedValueString"), intListOf(query, "galleryAnswer"),
                                    intOf(query, "selectedChainId"), intOf(query, "selectedQuestionId"),
                                    intOf(query, "executionId"), intOf(query, "position"),
                                    textOf(query, "answerStatus"), geo, textOf(query, "sExecutionId"));
    // The uuid and both times are not among the constructor arguments. Without these assignments
    // the stored values would be lost on reading, though saving would still write them.
    component.uuid = textOf(query, "uuid");
    component.startTime = int64Of(query, "startTime");
    component.endTime = int64Of(query, "endTime");
    return component;
}

// The value is a JSON value in memory but is stored as text through jsonValueToString, separately
// from valueString, which is already text.
QVariantMap readOnlyAnswerRow(const ReadOnlyAnswerData &answer)
{
    return binds({
        {"value", jsonValueToString(answer.value)},
        {"valueString", answer.valueString},
        {"galleryAnswer", intListText(answer.galleryAnswer)},
        {"componentId", answer.componentId},
        {"executionId", answer.executionId},
        {"sExecutionId", textOrNull(answer.sExecutionId)},
        {"answerStatus", answer.answerStatus},
    });
}

// The stored value is wrapped as a JSON string without being parsed, so code that reads it must
// expect text: a number 5 stored as the text 5 comes back as the string "5".
ReadOnlyAnswerData readOnlyAnswerFromRow(const QSqlQuery &query)
{
    return ReadOnlyAnswerData(QJsonValue(textOf(query, "value")), textOf(query, "valueString"),
                              intListOf(query, "galleryAnswer"), intOf(query, "componentId"),
                              intOf(query, "executionId"), textOf(query, "sExecutionId"),
                              textOf(query, "answerStatus"));
}

// sExecutionId is bound directly here and in updatedFieldsRow, without the textOrNull step that
// the other rows in this group use. A lookup by both execution keys has to match what was stored
// this way.
QVariantMap prefilledRow(const PrefilledComponentData &prefilled)
{
    return binds({
        {"executionId", prefilled.executionId},
        {"sExecutionId", prefilled.sExecutionId},
        {"questionComponentId", prefilled.questionComponentId},
        {"value", prefilled.value},
    });
}

// Starts from a default record and assigns the fields by name, so argument order plays no part
// here. A field added later keeps its default until it gets its own line.
PrefilledComponentData prefilledFromRow(const QSqlQuery &query)
{
    PrefilledComponentData prefilled;
    prefilled.executionId = intOf(query, "executionId");
    prefilled.sExecutionId = textOf(query, "sExecutionId");
    prefilled.questionComponentId = intOf(query, "questionComponentId");
    prefilled.value = textOf(query, "value");
    return prefilled;
}

QVariantMap updatedFieldsRow(const UpdatedFieldsData &fields)
{
    return binds({
        {"executionId", fields.executionId},
        {"sExecutionId", fields.sExecutionId},
        {"actorId", fields.actorId},
        {"startTime", fields.startTime},
        {"reserveTime", fields.reserveTime},
    });
}

UpdatedFieldsData updatedFieldsFromRow(const QSqlQuery &query)
{
    UpdatedFieldsData fields;
    fields.executionId = intOf(query, "executionId");
    fields.sExecutionId = textOf(query, "sExecutionId");
    fields.actorId = textOf(query, "actorId");
    // Both times are read as 64-bit numbers, because a value above 2147483647 does not fit a
    // 32-bit int.
    fields.startTime = int64Of(query, "startTime");
    fields.reserveTime = int64Of(query, "reserveTime");
    return fields;
}

// The readers are namespace-scope constants that pair a table name and a log text with the row
// function above. They are initialised at program start, so static initialisers in other source
// files should not rely on them being ready.
const TableReader<SelectedChainData> selectedChains{QStringLiteral("selectedchaindata"),
                                                    QStringLiteral("Reading SelectedChainData from local DB"),
                                                    selectedChainFromRow};
const TableReader<SelectedQuestionData> selectedQuestions{QStringLiteral("selectedquestiondata"),
                                                          QStringLiteral("Reading SelectedQuestionData from local DB"),
                                                          selectedQuestionFromRow};
const TableReader<SelectedComponentData> selectedComponents{
    QStringLiteral("selectedcomponentdata"), QStringLiteral("Reading SelectedComponentData from local DB"),
    selectedComponentFromRow};
const TableReader<ReadOnlyAnswerData> readOnlyAnswers{QStringLiteral("readonlyanswerdata"),
                                                      QStringLiteral("Reading ReadOnlyAnswerData from local DB"),
                                                      readOnlyAnswerFromRow};
const TableReader<PrefilledComponentData> prefilledComponents{
    QStringLiteral("prefilledcomponentdata"), QStringLiteral("Reading PrefilledComponentData from local DB"),
    prefilledFromRow};
const TableReader<UpdatedFieldsData> updatedFields{QStringLiteral("updatedfieldsdata"),
                                                   QStringLiteral("Reading UpdatedFieldsData from local DB"),
                                                   updatedFieldsFromRow};


} // namespace

// Names its own conflict rule: an incoming row with the same id, executionId and position updates
// the other three columns of the stored one. With (7, 40, 2) stored, a new (7, 40, 2) named "B"
// changes the name, while (7, 40, 3) counts as a different row. The clause needs a unique or
// primary key over exactly those three columns, and a new column must also be added to its SET
// list.
bool ExecutionSelectionTables::saveSelectedChains(const QList<SelectedChainData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::selectedchaindata, replace, selectedChains.table, rows, selectedChainRow,
                  QStringLiteral("Inserting selectedchaindata"),
                  QStringLiteral("ON CONFLICT(id, executionId, position) DO UPDATE SET "
                                 "selectedChainId=excluded.selectedChainId, name=excluded.name, "
                                 "sExecutionId=excluded.sExecutionId ;"));
}

// Passes no conflict clause, unlike saveSelectedChains, so what happens to an existing row is left
// to insertRecords and the replace flag.
bool ExecutionSelectionTables::saveSelectedQuestions(const QList<SelectedQuestionData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::selectedquestiondata, replace, selectedQuestions.table, rows,
                  selectedQuestionRow, QStringLiteral("Inserting selectedquestiondata"));
}

bool ExecutionSelectionTables::saveSelectedComponents(const QList<SelectedComponentData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::selectedcomponentdata, replace, selectedComponents.table, rows,
                  selectedComponentRow, QStringLiteral("Inserting selectedcomponentdata"));
}

bool ExecutionSelectionTables::saveReadOnlyAnswers(const QList<ReadOnlyAnswerData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::readonlyanswerdata, replace, readOnlyAnswers.table, rows,
                  readOnlyAnswerRow, QStringLiteral("Inserting readonlyanswerdata"));
}

bool ExecutionSelectionTables::savePrefilledComponents(const QList<PrefilledComponentData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::prefilledcomponentdata, replace, prefilledComponents.table, rows,
                  prefilledRow, QStringLiteral("Inserting prefilledcomponentdata"));
}

// Wraps the single record in a one-element list, because insertRecords works on lists.
bool ExecutionSelectionTables::saveUpdatedFields(const UpdatedFieldsData &fields, bool replace)
{
    return insertRecords(ExecutionTableStatements::updatedfieldsdata, replace, updatedFields.table,
                  QList<UpdatedFieldsData>{fields}, updatedFieldsRow, QStringLiteral("Inserting updatedfieldsdata"));
}

// Clears only the three selection tables. Read-only answers, prefilled components and updated
// fields of the same execution stay in place.
bool ExecutionSelectionTables::deleteSelections(int executionId)
{
    const QVariantMap key = byExecutionBinds(executionId);
    const QString warning = QStringLiteral("Deleting the selections of execution %1").arg(executionId);
    const QString prefix = QStringLiteral("DELETE ERROR:");
    // Opened before the first delete so that all three tables are covered together. It must remain
    // a named local that lives until the commit.
    SqlTransaction transaction;
    for (const char *table : {"selectedcomponentdata", "selectedquestiondata", "selectedchaindata"}) {
        // A table name cannot be a bound parameter in SQL, so it is put into the text from the
        // fixed list above, while the execution id is bound. The first failed delete ends the
        // method before the commit is reached.
        if (!run(QStringLiteral("DELETE FROM %1 WHERE executionId=:executionId").arg(QLatin1String(table)), key,
                 warning, prefix))
            return false;
    }
    // The result is that of the commit itself, so true means more than that the three deletes ran.
    return transaction.commit();
}

QList<SelectedChainData> ExecutionSelectionTables::getSelectedChainsByExecution(int executionId) const
{
    return byExecution(selectedChains, executionId);
}

QList<SelectedChainData> ExecutionSelectionTables::getSelectedChainsByExecutionAndSId(int executionId,
                                                                                      const QString &sExecutionId) const
{
    // Spelled out instead of using byExecutionAndSId so that ORDER BY can follow the conditions.
    // Rows stored at positions 2, 0 and 1 are returned as 0, 1, 2.
    return selectedChains.where(QStringLiteral("executionId=:executionId AND sExecutionId=:sExecutionId ORDER BY position"),
                                byExecutionAndSIdBinds(executionId, sExecutionId));
}

QList<SelectedQuestionData> ExecutionSelectionTables::getSelectedQuestionsByExecution(int executionId) const
{
    return byExecution(selectedQuestions, executionId);
}

QList<SelectedQuestionData> ExecutionSelectionTables::getSelectedQuestionsByExecutionAndSId(int executionId,
                                                                                            const QString &sExecutionId) const
{
    return byExecutionAndSId(selectedQuestions, executionId, sExecutionId);
}

QList<SelectedComponentData> ExecutionSelectionTables::getSelectedComponentsByExecution(int executionId) const
{
    return byExecution(selectedComponents, executionId);
}

QList<SelectedComponentData> ExecutionSelectionTables::getSelectedComponentsByExecutionAndSId(int executionId,
                                                                                              const QString &sExecutionId) const
{
    return byExecutionAndSId(selectedComponents, executionId, sExecutionId);
}

QList<ReadOnlyAnswerData> ExecutionSelectionTables::getReadOnlyAnswersByExecution(int executionId) const
{
    return byExecution(readOnlyAnswers, executionId);
}

QList<ReadOnlyAnswerData> ExecutionSelectionTables::getReadOnlyAnswersByExecutionAndSId(int executionId,
                                                                                        const QString &sExecutionId) const
{
    return byExecutionAndSId(readOnlyAnswers, executionId, sExecutionId);
}

QList<PrefilledComponentData> ExecutionSelectionTables::getPrefilledComponentsByExecution(int executionId) const
{
    return byExecution(prefilledComponents, executionId);
}

QList<PrefilledComponentData> ExecutionSelectionTables::getPrefilledComponentsByExecutionAndSId(int executionId,
                                                                                                const QString &sExecutionId) const
{
    return byExecutionAndSId(prefilledComponents, executionId, sExecutionId);
}

// Returns a list although saveUpdatedFields takes one record, so a caller has to handle an empty
// result before taking the first entry.
QList<UpdatedFieldsData> ExecutionSelectionTables::getUpdatedFieldsByExecutionAndSId(int executionId,
                                                                                     const QString &sExecutionId) const
{
    return byExecutionAndSId(updatedFields, executionId, sExecutionId);
}
