/*
 * Holds a read-only answer as the raw JSON value and as separate text and gallery forms, with the
 * ids that place it. The constructor stores the forms as given and does not check that they agree.
 */
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

/** An answer shown but not editable (table "readonlyanswerdata"). */
struct ReadOnlyAnswerData
{
    /** As the server sent it. */
    QJsonValue value;
    /* Not computed from value: changing one leaves the other as it was. */
    QString valueString;
    QList<int> galleryAnswer;
    int componentId = 0;
    int executionId = 0;
    QString sExecutionId;
    QString answerStatus;

    ReadOnlyAnswerData() = default;
    ReadOnlyAnswerData(const QJsonValue &value, const QString &valueString, const QList<int> &galleryAnswer,
                       int componentId, int executionId, const QString &sExecutionId, const QString &answerStatus)
        : value(value)
        , valueString(valueString)
        , galleryAnswer(galleryAnswer)
        , componentId(componentId)
        , executionId(executionId)
        , sExecutionId(sExecutionId)
        , answerStatus(answerStatus)
    {
    }

    bool operator==(const ReadOnlyAnswerData &other) const
    {
        /* The gallery lists are compared in order, so [1, 2] and [2, 1] make two answers unequal
           even when the rest matches. */
        return value == other.value && valueString == other.valueString && galleryAnswer == other.galleryAnswer
            && componentId == other.componentId && executionId == other.executionId
            && sExecutionId == other.sExecutionId && answerStatus == other.answerStatus;
    }
    bool operator!=(const ReadOnlyAnswerData &other) const { return !(*this == other); }
};
