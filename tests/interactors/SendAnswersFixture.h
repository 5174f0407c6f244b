#pragma once

#include "AnswersBodyJson.h"
#include "TaskDetailsFixture.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "device/track/TrackManager.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QDir>
#include <QFile>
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
    interactor.sendAnswers(executionId, [&outcome] { ++outcome.successes; },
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

/** The reply of the notice submission "exec-7f3a". */
inline QByteArray submissionReply()
{
    QFile file(QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../model/data/vask_reply.json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** The sending of answers over the task details fixture, with the progress holder and the execution context. */
struct SendAnswersFixture : TaskDetailsFixture
{
    TrackManager trackManager;
    TaskStateManager stateManager{tasks.get(), nullptr, storage(), &trackManager};
    TaskProgress progress{storage(), &stateManager};
    ExecutionContext context;
    TaskProgressInteractor sender{&stateManager, storage(), settings(), &paths,   nullptr, client.repository.get(),
                                  &progress,     attachments.get(), tasks.get(), &context, &trackManager, nullptr};

    /** Own task 5 stored, cached in the list "my" and opened in the progress state. */
    void openOwnTask()
    {
        storage()->saveReserveData(ExecutionFixture::twoChains());
        TaskItem task;
        task.executionId = 5;
        task.type = QStringLiteral("my");
        tasks->saveTask(task);
        progress.buildFirstAnsweredChains(5);
        context.setTaskSource(QStringLiteral("OUR_TASKS"));
        context.setExecutionId(5);
    }

    /** The notice submission "exec-7f3a" received and opened; gives its local execution id. */
    int openSubmission()
    {
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v3/notices/K/submissions/exec-7f3a"), 200,
                          submissionReply());
        QString sId;
        interactor->getSubmissionAnswers(QStringLiteral("K"), QStringLiteral("exec-7f3a"),
                                         [&sId](const QString &id) { sId = id; }, [](const QString &) {});
        if (!QTest::qWaitFor([&] { return !sId.isEmpty(); }, 5000))
            return -1;
        const int executionId = storage()->localExecutionId(sId, 15);
        progress.openExecution(executionId, sId, 15);
        context.setTaskSource(QStringLiteral("NOTICES"));
        context.setExtraId(QStringLiteral("K"));
        context.setSExecutionId(sId);
        context.setExecutionId(executionId);
        return executionId;
    }

    int postsTo(const QString &path) const { return requestsTo(path); }
};
