#pragma once

#include "ActivityStep.h"
#include "ExecutionScreenFixture.h"
#include "AnswersBodyJson.h"
#include "MediaFiles.h"
#include "MetaCall.h"
#include "RequireWritten.h"

#include "model/account/AgentDataHeader.h"
#include "model/convert/VaskReserveDataConversion.h"
#include "storage/dao/TaskRecordMappers.h"
#include "storage/dao/VaskTaskDataConversion.h"
#include "storage/settings/SignInSession.h"

#include <QJsonDocument>

#include <algorithm>

const QString kPost = QStringLiteral("POST");
const QByteArray kAccepted = "{\"success\":true}";

inline QString answersPath(int executionId)
{
    return QStringLiteral("/api/v1/executions/%1/answers").arg(executionId);
}

/** The execution screen with a queue to send: own tasks stored, answered and marked ready to send. */
struct SendingFixture : ExecutionScreenFixture
{
    /** An inspector is signed in. */
    explicit SendingFixture(int queueRetryMs = TaskProgressViewModel::defaultRetryIntervalMs)
        : ExecutionScreenFixture(0, queueRetryMs)
    {
        signIn(QStringLiteral("first"));
    }

    /** The sign-in values of an inspector, whose access token is the one given, accepted as a sign-in is. */
    void signIn(const QString &accessToken)
    {
        REQUIRE_WRITTEN(settings()->setAuthHeaders(AgentDataHeader(QStringLiteral("c"), accessToken, QStringLiteral("u1"))));
        settings()->session()->renew();
    }

    /**
     * A task of executionId answered "answer of <id>" in component 11 and left ready to send; content without
     * component 11 has nothing to answer and is left ready to send unanswered.
     */
    void storeReady(int executionId, const QString &source = QStringLiteral("OUR_TASKS"),
                    const ReserveData &content = ReserveData())
    {
        const ReserveData stored = content.execution ? content : ExecutionFixture::twoChains(executionId);
        QVERIFY(storage()->saveReserveData(stored));
        TaskItem task;
        task.executionId = executionId;
        task.taskSource = source;
        task.type = QStringLiteral("my");
        QVERIFY(tasks->saveTask(task));
        stateManager.addTask(executionId, 0);
        model.loadDataAndBuildChains(executionId, QStringLiteral("my"));
        const bool answerable = std::any_of(stored.components.cbegin(), stored.components.cend(),
                                            [](const ComponentData &component) { return component.id == 11; });
        if (answerable) {
            const auto answer = QSharedPointer<StringAnswer>::create(answerOf(executionId), ValidationItem());
            QVERIFY(storage()->saveAnswer(ComponentIdItem(11, 1, 0, 101, executionId), answer));
        }
        QVERIFY(sender.updateExecutionState(executionId, true));
    }

    /** The step's reply, its event step stored (ActivityStep::reply). */
    boost::optional<ServerVaskReserveData> activityReply(const QString &type, const QString &guid)
    {
        return ActivityStep::reply(*this, type, guid);
    }

    /**
     * A form of an event step of activity type 3, appeal "ap", received and opened once, then left ready to send;
     * gives its local execution id.
     */
    int storeReadyActivity()
    {
        // A form of the appeal's event step "t1".
        const boost::optional<ServerVaskReserveData> read =
            activityReply(QStringLiteral("document"), QStringLiteral("t1@@form"));
        if (!read)
            return -1;
        const int executionId = ActivityStep::storeAndOpen(*this, model, *read);
        REQUIRE_WRITTEN(sender.updateExecutionState(executionId, true));
        activityChains = withoutQuestionUuids(QJsonObject::fromVariantMap(progress.answeredChains().toVariantMap()))
                             .value(QStringLiteral("question_chains"));
        return executionId;
    }

    /**
     * A check list of appeal "ap" stored as the event steps road stores it (its task row, then its content),
     * opened on screen and left ready to send; gives its local execution id.
     */
    int storeReadyCheckList(const QString &guid)
    {
        const boost::optional<ServerVaskReserveData> reply = activityReply(QStringLiteral("checkLists"), guid);
        if (!reply)
            return -1;
        ServerVaskEventTasksData event;
        event.activeTaskId = QStringLiteral("t1");
        event.checkLists = {*reply};
        REQUIRE_WRITTEN(storage()->saveEventTaskRows(event));
        const int executionId = storage()->localExecutionId(reply->guid, reply->standardEntityId);
        REQUIRE_WRITTEN(storage()->saveVaskReserveDataList({makeVaskReserveDataByGuid(*reply, executionId)}));
        model.loadVaskDataAndBuildChains(executionId, reply->guid, QStringLiteral("my"), reply->standardEntityId);
        REQUIRE_WRITTEN(sender.updateExecutionState(executionId, true));
        return executionId;
    }

    /** The answered chains of the activity as its screen would send them. */
    QJsonValue activityChains;

    static QString answerOf(int executionId) { return QStringLiteral("answer of %1").arg(executionId); }

    /** The bodies the server received on a path. */
    QList<QByteArray> bodiesTo(const QString &path) const
    {
        QList<QByteArray> bodies;
        for (const TestHttpServer::Request &request : client.transport.server.requests()) {
            if (request.path == path)
                bodies.append(request.body);
        }
        return bodies;
    }

