/*
 * Carries on a sign-in that waits for a photo: it gives out the photo's path, uploads the photo
 * and, once that succeeds, re-enters the login page's own success step. The login interactor holds
 * the pending sign-in between these calls, so going back has to discard it there.
 */
#include "viewmodels/lists/account/SelfieViewModel.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "common/utils/GuardedCallback.h"
#include "interactors/LoginInteractor.h"
#include "viewmodels/lists/account/LoginViewModel.h"

#include <QDebug>

SelfieViewModel::SelfieViewModel(LoginInteractor *loginInteractor, GlobalRouter *router,
                                 InfoConnectionsModel *infoConnectionsModel, LoginViewModel *loginViewModel,
                                 QObject *parent)
    : QObject(parent)
    , m_loginInteractor(loginInteractor)
    , m_router(router)
    , m_infoConnectionsModel(infoConnectionsModel)
    , m_loginViewModel(loginViewModel)
{
}

QString SelfieViewModel::selfiePath() const
{
    const QString path = m_loginInteractor->selfiePath();
    qInfo().noquote() << "Selfie absolute path:" << path;
    return path;
}

void SelfieViewModel::backToLoginPage()
{
    // Leaving the page gives the held sign-in up: nothing of it was stored.
    m_loginInteractor->discardPendingSignIn();
    m_router->onAuthorizationFailed();
}

void SelfieViewModel::sendSelfie()
{
    // Raised before the upload starts, so that whichever callback comes finds it shown.
    m_infoConnectionsModel->showBusyIndicatorUi();
    m_loginInteractor->sendSelfie(guarded(this, &SelfieViewModel::onSelfieSent),
                                  guarded(this, &SelfieViewModel::onSelfieError));
}

void SelfieViewModel::onSelfieSent()
{
    // The busy level stays: the sign-in sequence closes it when the profile has come.
    m_loginViewModel->onLoginSuccess();
}

void SelfieViewModel::onSelfieError(const QString &message)
{
    // Only the failure path hides the indicator here, since no sign-in sequence follows to do it.
    // The pending sign-in is not discarded, unlike in backToLoginPage.
    m_infoConnectionsModel->hideBusyIndicatorUi();
    m_infoConnectionsModel->showErrorMessageUi(message);
}
