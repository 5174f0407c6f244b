/*
 * Writes and reads the rows of the table screendata. insertScreens runs the table statement, then
 * inserts the list inside one transaction and leaves before the commit at the first row that
 * fails; getScreens turns each stored row back into a ScreenDbItem. An empty list inserts nothing
 * but still goes on to the commit.
 */
#include "ScreenDao.h"

#include "storage/dao/ColumnIndexes.h"
#include "storage/dao/DaoQueries.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/CacheTableStatements.h"

#include <QSqlQuery>

bool ScreenDao::insertScreens(const QList<ScreenDbItem> &screens, bool replace)
{
    SqlTransaction transaction;
    {
        // Lives in an inner block so that it is destroyed before the commit.
        QSqlQuery query;
        query.exec(CacheTableStatements::screendata);
        // Built once for the whole list, so the choice made by replace holds for every row of the
        // call.
        const QString statement = DaoQueries::insertStatement(
            replace, QStringLiteral("screendata"),
            {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("description"),
             QStringLiteral("title"), QStringLiteral("platform")});
        for (const ScreenDbItem &screen : screens) {
            const bool ok = DaoQueries::exec(query, statement,
                                           {{QStringLiteral("id"), screen.id},
                                            {QStringLiteral("name"), screen.name},
                                            {QStringLiteral("description"), screen.description},
                                            {QStringLiteral("title"), screen.title},
                                            {QStringLiteral("platform"), screen.platform}},
                                           QStringLiteral("Start insert screens."),
                                           QStringLiteral("INSERT ERROR:"));
            if (!ok)
                return false;
        }
    }
    return transaction.commit();
}

// A failed select gives an empty list, which looks the same to the caller as a table without rows.
QList<ScreenDbItem> ScreenDao::getScreens()
{
    QList<ScreenDbItem> screens;
    QSqlQuery query;
    if (!DaoQueries::exec(query, QStringLiteral("SELECT * FROM `screendata`"), {},
                        QStringLiteral("Getting screens from DB."), QStringLiteral("SELECT ERROR:")))
        return screens;
    // Has to outlive the loop, though it is not used by name: column positions are found once per
    // query while it exists.
    const ColumnIndexes columns(query);
    while (query.next()) {
        screens.append(ScreenDbItem(ColumnIndexes::value(query, QLatin1String("id")).toInt(),
                                    ColumnIndexes::value(query, QLatin1String("name")).toString(),
                                    ColumnIndexes::value(query, QLatin1String("description")).toString(),
                                    ColumnIndexes::value(query, QLatin1String("title")).toString(),
                                    ColumnIndexes::value(query, QLatin1String("platform")).toString()));
    }
    return screens;
}
