#pragma once

#include "api/auth/ServerAgentDataResponse.h"
#include "model/account/ProfileData.h"

#include <boost/optional.hpp>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

/** The signed-in user's profile as the server describes it. */
struct ServerProfileResponse
{
    /** The user's region; ids the reply leaves out read -1. */
    struct SubjectProfileResponse
    {
        int id = 0;
        QString name;
        int position = 0;
        QString fullName;
        QString searchName;

        static SubjectProfileResponse fromJson(const QJsonObject &json);
    };

    /** The user's company; ids the reply leaves out read -1. */
    struct CompanyProfileResponse
    {
        int id = 0;
        QString name;
        int position = 0;
        QString searchName;
        int subjectId = 0;

        static CompanyProfileResponse fromJson(const QJsonObject &json);
    };

    /** An organisation the user works for or may switch to. */
    struct OrganizationProfileResponse
    {
        int id = 0;
        QString name;
        QString ogrn;
        boost::optional<QString> inn; // absent only when the server sends null

        static OrganizationProfileResponse fromJson(const QJsonObject &json);
    };

    int id = 0;
    QString email;
    QString firstName;
    QString lastName;
    QString accountType;
    QString actorPosition;
    QString middleName;
    QString phoneNumber;
    QString avatar;
    QString snils;
    QString selfPosition;
    boost::optional<int> subjectId;
    boost::optional<int> companyId;
    QString workAddress;
    QString homeAddress;
    QVector<double> workGeo; // GeoJSON order: longitude, latitude
    QVector<double> homeGeo;
    int lastSignInAt = 0;
    int roleId = 0;
    bool mask = false;
    boost::optional<SubjectProfileResponse> subject;
    boost::optional<CompanyProfileResponse> company;
    QList<ServerAgentDataResponse::ScreenResponse> screens;
    OrganizationProfileResponse organization;
    QList<OrganizationProfileResponse> availableOrganizations;
    bool organizationUpdateAvailable = false;

    /** Only JSON null leaves the subject or the company absent; a missing one reads with id -1. */
    static ServerProfileResponse fromJson(const QJsonObject &json);
};

/** The domain profile, stamped with the time of the conversion; the screens are not carried over. */
ProfileData toProfileData(const ServerProfileResponse &response);
