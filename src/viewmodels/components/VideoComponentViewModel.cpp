#include "VideoComponentViewModel.h"

#include "interactors/progress/TaskProgressInteractor.h"
#include "interactors/progress/VideoAttachmentInteractor.h"

#include <QDebug>
#include <QPointer>

VideoComponentViewModel::VideoComponentViewModel(const ComponentItem &item, const QuestionPath &path,
                                                 const QList<int> &attachmentIds, TaskProgressInteractor *interactor,
                                                 TaskStateManager *taskStateManager,
                                                 VideoAttachmentInteractor *videoInteractor,
                                                 ComponentsViewModel *componentsViewModel, SystemModel *systemModel)
    : BaseAttachmentComponentViewModel(item, path, attachmentIds, interactor, taskStateManager, componentsViewModel,
                                       systemModel)
    , m_videoInteractor(videoInteractor)
{
    setObjectName(QStringLiteral("VideoComponentViewModel"));
    loadAttachments();
}

BaseComponentViewModel *VideoComponentViewModel::create(const ComponentItem &item, const QuestionPath &path,
                                                        const ComponentViewModelServices &services)
{
    return new VideoComponentViewModel(item, path, answerAttachmentIds(item), services.taskProgressInteractor,
                                       services.taskStateManager, services.attachmentFilesInteractor,
                                       services.componentsViewModel, services.systemModel);
}

void VideoComponentViewModel::saveVideoAttachment(const QString &path)
{
    // The camera may hand its file back after the sign-in it was opened under has ended: it goes to its owner's
    // answer through the use case, now or at the owner's next sign-in.
    if (handedBackLate(path))
        return;
    m_videoPath = path;
    if (!m_videoInteractor)
        return;
    if (!isUsableFile(path, tr("Видео не прикреплено: файл пуст или не читается. Снимите видео ещё раз."))) {
        settleShot(path);
        return;
    }
    const QList<AttachmentItem> attached = m_videoInteractor->addVideoToAnswer(m_componentItem.key, path);
    // A write refused now stays kept: the next sign-in or start attaches it.
    if (!attached.isEmpty())
        settleShot(path);
    takeAttached(attached, path);
}

void VideoComponentViewModel::onGalleryChoosen(const QString &path)
{
    saveVideoAttachment(path);
}

void VideoComponentViewModel::onCameraButtonClick()
{
    // A free name per shot: the uploads folder never hands out the name of a file that exists.
    if (!m_videoInteractor)
        return;
    m_videoPath = m_videoInteractor->newVideoFilePath(m_componentItem.key);
    openCamera(AudioRecordingEntry::Kind::Video, m_videoPath);
}

bool VideoComponentViewModel::deleteAllAttachments()
{
    const QPointer<VideoComponentViewModel> self(this);
    if (!BaseAttachmentComponentViewModel::deleteAllAttachments())
        return false;
    if (self)
        m_videoPath.clear();
    return true;
}
