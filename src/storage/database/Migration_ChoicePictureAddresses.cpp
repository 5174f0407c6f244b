#include "Migration_ChoicePictureAddresses.h"

#include "storage/database/ExecutionTableStatements.h"

int Migration_ChoicePictureAddresses::version() const
{
    return 26;
}

MigrationStatements Migration_ChoicePictureAddresses::statements() const
{
    // An older release wrote the local file over the address once the picture was downloaded: such a row keeps no
    // address, and its file is the only copy the phone can show. A row never downloaded still holds the address.
    return {{ExecutionTableStatements::attachmententitydata,
             QStringLiteral("ALTER TABLE attachmententitydata ADD serverUrl TEXT"),
             QStringLiteral("UPDATE attachmententitydata SET serverUrl = url "
                            "WHERE url LIKE 'http://%' OR url LIKE 'https://%'")},
            {QStringLiteral("ALTER TABLE attachmententitydata DROP COLUMN serverUrl")}};
}
