#pragma once

#include "storage/dao/DailyTrackDao.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/dao/NotificationDao.h"
#include "storage/dao/ProfileDao.h"
#include "storage/dao/ScreenDao.h"
#include "storage/dao/StateDao.h"
#include "storage/dao/TaskDao.h"

#include <QString>

class QSqlQuery;

/**
 * Opens the one SQLite database on Qt's default connection and migrates it when built; every table is
 * reached through its DAOs. The connection lives in Qt's registry, not here, and stays open for the run.
 */
class DatabaseManager
{
public:
    DatabaseManager();
    DatabaseManager(const DatabaseManager &) = delete;
    DatabaseManager &operator=(const DatabaseManager &) = delete;

    TaskDao *taskDao() { return &m_taskDao; }
    ScreenDao *screenDao() { return &m_screenDao; }
    ExecutionDao *executionDao() { return &m_executionDao; }
    StateDao *stateDao() { return &m_stateDao; }
    ProfileDao *profileDao() { return &m_profileDao; }
    DailyTrackDao *dailyTrackDao() { return &m_dailyTrackDao; }
    NotificationDao *notificationDao() { return &m_notificationDao; }

    /** The database file inside the application's data folder. */
    static QString databasePath();

    /** Registers the default connection on the file, opens it and brings its schema up to date. */
    static void openDatabase();
    /**
     * openDatabase as a release whose newest migration is the version: none after it is applied, and the
     * schema counts as up to date. A file such a release leaves is what the next start brings up.
     */
    static void openDatabaseAsRelease(int newestVersion);

    /** Whether the last attempt left migrations of the open database unapplied. */
    static bool isSchemaBehind();
    /** Whether that attempt failed for lack of space on the device. */
    static bool isSchemaBehindForLackOfSpace();
    /**
     * Tries the migrations left unapplied once more (space may have come back since); true when the schema
     * is up to date, also when nothing was left.
     */
    static bool catchUpSchema();

    /**
     * Deletes the file; the open connection keeps answering from it until the next openDatabase. False
     * when the file is still there.
     */
    [[nodiscard]] static bool removeDatabase();

    /** Developer console: runs one statement, prints a SELECT's rows and tells whether it ran. */
    [[nodiscard]] static bool executeQuery(const QString &statement);
    static void printQueryResult(QSqlQuery &query);

private:
    TaskDao m_taskDao;
    ScreenDao m_screenDao;
    ExecutionDao m_executionDao;
    StateDao m_stateDao;
    ProfileDao m_profileDao;
    DailyTrackDao m_dailyTrackDao;
    NotificationDao m_notificationDao;
};
