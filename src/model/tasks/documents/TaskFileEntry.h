#pragma once

#include <QString>

/** The name parts of one file of a task, as the task details show it. */
struct TaskFileEntry
{
    QString url;
    QString baseName;
    QString suffix;
    int count = 0;

    TaskFileEntry() = default;
    TaskFileEntry(const QString &url, const QString &baseName, const QString &suffix, int count)
        : url(url), baseName(baseName), suffix(suffix), count(count)
    {
    }

    bool operator==(const TaskFileEntry &other) const
    {
        return url == other.url && baseName == other.baseName && suffix == other.suffix
            && count == other.count;
    }
    bool operator!=(const TaskFileEntry &other) const { return !(*this == other); }
};

/**
 * The entry of a file address: the decoded path's file name without its last extension, and that
 * extension; the address itself is kept whole.
 */
TaskFileEntry taskFileFromUrl(const QString &url);
