/*
 * Holds one stored file row as a plain value that can be built empty or from all its columns and
 * compared field by field.
 */
#pragma once

#include <QString>

#include <boost/optional.hpp>

/** One acceptance file of a task (table taskfileattachmentdbitem), keyed by task and position. */
struct TaskFileAttachmentDbItem
{
    int executionId = 0;
    int position = 0;
    QString filePath;
    QString name;
    QString srtUrl;
    QString type;
    /* Unset is distinct from 0: a row without a duration and one with duration 0 compare unequal. */
    boost::optional<int> duration;

    /* Must be declared, since the constructor below suppresses the implicit default one. */
    TaskFileAttachmentDbItem() = default;
    TaskFileAttachmentDbItem(int executionId, int position, const QString &filePath,
                             const QString &name, const QString &srtUrl, const QString &type,
                             const boost::optional<int> &duration)
        : executionId(executionId), position(position), filePath(filePath), name(name),
          srtUrl(srtUrl), type(type), duration(duration)
    {
    }

    bool operator==(const TaskFileAttachmentDbItem &other) const
    {
        /* Key fields count too, so the same file at positions 0 and 1 gives two unequal rows. */
        return executionId == other.executionId && position == other.position
            && filePath == other.filePath && name == other.name && srtUrl == other.srtUrl
            && type == other.type && duration == other.duration;
    }
    bool operator!=(const TaskFileAttachmentDbItem &other) const { return !(*this == other); }
};
