#pragma once

#include "model/kinds/ServerComponentType.h"

#include <QString>
#include <QVariant>

/** One component answer of a selected-chains tree as the conference's data channel carries it. */
struct SelectedComponentAnswerData
{
    int id = 0;
    ServerComponentType componentType;
    /** Any JSON value as read; invalid when there is none. */
    QVariant value;
    int selectedChainId = 0;
    int executionId = 0;
    int selectedQuestionId = 0;
    int selectedPosition = 0;
    QString uuid;

    SelectedComponentAnswerData() = default;
    SelectedComponentAnswerData(int id, const ServerComponentType &componentType, const QVariant &value,
                                int selectedChainId, int executionId, int selectedQuestionId, int selectedPosition,
                                const QString &uuid)
        : id(id)
        , componentType(componentType)
        , value(value)
        , selectedChainId(selectedChainId)
        , executionId(executionId)
        , selectedQuestionId(selectedQuestionId)
        , selectedPosition(selectedPosition)
        , uuid(uuid)
    {
    }
};
