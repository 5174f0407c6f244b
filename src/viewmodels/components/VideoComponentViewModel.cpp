#include "VideoComponentViewModel.h"

#include "interactors/progress/VideoAttachmentInteractor.h"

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
    m_videoPath = path;
    if (!m_videoInteractor)
        return;
    takeAttached(m_videoInteractor->addVideoToAnswer(m_componentItem.key, m_videoPath), m_videoPath);
}

void VideoComponentViewModel::onGalleryChoosen(const QString &path)
{
    saveVideoAttachment(path);
}

void VideoComponentViewModel::onCameraButtonClick()
{
    // A free name per shot: the uploads folder never hands out the name of a file that exists.
    if (m_videoInteractor)
        m_videoPath = m_videoInteractor->newVideoFilePath(m_componentItem.key);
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
