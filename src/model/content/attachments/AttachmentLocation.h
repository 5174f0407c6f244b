#pragma once

#include <QDateTime>
#include <QList>

/** Where and when the file of an attachment was made. */
struct AttachmentLocation
{
    /** Two values when known: latitude, longitude. */
    QList<double> coordinates;
    QDateTime creationDateTime;

    AttachmentLocation() = default;
    AttachmentLocation(const QList<double> &coordinates, const QDateTime &creationDateTime)
        : coordinates(coordinates)
        , creationDateTime(creationDateTime)
    {
    }

    /** Such a tag is not sent with an upload. */
    bool isEmpty() const { return coordinates.size() < 2 || !creationDateTime.isValid(); }

    bool operator==(const AttachmentLocation &other) const
    {
        return coordinates == other.coordinates && creationDateTime == other.creationDateTime;
    }
    bool operator!=(const AttachmentLocation &other) const { return !(*this == other); }
};
