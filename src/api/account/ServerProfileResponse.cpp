/*
 * Reads the server's JSON profile into a ServerProfileResponse and, as a separate step, turns that
 * into the domain ProfileData. The nested subject, company and organisation records are built by
 * their own fromJson readers. A key read here that is missing or holds another type does not stop
 * the reading: it falls back to an empty text or list, false, 0 or -1, so callers must look at the
 * values to notice an incomplete reply.
 */
#include "ServerProfileResponse.h"

#include "common/constants/AccountKeys.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>

namespace {

// Takes the numbers under the coordinates key in their order. A geometry that is null, missing or
// of another type reads as an empty object, so the position ends up empty.
QVector<double> positionFromJson(const QJsonValue &geometry)
{
    const QJsonArray coordinates = geometry.toObject().value(ProfileKeys::coordinates).toArray();
    QVector<double> position;
    position.reserve(coordinates.size());
    // A non-number becomes 0.0 instead of being skipped, so the later numbers keep their places:
    // ["x", 55.5] gives {0.0, 55.5}.
    for (const QJsonValue &number : coordinates)
        position.append(number.toDouble(0.0));
    return position;
}

AvailableOrganization toAvailableOrganization(const ServerProfileResponse::OrganizationProfileResponse &organization)
{
    return AvailableOrganization(organization.id, organization.name, organization.ogrn, organization.inn);
}

} // namespace

ServerProfileResponse::SubjectProfileResponse
ServerProfileResponse::SubjectProfileResponse::fromJson(const QJsonObject &json)
{
    SubjectProfileResponse subject;
    // toInt falls back for a missing key, for a text such as "12" and for a number that is not
    // whole, so each of these reads as -1.
    subject.id = json.value(ProfileKeys::id).toInt(-1);
    subject.name = json.value(ProfileKeys::name).toString();
    subject.position = json.value(ProfileKeys::position).toInt(-1);
    subject.fullName = json.value(ProfileKeys::fullName).toString();
    subject.searchName = json.value(ProfileKeys::searchName).toString();
    return subject;
}

ServerProfileResponse::CompanyProfileResponse
ServerProfileResponse::CompanyProfileResponse::fromJson(const QJsonObject &json)
{
    CompanyProfileResponse company;
    company.id = json.value(ProfileKeys::id).toInt(-1);
    company.name = json.value(ProfileKeys::name).toString();
    company.position = json.value(ProfileKeys::position).toInt(-1);
    company.searchName = json.value(ProfileKeys::searchName).toString();
    // The fallback here is 0, unlike the -1 used for the company's own id and position.
    company.subjectId = json.value(ProfileKeys::subjectId).toInt(0);
    return company;
}

ServerProfileResponse::OrganizationProfileResponse
ServerProfileResponse::OrganizationProfileResponse::fromJson(const QJsonObject &json)
{
    OrganizationProfileResponse organization;
    organization.id = json.value(ProfileKeys::id).toInt(-1);
    organization.name = json.value(ProfileKeys::name).toString();
    // Null leaves inn unset. A missing key is undefined, not null, so it sets inn to an empty
    // text, and so does a number, since toString does not convert.
    const QJsonValue inn = json.value(ProfileKeys::inn);
    if (!inn.isNull())
        organization.inn = inn.toString();
    organization.ogrn = json.value(ProfileKeys::ogrn).toString();
    return organization;
}

