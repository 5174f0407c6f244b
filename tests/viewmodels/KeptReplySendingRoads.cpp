/*
 * Builds the test roads for requests that send something: a file, answers, a backup or a
 * submission. Each road holds the request's method and path, a usable body, bodies to be refused,
 * a piece of the expected error and a maker of its scene. A scene brings the execution screen to
 * the point of sending in its constructor and passes what it checks on the way to step(). The row
 * then sets its reply, presses the page and compares the outcome.
 */
#include "KeptReplyScenes.h"
#include "KeptReplySendingScene.h"
#include "MetaCall.h"

#include "interactors/progress/VideoAttachmentInteractor.h"

using MetaCall::invoke;

namespace {

/** The execution screen with own task 5 open, answered and ready to send. */
class OwnTaskScene : public ExecutionSendingScene
{
protected:
    /** Opens task 5 with the given components in question 10 beside its text answers. */
    void openReadyOwnTask(const QList<ComponentData> &extra = {})
    {
        m_fixture->openOwnTask(ExecutionScreenContent::twoChainsThreeQuestions(extra));
        step(m_fixture->answer(1, 0, 10, 110, QStringLiteral("ответ")));
        m_fixture->accept(5);
        step(m_fixture->sender.updateExecutionState(5, true));
    }
};

/** Own task 5 with one file of the kind recorded in component 112 and not yet uploaded. */
class FileUploadScene : public OwnTaskScene
{
public:
    explicit FileUploadScene(ComponentType::Kind kind)
    {
        openReadyOwnTask({ExecutionScreenContent::component(112, 1, 10, kind, false)});
        // The key repeats component 112, question 10 and task 5 from the content opened above;
        // with other numbers the file would belong to a component that is not on this screen.
        const ComponentIdItem key(112, 1, 0, 10, 5);
        QList<AttachmentItem> attached;
        switch (kind) {
        case ComponentType::Audio:
            // The file is on disk before it is attached: writeFile() runs as an argument, so it
            // ends before addAudioToAnswer() starts.
            attached = m_fixture->sender.addAudioToAnswer(
                key, writeFile(m_fixture->sender.newDocumentFilePath(key, QStringLiteral("m4a")), "sound"));
            break;
        case ComponentType::Video: {
            // A video goes through an interactor of its own instead of the sender. It is built on
            // the fixture's paths and attachments, so that its row counts in pendingRows() below.
            VideoAttachmentInteractor videos(&m_fixture->paths, m_fixture->attachments.get());
            attached = videos.addVideoToAnswer(key, writeFile(videos.newVideoFilePath(key), "moving pictures"));
            break;
        }
        default:
            attached = m_fixture->sender.addDocumentToAnswer(
                key, writeFile(m_fixture->sender.newDocumentFilePath(key, QStringLiteral("pdf")), "%PDF-1.4 act"),
                QString());
            break;
        }
        step(attached.size() == 1);
        // Exactly one upload must be pending. With none, the press would send no file and the row
        // would wait for a request that does not come.
        step(m_fixture->pendingRows(5) == 1);
    }
};

/** The form of an activity's event step ready to send, with a document of it not yet uploaded. */
class StepDocumentScene : public ExecutionSendingScene
{
public:
    StepDocumentScene()
    {
        const int executionId = m_fixture->storeReadyActivity();
        step(executionId < -1);
        const QList<TaskItem> tasks = m_fixture->tasks->getTasksByExecutionId(executionId);
        // first() is reached only when the list is not empty. The row below takes value(0)
        // instead, which gives a default TaskItem for an empty list, so a failed step does not
        // become a crash.
        step(!tasks.isEmpty() && !tasks.first().sExecutionId.isEmpty());
        AttachmentItem row;
        row.fileUrl = writeFile(m_fixture->dataFolder.filePath(QStringLiteral("act.pdf")), "%PDF-1.4 act");
        row.type = ComponentType(ComponentType::Document);
        row.executionId = executionId;
        row.sExecutionId = tasks.value(0).sExecutionId;
        step(m_fixture->storage()->addFileAttachment(row) > 0);
        // Only the upload's reply varies by row. The step's update gets a usable reply here, so
        // that it adds no error of its own.
        m_fixture->server().setReply(QStringLiteral("PUT"),
                                     QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/steps/update"), 200,
                                     R"({"appeal_id":"ap","event_id":"e1","subservice_id":"s","subservice_guid":"sg"})");
    }
};

class AnswersScene : public OwnTaskScene
{
public:
    AnswersScene() { openReadyOwnTask(); }
};

/** Own task 5 on its screen; the page's backup button sends its answers as a backup. */
class BackupScene : public OwnTaskScene
{
public:
    BackupScene()
    {
        openReadyOwnTask();
        // Connected once the task is open, so messages shown while preparing are not counted. INFO
        // adds 1, other types add 0.
        QObject::connect(&m_fixture->parts.info, &InfoConnectionsModel::showMessage,
                         [this](const QString &, InfoConnectionsModel::MessageType type) {
                             m_told += type == InfoConnectionsModel::INFO ? 1 : 0;
                         });
    }
    void press() override { invoke(&m_fixture->model, "sendBackups"); }
    // Either sign counts: the send signal or an INFO message. A refused row needs the sum to be 0,
    // so a backup told as done fails it too.
    int successes() const override { return m_sent + m_told; }

private:
    int m_told = 0;
};

/** Submission "exec-7f3a" of notice "K" received, opened on the execution screen and ready to send. */
class SubmissionAnswersScene : public ExecutionSendingScene
{
public:
    SubmissionAnswersScene()
    {
        const QString submission = receiveNoticeSubmission(*m_fixture);
        step(submission == QLatin1String("exec-7f3a"));
        // The submission is known by its text id, while the state manager and the sender take a
        // local number; loading the notice needs both.
        const int executionId = m_fixture->storage()->localExecutionId(submission, -1);
        m_fixture->stateManager.addTask(executionId, 0);
        m_fixture->model.loadNoticeDataAndBuildChains(executionId, submission, QStringLiteral("my"),
                                                      QStringLiteral("K"));
        step(m_fixture->model.rowCount() > 0);
        step(m_fixture->sender.updateExecutionState(executionId, true));
    }
};

// The id is pasted in as raw JSON, so the caller chooses its type: 900 gives a number, "\"900\""
// gives a text.
QByteArray uploadWithId(const QByteArray &id)
{
    return R"({"id":)" + id + R"(,"url":"https://files.example/900","size":12})";
}

QByteArray confirming(const QByteArray &flag)
{
    return R"({"success":)" + flag + "}";
}

/** A road of a file's upload, refused as the photo's is. */
ReplyRoad uploadRoad(const QString &operation, const QString &path,
                     const std::function<std::unique_ptr<ReplyRoadScene>()> &scene, const QString &variant = {})
{
    // The id must be a positive JSON number and the address a text that is not blank: id 900 with
    // the address " " is expected to fail just like id 900 with no address.
    return {operation,
            QStringLiteral("POST"),
            path,
            uploadWithId("900"),
            uploadWithId("\"900\""),
            uploadWithId("0"),
            uploadWithId("-1"),
            // The id's text and the address's text share their end.
            QStringLiteral("загруженного файла"),
            scene,
            {{"another record", R"({"execution_id":5,"name":"task 5"})"},
             {"without an address", R"({"id":900,"size":12})"},
             {"an empty address", R"({"id":900,"url":" ","size":12})"},
             {"an address of the wrong type", R"({"id":900,"url":900,"size":12})"}},
            variant};
}

/** A road of answers the server confirms only with a JSON true under "success". */
ReplyRoad confirmationRoad(const QString &operation, const QString &path, const QString &failure,
                           const std::function<std::unique_ptr<ReplyRoadScene>()> &scene)
{
    // The three identity rows put the text "true", 0 and -1 under "success". Together with 1, null
    // and a nested true, they check that a value merely resembling true is not accepted.
    return {operation,
            QStringLiteral("POST"),
            path,
            confirming("true"),
            confirming("\"true\""),
            confirming("0"),
            confirming("-1"),
            failure,
            scene,
            {{"success false", confirming("false")},
             {"success 1", confirming("1")},
             {"success null", confirming("null")},
             {"another record", R"({"id":5,"status":"executed"})"},
             {"success inside another member", R"({"data":{"success":true}})"}}};
}

} // namespace

