/*
 * Gathers the fixed texts used to read and write account-related JSON, with one namespace for each
 * kind of object. Several namespaces repeat a text, such as "id" or "name"; they are separate
 * constants, so a key that changes in one reply can be changed without touching the others. JSON
 * object keys are compared exactly, letter case included, so each text has to stay as the server
 * spells it. The last two namespaces hold values and words rather than mostly keys.
 */
#pragma once

#include <QHash>
#include <QString>

// JSON keys and words of the account, profile, daily track and notification replies.

namespace AgentKeys {
inline const QString email = QStringLiteral("email");
inline const QString id = QStringLiteral("id");
inline const QString provider = QStringLiteral("provider");
inline const QString uid = QStringLiteral("uid");
inline const QString firstName = QStringLiteral("first_name");
inline const QString lastName = QStringLiteral("last_name");
inline const QString middleName = QStringLiteral("middle_name");
inline const QString photo = QStringLiteral("photo");
inline const QString screens = QStringLiteral("screens");
inline const QString requireSelfieAfterSignIn = QStringLiteral("require_selfie_after_sign_in");
inline const QString accountType = QStringLiteral("account_type");
} // namespace AgentKeys

namespace ScreenKeys {
// Equal in text to the id keys of the agent and the profile, yet tied to the screen object alone.
inline const QString id = QStringLiteral("id");
inline const QString name = QStringLiteral("name");
inline const QString description = QStringLiteral("description");
inline const QString title = QStringLiteral("title");
inline const QString platform = QStringLiteral("platform");
} // namespace ScreenKeys

namespace ProfileSchemaKeys {
inline const QString fields = QStringLiteral("fields");
inline const QString name = QStringLiteral("name");
// Written in camel case, unlike the keys of several words elsewhere in this header, which use
// underscores. A lookup of "read_only" would find nothing.
inline const QString readOnly = QStringLiteral("readOnly");
// Named differently from its text because default is a reserved word in C++ and cannot name a
// variable.
inline const QString defaultValue = QStringLiteral("default");
inline const QString required = QStringLiteral("required");
inline const QString title = QStringLiteral("title");
inline const QString type = QStringLiteral("type");
} // namespace ProfileSchemaKeys

namespace ProfileKeys {
// Shares texts such as "id" and "first_name" with AgentKeys, but the sets are not interchangeable:
// this one has "avatar" and no "photo", the other has "photo" and no "avatar".
inline const QString id = QStringLiteral("id");
inline const QString email = QStringLiteral("email");
inline const QString firstName = QStringLiteral("first_name");
inline const QString lastName = QStringLiteral("last_name");
inline const QString accountType = QStringLiteral("account_type");
inline const QString actorPosition = QStringLiteral("actor_position");
inline const QString middleName = QStringLiteral("middle_name");
inline const QString phoneNumber = QStringLiteral("phone_number");
inline const QString avatar = QStringLiteral("avatar");
inline const QString snils = QStringLiteral("snils");
inline const QString selfPosition = QStringLiteral("self_position");
inline const QString subjectId = QStringLiteral("subject_id");
inline const QString workAddress = QStringLiteral("work_address");
inline const QString homeAddress = QStringLiteral("home_address");
inline const QString workGeo = QStringLiteral("work_geo");
inline const QString homeGeo = QStringLiteral("home_geo");
inline const QString lastSignInAt = QStringLiteral("last_sign_in_at");
inline const QString roleId = QStringLiteral("role_id");
inline const QString mask = QStringLiteral("mask");
inline const QString subject = QStringLiteral("subject");
inline const QString company = QStringLiteral("company");
inline const QString screens = QStringLiteral("screens");
inline const QString searchName = QStringLiteral("search_name");
inline const QString fullName = QStringLiteral("full_name");
inline const QString name = QStringLiteral("name");
// A key of its own beside "actor_position" and "self_position"; reading one does not find the
// others.
inline const QString position = QStringLiteral("position");
inline const QString coordinates = QStringLiteral("coordinates");
inline const QString inn = QStringLiteral("inn");
inline const QString ogrn = QStringLiteral("ogrn");
inline const QString organization = QStringLiteral("organization");
inline const QString availableOrganizations = QStringLiteral("available_organizations");
inline const QString organizationUpdateAvailable = QStringLiteral("organization_update_available");
} // namespace ProfileKeys

// Kind of a point in a daily track upload.
namespace TrackPointKinds {
// These three are values that tell points apart, not names of JSON fields.
inline const QString start = QStringLiteral("start");
inline const QString middle = QStringLiteral("middle");
inline const QString end = QStringLiteral("end");
} // namespace TrackPointKinds

namespace NotificationWords {
/** Activity kind by the value of the "Тип мероприятия" dimension; exact, case-sensitive; 0 when absent. */
inline const QHash<QString, int> activityKindNumbers = {
    {QStringLiteral("КНМ"), 1},
    {QStringLiteral("ПМ"), 2},
    {QStringLiteral("ОС"), 3},
};
// The value found under this dimension is the key into activityKindNumbers: "ПМ" gives 2, while
// "пм" is not in the table and QHash::value falls back to 0.
inline const QString activityKindDimension = QStringLiteral("Тип мероприятия");
inline const QString conferenceDimension = QStringLiteral("ВКС");
/** Compared without regard to case. */
inline const QString yes = QStringLiteral("Да");
} // namespace NotificationWords
