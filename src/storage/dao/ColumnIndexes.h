#pragma once

#include <QLatin1String>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <vector>

/**
 * The positions of one query's columns, looked up by name once per query instead of once per value:
 * a read by name searches the whole record and compares names without case on every call. While an
 * instance lives, value() reads of its query go by position; reads of any other query, and reads
 * outside every instance, go by name as before. Instances nest, for a row reader that runs a query of
 * its own; they live on the stack of the thread that reads.
 */
class ColumnIndexes
{
public:
    explicit ColumnIndexes(const QSqlQuery &query);
    ~ColumnIndexes();
    ColumnIndexes(const ColumnIndexes &) = delete;
    ColumnIndexes &operator=(const ColumnIndexes &) = delete;

    /** The current row's value of column, as QSqlQuery::value(column) gives it (invalid for no such column). */
    static QVariant value(const QSqlQuery &query, QLatin1String column);
    static QVariant value(const QSqlQuery &query, const QString &column);

private:
    struct Column
    {
        const void *key = nullptr;
        QString name;
        int index = -1;
    };

    static ColumnIndexes *covering(const QSqlQuery &query);
    template<typename Name>
    int indexOf(const void *key, const Name &name);

    const QSqlQuery &m_query;
    ColumnIndexes *m_outer = nullptr;
    bool m_recordRead = false;
    QSqlRecord m_record;
    std::vector<Column> m_columns;
};
