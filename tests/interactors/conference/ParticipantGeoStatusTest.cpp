/*
 * Feeds hand-built JSON messages to an inspector's conference session and checks which geo signals
 * it emits, and in what order. The builders at the top compose a participant with a device and a
 * position, and the recorder struct turns the signals it hears into short texts that a test
 * compares as one list. The set-up order matters: the environment, then the session with its task
 * hooks, then the recorder, and the dispatch last, since a signal emitted before the recorder is
 * connected is lost.
 */
#include "ConferenceFixture.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include <QJsonArray>

using namespace ConferenceFixture;

namespace {

constexpr double TaskLatitude = 55.75;
constexpr double TaskLongitude = 37.61;

QJsonObject healthyDevice()
{
    return QJsonObject{{"isJailBroken", false}, {"batteryState", "unknown"}, {"isLocationEnabled", true}};
}

// Coordinates go longitude first, as in GeoJSON, so the task's place is {37.61, 55.75}. The type
// argument sets the outer object's type only; the geometry stays a Point in every row. The fixed
// accuracy of 5 is what comes back as "accuracy 5".
QJsonObject location(const QJsonArray &coordinates, const QString &type = QStringLiteral("Feature"),
                     bool mocked = false)
{
    return QJsonObject{
        {"type", type},
        {"geometry", QJsonObject{{"type", "Point"}, {"coordinates", coordinates}}},
        {"properties", QJsonObject{{"accuracy", 5}, {"mocked", mocked}, {"speed", 1}, {"timestamp", 1797000000000.0}}}};
}

// A device value that is not an object, such as the null QJsonValue(), leaves the deviceInfo key
// out altogether. The id 42 is what the expected "position" texts and log lines end with.
QJsonObject controlPersonAt(const QJsonObject &place, const QJsonValue &device = healthyDevice(),
                            const QString &role = QStringLiteral("control_person"))
{
    QJsonObject participant{{"id", 42}, {"fio", "Смирнова Анна Олеговна"}, {"type", role}, {"location", place}};
    if (device.isObject())
        participant.insert(QStringLiteral("deviceInfo"), device);
    return participant;
}

QString participantInfo(const QJsonObject &participant)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"type", "participant-info"}, {"participant", participant}}).toJson());
}

// What the inspector's page is told, in order; the distance goes apart because it is only about known.
struct Verdict
{
    QStringList events;
    // -2 means that no distance signal came. It has to differ from -1, which the session does send
    // when there is no point to measure to.
    int distance = -2;

    // The lambdas hold the address of this very object, so a copy would keep the texts gathered so
    // far and receive no more.
    explicit Verdict(VKSInteractor *session)
    {
        // The flags print as digits, so a signal with only the last one set reads "red 0001".
        QObject::connect(session, &VKSInteractor::displayRedGeoStatus, [this](bool a, bool b, bool c, bool d) {
            events << QStringLiteral("red %1%2%3%4").arg(a).arg(b).arg(c).arg(d);
        });
        QObject::connect(session, &VKSInteractor::displayYellowGeoStatus,
                         [this](bool valid) { events << QStringLiteral("yellow %1").arg(valid); });
        QObject::connect(session, &VKSInteractor::displayGreenGeoStatus, [this] { events << QStringLiteral("green"); });
        QObject::connect(session, &VKSInteractor::hideGeoStatus, [this] { events << QStringLiteral("hide"); });
        QObject::connect(session, &VKSInteractor::displayDistanceToObject, [this](int metres) {
            distance = metres;
            events << QStringLiteral("distance");
        });
        QObject::connect(session, &VKSInteractor::displayAccuracyRadius,
                         [this](float accuracy) { events << QStringLiteral("accuracy %1").arg(accuracy); });
        // Numbers are written with arg's default six significant digits, so 55.75 + 0.018 reads
        // 55.768 without rounding noise.
        QObject::connect(session, &VKSInteractor::updateGeoLocation, [this](const LocationData &place) {
            events << QStringLiteral("position %1 %2 %3").arg(place.latitude).arg(place.longitude).arg(place.trackId);
        });
    }
};

// With known false the coordinate hook stays unset, which is how a test describes a session
// without a target.
VksTaskProgressHooks taskAt(bool known)
{
    VksTaskProgressHooks hooks;
    if (known) {
        hooks.getCurrentTaskCoordinates = [](double &latitude, double &longitude) {
            latitude = TaskLatitude;
            longitude = TaskLongitude;
            return true;
        };
    }
    return hooks;
}

} // namespace

class ParticipantGeoStatusTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other tests and skips them if it fails, so no session is
    // built without the private bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Each row gives the exact event list. A distance of -2 expects no distance signal, and an
    // empty log line means that the log is not checked.
    void judgesTheControlPersonsDeviceAndPosition_data()
    {
        QTest::addColumn<QJsonObject>("participant");
        QTest::addColumn<bool>("taskKnown");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("distance");
        QTest::addColumn<QString>("logLine");

        const QJsonObject atTask = location({TaskLongitude, TaskLatitude});
        const QString there = QStringLiteral("position 55.75 37.61 42");
        // The position is good, yet no "position" event is expected: a bad device ends the
        // judgement before the place is reported.
        QTest::newRow("no device info") << controlPersonAt(atTask, QJsonValue()) << true
                                        << QStringList{"red 1000"} << -2 << QString();
        QTest::newRow("jailbroken and charging")
            << controlPersonAt(atTask, QJsonObject{{"isJailBroken", true}, {"batteryState", "charging"},
                                                   {"isLocationEnabled", true}})
            << true << QStringList{"red 1111"} << -2 << QString();
        // The coordinates are those of the task, so the wrong outer type alone causes the yellow
        // verdict and the log line.
        QTest::newRow("a location of type Point")
            << controlPersonAt(location({TaskLongitude, TaskLatitude}, QStringLiteral("Point"))) << true
            << QStringList{"yellow 0"} << -2
            << QStringLiteral("ВКС | Тип локации отсутствует или не 'Feature'. Тип: Point (id: 42)");
        // One zero coordinate is enough: the latitude is 55.7, but the position still counts as a
        // zero one.
        QTest::newRow("a zero longitude") << controlPersonAt(location({0, 55.7})) << true << QStringList{"yellow 0"}
                                          << -2 << QStringLiteral("ВКС | Получена нулевая локация (id: 42)");
        // Same coordinates as in the row before, but the mocked mark takes precedence over the
        // zero check, so red comes instead of yellow.
        QTest::newRow("a mocked zero position") << controlPersonAt(location({0, 55.7}, QStringLiteral("Feature"), true))
                                                << true << QStringList{"red 0001"} << -2 << QString();
        // A degree of latitude is about 111 km, so 0.018 of it is about 2000 m. Distance and
        // accuracy are told before the colour.
        QTest::newRow("two kilometres away")
            << controlPersonAt(location({TaskLongitude, TaskLatitude + 0.018})) << true
            << QStringList{"position 55.768 37.61 42", "distance", "accuracy 5", "yellow 1"} << 2000 << QString();
        QTest::newRow("at the task") << controlPersonAt(atTask) << true
                                     << QStringList{there, "distance", "accuracy 5", "green"} << 0 << QString();
        // The position is still passed on, but the mocked mark stops the distance and accuracy
        // that the row above expects.
        QTest::newRow("mocked at the task") << controlPersonAt(location({TaskLongitude, TaskLatitude}, "Feature", true))
                                            << true << QStringList{there, "red 0001"} << -2 << QString();
        // Without a target the place is reported and no colour follows.
        QTest::newRow("no target to measure against") << controlPersonAt(atTask) << false << QStringList{there} << -2
                                                      << QString();
        QTest::newRow("an inspector") << controlPersonAt(atTask, healthyDevice(), QStringLiteral("inspector")) << true
                                      << QStringList() << -2 << QString();
    }

    void judgesTheControlPersonsDeviceAndPosition()
    {
        QFETCH(QJsonObject, participant);
        QFETCH(bool, taskKnown);
        QFETCH(QStringList, events);
        QFETCH(int, distance);
        QFETCH(QString, logLine);
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector(), taskAt(taskKnown));
        Verdict verdict(inspector.session.get());
        MessageCatcher log;

        inspector.session->parser()->dispatch(participantInfo(participant).toStdString());

        // Comparing the whole list also fails on an extra signal or a changed order, not just on a
        // missing one.
        QCOMPARE(verdict.events, events);
        // The five metre tolerance leaves room for the earth model behind the distance; the -2
        // case is compared exactly.
        if (distance >= 0)
            QVERIFY2(qAbs(verdict.distance - distance) <= 5, qPrintable(QString::number(verdict.distance)));
        else
            QCOMPARE(verdict.distance, -2);
        if (!logLine.isEmpty())
            QVERIFY2(log.contains(logLine), qPrintable(logLine));
    }

    void aControlObjectWithoutAPointResetsTheDisplay()
    {
        Environment environment;
        Side inspector(environment, ConferenceFixture::inspector(), taskAt(true));
        Verdict verdict(inspector.session.get());

        // The task hook does supply coordinates here, so the reset comes from the object's empty
        // coordinate list.
        inspector.session->parser()->dispatch(
            R"({"type":"change-execution","action":{"execution_uuid":"u-1","object":{"guid":"g-1","geometry":{"coordinates":[]}}}})");

        QCOMPARE(verdict.events, (QStringList{"distance", "hide", "accuracy 0"}));
        // The -1 came with the signal; an untouched recorder would still hold -2.
        QCOMPARE(verdict.distance, -1);
    }
};

// The .moc include after this line is needed because a Q_OBJECT class defined in a .cpp file has
// its meta-object code generated there.
TELVARION_TEST(ParticipantGeoStatusTest)
#include "ParticipantGeoStatusTest.moc"
