/*
 * Keeps the signed-in user's profile in two layers: the server's last answer in m_profile, and
 * separate fields that the page shows and edits. An answer from the profile interactor goes
 * through onProfileReceived, which copies m_profile into the fields, and then
 * onProfileSchemaReceived, which opens the profile page. Edits travel back through sendProfile,
 * which builds a copy and leaves m_profile alone until the server answers. Session numbers tie a
 * picked or taken picture to the sign-in it was chosen under. Signing out stops the recordings and
 * the sending, clears both layers and tells the user what unsent work stays on the phone.
 */
#include "viewmodels/lists/account/CurrentUserModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/pages/PageNames.h"
#include "common/utils/GeoUtils.h"
#include "common/utils/GuardedCallback.h"
#include "device/position/GeoManager.h"
#include "interactors/DailyTrackInteractor.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "interactors/progress/TaskProgressInteractor.h"
#include "storage/database/AccountDataShelf.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "viewmodels/conference/VKSModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace {

// Shown while the profile has no avatar; it is a resource of the program, so sendProfile must not
// take it for a file to upload.
const QString defaultAvatar = QStringLiteral("qrc:/icons/avatar.jpg");
const QString inspectorAccount = QStringLiteral("inspector");
const QString visInspectorAccount = QStringLiteral("vis_inspector");
// Both home values at this mark: no home position is sent.
constexpr double noHomePosition = -181;

// An empty text gives an empty string, so callers need no check of their own: "иван" gives "И",
// and "" gives "".
QString firstLetter(const QString &text)
{
    return text.left(1).toUpper();
}

} // namespace

// The recordings, conference, files and answers helpers are not among the arguments; the sign-out
// code tests those pointers for null before it uses them.
CurrentUserModel::CurrentUserModel(InfoConnectionsModel *infoConnectionsModel,
                                   TaskProgressViewModel *taskProgressViewModel,
                                   NetworkStateInteractor *networkStateInteractor,
                                   ProfileInteractor *profileInteractor, GlobalRouter *router,
                                   GeoManager *geoManager, DailyTrackInteractor *dailyTrackInteractor,
                                   QObject *parent)
    : QObject(parent)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_taskProgressViewModel(taskProgressViewModel)
    , m_networkStateInteractor(networkStateInteractor)
    , m_profileInteractor(profileInteractor)
    , m_router(router)
    , m_geoManager(geoManager)
    , m_dailyTrackInteractor(dailyTrackInteractor)
{
}

// For pictures the user chose. Besides the path it raises the flag that makes sendProfile upload
// the file, so code that merely shows the server's picture or the placeholder assigns m_userAvatar
// directly instead.
void CurrentUserModel::setUserAvatar(const QString &userAvatar)
{
    m_userAvatar = userAvatar;
    m_isNewAvatarChosen = true;
    emit userAvatarChanged();
}

void CurrentUserModel::setHomeAddressText(const QString &text)
{
    m_homeAddressText = text;
    emit homeAddressTextChanged();
}

void CurrentUserModel::setHomeLatitude(double latitude)
{
    m_homeLatitude = latitude;
    emit homeLatitudeChanged();
}

void CurrentUserModel::setHomeLongitude(double longitude)
{
    m_homeLongitude = longitude;
    emit homeLongitudeChanged();
}

// A gallery pick belongs to the profile on screen, so it is checked against m_shownSession, which
// is 0 until a profile has arrived and again after sign-out; a pick made then is refused.
void CurrentUserModel::onGalleryChoosen(const QString &path)
{
    if (takesPictureChosenUnder(m_shownSession, path))
        setUserAvatar(path);
}

void CurrentUserModel::savePhotoAttachment(const QString &path)
{
    // The session the camera was opened under outlives it: a shot handed back under a later one is not taken. A
    // camera the page did not open is taken as a pick of the profile shown.
    const quint64 openedUnder = m_cameraSession > 0 ? m_cameraSession : m_shownSession;
    // The remembered session serves one shot only. Left in place, it would be applied to a later
    // picture that the page's camera button did not ask for.
    m_cameraSession = 0;
    if (takesPictureChosenUnder(openedUnder, path))
        setUserAvatar(path);
}

