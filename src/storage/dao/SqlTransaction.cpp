#include "storage/dao/SqlTransaction.h"

#include "storage/dao/WriteFailure.h"
#include "storage/database/StoredAnswersRevision.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

/** Units open now, the outermost first: a kept outermost unit ends what a refused write left to tell. */
int openUnits = 0;

} // namespace

SqlTransaction::SqlTransaction()
    : SqlTransaction(QString())
{
}

SqlTransaction::SqlTransaction(const QString &connection)
    : m_connection(connection)
{
    // Savepoint names only need to differ between units open at the same time.
    static unsigned counter = 0;
    m_name = QStringLiteral("unit_%1").arg(++counter);
    m_open = execute(QStringLiteral("SAVEPOINT ") + m_name);
    if (m_open && m_connection.isEmpty())
        ++openUnits;
}

bool SqlTransaction::execute(const QString &statement) const
{
    QSqlQuery query(m_connection.isEmpty() ? QSqlDatabase::database() : QSqlDatabase::database(m_connection, false));
    if (query.exec(statement))
        return true;
    qWarning().noquote() << statement << "failed:" << query.lastError().text();
    if (m_connection.isEmpty())
        WriteFailure::record(query.lastError());
    return false;
}

SqlTransaction::~SqlTransaction()
{
    if (m_open)
        rollback();
}

bool SqlTransaction::commit()
{
    if (!m_open)
        return false;
    if (execute(QStringLiteral("RELEASE ") + m_name)) {
        m_open = false;
        if (m_connection.isEmpty() && --openUnits == 0)
            WriteFailure::clear();
        return true;
    }
    rollback();
    return false;
}

void SqlTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_connection.isEmpty()) {
        --openUnits;
        // What the unit wrote is taken back: copies of stored rows made since are no longer known to match.
        storedRowsRolledBack();
    }
    if (execute(QStringLiteral("ROLLBACK TO ") + m_name) && execute(QStringLiteral("RELEASE ") + m_name))
        return;
    // The outermost commit failed and the savepoint is gone or stuck: end the whole transaction.
    QSqlQuery query(m_connection.isEmpty() ? QSqlDatabase::database() : QSqlDatabase::database(m_connection, false));
    query.exec(QStringLiteral("ROLLBACK"));
}
