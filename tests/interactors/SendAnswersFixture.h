#pragma once

#include "RequireWritten.h"
#include "AnswersBodyJson.h"
#include "TaskProgressFixture.h"

#include <QJsonDocument>

/** What one sending handed back. */
struct Sent
{
    int successes = 0;
    QStringList errors;

    int calls() const { return successes + static_cast<int>(errors.size()); }
};

inline void send(TaskProgressInteractor &interactor, int executionId, Sent &outcome)
{
    interactor.sendAnswers(executionId, [&outcome](bool) { ++outcome.successes; },
                           [&outcome](const QString &message) { outcome.errors.append(message); });
}

/** A body as the server reads it, without the question uuids that every writing makes anew. */
inline QJsonObject bodyOf(const QByteArray &text)
{
    return withoutQuestionUuids(QJsonDocument::fromJson(text).object());
}

inline QJsonObject bodyOf(const ServerAnswersRequest &request)
{
    return bodyOf(QJsonDocument(QJsonObject::fromVariantMap(request.toVariantMap())).toJson());
}

/** The sending of answers, with a notice submission received through the task details. */
struct SendAnswersFixture : TaskProgressFixture
{
    /** The notice submission "exec-7f3a" received and opened with its chains; gives its local id, -1 when none. */
    int openSubmission()
    {
        const QString sId = receiveNoticeSubmission(*this);
        if (sId.isEmpty())
            return -1;
        // As the notice pages open it: by its string id with standard entity -1.
        const int executionId = storage()->localExecutionId(sId, -1);
        REQUIRE_WRITTEN(progress.openExecution(executionId, sId, -1));
        if (progress.answeredChainItems().isEmpty())
            return -1;
        context.setTaskSource(QStringLiteral("NOTICES"));
        context.setExtraId(QStringLiteral("K"));
        context.setSExecutionId(sId);
        context.setExecutionId(executionId);
        return executionId;
    }

    int postsTo(const QString &path) const { return requestsTo(path); }
};
