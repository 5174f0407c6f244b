#include "ServerCopyScenes.h"

#include "common/pages/PageNames.h"
#include "storage/media/FilePathsRepository.h"

#include <QSqlQuery>
#include <QStandardPaths>

using namespace ServerCopyScenes;

namespace {

/**
 * Execution 42: chain 40 with question 8, whose one field is a photo choice (106) of two values, each with a picture
 * of the server's (501 for 17, 502 for 18); the addresses are put in by the scene, where the loopback server listens.
 */
const char picturesContent[] = R"({
  "execution": {"id": 42, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "entities": [{"id": 8, "entity_name": "Виды", "executionId": 42, "entity_values": [
    {"id": 17, "name": "Магазин", "entityId": 8, "entityName": "Виды", "position": 1, "executionId": 42},
    {"id": 18, "name": "Склад", "entityId": 8, "entityName": "Виды", "position": 2, "executionId": 42}]}],
  "attachments": [{"id": 501, "url": "@501@"}, {"id": 502, "url": "@502@"}],
  "project_component_params": [{"id": 1, "question_component_id": 106, "project_id": 8, "execution_id": 42,
    "question_id": 8, "selected_chain_id": 0, "params": {"list_gallery": {"entity_id": 8, "entity_ids": [17, 18]}},
    "attachments": [{"entity_value_id": 17, "attachment_ids": [501]}, {"entity_value_id": 18, "attachment_ids": [502]}]}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 42, "questions": [
      {"id": 8, "title": "object", "position": 1, "question_components": [
        {"id": 106, "type": "list_gallery", "position": 1, "header": "kind", "executionId": 42, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

constexpr int choiceComponent = 106;

const QByteArray shopPicture = MediaFiles::jpegWithExif(QSize(16, 8), Qt::red);
const QByteArray storePicture = MediaFiles::jpegWithExif(QSize(16, 8), Qt::blue);
const QString notFetchedWords = QStringLiteral("Картинки вариантов ответа не загружены с сервера");

/** What takes the pictures after a send. */
enum class Removal
{
    Settle,
    MediaRemoval,
};

enum class Opening
{
    ListInWork,
    ExecutedList,
    Map,
    Notice,
};

/** The task's page with its photo choice, built as the composition root builds it. */
struct PicturesScene : ServerCopyScene
{
    ComponentsViewModel components{&progressInteractor, &taskStates, nullptr, nullptr, &contextInteractor,
                                   nullptr,             &info,       &systemModel, &router, geoManager.get()};

    PicturesScene()
        : ServerCopyScene(picturesContent)
    {
        addComponentViewModelMakers(components.factory());
        progressModel.setTypedTextStore([this] { return components.storeShownValues(); });
        progressModel.setLeaveStore([this] { return components.storeBeforeLeaving(); });
        progressModel.setFieldsClose([this](bool store) { return components.closeFields(store); });
        QObject::connect(&detailsModel, &TaskDetailsViewModel::choicePicturesFetched, &components,
                         &ComponentsViewModel::showFetchedPictures);
        held.setContent(QByteArray(picturesContent)
                            .replace("@501@", held.fileUrl(501).toUtf8())
                            .replace("@502@", held.fileUrl(502).toUtf8()));
        servePictures();
    }

    void servePictures()
    {
        held.serveFile(501, shopPicture);
        held.serveFile(502, storePicture);
    }

    /** The link is gone: the phone is offline, and no picture gets through. */
    void goOffline()
    {
        connman.setState(QStringLiteral("offline"));
        TestHttpServer::Reply cut;
        cut.body = shopPicture;
        cut.dropAfter = 0;
        server().setReply(QStringLiteral("GET"), held.filePath(501), cut);
        server().setReply(QStringLiteral("GET"), held.filePath(502), cut);
    }

    void goOnline()
    {
        connman.setState(QStringLiteral("online"));
        servePictures();
    }

    BaseComponentViewModel *field()
    {
        context.setPosition(0, 0);
        components.reloadAll();
        for (int i = 0; i < components.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = components.getComponentModel(i);
            if (viewModel->componentItem().key.componentId == choiceComponent)
                return viewModel;
        }
        return nullptr;
    }

    /** The row the field shows the value in; -1 when it shows none. */
    int rowOf(BaseComponentViewModel *choice, int valueId)
    {
        for (int row = 0; row < 2; ++row) {
            // The id comes back as the variant the method returns.
            if (invoke(choice, "screenValuesId", {row}).value<QVariant>().toInt() == valueId)
                return row;
        }
        return -1;
    }

    /** The places the field shows the value's pictures at. */
    QStringList shownPictures(int valueId)
    {
        BaseComponentViewModel *choice = field();
        if (!choice)
            return {QStringLiteral("<no field>")};
        // The list shows every value, not only the chosen ones.
        invoke(choice, "showAllChooserObjects");
        const int row = rowOf(choice, valueId);
        QStringList places;
        for (int number = 0; number < invoke(choice, "attachmentCount", {row}).toInt(); ++number)
            places << invoke(choice, "attachmentPath", {row, number}).toString();
        return places;
    }

    /** The bytes of each picture the field shows of the two values. */
    QList<QByteArray> shownBytes()
    {
        QList<QByteArray> bytes;
        for (int valueId : {17, 18}) {
            for (const QString &place : shownPictures(valueId))
                bytes << bytesOf(place);
        }
        return bytes;
    }

    /** The value chosen and saved, as the page's tap and save do. */
    bool choose(int valueId)
    {
        BaseComponentViewModel *choice = field();
        if (!choice)
            return false;
        invoke(choice, "setAnswerLiveData", {rowOf(choice, valueId)});
        invoke(choice, "onSaveButtonClicked");
        return storedChoice() == QVariantList{valueId};
    }

    /** The ids the stored answer chooses. */
    QVariantList storedChoice()
    {
        const QList<AnsweredComponentData> rows = storage()->getAnsweredComponent(42, 40, position(), choiceComponent);
        QVariantList ids;
        for (const QVariant &id : rows.value(0).listAnswer)
            ids << id.toInt();
        return ids;
    }

    /**
     * The value chosen and sent, the screen left (the task's media settle there) and, for the media removal, the
     * maintenance tools' removal run; whether all went so and nothing was told after the send.
     */
    bool sendAndRemove(int valueId, Removal removal)
    {
        if (!choose(valueId) || pressSend() != QStringList{sentText})
            return false;
        const int before = messages().size();
        leave();
        if (removal == Removal::MediaRemoval)
            invoke(&systemModel, "removeMedia");
        return messages().size() == before;
    }

    /** The files of the pictures' folder. */
    QStringList pictureFiles() const
    {
        const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        return QDir(data.filePath(paths.attachmentEntityFolder(42, false))).entryList(QDir::Files);
    }

    /** The task's marker tapped on the map: its page shows the task the marker names, and its Execute is pressed. */
    void openFromMap()
    {
        QVERIFY(invoke(&taskModel, "selectTask", {42}).toBool());
        QSignalSpy ready(&detailsModel, &TaskDetailsViewModel::readyToLoad);
        invoke(&detailsModel, "loadTaskFromTaskModel");
        TRY_VERIFY(ready.count() >= 1);
        execute();
    }

    /** A notice about the task tapped: the task's page opens from the server's record, and its Execute is pressed. */
    void openFromNotice()
    {
        QSignalSpy pushed(&router, &GlobalRouter::push);
        invoke(&detailsModel, "loadTaskByIdAndOpenIt", {42});
        TRY_VERIFY(pushed.count() >= 1);
        QCOMPARE(pushed.last().first().toString(), PageNames::TaskDetails);
        execute();
    }
};

} // namespace

Q_DECLARE_METATYPE(Removal)
Q_DECLARE_METATYPE(Opening)

/**
 * A photo choice shows the server's pictures of its values: a picture the server gives again may leave the phone with
 * the settle after a send or the media removal, and every opening brings it back from the server's address its row
 * keeps; one an older release downloaded, whose row lost the address, stays.
 */
class ChoicePicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void picturesGoneAfterASendComeBackAtTheNextOpening_data()
    {
        QTest::addColumn<Removal>("removal");
        QTest::addColumn<Opening>("opening");
        QTest::addColumn<bool>("offlineFirst");
        const QList<QPair<const char *, Removal>> removals{{"settle", Removal::Settle},
                                                           {"media removal", Removal::MediaRemoval}};
        for (const auto &removal : removals) {
            QTest::addRow("%s, list in work", removal.first) << removal.second << Opening::ListInWork << false;
            QTest::addRow("%s, executed list", removal.first) << removal.second << Opening::ExecutedList << false;
            QTest::addRow("%s, map", removal.first) << removal.second << Opening::Map << false;
            QTest::addRow("%s, notice", removal.first) << removal.second << Opening::Notice << false;
            QTest::addRow("%s, list in work offline", removal.first) << removal.second << Opening::ListInWork << true;
            QTest::addRow("%s, map offline", removal.first) << removal.second << Opening::Map << true;
        }
    }

    /**
     * Taken, the pictures are on the phone; the value is chosen and sent; the removal runs (no words: nothing unsent
     * stays), the pictures go. Opened again, the field shows the server's bytes. Offline, the opening shows the value
     * with no picture on the phone and says why; with the network back, the next opening brings them.
     */
    void picturesGoneAfterASendComeBackAtTheNextOpening()
    {
        QFETCH(Removal, removal);
        QFETCH(Opening, opening);
        QFETCH(bool, offlineFirst);

        PicturesScene scene;
        scene.open(Road::DetailsTake);
        QCOMPARE(scene.shownBytes(), (QList<QByteArray>{shopPicture, storePicture}));
        QVERIFY(scene.sendAndRemove(17, removal));
        QCOMPARE(scene.pictureFiles(), QStringList());

        const auto openBy = [&scene](Opening road) {
            switch (road) {
            case Opening::ListInWork:
                scene.listAs(QStringLiteral("in_progress"));
                scene.execute();
                break;
            case Opening::ExecutedList:
                scene.open(Road::ExecutedList);
                break;
            case Opening::Map:
                scene.store(storedTask(42, QStringLiteral("in_progress")));
                scene.openFromMap();
                break;
            case Opening::Notice:
                scene.store(storedTask(42, QStringLiteral("in_progress")));
                scene.openFromNotice();
                break;
            }
            TRY_VERIFY(scene.busyBalanced());
        };

        if (offlineFirst) {
            scene.goOffline();
            const int offline = scene.messages().size();
            openBy(opening);
            TRY_VERIFY(scene.messages().size() > offline);
            QVERIFY2(scene.messages().last().startsWith(QStringLiteral("INFO: ") + notFetchedWords),
                     qPrintable(scene.messages().mid(offline).join(QLatin1Char('\n'))));
            // The value is shown, its picture not on the phone; nothing else is lost.
            QCOMPARE(scene.shownBytes(), (QList<QByteArray>{QByteArray(), QByteArray()}));
            QCOMPARE(scene.storedChoice(), QVariantList{17});
            scene.leave();
            scene.goOnline();
        }
        const int opened = scene.messages().size();
        openBy(opening);
        TRY_COMPARE(scene.shownBytes(), (QList<QByteArray>{shopPicture, storePicture}));
        QCOMPARE(scene.pictureFiles().size(), 2);
        for (const QString &told : scene.messages().mid(opened))
            QVERIFY2(!told.contains(notFetchedWords), qPrintable(told));
    }

    /**
     * A database an older release wrote holds only the local place of a downloaded picture: the settle and the media
     * removal leave it (the server's address is lost), the removal's words count none of it, and the field shows it.
     */
    void aPictureOfAnOlderReleasesDownloadStays_data()
    {
        QTest::addColumn<Removal>("removal");
        QTest::newRow("settle") << Removal::Settle;
        QTest::newRow("media removal") << Removal::MediaRemoval;
    }

    void aPictureOfAnOlderReleasesDownloadStays()
    {
        QFETCH(Removal, removal);

        PicturesScene scene;
        scene.open(Road::DetailsTake);
        QSqlQuery older;
        QVERIFY(older.exec(QStringLiteral("UPDATE attachmententitydata SET serverUrl = NULL")));
        const int before = scene.messages().size();
        QVERIFY(scene.sendAndRemove(18, removal));
        QCOMPARE(scene.pictureFiles().size(), 2);

        // Nothing to fetch, nothing fetched: the pictures are those of the taking.
        scene.goOffline();
        scene.listAs(QStringLiteral("in_progress"));
        scene.execute();
        TRY_VERIFY(scene.busyBalanced());
        QCOMPARE(scene.shownBytes(), (QList<QByteArray>{shopPicture, storePicture}));
        for (const QString &told : scene.messages().mid(before))
            QVERIFY2(!told.contains(notFetchedWords), qPrintable(told));
    }

    /** A picture no unsent answer names never counts in the media removal's words, though it stays. */
    void theRemovalsWordsCountOnlyUnsentAnswersFiles()
    {
        PicturesScene scene;
        scene.open(Road::DetailsTake);
        QSqlQuery older;
        QVERIFY(older.exec(QStringLiteral("UPDATE attachmententitydata SET serverUrl = NULL")));
        const FilePathsRepository::MediaRemoval removal = scene.paths.removeAllMedia();
        QCOMPARE(removal.kept, 0);
        QVERIFY(!removal.unreadable);
        QCOMPARE(scene.pictureFiles().size(), 2);
    }

    /** A page that asks to remove a picture a row names, on the server or not, leaves it where the field shows it. */
    void aPageRemovesNoPictureARowNames_data()
    {
        QTest::addColumn<bool>("olderRelease");
        QTest::newRow("the row keeps the server's address") << false;
        QTest::newRow("an older release's row") << true;
    }

    void aPageRemovesNoPictureARowNames()
    {
        QFETCH(bool, olderRelease);

        PicturesScene scene;
        scene.open(Road::DetailsTake);
        if (olderRelease) {
            QSqlQuery older;
            QVERIFY(older.exec(QStringLiteral("UPDATE attachmententitydata SET serverUrl = NULL")));
        }
        for (int valueId : {17, 18}) {
            for (const QString &place : scene.shownPictures(valueId))
                QVERIFY(!invoke(&scene.systemModel, "removeFile", {place}).toBool());
        }
        QCOMPARE(scene.shownBytes(), (QList<QByteArray>{shopPicture, storePicture}));
    }
};

TELVARION_TEST(ChoicePicturesTest)
#include "ChoicePicturesTest.moc"
