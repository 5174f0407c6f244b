#include "storage/dao/SqlTransaction.h"

#include "storage/dao/WriteFailure.h"
#include "storage/database/StoredAnswersRevision.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

/** Units open now, the outermost first: a kept outermost unit ends what a refused write left to tell. */
int openUnits = 0;

bool execute(const QString &statement)
{
    QSqlQuery query;
    if (query.exec(statement))
        return true;
    qWarning().noquote() << statement << "failed:" << query.lastError().text();
    WriteFailure::record(query.lastError());
    return false;
}

} // namespace

SqlTransaction::SqlTransaction()
{
    // Savepoint names only need to differ between units open at the same time.
    static unsigned counter = 0;
    m_name = QStringLiteral("unit_%1").arg(++counter);
    m_open = execute(QStringLiteral("SAVEPOINT ") + m_name);
    if (m_open)
        ++openUnits;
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
        if (--openUnits == 0)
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
    --openUnits;
    // What the unit wrote is taken back: copies of stored rows made since are no longer known to match.
    storedRowsRolledBack();
    if (execute(QStringLiteral("ROLLBACK TO ") + m_name) && execute(QStringLiteral("RELEASE ") + m_name))
        return;
    // The outermost commit failed and the savepoint is gone or stuck: end the whole transaction.
    QSqlQuery query;
    query.exec(QStringLiteral("ROLLBACK"));
}
