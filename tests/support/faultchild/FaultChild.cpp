// The program the crash tests kill: it opens the database in a given folder as the application does
// and saves answers through the storage facade, one line on standard output for each save it starts
// and each it has committed.

#include "FaultExecution.h"

#include "device/position/GeoManager.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "engine/answers/text/IntAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/MigrationManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/PositionRepository.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStringList>

#include <cstdio>

using namespace FaultExecution;

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QElapsedTimer &sinceStart()
{
    static QElapsedTimer timer;
    return timer;
}

/**
 * Reports each migration as a step, from the migration manager's own lines around it:
 * "step <version> start|done <microseconds since opening>".
 */
void reportSteps(QtMsgType, const QMessageLogContext &, const QString &message)
{
    static const QRegularExpression line(QStringLiteral("^Up to migration (\\d+) (start|done)"));
    const QRegularExpressionMatch match = line.match(message);
    if (match.hasMatch())
        say(QStringLiteral("step %1 %2 %3")
                .arg(match.captured(1), match.captured(2))
                .arg(sinceStart().nsecsElapsed() / 1000));
}

void save(LocalStorage &storage, ComponentAttachmentRepository &attachments, const Save &step)
{
    const ComponentIdItem key = keyOf(step.componentIndex);
    QSharedPointer<Answer> answer;
    switch (kindOf(step.componentIndex)) {
    case Kind::Text:
        answer.reset(new StringAnswer(textOf(step.value), ValidationItem()));
        break;
    case Kind::Number:
        answer.reset(new IntAnswer(step.value, boost::none));
        break;
    case Kind::Polygon: {
        QList<AnsweredGeoPointItem> points;
        for (int point = 0; point < polygonPoints; ++point)
            points.append(AnsweredGeoPointItem(0, key, step.value, point, point, step.value, step.value));
        answer.reset(new PolygonAnswer(points));
        answer->geoData.timeline = step.value;
        break;
    }
    case Kind::Photo:
    case Kind::Video:
    case Kind::Audio:
    case Kind::Document: {
        // The roads files take from their components: each file's row and its place in the answer.
        const QString path = filePrefixOf(kindOf(step.componentIndex)) + QString::number(step.value);
        QList<AttachmentItem> attached;
        switch (kindOf(step.componentIndex)) {
        case Kind::Photo: attached = attachments.addPhotoToAnswer(key, path, {}, QDateTime(), -1); break;
        case Kind::Video: attached = attachments.addVideoToAnswer(key, path); break;
        case Kind::Audio: attached = attachments.addAudioToAnswer(key, path); break;
        default: attached = attachments.addDocumentToAnswer(key, path, QString()); break;
        }
        if (attached.isEmpty())
            say(QStringLiteral("failed %1").arg(step.value));
        return;
    }
    case Kind::Track: {
        QList<QList<double>> coordinates;
        for (int point = 0; point < trackPointsPerSave; ++point)
            coordinates.append({double(step.value), double(point), 5.0});
        if (!storage.saveAnsweredTrackPoints(key, coordinates, float(step.value)))
            say(QStringLiteral("failed %1").arg(step.value));
        return;
    }
    }
    if (!storage.saveAnswer(key, answer))
        say(QStringLiteral("failed %1").arg(step.value));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: fault-child open|prepare|save <data folder> [components seed start]\n", stderr);
        return 2;
    }
    // The data folder decides where the database lives, as it does for the application.
    qputenv("XDG_DATA_HOME", argv[2]);
    QCoreApplication application(argc, argv);
    application.setOrganizationName(QStringLiteral("team.brisamontech"));
    application.setApplicationName(QStringLiteral("Telvarion"));
    const QStringList arguments = application.arguments();
    const QString mode = arguments.at(1);

    qInstallMessageHandler(reportSteps);
    sinceStart().start();
    say(QStringLiteral("opening"));
    DatabaseManager database;
    say(QStringLiteral("opened %1").arg(MigrationManager::currentVersion()));
    if (mode == QLatin1String("open"))
        return 0;

    StateDataRepository states(&database);
    LocalStorage storage(&database, &states);
    const int components = arguments.value(3).toInt();
    if (mode == QLatin1String("prepare")) {
        storage.saveReserveData(content(components));
        storage.saveAnsweredChain({answeredChain()}, {answeredQuestion()}, answeredRows(components));
        say(QStringLiteral("prepared"));
        return 0;
    }
    if (mode != QLatin1String("save") || components <= 0)
        return 2;
    const std::uint32_t seed = arguments.value(4).toUInt();
    const int start = arguments.value(5).toInt();
    // No position source: photos are stamped with an unknown position, as on a phone without a fix.
    QTemporaryDir settingsFolder;
    SettingsStore settings(settingsFolder.filePath(QStringLiteral("user.ini")),
                           settingsFolder.filePath(QStringLiteral("deployment.ini")));
    GeoManagerOptions geoOptions;
    geoOptions.sourceFactory = [](QObject *) -> QGeoPositionInfoSource * { return nullptr; };
    geoOptions.cellDataDir = settingsFolder.path();
    GeoManager geoManager(&settings, nullptr, geoOptions);
    PositionRepository positions(&geoManager);
    FilePathsRepository paths;
    ComponentAttachmentRepository attachments(nullptr, &storage, &paths, &positions);
    say(QStringLiteral("ready"));
    // Bounded, so that a child the test fails to kill still ends.
    for (int iteration = start; iteration < start + 100000; ++iteration) {
        say(QStringLiteral("saving %1").arg(iteration));
        save(storage, attachments, saveAt(seed, iteration, components));
        say(QStringLiteral("committed %1").arg(iteration));
    }
    return 0;
}
