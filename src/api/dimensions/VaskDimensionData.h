#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

/** One entry of a collection of dimension values, kept whole in raw for stored answers. */
struct VaskDimensionData
{
    QString code;
    QString name;
    QString vaskId;
    QVariantMap raw;
    bool isChecked = false; // the external-choice lists' own mark, never read

    VaskDimensionData() = default;
    VaskDimensionData(const QString &code, const QString &name, const QString &vaskId,
                      const QVariantMap &raw, bool isChecked)
        : code(code), name(name), vaskId(vaskId), raw(raw), isChecked(isChecked)
    {
    }

    /** The three texts only from JSON strings; raw keeps every key with its JSON type. */
    static VaskDimensionData fromJson(const QJsonObject &json);

    bool operator==(const VaskDimensionData &other) const
    {
        return code == other.code && name == other.name && vaskId == other.vaskId
            && raw == other.raw && isChecked == other.isChecked;
    }
    bool operator!=(const VaskDimensionData &other) const { return !(*this == other); }
};
