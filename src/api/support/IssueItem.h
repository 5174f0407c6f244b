#pragma once

#include "api/support/IssueChange.h"
#include "model/content/attachments/SupportAttachmentItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

/** One support issue with its state, device facts, attachments and history. */
struct IssueItem
{
    int id = 0;
    int supportProjectId = 0;
    int supportTopicId = 0;
    QString ticket;
    int stateId = 0;
    QString stateName;
    QString stateColor;
    QString updatedAt; // short local date and time of the system locale
    QString createdAt; // the same
    int count = 0;
    QString appVersion;
    QString osVersion;
    QString device;
    QString uniqueToken;
    QString email;
    QString phoneNumber;
    QString telegram;
    QString description;
    QList<SupportAttachmentItem> attachments;
    QList<IssueChange> changes;

    IssueItem() = default;
    IssueItem(int id, int supportProjectId, int supportTopicId, const QString &ticket, int stateId,
              const QString &stateName, const QString &stateColor, const QString &updatedAt, const QString &createdAt,
              int count, const QString &appVersion, const QString &osVersion, const QString &device,
              const QString &uniqueToken, const QString &email, const QString &phoneNumber, const QString &telegram,
              const QString &description, const QList<SupportAttachmentItem> &attachments,
              const QList<IssueChange> &changes);

    /** The server spells the version key "app_varsion" and the count key "_count". */
    static IssueItem fromJson(const QJsonObject &json);

    bool operator==(const IssueItem &other) const;
    bool operator!=(const IssueItem &other) const { return !(*this == other); }
};
