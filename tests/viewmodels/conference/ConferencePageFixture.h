#pragma once

#include "RequireWritten.h"
#include "../../interactors/conference/ConferenceFixture.h"
#include "RequireWritten.h"
#include "../ExecutionScreenFixture.h"

#include "interactors/tasks/TaskListInteractor.h"
#include "viewmodels/conference/VKSModel.h"

#include <QStringList>

#include <memory>

/**
 * The conference page's model over a session on the loopback library, beside the real execution
 * screen, task cache and message service of the execution screen fixture.
 */
struct ConferencePage : ExecutionScreenFixture
{
    LoopbackVksApi *api = nullptr;
    TaskListInteractor taskList{tasks.get()};
    std::unique_ptr<VKSInteractor> session;
    std::unique_ptr<VKSModel> page;
    QStringList pushes;

    explicit ConferencePage(const AgentData &agent, int outdatedIntervalMs = VKSModel::DefaultOutdatedIntervalMs,
                            VksSessionOptions options = ConferenceFixture::fastOptions())
    {
        REQUIRE_WRITTEN(settings()->setAgent(agent));
        options.apiFactory = [this] {
            auto made = std::make_shared<LoopbackVksApi>();
            api = made.get();
            return made;
        };
        session = std::make_unique<VKSInteractor>(nullptr, settings(), geoManager.get(), storage(),
                                                  &parts.networkState, VksTaskProgressHooks(),
                                                  client.repository.get(), options);
        page = std::make_unique<VKSModel>(&taskList, session.get(), &parts.info, &model, settings(), &router,
                                          outdatedIntervalMs);
        QObject::connect(&router, &GlobalRouter::push, [this](const QString &screen) { pushes << screen; });
    }

    /** Task 7 cached with its conference room 57; a new task is held in memory, so it may have execution 0. */
    void cacheTask(int executionId = 7, const QString &type = QStringLiteral("my"))
    {
        TaskItem task;
        task.executionId = executionId;
        task.type = type;
        task.mediaServerUrl = ConferenceFixture::MediaServer;
        task.roomId = 57;
        task.roomName = QStringLiteral("Проверка");
        task.roomPin = 123;
        QVERIFY(tasks->saveTask(task));
    }

    /** An activity's conference in room 57, as the task-progress side asks for it. */
    void startActivity(const QString &sExecutionId)
    {
        emit session->processStartVks(0, ConferenceFixture::MediaServer, sExecutionId, QStringLiteral("57"),
                                      QStringLiteral("Проверка"), QStringLiteral("123"));
    }
};
