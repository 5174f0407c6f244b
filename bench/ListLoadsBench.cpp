// Times the list loads that grow with what the server has sent, at 1,000, 4,000 and 8,000 items: the
// offline notification history, the offline tasks with their child rows, the map markers of an
// activity list, and the condition rows of a chain whose settings take the ids of its components'
// rules. The ratio is the time per item at that size over the time per item at 1,000 in the same
// run: a linear load stays near 1.

#include "BenchWrites.h"
#include "api/activities/ServerActivityData.h"
#include "model/convert/ContentRowsBuilder.h"
#include "storage/dao/NotificationDao.h"
#include "storage/dao/TaskDao.h"
#include "storage/database/DatabaseManager.h"
#include "viewmodels/lists/MapMarkerModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// Keep the smallest size first: it is measured first and is the base that the later ratios divide
// by.
const QList<int> sizes = {1000, 4000, 8000};
// Written by storeTasks() and asked for by the load; if the two differed, the load would find
// nothing.
const QString taskType = QStringLiteral("my");

// The best round: at least three for the short loads and as many as fit in a second, fewer when a
// round is long (the slow loads take seconds each).
double bestMilliseconds(const std::function<void()> &work)
{
    double best = 0;
    qint64 spent = 0;
    // The first round always runs. A load of 5 s stops there, as more than 4 s are spent; one of
    // 1.5 s runs three times; one of 20 ms runs about 50 times, until a second is spent. Loads
    // under about 10 ms end at the cap of 100 rounds.
    for (int round = 0; round < 100 && (round == 0 || (round < 3 && spent < 4000) || spent < 1000); ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        // Counts whole milliseconds: a load shorter than 1 ms adds 0 here, so it is the cap on
        // rounds that ends its loop.
        spent += timer.elapsed();
        best = round == 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

void freshDatabase()
{
    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    DatabaseManager::openDatabase();
}

void storeNotifications(DatabaseManager &database, int count)
{
    QList<NotificationDbItem> rows;
    for (int id = 1; id <= count; ++id) {
        NotificationDbItem row;
        row.notificationId = id;
        row.executionId = 100000 + id;
        row.title = QStringLiteral("Notification %1").arg(id);
        row.body = QStringLiteral("Body of notification %1").arg(id);
        row.updatedAt = 1700000000 + id;
        for (int dimension = 1; dimension <= 3; ++dimension) {
            // Three children per notification, so 1,000 notifications bring 3,000 rows to match to
            // their parents. The value id * 10 + dimension does not repeat, as dimension stays
            // below 10: notification 12 gets 121, 122 and 123.
            row.dimensions.append(DimensionDbItem(dimension, id, dimension, QStringLiteral("entity"),
                                                  QStringLiteral("type"), id * 10 + dimension,
                                                  QStringLiteral("value %1").arg(dimension), 0));
        }
        rows.append(row);
    }
    BENCH_REQUIRE_WRITTEN(database.notificationDao()->saveNotifications(rows));
}

// Gives each task nine children of six kinds: two measures, two dimensions, two route points, and
// one each of polygon point, file attachment and meeting request. So 8,000 tasks bring 72,000
// child items.
void storeTasks(DatabaseManager &database, int count)
{
    QList<TaskDbItem> rows;
    for (int id = 1; id <= count; ++id) {
        TaskDbItem row;
        row.executionId = id;
        row.type = taskType;
        row.name = QStringLiteral("Task %1").arg(id);
        row.markerId = id;
        for (int child = 1; child <= 2; ++child) {
            row.measures.append(MeasureDbItem(child, id, child, QStringLiteral("entity"), QStringLiteral("type"),
                                              child, QStringLiteral("measure")));
            row.dimensions.append(DimensionDbItem(child, id, child, QStringLiteral("entity"), QStringLiteral("type"),
                                                  child, QStringLiteral("dimension"), 0));
            // Divides by 100.0 and not 100, which as integer division would give 0 and put both
            // points in the same place.
            row.routePoints.append(TaskTrackDbItem(0, 55 + child / 100.0, 37, id));
        }
        row.polygonPoints.append(TaskPolygonDbItem(0, 55, 37, id));
        row.fileAttachments.append(TaskFileAttachmentDbItem(id, 1, QStringLiteral("file.pdf"), QStringLiteral("file"),
                                                            QString(), QStringLiteral("pdf"), boost::none));
        row.meetingRequest = VksMeetingRequestDbItem(id, 1, 1700000000, id, id, 1700003600, QStringLiteral("new"),
                                                     1700000000);
        rows.append(row);
    }
    BENCH_REQUIRE_WRITTEN(database.taskDao()->saveTasks(rows));
}

QList<ServerActivityData> activities(int count)
{
    QList<ServerActivityData> list;
    for (int number = 1; number <= count; ++number) {
        // GeoJSON order, longitude first. The step of 1e-5 gives each object its own position:
        // number 1 is at 37.00001 and number 8,000 at 37.08.
        const QJsonObject object{{"name", QStringLiteral("object %1").arg(number)},
                                 {"geometry", QJsonObject{{"type", "Point"},
                                                          {"coordinates", QJsonArray{37 + number / 1e5, 55.0}}}}};
        ServerActivityData activity = ServerActivityData::fromJson(
            QJsonObject{{"id", QString::number(number)}, {"short_num", QString::number(number)},
                        {"objects", QJsonArray{object}}},
            1);
        activity.objects[0].markerId = number;
        list.append(activity);
    }
    return list;
}

// One chain: settings 1..count rule components count+1..2*count, while components 1..count carry
// visibility rules of their own, so every rule's id is already a setting's.
ServerChainData clashingChain(int count)
{
    ServerChainData chain;
    chain.id = 1;
    for (int id = 1; id <= count; ++id) {
        ServerConditionalSettingData setting;
        setting.id = id;
        // Points past the components created below: with count 1,000, setting 1 rules component
        // 1,001 while component 1 has its own rule, so the clash is of ids alone and not of two
        // rules for one component.
        setting.questionComponentId = count + id;
        setting.type = QStringLiteral("visible");
        chain.conditionalSettings.append(setting);
    }
    ServerQuestionData question;
    question.id = 1;
    for (int id = 1; id <= count; ++id) {
        ServerComponentData component;
        component.id = id;
        component.visibleCondition.condition = QJsonObject{{QStringLiteral("=="), QJsonArray{1, 1}}};
        question.components.append(component);
    }
    chain.questions.append(question);
    return chain;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Set, like test mode, before the DatabaseManager exists, because both change the paths
    // QStandardPaths returns. The name differs from the storage benchmark's, which keeps the paths
    // of the two apart.
    application.setApplicationName(QStringLiteral("TelvarionListLoadsBench"));
    QStandardPaths::setTestModeEnabled(true);
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    DatabaseManager database;
    QTextStream out(stdout);
    volatile int sink = 0;

    // prepare runs once per size and is not timed; run is timed and may be called up to 100 times
    // on what prepare left, so it must not change that data.
    struct Load
    {
        QString name;
        std::function<void(int)> prepare;
        std::function<void()> run;
    };
    // Filled by prepare and read by run. The lambdas capture both by reference, so they have to
    // outlive the calls made through the list of loads.
    QList<ServerActivityData> activityList;
    ServerChainData chain;
    const QList<Load> loads = {
        {QStringLiteral("notifications"),
         [&](int count) {
             freshDatabase();
             storeNotifications(database, count);
         },
         [&] { sink = database.notificationDao()->getNotifications().size(); }},
        {QStringLiteral("tasks with children"),
         [&](int count) {
             freshDatabase();
             storeTasks(database, count);
         },
         [&] { sink = database.taskDao()->tasksWithChildrenByTypes({taskType}).size(); }},
        {QStringLiteral("map markers"), [&](int count) { activityList = activities(count); },
         [&] {
             // Built anew in each round, so a round fills an empty model instead of updating the
             // one before.
             MapMarkerModel markers(nullptr, nullptr, nullptr, nullptr, nullptr);
             markers.onActivitiesUpdated(activityList);
             sink = markers.rowCount();
         }},
        {QStringLiteral("condition id clashes"), [&](int count) { chain = clashingChain(count); },
         [&] {
             // New in each round too, so that ids taken in one round are not still taken in the
             // next.
             ContentRowsBuilder builder(1);
             builder.addChains({chain}, ContentRowsBuilder::ComponentLabels::NotificationOnly);
             sink = builder.rows().componentConditions.size();
         }},
    };

    out << "list\titems\tms\tus/item\tratio (us/item over us/item at " << sizes.first() << ")\n";
    for (const Load &load : loads) {
        double firstPerItem = 0;
        for (const int size : sizes) {
            load.prepare(size);
            const double ms = bestMilliseconds(load.run);
            // A linear load keeps this steady. One that searches the whole list per item takes
            // about four times as long per item at 4,000 as at 1,000, so its ratio nears 4, and 8
            // at 8,000.
            const double perItem = ms * 1000 / size;
            if (size == sizes.first())
                firstPerItem = perItem;
            out << load.name << '\t' << size << '\t' << ms << '\t' << perItem << '\t' << perItem / firstPerItem
                << '\n';
            out.flush();
        }
    }
    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    return 0;
}
