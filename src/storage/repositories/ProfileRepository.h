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

    void saveProfileSchema(const ProfileSchema &schema);
    ProfileSchema getProfileSchema();
    void clearProfileSchema();

    void saveProfile(const ProfileData &profile);
    /** Empty when none is stored. */
    boost::optional<ProfileData> getProfile();
    void clearProfile();

private:
    DatabaseManager *m_database;
};
