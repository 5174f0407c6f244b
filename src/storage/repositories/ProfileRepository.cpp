/*
 * Forwards reads and writes of the cached profile and its form to the profile DAO. The two replace
 * methods chain the single steps inside one SqlTransaction.
 */
#include "ProfileRepository.h"

#include "storage/dao/SqlTransaction.h"
#include "storage/database/DatabaseManager.h"

ProfileRepository::ProfileRepository(DatabaseManager *database) : m_database(database) {}

bool ProfileRepository::saveProfileSchema(const ProfileSchema &schema)
{
    return m_database->profileDao()->saveProfileSchema(schema);
}

ProfileSchema ProfileRepository::getProfileSchema()
{
    return m_database->profileDao()->getProfileSchema();
}

bool ProfileRepository::clearProfileSchema()
{
    return m_database->profileDao()->dropProfileSchema();
}

bool ProfileRepository::saveProfile(const ProfileData &profile)
{
    return m_database->profileDao()->saveProfile(profile);
}

boost::optional<ProfileData> ProfileRepository::getProfile()
{
    return m_database->profileDao()->getProfile();
}

bool ProfileRepository::clearProfile()
{
    return m_database->profileDao()->dropProfileTables();
}

bool ProfileRepository::replaceProfileSchema(const ProfileSchema &schema)
{
    SqlTransaction transaction;
    // The chain stops at the first failure, so commit is reached only after both steps succeeded.
    // The transaction must be opened before the clearing, which would otherwise take effect by
    // itself.
    return clearProfileSchema() && saveProfileSchema(schema) && transaction.commit();
}

bool ProfileRepository::replaceProfile(const ProfileData &profile)
{
    SqlTransaction transaction;
    // Same order as for the schema: clear, save, then commit.
    return clearProfile() && saveProfile(profile) && transaction.commit();
}