void CurrentUserModel::onCameraButtonClick()
{
    // Remembered when the camera opens, not when it returns, because the user may sign out or
    // change account while the camera is in front.
    m_cameraSession = m_profileInteractor->signInSession();
    m_userAvatar = photoPath();
    m_isNewAvatarChosen = true;
}

// Tells whether a picture chosen under the given session may still be used. Session 0 means no
// sign-in and is refused. For example, a shot begun under session 4 and returned under session 5
// gives false; the user is told to choose again, and the file is deleted if it is the camera's
// own.
bool CurrentUserModel::takesPictureChosenUnder(quint64 session, const QString &path)
{
    // Every sign-in and sign-out begins another session.
    if (session > 0 && session == m_profileInteractor->signInSession())
        return true;
    qWarning() << "A picture for the profile came after the sign-in it was chosen under ended: it is not taken";
    // The camera's shot is the program's own file, and a picture of the previous inspector: it does not stay among
    // the media of whoever is signed in now. A picture picked from the gallery is the phone's, and stays.
    const QString file = QUrl(path).isLocalFile() ? QUrl(path).toLocalFile() : path;
    // Absolute paths are compared, so only the one file the camera writes can match; a gallery
    // picture lies elsewhere and is left alone. The existence test keeps a shot that was never
    // written from being logged as a failed deletion.
    if (!file.isEmpty() && QFileInfo(file).absoluteFilePath() == QFileInfo(photoPath()).absoluteFilePath()
        && QFileInfo::exists(file) && !QFile::remove(file))
        qWarning() << "The profile shot that was not taken could not be deleted";
    m_infoConnectionsModel->showErrorMessageUi(tr("Фото профиля не изменено: вход в учётную запись сменился, пока "
                                                  "выбиралось фото. Выберите фото ещё раз."));
    return false;
}

QString CurrentUserModel::getFullUserName() const
{
    return m_profileInteractor->fullName();
}

// The busy indicator shown here stays up through two requests, the profile and then its schema. It
// is hidden in onProfileSchemaReceived, or in onProfileError if either request fails.
void CurrentUserModel::userProfileFromServer()
{
    m_infoConnectionsModel->showBusyIndicatorUi();
    m_profileInteractor->getProfile(guarded(this, &CurrentUserModel::onProfileReceived),
                                    guarded(this, &CurrentUserModel::onProfileError),
                                    guarded(this, &CurrentUserModel::onAvatarReceived));
}

QString CurrentUserModel::todayDate() const
{
    // The Russian locale is named outright, so the text does not follow the phone's language
    // setting.
    return QLocale(QLocale::Russian).toString(QDate::currentDate(), QStringLiteral("dddd, dd MMMM")).toLower();
}

QString CurrentUserModel::distanceToWork() const
{
    return distanceTo(m_profile.workGeo, m_workLatitude, m_workLongitude);
}

QString CurrentUserModel::distanceToHome() const
{
    return distanceTo(m_profile.homeGeo, m_homeLatitude, m_homeLongitude);
}

// The list only tells whether a position is known: with fewer than two numbers the answer is
// "Н/П". The distance itself is measured from the given latitude and longitude to the device's
// current position. From 1000 metres up it is shown in kilometres with one decimal, so 1540 gives
// "1.5 км"; below that it is shown in metres with up to six significant digits, so 532.1234 gives
// "532.123 м".
QString CurrentUserModel::distanceTo(const QVector<double> &geo, double latitude, double longitude) const
{
    if (geo.size() < 2)
        return tr("Н/П");
    const double metres = geoDistance(latitude, longitude, m_geoManager->latitude(), m_geoManager->longitude());
    if (metres >= 1000)
        return QStringLiteral("%1 км").arg(metres / 1000, 0, 'f', 1);
    return QStringLiteral("%1 м").arg(QString::number(metres, 'g', 6));
}

