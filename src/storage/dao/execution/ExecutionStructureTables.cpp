/*
 * Stores and queries the content of an execution: its chains, the links between them, questions,
 * components and component conditions, plus the stages that executions refer to. Record-to-map
 * functions feed the inserts, and their row-to-record counterparts sit in TableReader constants
 * that the lookups share. Some lookups bind values by name, while those taking a list of ids or
 * positions use question marks and depend on value order. Component permissions, a label position
 * and a stage name are fetched by narrower queries that do not build whole records. Deleting the
 * structure clears the tables keyed by execution in one transaction and leaves the stages alone.
 */
#include "ExecutionStructureTables.h"

#include "common/utils/ListUtils.h"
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

// A stage carries no executionId, which is why deleteStructure cannot clear it by execution. It
// also has no row-to-record counterpart here, since only its name is read back, by
// stageNameOfExecution.
QVariantMap stageRow(const StageData &stage)
{
    // The deadline is optional; QVariant::String is handed over as the column type for the case
    // without a value.
    return binds({
        {"id", stage.id},
        {"name", stage.name},
        {"issueTypeId", stage.issueTypeId},
        {"kind", stage.kind},
        {"state", stage.state},
        {"deadline", optionalOrNull(stage.deadline, QVariant::String)},
        {"platform", stage.platform},
    });
}

// The shuffle type is stored as its text form and turned back with ShuffleType::fromString in
// chainFromRow, so a changed spelling affects rows that are already stored.
QVariantMap chainRow(const ChainData &chain)
{
    return binds({
        {"id", chain.id},
        {"name", chain.name},
        {"stageId", chain.stageId},
        {"position", chain.position},
        {"executionId", chain.executionId},
        {"viewType", chain.viewType},
        {"color", chain.color},
        {"shuffleType", chain.shuffleType.toString()},
        {"sExecutionId", textOrNull(chain.sExecutionId)},
    });
}

// Arguments go by position, and stageId, position and executionId are neighbouring integers, so a
// swapped pair would compile without complaint.
ChainData chainFromRow(const QSqlQuery &query)
{
    return ChainData(intOf(query, "id"), textOf(query, "name"), intOf(query, "stageId"), intOf(query, "position"),
                     intOf(query, "executionId"), textOf(query, "viewType"), textOf(query, "color"),
                     ShuffleType::fromString(textOf(query, "shuffleType")), textOf(query, "sExecutionId"));
}

// A link joins two chains by id and carries its condition as plain text, which is stored and
// returned here without being interpreted.
QVariantMap chainToChainRow(const ChainToChainData &link)
{
    return binds({
        {"id", link.id},
        {"currentChainId", link.currentChainId},
        {"nextChainId", link.nextChainId},
        {"conditionString", link.conditionString},
        {"position", link.position},
        {"executionId", link.executionId},
        {"sExecutionId", textOrNull(link.sExecutionId)},
    });
}

// The current chain must come before the next one in the arguments; exchanging them would reverse
// the direction of the link.
ChainToChainData chainToChainFromRow(const QSqlQuery &query)
{
    return ChainToChainData(intOf(query, "id"), intOf(query, "currentChainId"), intOf(query, "nextChainId"),
                            textOf(query, "conditionString"), intOf(query, "position"), intOf(query, "executionId"),
                            textOf(query, "sExecutionId"));
}

// The name is optional and goes through optionalOrNull, paired with optionalOf in questionFromRow,
// so that a missing name is handled separately from the title and description, which are bound
// directly.
QVariantMap questionRow(const QuestionData &question)
{
    return binds({
        {"id", question.id},
        {"title", question.title},
        {"description", question.description},
        {"position", question.position},
        {"chainId", question.chainId},
        {"stageId", question.stageId},
        {"executionId", question.executionId},
        {"questionChainId", question.questionChainId},
        {"name", optionalOrNull(question.name, QVariant::String)},
        {"sExecutionId", textOrNull(question.sExecutionId)},
    });
}

