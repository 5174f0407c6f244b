// Notices with their forms and submissions, and the activity video rooms with their channels and
// media.

#include "FuzzTarget.h"

#include "api/activities/rooms/ServerCreateRoomVaskVKSData.h"
#include "api/activities/rooms/ServerGetRoomVaskVKSData.h"
#include "api/activities/rooms/VksChannelData.h"
#include "api/activities/rooms/VksMediaInfoData.h"
#include "api/notices/ServerFormData.h"
#include "api/notices/ServerNoticeData.h"
#include "api/notices/ServerSubmissionData.h"
#include "api/notices/ServerSubmissionDimensionData.h"
#include "common/utils/JsonRecordReaders.h"

// Feeds one parsed document first to the list readers, if it is an array, and then object by
// object to the record readers. No reader receives another's result, so the order of the calls
// carries no data between them.
TELVARION_FUZZ_TARGET(notice_room_replies)
{
    const QJsonDocument document = fuzzJson(input);
    // An object such as {} skips this branch, as does a null document, while [] enters it and
    // gives both readers an empty list.
    if (document.isArray()) {
        (void)ServerSubmissionDimensionData::listFromJson(document.array());
        (void)jsonRecordList<ServerNoticeData>(QJsonValue(document.array()));
    }
    // Submission dimensions and notices are read singly here, besides the whole-array readings
    // above.
    forEachFuzzObject(document, [](const QJsonObject &object) {
        (void)ServerNoticeData::fromJson(object);
        (void)ServerFormData::fromJson(object);
        (void)ServerSubmissionData::fromJson(object);
        (void)ServerSubmissionDimensionData::fromJson(object);
        (void)ServerCreateRoomVaskVKSData::fromJson(object);
        (void)ServerGetRoomVaskVKSData::fromJson(object);
        (void)VksChannelData::fromJson(object);
        (void)VksMediaInfoData::fromJson(object);
    });
}
