/*
 * Builds the multipart form bodies of the uploads out of text fields and file parts. The builders
 * that send a file hand its path and a callback to bodyWithFile, which opens the file first and
 * lets the callback append parts only when that worked. The open file is a child of the body, so
 * deleting the body closes and frees it too. File content is read from the device at sending time,
 * so the body has to live until the request is finished.
 */
#include "UploadBodies.h"

#include "api/documents/ServerAddDocumentRequest.h"
#include "common/utils/FileUtils.h"
#include "common/utils/NumberUtils.h"
#include "model/account/ProfileData.h"
#include "model/common/GeoJsonFeature.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/SupportAttachmentItem.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QUrl>

namespace {

const QByteArray plainText = QByteArrayLiteral("text/plain");
const QByteArray jpeg = QByteArrayLiteral("image/jpeg");

QHttpMultiPart *newBody()
{
    return new QHttpMultiPart(QHttpMultiPart::FormDataType);
}

/**
 * A name as a quoted Content-Disposition parameter wants it: a quote, CR and LF are percent-encoded,
 * as browsers do, so that no file name can end the parameter, name another field or start a header;
 * so is a backslash, which parsers of quoted strings take for an escape and drop.
 */
QByteArray quotedParameter(const QString &value)
{
    // The percent sign itself stays as it is, and no replacement produces a character that a later
    // one looks for, so the four do not disturb each other: a"b becomes a%22b.
    QByteArray bytes = value.toUtf8();
    bytes.replace('\\', "%5C");
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return bytes;
}

void appendField(QHttpMultiPart *body, const QString &name, const QByteArray &content,
                 const QByteArray &contentType = QByteArray())
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + quotedParameter(name) + "\"");
    // Without a type the part carries its disposition header alone, as the metadata fields of
    // attachmentBody do.
    if (!contentType.isEmpty())
        part.setRawHeader("Content-Type", contentType);
    part.setBody(content);
    body->append(part);
}

/** The file opened as a child of the body; null, with the error text set, when it cannot be read or is empty. */
QFile *openedFile(QHttpMultiPart *body, const QString &path, QString *error)
{
    // With the body as parent, the failure returns below need no delete: bodyWithFile deletes the
    // body and the file object goes with it.
    auto *file = new QFile(path, body);
    if (!file->open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("UploadBodies", "Не удалось открыть файл %1").arg(path);
        return nullptr;
    }
    // An empty file would reach the server as if it were the document.
    if (file->size() == 0) {
        if (error)
            *error = QCoreApplication::translate("UploadBodies", "Файл %1 пуст: он не отправлен").arg(path);
        return nullptr;
    }
    return file;
}

void appendFile(QHttpMultiPart *body, const QString &name, QFile *file, const QByteArray &contentType,
                bool withLength = false)
{
    QHttpPart part;
    // Only the last path component is sent, so /tmp/a.jpg gives the filename a.jpg and the local
    // folders stay private to the device.
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + quotedParameter(name) + "\"; filename=\""
                                                 + quotedParameter(QFileInfo(file->fileName()).fileName()) + "\"");
    part.setRawHeader("Content-Type", contentType);
    if (withLength)
        part.setRawHeader("Content-Length", QByteArray::number(file->size()));
    // setBodyDevice neither copies the content nor takes ownership; the file must stay open and
    // alive, which its parent link to the body provides.
    part.setBodyDevice(file);
    body->append(part);
}

/** A body of fields then one file part; null when the file cannot be opened. */
template <typename Fields>
QHttpMultiPart *bodyWithFile(const QString &path, QString *error, const Fields &appendParts)
{
    // The body comes before the file because openedFile needs it as the parent.
    QHttpMultiPart *body = newBody();
    QFile *file = openedFile(body, path, error);
    if (!file) {
        delete body;
        return nullptr;
    }
    // The callback runs only with an open, non-empty file, so it needs no null check; the order of
    // its calls is the order of the parts.
    appendParts(body, file);
    return body;
}

QByteArray contentTypeOf(AttachmentUploadKind kind)
{
    switch (kind) {
    case AttachmentUploadKind::Photo:
        return jpeg;
    case AttachmentUploadKind::Audio:
        return QByteArrayLiteral("audio/wav");
    case AttachmentUploadKind::Video:
        return QByteArrayLiteral("video/mp4");
    case AttachmentUploadKind::Document:
        return QByteArrayLiteral("application/pdf");
    }
    // Reached only by a value outside the four enumerators; the switch has no default, so a
    // compiler can warn when a new kind is not handled.
    return QByteArray();
}

} // namespace

