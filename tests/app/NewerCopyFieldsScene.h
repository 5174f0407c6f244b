#pragma once

#include "MediaFiles.h"
#include "NewerCopyScene.h"

#include "storage/database/UnsentExecutions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>

namespace NewerCopyFields {

/**
 * Execution 8505: chain 40 with question 7 (text 100, a tick 102, ticks of three values 105) and question 8 (text 101,
 * photos 103, text 104, which only the other phone answers).
 */
inline const char content[] = R"({
  "execution": {"id": 8505, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "entities": [
    {"id": 10, "entity_name": "works", "entity_values": [
      {"id": 4, "name": "Кровля", "position": 1}, {"id": 5, "name": "Фасад", "position": 2},
      {"id": 6, "name": "Подвал", "position": 3}]}],
  "project_component_params": [
    {"id": 2, "question_component_id": 105, "execution_id": 8505, "question_id": 7,
     "params": {"list": {"entity_id": 10, "entity_ids": [4, 5, 6]}}}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 8505, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 8505, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 102, "type": "confirm", "position": 2, "header": "tick", "executionId": 8505, "questionId": 7,
         "chainId": 40, "stageId": 1},
        {"id": 105, "type": "check_box", "position": 3, "header": "works", "executionId": 8505, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 8505, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 103, "type": "gallery", "position": 2, "header": "photos", "executionId": 8505, "questionId": 8,
         "chainId": 40, "stageId": 1},
        {"id": 104, "type": "text", "position": 3, "header": "three", "executionId": 8505, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

/** Execution 8506, another own task of the inspector: chain 60 with question 11 (text 120, photos 121). */
inline const char otherContent[] = R"({
  "execution": {"id": 8506, "stage_id": 1, "firstChainId": 60},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 60, "name": "other", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 8506, "questions": [
      {"id": 11, "title": "other", "position": 1, "question_components": [
        {"id": 120, "type": "text", "position": 1, "header": "note", "executionId": 8506, "questionId": 11,
         "chainId": 60, "stageId": 1},
        {"id": 121, "type": "gallery", "position": 2, "header": "photos", "executionId": 8506, "questionId": 11,
         "chainId": 60, "stageId": 1}]}]}]
})";

inline const QString imagesPath = QStringLiteral("/api/v1/executions/8505/images");
inline const QString otherImagesPath = QStringLiteral("/api/v1/executions/8506/images");
inline const QString sentText = QStringLiteral("Данные успешно отправлены");

/** The ids the answer of the component names in a send (files, values ticked), in order. */
inline QList<int> answerIds(const QJsonObject &body, int componentId)
{
    QList<int> ids;
    for (const QJsonValue &file : ServerHeldExecution::answerIn(body, componentId).toArray())
        ids << (file.isObject() ? file.toObject().value(QStringLiteral("id")).toInt() : file.toInt());
    std::sort(ids.begin(), ids.end());
    return ids;
}

/** What comes between the sign-in's end and the same inspector's next sign-in. */
enum class Between
{
    /** Nothing: the replies under way come after the sign-in. */
    Nothing,
    /** The replies under way come before it. */
    RepliesFirst,
    /** Another inspector signs in and out on the phone, the first inspector's data set aside meanwhile. */
    AnotherInspector,
};

/** The scene over execution 8505, with the other task the queue may be sending. */
struct FieldsScene : NewerCopyScene
{
    ServerHeldExecution other{fixture.server, otherContent};
    QTemporaryDir scratch;

    FieldsScene()
        : NewerCopyScene(content)
    {
        fixture.server.setReply(QStringLiteral("POST"), imagesPath, 200,
                                R"({"id":701,"url":"https:\/\/files.example\/701.jpg"})");
        fixture.server.setReply(QStringLiteral("POST"), otherImagesPath, 200,
                                R"({"id":901,"url":"https:\/\/files.example\/901.jpg"})");
        // The server gives the files its copy names: the other phone's, and this phone's once it took it.
        held.serveFile(801, MediaFiles::jpegWithExif());
        held.serveFile(701, MediaFiles::jpegWithExif());
    }

