#pragma once

#include <QJsonObject>
#include <QString>

/** The result of the platform's search for a signer's identity-provider account. */
struct ServerEsiaOidFindStatusResponse
{
    /** -1: no account found. */
    int oid = -1;
    QString authDate;
    QString regDate;
    QString stu;

    ServerEsiaOidFindStatusResponse() = default;
    ServerEsiaOidFindStatusResponse(int oid, const QString &authDate, const QString &regDate, const QString &stu)
        : oid(oid), authDate(authDate), regDate(regDate), stu(stu)
    {
    }

    /** "oid" comes as a decimal text; a JSON number there reads 0. "stu" sits beside "result". */
    static ServerEsiaOidFindStatusResponse fromJson(const QJsonObject &json);

    bool operator==(const ServerEsiaOidFindStatusResponse &other) const
    {
        return oid == other.oid && authDate == other.authDate && regDate == other.regDate && stu == other.stu;
    }
    bool operator!=(const ServerEsiaOidFindStatusResponse &other) const { return !(*this == other); }
};
