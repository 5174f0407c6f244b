#pragma once

#include "model/content/answers/AnswerGeoData.h"
#include "model/kinds/ComponentType.h"

#include <QList>
#include <QString>

/** A component of a selected question with its answer (table "selectedcomponentdata"). */
struct SelectedComponentData
{
    /** The question component id. */
    int id = 0;
    /** The answer as text. */
    QString value;
    ComponentType type;
    /** 1 "r", 2 "ro", 0 none. */
    int permission = 0;
    /** Display text of the answer. */
    QString selectedValueString;
    /** Ids of the gallery files of the answer. */
    QList<int> galleryAnswer;
    int selectedChainId = 0;
    int selectedQuestionId = 0;
    int executionId = 0;
    int position = 0;
    QString answerStatus;
    AnswerGeoData geoValue;
    QString sExecutionId;
    /** The answer's uuid and times as the server gave them: the answer the phone builds from it is the same one. */
    QString uuid;
    qint64 startTime = 0;
    qint64 endTime = 0;

    SelectedComponentData() = default;
    SelectedComponentData(int id, const QString &value, const ComponentType &type, int permission,
                          const QString &selectedValueString, const QList<int> &galleryAnswer, int selectedChainId,
                          int selectedQuestionId, int executionId, int position, const QString &answerStatus,
                          const AnswerGeoData &geoValue, const QString &sExecutionId)
        : id(id)
        , value(value)
        , type(type)
        , permission(permission)
        , selectedValueString(selectedValueString)
        , galleryAnswer(galleryAnswer)
        , selectedChainId(selectedChainId)
        , selectedQuestionId(selectedQuestionId)
        , executionId(executionId)
        , position(position)
        , answerStatus(answerStatus)
        , geoValue(geoValue)
        , sExecutionId(sExecutionId)
    {
    }

    bool operator==(const SelectedComponentData &other) const
    {
        return id == other.id && value == other.value && type == other.type && permission == other.permission
            && selectedValueString == other.selectedValueString && galleryAnswer == other.galleryAnswer
            && selectedChainId == other.selectedChainId && selectedQuestionId == other.selectedQuestionId
            && executionId == other.executionId && position == other.position
            && answerStatus == other.answerStatus && geoValue == other.geoValue
            && sExecutionId == other.sExecutionId && uuid == other.uuid && startTime == other.startTime
            && endTime == other.endTime;
    }
    bool operator!=(const SelectedComponentData &other) const { return !(*this == other); }
};
