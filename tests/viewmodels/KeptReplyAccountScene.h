#pragma once

#include "AccountFixture.h"
#include "KeptReplyRoads.h"

/**
 * Inspector 7's sign-in stored, and the account's pages built over it. A page pushed and an information
 * message count as successes.
 */
class SignedInAccountScene : public ReplyRoadScene
{
public:
    SignedInAccountScene()
        : m_environment(std::make_unique<AccountEnvironment>())
        , f(m_environment->fixture.get())
    {
        f->storeSignIn(7, QStringLiteral("inspector"));
        f->build();
        watch(&f->info);
        QObject::connect(&f->router, &GlobalRouter::push, [this](const QString &) { ++m_pushes; });
        QObject::connect(&f->info, &InfoConnectionsModel::showMessage,
                         [this](const QString &, InfoConnectionsModel::MessageType type) {
                             m_told += type == InfoConnectionsModel::INFO ? 1 : 0;
                         });
    }

    TestHttpServer &server() override { return f->server(); }
    QString settingsFile() const override { return f->settings()->userFilePath(); }
    int successes() const override { return m_pushes + m_told; }

protected:
    /** Forgets the successes of the scene's own setting up. */
    void settled()
    {
        m_pushes = 0;
        m_told = 0;
    }

    std::unique_ptr<AccountEnvironment> m_environment;
    AccountFixture *f;
    int m_pushes = 0;
    int m_told = 0;
};
