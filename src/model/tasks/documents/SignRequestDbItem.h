#pragma once

#include "model/tasks/documents/SignRequestItem.h"

#include <QString>

/**
 * One stored sign request (table "signrequests"): for one answered component (journal id -1, no
 * appeal) or for a journal entry of an appeal (the five answer numbers -1).
 */
struct SignRequestDbItem
{
    int id = 0;
    QString status;
    int executionId = -1;
    int componentId = -1;
    int chainId = -1;
    int questionId = -1;
    int answeredPosition = -1;
    QString appealId;
    int journalId = -1;

    SignRequestDbItem() = default;

    /** A request for the documents of one answered component. */
    SignRequestDbItem(int id, const QString &status, int executionId, int componentId, int chainId, int questionId,
                      int answeredPosition)
        : id(id)
        , status(status)
        , executionId(executionId)
        , componentId(componentId)
        , chainId(chainId)
        , questionId(questionId)
        , answeredPosition(answeredPosition)
    {
    }

    /** A request for a journal entry of an appeal. */
    SignRequestDbItem(int id, const QString &status, const QString &appealId, int journalId)
        : id(id)
        , status(status)
        , appealId(appealId)
        , journalId(journalId)
    {
    }

    bool operator==(const SignRequestDbItem &other) const
    {
        return id == other.id && status == other.status && executionId == other.executionId
            && componentId == other.componentId && chainId == other.chainId && questionId == other.questionId
            && answeredPosition == other.answeredPosition && appealId == other.appealId
            && journalId == other.journalId;
    }
    bool operator!=(const SignRequestDbItem &other) const { return !(*this == other); }
};

/** A journal id of -1 gives a component request, any other a journal request. */
SignRequestItem toSignRequest(const SignRequestDbItem &request);
