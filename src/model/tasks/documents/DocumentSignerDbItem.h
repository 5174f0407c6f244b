/*
 * Holds the stored form of a signer, shared by two kinds of owner. The constructor chosen decides
 * the owner: the eighth argument is an int execution id in one and a text appeal id in the other.
 * Each leaves the other owner's text fields empty, so a row carries one owner only.
 */
#pragma once

#include <QString>

/** One signer of a document (table "documentsigners"), of an execution or of an appeal. */
struct DocumentSignerDbItem
{
    int docSeries = 0;
    int docNumber = 0;
    /* An int, so the identity-provider id has to fit 32 bits here. */
    int esiaOid = 0;
    QString fullName;
    QString signType;
    int searchRequestId = 0;
    int searchStatus = 0;
    /* The default constructor leaves 0 here, not the -1 of an appeal's signer, so a default row is
       not equal to an appeal row even when all else matches. */
    int executionId = 0;
    QString sExecutionId;
    QString appealId;
    QString snils;
    bool addedManually = false;

    DocumentSignerDbItem() = default;

    /** A signer of an execution: no appeal. */
    DocumentSignerDbItem(int docSeries, int docNumber, int esiaOid, const QString &fullName, const QString &signType,
                         int searchRequestId, int searchStatus, int executionId, const QString &sExecutionId,
                         const QString &snils, bool addedManually)
        : docSeries(docSeries)
        , docNumber(docNumber)
        , esiaOid(esiaOid)
        , fullName(fullName)
        , signType(signType)
        , searchRequestId(searchRequestId)
        , searchStatus(searchStatus)
        , executionId(executionId)
        , sExecutionId(sExecutionId)
        , snils(snils)
        , addedManually(addedManually)
    {
    }

    /** A signer of an appeal: execution id -1 and no server execution id. */
    DocumentSignerDbItem(int docSeries, int docNumber, int esiaOid, const QString &fullName, const QString &signType,
                         int searchRequestId, int searchStatus, const QString &appealId, const QString &snils,
                         bool addedManually)
        : docSeries(docSeries)
        , docNumber(docNumber)
        , esiaOid(esiaOid)
        , fullName(fullName)
        , signType(signType)
        , searchRequestId(searchRequestId)
        , searchStatus(searchStatus)
        , executionId(-1)
        , appealId(appealId)
        , snils(snils)
        , addedManually(addedManually)
    {
    }

    /* Compares the owner fields as well, so the same person signing for two executions gives two
       unequal rows. The search request and status count too: a row whose status moves from 2 to 0
       no longer equals its earlier copy. */
    bool operator==(const DocumentSignerDbItem &other) const
    {
        return docSeries == other.docSeries && docNumber == other.docNumber && esiaOid == other.esiaOid
            && fullName == other.fullName && signType == other.signType && searchRequestId == other.searchRequestId
            && searchStatus == other.searchStatus && executionId == other.executionId
            && sExecutionId == other.sExecutionId && appealId == other.appealId && snils == other.snils
            && addedManually == other.addedManually;
    }
};
