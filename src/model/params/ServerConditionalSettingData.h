#pragma once

#include "model/structure/ComponentConditionData.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

/**
 * A condition tied to a presentation setting: a chain's conditional setting, a choice component's
 * colour setting or the colour, image and image code of the chains a chain manager produces.
 */
struct ServerConditionalSettingData
{
    int id = 0;
    int questionComponentId = 0;
    QJsonObject condition;
    QJsonObject setting;
    QString type;
    int executionId = 0;
    /** "#" and six hexadecimal digits, or empty. */
    QString color;
    QString image;
    QString imageCode;

    ServerConditionalSettingData() = default;
    ServerConditionalSettingData(int id, int questionComponentId, const QJsonObject &condition,
                                 const QJsonObject &setting, const QString &type, int executionId,
                                 const QString &color, const QString &image,
                                 const QString &imageCode);

    /** A colour that is not "#" and six hexadecimal digits reads as empty. */
    static ServerConditionalSettingData fromJson(const QJsonObject &json);
    /** The form storage keeps: "id", "condition", "setting" and "color" only. */
    QJsonObject toJson() const;

    bool operator==(const ServerConditionalSettingData &other) const;
    bool operator!=(const ServerConditionalSettingData &other) const { return !(*this == other); }
};

/** Reads an array of settings with the colour check, in array order. */
QList<ServerConditionalSettingData> componentConditionsFromJson(const QJsonArray &array);

/**
 * Reads the colour settings of the chains produced by one "project_component_params" element; each
 * carries the element's ids, and their colours are taken unchecked.
 */
QList<ServerConditionalSettingData> projectParamColorSettingsFromJson(const QJsonObject &json);

/** The stored row: condition and setting as compact JSON text, no server execution id. */
ComponentConditionData toComponentConditionData(const ServerConditionalSettingData &setting);
