/*
 * Fills a photo value and derives its two display fields from the picture list once, at
 * construction; changing images later does not update them.
 */
#include "model/content/entities/EntityValuePhotoItem.h"

EntityValuePhotoItem::EntityValuePhotoItem(const QVariant &id, const QString &title, int position, bool isChecked,
                                           bool readOnly, const QStringList &images)
    : EntityValueItem(id, title, position, isChecked, readOnly)
    , images(images)
{
    // first() needs a non-empty list; without pictures both derived texts stay empty.
    if (!images.isEmpty()) {
        firstImage = images.first();
        // Three pictures give "+ 2"; a single one gives "+ 0", not an empty text.
        moreImagesText = QStringLiteral("+ ") + QString::number(images.size() - 1);
    }
}