// Four integers follow each other after the description: position, chainId, stageId and
// executionId, then questionChainId. Keep this order in step with the constructor, as the compiler
// cannot tell them apart.
QuestionData questionFromRow(const QSqlQuery &query)
{
    return QuestionData(intOf(query, "id"), textOf(query, "title"), textOf(query, "description"),
                        intOf(query, "position"), intOf(query, "chainId"), intOf(query, "stageId"),
                        intOf(query, "executionId"), intOf(query, "questionChainId"),
                        optionalOf<QString>(query, "name"), textOf(query, "sExecutionId"));
}

// Several fields change form on the way to the table. A negative notificationLabelPosition is
// bound as a null integer, while 0 counts as a real position and is stored. The code list is
// joined into one text with commas, which componentFromRow splits again, so those two steps must
// change together.
QVariantMap componentRow(const ComponentData &component)
{
    // A point needs both numbers. With coordinates 12.5 and 40.1, coordX gets 12.5 and coordY gets
    // 40.1; with only 12.5, both columns are bound as null doubles. The check also keeps at(0) and
    // at(1) from being called on a list that is too short, and any entries after the second are
    // not stored.
    const bool hasPoint = component.coordinates.size() > 1;
    return binds({
        {"id", component.id},
        {"componentType", component.componentType.toString()},
        {"position", component.position},
        {"header", component.header},
        {"isRequired", component.isRequired},
        {"isVisible", component.isVisible},
        {"isNeedGeo", component.isNeedGeo},
        {"permission", component.permission.toString()},
        {"chainId", component.chainId},
        {"stageId", component.stageId},
        {"questionId", component.questionId},
        {"executionId", component.executionId},
        {"coordX", hasPoint ? QVariant(component.coordinates.at(0)) : QVariant(QVariant::Double)},
        {"coordY", hasPoint ? QVariant(component.coordinates.at(1)) : QVariant(QVariant::Double)},
        {"notificationLabelPosition",
         component.notificationLabelPosition >= 0 ? QVariant(component.notificationLabelPosition)
                                                  : QVariant(QVariant::Int)},
        {"code", joinByComma(component.code)},
        {"sExecutionId", textOrNull(component.sExecutionId)},
    });
}

// Type and permission are parsed from their text forms. Unlike the selected component, this record
// takes the ComponentPermission object itself, so value() is not called.
ComponentData componentFromRow(const QSqlQuery &query)
{
    // coordX has to stay first, because componentRow takes it from index 0 and coordY from index
    // 1.
    const QVector<double> coordinates = {valueOf(query, "coordX").toDouble(), valueOf(query, "coordY").toDouble()};
    return ComponentData(intOf(query, "id"), ComponentType::fromString(textOf(query, "componentType")),
                         intOf(query, "position"), textOf(query, "header"), boolOf(query, "isRequired"),
                         boolOf(query, "isVisible"), boolOf(query, "isNeedGeo"),
                         ComponentPermission::fromString(textOf(query, "permission")), intOf(query, "chainId"),
                         intOf(query, "stageId"), intOf(query, "questionId"), intOf(query, "executionId"),
                         coordinates, intOf(query, "notificationLabelPosition"),
                         splitByComma(textOf(query, "code")), textOf(query, "sExecutionId"));
}

// The condition and settings are kept as opaque text, and the image and its code are separate
// columns.
QVariantMap conditionRow(const ComponentConditionData &condition)
{
    return binds({
        {"id", condition.id},
        {"executionId", condition.executionId},
        {"questionComponentId", condition.questionComponentId},
        {"conditionString", condition.conditionString},
        {"settingsString", condition.settingsString},
        {"type", condition.type},
        {"color", condition.color},
        {"image", condition.image},
        {"imageCode", condition.imageCode},
        {"sExecutionId", textOrNull(condition.sExecutionId)},
    });
}

// Seven text arguments follow the three integers, so the order of settings, type, color and the
// image fields has to be checked by hand against the constructor.
ComponentConditionData conditionFromRow(const QSqlQuery &query)
{
    return ComponentConditionData(intOf(query, "id"), intOf(query, "executionId"),
                                  intOf(query, "questionComponentId"), textOf(query, "conditionString"),
                                  textOf(query, "settingsString"), textOf(query, "type"), textOf(query, "color"),
                                  textOf(query, "image"), textOf(query, "imageCode"),
                                  textOf(query, "sExecutionId"));
}

