#include "ServerProfileResponse.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>

namespace {

QVector<double> positionFromJson(const QJsonValue &geometry)
{
    const QJsonArray coordinates = geometry.toObject().value(QLatin1String("coordinates")).toArray();
    QVector<double> position;
    position.reserve(coordinates.size());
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
    subject.id = json.value(QLatin1String("id")).toInt(-1);
    subject.name = json.value(QLatin1String("name")).toString();
    subject.position = json.value(QLatin1String("position")).toInt(-1);
    subject.fullName = json.value(QLatin1String("full_name")).toString();
    subject.searchName = json.value(QLatin1String("search_name")).toString();
    return subject;
}

ServerProfileResponse::CompanyProfileResponse
ServerProfileResponse::CompanyProfileResponse::fromJson(const QJsonObject &json)
{
    CompanyProfileResponse company;
    company.id = json.value(QLatin1String("id")).toInt(-1);
    company.name = json.value(QLatin1String("name")).toString();
    company.position = json.value(QLatin1String("position")).toInt(-1);
    company.searchName = json.value(QLatin1String("search_name")).toString();
    company.subjectId = json.value(QLatin1String("subject_id")).toInt(0);
    return company;
}

ServerProfileResponse::OrganizationProfileResponse
ServerProfileResponse::OrganizationProfileResponse::fromJson(const QJsonObject &json)
{
    OrganizationProfileResponse organization;
    organization.id = json.value(QLatin1String("id")).toInt(-1);
    organization.name = json.value(QLatin1String("name")).toString();
    const QJsonValue inn = json.value(QLatin1String("inn"));
    if (!inn.isNull())
        organization.inn = inn.toString();
    organization.ogrn = json.value(QLatin1String("ogrn")).toString();
    return organization;
}

ServerProfileResponse ServerProfileResponse::fromJson(const QJsonObject &json)
{
    const auto text = [&json](const char *key) { return json.value(QLatin1String(key)).toString(); };

    ServerProfileResponse profile;
    profile.id = json.value(QLatin1String("id")).toInt(0);
    profile.email = text("email");
    profile.firstName = text("first_name");
    profile.lastName = text("last_name");
    profile.accountType = text("account_type");
    profile.actorPosition = text("actor_position");
    profile.middleName = text("middle_name");
    profile.phoneNumber = text("phone_number");
    profile.avatar = text("avatar");
    profile.snils = text("snils");
    profile.selfPosition = text("self_position");
    profile.workAddress = text("work_address");
    profile.homeAddress = text("home_address");
    profile.lastSignInAt = json.value(QLatin1String("last_sign_in_at")).toInt(-1);
    profile.roleId = json.value(QLatin1String("role_id")).toInt(-1);
    profile.mask = json.value(QLatin1String("mask")).toBool(false);
    profile.workGeo = positionFromJson(json.value(QLatin1String("work_geo")));
    profile.homeGeo = positionFromJson(json.value(QLatin1String("home_geo")));

    const QJsonArray screens = json.value(QLatin1String("screens")).toArray();
    profile.screens.reserve(screens.size());
    for (const QJsonValue &screen : screens)
        profile.screens.append(ServerAgentDataResponse::ScreenResponse::fromJson(screen.toObject()));

    // A missing key counts as an empty object here; only null means "none".
    const QJsonValue subject = json.value(QLatin1String("subject"));
    if (!subject.isNull()) {
        profile.subject = SubjectProfileResponse::fromJson(subject.toObject());
        profile.subjectId = profile.subject->id;
    }
    const QJsonValue company = json.value(QLatin1String("company"));
    if (!company.isNull()) {
        profile.company = CompanyProfileResponse::fromJson(company.toObject());
        profile.companyId = profile.company->id;
    }

    profile.organization = OrganizationProfileResponse::fromJson(json.value(QLatin1String("organization")).toObject());
    const QJsonArray organizations = json.value(QLatin1String("available_organizations")).toArray();
    profile.availableOrganizations.reserve(organizations.size());
    for (const QJsonValue &organization : organizations)
        profile.availableOrganizations.append(OrganizationProfileResponse::fromJson(organization.toObject()));
    profile.organizationUpdateAvailable = json.value(QLatin1String("organization_update_available")).toBool(false);
    return profile;
}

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

    return ProfileData(response.id, response.email, response.firstName, response.lastName, response.actorPosition,
                       response.middleName, response.phoneNumber, response.avatar, company, response.selfPosition,
                       response.subjectId, response.snils, response.companyId, response.workAddress,
                       response.homeAddress, response.workGeo, response.homeGeo, response.lastSignInAt,
                       response.roleId, response.mask, subject, QDateTime::currentMSecsSinceEpoch(),
                       response.accountType, toAvailableOrganization(response.organization), organizations,
                       response.organizationUpdateAvailable);
}
