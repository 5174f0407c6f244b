/*
 * Keeps the signed-in user's profile in step between the server, the settings and the database.
 * Each server reply that carries a profile passes through onProfileBecome, which updates the
 * settings, starts the avatar download and stores the result before the caller hears of success.
 * Reads choose server or database once, by the network state, while profile and password changes
 * go to the server without that choice. Sign-out runs in two steps, beginSignOut and then logout,
 * which clears settings first and stored profile data after.
 */
#include "ProfileInteractor.h"

#include "common/pages/StartScreenProvider.h"
#include "model/content/attachments/AudioRecordingEntry.h"
#include "interactors/NetworkStateInteractor.h"
#include "network/ApiRepository.h"
#include "network/DownloadFilesRepository.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "storage/settings/SettingsStore.h"


ProfileInteractor::ProfileInteractor(ApiRepository *apiRepository, SettingsStore *settingsStore,
                                     ProfileRepository *profileRepository,
                                     DownloadFilesRepository *downloadFilesRepository,
                                     FilePathsRepository *filePathsRepository,
                                     StartScreenProvider *startScreenProvider,
                                     NetworkStateInteractor *networkStateInteractor)
    : m_apiRepository(apiRepository)
    , m_settingsStore(settingsStore)
    , m_profileRepository(profileRepository)
    , m_downloadFilesRepository(downloadFilesRepository)
    , m_filePathsRepository(filePathsRepository)
    , m_startScreenProvider(startScreenProvider)
    , m_networkStateInteractor(networkStateInteractor)
{
}

void ProfileInteractor::getProfile(const ProfileCallback &success, const ErrorCallback &error,
                                   const AvatarCallback &onAvatarLoaded)
{
    // The choice is made once: when the server request fails, its error goes to the caller as it
    // is and the stored profile is not tried. An unknown network state counts as available, so it
    // takes this branch too.
    if (m_networkStateInteractor->isNetworkAvailable()) {
        qInfo() << "Getting user profile data from server";
        m_apiRepository->getProfile(
            [this, success, onAvatarLoaded](const ProfileData &profile) {
                // The caller gets what onProfileBecome returns, not the raw reply: once the id is
                // accepted, the avatar is a local path. The lambda holds this, so the interactor
                // has to be alive when the reply comes.
                const ProfileData current = onProfileBecome(profile, onAvatarLoaded);
                if (success)
                    success(current);
            },
            error);
        return;
    }
    qInfo() << "Getting user profile data from db";
    const boost::optional<ProfileData> stored = m_profileRepository->getProfile();
    if (!stored) {
        qWarning() << "No loaded profile data in db";
        if (error)
            error(NetworkFailure(tr("Отсутствует доступ к Интернету и в базе не оказалось загруженного профиля."),
                                 NetworkFailure::NoConnection));
        return;
    }
    qInfo() << "Got profile data from db";
    if (success)
        success(*stored);
}

void ProfileInteractor::getProfileSchema(const SchemaCallback &success, const ErrorCallback &error)
{
    if (m_networkStateInteractor->isNetworkAvailable()) {
        qInfo() << "Getting user profile schema from server";
        m_apiRepository->getProfileSchema(
            [this, success](const ProfileSchema &schema) {
                // The form shows the reply either way; only a form opened offline would miss it.
                if (!m_profileRepository->replaceProfileSchema(schema))
                    qWarning() << "The profile form was not kept for work offline";
                if (success)
                    success(schema);
            },
            error);
        return;
    }
    qInfo() << "Getting user profile schema from db";
    // There is no error path offline: what the repository gives is handed over as it stands, also
    // when no form was ever kept.
    if (success)
        success(m_profileRepository->getProfileSchema());
}

void ProfileInteractor::updateProfile(const ProfileData &profile, const ProfileCallback &success,
                                      const ErrorCallback &error, const AvatarCallback &onAvatarLoaded)
{
    // No network check comes first, and nothing local changes here until the server answers. What
    // becomes current is the profile in the reply, not the one sent.
    m_apiRepository->updateProfile(
        profile,
        [this, success, onAvatarLoaded](const ProfileData &updated) {
            const ProfileData current = onProfileBecome(updated, onAvatarLoaded);
            if (success)
                success(current);
        },
        error);
}

void ProfileInteractor::updatePassword(const QString &currentPassword, const QString &newPassword,
                                       const QString &confirmNewPassword, const ProfileCallback &success,
                                       const ErrorCallback &error)
{
    m_apiRepository->changePassword(
        currentPassword, newPassword, confirmNewPassword,
        [this, success](const ProfileData &profile) {
            // The server answers a password change with a profile, so it goes the same way as an
            // update. No avatar callback is passed, and the download then finishes unannounced.
            const ProfileData current = onProfileBecome(profile);
            if (success)
                success(current);
        },
        error);
}