// Sends the edited fields with the organization unchanged; choosing another organization goes
// through onAvailableOrganizationSelected.
void CurrentUserModel::updateProfile()
{
    sendProfile(m_profile.organization);
}

// Sends everything edited on the page, whichever organization is passed, so a change of
// organization also carries name, phone or address edits not yet saved. Fields the page does not
// edit go back as the server last gave them, since the copy starts from m_profile.
void CurrentUserModel::sendProfile(const AvailableOrganization &organization)
{
    // Edits reach the kept profile only with the server's answer: a refused update leaves it as it was.
    ProfileData edited = m_profile;
    edited.organization = organization;
    edited.firstName = m_firstName;
    edited.lastName = m_lastName;
    edited.middleName = m_middleName;
    // The picture shown is the placeholder or the server's own unless the user chose one: only a
    // chosen picture is a file to upload.
    edited.avatar = m_isNewAvatarChosen ? m_userAvatar : QString();
    edited.homeAddress = m_homeAddressText;
    edited.selfPosition = m_position;
    edited.phoneNumber = m_phoneNumber;
    // Cleared first, so that with both coordinates at the mark an empty list goes out instead of
    // the position copied from m_profile. Otherwise longitude comes first: latitude 55.75 and
    // longitude 37.61 are sent as {37.61, 55.75}.
    edited.homeGeo.clear();
    if (m_homeLatitude != noHomePosition || m_homeLongitude != noHomePosition)
        edited.homeGeo = {m_homeLongitude, m_homeLatitude};

    m_infoConnectionsModel->showBusyIndicatorUi();
    // The answer takes the same path as a fetched profile, so a successful update refills the
    // page's fields and opens the profile page again.
    m_profileInteractor->updateProfile(
        edited, guarded(this, &CurrentUserModel::onProfileReceived),
        guarded(this, &CurrentUserModel::onProfileError),
        guarded(this, &CurrentUserModel::onAvatarReceived));
}

void CurrentUserModel::updatePassword(const QString &currentPassword, const QString &newPassword,
                                      const QString &confirmNewPassword)
{
    // Checked before the passwords are compared: three empty fields would otherwise count as
    // matching and be sent.
    if (currentPassword.isEmpty() || newPassword.isEmpty() || confirmNewPassword.isEmpty()) {
        m_infoConnectionsModel->showErrorMessageUi(tr("Заполните все поля"));
        return;
    }
    if (newPassword != confirmNewPassword) {
        m_infoConnectionsModel->showErrorMessageUi(tr("Пароли не совпадают"));
        return;
    }
    m_infoConnectionsModel->showBusyIndicatorUi();
    // The answer to a password change is a profile too and replaces the kept one, but no avatar
    // callback is passed here.
    m_profileInteractor->updatePassword(
        currentPassword, newPassword, confirmNewPassword,
        guarded(this, &CurrentUserModel::onProfileReceived),
        guarded(this, &CurrentUserModel::onProfileError));
}

bool CurrentUserModel::isInspectorAccount() const
{
    return m_profile.accountType == inspectorAccount;
}

// Falls back on the interactor while the kept profile has no account type, as before the first
// answer or after sign-out. Once a type is there, it alone decides.
bool CurrentUserModel::isVisInspectorAccount() const
{
    if (m_profile.accountType.isEmpty())
        return m_profileInteractor->isVisInspectorAccount();
    return m_profile.accountType == visInspectorAccount;
}

