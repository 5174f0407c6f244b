#pragma once

#include "EventWait.h"
#include "InFlightFixture.h"

#include "interactors/progress/LateAcceptances.h"
#include "storage/database/UnsentExecutions.h"

#include <QTest>

namespace InFlight {

inline const QString answersPath = QStringLiteral("/api/v1/executions/5/answers");

inline QByteArray uploadReply(int id)
{
    return QStringLiteral(R"({"id":%1,"url":"https:\/\/files.example/%1.jpg"})").arg(id).toUtf8();
}

/**
 * Inspector A (3) with execution 5 open: its text 11 typed and, where the row says so, a photo attached to 31. The
 * task is an own task, so that the queue addresses it as the screen does.
 */
struct AcrossSignInsFixture : InFlightFixture
{
    QList<QByteArray> tokensOfA{"T0", "T1"};
    QByteArray tokenOfB;

    AcrossSignInsFixture() { answerOwnTask(QStringLiteral("A's answer")); }

    /** Execution 5 on the page is an own task, its text 11 typed and stored. */
    void answerOwnTask(const QString &answer)
    {
        TaskItem task = tasks->getTasksByExecutionId(5).value(0);
        task.taskSource = QStringLiteral("OUR_TASKS");
        QVERIFY(tasks->saveTask(task));
        ComponentFixture::typeAndSave(shownOnPage(11), answer);
    }

    /** The inspector signed in now opens an execution of its own, numbered 5 as A's is, and answers it. */
    void openOwnExecution(const QString &answer)
    {
        openTask(QStringLiteral("my"), files());
        context.setPosition(0, 0);
        page.reloadAll();
        answerOwnTask(answer);
    }

    void attachPhoto()
    {
        const QString photo = mediaFile(31, ComponentType(ComponentType::Photo), QStringLiteral("jpg"));
        QVERIFY(writeBytes(photo, MediaFiles::jpegWithExif()));
        QVERIFY(attach(31, ComponentType(ComponentType::Photo), photo) > 0);
    }

    /** The server takes what comes to the path, and answers when the test lets it. */
    void holdAccepted(const QString &path, const QByteArray &body)
    {
        TestHttpServer::Reply reply;
        reply.body = body;
        reply.held = true;
        server().setReply(post, path, reply);
    }

    void acceptEverything()
    {
        server().setReply(post, answersPath, 200, R"({"success":true})");
        server().setReply(post, imagesPath, 200, uploadReply(901));
        server().setReply(post, RecordingsFixture::dailyTrackPath, 200, "{}");
    }

    int received(const QString &path) const { return client.transport.server.requests(post, path).size(); }

    /** The requests of execution 5 the server received under the token. */
    int executionRequestsUnder(const QByteArray &token) const
    {
        int count = 0;
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.path.startsWith(QLatin1String("/api/v1/executions/")) && request.header("access-token") == token)
                ++count;
        }
        return count;
    }

    /** The inspector presses Send on the execution's page. */
    void sendFromScreen() { call(&progressPage, "sendAnswers"); }

    /** The execution is marked ready and the queue starts, as the lists start it. */
    void sendByQueue()
    {
        QVERIFY(progressInteractor.updateExecutionState(5, true));
        emit progressPage.restartBackgroundSending();
    }

    /** The inspector signs out, or a refused token ends the sign-in: a position the daily track sends meets it. */
    void endSignIn(bool refused)
    {
        if (refused) {
            server().setReply(post, RecordingsFixture::dailyTrackPath, 401, "{}");
            fix(55.2);
        } else {
            call(currentUser.get(), "logout");
        }
        TRY_VERIFY(!settings()->hasAuthHeaders());
    }

    /** The inspector opens execution 5 again from its list, on its first question. */
    void reopen()
    {
        // The task's own vertex, which the graph holds for every task with stored states.
        stateManager.addTask(5, 0);
        progressPage.loadDataAndBuildChains(5, QStringLiteral("my"));
        context.setPosition(0, 0);
        page.reloadAll();
    }

    /** The held reply comes; the send it answers has ended by the time this returns. */
    void answer()
    {
        server().releaseHeld();
        TRY_VERIFY(!progressInteractor.isSendOnItsWay(5));
    }

    /** A signs in again, as the sign-in page does, and the queue starts as the lists start it. */
    void signInA()
    {
        const QByteArray token = signInAs({3, true, true});
        QVERIFY(!token.isEmpty());
        tokensOfA << token;
    }

    /** The queue runs as the lists start it, until nothing of execution 5 waits. */
    void runQueue()
    {
        emit progressPage.restartBackgroundSending();
        TRY_VERIFY(UnsentExecutions::waitingOf(5).waiting == UnsentExecutions::Waiting::Nothing);
        QTest::qWait(300);
    }

    QStringList toldTaken() const { return messages.filter(QStringLiteral("до окончания прошлого входа, принят")); }
};

} // namespace InFlight
