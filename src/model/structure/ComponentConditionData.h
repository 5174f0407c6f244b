/*
 * Ties one condition and its display settings to a component as a plain value. The JSON parts stay
 * text, so reading or checking them is up to the code that uses the row.
 */
#pragma once

#include <QString>

/** A conditional setting of a component, such as a colour shown while a condition holds (table "componentconditiondata"). */
struct ComponentConditionData
{
    int id = 0;
    int executionId = 0;
    // Names the component the setting applies to; several rows may carry the same one, since
    // nothing here makes it unique.
    int questionComponentId = 0;
    QString conditionString; // compact JSON text
    QString settingsString;  // compact JSON text
    QString type;            // for instance "color_settings"
    QString color;
    QString image;
    QString imageCode;
    QString sExecutionId;

    ComponentConditionData() = default;
    // The last seven parameters are all texts, so the compiler cannot catch two of them in the
    // wrong order.
    ComponentConditionData(int id, int executionId, int questionComponentId, const QString &conditionString,
                           const QString &settingsString, const QString &type, const QString &color,
                           const QString &image, const QString &imageCode, const QString &sExecutionId)
        : id(id)
        , executionId(executionId)
        , questionComponentId(questionComponentId)
        , conditionString(conditionString)
        , settingsString(settingsString)
        , type(type)
        , color(color)
        , image(image)
        , imageCode(imageCode)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const ComponentConditionData &other) const
    {
        // Both JSON texts are compared character by character. Rows match only if they were
        // written with the same spacing and key order, which is why the compact form matters.
        return id == other.id && executionId == other.executionId
            && questionComponentId == other.questionComponentId && conditionString == other.conditionString
            && settingsString == other.settingsString && type == other.type && color == other.color
            && image == other.image && imageCode == other.imageCode && sExecutionId == other.sExecutionId;
    }
    bool operator!=(const ComponentConditionData &other) const { return !(*this == other); }
};