// Each reader fixes the table, the log text and the row function for one record type. The save
// methods take the table name from here as well, so a renamed table has to match its creation
// statement and the literal list in deleteStructure too.
const TableReader<ChainData> chains{QStringLiteral("chaindata"), QStringLiteral("Reading ChainData from local DB"),
                                    chainFromRow};
const TableReader<ChainToChainData> chainLinks{QStringLiteral("chaintochaindata"),
                                               QStringLiteral("Reading ChainToChainData from local DB"),
                                               chainToChainFromRow};
const TableReader<QuestionData> questions{QStringLiteral("questiondata"),
                                          QStringLiteral("Reading QuestionData from local DB"), questionFromRow};
const TableReader<ComponentData> components{QStringLiteral("componentdata"),
                                            QStringLiteral("Reading ComponentData from local DB"), componentFromRow};
const TableReader<ComponentConditionData> conditions{QStringLiteral("componentconditiondata"),
                                                     QStringLiteral("Reading ComponentConditionData from local DB"),
                                                     conditionFromRow};

// Shared by both permission lookups. The head must select id and permission and stop right after
// the opening bracket of its IN list, with the fixed values in the order of the question marks
// before it.
QMap<int, ComponentPermission> permissionsWhere(const QString &head, const QVariantList &fixed,
                                                const QList<int> &componentIds)
{
    // Ids without a matching row get no entry. Callers should test for the key, because reading a
    // missing one from a const QMap gives a default-built permission.
    QMap<int, ComponentPermission> permissions;
    selectIn(head, fixed, intsToVariants(componentIds), QStringLiteral("Reading ComponentData.permission from local DB"),
             [&](const QSqlQuery &query) {
                 // insert replaces an existing entry, so if two rows share an id, the permission
                 // of the one read last is kept.
                 permissions.insert(intOf(query, "id"), ComponentPermission::fromString(textOf(query, "permission")));
             });
    return permissions;
}


} // namespace

// The table name is written out here because stages have no reader to take it from.
bool ExecutionStructureTables::saveStages(const QList<StageData> &stages, bool replace)
{
    return insertRecords(ExecutionTableStatements::stagedata, replace, QStringLiteral("stagedata"), stages, stageRow,
                  QStringLiteral("Inserting stagedata"));
}

// The parameter is named rows because one named chains would hide the reader whose table name is
// needed here.
bool ExecutionStructureTables::saveChains(const QList<ChainData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::chaindata, replace, chains.table, rows, chainRow,
                  QStringLiteral("Inserting chaindata"));
}

bool ExecutionStructureTables::saveChainToChains(const QList<ChainToChainData> &links, bool replace)
{
    return insertRecords(ExecutionTableStatements::chaintochaindata, replace, chainLinks.table, links, chainToChainRow,
                  QStringLiteral("Inserting ChainToChainData"));
}

bool ExecutionStructureTables::saveQuestions(const QList<QuestionData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::questiondata, replace, questions.table, rows, questionRow,
                  QStringLiteral("Inserting questiondata"));
}

bool ExecutionStructureTables::saveComponents(const QList<ComponentData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::componentdata, replace, components.table, rows, componentRow,
                  QStringLiteral("Inserting componentdata"));
}

bool ExecutionStructureTables::saveComponentConditions(const QList<ComponentConditionData> &rows, bool replace)
{
    return insertRecords(ExecutionTableStatements::componentconditiondata, replace, conditions.table, rows, conditionRow,
                  QStringLiteral("Inserting componentconditiondata"));
}

// Clears everything stored under the execution id in the six listed tables, whatever sExecutionId
// the rows carry. One of them, componentparamsdata, has no save method in this class but is
// cleared along with the rest.
bool ExecutionStructureTables::deleteStructure(int executionId)
{
    const QVariantMap key = byExecutionBinds(executionId);
    const QString warning = QStringLiteral("Deleting the content of execution %1").arg(executionId);
    // Opened before the loop so that the six deletes belong to one unit of work. If one fails, the
    // method returns false without asking for a commit.
    SqlTransaction transaction;
    for (const char *table : {"chaindata", "questiondata", "componentdata", "componentparamsdata",
                              "componentconditiondata", "chaintochaindata"}) {
        // Only the table name goes into the SQL text, taken from the literals above. The execution
        // id is bound, and the same key map serves every pass because the placeholder does not
        // change.
        if (!run(QStringLiteral("DELETE FROM %1 WHERE executionId=:executionId").arg(QLatin1String(table)), key,
                 warning, QStringLiteral("DELETE ERROR:")))
            return false;
    }
    return transaction.commit();
}

