#pragma once

#include <QList>
#include <QSet>
#include <QString>

/**
 * The rule of every list fetched page by page: a row the list holds is not listed again. The server counts
 * pages from the newest item; one that arrives (or goes) between two requests moves the rest by one place,
 * so the next page starts with a row of the page before.
 */
class PagedRows
{
public:
    /**
     * The rows of a page to append, in the page's order: those whose key is neither listed nor earlier in the
     * page. A row without a key (empty) cannot be told from another and is always taken.
     */
    template<typename Row, typename KeyOf>
    static QList<Row> unlisted(const QList<Row> &listed, const QList<Row> &page, KeyOf keyOf)
    {
        QSet<QString> seen;
        seen.reserve(listed.size() + page.size());
        for (const Row &row : listed)
            seen.insert(keyOf(row));
        QList<Row> fresh;
        for (const Row &row : page) {
            const QString key = keyOf(row);
            if (key.isEmpty()) {
                fresh.append(row);
                continue;
            }
            if (seen.contains(key))
                continue;
            seen.insert(key);
            fresh.append(row);
        }
        return fresh;
    }
};
