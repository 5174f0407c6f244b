#pragma once

#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QString>

class ComponentAttachmentRepository;
class FilePathsRepository;

/** Names the files of video answers and records them as attachments of their answer. */
class VideoAttachmentInteractor
{
public:
    VideoAttachmentInteractor(FilePathsRepository *paths, ComponentAttachmentRepository *attachments);

    /** A path in the answer's upload folder that no earlier video of the answer holds. */
    QString newVideoFilePath(const ComponentIdItem &key) const;
    /** The video's stored row; empty (no file URL) when the row was not stored. */
    [[nodiscard]] AttachmentItem addVideoAttachment(const ComponentIdItem &key, const QString &filePath);
    /** A new video stored and added to the answer in one write; the answer's attachments, empty when not stored. */
    [[nodiscard]] QList<AttachmentItem> addVideoToAnswer(const ComponentIdItem &key, const QString &filePath);

private:
    FilePathsRepository *m_paths;
    ComponentAttachmentRepository *m_attachments;
};
