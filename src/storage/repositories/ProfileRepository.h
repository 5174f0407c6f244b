#pragma once

#include "model/account/ProfileData.h"
#include "model/account/ProfileSchema.h"

#include <boost/optional.hpp>

class DatabaseManager;

/** The cached profile and profile form; callers clear before they save a fresh copy. */
class ProfileRepository
{
public:
    explicit ProfileRepository(DatabaseManager *database);

    [[nodiscard]] bool saveProfileSchema(const ProfileSchema &schema);
    ProfileSchema getProfileSchema();
    [[nodiscard]] bool clearProfileSchema();
    /** Clears and saves in one unit: the earlier schema stays whole when the new one is not stored. */
    [[nodiscard]] bool replaceProfileSchema(const ProfileSchema &schema);

    [[nodiscard]] bool saveProfile(const ProfileData &profile);
    /** Empty when none is stored. */
    boost::optional<ProfileData> getProfile();
    [[nodiscard]] bool clearProfile();
    /** Clears and saves in one unit: the earlier profile stays whole when the new one is not stored. */
    [[nodiscard]] bool replaceProfile(const ProfileData &profile);

private:
    DatabaseManager *m_database;
};
