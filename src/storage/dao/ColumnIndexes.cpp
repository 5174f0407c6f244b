#include "storage/dao/ColumnIndexes.h"

namespace {

thread_local ColumnIndexes *innermost = nullptr;

} // namespace

ColumnIndexes::ColumnIndexes(const QSqlQuery &query)
    : m_query(query)
    , m_outer(innermost)
{
    innermost = this;
}

ColumnIndexes::~ColumnIndexes()
{
    innermost = m_outer;
}

ColumnIndexes *ColumnIndexes::covering(const QSqlQuery &query)
{
    for (ColumnIndexes *indexes = innermost; indexes; indexes = indexes->m_outer) {
        if (&indexes->m_query == &query)
            return indexes;
    }
    return nullptr;
}

// A name is known by where its characters lie; the characters are compared too, so that a buffer
// that holds another name by then is looked up afresh. The record is read once, on the first value:
// its names are the same on every row.
template<typename Name>
int ColumnIndexes::indexOf(const void *key, const Name &name)
{
    for (const Column &column : m_columns) {
        if (column.key == key && column.name == name)
            return column.index;
    }
    if (!m_recordRead) {
        m_record = m_query.record();
        m_recordRead = true;
    }
    Column column;
    column.key = key;
    column.name = QString(name);
    column.index = m_record.indexOf(column.name);
    m_columns.push_back(column);
    return column.index;
}

QVariant ColumnIndexes::value(const QSqlQuery &query, QLatin1String column)
{
    ColumnIndexes *indexes = covering(query);
    const int index = indexes ? indexes->indexOf(column.data(), column) : -1;
    // Outside an instance, and for a name the record lacks (with QSqlQuery's warning), by name.
    return index >= 0 ? query.value(index) : query.value(QString(column));
}

QVariant ColumnIndexes::value(const QSqlQuery &query, const QString &column)
{
    ColumnIndexes *indexes = covering(query);
    const int index = indexes ? indexes->indexOf(column.constData(), column) : -1;
    return index >= 0 ? query.value(index) : query.value(column);
}
