#pragma once

#include "viewmodels/components/BaseAttachmentComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

#include <QDateTime>
#include <QList>
#include <QPair>

class GeoManager;

/**
 * Photos taken with the camera or picked from the gallery. Every photo is sealed with an EXIF comment (a picked
 * one in its copy among the task's media: the user's picture stays as it is),
 * a camera shot keeps the device position of the moment, and each photo gets a warning telling how far
 * the task lies from the position stored with the component.
 */
class GalleryComponentViewModel : public BaseAttachmentComponentViewModel
{
    Q_OBJECT

public:
    GalleryComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QList<int> &attachmentIds,
                              TaskProgressInteractor *interactor, TaskStateManager *taskStateManager,
                              ComponentsViewModel *componentsViewModel, GeoManager *geoManager,
                              SystemModel *systemModel);

    /** The factory's maker: the ids of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    Q_INVOKABLE QString photoPath() const { return m_photoPath; }
    Q_INVOKABLE void onGalleryChoosen(const QString &path);
    Q_INVOKABLE void onCameraButtonClick();
    Q_INVOKABLE void savePhotoAttachment(const QString &path);
    Q_INVOKABLE bool isSourceGallery() const { return m_componentItem.isSourceGallery; }
    Q_INVOKABLE QString warningText(int index) const;
    Q_INVOKABLE QString warningColor(int index) const;
    Q_INVOKABLE void deleteAttachment(int index) override;

    [[nodiscard]] bool deleteAllAttachments() override;

signals:
    void warningTextChanged();

protected:
    /** The photos the new record names, each with no warning, as an opening shows them. */
    void showRecordAnswer() override;

private:
    /**
     * Seals the photo at the path and adds it to the answer; true when it is attached, or handed on to the owner of
     * an ended sign-in. False when not attached: the page is told why.
     */
    bool takePhoto(const QString &path);
    /** Appends the photo's warning; false (nothing appended) when the distance cannot be checked. */
    bool checkPhotoLocation(AttachmentItem &attachment);

    QString m_photoPath;
    QList<QPair<QString, QString>> m_warnings;
    GeoManager *m_geoManager;
    bool m_needPhotoPosition;
    QList<double> m_photoCoordinates;
    QDateTime m_photoDateTime;
};
