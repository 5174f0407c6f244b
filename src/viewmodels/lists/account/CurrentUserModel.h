#pragma once

#include "storage/dao/DailyTrackDao.h"
#include "storage/database/UnsentExecutions.h"

#include "model/account/ProfileData.h"
#include "model/account/ProfileSchema.h"

#include <QObject>
#include <QString>

class ComponentsViewModel;
class DailyTrackInteractor;
class GeoManager;
class GlobalRouter;
class InfoConnectionsModel;
class NetworkStateInteractor;
class ProfileInteractor;
class SystemModel;
class TaskProgressInteractor;
class TaskProgressViewModel;
class VKSModel;

/**
 * The signed-in user for the profile page and the user panel: display texts derived from the
 * profile, distances to work and home, profile, password and organisation changes, and sign-out.
 */
class CurrentUserModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString userAvatar READ userAvatar WRITE setUserAvatar NOTIFY dataReset)
    Q_PROPERTY(QString lastName READ lastName NOTIFY dataReset)
    Q_PROPERTY(QString firstName READ firstName NOTIFY dataReset)
    Q_PROPERTY(QString middleName READ middleName NOTIFY dataReset)
    Q_PROPERTY(QString fullUserName READ fullUserName NOTIFY fullUserNameChanged)
    Q_PROPERTY(QString email READ email NOTIFY dataReset)
    Q_PROPERTY(QString organization READ organization NOTIFY dataReset)
    Q_PROPERTY(QString snils READ snils NOTIFY dataReset)
    Q_PROPERTY(QString position READ position WRITE setPosition NOTIFY dataReset)
    Q_PROPERTY(QString phoneNumber READ phoneNumber WRITE setPhoneNumber NOTIFY dataReset)
    Q_PROPERTY(QString department READ department NOTIFY departmentChanged)
    Q_PROPERTY(QString homeAddressText READ homeAddressText WRITE setHomeAddressText NOTIFY dataReset)
    Q_PROPERTY(QString workAddressText READ workAddressText NOTIFY dataReset)
    Q_PROPERTY(double workLatitude READ workLatitude NOTIFY dataReset)
    Q_PROPERTY(double workLongitude READ workLongitude NOTIFY dataReset)
    Q_PROPERTY(double homeLatitude READ homeLatitude WRITE setHomeLatitude NOTIFY dataReset)
    Q_PROPERTY(double homeLongitude READ homeLongitude WRITE setHomeLongitude NOTIFY dataReset)
    Q_PROPERTY(QString initials READ initials NOTIFY initialsChanged)
    Q_PROPERTY(QString organizationOgrn READ organizationOgrn NOTIFY dataReset)

public:
    CurrentUserModel(InfoConnectionsModel *infoConnectionsModel, TaskProgressViewModel *taskProgressViewModel,
                     NetworkStateInteractor *networkStateInteractor,
                     ProfileInteractor *profileInteractor, GlobalRouter *router, GeoManager *geoManager,
                     DailyTrackInteractor *dailyTrackInteractor, QObject *parent = nullptr);

    /** What a sign-out tells of the executions it leaves unsent, kept for the same account's next sign-in. */
    /** What the sign-out tells of the work it keeps: how much waits in each way, and only what the next sign-in does. */
    static QString unsentWorkKeptText(const UnsentExecutions::WaitingCounts &counts);
    /** The same of daily-track points alone. */
    static QString unsentTrackKeptText();
    /** What the sign-out tells of daily-track points the account did not record: nothing sends them by itself. */
    static QString trackPointsOfNoAccountText(int points);
    /** The same of violation files still on their way or waiting to go again. */
    static QString keptUploadsText(int uploads);

    /** The conference page's model, whose call a sign-out ends; none ends nothing. */
    void setConference(VKSModel *conference) { m_conference = conference; }
    /**
     * What the end of a sign-in reaches besides the daily track: the recordings of the check lists, the
     * copies kept for viewing, and the answers whose files stay. None reaches nothing.
     */
    void setSignInEnd(ComponentsViewModel *recordings, SystemModel *files, TaskProgressInteractor *answers)
    {
        m_recordings = recordings;
        m_files = files;
        m_answers = answers;
    }
    /**
     * Every recording stops (daily track, routes, audio): what each took up to now stays the account's,
     * and nothing is taken for it afterwards. The first step of every road that ends a sign-in.
     */
    void stopRecordingsForSignOut();
    /** The sign-in session changed: the page shows nothing of the profile it held. */
    void forgetSignedInData();
    void setUserAvatar(const QString &userAvatar);
    void setHomeAddressText(const QString &text);
    void setHomeLatitude(double latitude);
    void setHomeLongitude(double longitude);
    void setPosition(const QString &position) { m_position = position; }
    void setPhoneNumber(const QString &phoneNumber) { m_phoneNumber = phoneNumber; }
    QString organizationOgrn() const { return m_organizationOgrn; }

    Q_INVOKABLE void onGalleryChoosen(const QString &path);
    Q_INVOKABLE void savePhotoAttachment(const QString &path);
    Q_INVOKABLE void onCameraButtonClick();
    Q_INVOKABLE QString getFullUserName() const;

