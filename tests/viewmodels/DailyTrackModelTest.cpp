#include "AccountFixture.h"
#include "DailyTrackBodies.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "FakeNotificationService.h"
#include "FolderTree.h"
#include "MetaCall.h"
#include "SmallDisk.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include "storage/database/MigrationManager.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using MetaCall::invoke;

namespace {

const QString recording = QStringLiteral("Ведется запись трека дня");
const QString noGps = QStringLiteral("Нет данных от GPS");

/** The calls whose summary or body is the text. */
QList<NotifyCall> callsWith(const QList<NotifyCall> &calls, QString NotifyCall::*field, const QString &text)
{
    QList<NotifyCall> found;
    for (const NotifyCall &call : calls) {
        if (call.*field == text)
            found << call;
    }
    return found;
}

QList<NotifyCall> withSummary(const QList<NotifyCall> &calls, const QString &summary)
{
    return callsWith(calls, &NotifyCall::summary, summary);
}

QList<NotifyCall> withBody(const QList<NotifyCall> &calls, const QString &body)
{
    return callsWith(calls, &NotifyCall::body, body);
}

/**
 * A folder that refuses every write while this lives, as a settings file does on a phone whose storage was
 * remounted read-only or has filled up: bound over itself read-only, or over a small disk filled to the last byte
 * that holds a copy of its files.
 */
class RefusingFolder
{
public:
    RefusingFolder(const QString &path, bool full) : m_path(path)
    {
        QString source = path;
        if (full) {
            m_disk = std::make_unique<SmallDisk>();
            if (!m_disk->isMounted())
                return;
            QDirIterator files(path, QDir::Files | QDir::Hidden);
            while (files.hasNext()) {
                files.next();
                if (!QFile::copy(files.filePath(), QDir(m_disk->path()).filePath(files.fileName())))
                    return;
            }
            source = m_disk->path();
        }
        m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), source, path}) == 0;
        if (!m_mounted)
            return;
        m_refusing = full ? m_disk->fill()
                          : QProcess::execute(QStringLiteral("mount"),
                                              {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), path})
                                == 0;
    }
    ~RefusingFolder()
    {
        if (m_mounted && QProcess::execute(QStringLiteral("umount"), {m_path}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    }
    RefusingFolder(const RefusingFolder &) = delete;
    RefusingFolder &operator=(const RefusingFolder &) = delete;

    bool isRefusing() const { return m_refusing; }

private:
    QString m_path;
    std::unique_ptr<SmallDisk> m_disk;
    bool m_mounted = false;
    bool m_refusing = false;
};

QList<qint64> timesOf(const QList<LocationData> &points)
{
    QList<qint64> times;
    for (const LocationData &point : points)
        times << point.time;
    return times;
}


} // namespace

class DailyTrackModelTest : public AccountTestCase
{
    Q_OBJECT

private:

    DailyTrackModel *model() { return f->dailyTrackModel.get(); }
    bool isEnabled() { return invoke(model(), "isDailyTrackEnabled").toBool(); }
    void fix(double latitude, double longitude) { f->source->deliver(TestPositionSource::fix(latitude, longitude)); }
    QString userSettingsFile() const { return f->settings()->userFilePath(); }

    QString userSettingsFolder() const { return QFileInfo(userSettingsFile()).absolutePath(); }
    /** The installation's file beside the user's: each start has its own (it names this run's server). */
    bool isDeploymentFile(const QString &path) const
    {
        return QFileInfo(path).absoluteFilePath() == QFileInfo(f->settings()->deploymentFilePath()).absoluteFilePath();
    }

    /**
     * What a kill leaves for the next start: the data folder and the user's settings folder as they lie, the
     * sign-in values' file with the settings file.
     */
    bool keepLeftovers(const QString &into) const
    {
        if (!copyFolderTree(m_environment->data.dataPath(), QDir(into).filePath(QStringLiteral("data"))))
            return false;
        const QDir settings(QDir(into).filePath(QStringLiteral("settings")));
        if (!settings.mkpath(QStringLiteral(".")))
            return false;
        QDirIterator files(userSettingsFolder(), QDir::Files | QDir::Hidden);
        while (files.hasNext()) {
            const QString file = files.next();
            if (!isDeploymentFile(file) && !QFile::copy(file, settings.filePath(files.fileName())))
                return false;
        }
        return QFileInfo::exists(settings.filePath(QFileInfo(userSettingsFile()).fileName()));
    }

