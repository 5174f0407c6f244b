// The injunction server's replies: injunctions and the previous ones, violations with their
// documents and files, and the signers of a sign request.

#include "FuzzTarget.h"

#include "api/injunctions/InjunctionJson.h"
#include "api/injunctions/ServerInjunctionData.h"
#include "api/injunctions/ServerPreviousInjunctionData.h"
#include "api/injunctions/ServerViolationData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "api/signing/ServerSignSignersResponse.h"

// Splits the work by the JSON's shape: list and date readers take a top-level array, and record
// readers take single objects. Both stages share one parsed document, and their results are
// dropped.
TELVARION_FUZZ_TARGET(injunction_replies)
{
    const QJsonDocument document = fuzzJson(input);
    if (document.isArray()) {
        (void)ServerPreviousInjunctionData::listFromJson(document.array());
        (void)ServerViolationDocumentData::listFromJson(document.array());
        // Elements go to both date readers unfiltered, so values that are not strings reach them
        // too: [\"x\", 3, null] makes three calls to each.
        for (const QJsonValue &value : document.array()) {
            (void)injunctionDate(value);
            (void)injunctionDateTime(value);
        }
    }
    // This also runs after the array branch, which does not return.
    forEachFuzzObject(document, [](const QJsonObject &object) {
        (void)ServerInjunctionData::fromJson(object);
        (void)ServerPreviousInjunctionData::fromJson(object);
        (void)ServerViolationData::fromJson(object);
        (void)ServerViolationDocumentData::fromJson(object);
        (void)ServerViolationDocumentData::FileData::fromJson(object);
        (void)ServerSignSignersResponse::fromJson(object);
    });
}
