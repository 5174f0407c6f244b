#pragma once

#include <QString>
#include <QVector>

class AttachmentItem;
class QHttpMultiPart;
struct ProfileData;
struct ServerAddDocumentRequest;
struct SupportAttachmentItem;

// The multipart bodies of the uploads. A body that carries a file opens it first: when it cannot,
// no body is made (null is returned) and `error` receives "Не удалось открыть файл <path>", so a
// vanished file never goes out empty.

/** What an execution's attachment is uploaded as: it decides the file's content type. */
enum class AttachmentUploadKind
{
    Photo,
    Audio,
    Video,
    Document,
};

/** "location" ("[first, second]", every digit kept), then the photo. */
QHttpMultiPart *selfieBody(const QString &photoPath, const QVector<double> &position, QString *error);
/**
 * "type", then the file; a photo of an activity execution carries its length, and a photo with a
 * place and a time adds "metadata[timeline]" and "metadata[geo_point]".
 */
QHttpMultiPart *attachmentBody(const AttachmentItem &attachment, AttachmentUploadKind kind, QString *error);
QHttpMultiPart *supportPhotoBody(const SupportAttachmentItem &attachment, QString *error);
/** Without an avatar path the body is empty: only the profile's other fields change. */
QHttpMultiPart *avatarBody(const ProfileData &profile, QString *error);
QHttpMultiPart *violationCommentBody(const QString &comment);
/** "description", the position of a photo or video when known, then the file. */
QHttpMultiPart *violationDocumentBody(const ServerAddDocumentRequest &request, QString *error);

/** A local path, also when it is given as a file URL. */
QString uploadFilePath(const QString &address);
