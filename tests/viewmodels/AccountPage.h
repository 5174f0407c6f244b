/*
 * Puts a real account model on top of a SendingFixture's database, settings, router and position
 * source, so that a test can sign out in the middle of that fixture's work. The objects are handed
 * pointers into the fixture, so it has to outlive them.
 */
#pragma once

#include "SendingFixture.h"
#include "MetaCall.h"

#include "common/pages/StartScreenProvider.h"
#include "interactors/DailyTrackInteractor.h"
#include "interactors/ProfileInteractor.h"
#include "network/DownloadFilesRepository.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "viewmodels/lists/account/CurrentUserModel.h"

/** The account page over the fixture's settings and database: its sign-out is the program's own. */
struct AccountPage
{
    /* Built in this order and destroyed in reverse: the repositories precede the two interactors
       that take their addresses, and currentUser comes last because it takes both interactors. */
    ProfileRepository profiles;
    DownloadFilesRepository downloads;
    StartScreenProvider startScreen;
    DailyTrackRepository trackPoints;
    ProfileInteractor profileInteractor;
    DailyTrackInteractor dailyTrack;
    CurrentUserModel currentUser;

    explicit AccountPage(SendingFixture &screen)
        : profiles(&screen.facade->database)
        , trackPoints(&screen.facade->database)
        , profileInteractor(screen.client.repository.get(), screen.settings(), &profiles, &downloads, &screen.paths,
                            &startScreen, &screen.parts.networkState)
        , dailyTrack(screen.client.repository.get(), screen.settings(), &trackPoints, screen.geoManager.get())
        , currentUser(&screen.parts.info, &screen.model, &screen.parts.networkState, &profileInteractor, &screen.router,
                      screen.geoManager.get(), &dailyTrack)
    {
    }

    /* The method is found by its name, so renaming logout breaks this at run time, not at compile
       time. */
    void signOut() { MetaCall::invoke(&currentUser, "logout"); }
};