ServerProfileResponse ServerProfileResponse::fromJson(const QJsonObject &json)
{
    const auto text = [&json](const QString &key) { return json.value(key).toString(); };

    ServerProfileResponse profile;
    // The user's own id falls back to 0, while the role id and last sign-in below fall back to -1.
    profile.id = json.value(ProfileKeys::id).toInt(0);
    profile.email = text(ProfileKeys::email);
    profile.firstName = text(ProfileKeys::firstName);
    profile.lastName = text(ProfileKeys::lastName);
    profile.accountType = text(ProfileKeys::accountType);
    profile.actorPosition = text(ProfileKeys::actorPosition);
    profile.middleName = text(ProfileKeys::middleName);
    profile.phoneNumber = text(ProfileKeys::phoneNumber);
    profile.avatar = text(ProfileKeys::avatar);
    profile.snils = text(ProfileKeys::snils);
    profile.selfPosition = text(ProfileKeys::selfPosition);
    profile.workAddress = text(ProfileKeys::workAddress);
    profile.homeAddress = text(ProfileKeys::homeAddress);
    // Read as an int: a number too large for it, such as 1700000000000, gives -1.
    profile.lastSignInAt = json.value(ProfileKeys::lastSignInAt).toInt(-1);
    profile.roleId = json.value(ProfileKeys::roleId).toInt(-1);
    profile.mask = json.value(ProfileKeys::mask).toBool(false);
    profile.workGeo = positionFromJson(json.value(ProfileKeys::workGeo));
    profile.homeGeo = positionFromJson(json.value(ProfileKeys::homeGeo));

    const QJsonArray screens = json.value(ProfileKeys::screens).toArray();
    profile.screens.reserve(screens.size());
    for (const QJsonValue &screen : screens)
        profile.screens.append(ServerAgentDataResponse::ScreenResponse::fromJson(screen.toObject()));

    // A missing key counts as an empty object here; only null means "none".
    const QJsonValue subject = json.value(ProfileKeys::subject);
    if (!subject.isNull()) {
        profile.subject = SubjectProfileResponse::fromJson(subject.toObject());
        // Copied from the parsed subject so that both are set or both unset; a missing subject
        // gives a subjectId of -1, not an unset one.
        profile.subjectId = profile.subject->id;
    }
    const QJsonValue company = json.value(ProfileKeys::company);
    if (!company.isNull()) {
        profile.company = CompanyProfileResponse::fromJson(company.toObject());
        profile.companyId = profile.company->id;
    }

    // Not optional, unlike the subject and company: null or a missing key gives an organisation
    // with id -1 and empty texts.
    profile.organization = OrganizationProfileResponse::fromJson(json.value(ProfileKeys::organization).toObject());
    const QJsonArray organizations = json.value(ProfileKeys::availableOrganizations).toArray();
    profile.availableOrganizations.reserve(organizations.size());
    for (const QJsonValue &organization : organizations)
        profile.availableOrganizations.append(OrganizationProfileResponse::fromJson(organization.toObject()));
    profile.organizationUpdateAvailable = json.value(ProfileKeys::organizationUpdateAvailable).toBool(false);
    return profile;
}

// An unset company or subject stays unset in the result. Because the conversion time is part of
// it, converting the same response twice can give different profiles.
ProfileData toProfileData(const ServerProfileResponse &response)
{
    boost::optional<Company> company;
    if (response.company)
        company = Company(response.company->id, response.company->name, response.company->position,
                          response.company->searchName, response.company->subjectId);
    boost::optional<Subject> subject;
    if (response.subject)
        subject = Subject(response.subject->id, response.subject->name, response.subject->position,
                          response.subject->fullName, response.subject->searchName);

    QList<AvailableOrganization> organizations;
    organizations.reserve(response.availableOrganizations.size());
    for (const auto &organization : response.availableOrganizations)
        organizations.append(toAvailableOrganization(organization));

    // Many neighbouring arguments share a type, so swapping two, such as workAddress and
    // homeAddress, would still compile and mix up the values.
    return ProfileData(response.id, response.email, response.firstName, response.lastName, response.actorPosition,
                       response.middleName, response.phoneNumber, response.avatar, company, response.selfPosition,
                       response.subjectId, response.snils, response.companyId, response.workAddress,
                       response.homeAddress, response.workGeo, response.homeGeo, response.lastSignInAt,
                       response.roleId, response.mask, subject, QDateTime::currentMSecsSinceEpoch(),
                       response.accountType, toAvailableOrganization(response.organization), organizations,
                       response.organizationUpdateAvailable);
}