// Copies m_profile into the page's fields, overwriting edits not yet saved, so m_profile must be
// set before the call. The fields are assigned directly, without their setters and signals; with
// reset true, dataReset tells listeners that everything changed.
void CurrentUserModel::setDefaultData(bool reset)
{
    m_lastName = m_profile.lastName;
    m_firstName = m_profile.firstName;
    m_middleName = m_profile.middleName;
    // Needs the three name parts assigned just above, as rebuildInitials further down does.
    rebuildFullName();

    m_organization = m_profile.organization.name;
    m_department = m_profile.company ? m_profile.company->name : QString();
    m_homeAddressText = m_profile.homeAddress;
    m_workAddressText = m_profile.workAddress;
    // The position the user entered wins; the actor's position fills in only when that is empty.
    m_position = !m_profile.selfPosition.isEmpty() ? m_profile.selfPosition : m_profile.actorPosition;
    m_email = m_profile.email;
    m_phoneNumber = m_profile.phoneNumber;
    m_organizationOgrn = m_profile.organization.ogrn;

    // Index 0 is the longitude and index 1 the latitude, the same order in which sendProfile
    // writes the home position.
    if (m_profile.workGeo.size() >= 2) {
        m_workLongitude = m_profile.workGeo.at(0);
        m_workLatitude = m_profile.workGeo.at(1);
    }
    if (m_profile.homeGeo.size() >= 2) {
        m_homeLongitude = m_profile.homeGeo.at(0);
        m_homeLatitude = m_profile.homeGeo.at(1);
    }
    rebuildInitials();
    m_userAvatar = m_profile.avatar.isEmpty() ? defaultAvatar : QStringLiteral("file:/") + m_profile.avatar;
    // What is shown now came from the profile or is the placeholder, so the next update does not
    // upload it. This also ends the upload of a chosen picture once the server has answered.
    m_isNewAvatarChosen = false;

    if (reset) {
        emit dataReset();
        emit fullUserNameChanged();
    }
}

void CurrentUserModel::stopRecordingsForSignOut()
{
    m_dailyTrackInteractor->stopTracking();
    if (m_recordings)
        m_recordings->stopRecordingsForSignOut();
}

void CurrentUserModel::forgetSignedInData()
{
    m_profile = ProfileData();
    // With no shown session, a gallery pick that comes back late is refused.
    m_shownSession = 0;
    m_schema = ProfileSchema();
    m_organizationUpdateInProgress = false;
    // Comes last because it copies from m_profile: called before the clearing, it would put the
    // old user's data back into the fields.
    setDefaultData(true);
}

// Signs the user out in a fixed order: recordings stop, the call ends, sending stops, the unsent
// work is counted, and only then does the sign-in end. The page is cleared and the login page
// opened before any message, so the messages appear over the login page.
void CurrentUserModel::logout()
{
    stopRecordingsForSignOut();
    // What the account still says on its way out (the call's leave record, the room's close) goes out
    // whole under its own sign-in, before the sign-out ends it.
    m_profileInteractor->beginSignOut();
    // The signed-out user's call and data channel end with the sign-out; first, since ending a call
    // lets the sending queue go on, and the sign-out stops it.
    if (m_conference)
        m_conference->endForSignOut();
    emit m_dailyTrackInteractor->resetLastPoint();
    emit m_taskProgressViewModel->stopBackgroundSending();
    m_taskProgressViewModel->forgetSendsUnderWay();
    // Counted while the account is still the one signed in: its kept files are told by its own name, and
    // only the track points it recorded go at its next sign-in.
    const int uploads = m_profileInteractor->keptUploads();
    const boost::optional<TrackPointCounts> track = m_dailyTrackInteractor->waitingPoints();
    bool signInKept = false;
    // Yields two results: the return value and signInKept. Both are held until the end, where
    // signInKept is tested first and so decides the text when both have something to tell.
    const bool stored = m_profileInteractor->logout(&signInKept);
    // The account's documents opened for viewing are not left for the next one to find.
    if (m_files && m_answers) {
        if (const boost::optional<QStringList> held = m_answers->heldAttachmentFiles())
            m_files->removeViewingCopies(*held);
        else
            qWarning() << "The files of the answers are unknown: the copies kept for viewing stay";
    }
    // The page shows nothing of the account signed out.
    m_profile = ProfileData();
    m_shownSession = 0;
    m_schema = ProfileSchema();
    // A pending change of organization belonged to the account that left; with the flag down, no
    // later schema answer reports it as finished.
    m_organizationUpdateInProgress = false;
    setDefaultData(true);
    m_router->clearAndPush(PageNames::Login);
    tellUnsentWorkKept(uploads, track);
    // The words say what the next start does.
    if (signInKept)
        m_infoConnectionsModel->showErrorMessageUi(ProfileInteractor::signInKeptText());
    else if (!stored)
        m_infoConnectionsModel->showErrorMessageUi(ProfileInteractor::signOutNotStoredText());
}

