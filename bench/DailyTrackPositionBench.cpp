// Times one position of the daily track on the road a fix takes (the switch's view model, the track's use case,
// the waiting table), offline, at several sizes of what waits: points stored in the table by a long week without
// network, and points kept in memory through a day whose storage refuses every write. The ratio is the time of a
// position over that of the same case with nothing waiting, in the same run: a position that costs the same
// however much waits stays near 1.

#include "BenchWrites.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "TestPositionSource.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/position/GeoManager.h"
#include "interactors/DailyTrackInteractor.h"
#include "interactors/NetworkStateInteractor.h"
#include "network/ApiRepository.h"
#include "network/JsonNetworkManager.h"
#include "network/MultiPartNetworkManager.h"
#include "network/RestApi.h"
#include "storage/database/DatabaseManager.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/settings/SettingsStore.h"
#include "viewmodels/lists/account/DailyTrackModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int accountId = 7;
constexpr int positionsPerRound = 40;
constexpr int rounds = 5;

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

int scalar(const QString &statement)
{
    QSqlQuery query;
    return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
}

bool run(const QString &statement)
{
    QSqlQuery query;
    return query.exec(statement);
}

// The week's points of the current track, written at once as the track would have written them one by one.
bool fillTable(int count, int trackId)
{
    if (!run(QStringLiteral("DELETE FROM dailytracklocationdata")))
        return false;
    if (count == 0)
        return true;
    // A release that names each point's owner in its row gets it there; an older one keeps it in the settings.
    const bool ownerColumn =
        scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('dailytracklocationdata') WHERE name = 'accountId'"))
        == 1;
    QSqlQuery fill;
    fill.prepare(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count) "
                                "INSERT INTO dailytracklocationdata (trackId, lat, lon, time, speed, accuracy%1) "
                                "SELECT :track, 55.0 + i * 0.00001, 37.5, 1700000000 + i, 1.5, 5%2 FROM n")
                     .arg(ownerColumn ? QStringLiteral(", accountId") : QString(),
                          ownerColumn ? QStringLiteral(", :account") : QString()));
    fill.bindValue(QStringLiteral(":count"), count);
    fill.bindValue(QStringLiteral(":track"), trackId);
    if (ownerColumn)
        fill.bindValue(QStringLiteral(":account"), accountId);
    return fill.exec();
}