    /** The leftovers in place of what this run's start found; the database is opened on them. */
    bool putLeftoversBack(const QString &from) const
    {
        if (!QDir(m_environment->data.dataPath()).removeRecursively()
            || !copyFolderTree(QDir(from).filePath(QStringLiteral("data")), m_environment->data.dataPath()))
            return false;
        QDirIterator ours(userSettingsFolder(), QDir::Files | QDir::Hidden);
        while (ours.hasNext()) {
            const QString file = ours.next();
            if (!isDeploymentFile(file) && !QFile::remove(file))
                return false;
        }
        QDirIterator kept(QDir(from).filePath(QStringLiteral("settings")), QDir::Files | QDir::Hidden);
        while (kept.hasNext()) {
            kept.next();
            const QString target = QDir(userSettingsFolder()).filePath(kept.fileName());
            if (!QFile::copy(kept.filePath(), target))
                return false;
            // Read again whatever its size: the settings' cache goes by the time too.
            QFile file(target);
            if (!file.open(QIODevice::ReadWrite)
                || !file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime))
                return false;
        }
        DatabaseManager::openDatabase();
        return true;
    }

    /** The user's settings file as it lies on the disk names the key (read as text: a QSettings of this process
     * would see the writes it keeps pending). */
    bool userFileHolds(const QString &key) const
    {
        QFile file(userSettingsFile());
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(key.toUtf8());
    }

    void signInAgain(int id) { signInAs(id, "T1"); }

    /** The inspector signs in on the sign-in page and gets the token; another's sign-in sets the data in place aside. */
    void signInAs(int id, const QByteArray &token)
    {
        f->replySignIn(id, QStringLiteral("inspector"), token);
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("user%1@example.org").arg(id), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        TRY_VERIFY(!f->info.isBlockInput());
    }

    /** The uploads of the daily track the server received under the token. */
    QList<TestHttpServer::Request> trackUploadsUnder(const QByteArray &token) const
    {
        QList<TestHttpServer::Request> under;
        for (const TestHttpServer::Request &request : f->client.transport.server.requests(QStringLiteral("POST"), dailyTrackPath)) {
            if (request.header("access-token") == token)
                under << request;
        }
        return under;
    }

    static QList<double> latitudesOf(const QList<LocationData> &points)
    {
        QList<double> latitudes;
        for (const LocationData &point : points)
            latitudes << point.latitude;
        return latitudes;
    }

