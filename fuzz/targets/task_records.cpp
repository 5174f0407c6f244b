// Replies behind the lists and the map: filters, notifications and their paging, dimensions and
// measures, markers and locations, rejection reasons, addresses, acceptances, meetings and updated
// task fields.

#include "FuzzTarget.h"

#include "api/dimensions/VaskDimensionData.h"
#include "api/notifications/NotificationData.h"
#include "api/notifications/PagingResponse.h"
#include "api/replies/LocationsData.h"
#include "api/replies/RejectionReasonResponse.h"
#include "api/replies/ServerDimensionData.h"
#include "api/replies/ServerMarkerData.h"
#include "api/replies/ServerMeasureData.h"
#include "model/address/ServerAddressResponse.h"
#include "model/content/ApiTaskUpdateFieldsData.h"
#include "model/tasks/ServerAcceptanceData.h"
#include "model/tasks/VksMeetingRequest.h"
#include "model/tasks/filters/TaskFiltersData.h"

// Sends each parsed object through every reply reader in turn, whatever kind of reply it
// resembles, so a reader also meets objects whose keys belong to another one. Where a result has a
// conversion to an item, it is applied at once, which carries odd values one step further.
TELVARION_FUZZ_TARGET(task_records)
{
    const QJsonDocument document = fuzzJson(input);
    // Markers and addresses also have readers that take a whole array; a document that is an
    // object skips this block and goes only to the one below.
    if (document.isArray()) {
        for (const ServerMarkerData &marker : ServerMarkerData::listFromJson(document.array()))
            (void)toMarkerItem(marker);
        (void)ServerAddressResponse::listFromJsonArray(document.array());
    }
    // Addresses are read from a single object here, through another entry point than the array
    // reader above.
    forEachFuzzObject(document, [](const QJsonObject &object) {
        (void)TaskFiltersData::fromJson(object);
        (void)notificationDataToItem(NotificationData::fromJson(object));
        (void)PagingResponse::fromJson(object);
        (void)VaskDimensionData::fromJson(object);
        (void)dimensionToItem(ServerDimensionData::fromJson(object));
        (void)measureToItem(ServerMeasureData::fromJson(object));
        (void)toMarkersDataItem(LocationsData::fromJson(object));
        (void)rejectionReasonToItem(RejectionReasonResponse::fromJson(object));
        (void)ServerAddressResponse::listFromJson(object);
        (void)ServerAcceptanceData::fromJson(object);
        (void)VksMeetingRequest::fromJson(object);
        (void)ApiTaskUpdateFieldsData::fromJson(object);
    });
}
