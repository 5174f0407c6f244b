/*
 * Holds one prefilled value with the component and execution it is for, as a plain value compared
 * field by field.
 */
#pragma once

#include <QString>

/** A value the server fills in for a component (table "prefilledcomponentdata"). */
struct PrefilledComponentData
{
    /* Identifies the component but not the execution, so it takes an execution id as well to place
       the value. */
    int questionComponentId = 0;
    QString value;
    /* The text form is stored beside the numeric executionId; neither is derived from the other,
       so set both. */
    QString sExecutionId;
    int executionId = 0;

    PrefilledComponentData() = default;
    PrefilledComponentData(int questionComponentId, const QString &value, const QString &sExecutionId,
                           int executionId)
        : questionComponentId(questionComponentId)
        , value(value)
        , sExecutionId(sExecutionId)
        , executionId(executionId)
    {
    }

    bool operator==(const PrefilledComponentData &other) const
    {
        return questionComponentId == other.questionComponentId && value == other.value
            && sExecutionId == other.sExecutionId && executionId == other.executionId;
    }
    bool operator!=(const PrefilledComponentData &other) const { return !(*this == other); }
};
