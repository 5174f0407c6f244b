// What the server sends about activities: cards and list pages, events and event tasks,
// subservice processes, document journals, and the signing and identity-lookup replies.

#include "FuzzTarget.h"

#include "api/activities/ServerActivityData.h"
#include "api/activities/ServerActivityEventsData.h"
#include "api/activities/ServerActivityPageData.h"
#include "api/activities/ServerDocumentFileJournalData.h"
#include "api/activities/ServerEventData.h"
#include "api/activities/ServerEventTaskData.h"
#include "api/activities/ServerSubserviceProcessData.h"
#include "api/activities/ServerVaskEventTasksData.h"
#include "model/reply/activity/ServerActivityStatusData.h"
#include "model/reply/activity/ServerControlActionData.h"
#include "model/reply/signing/ServerEsiaOidFindStatusResponse.h"
#include "model/reply/signing/ServerSignDocumentsResponse.h"

// Parses the input once and hands it to the activity readers at two levels: a top-level array
// whole, then each object by itself. Every object reaches every reader whatever its shape, so
// readers also meet missing fields and wrong types. Nothing is compared; a crash or sanitizer
// report is the finding.
TELVARION_FUZZ_TARGET(activity_replies)
{
    const QJsonDocument document = fuzzJson(input);
    // This reader takes the array itself, including elements the loop below passes over: for
    // [{"a":1}, 5] it gets both, while the lambda runs once, for the object.
    if (document.isArray())
        (void)eventTasksFromJson(document.array());
    // The second arguments 1 and 2 are constants, so a kept input replays with the same calls.
    forEachFuzzObject(document, [](const QJsonObject &object) {
        (void)ServerActivityData::fromJson(object, 1);
        (void)ServerActivityPageData::fromJson(object, 2);
        (void)ServerActivityEventsData::fromJson(object);
        (void)ServerVaskEventTasksData::fromJson(object);
        (void)ServerEventData::fromJson(object);
        (void)ServerEventTaskData::fromJson(object);
        (void)ServerSubserviceProcessData::fromJson(object);
        (void)ServerDocumentFileJournalData::fromJson(object);
        (void)ServerActivityStatusData::fromJson(object);
        (void)ServerControlActionData::fromJson(object);
        (void)ServerSignDocumentsResponse::fromJson(object);
        (void)ServerEsiaOidFindStatusResponse::fromJson(object);
    });
}
