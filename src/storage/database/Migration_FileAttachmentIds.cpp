#include "Migration_FileAttachmentIds.h"

#include "storage/database/ExecutionTableStatements.h"

namespace {

const QString columns = QStringLiteral(
    "id, componentId, fileUrl, serverUrl, type, serverId, executionId, uploaded, fromServer, latitude, longitude, "
    "creationDateTime, sExecutionId");

/** The statements that copy the rows into the table the create statement makes under a new name. */
QStringList rebuiltAs(QString create)
{
    create.replace(QStringLiteral("IF NOT EXISTS fileattachmentdata ("), QStringLiteral("fileattachmentdata_new ("));
    return {create,
            QStringLiteral("INSERT INTO fileattachmentdata_new (%1) SELECT %1 FROM fileattachmentdata").arg(columns),
            QStringLiteral("DROP TABLE fileattachmentdata"),
            QStringLiteral("ALTER TABLE fileattachmentdata_new RENAME TO fileattachmentdata")};
}

} // namespace

int Migration_FileAttachmentIds::version() const
{
    return 7;
}

MigrationStatements Migration_FileAttachmentIds::statements() const
{
    // The copy fills the table's sequence with the largest id stored so far.
    return {rebuiltAs(ExecutionTableStatements::fileattachmentdataNumbered),
            rebuiltAs(ExecutionTableStatements::fileattachmentdata)};
}
