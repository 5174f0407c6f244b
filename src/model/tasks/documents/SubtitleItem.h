/*
 * A plain value for one subtitle line. The times stay as the texts they were given, so equality is
 * textual: "0:01" and "00:01" differ, although they may name the same moment.
 */
#pragma once

#include <QString>

/** One line of a subtitle file of a task recording. */
struct SubtitleItem
{
    int number = 0;
    QString startTime;
    QString endTime;
    QString text;

    SubtitleItem() = default;
    SubtitleItem(int number, const QString &startTime, const QString &endTime, const QString &text)
        : number(number), startTime(startTime), endTime(endTime), text(text)
    {
    }

    bool operator==(const SubtitleItem &other) const
    {
        return number == other.number && startTime == other.startTime
            && endTime == other.endTime && text == other.text;
    }
    bool operator!=(const SubtitleItem &other) const { return !(*this == other); }
};