bool refuseInserts(bool refuse)
{
    return run(refuse ? QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS bench_full_disk BEFORE INSERT ON "
                                       "dailytracklocationdata BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                      : QStringLiteral("DROP TRIGGER IF EXISTS bench_full_disk"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TelvarionDailyTrackPositionBench"));
    QStandardPaths::setTestModeEnabled(true);
    // The connection manager that says "offline" lives on a private system bus of this run.
    if (!FakeDBusService::usePrivateSystemBus()) {
        std::fprintf(stderr, "no private system bus could be started (dbus-daemon)\n");
        return 2;
    }
    FakeConnman connman(QStringLiteral("offline"));

    QTemporaryDir settingsFolder;
    SettingsStore settings(settingsFolder.filePath(QStringLiteral("user.ini")),
                           settingsFolder.filePath(QStringLiteral("deployment.ini")));
    AgentData agent;
    agent.id = accountId;
    agent.accountType = QStringLiteral("inspector");
    BENCH_REQUIRE_WRITTEN(settings.setAgent(agent));
    BENCH_REQUIRE_WRITTEN(settings.setAuthHeaders(
        AgentDataHeader(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("u"))));

    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    DatabaseManager database;
    JsonNetworkManager json;
    MultiPartNetworkManager uploads;
    RestApi api(&json, &uploads, &settings);
    ApiRepository repository(&api);
    CDBNetworkManager networkManager;
    NetworkStateInteractor network(&repository, &networkManager);
    connman.settle();
    if (network.isNetworkAvailable()) {
        std::fprintf(stderr, "the connection manager was not heard saying offline\n");
        return 2;
    }
    QTemporaryDir cells;
    GeoManagerOptions options;
    options.sourceFactory = [](QObject *parent) { return new TestPositionSource(parent); };
    options.cellDataDir = cells.path();
    GeoManager positions(&settings, nullptr, options);
    DailyTrackRepository points(&database);
    DailyTrackInteractor track(&repository, &settings, &points, &positions, &network);
    InfoConnectionsModel info;
    GlobalRouter router;
    DailyTrackModel model(&info, &positions, &track, &router);
    if (!track.isEnabled()) {
        std::fprintf(stderr, "the daily track did not start\n");
        return 2;
    }

    struct Case
    {
        QString name;
        int stored;
        int kept;
    };
    // The first case of each name, with nothing waiting, is what the others of that name are compared with. A
    // week offline at a fix a minute or so ends near 19,000 stored points; a full-disk day keeps its points in
    // memory, one a fix, over what the table held when the disk filled.
    const QList<Case> cases = {
        {QStringLiteral("offline week"), 0, 0},
        {QStringLiteral("offline week"), 1000, 0},
        {QStringLiteral("offline week"), 5000, 0},
        {QStringLiteral("offline week"), 19000, 0},
        {QStringLiteral("full disk"), 0, 0},
        {QStringLiteral("full disk"), 5000, 0},
        {QStringLiteral("full disk"), 19000, 0},
        {QStringLiteral("full disk"), 2000, 500},
        {QStringLiteral("full disk"), 2000, 1500},
    };
    // The whole list runs twice and each case keeps its best pass: a busy moment of the machine then weighs on
    // one pass of one case, not on a size.
    constexpr int passes = 2;

    QTextStream out(stdout);
    qint64 second = 0;
    const auto position = [&] {
        ++second;
        model.updateTrack(GeoStamp(QDateTime::fromSecsSinceEpoch(1800000000 + second), 55.5 + second * 1e-5, 37.5,
                                   5, 1));
    };
    const auto measure = [&](const Case &at, int *keptBefore) {
        BENCH_REQUIRE_WRITTEN(refuseInserts(false));
        // A fresh start of the day: nothing kept in memory, the model showing what the table holds.
        BENCH_REQUIRE_WRITTEN(track.clearStoredPoints());
        model.applyAccountType();
        BENCH_REQUIRE_WRITTEN(fillTable(at.stored, track.currentTrackId()));
        model.applyAccountType();
        const bool fullDisk = at.name == QLatin1String("full disk");
        BENCH_REQUIRE_WRITTEN(refuseInserts(fullDisk));
        // The day's points the storage has refused so far wait in memory.
        for (int kept = 0; kept < at.kept; ++kept)
            position();
        *keptBefore = track.keptPoints().size();
        const int lastRow = scalar(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM dailytracklocationdata"));
        double best = -1;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            timer.start();
            for (int run = 0; run < positionsPerRound; ++run)
                position();
            const double perPosition = timer.nsecsElapsed() / 1e6 / positionsPerRound;
            best = best < 0 ? perPosition : std::min(best, perPosition);
            // Each round starts from the same table: what a round adds goes before the next one.
            if (!fullDisk) {
                QSqlQuery drop;
                drop.prepare(QStringLiteral("DELETE FROM dailytracklocationdata WHERE id > :last"));
                drop.bindValue(QStringLiteral(":last"), lastRow);
                BENCH_REQUIRE_WRITTEN(drop.exec());
            }
        }
        return best;
    };

    qInstallMessageHandler(silence);
    // Once unmeasured, so that the first case does not pay for what a first run sets up.
    int unused = 0;
    measure(cases.first(), &unused);
    QVector<double> best(cases.size(), -1);
    QVector<int> keptBefore(cases.size(), 0);
    for (int pass = 0; pass < passes; ++pass) {
        for (int index = 0; index < cases.size(); ++index) {
            const double measured = measure(cases.at(index), &keptBefore[index]);
            best[index] = best[index] < 0 ? measured : std::min(best[index], measured);
        }
    }
    out << "case\tstored\tkept in memory\tms per position\tratio (over the same case with nothing kept or stored)\n";
    QMap<QString, double> baseline;
    for (int index = 0; index < cases.size(); ++index) {
        const Case &at = cases.at(index);
        if (!baseline.contains(at.name))
            baseline.insert(at.name, best.at(index));
        out << at.name << '\t' << at.stored << '\t' << keptBefore.at(index) << '\t' << best.at(index) << '\t'
            << best.at(index) / baseline.value(at.name) << '\n';
    }
    out.flush();
    qInstallMessageHandler(nullptr);
    BENCH_REQUIRE_WRITTEN(refuseInserts(false));
    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    return 0;
}
