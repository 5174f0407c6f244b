#pragma once

#include <QString>
#include <QtGlobal>

/**
 * What the server took of an execution after the sign-in it was sent under had ended: its answers at a revision,
 * or one of its files with the server's id. It is kept for the account that sent it until it is recorded in that
 * account's data and told to it.
 */
struct LateAcceptance
{
    /** The name the owner's data is set aside under (its shelf key). */
    QString account;
    int executionId = 0;
    /** The answers' revision the server acknowledged; -1 for a file. */
    qint64 revision = -1;
    /** When the server acknowledged the answers, by its own clock; 0 when its reply named no time. */
    qint64 serverTime = 0;
    /** A file: its row, the file that went, and what the server gave for it. */
    int attachmentId = 0;
    QString fileUrl;
    int serverId = 0;
    QString serverUrl;
    /** Recorded in the owner's data already; only the owner's word is still due. */
    bool recorded = false;

    bool isAnswers() const { return revision >= 0; }

    bool operator==(const LateAcceptance &other) const
    {
        return account == other.account && executionId == other.executionId && revision == other.revision
            && serverTime == other.serverTime && attachmentId == other.attachmentId && fileUrl == other.fileUrl
            && serverId == other.serverId && serverUrl == other.serverUrl && recorded == other.recorded;
    }
};
