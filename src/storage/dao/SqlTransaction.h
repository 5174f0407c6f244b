#pragma once

#include <QString>

/**
 * One unit of writes on the default connection, made of a savepoint so that units nest: inside another
 * unit it commits into that one, alone it is the transaction. Left without commit it rolls back. A
 * failed commit (a full disk, say) rolls back too, so no transaction stays open to swallow later writes.
 */
class SqlTransaction
{
public:
    SqlTransaction();
    /** The same on the named connection (a database set aside, say); it tells no write failure of the default. */
    explicit SqlTransaction(const QString &connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    /** False, with a warning, when the writes could not be kept; they are rolled back then. */
    [[nodiscard]] bool commit();
    void rollback();

private:
    bool execute(const QString &statement) const;

    QString m_connection;
    QString m_name;
    bool m_open = false;
};
