#pragma once

#include <QJsonObject>
#include <QString>

/** A person who may be asked to sign. */
struct ServerSignSignersResponse
{
    int id = 0; // only from a whole JSON number
    QString label;
    QString esiaOid;

    ServerSignSignersResponse() = default;
    ServerSignSignersResponse(int id, const QString &label, const QString &esiaOid)
        : id(id), label(label), esiaOid(esiaOid)
    {
    }

    static ServerSignSignersResponse fromJson(const QJsonObject &json);

    bool operator==(const ServerSignSignersResponse &other) const
    {
        return id == other.id && label == other.label && esiaOid == other.esiaOid;
    }
    bool operator!=(const ServerSignSignersResponse &other) const { return !(*this == other); }
};
