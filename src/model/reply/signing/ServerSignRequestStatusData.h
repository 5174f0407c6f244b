#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

/** The state of one signing request sent to one signer. */
struct ServerSignRequestStatusData
{
    int id = 0;
    QString status;
    /** The server's text split at every single blank, empty parts kept: never an empty list. */
    QStringList signInfo = QStringList(QString());
    QString esiaOid;
    QString signType;

    ServerSignRequestStatusData() = default;
    ServerSignRequestStatusData(int id, const QString &status, const QStringList &signInfo, const QString &esiaOid,
                                const QString &signType)
        : id(id), status(status), signInfo(signInfo), esiaOid(esiaOid), signType(signType)
    {
    }

    static ServerSignRequestStatusData fromJson(const QJsonObject &json);

    bool operator==(const ServerSignRequestStatusData &other) const
    {
        return id == other.id && status == other.status && signInfo == other.signInfo && esiaOid == other.esiaOid
            && signType == other.signType;
    }
    bool operator!=(const ServerSignRequestStatusData &other) const { return !(*this == other); }
};