// Builds one line for the total and one for each group that is not empty, because each group needs
// something different from the user. With 2 waiting for the network, 1 refused and the other
// groups at zero, the text has three lines.
QString CurrentUserModel::unsentWorkKeptText(const UnsentExecutions::WaitingCounts &counts)
{
    QStringList lines{tr("Не отправлено заданий: %1. Они сохранены на этом телефоне.").arg(counts.total())};
    if (counts.forNetwork > 0)
        lines << tr("Отправятся сами при следующем входе этой же учётной записи на этом телефоне: %1.")
                     .arg(counts.forNetwork);
    if (counts.forSend > 0)
        lines << tr("Ждут кнопки «Отправить» на экране задания после следующего входа: %1.").arg(counts.forSend);
    if (counts.refused > 0)
        lines << tr("Не приняты сервером и сами отправлены не будут: %1.").arg(counts.refused);
    if (counts.forInspector > 0)
        lines << tr("Ждут ваших действий (причина указана в задании) и сами отправлены не будут: %1.")
                     .arg(counts.forInspector);
    return lines.join(QLatin1Char('\n'));
}

QString CurrentUserModel::unsentTrackKeptText()
{
    return tr("Неотправленные точки трека дня сохранены на этом телефоне и будут отправлены при следующем входе "
              "этой же учётной записи на этом телефоне.");
}

QString CurrentUserModel::trackPointsOfNoAccountText(int points)
{
    return DailyTrackInteractor::pointsOfNoAccountText(points);
}

QString CurrentUserModel::keptUploadsText(int uploads)
{
    return tr("Подтверждающих материалов нарушений в пути или не отправленных: %1. Они сохранены на этом телефоне: "
              "при следующем входе этой же учётной записи на этом телефоне вы узнаете, принял ли их сервер, а не "
              "принятые отправятся снова.")
        .arg(uploads);
}

// Shows one warning that joins the texts for executions, track points and violation files, or
// nothing when none are left.
void CurrentUserModel::tellUnsentWorkKept(int uploads, const boost::optional<TrackPointCounts> &track)
{
    const UnsentWork work = AccountDataShelf::unsentWork();
    // Unreadable, the work is promised to nobody: the next sign-in is not known to send it.
    UnsentExecutions::WaitingCounts counts;
    // The fallback for when the groups cannot be read: all executions are put under the
    // "Отправить" button, the group that promises no automatic sending. With 3 executions and no
    // readable groups, the text says that 3 wait for the button.
    counts.forSend = work.executions;
    // Points whose owner cannot be read are promised to nobody either.
    const int ownPoints = track ? track->own : 0;
    // Without a readable owner the whole count goes here: 40 stored points give 0 own and 40
    // others, so no sending at the next sign-in is promised for them.
    const int otherPoints = track ? track->others : work.trackPoints;
    QStringList words;
    if (work.executions > 0)
        words << unsentWorkKeptText(UnsentExecutions::waitingCounts().value_or(counts));
    else if (ownPoints > 0)
        words << unsentTrackKeptText();
    if (otherPoints > 0)
        words << trackPointsOfNoAccountText(otherPoints);
    // A violation's file on its way is work of the account too: silence would say nothing was left.
    if (uploads > 0)
        words << keptUploadsText(uploads);
    if (!words.isEmpty())
        m_infoConnectionsModel->showWarningMessageUi(words.join(QLatin1Char('\n')));
}

// The name is fixed, so each shot for a given folder lands in the same file;
// takesPictureChosenUnder relies on this to recognise the camera's own picture.
QString CurrentUserModel::photoPath() const
{
    return m_profileInteractor->userPhotoDir().filePath(QStringLiteral("user_avatar.jpg"));
}

bool CurrentUserModel::isThereAvatar() const
{
    if (m_profile.avatar.isEmpty())
        return false;
    return QFileInfo::exists(m_userAvatar);
}

