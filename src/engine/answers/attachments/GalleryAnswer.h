#pragma once

#include "engine/answers/attachments/BaseAttachmentAnswer.h"
#include "model/content/answers/PhotoCheckData.h"

/** Photos, each with the location check made when it was taken. */
class GalleryAnswer : public BaseAttachmentAnswer
{
public:
    GalleryAnswer() = default;
    GalleryAnswer(const QList<int> &attachmentIds, const ValidationItem &validation,
                  const QList<PhotoCheckData> &photoChecks);

    int typeId() const override { return Gallery; }

    /** The stored form: an indented JSON array of the checks. */
    QString photoChecksJson() const;
    /** Removes the first check of that photo, if any. */
    void removePhotoCheck(int imageId);

    /** Carried for the view model; photos are not checked against it. */
    ValidationItem validation;
    QList<PhotoCheckData> photoChecks;
};
