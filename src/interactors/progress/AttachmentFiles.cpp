/*
 * Chooses paths for new answer files, delegates file removal, and prepares photos for sending. All
 * disk work goes through the paths repository; the settings supply only the device id for the
 * seal. Compression and sealing both rewrite the photo in place, so a photo needing both must be
 * compressed first: changing its bytes after sealing would leave the digest out of date.
 */
#include "AttachmentFiles.h"

#include "interactors/progress/AnswerFilesRecovery.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QDateTime>

namespace {

const QString photoExtension = QStringLiteral("jpg");
constexpr int compressedPhotoWidth = 1500;
constexpr int compressedPhotoQuality = 90;

} // namespace

AttachmentFiles::AttachmentFiles(FilePathsRepository *paths, SettingsStore *settings)
    : m_paths(paths)
    , m_settings(settings)
{
}

QString AttachmentFiles::fetchedFilePath(const AttachmentItem &attachment) const
{
    return AnswerFilesRecovery::fetchedFilePath(m_paths, attachment);
}

QString AttachmentFiles::newPhotoFilePath(const ComponentIdItem &key) const
{
    return m_paths->componentAttachmentFilePath(key, true, ComponentType(ComponentType::Photo), photoExtension);
}

QString AttachmentFiles::newDocumentFilePath(const ComponentIdItem &key, const QString &extension) const
{
    return m_paths->componentAttachmentFilePath(key, true, ComponentType(ComponentType::Document), extension);
}

void AttachmentFiles::removeExecutionMediaFolder(int executionId)
{
    m_paths->removeExecutionMedia(executionId);
}

bool AttachmentFiles::removeUnnamedFile(const QString &filePath)
{
    return m_paths->removeUnnamedFile(filePath);
}

bool AttachmentFiles::stampPhotoAttachment(const QString &filePath, const QByteArray &ifdName,
                                           const QByteArray &tagName, KeptFile::Outcome *why)
{
    // The digest covers the file as it is without the seal, so that it can be checked again later:
    // a seal left from an earlier take would be covered by it.
    if (!m_paths->removeFileExifTag(filePath, ifdName, tagName, why))
        return false;
    QByteArray seal = m_paths->fileMd5(filePath).toHex();
    // The parts join without separators, so their order and widths are the format: 32 hex
    // characters of digest, 15 of local time to the minute, then the device id from offset 47.
    seal += QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddhh:mm")).toUtf8();
    seal += m_settings->uniqueDeviceId();
    // The earlier seal is already removed here, so a failed write must reach the caller.
    return m_paths->writeFileExifTag(filePath, ifdName, tagName, seal.toBase64(), why);
}

bool AttachmentFiles::compressPhoto(const QString &filePath)
{
    return m_paths->compressPhoto(filePath, compressedPhotoWidth, compressedPhotoQuality);
}
