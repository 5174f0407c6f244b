/*
 * Fills a profile from 26 values in one call and compares two profiles over the same 26 fields. A
 * field added to the struct has to be added to the constructor and to the comparison by hand; the
 * compiler does not report one left out of operator==.
 */
#include "ProfileData.h"

// Long runs of parameters share a type, so a swapped pair compiles silently. Note that
// actorPosition stands between lastName and middleName, that subjectId and companyId are both
// optional ints with snils between them, and that the work address and position come before the
// home ones.
ProfileData::ProfileData(int id, const QString &email, const QString &firstName,
                         const QString &lastName, const QString &actorPosition,
                         const QString &middleName, const QString &phoneNumber,
                         const QString &avatar, const boost::optional<Company> &company,
                         const QString &selfPosition, const boost::optional<int> &subjectId,
                         const QString &snils, const boost::optional<int> &companyId,
                         const QString &workAddress, const QString &homeAddress,
                         const QVector<double> &workGeo, const QVector<double> &homeGeo,
                         int lastSignInAt, int roleId, bool mask,
                         const boost::optional<Subject> &subject, qint64 timeOfReceipt,
                         const QString &accountType, const AvailableOrganization &organization,
                         const QList<AvailableOrganization> &availableOrganizations,
                         bool organizationUpdateAvailable)
    : id(id)
    , email(email)
    , firstName(firstName)
    , lastName(lastName)
    , actorPosition(actorPosition)
    , middleName(middleName)
    , phoneNumber(phoneNumber)
    , avatar(avatar)
    , company(company)
    , selfPosition(selfPosition)
    , subjectId(subjectId)
    , snils(snils)
    , companyId(companyId)
    , workAddress(workAddress)
    , homeAddress(homeAddress)
    , workGeo(workGeo)
    , homeGeo(homeGeo)
    , lastSignInAt(lastSignInAt)
    , roleId(roleId)
    , mask(mask)
    , subject(subject)
    , timeOfReceipt(timeOfReceipt)
    , accountType(accountType)
    , organization(organization)
    , availableOrganizations(availableOrganizations)
    , organizationUpdateAvailable(organizationUpdateAvailable)
{
}

// The time of receipt counts too: the same profile received at 1000 and again at 2000 is unequal.
// An optional that is unset equals only another unset one, so no companyId differs from a
// companyId of 0. The positions are compared number by number without a tolerance, and the
// available organisations in list order.
bool ProfileData::operator==(const ProfileData &other) const
{
    return id == other.id && email == other.email && firstName == other.firstName
        && lastName == other.lastName && actorPosition == other.actorPosition
        && middleName == other.middleName && phoneNumber == other.phoneNumber
        && avatar == other.avatar && company == other.company && selfPosition == other.selfPosition
        && subjectId == other.subjectId && snils == other.snils && companyId == other.companyId
        && workAddress == other.workAddress && homeAddress == other.homeAddress
        && workGeo == other.workGeo && homeGeo == other.homeGeo
        && lastSignInAt == other.lastSignInAt && roleId == other.roleId && mask == other.mask
        && subject == other.subject && timeOfReceipt == other.timeOfReceipt
        && accountType == other.accountType && organization == other.organization
        && availableOrganizations == other.availableOrganizations
        && organizationUpdateAvailable == other.organizationUpdateAvailable;
}
