#pragma once

#include <QSqlQuery>
#include <QVariant>

/**
 * A full disk for the database of the default connection: while it lives, the file may not grow by a
 * single page, so any write that needs a new page fails as it would on a device without free space.
 */
class PageCap
{
public:
    PageCap()
    {
        QSqlQuery query;
        if (query.exec(QStringLiteral("PRAGMA page_count")) && query.next())
            m_capped = query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(query.value(0).toInt()));
    }
    ~PageCap() { lift(); }
    PageCap(const PageCap &) = delete;
    PageCap &operator=(const PageCap &) = delete;

    /** Whether the cap took effect. */
    bool isCapped() const { return m_capped; }

    /** Space again, as after the inspector freed some. */
    void lift()
    {
        if (!m_capped)
            return;
        QSqlQuery query;
        query.exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        m_capped = false;
    }

private:
    bool m_capped = false;
};
