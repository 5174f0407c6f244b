#pragma once

#include <boost/optional.hpp>

#include <QSet>
#include <QString>

/**
 * The files the attachment rows of the open database name, read on the default connection. A row names its file
 * by an absolute path; the paths given are cleaned, so that two spellings of one place meet.
 */
class AttachmentFileRows
{
public:
    /** Which rows are asked. */
    enum class Rows
    {
        Every,
        /** Those whose file the server does not hold yet: the phone's copy is the only one. */
        NotOnServer,
    };

    /** The paths the rows name; empty when no database is open (nothing names a file), none when unreadable. */
    static boost::optional<QSet<QString>> namedPaths(Rows rows = Rows::Every);

    /**
     * The pictures of photo choices the rows name, as namedPaths gives the answers' files. Such a picture is on the
     * server while its row keeps the server's address; a row an older release wrote holds only the local file.
     */
    static boost::optional<QSet<QString>> choicePicturePaths(Rows rows = Rows::Every);

    /** The path as namedPaths gives it: absolute, cleaned, a local file address taken as its path. */
    static QString cleanPath(const QString &path);
};
