#pragma once

#include <QDir>
#include <QString>
#include <QUrl>

#include <istream>

// The writable data folder and its sub-folders, and file names and media types taken from addresses.

/**
 * The application's writable data folder, or the given sub-path of it, created with all missing
 * levels. "", "." and "/." give the data folder itself; when the sub-path cannot be created the data
 * folder is returned.
 */
QDir writableDataDir(const QString &subPath);

/** The folder of the offline cell files installed beside the program. */
QString offlineGeoDataDir();

/** Copies the rest of the stream into a file; a relative name lands in the graph dump folder. */
void writeStreamToDataFile(std::istream &stream, const QString &fileName);

/**
 * The file name of an address, percent-decoded; with subtitles, "ru.srt" from ".../video1/ru.srt"
 * becomes "ru.video1.srt". The result is always a plain file name (see plainFileName).
 */
QString fileNameFromUrl(const QUrl &url, bool subtitles);

/**
 * A name from a server or an address made safe to use as a file name in a data folder: "/", "\\" and
 * NUL become "_", and an empty name, "." or ".." becomes "file".
 */
QString plainFileName(const QString &name);

/** The extension a downloaded copy gets: the complete suffix of the address's file name, without "/", "\\" or NUL. */
QString urlSuffix(const QString &url);

/** Whether the file lies in the application's own media folder (not, say, in the device's gallery). */
bool isOwnMediaFile(const QString &path);

/** Whether an error text, the database's or the system's, says the disk has no room left. */
bool isLackOfSpaceText(const QString &error);

/** The media type name the platform's database gives for the address's name. */
QString mimeTypeName(const QString &address);
bool isImageFile(const QString &address);
bool isVideoFile(const QString &address);
