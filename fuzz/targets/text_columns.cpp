// JSON kept in text columns, read back through the data-access readers: the input is written into
// every such column of stored execution content and read through the data-access object, and it is
// selected under the names of the answer and activity cache columns and read by their row readers.

#include "FuzzTarget.h"

#include "storage/dao/ActivityRowMappers.h"
#include "storage/dao/AnswerRows.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/dao/JsonTextColumns.h"
#include "storage/database/DatabaseManager.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const int executionId = 900;
const QString serverId = QStringLiteral("s-900");

const char *const updates[] = {
    "UPDATE componentparamsdata SET validationValue = :text, collectionData = :text, warning = :text, "
    "confirm = :text, address = :text, documentFormats = :text, printForms = :text, withPrintForm = 1, "
    "colorSettings = :text",
    "UPDATE entityvaluedata SET valueObject = :text",
    ("INSERT OR REPLACE INTO entityvaluedata (id, entityId, componentId, executionId, valueGuid, valueXsdData, "
     "sExecutionId) VALUES ('2', 8, 10, 900, :text, :text, 's-900')"),
    "UPDATE selectedcomponentdata SET galleryAnswer = :text, geoValue = :text",
};

// One stored row of each table with text columns, in a database of its own.
ExecutionDao &storedExecution()
{
    static QTemporaryDir folder;
    static ExecutionDao *dao = nullptr;
    if (dao)
        return *dao;
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
    DatabaseManager::openDatabase();
    {
        // A pragma that answers with a row keeps its statement open until the query ends; a write's savepoint
        // cannot open beside it.
        QSqlQuery pragma;
        pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        pragma.exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    }
    dao = new ExecutionDao();

    ExecutionData execution;
    execution.id = executionId;
    execution.sId = serverId;
    TELVARION_FUZZ_REQUIRE_WRITTEN(dao->saveExecution(execution, true));
    VaskComponentParamsData params;
    params.executionId = executionId;
    params.componentId = 10;
    params.sExecutionId = serverId;
    TELVARION_FUZZ_REQUIRE_WRITTEN(dao->saveComponentParams(QList<VaskComponentParamsData>{params}, true));
    VaskEntityValueData value;
    value.id = 1;
    value.entityId = 8;
    value.componentId = 10;
    value.executionId = executionId;
    value.sExecutionId = serverId;
    TELVARION_FUZZ_REQUIRE_WRITTEN(dao->saveEntityValues(QList<VaskEntityValueData>{value}, true));
    SelectedComponentData selected;
    selected.id = 5;
    selected.executionId = executionId;
    selected.sExecutionId = serverId;
    TELVARION_FUZZ_REQUIRE_WRITTEN(dao->saveSelectedComponents(QList<SelectedComponentData>{selected}, true));

    // Without the rows every input would be read from nothing.
    if (dao->getComponentParamsByExecution(executionId).isEmpty()
        || dao->getEntityValuesByExecutionAndSId(executionId, serverId).isEmpty()
        || dao->getSelectedComponentsByExecution(executionId).isEmpty()) {
        std::fprintf(stderr, "text_columns: the stored rows are missing\n");
        std::abort();
    }
    return *dao;
}

} // namespace

TELVARION_FUZZ_TARGET(text_columns)
{
    const QString text = QString::fromUtf8(input);
    (void)textToJsonArray(text);
    (void)textToIntStringMap(text);

    ExecutionDao &dao = storedExecution();
    for (const char *statement : updates) {
        QSqlQuery query;
        query.prepare(QString::fromLatin1(statement));
        query.bindValue(QStringLiteral(":text"), text);
        query.exec();
    }
    (void)dao.getComponentParamsByExecution(executionId);
    (void)dao.getEntityValuesByExecutionAndSId(executionId, serverId);
    (void)dao.getSelectedComponentsByExecution(executionId);

    QSqlQuery row;
    row.prepare(QStringLiteral(
        "SELECT :text AS geoValue, :text AS enabledElements, :text AS listAnswer, :text AS isChainCheckedAnswer, "
        ":text AS subChainsColors, :text AS subChainsImages, :text AS subChainsImagesCodes, :text AS coordinates, "
        "'Polygon' AS geometryType"));
    row.bindValue(QStringLiteral(":text"), text);
    if (row.exec() && row.next()) {
        (void)AnswerRows::answeredComponentFromRow(row);
        (void)AnswerRows::answerGeoOf(row);
        (void)ActivityRowMappers::readObject(row);
    }
}