// Does not limit the execution, so every row with this chain id and stage is returned, whichever
// execution it belongs to.
QList<ChainData> ExecutionStructureTables::getChainsByIdAndStage(int chainId, int stageId) const
{
    return chains.where(QStringLiteral("id=:chainId AND stageId=:stageId"),
                        binds({{"chainId", chainId}, {"stageId", stageId}}));
}

// Goes from the execution to its stage by a join on executiondata.stageId. The result stays empty
// if the execution is unknown or its stage is not stored, which a caller cannot tell apart from a
// stage with an empty name.
QString ExecutionStructureTables::stageNameOfExecution(int executionId) const
{
    QString name;
    // The query selects one column, so the callback reads it by index 0, and LIMIT 1 means the
    // callback has at most one row to take the name from.
    select(QStringLiteral("SELECT stagedata.name FROM stagedata JOIN executiondata ON executiondata.stageId = "
                          "stagedata.id WHERE executiondata.id=:executionId LIMIT 1"),
           binds({{"executionId", executionId}}), QStringLiteral("Reading the stage of an execution"),
           [&name](const QSqlQuery &query) { name = query.value(0).toString(); });
    return name;
}

QList<ChainData> ExecutionStructureTables::getChainsByStage(int stageId) const
{
    return chains.where(QStringLiteral("stageId=:stageId"), binds({{"stageId", stageId}}));
}

QList<ChainData> ExecutionStructureTables::getChainsByExecution(int executionId) const
{
    return byExecution(chains, executionId);
}

// Narrower than getChainsByIdAndStage in that it stays within one execution. The result is still a
// list and is empty when nothing matches.
QList<ChainData> ExecutionStructureTables::getChainsByExecutionAndId(int executionId, int chainId) const
{
    return chains.where(QStringLiteral("executionId=:executionId AND id=:chainId"),
                        binds({{"executionId", executionId}, {"chainId", chainId}}));
}

// Asks for one chain id at several positions, which shows that a chain id alone need not identify
// a single row within an execution.
QList<ChainData> ExecutionStructureTables::getChainsAtPositions(int executionId, int chainId, const QList<int> &positions) const
{
    // The values are matched by order, not by name: for execution 40, chain 7 and positions 0 and
    // 2, the first two marks take 40 and 7, and the list takes 0 and 2. The text ends at the open
    // bracket because whereIn adds the list.
    return chains.whereIn(QStringLiteral("executionId=? AND id=? AND position IN ("), {executionId, chainId},
                          intsToVariants(positions));
}

QList<ChainData> ExecutionStructureTables::getChainsByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byExecutionAndSId(chains, executionId, sExecutionId);
}

// Follows links forwards only: a link from chain 3 to chain 5 is found for 3 but not for 5. Links
// of all executions are considered.
QList<ChainToChainData> ExecutionStructureTables::getChainToChainsByCurrentChain(int chainId) const
{
    return chainLinks.where(QStringLiteral("currentChainId=:chainId"), binds({{"chainId", chainId}}));
}

QList<ChainToChainData> ExecutionStructureTables::getChainToChainsByExecution(int executionId) const
{
    return byExecution(chainLinks, executionId);
}

QList<ChainToChainData> ExecutionStructureTables::getChainToChainsByExecutionAndSId(int executionId,
                                                                                    const QString &sExecutionId) const
{
    return byExecutionAndSId(chainLinks, executionId, sExecutionId);
}

QList<QuestionData> ExecutionStructureTables::getQuestionsByExecution(int executionId) const
{
    return byExecution(questions, executionId);
}

QList<QuestionData> ExecutionStructureTables::getQuestionsByChain(int executionId, int chainId) const
{
    return byExecutionAndChain(questions, executionId, chainId);
}