QString uploadFilePath(const QString &address)
{
    const QUrl url(address);
    return url.isLocalFile() ? url.toLocalFile() : address;
}

// The photo path is opened as given, without uploadFilePath, so it has to be a plain path.
QHttpMultiPart *selfieBody(const QString &photoPath, const QVector<double> &position, QString *error)
{
    return bodyWithFile(photoPath, error, [&](QHttpMultiPart *body, QFile *file) {
        // value() yields 0.0 for a missing element, so a short vector does not cause a read past
        // its end.
        const QString location = QStringLiteral("[%1, %2]")
                                     .arg(exactNumberString(position.value(0)), exactNumberString(position.value(1)));
        appendField(body, QStringLiteral("location"), location.toUtf8(), plainText);
        appendFile(body, QStringLiteral("photo"), file, jpeg);
    });
}

QHttpMultiPart *attachmentBody(const AttachmentItem &attachment, AttachmentUploadKind kind, QString *error)
{
    // A non-empty sExecutionId marks the attachment of an activity: it fixes the file's field name
    // and, for a photo, adds the length header.
    const bool ofActivity = !attachment.sExecutionId.isEmpty();
    return bodyWithFile(uploadFilePath(attachment.fileUrl), error, [&](QHttpMultiPart *body, QFile *file) {
        appendField(body, QStringLiteral("type"), QByteArrayLiteral("formData"), plainText);
        const QString name = ofActivity ? QStringLiteral("document_file") : attachment.type.toUploadType();
        const bool photo = kind == AttachmentUploadKind::Photo;
        appendFile(body, name, file, contentTypeOf(kind), photo && ofActivity);
        // The metadata parts follow the file, and only for a photo with a location; other kinds
        // end with the file part.
        if (photo && !attachment.location.isEmpty()) {
            const AttachmentLocation &location = attachment.location;
            // The time is converted to UTC first, so 15:30 at UTC+3 goes out as 12:30 with a
            // trailing Z.
            appendField(body, QStringLiteral("metadata[timeline]"),
                        location.creationDateTime.toUTC().toString(Qt::ISODate).toUtf8());
            const QJsonDocument point = QJsonDocument::fromVariant(
                ServerGeometryData(location.coordinates, QStringLiteral("Point")).toVariantMap());
            appendField(body, QStringLiteral("metadata[geo_point]"), point.toJson(QJsonDocument::Compact));
        }
    });
}

QHttpMultiPart *supportPhotoBody(const SupportAttachmentItem &attachment, QString *error)
{
    return bodyWithFile(uploadFilePath(attachment.filePath), error, [](QHttpMultiPart *body, QFile *file) {
        appendFile(body, QStringLiteral("file"), file, jpeg);
    });
}

QHttpMultiPart *avatarBody(const ProfileData &profile, QString *error)
{
    // An empty path is no error here, whereas bodyWithFile would fail to open it and return null.
    if (profile.avatar.isEmpty())
        return newBody();
    return bodyWithFile(uploadFilePath(profile.avatar), error, [](QHttpMultiPart *body, QFile *file) {
        appendFile(body, QStringLiteral("avatar"), file, jpeg);
    });
}

QHttpMultiPart *violationCommentBody(const QString &comment)
{
    QHttpMultiPart *body = newBody();
    appendField(body, QStringLiteral("description"), comment.toUtf8(), plainText);
    return body;
}

QHttpMultiPart *violationDocumentBody(const ServerAddDocumentRequest &request, QString *error)
{
    // Resolved once, because the same plain path opens the file, decides whether coordinates are
    // sent and gives the content type.
    const QString path = uploadFilePath(request.file);
    return bodyWithFile(path, error, [&](QHttpMultiPart *body, QFile *file) {
        appendField(body, QStringLiteral("description"), request.description.toUtf8(), plainText);
        // Both conditions are needed: a document such as a PDF goes without coordinates even when
        // the request has them.
        if ((isImageFile(path) || isVideoFile(path)) && request.coordinates) {
            const GeoJsonFeature feature{*request.coordinates, boost::none};
            appendField(body, QStringLiteral("coordinates"),
                        QJsonDocument::fromVariant(feature.toVariantMap()).toJson(QJsonDocument::Indented), plainText);
            // The server's field name is spelt with a Cyrillic "с".
            appendField(body, QStringLiteral("fake_сoordinates"), QByteArrayLiteral("false"), plainText);
        }
        appendFile(body, QStringLiteral("file"), file, mimeTypeName(path).toUtf8());
    });
}
