// Sign-in, profile and schema replies with their conversions, the support desk's records and the
// latest version.

#include "FuzzTarget.h"

#include "api/account/ProfileSchemaResponse.h"
#include "api/account/ServerProfileResponse.h"
#include "api/auth/ServerAgentDataHeaderResponse.h"
#include "api/auth/ServerAgentDataResponse.h"
#include "api/auth/SierAuthJsons.h"
#include "api/auth/SignInConversion.h"
#include "api/planning/LatestVersionInfo.h"
#include "api/support/IssueChange.h"
#include "api/support/IssueItem.h"
#include "api/support/SupportProject.h"
#include "api/support/SupportTopic.h"

// Feeds one input to two kinds of readers: first as raw header lines, then as JSON whose objects
// each go through every reader and conversion in the lambda. All results are discarded, so an
// input passes unless a call crashes or trips a sanitizer. The two passes share nothing but the
// input bytes.
TELVARION_FUZZ_TARGET(account_replies)
{
    // Header lines "name: value" as the sign-in reply carries them.
    QList<QPair<QByteArray, QByteArray>> headers;
    for (const QByteArray &line : input.split('\n')) {
        // Splits at the first colon alone, so "Date: 10:30" gives "Date" and "10:30". A line
        // without a colon (-1) or with an empty name (0) is skipped, and trimming the value also
        // drops a trailing carriage return.
        const int colon = line.indexOf(':');
        if (colon > 0)
            headers.append(qMakePair(line.left(colon), line.mid(colon + 1).trimmed()));
    }
    (void)toAgentDataHeader(ServerAgentDataHeaderResponse::fromRawHeaders(headers));

    // Input that isn't JSON parses to a null document and visits nothing here, leaving just the
    // header pass.
    forEachFuzzObject(fuzzJson(input), [](const QJsonObject &object) {
        const ServerAgentDataResponse agent = ServerAgentDataResponse::fromJson(object);
        (void)toAgentData(agent);
        (void)toScreenData(ServerAgentDataResponse::ScreenResponse::fromJson(object));
        (void)toAgentDataHeader(ServerAgentDataHeaderResponse::fromJson(object));
        (void)SierAuthJsons::tokenFor(QStringLiteral("client"), object);
        (void)toProfileData(ServerProfileResponse::fromJson(object));
        (void)toProfileSchema(ProfileSchemaResponse::fromJson(object));
        (void)SupportProject::fromJson(object);
        (void)SupportTopic::fromJson(object);
        (void)IssueItem::fromJson(object);
        (void)IssueChange::fromJson(object);
        (void)LatestVersionInfo::fromJson(object);
    });
}
