#pragma once

#include "model/account/ProfileData.h"
#include "model/account/ProfileSchema.h"
#include "network/NetworkCallbacks.h"

#include <QDir>
#include <QObject>

#include <boost/optional.hpp>

#include <functional>

class ApiRepository;
class DownloadFilesRepository;
class FilePathsRepository;
class NetworkStateInteractor;
class ProfileRepository;
class SettingsStore;
class StartScreenProvider;

/**
 * The signed-in user's profile and profile form, from the server while online and from the database
 * otherwise; profile and password changes; the stored account; local sign-out.
 */
class ProfileInteractor : public QObject
{
    Q_OBJECT

public:
    using ProfileCallback = std::function<void(const ProfileData &)>;
    using SchemaCallback = std::function<void(const ProfileSchema &)>;
    /** Gets the avatar's final local path once its download has finished. */
    using AvatarCallback = std::function<void(const QString &)>;

    ProfileInteractor(ApiRepository *apiRepository, SettingsStore *settingsStore, ProfileRepository *profileRepository,
                      DownloadFilesRepository *downloadFilesRepository, FilePathsRepository *filePathsRepository,
                      StartScreenProvider *startScreenProvider, NetworkStateInteractor *networkStateInteractor);

    void getProfile(const ProfileCallback &success, const ErrorCallback &error, const AvatarCallback &onAvatarLoaded);
    void getProfileSchema(const SchemaCallback &success, const ErrorCallback &error);
    void updateProfile(const ProfileData &profile, const ProfileCallback &success, const ErrorCallback &error,
                       const AvatarCallback &onAvatarLoaded);
    void updatePassword(const QString &currentPassword, const QString &newPassword, const QString &confirmNewPassword,
                        const ProfileCallback &success, const ErrorCallback &error);

    /**
     * Makes a server profile current: agent settings, positions, a fresh avatar download and the
     * stored copy. Gives the profile as stored, its avatar the local path.
     */
    ProfileData onProfileBecome(const ProfileData &profile, const AvatarCallback &onAvatarLoaded = {});
    /**
     * The sign-out begins: what is asked from now until logout is the account's last word and goes out
     * whole under its sign-in.
     */
    void beginSignOut();
    /**
     * Ends the sign-in and forgets the account's profile. False when the settings file refused part of
     * the sign-out; signInKept tells whether the next start still opens the ended sign-in, which only
     * storage that takes no write at all leaves (see AgentSettings::clearCredentials).
     */
    [[nodiscard]] bool logout(bool *signInKept = nullptr);
    /**
     * The violation files of the account signed in that are still on their way to the server or wait to go again:
     * they stay kept for its next sign-in on this phone, which records the server's answer or sends them again.
     */
    int keptUploads() const;
    /** What the page says when the sign-out could not be stored whole, and the next start finds nobody signed in. */
    static QString signOutNotStoredText();
    /** What the page says when the next start opens the account signed out, as nothing of the sign-out was stored. */
    static QString signInKeptText();

    bool isAuthenticated() const;
    /** The number of the sign-in session now: it changes at every sign-in and sign-out. */
    quint64 signInSession() const;
    bool isVisInspectorAccount() const;
    /** Last, first and middle name of the stored agent; empty without one. */
    QString fullName() const;
    QDir userPhotoDir() const;
    bool getLightThemeOn() const;
    void setLightThemeOn(bool on);

    /** Replaces the stored profile; false, the earlier one kept, when it was not stored. */
    [[nodiscard]] bool saveProfile(const ProfileData &profile);
    boost::optional<ProfileData> storedProfile();
    [[nodiscard]] bool saveProfileSchema(const ProfileSchema &schema);
    ProfileSchema storedProfileSchema();

private:
    ApiRepository *m_apiRepository;
    SettingsStore *m_settingsStore;
    ProfileRepository *m_profileRepository;
    DownloadFilesRepository *m_downloadFilesRepository;
    FilePathsRepository *m_filePathsRepository;
    StartScreenProvider *m_startScreenProvider;
    NetworkStateInteractor *m_networkStateInteractor;
};
