#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// Folders below the writable data folder, media file names and the suffixes that tell files apart.

namespace DataFolders {
inline const QString media = QStringLiteral("media/");
inline const QString violations = media + QStringLiteral("violations/");
inline const QString logs = QStringLiteral("Vendrolix/logs/");
inline const QString graph = QStringLiteral("Vendrolix/graph/");
} // namespace DataFolders

namespace LocalPathWords {
inline const QString selfieFileName = QStringLiteral("selfie.jpg");
inline const QString uploadFolder = QStringLiteral("/uploads/");
inline const QString downloadFolder = QStringLiteral("/downloads/");
/** Inside the media folder, with the platform's separator between the words. */
inline const QString userPhotoFolder = QStringLiteral("avatar%1photo%1uploads").arg(QDir::separator());
inline const QString photoFolder = QStringLiteral("photo");
inline const QString videoFolder = QStringLiteral("video");
inline const QString audioFolder = QStringLiteral("audio");
inline const QString entityAttachmentFolder = QStringLiteral("attachmententity");
inline const QString documentFolder = QStringLiteral("document");
/** Hemisphere letters: N for a latitude of 0 or more, E for a longitude of 0 or more. */
inline const QString north = QStringLiteral("N");
inline const QString south = QStringLiteral("S");
inline const QString west = QStringLiteral("W");
inline const QString east = QStringLiteral("E");
} // namespace LocalPathWords

namespace MediaFiles {
/** Avatar files start with this word; removing avatars removes every media file that contains it. */
inline const QString avatarWord = QStringLiteral("userAvatar");

/** Containers the audio repository accepts (exact, case-sensitive). */
inline const QStringList audioContainers = {
    QStringLiteral("audio/x-wav"), QStringLiteral("wav"), QStringLiteral("ogg"), QStringLiteral("mp4"),
};

inline const QString photoSuffix = QStringLiteral("jpg");
inline const QString videoSuffix = QStringLiteral("mp4");

/** Image id in "image://<provider>/image" of the single-image provider. */
inline const QString singleImageId = QStringLiteral("image");
/** Marker image until one of the marker's tasks gives one. */
inline const QString defaultMarkerImage = QStringLiteral("http://default");
/** Start of the critical line with which attachment lists refuse an index outside them. */
inline const QString wrongIndexMessage = QStringLiteral("Wrong index came: ");
} // namespace MediaFiles

namespace DocumentSuffixes {
struct Group
{
    QStringList suffixes;
    QString icon;
};

/** Tested in this order; the first group holding the file's preferred suffix gives its icon. */
inline const QList<Group> groups = {
    {{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("svg")},
     QStringLiteral("qrc:/icons/document_icons/document_attachment_image.svg")},
    {{QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("tar.gz")},
     QStringLiteral("qrc:/icons/document_icons/document_attachment_archive.svg")},
    {{QStringLiteral("xls"), QStringLiteral("xlsx")},
     QStringLiteral("qrc:/icons/document_icons/document_attachment_msexcel.svg")},
    {{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("rtf")},
     QStringLiteral("qrc:/icons/document_icons/document_attachment_msword.svg")},
    {{QStringLiteral("ppt"), QStringLiteral("pptx")},
     QStringLiteral("qrc:/icons/document_icons/document_attachment_mspowerpoint.svg")},
    {{QStringLiteral("pdf")}, QStringLiteral("qrc:/icons/document_icons/document_attachment_pdf.svg")},
    {{QStringLiteral("txt")}, QStringLiteral("qrc:/icons/document_icons/document_attachment_text.svg")},
};
inline const QString unknownIcon = QStringLiteral("qrc:/icons/document_icons/document_attachment_unknown.svg");
} // namespace DocumentSuffixes