QList<ReplyRoad> sendingReplyRoads()
{
    const QString executionPath = QStringLiteral("/api/v1/executions/5/");
    // Shared by the roads of plain and of submission answers. The row looks for this text inside
    // the shown error, so it may be just a part of it.
    const QString answersFailure = QStringLiteral("Сервер не подтвердил приём ответов");
    return {
        uploadRoad(QStringLiteral("sendAudio"), executionPath + QStringLiteral("audios"),
                   made<FileUploadScene>(ComponentType::Audio)),
        uploadRoad(QStringLiteral("sendVideo"), executionPath + QStringLiteral("videos/"),
                   made<FileUploadScene>(ComponentType::Video)),
        uploadRoad(QStringLiteral("sendDocument"), executionPath + QStringLiteral("document_file"),
                   made<FileUploadScene>(ComponentType::Document)),
        uploadRoad(QStringLiteral("sendAttachment"), QStringLiteral("/api/v1/actor/document_files"),
                   made<StepDocumentScene>(), QStringLiteral("a document of an activity's step")),
        confirmationRoad(QStringLiteral("sendAnswers"), executionPath + QStringLiteral("answers"), answersFailure,
                         made<AnswersScene>()),
        confirmationRoad(QStringLiteral("sendBackups"), executionPath + QStringLiteral("backups"),
                         QStringLiteral("Сервер не подтвердил приём бэкапа"), made<BackupScene>()),
        confirmationRoad(QStringLiteral("sendSubmissionAnswers"),
                         QStringLiteral("/api/v3/notices/K/submissions/exec-7f3a/answers"), answersFailure,
                         made<SubmissionAnswersScene>()),
    };
}
