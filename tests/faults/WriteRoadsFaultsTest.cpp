#include "../interactors/TaskListFixture.h"
#include "../viewmodels/AccountFixture.h"
#include "../viewmodels/ChainManagerFixture.h"
#include "../viewmodels/ComponentFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "FaultExecution.h"
#include "MessageCatcher.h"
#include "PageCap.h"
#include "ReadOnlyFolder.h"
#include "SmallDisk.h"
#include "TestRegistry.h"

#include "interactors/notifications/NotificationsInteractor.h"
#include "interactors/tasks/PlanningInteractor.h"
#include "interactors/tasks/TaskDetailsInteractor.h"
#include "network/Downloader.h"
#include "storage/facade/LocalStorage.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/ComponentAttachmentRepository.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/repositories/NotificationRepository.h"
#include "storage/repositories/PositionRepository.h"
#include "storage/repositories/ProfileRepository.h"
#include "storage/repositories/StateDataRepository.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// Every road that writes, against the four ways a device refuses a write: a real full disk (a small
// file system of its own, filled up), a database that may not grow by a page, a trigger that refuses
// one row, and a COMMIT refused after every statement of the unit went through (a deferred key that
// one row breaks). The caller must be told, and what was stored before must stay as it was: nothing
// reported saved, nothing half kept. The roads that write the settings file meet a full disk and a
// folder that cannot be written.

namespace {

enum class Fault { FullDisk, PageCap, RefusedRow, CommitRefused, ReadOnlySettings };

/** Points an environment variable (a data or temporary files location) at a folder while it lives. */
class FolderAt
{
public:
    FolderAt(const char *variable, const QString &path) : m_variable(variable), m_previous(qgetenv(variable))
    {
        qputenv(variable, path.toUtf8());
    }
    ~FolderAt() { qputenv(m_variable, m_previous); }
    FolderAt(const FolderAt &) = delete;
    FolderAt &operator=(const FolderAt &) = delete;

private:
    const char *m_variable;
    QByteArray m_previous;
};

/** The use cases and storage of one run, as the composition root wires them, on a fresh database. */
struct Roads
{
    DatabaseManager database;
    TaskListFixture lists{&database};
    StateDataRepository states{&database};
    LocalStorage storage{&database, &states};
    NotificationRepository notifications{&database};
    ProfileRepository profiles{&database};
    DailyTrackRepository points{&database};
    NotificationsInteractor notices{lists.client.repository.get(), &notifications, lists.settings()};
    PlanningInteractor planning{&storage, lists.client.repository.get(), lists.settings()};
    FilePathsRepository paths;
    Downloader downloader;
    PositionRepository positions{lists.geoManager.get()};
    ComponentAttachmentRepository attachments{lists.client.repository.get(), &storage, &paths, &positions};
    TaskDetailsInteractor details{lists.client.repository.get(), &storage, &paths, &downloader, lists.settings(),
                                  &attachments, &lists.tasks, lists.geoManager.get()};

    TestHttpServer &server() { return lists.server(); }
};

/** The execution screen as a page drives it: execution 5 shown, with the recording track 13. */
struct Screen : ComponentFixture
{
    Screen() { show(); }

    BaseComponentViewModel *track() { return shown(13); }
    /** A position as the device reports it. */
    void move(double latitude, double longitude) { progressInteractor.onCoordinateChanged({latitude, longitude}, 4.5); }