private slots:
    void gpsServiceProblemLeavesTheTrackOff()
    {
        f->build();
        f->positions->stopGps();
        invoke(model(), "enableDailyTrack", {true});
        QCOMPARE(f->shown, QStringList{"info: Обнаружены проблемы с сервисом GPS. Попробуйте подождать "
                                       "инициализации сервиса или перезапустите приложение"});
        QVERIFY(!isEnabled());
        QVERIFY(!model()->isCheckTimerActive());
    }

    void recordingStartsWithoutAnOriginPointAndEndsAtTheLastPlace()
    {
        FakeNotificationService service;
        QVERIFY(service.isServing());
        // Signed in with an account the track does not start for by itself: the switch starts it.
        f->storeSignIn(1, QStringLiteral("vis_inspector"));
        f->build();
        invoke(model(), "enableDailyTrack", {true});
        QCOMPARE(f->shown, QStringList{"info: Запись трека дня включена\nУбедитесь, что GPS датчик включен\n"
                                       "Если датчик отключен, запись трека дня невозможна"});
        QVERIFY(isEnabled());
        QVERIFY(model()->isCheckTimerActive());
        QVERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());

        QSignalSpy lastPoint(model(), &DailyTrackModel::lastTrackPointChanged);
        fix(55.5, 37.5);
        TRY_COMPARE(withBody(service.calls(), recording).size(), 1);
        QVERIFY(lastPoint.count() > 0);
        QVERIFY(invoke(model(), "pointsCount").toInt() > 0);
        QCOMPARE(invoke(model(), "latitude", {0}).toDouble(), 55.5);
        fix(55.6, 37.6);
        QTest::qWait(100);
        QCOMPARE(withBody(service.calls(), recording).size(), 1);
        const LocationData last = f->dailyTrackInteractor.getStoredPoints().last();
        QCOMPARE(invoke(model(), "lastLatitude").toDouble(), last.latitude);
        QCOMPARE(invoke(model(), "lastLongitude").toDouble(), last.longitude);
        const int count = invoke(model(), "pointsCount").toInt();
        QCOMPARE(invoke(model(), "latitude", {-1}).toDouble(), 0.0);
        QCOMPARE(invoke(model(), "latitude", {count}).toDouble(), 0.0);

        invoke(model(), "enableDailyTrack", {false});
        QCOMPARE(f->shown.last(), QStringLiteral("info: Запись трека дня выключена"));
        QVERIFY(!isEnabled());
        QVERIFY(!model()->isCheckTimerActive());
        // The finish mark goes on one more point at the last place.
        const QList<LocationData> stored = f->dailyTrackInteractor.getStoredPoints();
        QCOMPARE(stored.size(), count + 1);
        QCOMPARE(stored.last().latitude, last.latitude);
        QCOMPARE(stored.last().longitude, last.longitude);
        QCOMPARE(stored.last().speed, 0.0f);
        QVERIFY(f->settings()->isDailyTrackFinishPoint());
    }

    void silentSatellitesAreReportedUntilTheyAnswer()
    {
        FakeNotificationService service;
        QVERIFY(service.isServing());
        // Signed in with an account the track does not start for by itself: the switch starts it.
        f->storeSignIn(1, QStringLiteral("vis_inspector"));
        f->build();
        invoke(model(), "enableDailyTrack", {true});
        fix(55.5, 37.5);
        QTest::qWait(4 * AccountFixture::checkIntervalMs);
        QVERIFY(withSummary(service.calls(), noGps).isEmpty());

        f->clockMs += AccountFixture::checkIntervalMs + 1;
        TRY_VERIFY(withSummary(service.calls(), noGps).size() >= 2);
        const QList<NotifyCall> reminders = withSummary(service.calls(), noGps);
        const NotifyCall first = reminders.first();
        QCOMPARE(first.appName, QStringLiteral("Телварион"));
        QCOMPARE(first.body,
                 QStringLiteral("Проверьте включен ли датчик GPS. Если датчик отключен, запись трека дня невозможна"));
        QCOMPARE(first.hints.value("x-nemo-sub-text").toString(), QStringLiteral("Трек дня"));
        QCOMPARE(first.hints.value("x-nemo-preview-body").toString(), QStringLiteral("Проверьте включен ли датчик GPS"));
        QCOMPARE(first.hints.value("urgency").toInt(), 1);
        QCOMPARE(first.expireTimeout, 180000);
        QCOMPARE(first.actions, (QStringList{"default", "Open app"}));
        // Each reminder replaces the one before, and never the recording notification.
        QCOMPARE(first.replacesId, 0u);
        for (int i = 1; i < reminders.size(); ++i)
            QCOMPARE(reminders.at(i).replacesId, 101u);
        QVERIFY(withBody(service.calls(), recording).first().replacesId != 101u);
        QCOMPARE(withBody(service.calls(), recording).size(), 1);

        fix(55.6, 37.6);
        // A reminder the last check sent before the fix may still be on its way over the bus: it is counted.
        TRY_VERIFY(!NotificationActions::instance()->isAwaitingAnswers());
        const int count = withSummary(service.calls(), noGps).size();
        QTest::qWait(4 * AccountFixture::checkIntervalMs);
        QCOMPARE(withSummary(service.calls(), noGps).size(), count);
        QVERIFY(isEnabled());
    }

    // Switched off while offline, the track records no more positions; its last points go when the network
    // returns, once, under the sign-in that recorded them, and never while nobody is signed in.
    void aTrackSwitchedOffOfflineSendsItsLastPointsWhenTheNetworkReturns_data()
    {
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("the inspector still signed in") << false;
        QTest::newRow("the inspector signed out meanwhile") << true;
    }

    void aTrackSwitchedOffOfflineSendsItsLastPointsWhenTheNetworkReturns()
    {
        QFETCH(bool, signedOut);
        renew(true);
        FakeConnman &connman = *m_environment->connman;
        TestHttpServer &server = f->client.transport.server;
        const QString trackPath = QStringLiteral("/api/v1/daily_track");
        server.setReply(QStringLiteral("POST"), trackPath, 200, "{}");
        f->storeSignIn(1, QStringLiteral("inspector"));
        f->build();
        QVERIFY(isEnabled());
        QVERIFY(!f->networkState.isNetworkAvailable());

        fix(55.5, 37.5);
        fix(55.6, 37.6);
        TRY_COMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 2);
        invoke(model(), "enableDailyTrack", {false});
        QVERIFY(!isEnabled());
        QList<qint64> waiting;
        for (const LocationData &point : f->dailyTrackInteractor.getStoredPoints())
            waiting << point.time;
        QCOMPARE(waiting.size(), 3);
        if (signedOut)
            invoke(f->currentUser.get(), "logout");
        QTest::qWait(100);
        QCOMPARE(server.requests(QStringLiteral("POST"), trackPath).size(), 0);

        connman.setState(QStringLiteral("online"));
        TRY_VERIFY(f->networkState.isNetworkAvailable());
        if (signedOut) {
            QTest::qWait(200);
            QCOMPARE(server.requests(QStringLiteral("POST"), trackPath).size(), 0);
            QCOMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 3);
            return;
        }
        TRY_COMPARE(server.requests(QStringLiteral("POST"), trackPath).size(), 1);
        TRY_VERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());
        const TestHttpServer::Request sent = server.requests(QStringLiteral("POST"), trackPath).first();
        QCOMPARE(sent.header("access-token"), QByteArray("T0"));
        const QList<qint64> times = sentTrackTimes(sent);
        QCOMPARE(times, waiting);

        // The network going and coming once more finds nothing left to send.
        connman.setState(QStringLiteral("offline"));
        TRY_VERIFY(!f->networkState.isNetworkAvailable());
        connman.setState(QStringLiteral("online"));
        TRY_VERIFY(f->networkState.isNetworkAvailable());
        QTest::qWait(200);
        QCOMPARE(server.requests(QStringLiteral("POST"), trackPath).size(), 1);
    }

    /**
     * The settings file takes no write for a whole day (a read-only or a full storage) while the database takes
     * every point, and the program is killed: the track's owner went with its points, so the next start sends them
     * under that account, when the network returns or at its next sign-in, which the sign-out promises; none of
     * them is told as a point of no account.
     */
    void aDayWhoseSettingsRefuseEveryWriteGoesAtTheNextSignIn_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("settings read-only, the network returns") << false << false;
        QTest::newRow("settings read-only, a sign-out and the next sign-in") << false << true;
        QTest::newRow("settings storage full, the network returns") << true << false;
        QTest::newRow("settings storage full, a sign-out and the next sign-in") << true << true;
    }

    void aDayWhoseSettingsRefuseEveryWriteGoesAtTheNextSignIn()
    {
        QFETCH(bool, full);
        QFETCH(bool, signsOut);
        renew(true);
        f->storeSignIn(1, QStringLiteral("inspector"));
        QTemporaryDir leftovers;
        QList<qint64> recorded;
        {
            RefusingFolder refusing(userSettingsFolder(), full);
            if (!refusing.isRefusing())
                QSKIP("this machine cannot mount a folder that refuses writes");
            f->build();
            QVERIFY(isEnabled());
            fix(55.5, 37.5);
            fix(55.6, 37.6);
            TRY_COMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 2);
            recorded = timesOf(f->dailyTrackInteractor.getStoredPoints());
            // The day as the file holds it: nothing of the track was written.
            QVERIFY(!userFileHolds(QStringLiteral("dailyTrack")));
            // The program is killed with the day unsent.
            QVERIFY(keepLeftovers(leftovers.path()));
        }

        // The next start, offline, finds the sign-in and the day's points but nothing of the track in the
        // settings: the points are the signed-in account's, and nothing is told of points of no account.
        renew(true);
        QVERIFY(putLeftoversBack(leftovers.path()));
        QVERIFY(!userFileHolds(QStringLiteral("dailyTrack")));
        TestHttpServer &server = f->client.transport.server;
        server.setReply(QStringLiteral("POST"), dailyTrackPath, 200, "{}");
        f->build();
        QVERIFY(isEnabled());
        QCOMPARE(timesOf(f->dailyTrackInteractor.getStoredPoints()), recorded);
        QCOMPARE(invoke(model(), "pointsCount").toInt(), 2);
        QCOMPARE(f->shown.filter(QStringLiteral("warning: ")), QStringList());
        const boost::optional<TrackPointCounts> waiting = f->dailyTrackInteractor.waitingPoints();
        QVERIFY(waiting);
        QCOMPARE(waiting->own, 2);
        QCOMPARE(waiting->others, 0);

        QByteArray token("T0");
        if (signsOut) {
            // The sign-out promises the day to the account's next sign-in, and tells no point as nobody's...
            invoke(f->currentUser.get(), "logout");
            QCOMPARE(f->shown.filter(QStringLiteral("warning: ")),
                     QStringList{QStringLiteral("warning: ") + CurrentUserModel::unsentTrackKeptText()});
            QCOMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 2);
        }
        m_environment->connman->setState(QStringLiteral("online"));
        TRY_VERIFY(f->networkState.isNetworkAvailable());
        if (signsOut) {
            // ... which sends it, under its own sign-in.
            QCOMPARE(server.requests(QStringLiteral("POST"), dailyTrackPath).size(), 0);
            signInAgain(1);
            token = "T1";
            fix(55.7, 37.7);
        }
        TRY_VERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());
        const QList<TestHttpServer::Request> sent = server.requests(QStringLiteral("POST"), dailyTrackPath);
        QVERIFY(!sent.isEmpty());
        QList<qint64> times;
        for (const TestHttpServer::Request &request : sent) {
            QCOMPARE(request.header("access-token"), token);
            times << sentTrackTimes(request);
        }
        QCOMPARE(times.mid(0, recorded.size()), recorded);
        QCOMPARE(times.size(), recorded.size() + (signsOut ? 1 : 0));
        QCOMPARE(f->shown.filter(QStringLiteral("warning: ")).size(), signsOut ? 1 : 0);
    }

    void aTrackUploadAcrossAChangeOfInspectorGoesOnceUnderItsOwnersToken_data()
    {
        QTest::addColumn<bool>("settingsRefuse");
        QTest::newRow("online, an upload on its way at the sign-out") << false;
        QTest::newRow("offline, the settings refusing the sign-out, the network back before the next sign-in")
            << true;
    }

    /**
     * A (token T0) tracks; A signs out, B signs in, which sets A's points aside, B signs out and A signs in again.
     * Online, an upload of A's is on its way at the sign-out and the server takes it after B's sign-in. Offline,
     * the settings refuse the sign-out (the sign-in values stay in the file) and the network comes back before B
     * signs in. Each of A's points reaches the server once, under one of A's tokens, and nothing goes under T0 after
     * A's sign-out nor under B's token.
     */
    void aTrackUploadAcrossAChangeOfInspectorGoesOnceUnderItsOwnersToken()
    {
        QFETCH(bool, settingsRefuse);
        renew(settingsRefuse);
        TestHttpServer &server = f->client.transport.server;
        server.setReply(QStringLiteral("POST"), dailyTrackPath, 200, "{}");
        if (!settingsRefuse) {
            // The server takes A's first upload and answers once B has signed in.
            TestHttpServer::Reply held;
            held.body = "{}";
            held.held = true;
            server.setNextReply(QStringLiteral("POST"), dailyTrackPath, held);
        }
        f->storeSignIn(1, QStringLiteral("inspector"));
        std::unique_ptr<RefusingFolder> refusing;
        if (settingsRefuse) {
            refusing = std::make_unique<RefusingFolder>(userSettingsFolder(), false);
            if (!refusing->isRefusing())
                QSKIP("this machine cannot mount a folder that refuses writes");
        }
        f->build();
        QVERIFY(isEnabled());
        fix(55.51, 37.5);
        fix(55.52, 37.5);
        TRY_COMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 2);
        if (!settingsRefuse)
            TRY_COMPARE(server.requests(QStringLiteral("POST"), dailyTrackPath).size(), 1);

        invoke(f->currentUser.get(), "logout");
        const int underT0AtSignOut = trackUploadsUnder("T0").size();
        if (settingsRefuse) {
            // The sign-in values stay in the file, but the sign-in has ended: nothing goes under its token.
            m_environment->connman->setState(QStringLiteral("online"));
            TRY_VERIFY(f->networkState.isNetworkAvailable());
            QTest::qWait(200);
            QCOMPARE(trackUploadsUnder("T0").size(), underT0AtSignOut);
            refusing.reset();
        }
        const QList<double> ofA = latitudesOf(f->dailyTrackInteractor.getStoredPoints());
        QCOMPARE(ofA.size(), 2);

        signInAs(2, "TB");
        QVERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty());
        // The upload on its way is answered now, under B's sign-in.
        server.releaseHeld();
        TRY_VERIFY(!f->dailyTrackInteractor.isSending());
        invoke(f->currentUser.get(), "logout");
        signInAs(1, "TA2");
        // A's next position sends what is left of A's day.
        fix(55.53, 37.5);
        TRY_VERIFY(f->dailyTrackInteractor.getStoredPoints().isEmpty() && !f->dailyTrackInteractor.isSending());

        QCOMPARE(trackUploadsUnder("T0").size(), underT0AtSignOut);
        QCOMPARE(trackUploadsUnder("TB").size(), 0);
        QList<double> sentForA;
        for (const QByteArray &token : {QByteArray("T0"), QByteArray("TA2")}) {
            for (const TestHttpServer::Request &request : trackUploadsUnder(token))
                sentForA << sentTrackLatitudes(request);
        }
        for (const double latitude : ofA)
            QVERIFY2(sentForA.count(latitude) == 1,
                     qPrintable(QStringLiteral("%1 sent %2 times").arg(latitude).arg(sentForA.count(latitude))));
        QCOMPARE(sentForA.count(55.53), 1);
        QCOMPARE(server.requests(QStringLiteral("POST"), dailyTrackPath).size(),
                 trackUploadsUnder("T0").size() + trackUploadsUnder("TA2").size());
    }

    /**
     * An older release's points: those whose track its settings name go under that account and the entry is
     * moved into the database; those of a track it named nowhere are told, at the start and at the sign-out, and
     * never promised.
     */
    void pointsOfAnOlderReleaseGoUnderTheirNamedOwnerAndTheOthersAreTold()
    {
        f->storeSignIn(1, QStringLiteral("inspector"));
        QVERIFY(DatabaseManager::removeDatabase());
        DatabaseManager::openDatabaseAsRelease(16);
        QSqlQuery older;
        QVERIFY2(older.exec(QStringLiteral("INSERT INTO dailytracklocationdata (trackId, lat, lon, time, speed, accuracy) "
                                           "VALUES (41, 55.1, 37.5, 1700000101, 1, 5), (41, 55.2, 37.5, 1700000102, 1, 5), "
                                           "(42, 55.3, 37.5, 1700000103, 1, 5)")),
                 qPrintable(older.lastError().text()));
        older.finish();
        REQUIRE_WRITTEN(f->settings()->setDailyTrackAccount(41, 1));
        // The update starts.
        DatabaseManager::openDatabase();
        QCOMPARE(MigrationManager::currentVersion(), MigrationManager::latestVersion());
        TestHttpServer &server = f->client.transport.server;
        server.setReply(QStringLiteral("POST"), dailyTrackPath, 200, "{}");
        f->build();
        QCOMPARE(f->shown.filter(QStringLiteral("warning: ")),
                 QStringList{QStringLiteral("warning: ") + DailyTrackInteractor::pointsOfNoAccountText(1)});
        QCOMPARE(f->settings()->dailyTrackAccount(41), -1);

        fix(55.5, 37.5);
        TRY_COMPARE(f->dailyTrackInteractor.getStoredPoints().size(), 1);
        const QList<TestHttpServer::Request> sent = server.requests(QStringLiteral("POST"), dailyTrackPath);
        QCOMPARE(sent.size(), 1);
        const QList<qint64> times = sentTrackTimes(sent.first());
        QCOMPARE(times.mid(0, 2), (QList<qint64>{1700000101, 1700000102}));
        QCOMPARE(times.size(), 3);
        QVERIFY(!times.contains(1700000103));
        QCOMPARE(timesOf(f->dailyTrackInteractor.getStoredPoints()), QList<qint64>{1700000103});

        f->shown.clear();
        invoke(f->currentUser.get(), "logout");
        QCOMPARE(f->shown.filter(QStringLiteral("warning: ")),
                 QStringList{QStringLiteral("warning: ") + CurrentUserModel::trackPointsOfNoAccountText(1)});
    }

    void anotherAccountTypeStopsTheTrack()
    {
        f->storeSignIn(1, QStringLiteral("inspector"));
        f->build();
        QVERIFY(isEnabled());
        QVERIFY(model()->isCheckTimerActive());
        f->replySignIn(1, QStringLiteral("vis_inspector"));
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        QVERIFY(!isEnabled());
        QVERIFY(!model()->isCheckTimerActive());
    }
};

TELVARION_TEST(DailyTrackModelTest)

#include "DailyTrackModelTest.moc"
