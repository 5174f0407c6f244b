#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

/** The body of a new support report. */
struct ReportRequest
{
    int supportProjectId = -1;
    int supportTopicId = -1;
    QString description;
    QList<int> attachmentIds; // server ids of the uploaded screenshots, in upload order
    QString email;
    QString phoneNumber;
    QString telegram;

    /** All seven keys, always; an unchosen project or topic goes out as -1. */
    QVariantMap toVariantMap() const;
};
