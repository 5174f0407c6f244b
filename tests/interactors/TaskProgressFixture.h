#pragma once

#include "RequireWritten.h"
#include "TaskDetailsFixture.h"

#include "business/task_progress/context/ExecutionContext.h"
#include "business/task_progress/graph/TaskStateManager.h"
#include "business/task_progress/progress/TaskProgress.h"
#include "business/task_progress/progress/TrackRecordingState.h"
#include "device/track/TrackManager.h"
#include "interactors/progress/TaskProgressInteractor.h"

#include <QFileInfo>

/** Writes the file, with its folders; gives its path. */
inline QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

/**
 * A file written into the media folder of the key's execution and attached to the component's answer through
 * the screen's use case, as a picker or a camera leaves it; the server holds it as serverId when one is given.
 * The file's path, empty when the answer refused it. The fixture gives its data folder, storage and progress
 * use case.
 */
template <typename Fixture>
QString attachMediaFile(Fixture &fixture, const ComponentIdItem &key, const ComponentType &kind, const QString &name,
                        int serverId = 0)
{
    const QString path = writeFile(fixture.dataFolder.filePath(QStringLiteral("media/%1/%2").arg(key.executionId).arg(name)),
                                   "bytes of " + name.toUtf8());
    AttachmentItem attachment;
    attachment.fileUrl = path;
    attachment.type = kind;
    attachment.executionId = key.executionId;
    attachment.componentId = key.componentId;
    if (serverId > 0) {
        attachment.serverId = serverId;
        attachment.serverUrl = QStringLiteral("https://files.example/%1").arg(serverId);
        attachment.fromServer = true;
    }
    attachment.id = fixture.storage()->addFileAttachment(attachment);
    return fixture.progressInteractor.addAttachment(key, attachment).isEmpty() ? QString() : path;
}

/** The execution screen's use cases over the task details fixture, with the progress holder and the execution context. */
struct TaskProgressFixture : TaskDetailsFixture
{
    TrackManager trackManager;
    TaskStateManager stateManager{tasks.get(), nullptr, storage(), &trackManager};
    TaskProgress progress{storage(), &stateManager};
    ExecutionContext context;
    TrackRecordingState recording{storage(), settings()};
    TaskProgressInteractor sender{&stateManager, storage(), settings(), &paths,   &recording, client.repository.get(),
                                  &progress,     attachments.get(), tasks.get(), &context, &trackManager, nullptr};

    /** Own task 5 stored, cached in the list "my" and opened in the progress state. */
    void openOwnTask()
    {
        QVERIFY(storage()->saveReserveData(ExecutionFixture::twoChains()));
        TaskItem task;
        task.executionId = 5;
        task.type = QStringLiteral("my");
        QVERIFY(tasks->saveTask(task));
        REQUIRE_WRITTEN(progress.buildFirstAnsweredChains(5));
        context.setTaskSource(QStringLiteral("OUR_TASKS"));
        context.setExecutionId(5);
    }
};
