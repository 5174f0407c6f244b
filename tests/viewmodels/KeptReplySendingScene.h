#pragma once

#include "KeptReplyRoads.h"
#include "MetaCall.h"
#include "SendingFixture.h"

/**
 * The execution screen of the sending fixture, whose Send button is pressed; a send the page announces
 * counts as a success. What is on the screen is set up by the scene that derives from it.
 */
class ExecutionSendingScene : public ReplyRoadScene
{
public:
    ExecutionSendingScene()
        : m_fixture(std::make_unique<SendingFixture>())
    {
        watch(&m_fixture->parts.info);
        QObject::connect(&m_fixture->model, &TaskProgressViewModel::sendAnswersIsSuccess, [this] { ++m_sent; });
    }

    TestHttpServer &server() override { return m_fixture->server(); }
    QString settingsFile() const override { return m_fixture->settings()->userFilePath(); }
    void press() override { MetaCall::invoke(&m_fixture->model, "sendAnswers"); }
    int successes() const override { return m_sent; }
    QString page() const override
    {
        QStringList text{ReplyRoadSnapshots::object(&m_fixture->model)};
        text << QStringLiteral("execution %1").arg(m_fixture->model.executionId());
        text.append(m_fixture->pops);
        return text.join(QLatin1Char('\n'));
    }

protected:
    std::unique_ptr<SendingFixture> m_fixture;
    int m_sent = 0;
};
