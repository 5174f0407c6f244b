#pragma once

#include "model/content/attachments/ComponentIdItem.h"

#include <QList>
#include <QString>

/**
 * A signing request the server opened, kept so that its state can be asked for later: either for the
 * documents of one component answer or for a journal of an appeal.
 */
struct SignRequestItem
{
    enum Status : int {
        Completed = 0,
        Uncompleted = 1,
        InProcess = 2,
        Other = 3,
    };

    /** The server's id; -1 when not set. */
    int id = -1;
    int status = Other;
    /** All numbers -1 for a journal request. */
    ComponentIdItem key = ComponentIdItem(-1, -1, -1, -1, -1, QString());
    /** Empty for a component request. */
    QString appealId;
    /** -1 for a component request. */
    int journalId = -1;
    /** False for a stored request whose documents this device does not know: its state names them. */
    bool documentsKnown = true;
    /** The server ids of the documents the request stands for, when known. */
    QList<int> documentFileIds;

    SignRequestItem() = default;
    /** A request for the documents of one component answer. */
    SignRequestItem(const ComponentIdItem &key, int id, const QString &statusWord);
    /** A request for a journal of an appeal. */
    SignRequestItem(int id, const QString &statusWord, const QString &appealId, int journalId);

    /** "completed", "uncompleted", "in_process", exactly; any other word is Other. */
    static int statusFromString(const QString &word);
    /** The word of a status: "completed", "uncompleted", "in_process", or "unknown" for any other. */
    static QString statusWord(int status);

    bool operator==(const SignRequestItem &other) const
    {
        return id == other.id && status == other.status && key == other.key && appealId == other.appealId
            && journalId == other.journalId && documentsKnown == other.documentsKnown
            && documentFileIds == other.documentFileIds;
    }
    bool operator!=(const SignRequestItem &other) const { return !(*this == other); }
};
