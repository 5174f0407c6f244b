#pragma once

#include "AttachmentFixture.h"
#include "FakeAudioRecorder.h"
#include "HeldAudioDurations.h"
#include "RequireWritten.h"

#include "common/pages/StartScreenProvider.h"
#include "interactors/DailyTrackInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "interactors/audio/AudioRecordingInteractor.h"
#include "network/JsonNetworkManager.h"
#include "storage/media/AudioRepository.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/components/ComponentViewModelMakers.h"
#include "viewmodels/lists/MapModel.h"
#include "viewmodels/lists/account/CurrentUserModel.h"
#include "viewmodels/lists/account/DailyTrackModel.h"
#include "viewmodels/progress/TaskProgressViewModel.h"

#include <QPointer>
#include <QSqlQuery>

#include <memory>


/**
 * Inspector A signed in with execution 5 open on the question that holds the route recording (13) and the
 * audio component (33), as the pages build them: positions come from the position source through the map's
 * model, the recorder is the stand-in, and the account's pages (profile, daily track) stand beside.
 */
struct RecordingsFixture : AttachmentFixture
{
    static inline const QString dailyTrackPath = QStringLiteral("/api/v1/daily_track");

    QList<QPointer<FakeAudioRecorder>> recorders;
    AudioRepository audioRepository{&paths, FakeAudioRecorder::wavMaker(&recorders)};
    /** The recordings are measured by the player; a test may hold the lengths back. */
    HeldAudioDurations durations;
    AudioRecordingInteractor audio{&audioRepository, &progressInteractor, settings(), durations.probe()};
    ComponentsViewModel page{&progressInteractor, &stateManager, &audio, &video, &contextInteractor, nullptr,
                             &info, parts.systemModel.get(), &router, device.get()};
    MapModel map{device.get(), &progressInteractor};
    TaskProgressViewModel progressPage{&parts.networkState, &progressInteractor, &stateManager, &contextInteractor,
                                       parts.systemModel.get(), &info, &router};
    ProfileRepository profiles{&facade->database};
    StartScreenProvider startScreen;
    ProfileInteractor profile{client.repository.get(), settings(), &profiles, &parts.downloads, &paths, &startScreen,
                              &parts.networkState};
    DailyTrackRepository trackPoints{&facade->database};
    DailyTrackInteractor dailyTrack{client.repository.get(), settings(), &trackPoints, device.get()};
    std::unique_ptr<DailyTrackModel> dailyTrackModel;
    std::unique_ptr<CurrentUserModel> currentUser;

    RecordingsFixture()
    {
        addComponentViewModelMakers(page.factory());
        device->startGps();
        signIn(3, "T0");
        client.transport.server.setReply(QStringLiteral("POST"), dailyTrackPath, 200, "{}");
        dailyTrackModel = std::make_unique<DailyTrackModel>(&info, device.get(), &dailyTrack, &router);
        currentUser = std::make_unique<CurrentUserModel>(&info, &progressPage, &parts.networkState, &profile, &router,
                                                         device.get(), &dailyTrack);
        currentUser->setSignInEnd(&page, parts.systemModel.get(), &progressInteractor);
        // The Send stores what the page shows first, as the composition root wires it.
        progressPage.setTypedTextStore([this] { return page.storeShownValues(); });
        // A refused token signs the user out, as the composition root wires it.
        QObject::connect(&client.transport.manager, &JsonNetworkManager::authorizationFailed, currentUser.get(),
                         &CurrentUserModel::logout);
        openTask(QStringLiteral("my"), files());
        context.setPosition(0, 0);
        page.reloadAll();
    }

    /** The sign-in as the sign-in use case leaves it: the agent, its headers, a new session. */
    void signIn(int agentId, const QString &token)
    {
        AgentData agent;
        agent.id = agentId;
        agent.accountType = QStringLiteral("inspector");
        REQUIRE_WRITTEN(settings()->setAgent(agent));
        REQUIRE_WRITTEN(settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("C"), token, QStringLiteral("u"))));
        settings()->session()->renew();
    }

    BaseComponentViewModel *shownOnPage(int componentId)
    {
        for (int i = 0; i < page.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = page.getComponentModel(i);
            if (viewModel->componentItem().key.componentId == componentId)
                return viewModel;
        }
        return nullptr;
    }

    void fix(double latitude) { source->deliver(TestPositionSource::fix(latitude, 37.5)); }

    /** Rows of the route of component 13, as its storage keeps them. */
    static int storedRoutePoints()
    {
        QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM answeredtrackpointdata WHERE componentId = 13"));
        return query.next() ? query.value(0).toInt() : -1;
    }

    /** Files recorded for the audio component. */
    QStringList audioFiles() const
    {
        QStringList files;
        for (const QPointer<FakeAudioRecorder> &recorder : recorders) {
            if (recorder && recorder->records > 0)
                files << recorder->location.toLocalFile();
        }
        return files;
    }
};
