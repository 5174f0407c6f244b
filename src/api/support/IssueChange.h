#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

/** One entry of a support issue's history. */
struct IssueChange
{
    int id = 0;
    QString stateColor;
    QString createdAt; // short local date and time of the system locale
    QString comment;
    QString title;

    IssueChange() = default;
    IssueChange(int id, const QString &stateColor, const QString &createdAt, const QString &comment,
                const QString &title)
        : id(id), stateColor(stateColor), createdAt(createdAt), comment(comment), title(title)
    {
    }

    static IssueChange fromJson(const QJsonObject &json);

    bool operator==(const IssueChange &other) const
    {
        return id == other.id && stateColor == other.stateColor && createdAt == other.createdAt
            && comment == other.comment && title == other.title;
    }
    bool operator!=(const IssueChange &other) const { return !(*this == other); }
};

/**
 * Epoch seconds of a support reply as the system locale's short local date and time. Anything but a
 * number from 0 to 2^32 - 1 shows the epoch start, so a hostile value never reaches an undefined cast.
 */
QString issueDateText(const QJsonValue &seconds);
