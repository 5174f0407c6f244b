/*
 * Builds the body for adding a document.
 */
#include "ServerAddDocumentRequest.h"

QVariantMap ServerAddDocumentRequest::toVariantMap() const
{
    QVariantMap map{{QStringLiteral("description"), description}, {QStringLiteral("file"), file}};
    // Tests only whether the optional is set, not whether the geometry in it holds usable values.
    if (coordinates) {
        map.insert(QStringLiteral("coordinates"), coordinates->toVariantMap());
        map.insert(QStringLiteral("fake_coordinates"), false);
    }
    return map;
}
