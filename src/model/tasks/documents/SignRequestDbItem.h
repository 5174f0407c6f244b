#pragma once

#include "model/tasks/documents/SignRequestItem.h"

#include <boost/optional.hpp>

#include <QList>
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
    /**
     * The server ids of the documents the request stands for; unset for a request an older release
     * stored, whose documents this device never learnt.
     */
    boost::optional<QList<int>> documentFileIds;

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
            && journalId == other.journalId && documentFileIds == other.documentFileIds;
    }
    bool operator!=(const SignRequestDbItem &other) const { return !(*this == other); }
};

/** A journal id of -1 gives a component request, any other a journal request. */
SignRequestItem toSignRequest(const SignRequestDbItem &request);

/**
 * The request that stands for the documents a component holds now (their server ids; 0 for one not on
 * the server), from the component's stored requests, newest first. A signing stands only for the
 * documents it named: the component is signed (a completed request) only while every document it holds
 * is named by a completed request; otherwise the newest request that names them all tells their state
 * (in process, refused). A request whose documents are unknown (an older release's) vouches for none: it
 * comes back with status Other and documentsKnown false, so that its state is asked for and names them.
 * Nothing held, or nothing that names what is held: the default request (id -1).
 */
SignRequestItem signRequestForDocuments(const QList<SignRequestDbItem> &newestFirst, const QList<int> &heldDocumentIds);
