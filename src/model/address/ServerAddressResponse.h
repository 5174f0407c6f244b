#pragma once

#include "model/address/ServerAddressObjectData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <QVector>

/**
 * One parsed address of the address search, also the value of an address answer. The compact JSON
 * of the object it was read from is kept, so the answer can be stored and read back whole.
 */
struct ServerAddressResponse
{
    /** The structured parts, named as the address texts. */
    struct Parts
    {
        ServerAddressObjectData district;
        ServerAddressObjectData locality;
        ServerAddressObjectData region;
        ServerAddressObjectData street;
        ServerAddressObjectData apartment;
        ServerAddressObjectData autonomousOkrug;
        ServerAddressObjectData building;
        ServerAddressObjectData city;
        ServerAddressObjectData fullAddress;
        ServerAddressObjectData unrecognizedPart;

        bool operator==(const Parts &other) const;
        bool operator!=(const Parts &other) const { return !(*this == other); }
    };

    QString apartment;
    QString autonomousOkrug;
    QString building;
    QString city;
    QString district;
    QString fullAddress;
    QString locality;
    QString region;
    QString street;
    QString unrecognizedPart;
    Parts parts;
    /** Keeps also the keys the record has no member for; empty in a default record. */
    QString sourceJson;

    static ServerAddressResponse fromJson(const QJsonObject &json);
    /** Every element in order; one that is not an object gives a default record with source "{}". */
    static QVector<ServerAddressResponse> listFromJsonArray(const QJsonArray &array);
    /** The addresses of a reply that was a top-level array. */
    static QVector<ServerAddressResponse> listFromJson(const QJsonObject &reply);

    /** Empty address texts are written as null, and only present parts; the source JSON is not written. */
    QVariantMap toVariantMap() const;

    bool operator==(const ServerAddressResponse &other) const;
    bool operator!=(const ServerAddressResponse &other) const { return !(*this == other); }
};
