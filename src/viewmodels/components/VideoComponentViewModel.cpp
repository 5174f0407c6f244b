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
    , m_signIn(interactor ? interactor->currentAccount() : 0)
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
    // The camera may hand its file back after the sign-in it was opened under has ended: nothing more is
    // stored for that account, and the file stays where the camera left it.
    if (m_interactor && m_interactor->currentAccount() != m_signIn) {
        qWarning() << "A video came after the sign-in of its component ended: it is not attached";
        return;
    }
    m_videoPath = path;
    if (!m_videoInteractor)
        return;
    if (!isUsableFile(path, tr("Видео не прикреплено: файл пуст или не читается. Снимите видео ещё раз.")))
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
