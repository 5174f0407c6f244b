/*
 * Drives the injunction list, the injunction card and the violation card against a local HTTP
 * server, and checks their rows, signals, messages, opened pages and the requests that arrived. A
 * test builds an InjunctionScreens, scripts the server's replies, calls a model through
 * MetaCall::invoke or directly, and waits for the outcome before comparing. Control runs down a
 * chain: a row chosen in the list fills the card, and a violation chosen in the card fills the
 * violation card. Reply delays set the order of events, so a test can act while a request is still
 * open. Tests that need a given network state create FakeConnman before the screens.
 */
#include "EventWait.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "InjunctionScreens.h"
#include "MetaCall.h"
#include "NetworkTestSupport.h"
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "device/connman/CDBNetworkManager.h"
#include "device/position/SimpleGeoTrackModel.h"
#include "interactors/NetworkStateInteractor.h"
#include "interactors/injunctions/InjunctionsListInteractor.h"
#include "storage/media/FilePathsRepository.h"
#include "viewmodels/progress/InjunctionModel.h"
#include "viewmodels/progress/InjunctionsListModel.h"
#include "viewmodels/progress/ViolationModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using MetaCall::invoke;
using MetaCall::role;

namespace {
// The HTTP methods are matched by the test server; kNotSent is the group under which the violation
// model lists documents of status "uploaded", and it serves as a key in the calls below.
const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");
const QString kNotSent = QStringLiteral("Не отправлено");

// A document as the server sends it. The violation_id stays "v1" even when a test puts the
// document into another violation.
QJsonObject documentJson(const QString &id, const QString &status, const QString &fileName = QString())
{
    // The description carries the id, so a test can tell whose text it got: document d3 reads
    // "текст d3".
    QJsonObject document{{QStringLiteral("id"), id},
                         {QStringLiteral("violation_id"), QStringLiteral("v1")},
                         {QStringLiteral("status"), status},
                         {QStringLiteral("description"), QStringLiteral("текст ") + id},
                         {QStringLiteral("can_be_deleted"), true}};
    // A comment comes with a null file.
    document.insert(QStringLiteral("file"), fileName.isEmpty() ? QJsonValue()
                                                               : QJsonObject{{QStringLiteral("filename"), fileName},
                                                                             {QStringLiteral("byte_size"), 10}});
    return document;
}

// The number is what the card's label shows, so 7 becomes "Нарушение №7". The status starts as
// "not_fixed"; a test that wants another one overwrites the key.
QJsonObject violationJson(const QString &id, int number, const QJsonArray &documents = {},
                          const QString &injunction = QStringLiteral("i1"))
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("injunction_id"), injunction},
                       {QStringLiteral("index_number"), number},
                       {QStringLiteral("status"), QStringLiteral("not_fixed")},
                       {QStringLiteral("documents"), documents}};
}

// A parsed violation for tests that set the model directly, with no request. Its number is 1 and
// its injunction "i1", whatever the id.
ServerViolationData violation(const QString &id, const QJsonArray &documents = {})
{
    return ServerViolationData::fromJson(violationJson(id, 1, documents));
}

/** A file of exactly this many bytes. */
QString fileOfSize(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    // Setting the length is enough, as the tests look at size and name and not at the bytes. The
    // file is closed when the object goes out of scope, before the caller hands the path to a
    // model.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(size);
    return path;
}

/** The geometry of the GeoJSON feature a part carries. */
QJsonObject geometryOf(const TestHttpServer::Part &part)
{
    // A part that is not JSON or has no geometry gives an empty object, so the caller's comparison
    // fails instead of the helper.
    return QJsonDocument::fromJson(part.content).object().value(QStringLiteral("geometry")).toObject();
}

// Keeps the order of the parts in the request; the tests compare it as well as the names.
QStringList partNames(const TestHttpServer::Request &request)
{
    QStringList names;
    for (const TestHttpServer::Part &part : request.parts)
        names.append(part.name);
    return names;
}

} // namespace

