#pragma once

#include <QSqlQuery>
#include <QString>

/** Makes every write of an answered component fail, as a full disk does, while it lives. */
class RefusedAnswerWrites
{
public:
    /** Only the rows of this component when it is given. */
    explicit RefusedAnswerWrites(int componentId = 0)
    {
        const QString when = componentId ? QStringLiteral("WHEN NEW.id = %1 ").arg(componentId) : QString();
        QSqlQuery query;
        m_active = query.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_answers BEFORE INSERT ON answeredcomponentdata "
                                             "%1BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                                  .arg(when));
    }
    ~RefusedAnswerWrites() { lift(); }
    RefusedAnswerWrites(const RefusedAnswerWrites &) = delete;
    RefusedAnswerWrites &operator=(const RefusedAnswerWrites &) = delete;

    bool isActive() const { return m_active; }

    void lift()
    {
        if (!m_active)
            return;
        QSqlQuery query;
        query.exec(QStringLiteral("DROP TRIGGER refuse_answers"));
        m_active = false;
    }

private:
    bool m_active = false;
};