    /** A shot on the photos' field of the question shown, as its camera button and the shot's end store it. */
    bool addPhoto(int componentId)
    {
        BaseComponentViewModel *photos = field(componentId);
        if (!photos)
            return false;
        const int before = photos->property("attachmentsCount").toInt();
        QString path;
        if (!QMetaObject::invokeMethod(photos, "onCameraButtonClick")
            || !QMetaObject::invokeMethod(photos, "photoPath", Q_RETURN_ARG(QString, path)))
            return false;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(MediaFiles::jpegWithExif()) <= 0)
            return false;
        file.close();
        if (!QMetaObject::invokeMethod(photos, "savePhotoAttachment", Q_ARG(QString, path)))
            return false;
        return photos->property("attachmentsCount").toInt() == before + 1;
    }

    /**
     * The other task opened and answered, a note and a photo, and left unsent; then this task opened, both texts
     * answered and sent, which the server takes; another phone of the account sends it again with its own texts and
     * a photo, and the lists learn it. False where a step did not hold.
     */
    bool sentThenSentElsewhere()
    {
        if (!take(8506, QStringLiteral("Другая")))
            return false;
        screen->loadDataAndBuildChains(8506, QStringLiteral("my"));
        if (!type(0, 120, QStringLiteral("other note"), true) || !addPhoto(121) || !screen->leaveExecution())
            return false;

        open();
        if (!type(0, 100, QStringLiteral("A1"), true) || !type(1, 101, QStringLiteral("A2"), true) || !sendAndTake())
            return false;
        QJsonObject theirs = held.sendOf({{100, QStringLiteral("B1")}, {101, QStringLiteral("B2")},
                                          {104, QStringLiteral("B3")}});
        theirs = ServerHeldExecution::withAnswer(theirs, 105, QJsonArray{5});
        held.take(ServerHeldExecution::withAnswer(theirs, 103, QJsonArray{801}));
        refreshLists();
        return learnedNewer();
    }

    /** The page's two texts, the tick and a photo, each stored as its field stores it. */
    bool writeOnPage()
    {
        if (!type(0, 100, QStringLiteral("A-one"), true) || !type(0, 102, true, true))
            return false;
        // The first and the third value ticked, as the rows' boxes and the field's button store them.
        BaseComponentViewModel *ticks = field(105);
        if (!ticks || !QMetaObject::invokeMethod(ticks, "showAllChooserObjects"))
            return false;
        for (int row : {0, 2}) {
            if (!QMetaObject::invokeMethod(ticks, "onCheckedChooser", Q_ARG(int, row))
                || !QMetaObject::invokeMethod(ticks, "setAnswerLiveData", Q_ARG(int, row)))
                return false;
        }
        if (!QMetaObject::invokeMethod(ticks, "onSaveButtonClicked") || ticks->hasUnstoredValue())
            return false;
        return type(1, 101, QStringLiteral("A-two"), true) && addPhoto(103);
    }

    /** The other task marked ready, and the queue started on it, as a Send without network leaves it. */
    void queueOtherTask()
    {
        QVERIFY(fixture.root->localStorage()->setExecutionReadyToSend(8506, true));
        emit screen->restartBackgroundSending();
    }

    /** The main list's refresh, whose first request the server refuses the token of. */
    void refreshRefused()
    {
        fixture.server.setNextReply(QStringLiteral("POST"), executionsListPath(), refusedToken());
        models->taskListModel()->refreshTasks();
    }

    bool signedOut() const { return !fixture.root->settingsStore()->hasAuthHeaders(); }

    /** Signed out, the same inspector signs in again after what comes between; the replies held then go. */
    void signInAgain(Between between)
    {
        QVERIFY(QTest::qWaitFor([this] { return signedOut(); }, EventWait::limitMs));
        if (between == Between::RepliesFirst) {
            // The replies land while nobody is signed in: nothing waits for them, so give them the time to.
            fixture.server.releaseHeld();
            QTest::qWait(300);
        }
        if (between == Between::AnotherInspector) {
            signIn(2, "TB");
            models->currentUserModel()->logout();
            QVERIFY(QTest::qWaitFor([this] { return signedOut(); }, EventWait::limitMs));
        }
        signIn(1, "T1");
        fixture.server.releaseHeld();
    }

    /** Every answers body of this task the server received from the index on. */
    QList<QJsonObject> sendsFrom(int index) const
    {
        QList<QJsonObject> bodies;
        const QList<TestHttpServer::Request> sends = fixture.server.requests(QStringLiteral("POST"), held.answersPath());
        for (int i = index; i < sends.size(); ++i)
            bodies << QJsonDocument::fromJson(sends.at(i).body).object();
        return bodies;
    }
};

} // namespace NewerCopyFields
