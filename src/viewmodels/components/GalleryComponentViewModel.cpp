#include "GalleryComponentViewModel.h"

#include "common/utils/KeptFile.h"
#include "common/utils/ListUtils.h"
#include "device/position/GeoManager.h"
#include "viewmodels/components/ComponentsViewModel.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QDebug>
#include <QFile>
#include <QGeoCoordinate>
#include <QPointer>

namespace {
const QString kNeutralColor = QStringLiteral("#000000");
const QString kFailColor = QStringLiteral("#FA8C16");
const QString kOkColor = QStringLiteral("#F5222D");
} // namespace

GalleryComponentViewModel::GalleryComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                     const QList<int> &attachmentIds,
                                                     TaskProgressInteractor *interactor,
                                                     TaskStateManager *taskStateManager,
                                                     ComponentsViewModel *componentsViewModel, GeoManager *geoManager,
                                                     SystemModel *systemModel)
    : BaseAttachmentComponentViewModel(item, path, attachmentIds, interactor, taskStateManager, componentsViewModel,
                                       systemModel)
    , m_geoManager(geoManager)
    , m_needPhotoPosition(item.isNeedGeo && !item.isSourceGallery)
{
    setObjectName(QStringLiteral("GalleryComponentViewModel"));
    loadAttachments();
    for (int i = 0; i < m_attachments.size(); ++i)
        m_warnings.append({QString(), kNeutralColor});
}

BaseComponentViewModel *GalleryComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                          const ComponentViewModelServices &services)
{
    return new GalleryComponentViewModel(item, path, answerAttachmentIds(item), services.taskProgressInteractor,
                                         services.taskStateManager, services.componentsViewModel,
                                         services.geoManager, services.systemModel);
}

void GalleryComponentViewModel::showRecordAnswer()
{
    // The warnings of this sitting's shots belong to the photos they were taken with, which are not all shown now.
    if (!showRecordFiles())
        return;
    m_warnings.clear();
    for (int i = 0; i < m_attachments.size(); ++i)
        m_warnings.append({QString(), kNeutralColor});
    emit warningTextChanged();
}

void GalleryComponentViewModel::onGalleryChoosen(const QString &path)
{
    // The picture is the user's: the seal goes into a copy in the task's own media, never into the picture itself.
    if (!isUsableFile(path, tr("Фото не прикреплено: файл пуст или не читается. Выберите другой снимок.")))
        return;
    const QString copy = m_interactor->newPhotoFilePath(m_componentItem.key);
    // The copy is the phone's own whatever the picture allows its owner: the seal is written into it.
    if (KeptFile::copy(path, copy) != KeptFile::Written
        || !QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                            | QFileDevice::WriteUser)) {
        qWarning() << "The picked picture" << path << "could not be copied to" << copy;
        QFile::remove(copy);
        if (m_componentsViewModel)
            m_componentsViewModel->showErrorMessage(tr("Фото не прикреплено: не удалось скопировать снимок на "
                                                       "устройство. Проверьте свободное место."));
        return;
    }
    // A copy no answer took names no row: it goes.
    if (!takePhoto(copy) && !QFile::remove(copy))
        qWarning() << "The copy" << copy << "of a picture not attached stays";
}

void GalleryComponentViewModel::onCameraButtonClick()
{
    // A free name per shot: the uploads folder never hands out the name of a file that exists.
    m_photoPath = m_interactor->newPhotoFilePath(m_componentItem.key);
    openCamera(AudioRecordingEntry::Kind::Photo, m_photoPath);
    m_photoCoordinates.clear();
    m_photoDateTime = QDateTime();
    // A position that is not actual would pass an old place off as the place of the shot.
    if (m_needPhotoPosition && m_geoManager && m_geoManager->isActual()) {
        m_photoCoordinates = {m_geoManager->longitude(), m_geoManager->latitude()};
        m_photoDateTime = QDateTime::currentDateTime();
    }
}

void GalleryComponentViewModel::savePhotoAttachment(const QString &path)
{
    if (!takePhoto(path))
        qWarning() << "The shot" << path << "is not attached";
}