    void accept(int executionId, int delayMs = 0)
    {
        TestHttpServer::Reply reply;
        reply.status = 200;
        reply.body = kAccepted;
        reply.delayMs = delayMs;
        server().setReply(kPost, answersPath(executionId), reply);
    }

    /** The server takes the execution's answers, but holds every reply until the test lets it go. */
    void acceptHeld(int executionId)
    {
        TestHttpServer::Reply reply;
        reply.body = kAccepted;
        reply.held = true;
        server().setReply(kPost, answersPath(executionId), reply);
    }

    /** The messages shown with this text, of any type. */
    int shown(const QString &text) const { return parts.events.filter(text).size(); }

    /** The answer a body gives the component, as sent; undefined when the body does not hold it. */
    static QJsonValue sentAnswer(const QByteArray &body, int componentId)
    {
        for (const QJsonValue &chain : QJsonDocument::fromJson(body).object().value("question_chains").toArray()) {
            for (const QJsonValue &question : chain.toObject().value("questions").toArray()) {
                for (const QJsonValue &component : question.toObject().value("question_components").toArray()) {
                    if (component.toObject().value("id").toInt() == componentId)
                        return component.toObject().value("answer");
                }
            }
        }
        return QJsonValue(QJsonValue::Undefined);
    }

    /** The server's reply to an upload: the file's server id, after the delay. */
    static TestHttpServer::Reply uploadReply(int serverId, int delayMs = 0)
    {
        TestHttpServer::Reply upload;
        upload.status = 200;
        upload.body = "{\"id\":" + QByteArray::number(serverId) + ",\"url\":\"https://files.example/"
                      + QByteArray::number(serverId) + "\",\"size\":12}";
        upload.delayMs = delayMs;
        return upload;
    }

    /** The server takes the photos of the execution after the delay, or once the test lets them go. */
    void acceptPhotos(int executionId, int delayMs = 0, bool held = false)
    {
        TestHttpServer::Reply upload;
        upload.status = 200;
        upload.body = "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":12}";
        upload.delayMs = delayMs;
        upload.held = held;
        server().setReply(kPost, QStringLiteral("/api/v1/executions/%1/images").arg(executionId), upload);
    }

    /** Own task content with a photo component, 16, beside text component 11 of question 101. */
    static ReserveData withPhoto(int executionId)
    {
        ReserveData content = ExecutionFixture::twoChains(executionId);
        content.components.append(
            ExecutionFixture::component(16, ComponentType::Photo, 1, 101, 6, executionId));
        return content;
    }

    /** A photo of component 16 of the execution stored as its page stores a new one: file, row, answer. */
    QString takePhoto(int executionId)
    {
        const ComponentIdItem key(16, 1, 0, 101, executionId);
        const QString path = writeFile(sender.newPhotoFilePath(key), MediaFiles::jpegWithExif());
        const AttachmentItem row = sender.addPhotoAttachment(key, path, {}, QDateTime::currentDateTime());
        // No file in the answer: the caller's check finds none to send.
        if (sender.addAttachment(key, row).isEmpty())
            return QString();
        return path;
    }

    /** Attachment rows of the execution not yet on the server. */
    int pendingRows(int executionId)
    {
        int pending = 0;
        for (const AttachmentItem &row : storage()->getFileAttachments(executionId))
            pending += row.uploaded ? 0 : 1;
        return pending;
    }

    /**
     * A photo of component 110 of execution 5 in its media folder, stored as not yet uploaded, which the
     * server takes after the delay.
     */
    QString addPhoto(int delayMs = 0)
    {
        TestHttpServer::Reply upload;
        upload.status = 200;
        upload.body = "{\"id\":900,\"url\":\"https://files.example/900\",\"size\":12}";
        upload.delayMs = delayMs;
        server().setReply(kPost, QStringLiteral("/api/v1/executions/5/images"), upload);
        const QString path = writeFile(sender.newPhotoFilePath(ComponentIdItem(110, 1, 0, 10, 5)),
                                       MediaFiles::jpegWithExif());
        AttachmentItem row;
        row.fileUrl = path;
        row.type = ComponentType(ComponentType::Photo);
        row.executionId = 5;
        row.componentId = 110;
        REQUIRE_WRITTEN(storage()->addFileAttachment(row) > 0);
        return path;
    }

    /**
     * Execution 5 opened on screen and sent from it; the server holds its answer until the test lets it go,
     * after the client gave up.
     */
    void sendOwnTaskAnsweredAfterTheTimeOut()
    {
        openOwnTask();
        client.transport.manager.setReplyTimeoutMs(200);
        acceptHeld(5);
        MetaCall::invoke(&model, "sendAnswers");
    }

    /** Execution 5 opened on screen with a photo, answered by the server at once, and left ready to send. */
    QString openReadyOwnTaskWithPhoto()
    {
        openOwnTask();
        const QString photo = addPhoto();
        accept(5);
        REQUIRE_WRITTEN(sender.updateExecutionState(5, true));
        return photo;
    }
};
