#pragma once

#include <QObject>
#include <QString>

class GlobalRouter;
class InfoConnectionsModel;
class LoginInteractor;
class LoginViewModel;

/** The selfie step after a sign-in that asks for one: uploads the photo, then lets the sign-in go on. */
class SelfieViewModel : public QObject
{
    Q_OBJECT

public:
    SelfieViewModel(LoginInteractor *loginInteractor, GlobalRouter *router, InfoConnectionsModel *infoConnectionsModel,
                    LoginViewModel *loginViewModel, QObject *parent = nullptr);

    Q_INVOKABLE QString selfiePath() const;
    Q_INVOKABLE void backToLoginPage();
    Q_INVOKABLE void sendSelfie();

private:
    void onSelfieSent();
    void onSelfieError(const QString &message);

    LoginInteractor *m_loginInteractor;
    GlobalRouter *m_router;
    InfoConnectionsModel *m_infoConnectionsModel;
    LoginViewModel *m_loginViewModel;
};
