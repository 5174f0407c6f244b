// The platform's activity and notice content reply, converted under its execution id and by its guid.

#include "FuzzTarget.h"

#include "model/convert/VaskReserveDataConversion.h"
#include "model/reply/vask/ServerVaskReserveData.h"

TELVARION_FUZZ_TARGET(vask_reply)
{
    const QJsonDocument document = fuzzJson(input);
    if (!document.isObject())
        return;
    const ServerVaskReserveData reply = ServerVaskReserveData::fromJson(document.object());
    const VaskReserveData byId = makeVaskReserveData(reply, 7);
    const VaskReserveData byGuid = makeVaskReserveDataByGuid(reply, 7);
    (void)byId;
    (void)byGuid;
}
