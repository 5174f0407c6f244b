/*
 * Brings videos from two sources into one answer. The camera button reserves a file name and opens
 * the camera on it; a recorded file and a gallery pick then both go through saveVideoAttachment,
 * which checks the file before attaching it.
 */
#pragma once

#include "viewmodels/components/BaseAttachmentComponentViewModel.h"
#include "viewmodels/components/ComponentViewModelServices.h"

class VideoAttachmentInteractor;

/** Videos shot with the camera or picked from the gallery; no position, seal or distance check. */
class VideoComponentViewModel : public BaseAttachmentComponentViewModel
{
    Q_OBJECT

public:
    VideoComponentViewModel(const ComponentItem &item, const QuestionPath &path, const QList<int> &attachmentIds,
                            TaskProgressInteractor *interactor, TaskStateManager *taskStateManager,
                            VideoAttachmentInteractor *videoInteractor, ComponentsViewModel *componentsViewModel,
                            SystemModel *systemModel);

    /** The factory's maker: the ids of the stored answer. */
    static BaseComponentViewModel *create(const ComponentItem &item, const QuestionPath &path,
                                          const ComponentViewModelServices &services);

    Q_INVOKABLE QString videoPath() const { return m_videoPath; }
    Q_INVOKABLE void saveVideoAttachment(const QString &path);
    Q_INVOKABLE void onGalleryChoosen(const QString &path);
    Q_INVOKABLE void onCameraButtonClick();
    Q_INVOKABLE bool isSourceGallery() const { return m_componentItem.isSourceGallery; }

    /* The remembered path is cleared only when the base reports success and this object has
       survived the deletion. */
    [[nodiscard]] bool deleteAllAttachments() override;

private:
    /* Set before the file exists or is checked, so it can name a video that was not attached. */
    QString m_videoPath;
    /* May be null: the camera button and the attaching step then do nothing. */
    VideoAttachmentInteractor *m_videoInteractor;
};
