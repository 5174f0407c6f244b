#pragma once

#include "model/content/entities/EntityValueItem.h"

#include <QStringList>

/** A choosable value with pictures, for the photo choice kinds. */
struct EntityValuePhotoItem : public EntityValueItem
{
    Q_GADGET
    Q_PROPERTY(QStringList images MEMBER images)
    Q_PROPERTY(QString firstImage MEMBER firstImage)
    Q_PROPERTY(QString moreImagesText MEMBER moreImagesText)

public:
    QStringList images;
    QString firstImage;
    /** "+ " and the number of pictures after the first; empty without pictures. */
    QString moreImagesText;

    EntityValuePhotoItem() = default;
    EntityValuePhotoItem(const QVariant &id, const QString &title, int position, bool isChecked, bool readOnly,
                         const QStringList &images);

    bool operator==(const EntityValuePhotoItem &other) const
    {
        return EntityValueItem::operator==(other) && images == other.images && firstImage == other.firstImage
            && moreImagesText == other.moreImagesText;
    }
    bool operator!=(const EntityValuePhotoItem &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(EntityValuePhotoItem)
