/*
 * Keeps the photo checks beside the attachment ids. The two lists change separately: removing a
 * check leaves the photo's id in attachmentIds.
 */
#include "engine/answers/attachments/GalleryAnswer.h"

#include <algorithm>

GalleryAnswer::GalleryAnswer(const QList<int> &attachmentIds, const ValidationItem &validation,
                             const QList<PhotoCheckData> &photoChecks)
    : BaseAttachmentAnswer(attachmentIds)
    , validation(validation)
    , photoChecks(photoChecks)
{
}

QString GalleryAnswer::photoChecksJson() const
{
    return PhotoCheckData::listToJsonString(photoChecks);
}

void GalleryAnswer::removePhotoCheck(int imageId)
{
    const auto found = std::find_if(photoChecks.begin(), photoChecks.end(),
                                    [imageId](const PhotoCheckData &check) { return check.imageId == imageId; });
    // erase must not be given end(), so a photo without a check leaves the list untouched.
    if (found != photoChecks.end())
        photoChecks.erase(found);
}
