/*
 * Describes an earlier injunction as a small value record, either filled from JSON or built from
 * its three fields.
 */
#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/** An earlier injunction that held the same violation. */
struct ServerPreviousInjunctionData
{
    QString id;
    /* Invalid when the server's text is missing or not ISO 8601, so check isValid before showing
       it. */
    QDate issueDate;
    QString erknmKnmId;

    ServerPreviousInjunctionData() = default;
    ServerPreviousInjunctionData(const QString &id, const QDate &issueDate, const QString &erknmKnmId)
        : id(id), issueDate(issueDate), erknmKnmId(erknmKnmId)
    {
    }

    static ServerPreviousInjunctionData fromJson(const QJsonObject &json);
    static QList<ServerPreviousInjunctionData> listFromJson(const QJsonArray &array);
};
