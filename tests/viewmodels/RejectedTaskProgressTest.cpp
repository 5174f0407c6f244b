#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "RequireWritten.h"
#include "SignedInInspector.h"
#include "TaskCardFixture.h"
#include "../interactors/TaskProgressFixture.h"
#include "TestRegistry.h"
#include "../storage/DatabaseFixture.h"

#include "engine/answers/geo/PolygonAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "interactors/signing/DocumentsEDSignatureInteractor.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/database/UnsentWorkGate.h"
#include "storage/repositories/ProfileRepository.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString POST = QStringLiteral("POST");
const QString PUT = QStringLiteral("PUT");
const QString cancelPath = QStringLiteral("/api/v1/actor/executions/5/cancel");
const QString answersPath = QStringLiteral("/api/v1/executions/5/answers");
const QString imagesPath = QStringLiteral("/api/v1/executions/5/images");
const QString audiosPath = QStringLiteral("/api/v1/executions/5/audios");
const QString documentPath = QStringLiteral("/api/v1/executions/5/document_file");
const QString signRequestsPath = QStringLiteral("/api/v1/actor/sign_requests");

/** What hangs on execution 5 besides its two texts. */
enum Dependent
{
    TextsOnly = 0,
    Photo = 1 << 0,
    Document = 1 << 1,
    Recording = 1 << 2,
    SignedInProcess = 1 << 3,
    SignedCompleted = 1 << 4,
    TrackPoints = 1 << 5,
    PolygonPoints = 1 << 6,
    Everything = Photo | Document | Recording | SignedCompleted | TrackPoints | PolygonPoints,
};

/**
 * Task 5 on its card, with the signing use case of the signed-in inspector: question 101 holds the texts 11
 * and 14, the document 41 (signed), a written track 13, a photo 43, a recording 44 and a polygon 45.
 */
struct RejectionScene : TaskCardFixture
{
    ProfileRepository profiles{&facade->database};
    DocumentsEDSignatureInteractor signing{client.repository.get(), storage(), settings(), &profiles};

    RejectionScene() { signInInspector(settings()); }

    static ComponentIdItem key(int componentId) { return ComponentIdItem(componentId, 1, 0, 101, 5); }

    static ReserveData content()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = twoChains(5);
        reserve.components << component(41, ComponentType::Document, 1, 101, 3)
                           << component(13, ComponentType::WriteTrack, 1, 101, 4)
                           << component(14, ComponentType::InputString, 1, 101, 5)
                           << component(43, ComponentType::Photo, 1, 101, 6)
                           << component(44, ComponentType::Audio, 1, 101, 7)
                           << component(45, ComponentType::Polygon, 1, 101, 8);
        reserve.componentParams << signatureRequired(41);
        return reserve;
    }

    /** The task stored as the inspector's own, which may be given back, and opened as its screen opens it. */
    void open()
    {
        REQUIRE_WRITTEN(storage()->saveReserveData(content()));
        TaskItem task = storedTask(5);
        task.canCancel = true;
        REQUIRE_WRITTEN(tasks->saveTask(task));
        taskStates.addTask(5, 0);
        progressModel.loadDataAndBuildChains(5, QStringLiteral("my"));
    }

    /** Stores the text and builds the chains again, as a component's save does. */
    void answerText(int componentId, const QString &text)
    {
        REQUIRE_WRITTEN(progress.saveAnswer(key(componentId),
                                            QSharedPointer<Answer>(new StringAnswer(text, ValidationItem()))));
        REQUIRE_WRITTEN(progress.rebuildAnsweredChains());
    }

    /** The server takes the execution's photos, recordings and documents (the document as 901). */
    void takeUploads()
    {
        server().setReply(POST, imagesPath, 200, R"({"id":555,"url":"https:\/\/files.example/555.jpg"})");
        server().setReply(POST, audiosPath, 200, R"({"id":556,"url":"https:\/\/files.example/556.m4a"})");
        server().setReply(POST, documentPath, 200, R"({"id":901,"url":"https:\/\/files.example/901.pdf","size":12})");
    }

    QString attach(int componentId, ComponentType::Kind kind, const QString &name)
    {
        return attachMediaFile(*this, key(componentId), ComponentType(kind), name);
    }

    /** The document 41 signed as its page signs it: its file goes up as 901, request 91 names it. */
    bool sign(bool completed)
    {
        takeUploads();
        server().setReply(POST, signRequestsPath, 201, R"({"id":91,"status":"in_process"})");
        const ComponentIdItem document = key(41);
        bool ended = false;
        bool failed = false;
        const auto fail = [&](const QString &message) {
            qWarning() << "The signing failed:" << message;
            failed = true;
        };
        const bool started = signing.signComponentDocuments(
            document, {}, QString(),
            [this](const std::function<void()> &onDone, const std::function<void(const QString &)> &onError) {
                progressInteractor.uploadAttachments(5, QString(), [] {}, onDone, onError);
            },
            [this, document] { return signing.heldDocumentIds(document); }, [&ended] { ended = true; }, fail, fail);
        if (!started || !QTest::qWaitFor([&] { return ended || failed; }, EventWait::limitMs) || failed)
            return false;
        if (!completed)
            return signing.getComponentSignRequest(document).id == 91;
        server().setReply(QStringLiteral("GET"), signRequestsPath + "/91", 200,
                          R"({"id":91,"status":"completed","document_file_ids":[901]})");
        bool read = false;
        signing.getSignRequestState(signing.getComponentSignRequest(document), [&read] { read = true; }, fail);
        return QTest::qWaitFor([&] { return read || failed; }, EventWait::limitMs) && read
            && signing.getComponentSignRequest(document).status == SignRequestItem::Completed;
    }

    /** The Send: the files go up, then the answers; true once the server took them. */
    bool send()
    {
        takeUploads();
        server().setReply(POST, answersPath, 200, R"({"success":true})");
        bool uploaded = false;
        bool sent = false;
        bool failed = false;
        const auto fail = [&failed](const QString &message) {
            qWarning() << "The Send failed:" << message;
            failed = true;
        };
        progressInteractor.uploadAttachments(5, QString(), nullptr, [&uploaded] { uploaded = true; }, fail);
        if (!QTest::qWaitFor([&] { return uploaded || failed; }, EventWait::limitMs) || failed)
            return false;
        progressInteractor.sendAnswers(5, [&sent](bool) { sent = true; }, fail);
        return QTest::qWaitFor([&] { return sent || failed; }, EventWait::limitMs) && sent;
    }

    /** The cancel page's button with reason 3; true once the page was told the task went. */
    bool reject()
    {
        if (!showCardWithReasons(5))
            return false;
        server().setReply(PUT, cancelPath, 200, R"({"actor_id":7})");
        server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/filters"), 200,
                          R"({"filters":[],"global_filters":[]})");
        server().setReply(POST, QStringLiteral("/api/v1/actor/executions"), 200,
                          R"({"executions_available":[],"executions_assigned":[]})");
        QSignalSpy cancelled(&taskModel, &TaskModel::taskCancelledSuccessfully);
        MetaCall::invoke(&taskModel, "onCancelTaskButtonClicked", {QStringLiteral("Заболел"), 0});
        const bool told = cancelled.count() > 0 || cancelled.wait(EventWait::limitMs);
        if (!QTest::qWaitFor([this] { return busyBalanced(); }, EventWait::limitMs))
            qWarning() << "The busy indicator stays shown";
        return told;
    }

    /** The requests that carry the execution's work to the server: its files, signings and answers. */
    int workRequests() const
    {
        int count = 0;
        for (const QString &path : {answersPath, imagesPath, audiosPath, documentPath, signRequestsPath})
            count += requests(POST, path).size();
        return count;
    }
};

