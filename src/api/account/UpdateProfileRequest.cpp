/*
 * Builds the key-value map for a profile update from a ProfileData, writing both positions as
 * point text.
 */
#include "UpdateProfileRequest.h"

#include "common/utils/NumberUtils.h"

namespace {

QString pointText(const QVector<double> &position)
{
    // Only the first two numbers count: {37.5, 55.25, 120} gives "POINT (37.5 55.25)", while one
    // number alone counts as no position.
    if (position.size() < 2)
        return QStringLiteral("POINT ()");
    return QStringLiteral("POINT (%1 %2)").arg(exactNumberString(position.at(0)), exactNumberString(position.at(1)));
}

} // namespace

QVariantMap UpdateProfileRequest::toVariant() const
{
    // Only the company's name is sent, as an empty text when there is none; the organisation goes
    // by id.
    return {{QStringLiteral("email"), profile.email},
            {QStringLiteral("first_name"), profile.firstName},
            {QStringLiteral("last_name"), profile.lastName},
            {QStringLiteral("middle_name"), profile.middleName},
            {QStringLiteral("company"), profile.company ? profile.company->name : QString()},
            {QStringLiteral("self_position"), profile.selfPosition},
            {QStringLiteral("home_address"), profile.homeAddress},
            {QStringLiteral("work_address"), profile.workAddress},
            {QStringLiteral("phone_number"), profile.phoneNumber},
            {QStringLiteral("organization_id"), profile.organization.id},
            {QStringLiteral("home_geo"), pointText(profile.homeGeo)},
            {QStringLiteral("work_geo"), pointText(profile.workGeo)}};
}
