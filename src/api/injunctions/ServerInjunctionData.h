#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <boost/optional.hpp>

/** One injunction of the list: an order to fix violations, with counts of how the fixes stand. */
struct ServerInjunctionData
{
    QString id;
    QString status; // the server's word
    QDate issueDate;
    QDate plannedFixDate;
    /** Unset when the key is missing; null gives a set, invalid date. */
    boost::optional<QDate> actualFixDate;
    QString federalSubjectName;
    QString knoName;
    QString erknmKnmId;
    QString typeOfControl;
    QString typeOfEvent;
    QString inn;
    QString ogrn;
    QString address;
    bool isViewed = false;
    int totalViolationsCount = 0;
    int notFixedViolationsCount = 0;
    bool haveAwaitingEvaluationViolation = false;
    bool haveFixedViolation = false;
    bool haveNotFixedViolation = false;
    bool haveSuccessfullyAppealedViolation = false;

    static ServerInjunctionData fromJson(const QJsonObject &json);
};