// Each test slot builds its own screens and server, so recorded events, opened pages and request
// counts start from nothing.
class InjunctionModelsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this ahead of the test slots, so the private bus is chosen before a network
    // manager is built. If it fails, the slots are not run.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // Reads the roles by number as well as checking the order, so a change in the role numbering
    // fails here even if the role names stay.
    void listRolesOrderAndCounts()
    {
        InjunctionScreens screens;
        // Taken once, so that the offsets below are all counted from the same day.
        const QDate today = QDate::currentDate();
        QVERIFY(screens.loadList({injunctionJson("march", QDate(2024, 3, 5), true)}));
        const QModelIndex first = screens.list.index(0, 0);
        // The same planned date comes in two forms: 261 gives the text for display, 267 the QDate
        // itself.
        QCOMPARE(screens.list.data(first, 261), QVariant("05.03.2024"));
        QCOMPARE(screens.list.data(first, 267), QVariant(QDate(2024, 3, 5)));
        QCOMPARE(screens.list.data(first, 262), QVariant("fakeRoleForHelp"));
        // An invalid QVariant is expected here: this role has no value for the row.
        QCOMPARE(screens.list.data(first, 275), QVariant());

        // Not-fixed first; then nearness of the planned date, past and future alike.
        QVERIFY(screens.loadList({injunctionJson("minus5", today.addDays(-5)),
                                  injunctionJson("plus2", today.addDays(2)),
                                  injunctionJson("far", today.addDays(300), false, true),
                                  injunctionJson("minus1", today.addDays(-1))}));
        // "far" leads in spite of its 300 days because it has a violation that is not fixed. The
        // rest follow by distance in days: 1 for minus1, 2 for plus2, 5 for minus5.
        QCOMPARE(screens.rowIds(), (QStringList{"far", "minus1", "plus2", "minus5"}));

        // Unviewed injunctions that came after the last reset.
        QVERIFY(screens.loadList({injunctionJson("a", today), injunctionJson("b", today), injunctionJson("c", today),
                                  injunctionJson("seen", today, true)}));
        // Reset empties the rows but keeps what the next count is measured against.
        invoke(&screens.list, "reset");
        QCOMPARE(screens.list.rowCount(), 0);
        QJsonArray five;
        for (const char *id : {"a", "b", "c", "d", "e"})
            five.append(injunctionJson(id, today));
        QVERIFY(screens.loadList(five));
        // Three unviewed rows stood at the reset, "seen" being viewed already, and five unviewed
        // ones come after it: 5 - 3 = 2 new, d and e.
        QCOMPARE(invoke(&screens.list, "checkNewInjunctionsCount").toInt(), 2);
    }

    // A load without arguments is a background one. The first that finds no network reports it,
    // the next ones keep quiet, and a load that succeeds makes the report due again.
    void backgroundLoadsReportNoNetworkOnceUntilOneSucceeds()
    {
        FakeConnman connman(QStringLiteral("online"));
        InjunctionScreens screens;
        QVERIFY(screens.networkState.isNetworkAvailable());
        // This reply serves both online loads of the test, the one below and the one after the
        // network returns.
        screens.reply(kGet, QStringLiteral("/api/v1/injunctions"),
                      results({injunctionJson("a", QDate::currentDate())}));
        QSignalSpy background(&screens.list, &InjunctionsListModel::listUpdatedInBackground);
        invoke(&screens.list, "loadInjunctions");
        TRY_COMPARE(screens.list.rowCount(), 1);
        // The signal belongs to a load that brought data in the background.
        QCOMPARE(background.count(), 1);

        // The state travels over the bus, so the change is not seen at once. Waits until the
        // interactor shows the wanted value and returns false if the time limit passes first.
        const auto switchTo = [&](const char *state, bool available) {
            connman.setState(QString::fromLatin1(state));
            return QTest::qWaitFor([&] { return screens.networkState.isNetworkAvailable() == available; },
                                   EventWait::limitMs);
        };
        QVERIFY(switchTo("offline", false));
        // Three tries, one message. It is checked without waiting, because the refusal is reported
        // within the call itself.
        for (int i = 0; i < 3; ++i)
            invoke(&screens.list, "loadInjunctions");
        QCOMPARE(screens.errors(), QStringList{messageOf(2, NetworkStateInteractor::noNetworkMessage())});
        // Background loads leave the busy indicator alone, whether they succeed or not.
        QVERIFY(!screens.events.contains("busy"));

        QVERIFY(switchTo("online", true));
        invoke(&screens.list, "loadInjunctions");
        // One request from the first load and one from this; the three offline tries sent none.
        TRY_COMPARE(screens.requestsTo(kGet, QStringLiteral("/api/v1/injunctions")), 2);
        // The server has the request, but the model may not have its reply yet. Only a finished
        // load makes the report due again, so going offline at once could spoil the next check.
        QTest::qWait(100);
        QVERIFY(switchTo("offline", false));
        invoke(&screens.list, "loadInjunctions");
        invoke(&screens.list, "loadInjunctions");
        // One error from the first offline spell and one from the second, although two loads were
        // tried in it.
        QCOMPARE(screens.errors().size(), 2);
        // The row loaded earlier survives the failed loads.
        QCOMPARE(screens.list.rowCount(), 1);
    }

    // Clearing all three screens while a list load is open must make the late reply harmless: no
    // rows, no completion, no injunction on the card.
    void clearedScreensTakeNoLateReply()
    {
        InjunctionScreens screens;
        QVERIFY(screens.loadList({injunctionJson("a", QDate::currentDate())}));
        // Held back for 300 ms so that the clears below run first. Its two rows would show in
        // rowCount() if they were taken.
        screens.reply(kGet, QStringLiteral("/api/v1/injunctions"),
                      results({injunctionJson("b", QDate::currentDate()), injunctionJson("c", QDate::currentDate())}),
                      300);
        bool completed = false;
        // The blocking form of the load: it opens a busy level, which has to be closed even though
        // the result is dropped.
        screens.list.loadInjunctions(true, [&completed] { completed = true; });
        screens.card.setInjunction(ServerInjunctionData::fromJson(injunctionJson("a", QDate::currentDate())));
        screens.violationModel.setViolation(violation(QStringLiteral("v1")));

        screens.list.clear();
        screens.card.clear();
        screens.violationModel.clear();
        QCOMPARE(screens.list.rowCount(), 0);
        QCOMPARE(screens.list.checkNewInjunctionsCount(), 0);
        QVERIFY(!screens.card.injunction());
        QCOMPARE(screens.card.violationsCount(), 0);
        QVERIFY(!screens.violationModel.violation());
        QVERIFY(screens.violationModel.attachmentsGroupNames().isEmpty());

        // The reply of the load asked before comes, closes its busy level and fills nothing.
        TRY_VERIFY(!screens.info.isBlockInput());
        // The busy level may close before the rest of the reply is handled, so a little more time
        // is given before looking for rows that should not be there.
        QTest::qWait(50);
        QCOMPARE(screens.list.rowCount(), 0);
        QVERIFY(!completed);
        QVERIFY(!screens.card.injunction());
    }

    // The row opens only once its violations are loaded, and the viewed mark follows the
    // injunction's id, not the row it had when chosen.
    void selectingAnUnviewedRowOpensTheCardAndMarksItsIdViewed()
    {
        InjunctionScreens screens;
        const QDate today = QDate::currentDate();
        QVERIFY(screens.loadList({injunctionJson("i1", today.addDays(1)), injunctionJson("i2", today.addDays(5))}));
        // The 200 ms delay lets the test see that no page is opened right after the choice.
        screens.reply(kGet, QStringLiteral("/api/v1/injunctions/i1/violations"),
                      results({violationJson("v1", 1), violationJson("v2", 2)}), 200);
        // The viewed reply comes after a reload that puts the row elsewhere.
        screens.reply(kPost, QStringLiteral("/api/v1/injunctions/i1/viewed"), "{}", 800);
        QSignalSpy changed(&screens.list, &QAbstractItemModel::dataChanged);

        // An int chooses by row, a string chooses by the ERKNM number, as further below, and -1
        // empties the card.
        invoke(&screens.list, "selectInjunction", {0});
        QVERIFY(screens.pages.isEmpty());
        TRY_COMPARE(screens.pages, QStringList{"injunctionCardPage"});
        QCOMPARE(invoke(&screens.card, "violationsCount").toInt(), 2);
        QCOMPARE(invoke(&screens.card, "violationLabel", {1}).toString(), QStringLiteral("Нарушение №2"));

        // The reload swaps the rows: i2 is now 0 days away and i1 is 9, so i1 moves from row 0 to
        // row 1. Both arrive unviewed, so a viewed flag seen later can come only from the viewed
        // reply.
        QVERIFY(screens.loadList({injunctionJson("i2", today), injunctionJson("i1", today.addDays(9))}));
        QCOMPARE(screens.rowIds(), (QStringList{"i2", "i1"}));
        // Still zero: the viewed reply is held for 800 ms and a reload does not emit dataChanged.
        // This needs the reload to end within that time.
        QCOMPARE(changed.count(), 0);
        TRY_COMPARE(changed.count(), 1);
        // Row 1 is where i1 stands now; marking by the old row would have hit i2.
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(role(&screens.list, 1, "isViewed"), QVariant(true));
        QCOMPARE(role(&screens.list, 0, "isViewed"), QVariant(false));
        QCOMPARE(screens.requestsTo(kPost, QStringLiteral("/api/v1/injunctions/i1/viewed")), 1);
        QCOMPARE(screens.requestsTo(kGet, QStringLiteral("/api/v1/injunctions/i1/violations")), 1);

        // A viewed row asks nothing more.
        invoke(&screens.list, "selectInjunction", {1});
        TRY_COMPARE(screens.pages.size(), 2);
        // Leaves time for an unwanted second viewed request to reach the server before they are
        // counted.
        QTest::qWait(100);
        QCOMPARE(screens.requestsTo(kPost, QStringLiteral("/api/v1/injunctions/i1/viewed")), 1);

        // An unknown number gives an information message and leaves the card as it was.
        invoke(&screens.list, "selectInjunction", {QStringLiteral("X")});
        QCOMPARE(screens.events.last(), messageOf(0, "Предписание с таким номером отсутствует."));
        QVERIFY(screens.card.injunction());

        // Emptying the card opens no page, so the two pages from before remain the count.
        invoke(&screens.list, "selectInjunction", {-1});
        QVERIFY(!screens.card.injunction());
        QCOMPARE(screens.pages.size(), 2);
    }

    // A later choice replaces one that is still loading: one page opens, and it shows the later
    // injunction.
    void choosingAnotherInjunctionWhileOneLoadsShowsTheLastChosen()
    {
        InjunctionScreens screens;
        const QDate today = QDate::currentDate();
        QVERIFY(screens.loadList({injunctionJson("A", today, true), injunctionJson("B", today.addDays(3), true)}));
        // A is slow and B quick, and their violations are numbered 1 against 7 and 8, so the label
        // tells whose data the card holds. Both rows are viewed already, which keeps viewed
        // requests out of the test.
        screens.reply(kGet, QStringLiteral("/api/v1/injunctions/A/violations"), results({violationJson("a1", 1, {}, "A")}),
                      500);
        screens.reply(kGet, QStringLiteral("/api/v1/injunctions/B/violations"),
                      results({violationJson("b1", 7, {}, "B"), violationJson("b2", 8, {}, "B")}));

        // The two choices follow each other without a wait, so B is chosen while A is still
        // loading.
        invoke(&screens.list, "selectInjunction", {QStringLiteral("A")});
        invoke(&screens.list, "selectInjunction", {QStringLiteral("B")});
        TRY_COMPARE(screens.pages, QStringList{"injunctionCardPage"});
        QTest::qWait(100);
        QCOMPARE(screens.pages.size(), 1);
        QCOMPARE(screens.card.injunction()->id, QStringLiteral("B"));
        QCOMPARE(invoke(&screens.card, "erknmKnmId").toString(), QStringLiteral("B"));
        QCOMPARE(invoke(&screens.card, "violationsCount").toInt(), 2);
        QCOMPARE(invoke(&screens.card, "violationLabel", {0}).toString(), QStringLiteral("Нарушение №7"));
        // Every busy level opened was closed.
        QCOMPARE(screens.events.count("busy"), screens.events.count("idle"));

        // The same injunction asked twice while it loads loads once.
        screens.reply(kGet, QStringLiteral("/api/v1/injunctions/B/violations"), results({violationJson("b1", 7, {}, "B")}),
                      200);
        // The reply takes 200 ms, so the second choice finds the first still loading and must not
        // start another load.
        invoke(&screens.list, "selectInjunction", {QStringLiteral("B")});
        invoke(&screens.list, "selectInjunction", {QStringLiteral("B")});
        TRY_COMPARE(screens.pages.size(), 2);
        // Longer than the reply's delay, so a second load or a second page would have shown itself
        // by now.
        QTest::qWait(300);
        QCOMPARE(screens.pages.size(), 2);
        // One request from the round against A and one from this pair of choices.
        QCOMPARE(screens.requestsTo(kGet, QStringLiteral("/api/v1/injunctions/B/violations")), 2);
    }

    // The status decides the group: "uploaded" is not sent, "approved" is accepted, and an unknown
    // status such as "weird" goes to "Не определен".
    void documentsAreGroupedByTheirReviewState()
    {
        InjunctionScreens screens;
        ViolationModel &model = screens.violationModel;
        QSignalSpy groups(&model, &ViolationModel::attachmentGroupsUpdated);
        QSignalSpy attachments(&model, &ViolationModel::attachmentsUpdated);
        const ServerViolationData held =
            violation("v1", {documentJson("d1", "uploaded", "a.pdf"), documentJson("d2", "approved", "b.jpg"),
                             documentJson("d3", "weird"), documentJson("d4", "uploaded", "c.mp4")});
        model.setViolation(held);
        // The accepted group comes before the not sent one although an uploaded document is first
        // in the data. The group of unknown statuses is left out of the names but can still be
        // asked for by name, as the next check does.
        QCOMPARE(invoke(&model, "attachmentsGroupNames").toStringList(), (QStringList{"Принято", kNotSent}));
        QCOMPARE(invoke(&model, "attachmentsGroupCount", {QStringLiteral("Не определен")}).toInt(), 1);
        // True with an approved document present, so it does not require all documents to be
        // uploaded.
        QCOMPARE(invoke(&model, "onlyUploadedAttachmentsExists").toBool(), true);
        QCOMPARE(invoke(&model, "isEditableViolation").toBool(), true);
        const auto type = [&](const QString &group, int index) {
            return MetaCall::enumValue(invoke(&model, "attachmentType", {group, index}));
        };
        // The index counts within the group: c.mp4 is the fourth document but number 1 among those
        // not sent. The type agrees with the file's extension, and a document without a file is a
        // comment.
        QCOMPARE(type(kNotSent, 0), int(ViolationModel::File));
        QCOMPARE(type(kNotSent, 1), int(ViolationModel::Video));
        QCOMPARE(type("Принято", 0), int(ViolationModel::Photo));
        QCOMPARE(type("Не определен", 0), int(ViolationModel::Comment));
        QCOMPARE(invoke(&model, "attachmentDescription", {QStringLiteral("Не определен"), 0}).toString(),
                 QStringLiteral("текст d3"));
        // A document with a file is described by its file name; the comment above is described by
        // its text.
        QCOMPARE(invoke(&model, "attachmentDescription", {kNotSent, 0}).toString(), QStringLiteral("a.pdf"));
        // Places that do not exist give empty values.
        QCOMPARE(invoke(&model, "attachmentDescription", {kNotSent, 5}).toString(), QString());
        QCOMPARE(invoke(&model, "attachmentCanBeDeleted", {QStringLiteral("Нет"), 0}).toBool(), false);
        QVERIFY(!invoke(&model, "attachmentSentAtDateTime", {kNotSent, -1}).toDateTime().isValid());

        // Drops the signals of the first setViolation, so the counts below belong to the calls
        // that follow.
        groups.clear();
        attachments.clear();
        QSignalSpy editable(&model, &ViolationModel::isEditableViolationChanged);
        // Equal data again: neither the groups nor the documents are announced, yet the editable
        // signal is still emitted.
        model.setViolation(held);
        QCOMPARE(groups.count(), 0);
        QCOMPARE(attachments.count(), 0);
        QCOMPARE(editable.count(), 1);

        // A document that moves group regroups; the set of names is the same, so only the documents changed.
        ServerViolationData moved = held;
        // The change is made in a copy. d1 joins d2 in the accepted group while d4 stays not sent,
        // so both names remain and the accepted count becomes 2.
        moved.documents[0].status = QStringLiteral("approved");
        model.setViolation(moved);
        QCOMPARE(groups.count(), 0);
        QCOMPARE(attachments.count(), 1);
        QCOMPARE(invoke(&model, "attachmentsGroupCount", {QStringLiteral("Принято")}).toInt(), 2);
    }

    // Follows three uploads into one violation: without a place, with a single point, and with a
    // recorded track. Each stands in the list as a placeholder until the server's document
    // replaces it.
    void attachmentsAreUploadedWithTheirPlace()
    {
        InjunctionScreens screens;
        QTemporaryDir dir;
        ViolationModel &model = screens.violationModel;
        const QString documents = QStringLiteral("/api/v1/violations/v1/documents");
        model.setViolation(violation("v1"));

        screens.reply(kPost, documents, QJsonDocument(documentJson("big", "uploaded", "big.jpg")).toJson());
        // Exactly 6000000 bytes pass and one more is refused below, so the limit itself is still
        // allowed.
        invoke(&model, "onAttachmentAdded", {fileOfSize(dir, "big.jpg", 6000000)});
        // Already 1 before the reply: this is the placeholder. The reply then puts the document
        // "big" in its stead.
        QCOMPARE(model.violation()->documents.size(), 1);
        TRY_COMPARE(model.violation()->documents.first().id, QStringLiteral("big"));
        QCOMPARE(screens.server().lastRequest().parts.last().content.size(), 6000000);
        // With no place given, the coordinate parts are left out of the request altogether.
        QCOMPARE(partNames(screens.server().lastRequest()), (QStringList{"description", "file"}));

        // Refused while another operation holds the indicator: that one keeps it.
        screens.info.showBusyIndicatorUi();
        invoke(&model, "onAttachmentAdded", {fileOfSize(dir, "huge.jpg", 6000001)});
        QCOMPARE(screens.errors().last(), messageOf(2, "Размер прикладываемых файлов не должен превышать 6Мб"));
        // Still the one request of the first upload: the size is checked before anything is sent.
        QCOMPARE(screens.server().requestCount(), 1);
        QVERIFY(screens.info.isBlockInput());
        screens.info.hideBusyIndicatorUi();
        QVERIFY(!screens.info.isBlockInput());

        // A photo with its place, answered late: the placeholder stands meanwhile.
        screens.reply(kPost, documents, QJsonDocument(documentJson("photo", "uploaded", "p.jpg")).toJson(), 400);
        // A file URL is taken as well as a plain path. The place is longitude, then latitude, the
        // order GeoJSON uses, and so it comes out in the point below.
        invoke(&model, "onAttachmentAdded",
               {QUrl::fromLocalFile(fileOfSize(dir, "p.jpg", 10)).toString(), false, 37.6, 55.7});
        // "big" and the placeholder, which holds index 1 until the reply comes after 400 ms.
        QCOMPARE(invoke(&model, "attachmentsGroupCount", {kNotSent}).toInt(), 2);
        QCOMPARE(MetaCall::enumValue(invoke(&model, "attachmentType", {kNotSent, 1})),
                 int(ViolationModel::Placeholder));
        QCOMPARE(invoke(&model, "attachmentDescription", {kNotSent, 1}).toString(),
                 QStringLiteral("Идет загрузка файла..."));
        TRY_COMPARE(invoke(&model, "attachmentDescription", {kNotSent, 1}).toString(), QStringLiteral("p.jpg"));
        // The document took the placeholder's position instead of being added beside it, so the
        // count stays at 2.
        QCOMPARE(invoke(&model, "attachmentsGroupCount", {kNotSent}).toInt(), 2);
        const TestHttpServer::Request photo = screens.server().lastRequest();
        QCOMPARE(partNames(photo), (QStringList{"description", "coordinates", "fake_сoordinates", "file"}));
        QCOMPARE(photo.parts.at(0).content, QStringLiteral("Фото").toUtf8());
        const QJsonObject point = geometryOf(photo.parts.at(1));
        QCOMPARE(point.value("type").toString(), QStringLiteral("Point"));
        QCOMPARE(point.value("coordinates").toArray(), (QJsonArray{37.6, 55.7}));
        QCOMPARE(photo.parts.at(2).content, QByteArray("false"));

        // A video with the three points recorded while it was shot.
        const QList<QPair<double, double>> recorded{{37.1, 55.1}, {37.2, 55.2}, {37.3, 55.3}};
        // Recorded before the upload, because the call below gives no place and the line has to
        // come from the track.
        for (const auto &place : recorded) {
            TrackPoint trackPoint;
            trackPoint.longitude = place.first;
            trackPoint.latitude = place.second;
            screens.track.addPoint(trackPoint);
        }
        screens.reply(kPost, documents, QJsonDocument(documentJson("video", "uploaded", "v.mp4")).toJson());
        // At 7000000 bytes this is over the limit that refused the photo, and it still goes
        // through: the limit does not hold for this upload.
        invoke(&model, "onAttachmentAdded", {fileOfSize(dir, "v.mp4", 7000000), true});
        TRY_COMPARE(model.violation()->documents.last().id, QStringLiteral("video"));
        QCOMPARE(invoke(&model, "attachmentsGroupCount", {kNotSent}).toInt(), 3);
        const TestHttpServer::Request video = screens.server().lastRequest();
        QCOMPARE(video.parts.at(0).content, QStringLiteral("Видео").toUtf8());
        const QJsonObject line = geometryOf(video.parts.at(1));
        QCOMPARE(line.value("type").toString(), QStringLiteral("LineString"));
        // The points keep the order in which they were recorded.
        QCOMPARE(line.value("coordinates").toArray(),
                 (QJsonArray{QJsonArray{37.1, 55.1}, QJsonArray{37.2, 55.2}, QJsonArray{37.3, 55.3}}));
    }

    // The returned documents carry no time of sending, so the valid time found at the end was set
    // by the model on confirmation.
    void confirmationStampsTheDocumentsThatWaitedToBeSent()
    {
        InjunctionScreens screens;
        ViolationModel &model = screens.violationModel;
        model.setViolation(violation("v1", {documentJson("d1", "uploaded"), documentJson("d2", "approved")}));
        // The server moves d1 on to "awaiting_evaluation" and leaves d2 approved; only d1 was
        // waiting to be sent.
        const QJsonObject returned =
            violationJson("v1", 1, {documentJson("d1", "awaiting_evaluation"), documentJson("d2", "approved")});
        screens.reply(kPost, QStringLiteral("/api/v1/violations/v1/corrections"), QJsonDocument(returned).toJson());
        QSignalSpy confirmed(&model, &ViolationModel::violationFixConfirmed);
        invoke(&model, "confirmViolationFix");
        TRY_COMPARE(confirmed.count(), 1);
        QCOMPARE(screens.requestsTo(kPost, QStringLiteral("/api/v1/violations/v1/corrections")), 1);
        // The message is the last event, so the busy indicator was closed before it was shown.
        QCOMPARE(screens.events.last(), messageOf(0, "Материалы предоставлены. Ожидается ответ инспектора"));
        QCOMPARE(screens.events.count("busy"), 1);
        QCOMPARE(screens.events.count("idle"), 1);
        QVERIFY(invoke(&model, "attachmentSentAtDateTime", {QStringLiteral("Ожидает оценки"), 0})
                    .toDateTime()
                    .isValid());
        // d2 was not part of this sending and gets no time.
        QVERIFY(!invoke(&model, "attachmentSentAtDateTime", {QStringLiteral("Принято"), 0}).toDateTime().isValid());
    }

    // The reply belongs to v1, but v2 is on the screen when it arrives, so v2 must keep its one
    // document and its groups.
    void lateUploadLeavesAnotherViolationUntouched()
    {
        InjunctionScreens screens;
        QTemporaryDir dir;
        ViolationModel &model = screens.violationModel;
        model.setViolation(violation("v1"));
        screens.reply(kPost, QStringLiteral("/api/v1/violations/v1/documents"),
                      QJsonDocument(documentJson("late", "uploaded", "late.jpg")).toJson(), 300);
        invoke(&model, "onAttachmentAdded", {fileOfSize(dir, "late.jpg", 10)});
        // Switched at once, while the upload's reply is still held back for 300 ms.
        model.setViolation(violation("v2", {documentJson("x", "approved")}));
        TRY_COMPARE(screens.server().requestCount(), 1);
        // Outlasts the 300 ms delay, so the reply has had time to do harm before the documents are
        // checked.
        QTest::qWait(500);
        QCOMPARE(model.violation()->documents.size(), 1);
        QCOMPARE(model.violation()->documents.first().id, QStringLiteral("x"));
        QCOMPARE(invoke(&model, "attachmentsGroupNames").toStringList(), QStringList{"Принято"});
    }

    // Offline, adding, removing and confirming are each refused before a request is sent, and the
    // document stays where it was.
    void withoutNetworkTheGroupsStay()
    {
        FakeConnman connman(QStringLiteral("offline"));
        InjunctionScreens screens;
        connman.settle();
        // Checked first, since the refusals below mean nothing if the state has not reached the
        // interactor.
        QVERIFY(!screens.networkState.isNetworkAvailable());
        QTemporaryDir dir;
        ViolationModel &model = screens.violationModel;
        model.setViolation(violation("v1", {documentJson("d1", "uploaded", "a.jpg")}));
        QSignalSpy groups(&model, &ViolationModel::attachmentGroupsUpdated);

        invoke(&model, "onAttachmentAdded", {fileOfSize(dir, "p.jpg", 10)});
        invoke(&model, "onAttachmentRemoved", {kNotSent, 0});
        invoke(&model, "confirmViolationFix");
        const QString offline = messageOf(2, NetworkStateInteractor::noNetworkMessage());
        // One error for each action: the rule of reporting once, kept by the list's background
        // loads, does not apply here.
        QCOMPARE(screens.errors(), (QStringList{offline, offline, offline}));
        QCOMPARE(screens.events.count("busy"), screens.events.count("idle"));
        // d1 was not removed and no placeholder was left by the refused upload.
        QCOMPARE(invoke(&model, "attachmentsGroupCount", {kNotSent}).toInt(), 1);
        QCOMPARE(groups.count(), 0);
        QCOMPARE(screens.server().requestCount(), 0);

        // The card loads nothing, and a load with a completion always tells why.
        screens.card.setInjunction(ServerInjunctionData::fromJson(injunctionJson("i1", QDate::currentDate())));
        bool completed = false;
        screens.card.loadViolations([&completed] { completed = true; });
        QVERIFY(!completed);
        // The fourth error comes from the card's load; its completion is not run.
        QCOMPARE(screens.errors().size(), 4);
        QCOMPARE(invoke(&screens.card, "violationsCount").toInt(), 0);
        QCOMPARE(invoke(&screens.card, "notFixedViolationsExists").toBool(), false);
    }

    // Works on the card without loading from the server. The search filters what violationsCount()
    // and violationLabel() show, not the violations the card holds.
    void cardSearchesAndTakesBackTheViolationCardsChanges()
    {
        InjunctionScreens screens;
        QList<ServerViolationData> violations;
        for (int number : {1, 2, 10}) {
            QJsonObject json = violationJson(QStringLiteral("v%1").arg(number), number);
            // Number 2 is planned for 1 April 2024, the others for 1 March, so a search by month
            // can pick it out.
            json.insert("planned_fix_date", QDate(2024, number == 2 ? 4 : 3, 1).toString(Qt::ISODate));
            // Replaces the status for 1 and 2, which leaves 10 as the only violation not fixed.
            if (number != 10)
                json.insert("status", "fixed");
            violations.append(ServerViolationData::fromJson(json));
        }
        screens.card.setViolations(violations);
        // Sets the query and collects the labels then shown, in order. The query stays set
        // afterwards.
        const auto found = [&](const QString &query) {
            invoke(&screens.card, "setSearchQuery", {query});
            QStringList labels;
            for (int i = 0; i < invoke(&screens.card, "violationsCount").toInt(); ++i)
                labels.append(invoke(&screens.card, "violationLabel", {i}).toString());
            return labels;
        };
        // The query matches any part of the label, so "№1" finds №10 too; the next line shows that
        // case does not matter.
        QCOMPARE(found("№1"), (QStringList{"Нарушение №1", "Нарушение №10"}));
        QCOMPARE(found("нарушение"), (QStringList{"Нарушение №1", "Нарушение №2", "Нарушение №10"}));
        // Dates are searched in their displayed form: "04.2024" is part of 01.04.2024. Number 10
        // is now hidden, which the next check relies on.
        QCOMPARE(found("04.2024"), QStringList{"Нарушение №2"});
        // Violations hidden by the search still count.
        QVERIFY(invoke(&screens.card, "notFixedViolationsExists").toBool());

        // The violation card's changes come back into the list, matched by id.
        invoke(&screens.card, "setSearchQuery", {QString()});
        // The empty query brought all three back, so index 1 is v2.
        invoke(&screens.card, "selectViolation", {1});
        QCOMPARE(screens.pages, QStringList{"violationCardPage"});
        // A copy, so the model sees different data when it is set and passes the added document on
        // to the card.
        ServerViolationData changed = *screens.violationModel.violation();
        changed.documents.append(ServerViolationDocumentData::fromJson(documentJson("n", "uploaded")));
        screens.violationModel.setViolation(changed);
        QCOMPARE(screens.card.violations()->at(1).documents.size(), 1);

        // Empties the violation card and opens no page.
        invoke(&screens.card, "selectViolation", {-1});
        QVERIFY(!screens.violationModel.violation());
        QCOMPARE(screens.pages.size(), 1);
    }
};

TELVARION_TEST(InjunctionModelsTest)

#include "InjunctionModelsTest.moc"
