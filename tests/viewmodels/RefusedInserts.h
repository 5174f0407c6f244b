#pragma once

#include <QSqlQuery>
#include <QString>

/** Makes every new row of a table fail, as a full disk does, while it lives or until lifted. */
class RefusedInserts
{
public:
    /** Only the rows the condition holds for (on NEW) when one is given. */
    explicit RefusedInserts(const QString &table, const QString &condition = QString())
        : m_trigger(QStringLiteral("refuse_") + table)
    {
        const QString when = condition.isEmpty() ? QString() : QStringLiteral("WHEN %1 ").arg(condition);
        QSqlQuery query;
        m_active = query.exec(QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE INSERT ON %2 "
                                             "%3BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                                  .arg(m_trigger, table, when));
    }
    ~RefusedInserts() { lift(); }
    RefusedInserts(const RefusedInserts &) = delete;
    RefusedInserts &operator=(const RefusedInserts &) = delete;

    bool isActive() const { return m_active; }

    void lift()
    {
        if (!m_active)
            return;
        QSqlQuery query;
        query.exec(QStringLiteral("DROP TRIGGER ") + m_trigger);
        m_active = false;
    }

private:
    QString m_trigger;
    bool m_active = false;
};
