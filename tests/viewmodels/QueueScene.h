#pragma once

#include "ServerCopyScenes.h"

#include "RequireWritten.h"

#include "model/account/AgentDataHeader.h"
#include "storage/settings/SignInSession.h"
#include "viewmodels/progress/BackgroundSendingQueue.h"

#include <QTimer>

/** One phone's open page and its queue, against the server that keeps what it took, as the queue's roads drive it. */
namespace QueueScenes {

using namespace ServerCopyScenes;

/** What starts the queue once the phone that pressed Send can reach the server again. */
enum class Start
{
    /** The connection manager reports the network back. */
    NetworkBack,
    /** The queue's retry tick, as the first run after the program started again. */
    Tick,
    /** The inspector's sign-in, whose own start runs the queue. */
    SignIn,
};

/** What the queue tells of the execution it held for the screen's Send. */
inline QString heldText()
{
    return QStringLiteral("WARNING: ") + BackgroundSendingQueue::newerOnServerText(QStringLiteral("«stage» (№42)"));
}

const QString queueSentText = QStringLiteral("INFO: Отложенное задание «stage» (№42) успешно отправлено");

/** The open page of one phone of the account, whose Send met no server, with a queue to start. */
struct QueueScene : OpenPageScene
{
    QueueScene() { signIn(); }

    /** The inspector's sign-in values, as a sign-in stores them: the queue sends nothing under nobody's sign-in. */
    void signIn()
    {
        signInInspector(settings());
        REQUIRE_WRITTEN(settings()->setAuthHeaders(
            AgentDataHeader(QStringLiteral("c"), QStringLiteral("token"), QStringLiteral("u7"))));
    }

    /**
     * The connection manager has told its state. Its first answer starts the queue (the network is there): one that
     * came in the middle of a scene would start a run of its own there, while a Send is on its way, say.
     */
    bool knowsNetwork()
    {
        return QTest::qWaitFor([this] { return networkManager.valid(); }, EventWait::limitMs);
    }

    /** Opens the task, answers both questions and presses Send where the server cannot be reached. */
    bool answerAndSendUnreached()
    {
        if (!knowsNetwork())
            return false;
        open(Road::DetailsTake);
        if (!typeInto(7, 100, QStringLiteral("A1"), true) || !typeInto(8, 101, QStringLiteral("A2"), true))
            return false;
        client.api->setServerHost(refusingHost);
        const QStringList told = pressSendUntilTold();
        client.api->setServerHost(serverHost);
        return told.size() == 1 && told.first().contains(QStringLiteral("сразу же после появления доступа"))
            && isReady();
    }

    /** Starts the queue as the road does, and waits for its run to end. */
    bool start(Start how)
    {
        QSignalSpy hidden(&progressModel, &TaskProgressViewModel::hideBackgroundSendNotify);
        switch (how) {
        case Start::NetworkBack:
            if (!goOffline())
                return false;
            connman.setState(QStringLiteral("online"));
            break;
        case Start::Tick: {
            QTimer *retry = progressModel.findChild<QTimer *>(QStringLiteral("retryTimer"));
            if (!retry || !QMetaObject::invokeMethod(retry, "timeout"))
                return false;
            break;
        }
        case Start::SignIn:
            signIn();
            settings()->session()->renew();
            emit progressModel.restartBackgroundSending();
            break;
        }
        return QTest::qWaitFor([&] { return hidden.count() > 0; }, EventWait::limitMs);
    }

    /** Opens the task and answers both questions, the server taking every send it accepts. */
    bool answerBoth()
    {
        if (!knowsNetwork())
            return false;
        held.takeEveryAcceptedSend();
        open(Road::DetailsTake);
        return typeInto(7, 100, QStringLiteral("A1"), true) && typeInto(8, 101, QStringLiteral("A2"), true);
    }

    /** The task's details page loads the task again from the server, as it does when shown, and stores its row. */
    bool reloadDetails()
    {
        const int asked = requests(QStringLiteral("GET"), held.taskPath()).size();
        invoke(&detailsModel, "loadTaskById");
        return QTest::qWaitFor(
            [&] {
                return requests(QStringLiteral("GET"), held.taskPath()).size() == asked + 1 && busyBalanced()
                    && tasks->getTasksByExecutionId(42).value(0).completionTime == held.completedAt();
            },
            EventWait::limitMs);
    }

    /** The answer the server's copy holds for the component now, as it gives it with the content. */
    QJsonValue serverHolds(int componentId) const
    {
        const QJsonObject copy = QJsonDocument::fromJson(held.reply()).object();
        for (const QJsonValue &chain : copy.value(QStringLiteral("selected_chains")).toArray()) {
            for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
                for (const QJsonValue &component :
                     question.toObject().value(QStringLiteral("question_components")).toArray()) {
                    if (component.toObject().value(QStringLiteral("id")).toInt() == componentId)
                        return component.toObject().value(QStringLiteral("answer"));
                }
            }
        }
        return QJsonValue();
    }

    QJsonObject lastPost()
    {
        const QList<TestHttpServer::Request> posts = requests(QStringLiteral("POST"), held.answersPath());
        return posts.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(posts.last().body).object();
    }
};

} // namespace QueueScenes

Q_DECLARE_METATYPE(QueueScenes::Start)
