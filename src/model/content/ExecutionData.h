/*
 * Declares the header record of an execution, a plain value with a full constructor and a
 * field-by-field comparison. Some ids are held twice, as a number and as a text, and the record
 * neither derives one from the other nor checks that they agree. Whoever fills or changes it must
 * keep such pairs in step.
 */
#pragma once

#include <boost/optional.hpp>

#include <QString>

/** The stored header of one execution (table "executiondata"). */
struct ExecutionData
{
    /* The numeric id, separate from the text in sId; setting one leaves the other unchanged. */
    int id = 0;
    int issueTaskId = 0;
    int stageId = 0;
    int projectId = 0;
    /** The inspector it is assigned to. */
    int actorId = 0;
    int firstChainId = 0;
    int firstAnsweredChainId = 0;
    bool isStale = false;
    /* Independent of isReadyToSendAt: changing this flag neither sets nor clears that time. */
    bool isReadyToSend = false;
    /** Server execution id as text; the key of submissions. */
    QString sId;
    bool backup = false;
    QString status;
    /* Kept as text, unlike completedAt, so the two cannot be compared without parsing this one
       first. */
    QString createdAt;
    QString sActorId;
    QString sProjectId;
    /* Has no unset state of its own: a default record holds 0 here, whereas isReadyToSendAt can be
       unset. */
    qint64 completedAt = 0;
    bool rollbackable = false;
    bool isCanCancel = false;
    int standardEntityId = 0;
    boost::optional<qint64> isReadyToSendAt;

    ExecutionData() = default;
    /* Seven ints come first and four texts stand together from status to sProjectId, so arguments
       in the wrong order still compile. The flags accept numbers by implicit conversion too, which
       can hide a shifted argument. */
    ExecutionData(int id, int issueTaskId, int stageId, int projectId, int actorId, int firstChainId,
                  int firstAnsweredChainId, bool isStale, bool isReadyToSend, const QString &sId, bool backup,
                  const QString &status, const QString &createdAt, const QString &sActorId,
                  const QString &sProjectId, qint64 completedAt, bool rollbackable, bool isCanCancel,
                  int standardEntityId, boost::optional<qint64> isReadyToSendAt)
        : id(id)
        , issueTaskId(issueTaskId)
        , stageId(stageId)
        , projectId(projectId)
        , actorId(actorId)
        , firstChainId(firstChainId)
        , firstAnsweredChainId(firstAnsweredChainId)
        , isStale(isStale)
        , isReadyToSend(isReadyToSend)
        , sId(sId)
        , backup(backup)
        , status(status)
        , createdAt(createdAt)
        , sActorId(sActorId)
        , sProjectId(sProjectId)
        , completedAt(completedAt)
        , rollbackable(rollbackable)
        , isCanCancel(isCanCancel)
        , standardEntityId(standardEntityId)
        , isReadyToSendAt(isReadyToSendAt)
    {
    }

    bool operator==(const ExecutionData &other) const
    {
        /* Every field counts, the local flags included: two records of one execution that differ
           just in isStale are unequal. To ask whether they are the same execution, compare the ids
           instead. A new field must be added here, or a change in it goes unnoticed by this
           comparison. */
        return id == other.id && issueTaskId == other.issueTaskId && stageId == other.stageId
            && projectId == other.projectId && actorId == other.actorId && firstChainId == other.firstChainId
            && firstAnsweredChainId == other.firstAnsweredChainId && isStale == other.isStale
            && isReadyToSend == other.isReadyToSend && sId == other.sId && backup == other.backup
            && status == other.status && createdAt == other.createdAt && sActorId == other.sActorId
            && sProjectId == other.sProjectId && completedAt == other.completedAt
            && rollbackable == other.rollbackable && isCanCancel == other.isCanCancel
            && standardEntityId == other.standardEntityId && isReadyToSendAt == other.isReadyToSendAt;
    }
    bool operator!=(const ExecutionData &other) const { return !(*this == other); }
};