signals:
    void fullUserNameChanged();
    void userAvatarChanged();
    void departmentChanged();
    void homeAddressTextChanged();
    void phoneNumberChanged();
    void homeLongitudeChanged();
    void homeLatitudeChanged();
    void dataReset();
    void initialsChanged();
    void organizationUpdateFinished();

public slots:
    void userProfileFromServer();
    QString userAvatar() const { return m_userAvatar; }
    QString fullUserName() const { return m_fullUserName; }
    QString organization() const { return m_organization; }
    QString position() const { return m_position; }
    QString department() const { return m_department; }
    QString homeAddressText() const { return m_homeAddressText; }
    QString workAddressText() const { return m_workAddressText; }
    QString email() const { return m_email; }
    QString phoneNumber() const { return m_phoneNumber; }
    QString snils() const { return m_profile.snils; }
    QString initials() const { return m_initials; }
    QString lastName() const { return m_lastName; }
    QString firstName() const { return m_firstName; }
    QString middleName() const { return m_middleName; }
    QString todayDate() const;
    QString distanceToWork() const;
    QString distanceToHome() const;
    double workLatitude() const { return m_workLatitude; }
    double workLongitude() const { return m_workLongitude; }
    double homeLatitude() const { return m_homeLatitude; }
    double homeLongitude() const { return m_homeLongitude; }
    void updateProfile();
    void updatePassword(const QString &currentPassword, const QString &newPassword,
                        const QString &confirmNewPassword);
    void setLastName(const QString &lastName) { m_lastName = lastName; }
    void setFirstName(const QString &firstName) { m_firstName = firstName; }
    void setMiddleName(const QString &middleName) { m_middleName = middleName; }
    bool isInspectorAccount() const;
    bool isVisInspectorAccount() const;
    void setDefaultData(bool reset = false);
    void logout();
    QString photoPath() const;
    bool isThereAvatar() const;
    bool organizationUpdateAvailable() const { return m_profile.organizationUpdateAvailable; }
    int availableOrganizationsCount() const { return m_profile.availableOrganizations.size(); }
    /** Empty, with a warning, for an index outside the list. */
    QString availableOrganizationName(int index) const;
    QString organizationName() const { return m_profile.organization.name; }
    /** Sends nothing, with a warning, for an index outside the list. */
    void onAvailableOrganizationSelected(int index);

private:
    /** The profile with the edits of the page and this organisation, to the server. */
    void sendProfile(const AvailableOrganization &organization);
    void onProfileReceived(const ProfileData &profile);
    void onProfileSchemaReceived(const ProfileSchema &schema);
    void onAvatarReceived(const QString &path);
    void onProfileError(const QString &message);
    /**
     * Whether a picture chosen for the profile under the sign-in session given may become the avatar now: not once
     * that session ended, lest one inspector's picture become another's avatar. Refused, it is told, and a shot of
     * the program's own camera is deleted.
     */
    bool takesPictureChosenUnder(quint64 session, const QString &path);
    /**
     * Tells at the sign-out what the account leaves unsent on the phone, kept for its next sign-in here; track holds
     * the daily-track points counted while the account was still signed in, none when they could not be read.
     */
    void tellUnsentWorkKept(int uploads, const boost::optional<TrackPointCounts> &track);
    void rebuildFullName();
    void rebuildInitials();
    QString distanceTo(const QVector<double> &geo, double latitude, double longitude) const;

    InfoConnectionsModel *m_infoConnectionsModel;
    TaskProgressViewModel *m_taskProgressViewModel;
    NetworkStateInteractor *m_networkStateInteractor;
    ProfileInteractor *m_profileInteractor;
    GlobalRouter *m_router;
    GeoManager *m_geoManager;
    DailyTrackInteractor *m_dailyTrackInteractor;
    VKSModel *m_conference = nullptr;
    ComponentsViewModel *m_recordings = nullptr;
    SystemModel *m_files = nullptr;
    TaskProgressInteractor *m_answers = nullptr;

    ProfileData m_profile;
    ProfileSchema m_schema;
    QString m_userAvatar;
    QString m_lastName;
    QString m_firstName;
    QString m_middleName;
    QString m_organization;
    QString m_position;
    QString m_department;
    QString m_homeAddressText;
    QString m_workAddressText;
    QString m_phoneNumber;
    QString m_email;
    QString m_fullUserName;
    QString m_initials;
    QString m_organizationOgrn;
    double m_homeLongitude = 0;
    double m_homeLatitude = 0;
    double m_workLongitude = 0;
    double m_workLatitude = 0;
    bool m_organizationUpdateInProgress = false;
    // Set while the avatar shown is one the user chose and the server has not got yet.
    bool m_isNewAvatarChosen = false;
    // The sign-in session whose profile the page shows, and the one the page's camera was opened under; 0 for none.
    quint64 m_shownSession = 0;
    quint64 m_cameraSession = 0;
};