// Uses sExecutionId in place of the numeric execution id, for callers that only have that key.
QList<QuestionData> ExecutionStructureTables::getQuestionsBySIdAndChain(const QString &sExecutionId, int chainId) const
{
    return bySIdAndChain(questions, sExecutionId, chainId);
}

QList<QuestionData> ExecutionStructureTables::getQuestionsByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byExecutionAndSId(questions, executionId, sExecutionId);
}

// Filters by chain alone, across executions, and passes readingLabel as an extra argument that the
// other component lookups leave out.
QList<ComponentData> ExecutionStructureTables::getComponentsByChain(int chainId) const
{
    return components.where(QStringLiteral("chainId=:chainId"), binds({{"chainId", chainId}}), readingLabel);
}

QList<ComponentData> ExecutionStructureTables::getComponentsByExecution(int executionId) const
{
    return byExecution(components, executionId);
}

QList<ComponentData> ExecutionStructureTables::getComponentsByExecutionAndChain(int executionId, int chainId) const
{
    return byExecutionAndChain(components, executionId, chainId);
}

// The three conditions narrow the search to one component within a chain of one execution, yet a
// list is returned, so check for an empty result.
QList<ComponentData> ExecutionStructureTables::getComponentsByExecutionChainAndId(int executionId, int chainId,
                                                                                  int componentId) const
{
    return components.where(QStringLiteral("executionId=:executionId AND chainId=:chainId AND id=:componentId"),
                            binds({{"executionId", executionId}, {"chainId", chainId}, {"componentId", componentId}}));
}

QList<ComponentData> ExecutionStructureTables::getComponentsByExecutionAndSId(int executionId, const QString &sExecutionId) const
{
    return byExecutionAndSId(components, executionId, sExecutionId);
}

// Writes to position only when a row matches and leaves the caller's value untouched otherwise, so
// a default set beforehand survives. The result tells the two cases apart.
bool ExecutionStructureTables::getNotificationLabelPosition(int executionId, int chainId, int componentId, int &position) const
{
    bool found = false;
    select(QStringLiteral("SELECT notificationLabelPosition FROM componentdata WHERE executionId=:executionId AND "
                          "chainId=:chainId AND id=:componentId"),
           binds({{"executionId", executionId}, {"chainId", chainId}, {"componentId", componentId}}),
           components.warning, [&](const QSqlQuery &query) {
               // If several rows match, the first one decides; later rows find the flag already
               // set and change nothing.
               if (!found)
                   position = query.value(0).toInt();
               found = true;
           });
    return found;
}

// Limits the lookup to one question of one chain, so an id in the list that belongs to another
// question gets no entry in the map.
QMap<int, ComponentPermission> ExecutionStructureTables::getComponentPermissions(int executionId, int chainId, int questionId,
                                                                                 const QList<int> &componentIds) const
{
    // The fixed values must stay in the order execution, chain, question, since the question marks
    // are filled by position.
    return permissionsWhere(QStringLiteral("SELECT id, permission FROM componentdata WHERE executionId=? AND "
                                           "chainId=? AND questionId=? AND id IN ("),
                            {executionId, chainId, questionId}, componentIds);
}

// Does the same lookup with sExecutionId as the first key. Only the first condition and the first
// fixed value differ, and these two must be changed together.
QMap<int, ComponentPermission> ExecutionStructureTables::getComponentPermissionsBySId(const QString &sExecutionId, int chainId,
                                                                                      int questionId,
                                                                                      const QList<int> &componentIds) const
{
    return permissionsWhere(QStringLiteral("SELECT id, permission FROM componentdata WHERE sExecutionId=? AND "
                                           "chainId=? AND questionId=? AND id IN ("),
                            {sExecutionId, chainId, questionId}, componentIds);
}

QList<ComponentConditionData> ExecutionStructureTables::getComponentConditionsByExecution(int executionId) const
{
    return byExecution(conditions, executionId);
}

// Requires both keys to match, so conditions stored for the same execution under another
// sExecutionId are left out.
QList<ComponentConditionData> ExecutionStructureTables::getComponentConditionsByExecutionAndSId(int executionId,
                                                                                                const QString &sExecutionId) const
{
    return byExecutionAndSId(conditions, executionId, sExecutionId);
}
