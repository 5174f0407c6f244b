/*
 * Stands between video answers and storage: it asks the paths repository for an mp4 file path,
 * then hands the finished file to the attachment repository, either as an attachment alone or
 * together with the answer, and keeps no state beyond the two repository pointers, which it does
 * not own.
 */
#include "VideoAttachmentInteractor.h"

#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"

VideoAttachmentInteractor::VideoAttachmentInteractor(FilePathsRepository *paths,
                                                     ComponentAttachmentRepository *attachments)
    : m_paths(paths)
    , m_attachments(attachments)
{
}

QString VideoAttachmentInteractor::newVideoFilePath(const ComponentIdItem &key) const
{
    return m_paths->componentAttachmentFilePath(key, true, ComponentType(ComponentType::Video),
                                                QStringLiteral("mp4"));
}

AttachmentItem VideoAttachmentInteractor::addVideoAttachment(const ComponentIdItem &key, const QString &filePath)
{
    return m_attachments->addVideoAttachment(key, filePath);
}

QList<AttachmentItem> VideoAttachmentInteractor::addVideoToAnswer(const ComponentIdItem &key, const QString &filePath)
{
    return m_attachments->addVideoToAnswer(key, filePath);
}
