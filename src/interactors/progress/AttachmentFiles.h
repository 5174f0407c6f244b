#pragma once

#include "common/utils/KeptFile.h"
#include "model/content/attachments/AttachmentItem.h"
#include "model/content/attachments/ComponentIdItem.h"

#include <QByteArray>
#include <QString>

class FilePathsRepository;
class SettingsStore;

/** The files of answers' attachments on the device: where new ones go, their seal against edits, their size. */
class AttachmentFiles
{
public:
    AttachmentFiles(FilePathsRepository *paths, SettingsStore *settings);

    /** Where a file of the row fetched again from its address lives: with the execution's media. */
    QString fetchedFilePath(const AttachmentItem &attachment) const;
    QString newPhotoFilePath(const ComponentIdItem &key) const;
    QString newDocumentFilePath(const ComponentIdItem &key, const QString &extension) const;
    void removeExecutionMediaFolder(int executionId);
    /** What FilePathsRepository::removeUnnamedFile promises: the file goes once no row names it. */
    bool removeUnnamedFile(const QString &filePath);
    /** What TaskProgressInteractor::stampPhotoAttachment promises. */
    [[nodiscard]] bool stampPhotoAttachment(const QString &filePath, const QByteArray &ifdName, const QByteArray &tagName,
                                            KeptFile::Outcome *why = nullptr);
    /** Scales a photo wider than 1500 pixels down and saves it over itself; false when nothing was saved. */
    [[nodiscard]] bool compressPhoto(const QString &filePath);

private:
    FilePathsRepository *m_paths;
    SettingsStore *m_settings;
};
