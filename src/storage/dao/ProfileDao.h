#pragma once

#include "model/account/AvailableOrganization.h"
#include "model/account/Company.h"
#include "model/account/ProfileData.h"
#include "model/account/ProfileSchema.h"
#include "model/account/Subject.h"

#include <QList>

#include <boost/optional.hpp>

/**
 * The cached profile (tables Profile, Subjects, Companies, AvailableOrganization) and the field
 * list of the profile form (ProfileSchema). The tables are dropped before a fresh profile is saved
 * and at logout; a save creates them again.
 */
class ProfileDao
{
public:
    /** Appends one row per field: an earlier schema goes only with the table. */
    [[nodiscard]] bool saveProfileSchema(const ProfileSchema &schema);
    [[nodiscard]] bool dropProfileSchema();
    ProfileSchema getProfileSchema();

    [[nodiscard]] bool saveProfile(const ProfileData &profile);
    [[nodiscard]] bool insertSubject(const Subject &subject);
    [[nodiscard]] bool insertCompany(const Company &company);
    [[nodiscard]] bool dropProfileTables();
    /**
     * The first stored profile; its subject and company records are always present (empty when
     * not found) and its subject and company ids are -1 when none is stored.
     */
    boost::optional<ProfileData> getProfile();
    Subject getSubjectById(int id);
    Company getCompanyById(int id);
    QList<AvailableOrganization> getAvailableOrganizations();
};
