/*
 * Adds a text column to activitydbitem, NULL in rows already stored; going back drops it with its
 * values.
 */
#include "Migration_MediaServerUrl.h"

int Migration_MediaServerUrl::version() const
{
    return 2;
}

MigrationStatements Migration_MediaServerUrl::statements() const
{
    return {{QStringLiteral("ALTER TABLE activitydbitem              ADD mediaServerUrl text")},
            {QStringLiteral("ALTER TABLE activitydbitem              DROP COLUMN mediaServerUrl")}};
}