bool GalleryComponentViewModel::takePhoto(const QString &path)
{
    // The camera may hand its shot back after the sign-in it was opened under has ended: it goes to its owner's
    // answer through the use case, now or at the owner's next sign-in.
    if (handedBackLate(path, m_photoCoordinates, m_photoDateTime))
        return true;
    m_photoPath = path;
    if (!isUsableFile(path, tr("Фото не прикреплено: файл пуст или не читается. Сделайте снимок ещё раз."))) {
        settleShot(path);
        return false;
    }
    // An unsealed photo would reach the server as if it were sealed: it is not attached.
    KeptFile::Outcome why = KeptFile::Failed;
    if (!m_interactor->stampPhotoAttachment(m_photoPath, QByteArrayLiteral("EXIF"), QByteArrayLiteral("UserComment"),
                                            &why)) {
        qWarning() << "The photo" << m_photoPath << "could not be sealed and is not attached";
        settleShot(path);
        if (m_componentsViewModel)
            m_componentsViewModel->showErrorMessage(
                why == KeptFile::NoRoom
                    ? tr("Фото не прикреплено: на устройстве нет места, чтобы записать в снимок отметку "
                         "подлинности. Освободите место и повторите.")
                    : tr("Фото не прикреплено: не удалось записать в снимок отметку подлинности."));
        return false;
    }
    // The location check decides the distance stored with the photo, so it comes before the photo is stored.
    AttachmentItem checked;
    checked.executionId = m_componentItem.key.executionId;
    const bool located = checkPhotoLocation(checked);
    const QList<AttachmentItem> attached = m_interactor->addPhotoToAnswer(
        m_componentItem.key, m_photoPath, m_photoCoordinates, m_photoDateTime, checked.distance());
    if (attached.isEmpty()) {
        // A camera's shot is kept: the next sign-in or start attaches it.
        qWarning() << "The photo" << m_photoPath << "could not be added to the answer";
        if (located)
            m_warnings.removeLast();
        return false;
    }
    settleShot(path);
    if (!located)
        m_warnings.append({QString(), kNeutralColor});
    if (!setAttachments(attached))
        qWarning() << "The answer of" << m_componentItem.key << "was not saved with the new photo";
    return true;
}

bool GalleryComponentViewModel::checkPhotoLocation(AttachmentItem &attachment)
{
    const ComponentWarningData &warning = m_componentItem.warning;
    if (warning.type != QLatin1String("location"))
        return false;
    double taskLatitude = 0;
    double taskLongitude = 0;
    if (!m_interactor->getTaskCoordinates(attachment.executionId, taskLatitude, taskLongitude) || taskLatitude <= 0
        || taskLongitude <= 0)
        return false;

    // The photo is taken where the device is now. The answer's own position is where an earlier photo was
    // stamped, possibly hours ago: it says nothing about this one, so without an actual position there is no check.
    const DevicePosition position = m_interactor->currentPosition();
    if (!position.isActual)
        return false;
    const double latitude = position.latitude;
    const double longitude = position.longitude;

    const int distance =
        static_cast<int>(QGeoCoordinate(taskLatitude, taskLongitude).distanceTo(QGeoCoordinate(latitude, longitude)));
    // The photo's place is where the inspector stood: only the distance is logged.
    qInfo().noquote() << QStringLiteral("Между локацией задания и локацией фото %1 метра(ов)").arg(distance);
    if (warning.distanceToExecution < distance) {
        attachment.setDistance(distance);
        m_warnings.append({warning.warningFail, kFailColor});
    } else {
        m_warnings.append({warning.warningOk, kOkColor});
    }
    return true;
}

QString GalleryComponentViewModel::warningText(int index) const
{
    return isIndexValid(index, m_warnings.size()) ? m_warnings.at(index).first : QString();
}

QString GalleryComponentViewModel::warningColor(int index) const
{
    return isIndexValid(index, m_warnings.size()) ? m_warnings.at(index).second : QString();
}

void GalleryComponentViewModel::deleteAttachment(int index)
{
    const QPointer<GalleryComponentViewModel> self(this);
    BaseAttachmentComponentViewModel::deleteAttachment(index);
    // The save may have made the list drop this component.
    if (!self)
        return;
    if (!isIndexValid(index, m_warnings.size())) {
        qCritical().noquote() << "Wrong index came: " + QString::number(index);
        return;
    }
    m_warnings.removeAt(index);
}

bool GalleryComponentViewModel::deleteAllAttachments()
{
    const QPointer<GalleryComponentViewModel> self(this);
    if (!BaseAttachmentComponentViewModel::deleteAllAttachments())
        return false;
    if (self)
        m_warnings.clear();
    return true;
}