    /** Latitudes of the stored points of the track, in the order stored, with their times. */
    static QList<QPair<double, qint64>> storedTrack()
    {
        QSqlQuery query(QStringLiteral("SELECT latitude, time FROM answeredtrackpointdata WHERE componentId = 13 "
                                       "ORDER BY id"));
        QList<QPair<double, qint64>> points;
        while (query.next())
            points.append({query.value(0).toDouble(), query.value(1).toLongLong()});
        return points;
    }
    int pointsShown() { return track()->property("pointsCount").toInt(); }
};

/** One write road: what is stored before it, the road itself, and the row a trigger refuses. */
template <typename Stage>
struct RoadOn
{
    QStringList tables;
    std::function<void(Stage &)> before;
    /** Runs the road; true when its caller was told that the write was not kept. */
    std::function<bool(Stage &)> toldNotKept;
    QString refusedTable;
    QString refusedWhen;
    QString refusedEvent = QStringLiteral("INSERT");
    /** An update in place needs no new page: a page cap cannot refuse it. */
    bool growsTheFile = true;
    /** Tables that the road drops and makes anew take their triggers with them. */
    bool keepsItsTables = true;
    /** Once the fault is gone, what the road kept in memory or left to do goes through. */
    std::function<void(Stage &)> afterwards = {};
};
using Road = RoadOn<Roads>;
using ScreenRoad = RoadOn<Screen>;
using ManagerRoad = RoadOn<ChainManagerFixture>;

const QString plenty = QString(2000, QLatin1Char('x'));

TaskItem task(int executionId, const QString &type, const QString &name, int measures)
{
    TaskItem item;
    item.executionId = executionId;
    item.type = type;
    item.name = name;
    for (int id = 1; id <= measures; ++id)
        item.measures.append(MeasureItem(id, 100 + id, QStringLiteral("measure ") + plenty, QStringLiteral("list"),
                                         id, QStringLiteral("value"), QString()));
    return item;
}

QByteArray assignedTasksReply(const QList<int> &ids)
{
    QJsonArray tasks;
    for (const int id : ids) {
        QJsonArray measures;
        for (int measure = 1; measure <= 3; ++measure)
            measures.append(QJsonObject{{"id", measure}, {"entity_id", 100 + measure},
                                        {"entity_name", QStringLiteral("measure ") + plenty}});
        tasks.append(QJsonObject{{"execution_id", id}, {"name", QStringLiteral("server %1 ").arg(id) + plenty},
                                 {"measures", measures}});
    }
    const QJsonObject reply{{"executions_assigned", QJsonArray{QJsonObject{{"coord", QJsonArray{56.0, 38.0}},
                                                                           {"tasks", tasks}}}}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

NotificationItem notification(int id, bool isNew, int dimensions)
{
    NotificationItem item;
    item.id = id;
    item.title = QStringLiteral("notice %1 ").arg(id) + plenty;
    item.isNew = isNew;
    for (int dimension = 1; dimension <= dimensions; ++dimension)
        item.dimensions.append(DimensionItem(dimension, 7, QStringLiteral("entity ") + plenty, QStringLiteral("list"),
                                             dimension, QStringLiteral("value"), 0));
    return item;
}

ProfileData profile(int id, int organizations)
{
    ProfileData data;
    data.id = id;
    data.firstName = QStringLiteral("Инспектор %1").arg(id);
    for (int organization = 1; organization <= organizations; ++organization)
        data.availableOrganizations.append(
            AvailableOrganization(organization, QStringLiteral("Организация ") + plenty, QStringLiteral("1027700000000"),
                                  boost::none));
    return data;
}

QList<ScreenData> screens(int count)
{
    QList<ScreenData> list;
    for (int id = 1; id <= count; ++id)
        list.append(ScreenData(id, QStringLiteral("screen%1").arg(id), plenty, QStringLiteral("Экран"),
                               QStringLiteral("aurora")));
    return list;
}

const ComponentIdItem quickKey(11, 1, 0, 101, 5, QString());

QByteArray eventStepsReply()
{
    QJsonArray steps;
    for (const char *guid : {"g1", "g2", "g3"})
        steps.append(QJsonObject{{"guid", guid}, {"standard_entity_id", 8}, {"name", QStringLiteral("Шаг ") + plenty},
                                 {"execution", QJsonObject{{"sId", guid}, {"stage_id", 1}}}});
    return QJsonDocument(QJsonObject{{"appeal_id", "ap"}, {"active_task_id", "e1"}, {"vask_checkLists", steps}})
        .toJson(QJsonDocument::Compact);
}

/** A photo of the fault execution's first photo component, not yet stored. */
AttachmentItem storedPhoto()
{
    AttachmentItem photo;
    photo.fileUrl = QStringLiteral("file:///photo.jpg");
    photo.type = ComponentType(ComponentType::Photo);
    photo.executionId = FaultExecution::executionId;
    photo.componentId = FaultExecution::firstComponentId + 3;
    return photo;
}

const QString eventStepsPath = QStringLiteral("/api/v1/actor/activity_type/3/appeals/ap/events/e1/steps");

void addFileRoads(QMap<QString, Road> &roads);

QMap<QString, Road> writeRoads()
{
    QMap<QString, Road> roads;

    roads.insert(QStringLiteral("task list refresh"), Road{
        {QStringLiteral("taskdbitem"), QStringLiteral("taskmeasuredbitem")},
        [](Roads &r) { QVERIFY(r.lists.tasks.saveTasks({task(22, QStringLiteral("my"), QStringLiteral("kept"), 2)})); },
        [](Roads &r) {
            r.lists.replyFilters(filterSetReply());
            r.lists.replyTasks(assignedTasksReply({22, 23, 24}));
            QString message;
            const bool settled = settles(
                [&](auto done, auto error) { r.lists.progress->proceedNewLocations(55.75, 37.61, 15, done, error); },
                &message);
            return settled && !message.isEmpty();
        },
        QStringLiteral("taskmeasuredbitem"), QStringLiteral("NEW.taskId = 24 AND NEW.dbId = 2")});

    roads.insert(QStringLiteral("one task"), Road{
        {QStringLiteral("taskdbitem"), QStringLiteral("taskmeasuredbitem")},
        [](Roads &r) { QVERIFY(r.lists.tasks.saveTask(task(7, QStringLiteral("my"), QStringLiteral("first"), 2))); },
        [](Roads &r) { return !r.lists.tasks.saveTask(task(7, QStringLiteral("my"), QStringLiteral("second"), 6)); },
        QStringLiteral("taskmeasuredbitem"), QStringLiteral("NEW.taskId = 7 AND NEW.dbId = 4")});

    roads.insert(QStringLiteral("executed list"), Road{
        {QStringLiteral("taskdbitem"), QStringLiteral("taskmeasuredbitem")},
        [](Roads &r) {
            QVERIFY(r.lists.tasks.saveTasks({task(40, QStringLiteral("executed"), QStringLiteral("old"), 1)}));
        },
        [](Roads &r) {
            r.lists.replyFilters(filterSetReply());
            r.lists.replyTasks(assignedTasksReply({40, 41, 42}));
            QString message;
            const bool settled = settles(
                [&](auto done, auto error) {
                    r.lists.executed->loadAndSave([done](const QList<TaskItem> &) { done(); }, error);
                },
                &message);
            return settled && !message.isEmpty();
        },
        QStringLiteral("taskmeasuredbitem"), QStringLiteral("NEW.taskId = 41 AND NEW.dbId = 3")});

    // The task is written again with its children: the same rows, so no new page.
    Road planned{
        {QStringLiteral("taskdbitem"), QStringLiteral("taskmeasuredbitem")},
        [](Roads &r) {
            TaskItem item = task(12, QStringLiteral("my"), QStringLiteral("planned"), 3);
            item.plannedStartTime = 1000;
            item.plannedFinishTime = 2000;
            QVERIFY(r.lists.tasks.saveTask(item));
        },
        [](Roads &r) {
            r.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/12/plan"), 200, "{}");
            QString message;
            const bool settled = settles(
                [&](auto done, auto error) { r.planning.savePlannedTask(12, 5000, 9000, done, error); }, &message);
            return settled && !message.isEmpty();
        },
        QStringLiteral("taskmeasuredbitem"), QStringLiteral("NEW.taskId = 12 AND NEW.dbId = 2")};
    planned.growsTheFile = false;
    roads.insert(QStringLiteral("planned time"), planned);

    roads.insert(QStringLiteral("event saved offline"), Road{
        {QStringLiteral("taskdbitem"), QStringLiteral("executiondata"), QStringLiteral("activitytaskdbitem")},
        [](Roads &) {},
        [](Roads &r) {
            r.server().setReply(QStringLiteral("GET"), eventStepsPath, 200, eventStepsReply());
            QString message;
            int successes = 0;
            const bool settled = settles(
                [&](auto done, auto error) {
                    r.details.loadEventTasksFromApi(3, QStringLiteral("ap"), QStringLiteral("e1"), QStringLiteral("G"),
                                                    QStringLiteral("I"), true,
                                                    [&successes, done](const VaskEventTasksData &) {
                                                        ++successes;
                                                        done();
                                                    },
                                                    error);
                },
                &message);
            return settled && successes == 0 && message == TaskDetailsInteractor::eventNotStoredText();
        },
        QStringLiteral("taskdbitem"), QStringLiteral("NEW.sExecutionId = 'g2'")});

    // One point fits in the page of the one before.
    Road point{
        {QStringLiteral("dailytracklocationdata")},
        [](Roads &r) { QVERIFY(r.points.savePoint(LocationData(-1, 3, 55.1, 37.5, 1700000001, 1, 5), 7)); },
        [](Roads &r) { return !r.points.savePoint(LocationData(-1, 3, 55.2, 37.5, 1700000002, 1, 5), 7); },
        QStringLiteral("dailytracklocationdata"), QStringLiteral("NEW.time = 1700000002")};
    point.growsTheFile = false;
    roads.insert(QStringLiteral("daily-track point"), point);

    roads.insert(QStringLiteral("notification history"), Road{
        {QStringLiteral("notificationdbitem"), QStringLiteral("notificationdimensiondbitem")},
        [](Roads &r) { QVERIFY(r.notifications.saveNotifications({notification(1, true, 2)})); },
        [](Roads &r) {
            return !r.notifications.saveNotifications({notification(1, false, 1), notification(2, true, 4)});
        },
        QStringLiteral("notificationdimensiondbitem"), QStringLiteral("NEW.notificationId = 2 AND NEW.dbId = 3")});

    // A read mark replaces the row of the same size.
    Road readMark{
        {QStringLiteral("notificationdbitem"), QStringLiteral("notificationdimensiondbitem")},
        [](Roads &r) { QVERIFY(r.notifications.saveNotifications({notification(1, true, 2)})); },
        [](Roads &r) { return !r.notices.saveNotification(notification(1, false, 2)); },
        QStringLiteral("notificationdbitem"), QStringLiteral("NEW.notificationId = 1")};
    readMark.growsTheFile = false;
    roads.insert(QStringLiteral("read mark"), readMark);

    roads.insert(QStringLiteral("quick input"), Road{
        {QStringLiteral("quickInputComponentData")},
        [](Roads &r) {
            QVERIFY(r.storage.saveQuickInput(QStringLiteral("ap"), quickKey, QStringLiteral("first")));
            QVERIFY(r.storage.saveQuickInput(QStringLiteral("ap"), quickKey, QStringLiteral("second")));
        },
        [](Roads &r) { return !r.storage.saveQuickInput(QStringLiteral("ap"), quickKey, QStringLiteral("third ") + plenty); },
        QStringLiteral("quickInputComponentData"), QStringLiteral("NEW.stringAnswer LIKE 'third%'")});

    Road profiles{
        {QStringLiteral("Profile"), QStringLiteral("AvailableOrganization")},
        [](Roads &r) { QVERIFY(r.profiles.replaceProfile(profile(1, 2))); },
        [](Roads &r) { return !r.profiles.replaceProfile(profile(2, 40)); },
        QString(), QString()};
    profiles.keepsItsTables = false;
    roads.insert(QStringLiteral("profile"), profiles);

    roads.insert(QStringLiteral("screens"), Road{
        {QStringLiteral("screendata")},
        [](Roads &r) { QVERIFY(r.storage.saveScreens(screens(2))); },
        [](Roads &r) { return !r.storage.saveScreens(screens(40)); },
        QStringLiteral("screendata"), QStringLiteral("NEW.id = 20")});

    Road ready{
        {QStringLiteral("executiondata")},
        [](Roads &r) { QVERIFY(r.storage.saveReserveData(FaultExecution::content(3))); },
        [](Roads &r) { return !r.storage.setExecutionReadyToSend(FaultExecution::executionId, true); },
        QStringLiteral("executiondata"), QStringLiteral("NEW.isReadyToSend = 1"), QStringLiteral("UPDATE")};
    ready.growsTheFile = false;
    roads.insert(QStringLiteral("ready-to-send mark"), ready);

    // A file row is small: it fits in the page of the execution's content.
    Road fileRow{
        {QStringLiteral("fileattachmentdata"), QStringLiteral("executionrevision")},
        [](Roads &r) { QVERIFY(r.storage.saveReserveData(FaultExecution::content(3))); },
        [](Roads &r) { return r.storage.addFileAttachment(storedPhoto()) < 0; },
        QStringLiteral("fileattachmentdata"), QStringLiteral("NEW.fileUrl = 'file:///photo.jpg'")};
    fileRow.growsTheFile = false;
    roads.insert(QStringLiteral("file row"), fileRow);

    Road upload{
        {QStringLiteral("fileattachmentdata"), QStringLiteral("executionrevision")},
        [](Roads &r) {
            QVERIFY(r.storage.saveReserveData(FaultExecution::content(3)));
            QCOMPARE(r.storage.addFileAttachment(storedPhoto()), 1);
        },
        [](Roads &r) {
            AttachmentItem uploaded = storedPhoto();
            uploaded.id = 1;
            uploaded.serverId = 900;
            uploaded.serverUrl = QStringLiteral("https://files.example/900");
            return !r.storage.recordUploadedFile(uploaded);
        },
        QStringLiteral("fileattachmentdata"), QStringLiteral("NEW.serverId = 900"), QStringLiteral("UPDATE")};
    upload.growsTheFile = false;
    roads.insert(QStringLiteral("recorded upload"), upload);

    addFileRoads(roads);
    return roads;
}

/** The answer key of the fault execution's component of this kind, as its file rows name it. */
const ComponentIdItem photoKey = FaultExecution::keyOf(3);

/** The fault execution with every answer row stored, as an open task has them. */
void storeAnswerRows(Roads &r)
{
    using namespace FaultExecution;
    QVERIFY(r.storage.saveReserveData(content(4)));
    QVERIFY(r.storage.saveAnsweredChain({answeredChain()}, {answeredQuestion()}, answeredRows(4)));
}

/** The repository's write roads of answer files. */
void addFileRoads(QMap<QString, Road> &roads)
{
    const QStringList tables{QStringLiteral("fileattachmentdata"), QStringLiteral("answeredcomponentdata")};
    // A file row and an id in the answer fit in the pages of the rows before them.
    Road attach{
        tables, storeAnswerRows,
        [](Roads &r) {
            return r.attachments.addPhotoToAnswer(photoKey, QStringLiteral("/media/photo-1.jpg"), {}, QDateTime(), -1)
                .isEmpty();
        },
        QStringLiteral("answeredcomponentdata"), QStringLiteral("NEW.id = 1003")};
    attach.growsTheFile = false;
    roads.insert(QStringLiteral("photo attached through the repository"), attach);

    // Rows of a file from the server are small: they fit in the page of the rows before them.
    Road serverFile{
        tables, storeAnswerRows,
        [](Roads &r) {
            return r.attachments
                .addServerAttachment(photoKey, 900, QStringLiteral("https://files.example/900"),
                                     ComponentType(ComponentType::Photo), QStringLiteral("/media/photo-900.jpg"), {},
                                     QDateTime(), 0)
                .fileUrl.isEmpty();
        },
        QStringLiteral("fileattachmentdata"), QStringLiteral("NEW.serverId = 900")};
    serverFile.growsTheFile = false;
    roads.insert(QStringLiteral("server file recorded through the repository"), serverFile);

    Road detach{
        tables,
        [](Roads &r) {
            storeAnswerRows(r);
            QVERIFY(!r.attachments.addPhotoToAnswer(photoKey, QStringLiteral("/media/photo-1.jpg"), {}, QDateTime(), -1)
                         .isEmpty());
        },
        [](Roads &r) {
            const QList<AttachmentItem> attached = r.attachments.getAttachments(photoKey);
            return attached.size() == 1 && !r.attachments.removeAttachment(photoKey, attached.first());
        },
        QStringLiteral("fileattachmentdata"), QStringLiteral("OLD.componentId = 1003"), QStringLiteral("DELETE")};
    detach.growsTheFile = false;
    roads.insert(QStringLiteral("photo removed through the repository"), detach);
}

/** The message the page shows when track points cannot be stored, as the list hands it on. */
int toldPointsNotStored(const Screen &s)
{
    int told = 0;
    for (const QString &message : s.messages)
        told += message.contains(QStringLiteral("Точки трека не удаётся сохранить")) ? 1 : 0;
    return told;
}

int toldAnswerNotStored(const ProgressFixture &s)
{
    int told = 0;
    for (const QString &message : s.messages)
        told += message.contains(QStringLiteral("Ответ не сохранён")) ? 1 : 0;
    return told;
}

/** Two points recorded, and the recording stopped or going on. */
void recordTwoPoints(Screen &s, bool stop)
{
    QVERIFY(s.track());
    QVERIFY(QMetaObject::invokeMethod(s.track(), "onResumeTrack"));
    s.move(55.1, 37.1);
    s.move(55.2, 37.2);
    QCOMPARE(Screen::storedTrack().size(), 2);
    if (stop)
        QVERIFY(QMetaObject::invokeMethod(s.track(), "onStopTrack"));
}

/** A clear of the track answer, recording or not: refused, the page is told and keeps the points. */
ScreenRoad clearingATrack(bool stopped)
{
    // Stopping a recording stores its answer on its own: only the points tell what the clear kept.
    QStringList tables{QStringLiteral("answeredtrackpointdata")};
    if (stopped)
        tables.append(QStringLiteral("answeredcomponentdata"));
    ScreenRoad road{
        tables,
        [stopped](Screen &s) { recordTwoPoints(s, stopped); },
        [](Screen &s) {
            const bool cleared = s.track()->clearComponentItem();
            return !cleared && toldAnswerNotStored(s) == 1 && s.pointsShown() == 2;
        },
        QStringLiteral("answeredtrackpointdata"), QStringLiteral("OLD.componentId = 13"), QStringLiteral("DELETE")};
    road.afterwards = [](Screen &s) {
        QVERIFY(s.track()->clearComponentItem());
        QCOMPARE(s.pointsShown(), 0);
        // What is sent reads the stored points: none of the cleared track is left.
        QCOMPARE(s.storage()->getAnsweredTrackPoints(ProgressFixture::key(13)), QList<TrackPoint>());
        QCOMPARE(s.track()->property("isTrackRecording").toBool(), false);
    };
    // Deleting rows needs no new page.
    road.growsTheFile = false;
    return road;
}

QMap<QString, ScreenRoad> screenRoads()
{
    QMap<QString, ScreenRoad> roads;

    // Each fix refused is kept in memory and stored before the next one, in the order taken.
    ScreenRoad recorded{
        {QStringLiteral("answeredtrackpointdata")},
        [](Screen &s) {
            QVERIFY(s.track());
            QVERIFY(QMetaObject::invokeMethod(s.track(), "onResumeTrack"));
            s.move(55.1, 37.1);
            QCOMPARE(Screen::storedTrack().size(), 1);
        },
        [](Screen &s) {
            s.move(55.2, 37.2);
            s.move(55.3, 37.3);
            return toldPointsNotStored(s) == 1 && s.pointsShown() == 3;
        },
        QStringLiteral("answeredtrackpointdata"), QStringLiteral("NEW.latitude > 55.15")};
    recorded.afterwards = [](Screen &s) {
        s.move(55.4, 37.4);
        const QList<QPair<double, qint64>> stored = Screen::storedTrack();
        QCOMPARE(stored.size(), 4);
        for (int i = 0; i < stored.size(); ++i) {
            QCOMPARE(stored.at(i).first, 55.1 + 0.1 * i);
            if (i > 0)
                QVERIFY(stored.at(i).second >= stored.at(i - 1).second);
        }
        QCOMPARE(s.pointsShown(), 4);
        QCOMPARE(toldPointsNotStored(s), 1);
    };
    // One point fits in the page of the one before.
    recorded.growsTheFile = false;
    roads.insert(QStringLiteral("recorded track"), recorded);

    roads.insert(QStringLiteral("clearing a stopped track"), clearingATrack(true));
    roads.insert(QStringLiteral("clearing a recording track"), clearingATrack(false));
    return roads;
}

/** A produced chain's rows, its question and the manager's answer that lists it. */
const QStringList producedChainTables{QStringLiteral("answeredchaindata"), QStringLiteral("answeredquestiondata"),
                                      QStringLiteral("answeredcomponentdata")};

int chainsShown(ChainManagerFixture &s)
{
    return s.manager() ? s.manager()->property("chainSize").toInt() : -1;
}

/** The chain manager's buttons with two chains produced: a refused write is told once and the page stays. */
QMap<QString, ManagerRoad> managerRoads()
{
    QMap<QString, ManagerRoad> roads;

    // A produced chain's few small rows fit in the pages of the chains before it.
    ManagerRoad add{
        producedChainTables,
        [](ChainManagerFixture &s) { QCOMPARE(s.addChains(2).size(), 2); },
        [](ChainManagerFixture &s) {
            call(s.manager(), "onClickedAdd");
            // Still on the manager's question: no chain was opened.
            return toldAnswerNotStored(s) == 1 && chainsShown(s) == 2 && s.openChain().first == 1;
        },
        QStringLiteral("answeredcomponentdata"), QStringLiteral("NEW.id = 700 AND NEW.answeredPosition > 2")};
    add.growsTheFile = false;
    add.afterwards = [](ChainManagerFixture &s) {
        call(s.manager(), "onClickedAdd");
        QCOMPARE(s.openChain().first, 7);
        QCOMPARE(toldAnswerNotStored(s), 1);
    };
    roads.insert(QStringLiteral("chain manager add"), add);

    // Deleting rows needs no new page.
    ManagerRoad remove{
        producedChainTables,
        [](ChainManagerFixture &s) { QCOMPARE(s.addChains(2).size(), 2); },
        [](ChainManagerFixture &s) {
            call(s.manager(), "onClickedDelete", {0, 0});
            return toldAnswerNotStored(s) == 1 && chainsShown(s) == 2;
        },
        QStringLiteral("answeredcomponentdata"), QStringLiteral("OLD.id = 700"), QStringLiteral("DELETE")};
    remove.growsTheFile = false;
    remove.afterwards = [](ChainManagerFixture &s) {
        call(s.manager(), "onClickedDelete", {0, 0});
        QCOMPARE(chainsShown(s), 1);
        QCOMPARE(toldAnswerNotStored(s), 1);
    };
    roads.insert(QStringLiteral("chain manager delete"), remove);

    // The chain after the deleted one moves down to its place: a refused move keeps both where they were.
    ManagerRoad closeUp = remove;
    closeUp.refusedWhen = QStringLiteral("NEW.id = 700 AND NEW.answeredPosition = 1");
    closeUp.refusedEvent = QStringLiteral("INSERT");
    roads.insert(QStringLiteral("chain manager delete, the chain after it moved"), closeUp);
    return roads;
}

/** The account pages as the view-model set wires them, over a database and a settings file of their own. */
struct AccountPages
{
    DatabaseManager database;
    AccountFixture f{&database};

    AccountPages() { f.build(); }

    QString settingsFolder() { return QFileInfo(f.settings()->userFilePath()).absolutePath(); }

    /** The settings as a program started now reads them: QSettings shares parsed files within a process. */
    std::unique_ptr<SettingsStore> startedNow()
    {
        static int copies = 0;
        const QString copy = QDir(m_copies.path()).filePath(QStringLiteral("copy%1.ini").arg(++copies));
        if (!QFile::copy(f.settings()->userFilePath(), copy))
            return nullptr;
        return std::make_unique<SettingsStore>(copy, f.settings()->deploymentFilePath());
    }

private:
    QTemporaryDir m_copies;
};

/** A road that writes the settings file the way a page does. */
struct SettingsRoad
{
    /**
     * Runs the road; true when the refusal went as the rule of that setting says (told once, or kept for
     * the run to be written with the next write the file takes) and nothing claimed success.
     */
    std::function<bool(AccountPages &)> keptToItsRule;
    /** Once the file takes writes again, what the road kept or left to do goes through. */
    std::function<void(AccountPages &)> afterwards;
};

/** Signs in as inspector 7 through the login page; whether the page said it was signed in. */
bool signInThroughThePage(AccountPages &p)
{
    p.f.replySignIn(7, QStringLiteral("inspector"));
    p.f.replyProfile();
    QSignalSpy successful(p.f.loginModel.get(), &LoginViewModel::loggedInSuccessful);
    const int shownBefore = p.f.shown.size();
    call(p.f.loginModel.get(), "loginUser", {QStringLiteral("e"), QStringLiteral("p")});
    // The page ends either way by letting the busy indicator go; the bound only keeps a page that never ends
    // from hanging the run, and holds on a machine whose every core is busy.
    if (!QTest::qWaitFor([&] { return p.f.shown.mid(shownBefore).contains(QStringLiteral("idle")); },
                         EventWait::limitMs))
        return false;
    QTest::qWait(50);
    return successful.count() == 1;
}

QMap<QString, SettingsRoad> settingsRoads()
{
    QMap<QString, SettingsRoad> roads;

    // The sign-in values are what the next start opens the account with: a sign-in not stored fails.
    roads.insert(QStringLiteral("sign-in"), SettingsRoad{
        [](AccountPages &p) {
            const bool signedIn = signInThroughThePage(p);
            return !signedIn && p.f.shown.filter(LoginInteractor::signInNotStoredText()).size() == 1
                   && p.f.shown.filter(QStringLiteral("error: ")).size() == 1
                   && !p.f.pages.contains(QStringLiteral("push MAIN"))
                   && !p.f.settings()->hasAuthHeaders();
        },
        [](AccountPages &p) {
            QVERIFY(signInThroughThePage(p));
            const std::unique_ptr<SettingsStore> started = p.startedNow();
            QVERIFY(started);
            QCOMPARE(started->agent().value_or(AgentData()).id, 7);
        }});

    // A preference holds for the run and is written with the next write the file takes.
    roads.insert(QStringLiteral("Wi-Fi only toggle"), SettingsRoad{
        [](AccountPages &p) {
            p.f.systemModel.setProperty("isOnlyWifiDownload", true);
            return p.f.systemModel.isOnlyWifiDownload() && p.f.shown.filter(QStringLiteral("error: ")).isEmpty();
        },
        [](AccountPages &p) {
            p.f.tasksFilterModel.setHideOverdue(false);
            const std::unique_ptr<SettingsStore> started = p.startedNow();
            QVERIFY(started);
            QVERIFY(started->isOnlyWifiDownload());
        }});

    roads.insert(QStringLiteral("task list filter"), SettingsRoad{
        [](AccountPages &p) {
            call(&p.f.tasksFilterModel, "setHideOverdue", {false});
            return !p.f.filtersInteractor.hideOverdue() && p.f.shown.filter(QStringLiteral("error: ")).isEmpty();
        },
        [](AccountPages &p) {
            p.f.systemModel.setProperty("isOnlyWifiDownload", true);
            const std::unique_ptr<SettingsStore> started = p.startedNow();
            QVERIFY(started);
            QVERIFY(!started->execution()->hideOverdue());
        }});
    return roads;
}

/** Every file of the folder with its bytes; the lock files of a write come and go. */
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path.endsWith(QLatin1String(".lock")))
            continue;
        QFile file(path);
        files.insert(entries.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

void runSettingsRoad(const SettingsRoad &write, Fault fault, SmallDisk &disk)
{
    AccountPages stage;
    const QString folder = stage.settingsFolder();
    const QMap<QString, QByteArray> before = filesIn(folder);
    QVERIFY(!before.isEmpty());

    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (fault == Fault::FullDisk) {
        QVERIFY(disk.fill());
    } else {
        readOnly = std::make_unique<ReadOnlyFolder>(folder);
        QVERIFY(readOnly->isReadOnly());
    }
    const bool kept = write.keptToItsRule(stage);
    readOnly.reset();
    disk.free();
    QVERIFY2(kept, "the refusal did not go as the setting's rule says");
    QCOMPARE(filesIn(folder), before);
    write.afterwards(stage);
}

/** Every row of the tables, each as one text, in a stable order; a table not there is named so. */
QStringList snapshot(const QStringList &tables)
{
    QStringList rows;
    for (const QString &table : tables) {
        QSqlQuery query;
        if (!query.exec(QStringLiteral("SELECT * FROM ") + table)) {
            rows.append(table + QStringLiteral(": none"));
            continue;
        }
        QStringList tableRows;
        while (query.next()) {
            QStringList values;
            for (int column = 0; column < query.record().count(); ++column)
                values.append(query.value(column).toString());
            tableRows.append(table + QStringLiteral(": ") + values.join(QLatin1Char('|')));
        }
        tableRows.sort();
        rows += tableRows;
    }
    return rows;
}

/** Makes the fault happen on the next write of the road. */
template <typename Stage>
void startFault(const RoadOn<Stage> &write, Fault fault, SmallDisk &disk, std::unique_ptr<PageCap> &cap)
{
    QSqlQuery trigger;
    switch (fault) {
    case Fault::FullDisk:
        QVERIFY(disk.fill());
        break;
    case Fault::PageCap:
        cap = std::make_unique<PageCap>();
        QVERIFY(cap->isCapped());
        break;
    case Fault::RefusedRow:
        QVERIFY2(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_one BEFORE %1 ON %2 WHEN %3 "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                  .arg(write.refusedEvent, write.refusedTable, write.refusedWhen)),
                 qPrintable(trigger.lastError().text()));
        break;
    case Fault::ReadOnlySettings:
        break;
    case Fault::CommitRefused:
        // The row goes in, and so does a row whose deferred key names nothing: only the COMMIT refuses.
        QVERIFY2(trigger.exec(QStringLiteral("CREATE TEMP TABLE refused_parent (id INTEGER PRIMARY KEY)")),
                 qPrintable(trigger.lastError().text()));
        QVERIFY2(trigger.exec(QStringLiteral("CREATE TEMP TABLE refused_at_commit (parent INTEGER REFERENCES "
                                             "refused_parent(id) DEFERRABLE INITIALLY DEFERRED)")),
                 qPrintable(trigger.lastError().text()));
        QVERIFY2(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_at_commit AFTER %1 ON %2 WHEN %3 "
                                             "BEGIN INSERT INTO refused_at_commit VALUES (1); END")
                                  .arg(write.refusedEvent, write.refusedTable, write.refusedWhen)),
                 qPrintable(trigger.lastError().text()));
        break;
    }
}

/** The fault gone: space again, the page cap lifted, the refusing triggers dropped. */
void endFault(SmallDisk &disk, std::unique_ptr<PageCap> &cap)
{
    cap.reset();
    disk.free();
    QSqlQuery drop;
    drop.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse_one"));
    drop.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse_at_commit"));
}

template <typename Stage>
void runRoad(const RoadOn<Stage> &write, Fault fault, SmallDisk &disk)
{
    Stage stage;
    write.before(stage);
    if (QTest::currentTestFailed())
        return;
    const QStringList before = snapshot(write.tables);

    std::unique_ptr<PageCap> cap;
    startFault(write, fault, disk, cap);
    if (QTest::currentTestFailed())
        return;

    const bool told = write.toldNotKept(stage);
    endFault(disk, cap);
    QVERIFY2(told, "the caller was not told that nothing was kept");
    QCOMPARE(snapshot(write.tables), before);
    // No unit is left open to swallow the next write.
    QSqlDatabase connection = QSqlDatabase::database();
    QVERIFY(connection.transaction());
    QVERIFY(connection.rollback());
    if (write.afterwards)
        write.afterwards(stage);
}

} // namespace

class WriteRoadsFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aRefusedWriteIsReportedAndKeepsWhatWasStored_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("fault");

        const auto addRows = [](const auto &roads) {
            for (auto road = roads.cbegin(); road != roads.cend(); ++road) {
                const QByteArray name = road.key().toUtf8();
                QTest::newRow(name + ", full disk") << road.key() << int(Fault::FullDisk);
                if (road->growsTheFile)
                    QTest::newRow(name + ", page cap") << road.key() << int(Fault::PageCap);
                if (road->keepsItsTables) {
                    QTest::newRow(name + ", refused row") << road.key() << int(Fault::RefusedRow);
                    QTest::newRow(name + ", COMMIT refused") << road.key() << int(Fault::CommitRefused);
                }
            }
        };
        addRows(writeRoads());
        addRows(screenRoads());
        addRows(managerRoads());
        for (const QString &road : settingsRoads().keys()) {
            const QByteArray name = road.toUtf8();
            QTest::newRow(name + ", full disk") << road << int(Fault::FullDisk);
            QTest::newRow(name + ", settings folder read-only") << road << int(Fault::ReadOnlySettings);
        }
    }

    void aRefusedWriteIsReportedAndKeepsWhatWasStored()
    {
        QFETCH(QString, road);
        QFETCH(int, fault);
        MessageCatcher quiet;

        SmallDisk disk;
        QTemporaryDir folder;
        if (Fault(fault) == Fault::FullDisk && !disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        const QString place = Fault(fault) == Fault::FullDisk ? disk.path() : folder.path();
        FolderAt data("XDG_DATA_HOME", place);
        // The screen's fixture makes its data folder among the temporary files.
        FolderAt temporary("TMPDIR", place);
        const QMap<QString, ScreenRoad> screen = screenRoads();
        const QMap<QString, ManagerRoad> managers = managerRoads();
        const QMap<QString, SettingsRoad> settings = settingsRoads();
        if (settings.contains(road))
            runSettingsRoad(settings.value(road), Fault(fault), disk);
        else if (screen.contains(road))
            runRoad(screen.value(road), Fault(fault), disk);
        else if (managers.contains(road))
            runRoad(managers.value(road), Fault(fault), disk);
        else
            runRoad(writeRoads().value(road), Fault(fault), disk);
    }
};

TELVARION_TEST(WriteRoadsFaultsTest)
#include "WriteRoadsFaultsTest.moc"
