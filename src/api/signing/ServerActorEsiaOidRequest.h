#pragma once

#include <QString>
#include <QVariantMap>

/** The body that looks up a person's identity-provider account through the interagency exchange. */
struct ServerActorEsiaOidRequest
{
    QString executionId;
    QString lastName;
    QString firstName;
    QString middleName;
    QString docSeries;
    QString docNumber;
    QString docIssueDate; // sent as the user typed it
    QString snils;
    QString inn;
    QString mobile;
    QString email;

    ServerActorEsiaOidRequest() = default;
    ServerActorEsiaOidRequest(const QString &executionId, const QString &lastName, const QString &firstName,
                              const QString &middleName, const QString &docSeries, const QString &docNumber,
                              const QString &docIssueDate, const QString &snils, const QString &inn,
                              const QString &mobile, const QString &email)
        : executionId(executionId)
        , lastName(lastName)
        , firstName(firstName)
        , middleName(middleName)
        , docSeries(docSeries)
        , docNumber(docNumber)
        , docIssueDate(docIssueDate)
        , snils(snils)
        , inn(inn)
        , mobile(mobile)
        , email(email)
    {
    }

    /** {"envelope": {...}}: the person's names and document always, the four contact numbers only when given. */
    QVariantMap toVariantMap() const;
};
