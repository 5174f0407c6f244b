#pragma once

#include "EventWait.h"
#include "SignersFixture.h"

#include "common/pages/GlobalRouter.h"
#include "business/task_progress/context/ExecutionContextInteractor.h"
#include "interactors/VersionInteractor.h"
#include "interactors/activities/ProgressActivitiesListInteractor.h"
#include "network/DownloadFilesRepository.h"
#include "viewmodels/progress/TaskProgressViewModel.h"
#include "viewmodels/tasks/ActivityModel.h"
#include "viewmodels/tasks/SystemModel.h"

#include <QJsonDocument>
#include <QSignalSpy>

/**
 * The activity card over the real activity, signing and conference use cases: the signers dialog's
 * surroundings, the execution screen it hands the conference to, the system model and the router.
 * The deployment keeps its offline mode for appeals (USE_APPEAL_OFFLINE) on.
 */
struct ActivityFixture : SignersFixture
{
    ProgressActivitiesListInteractor activities{client.repository.get(), tasks.get(), interactor.get()};
    boost::optional<LatestVersionInfo> latestVersion;
    VersionInteractor version{client.repository.get(), &latestVersion};
    DownloadFilesRepository downloads;
    SystemModel system{&networkState, &version, &info, &downloads, settings(), &paths, geoManager.get()};
    ExecutionContextInteractor contextInteractor{&context};
    GlobalRouter router;
    TaskProgressViewModel progressModel{&networkState, &progressInteractor, &taskStates, &contextInteractor,
                                        &system,       &info,               &router};
    ActivityModel model{&info,          &networkState, &router, &activities, &progressModel,
                        &system,        vks.get(),     &subtitles, &eds,     settings()};

    ActivityFixture()
    {
        client.transport.settings.writeDeployment(backendSection(server().port(), "false")
                                                  + "[offlinemode]\nUSE_APPEAL_OFFLINE=true\n");
        DatabaseFixture::exec(CacheTableStatements::mediafiledbitem);
        DatabaseFixture::exec(QStringLiteral("INSERT INTO activitydbitem (vaskId) VALUES ('A1')"));
        DatabaseFixture::exec(QStringLiteral("INSERT INTO mediafiledbitem (vaskId, id) VALUES ('A1', 6), ('A1', 7)"));
    }

    /** Refreshes the events of the selected card from this reply of the server; true once they are shown. */
    bool loadEvents(const QByteArray &reply)
    {
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/activity_type/4/appeals/A1/steps"),
                          200, reply);
        QSignalSpy loaded(&model, &ActivityModel::loadEventListInfo);
        QMetaObject::invokeMethod(&model, "refreshActivityEvents");
        return loaded.wait(EventWait::limitMs);
    }

    /** Selects the card of type 4 that the JSON describes (id and vask id "A1", the appeal of its events, unless it says otherwise). */
    void select(const QByteArray &json)
    {
        QJsonObject card = QJsonDocument::fromJson(json).object();
        if (!card.contains(QStringLiteral("id")))
            card.insert(QStringLiteral("id"), QStringLiteral("A1"));
        if (!card.contains(QStringLiteral("vask_id")))
            card.insert(QStringLiteral("vask_id"), QStringLiteral("A1"));
        model.selectActivity(ServerActivityData::fromJson(card, 4));
    }
};
