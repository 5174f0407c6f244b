// The execution content reply: read, then flattened into the rows that storage saves.

#include "FuzzTarget.h"

#include "model/convert/ReserveDataConversion.h"
#include "model/reply/ServerReserveData.h"

TELVARION_FUZZ_TARGET(execution_reply)
{
    const QJsonDocument document = fuzzJson(input);
    if (!document.isObject())
        return;
    const ServerReserveData reply = ServerReserveData::fromJson(document.object());
    const ReserveData rows = makeReserveData(reply);
    (void)rows;
}