ProfileData ProfileInteractor::onProfileBecome(const ProfileData &profile, const AvatarCallback &onAvatarLoaded)
{
    // A copy is needed because the avatar field is overwritten: the server's value goes into the
    // download and the local path comes back, before the profile is stored.
    ProfileData copy = profile;
    if (!m_settingsStore->setAgentInfo(copy.id, copy.email, copy.firstName, copy.lastName)) {
        // No user has such an id: the stored account, positions, avatar and profile stay as they are.
        qWarning() << "A profile without a usable id changes nothing";
        const boost::optional<ProfileData> stored = m_profileRepository->getProfile();
        // Without a stored profile the reply itself is returned, so the caller's success callback
        // still gets something to show.
        return stored ? *stored : copy;
    }
    keptForRetry(m_settingsStore->setHomeGeo(copy.homeGeo), "setHomeGeo");
    keptForRetry(m_settingsStore->setWorkGeo(copy.workGeo), "setWorkGeo");
    // Old avatars go before the new download starts; the other way round the clean-up could take
    // the file just fetched.
    m_downloadFilesRepository->removeUserAvatars();
    // Calling an empty std::function throws bad_function_call, so a missing callback is replaced
    // by one that does nothing.
    const AvatarCallback onDone = onAvatarLoaded ? onAvatarLoaded : [](const QString &) {};
    // The path is known at once; the file may get another suffix once its content is seen.
    copy.avatar = m_downloadFilesRepository->downloadUserAvatar(copy.avatar, onDone);
    // The page shows the server's profile either way; only a profile opened offline would miss it.
    if (!m_profileRepository->replaceProfile(copy))
        qWarning() << "The profile was not kept for work offline";
    return copy;
}

void ProfileInteractor::beginSignOut()
{
    m_settingsStore->session()->beginEnding();
}

bool ProfileInteractor::logout(bool *signInKept)
{
    qInfo() << "Logout";
    // The sign-in values are gone, or marked ended, even when the settings file refuses the rest: only storage
    // that takes no write at all leaves the next start opening the account, and the caller says so.
    const bool credentialsStored = m_settingsStore->clearCredentials(signInKept);
    // Both clears run before either result is looked at, so a refused first one does not keep the
    // second from being tried.
    const bool conferenceStored = m_settingsStore->clearLastStartedVksTask();
    if (!credentialsStored || !conferenceStored)
        qWarning() << "The sign-out was not stored whole";
    m_downloadFilesRepository->removeUserAvatars();
    if (!m_profileRepository->clearProfileSchema() || !m_profileRepository->clearProfile())
        qWarning() << "The profile of the account signed out stays stored until the next one replaces it";
    m_startScreenProvider->setOpenedTasksStart(false);
    // Only the two settings results decide the answer; profile data that could not be cleared is
    // logged and does not make it false.
    return credentialsStored && conferenceStored;
}

int ProfileInteractor::keptUploads() const
{
    // Another account's kept files wait for their owner: they are not this one's to speak of.
    const QString account = m_settingsStore->shelfKey();
    int kept = 0;
    // An entry counts when both its kind and its account fit: with two violation files of this
    // account, one of another account and one entry of another kind, the result is 2.
    for (const AudioRecordingEntry &entry : m_settingsStore->audioRecordings())
        kept += entry.kind == AudioRecordingEntry::Kind::ViolationFile && entry.account == account ? 1 : 0;
    return kept;
}

QString ProfileInteractor::signOutNotStoredText()
{
    return tr("Выход из учётной записи не удалось сохранить: на устройстве не хватает места. "
              "Вход не восстановится при следующем запуске, но часть настроек может остаться прежней.");
}

QString ProfileInteractor::signInKeptText()
{
    return tr("Выход из учётной записи не удалось сохранить: память телефона не принимает записи. "
              "При следующем запуске программа снова откроет эту учётную запись: тогда выйдите из неё ещё раз.");
}

bool ProfileInteractor::isAuthenticated() const
{
    return m_settingsStore->hasAuthHeaders();
}

bool ProfileInteractor::isVisInspectorAccount() const
{
    const boost::optional<AgentData> agent = m_settingsStore->agent();
    return agent && agent->accountType == QLatin1String("vis_inspector");
}

QString ProfileInteractor::fullName() const
{
    const boost::optional<AgentData> agent = m_settingsStore->agent();
    if (!agent)
        return {};
    // The three-argument arg fills all places in one pass, so a name containing %2 stays as
    // written; chained calls would put the next value into it.
    return QStringLiteral("%1 %2 %3").arg(agent->lastName, agent->firstName, agent->middleName);
}

quint64 ProfileInteractor::signInSession() const
{
    return m_settingsStore->session()->number();
}

QDir ProfileInteractor::userPhotoDir() const
{
    return m_filePathsRepository->userPhotoFolder();
}

bool ProfileInteractor::getLightThemeOn() const
{
    return m_settingsStore->isLightThemeOn();
}

void ProfileInteractor::setLightThemeOn(bool on)
{
    keptForRetry(m_settingsStore->setLightThemeOn(on), "setLightThemeOn");
}

// Writes to the database alone: unlike onProfileBecome it leaves the agent settings, positions and
// avatar files as they are.
bool ProfileInteractor::saveProfile(const ProfileData &profile)
{
    return m_profileRepository->replaceProfile(profile);
}

boost::optional<ProfileData> ProfileInteractor::storedProfile()
{
    return m_profileRepository->getProfile();
}

bool ProfileInteractor::saveProfileSchema(const ProfileSchema &schema)
{
    return m_profileRepository->replaceProfileSchema(schema);
}

ProfileSchema ProfileInteractor::storedProfileSchema()
{
    return m_profileRepository->getProfileSchema();
}
