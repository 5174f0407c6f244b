#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

/** The signed-in user as the sign-in and profile replies describe it. */
struct ServerAgentDataResponse
{
    /** One start page the user may open. */
    struct ScreenResponse
    {
        int id = 0;
        QString name;
        QString description;
        QString title;
        QString platform;

        static ScreenResponse fromJson(const QJsonObject &json);
    };

    QString email;
    int id = 0;
    QString provider;
    QString uid;
    QString firstName;
    QString lastName;
    QString middleName;
    QString photo;
    QList<ScreenResponse> screens;
    bool requireSelfieAfterSignIn = false;
    QString accountType;

    /** Only whole JSON numbers count as ids; an element of "screens" that is not an object reads as defaults. */
    static ServerAgentDataResponse fromJson(const QJsonObject &json);
};