// An index outside the list gives an empty name and a warning, so a stale index from the page does
// no harm.
QString CurrentUserModel::availableOrganizationName(int index) const
{
    if (index < 0 || index >= m_profile.availableOrganizations.size()) {
        qWarning() << "Available organization index out of range:" << index;
        return QString();
    }
    return m_profile.availableOrganizations.at(index).name;
}

void CurrentUserModel::onAvailableOrganizationSelected(int index)
{
    if (index < 0 || index >= m_profile.availableOrganizations.size()) {
        qWarning() << "Available organization index out of range:" << index;
        return;
    }
    // Raised before sending, so that the answer finds it. The flag lives until the schema arrives,
    // which emits organizationUpdateFinished, or until an error, which clears it without that
    // signal.
    m_organizationUpdateInProgress = true;
    sendProfile(m_profile.availableOrganizations.at(index));
}

// Common end of fetching, updating and changing the password. The page is not opened yet: that
// waits for the schema requested here, and if that request fails the new profile is kept all the
// same.
void CurrentUserModel::onProfileReceived(const ProfileData &profile)
{
    // From here on, gallery picks are accepted for this sign-in.
    m_shownSession = m_profileInteractor->signInSession();
    m_profile = profile;
    setDefaultData(false);
    m_profileInteractor->getProfileSchema(guarded(this, &CurrentUserModel::onProfileSchemaReceived),
                                          guarded(this, &CurrentUserModel::onProfileError));
}

void CurrentUserModel::onProfileSchemaReceived(const ProfileSchema &schema)
{
    m_schema = schema;
    m_router->clearAndPush(PageNames::Profile);
    m_infoConnectionsModel->hideBusyIndicatorUi();
    if (!m_networkStateInteractor->isNetworkAvailable()) {
        // The time of receipt is kept in milliseconds and the call takes seconds: 1700000000500
        // becomes 1700000000.
        const QDateTime receivedAt = QDateTime::fromSecsSinceEpoch(m_profile.timeOfReceipt / 1000);
        m_infoConnectionsModel->showInfoMessageUi(tr("Отсутствует соединение. Данные вашего профиля актуальны на %1")
                                                      .arg(receivedAt.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    }
    if (m_organizationUpdateInProgress) {
        m_organizationUpdateInProgress = false;
        emit organizationUpdateFinished();
    }
}

// An empty path keeps the picture already shown. The path is assigned without raising the chosen
// flag, so the server's own picture is not uploaded back to it.
void CurrentUserModel::onAvatarReceived(const QString &path)
{
    if (!path.isEmpty())
        m_userAvatar = path;
    emit userAvatarChanged();
}

// Shared by the profile, update, password and schema requests. The fields are left as they are, so
// after a refused update the user's edits are still there to correct and send again.
void CurrentUserModel::onProfileError(const QString &message)
{
    m_organizationUpdateInProgress = false;
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_infoConnectionsModel->showErrorMessageUi(message);
}

// Picks the form by which parts are present. "Иванов", "Иван", "Петрович" give "Иванов И. П.";
// without the middle name, "Иванов И."; without the last name, "Иван Петрович" in full; without
// the first name, just the last name.
void CurrentUserModel::rebuildFullName()
{
    if (m_firstName.isEmpty())
        m_fullUserName = m_lastName;
    else if (m_middleName.isEmpty())
        m_fullUserName = QStringLiteral("%1 %2.").arg(m_lastName, firstLetter(m_firstName));
    else if (!m_lastName.isEmpty())
        m_fullUserName =
            QStringLiteral("%1 %2. %3.").arg(m_lastName, firstLetter(m_firstName), firstLetter(m_middleName));
    else
        m_fullUserName = QStringLiteral("%1 %2").arg(m_firstName, m_middleName);
    emit fullUserNameChanged();
}

void CurrentUserModel::rebuildInitials()
{
    // Last name first, so Иван Иванов-like pairs read surname then name: "Петров" and "Иван" give
    // "ПИ". A missing part simply shortens the result.
    m_initials = firstLetter(m_lastName) + firstLetter(m_firstName);
    emit initialsChanged();
}
