#include "ExecutionScreenSteps.h"
#include "RequireWritten.h"
#include "../storage/ExecutionFixture.h"
#include "RootFixture.h"
#include "TestPositionSource.h"
#include "TestRegistry.h"

#include "common/pages/InfoConnectionsModel.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/components/BaseComponentViewModel.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int trackedId = 8601;
constexpr int otherId = 8602;
const ComponentIdItem trackKey(13, 1, 0, 101, trackedId);

/** The points of the route's answer in an answers body: none when the body holds no such answer. */
int sentPoints(const QByteArray &body)
{
    return ExecutionScreenSteps::answerIn(body, trackKey.componentId)
        .toObject()
        .value(QStringLiteral("location"))
        .toArray()
        .size();
}

} // namespace

using namespace ExecutionScreenSteps;

/**
 * A route the inspector started recording goes on at the next start of the program, before any task is opened (or
 * while another one is): every fix is stored as a point of the route and goes with the task's send, and nothing
 * tells the inspector an answer was not stored.
 */
class ResumedTrackTest : public QObject
{
    Q_OBJECT

private slots:
    void aRouteResumedAtAStartStoresEveryFixWithoutWords_data()
    {
        QTest::addColumn<bool>("otherOpen");
        QTest::newRow("no task open") << false;
        QTest::newRow("another task open") << true;
    }

    void aRouteResumedAtAStartStoresEveryFixWithoutWords()
    {
        QFETCH(bool, otherOpen);
        const QString answersPath = QStringLiteral("/api/v1/executions/%1/answers").arg(trackedId);
        RootFixture fixture;
        ReserveData content = ExecutionFixture::twoChains(trackedId);
        content.components << ExecutionFixture::component(13, ComponentType::WriteTrack, 1, 101, 3, trackedId);
        REQUIRE_WRITTEN(fixture.root->localStorage()->saveReserveData(content));
        REQUIRE_WRITTEN(fixture.root->localStorage()->saveReserveData(ExecutionFixture::twoChains(otherId)));
        fixture.saveOwnTasks({trackedId, otherId});
        fixture.storeSignedInInspector();
        fixture.server.setReply(QStringLiteral("POST"), answersPath, 200, R"({"success":true})");

        // The route is started on its question; the run is then ended by the system, recording.
        openFirstQuestion(fixture.root->models(), trackedId);
        BaseComponentViewModel *started = fieldOf(fixture.root->models()->componentsViewModel(), 13);
        QVERIFY(started);
        QVERIFY(QMetaObject::invokeMethod(started, "onReplyTrack"));
        QVERIFY(started->property("isTrackRecording").toBool());
        QPointer<TestPositionSource> source;
        fixture.root.reset();
        fixture.root = std::make_unique<CompositionRoot>(VksApiFactory(), [&source](QObject *parent) {
            source = new TestPositionSource(parent);
            return source.data();
        });
        QVERIFY(fixture.root->settingsStore()->recordingTracks().contains(trackKey));
        Models *models = fixture.root->models();
        QStringList told;
        QObject::connect(models->infoConnectionsModel(), &InfoConnectionsModel::showMessage,
                         [&told](const QString &text, InfoConnectionsModel::MessageType) { told << text; });
        if (otherOpen)
            openFirstQuestion(models, otherId);
        fixture.root->geoManager()->startGps();
        QVERIFY(source);

        LocalStorage *storage = fixture.root->localStorage();
        const QList<QPair<double, double>> places = {{55.70, 37.50}, {55.71, 37.51}, {55.72, 37.52}, {55.73, 37.53}};
        for (int i = 0; i < 3; ++i) {
            source->deliver(TestPositionSource::fix(places.at(i).first, places.at(i).second));
            TRY_COMPARE(storage->getAnsweredTrackPoints(trackKey).size(), i + 1);
        }
        // No word blames the disk, nor any other cause: every fix is stored.
        QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1String(" | "))));
        QVERIFY(UnsentExecutions::waitingOf(otherId).waiting == UnsentExecutions::Waiting::Nothing);

        // The route's task opened: its next fix is stored with the others, and its Send sends all four.
        openFirstQuestion(models, trackedId);
        QVERIFY(fieldOf(models->componentsViewModel(), 13));
        source->deliver(TestPositionSource::fix(places.at(3).first, places.at(3).second));
        TRY_COMPARE(storage->getAnsweredTrackPoints(trackKey).size(), 4);
        QCOMPARE(fieldOf(models->componentsViewModel(), 13)->property("pointsCount").toInt(), 4);
        QSignalSpy sent(models->taskProgressViewModel(), &TaskProgressViewModel::sendAnswersIsSuccess);
        models->taskProgressViewModel()->sendAnswers();
        TRY_COMPARE(sent.count(), 1);
        QCOMPARE(fixture.requestCount(QStringLiteral("POST"), answersPath), 1);
        const QByteArray body = fixture.server.requests(QStringLiteral("POST"), answersPath).value(0).body;
        QVERIFY2(sentPoints(body) == 4, body.constData());
        QVERIFY2(told.filter(QStringLiteral("не сохранён")).isEmpty(), qPrintable(told.join(QLatin1String(" | "))));
    }
};

TELVARION_TEST(ResumedTrackTest)
#include "ResumedTrackTest.moc"
