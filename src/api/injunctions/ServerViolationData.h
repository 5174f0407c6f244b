#pragma once

#include "api/injunctions/ServerPreviousInjunctionData.h"
#include "api/injunctions/ServerViolationDocumentData.h"
#include "api/injunctions/ViolationStatus.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

/** One violation of an injunction, with the documents that confirm its fix. */
struct ServerViolationData
{
    QString id;
    QString injunctionId;
    QList<ServerPreviousInjunctionData> previousInjunctions;
    ViolationStatus status = ViolationStatus::Undetermined;
    int indexNumber = 0;
    QString description;
    QString requirement;
    QString requirementLocation;
    /** Known words only ("photo", "video", "document", "text"), each once, in that order. */
    QStringList fixMethods;
    QString fixMethodDetails;
    QDate plannedFixDate;
    QList<ServerViolationDocumentData> documents;

    static ServerViolationData fromJson(const QJsonObject &json);
};
