#pragma once

#include "storage/database/MigrationInterface.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

/**
 * Brings the schema of the database on the default connection to the newest version and records
 * each applied version in DbVersion. Keeps no state of its own.
 */
class MigrationManager
{
public:
    /** Every migration, oldest first; a new one is appended with the next version number. */
    static const QList<QSharedPointer<MigrationInterface>> migrations;

    /** Applies every migration newer than the stored version; on failure fills error and stops. */
    [[nodiscard]] static bool migrate(QString *error);
    /** migrate, applying none newer than the version. */
    [[nodiscard]] static bool migrateUpTo(QString *error, int newestVersion);

    /** The version recorded last; 0 when none is recorded, -1 when DbVersion cannot be created. */
    static int currentVersion();

    [[nodiscard]] static bool insertVersion(QString *error, int version);
    /** insertVersion without its log line. */
    [[nodiscard]] static bool recordVersion(QString *error, int version);

    [[nodiscard]] static bool up(QString *error, const MigrationInterface &migration);
    /** Applies the migration and records its version in one transaction; nothing of it stays on failure. */
    [[nodiscard]] static bool upAndRecord(QString *error, const MigrationInterface &migration);
    [[nodiscard]] static bool unroll(QString *error, const MigrationInterface &migration);

    /**
     * Runs the up list, or the down list when down is set, and stops at the first failing statement.
     * A transaction that the list opened and has not closed is rolled back before returning false.
     */
    [[nodiscard]] static bool runStatements(QString *error, const MigrationStatements &statements, bool down);

    /** Takes the schema back, newest first, until the migration of version target. */
    [[nodiscard]] static bool unrollTo(QString *error, int target);

    /** The greatest listed version, -1 for an empty list. */
    static int latestVersion();
};