int count(const QString &select)
{
    return DatabaseFixture::column(select).value(0).toInt();
}

/**
 * Tables that hold what the inspector wrote into execution 5, by the rows each holds: every table naming an
 * answer (a chain position) or a file of the execution, and the documents sign requests named.
 */
QMap<QString, int> writtenRows()
{
    QMap<QString, int> rows;
    for (const QString &name : DatabaseFixture::tableNames()) {
        const QString table = name.toLower();
        const QStringList columns = DatabaseFixture::columnNames(name);
        // The chain and question rows are the check list's frame, and the quick inputs the appeal's typing
        // history: neither is an answer.
        if (table == QLatin1String("answeredchaindata") || table == QLatin1String("answeredquestiondata")
            || table == QLatin1String("quickinputcomponentdata") || !columns.contains(QStringLiteral("executionId"), Qt::CaseInsensitive))
            continue;
        if (columns.contains(QStringLiteral("answeredPosition"), Qt::CaseInsensitive) || table == QLatin1String("fileattachmentdata"))
            rows.insert(table, count(QStringLiteral("SELECT count(*) FROM %1 WHERE executionId = 5").arg(table)));
    }
    rows.insert(QStringLiteral("signrequestdocuments"), count(QStringLiteral("SELECT count(*) FROM signrequestdocuments")));
    return rows;
}

} // namespace

/**
 * A task given back from its card after its work was sent: the server accepted the cancellation, so the
 * execution's answers and everything that hangs on them leave the phone, in storage and on disk, and nothing
 * of it goes to the server again. Work written after the Send keeps the task and everything of it.
 */
class RejectedTaskProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aGivenBackTaskLeavesNothingOfItsWork_data()
    {
        QTest::addColumn<int>("dependents");
        QTest::addColumn<bool>("writtenAfterTheSend");

        QTest::newRow("texts only") << int(TextsOnly) << false;
        QTest::newRow("a photo") << int(Photo) << false;
        QTest::newRow("a document") << int(Document) << false;
        QTest::newRow("a recording") << int(Recording) << false;
        QTest::newRow("a sign request in process") << int(SignedInProcess) << false;
        QTest::newRow("a sign request completed") << int(SignedCompleted) << false;
        QTest::newRow("track points") << int(TrackPoints) << false;
        QTest::newRow("polygon points") << int(PolygonPoints) << false;
        QTest::newRow("everything") << int(Everything) << false;
        // The gate keeps what the server has not taken: the task is not given back and nothing goes.
        QTest::newRow("everything, a text written after the Send") << int(Everything) << true;
    }

    void aGivenBackTaskLeavesNothingOfItsWork()
    {
        QFETCH(int, dependents);
        QFETCH(bool, writtenAfterTheSend);
        RejectionScene scene;
        scene.open();
        scene.answerText(11, QStringLiteral("Нарушений нет"));
        scene.answerText(14, QStringLiteral("Объект закрыт"));
        QStringList files;
        if (dependents & Photo)
            files << scene.attach(43, ComponentType::Photo, QStringLiteral("photo.jpg"));
        if (dependents & Recording)
            files << scene.attach(44, ComponentType::Audio, QStringLiteral("talk.m4a"));
        if (dependents & (Document | SignedInProcess | SignedCompleted))
            files << scene.attach(41, ComponentType::Document, QStringLiteral("act.pdf"));
        QVERIFY(!files.contains(QString()));
        if (dependents & TrackPoints)
            REQUIRE_WRITTEN(scene.storage()->saveAnsweredTrackPoints(RejectionScene::key(13),
                                                                     {{55.7, 37.6, 5}, {55.71, 37.61, 6}}, 1));
        if (dependents & PolygonPoints) {
            const ComponentIdItem polygon = RejectionScene::key(45);
            REQUIRE_WRITTEN(scene.storage()->saveAnswer(
                polygon, QSharedPointer<Answer>(new PolygonAnswer({AnsweredGeoPointItem(0, polygon, 55.7, 37.6, 0, 1, 2),
                                                                   AnsweredGeoPointItem(0, polygon, 55.8, 37.7, 1, 3, 4),
                                                                   AnsweredGeoPointItem(0, polygon, 55.9, 37.5, 2, 5, 6)}))));
        }
        if (dependents & (SignedInProcess | SignedCompleted))
            QVERIFY(scene.sign(dependents & SignedCompleted));
        QVERIFY(scene.send());
        // What the gate lets a rejection drop: work the server holds, nothing written since.
        QVERIFY(UnsentWorkGate::mayClose(5));
        if (writtenAfterTheSend)
            scene.answerText(11, QStringLiteral("Нарушение выявлено"));

        const QMap<QString, int> before = writtenRows();
        QVERIFY2(before.value(QStringLiteral("answeredcomponentdata")) > 0, "nothing was answered");
        if (dependents & (SignedInProcess | SignedCompleted))
            QCOMPARE(before.value(QStringLiteral("signrequestdocuments")), 1);
        if (dependents & TrackPoints)
            QCOMPARE(before.value(QStringLiteral("answeredtrackpointdata")), 2);
        if (dependents & PolygonPoints)
            QCOMPARE(before.value(QStringLiteral("answeredgeopointdata")), 3);
        QCOMPARE(before.value(QStringLiteral("fileattachmentdata")), files.size());
        const int workSent = scene.workRequests();
        scene.events.clear();

        const bool given = scene.reject();

        QCOMPARE(given, !writtenAfterTheSend);
        if (writtenAfterTheSend) {
            // Told why, and everything as it was.
            QCOMPARE(scene.messages(), QStringList{QStringLiteral("ERROR: ") + UnsentWorkGate::rejectionWithUnsentText(
                                                       UnsentExecutions::waitingOf(5))});
            QCOMPARE(scene.requests(PUT, cancelPath).size(), 0);
            QCOMPARE(writtenRows(), before);
            for (const QString &file : qAsConst(files))
                QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            QCOMPARE(scene.tasks->getTasksByExecutionId(5).size(), 1);
            return;
        }
        QCOMPARE(scene.messages(), QStringList());
        const QList<TestHttpServer::Request> cancels = scene.requests(PUT, cancelPath);
        QCOMPARE(cancels.size(), 1);
        QCOMPARE(RejectionScene::bodyOf(cancels.first()),
                 QJsonDocument::fromJson(R"({"comment":"Заболел","rejection_reason_id":3})").object());
        // Storage: no row of what was written, in any table that holds it.
        const QMap<QString, int> after = writtenRows();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QVERIFY2(it.value() == 0, qPrintable(QStringLiteral("%1 keeps %2 rows").arg(it.key()).arg(it.value())));
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM signrequests")), 0);
        QVERIFY(scene.storage()->getExecutionAnswers(5).components.isEmpty());
        QVERIFY(scene.tasks->getTasksByExecutionId(5).isEmpty());
        // Disk: the files and their folder are gone.
        for (const QString &file : qAsConst(files))
            QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
        QVERIFY(!QDir(scene.dataFolder.filePath(QStringLiteral("media/5"))).exists());
        // Nothing waits to be sent, and nothing of the work went to the server again.
        QCOMPARE(int(UnsentExecutions::waitingOf(5).waiting), int(UnsentExecutions::Waiting::Nothing));
        QCOMPARE(scene.workRequests(), workSent);
    }
};

TELVARION_TEST(RejectedTaskProgressTest)
#include "RejectedTaskProgressTest.moc"
