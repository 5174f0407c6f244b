#pragma once

#include "common/utils/KeptFile.h"

#include <QString>

// Writing and removing one EXIF tag of a JPEG photo. An empty output path rewrites the input file;
// both give false on any failure, with the reason in the log and its kind in why (NoRoom when the disk
// could not take the file again), and leave the file as it was.

/** Sets the tag (a libexif tag name) of the IFD ("0", "1", "EXIF", "GPS", "Interoperability"). */
[[nodiscard]] bool writeExifTag(const QString &inputPath, const char *ifdName, const char *tagName, const char *value,
                                const QString &outputPath, KeptFile::Outcome *why = nullptr);

/** Removes the tag when present; the file is saved again either way. */
[[nodiscard]] bool removeExifTag(const QString &inputPath, const char *ifdName, const char *tagName,
                                 const QString &outputPath, KeptFile::Outcome *why = nullptr);
