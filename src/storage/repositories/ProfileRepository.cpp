#include "ProfileRepository.h"

#include "storage/database/DatabaseManager.h"

ProfileRepository::ProfileRepository(DatabaseManager *database) : m_database(database) {}

void ProfileRepository::saveProfileSchema(const ProfileSchema &schema)
{
    m_database->profileDao()->saveProfileSchema(schema);
}

ProfileSchema ProfileRepository::getProfileSchema()
{
    return m_database->profileDao()->getProfileSchema();
}

void ProfileRepository::clearProfileSchema()
{
    m_database->profileDao()->dropProfileSchema();
}

void ProfileRepository::saveProfile(const ProfileData &profile)
{
    m_database->profileDao()->saveProfile(profile);
}

boost::optional<ProfileData> ProfileRepository::getProfile()
{
    return m_database->profileDao()->getProfile();
}

void ProfileRepository::clearProfile()
{
    m_database->profileDao()->dropProfileTables();
}
