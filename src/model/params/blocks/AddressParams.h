#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

/** The "address" settings of an address component. */
struct AddressParams
{
    QStringList enabledFields;
    bool searchByComponents = false;
    QString fillType;

    AddressParams() = default;
    AddressParams(const QStringList &enabledFields, bool searchByComponents, const QString &fillType)
        : enabledFields(enabledFields)
        , searchByComponents(searchByComponents)
        , fillType(fillType)
    {
    }

    /** A field that is not a text keeps its place as an empty text. */
    static AddressParams fromJson(const QJsonObject &json);
    QJsonObject toJson() const;
    QJsonValue toJsonValue() const { return toJson(); }

    bool operator==(const AddressParams &other) const
    {
        return enabledFields == other.enabledFields
            && searchByComponents == other.searchByComponents && fillType == other.fillType;
    }
    bool operator!=(const AddressParams &other) const { return !(*this == other); }
};
