#pragma once

#include "model/common/ServerGeometryData.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <boost/optional.hpp>

/**
 * A file or a comment that confirms the fix of a violation. Its optional members are unset only
 * when the server sends null; a missing key gives a set, empty value.
 */
struct ServerViolationDocumentData
{
    struct FileData
    {
        int byteSize = 0;
        QString contentType;
        QString filename;
        QString permalink;

        static FileData fromJson(const QJsonObject &json);
    };

    QString id;
    QString violationId;
    boost::optional<QString> erknmId;
    boost::optional<QString> author;
    QDateTime createdAt;
    QString status;
    QString description;
    boost::optional<FileData> file;
    /** Set only from a JSON object. */
    boost::optional<ServerGeometryData> coordinates;
    bool fakeCoordinates = false;
    boost::optional<QString> inspectionResult;
    bool canBeDeleted = false;
    boost::optional<QDateTime> sentAt;
    boost::optional<QDateTime> receivedAt;
    boost::optional<QDateTime> rejectedAt;

    static ServerViolationDocumentData fromJson(const QJsonObject &json);
    static QList<ServerViolationDocumentData> listFromJson(const QJsonArray &array);

    /** The same document: id, violation, status, erknm id and description agree. */
    bool operator==(const ServerViolationDocumentData &other) const;
    bool operator!=(const ServerViolationDocumentData &other) const { return !(*this == other); }
};
