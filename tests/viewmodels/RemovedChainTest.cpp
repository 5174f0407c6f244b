#include "ChainManagerFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "engine/answers/text/StringAnswer.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "model/tasks/documents/SignRequestDbItem.h"
#include "storage/database/KeptShownValues.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

/**
 * A produced chain removed from its manager goes whole, whatever hangs on it: chain 7 of the manager 30
 * holds a text (700), a document needing a signature (710), a photo (711), an audio recording (712), a
 * written track (713) and a polygon (714). Of two chains the first is removed, the second kept: it moves down to the
 * first one's place with all that hangs on it, so that the places stay those the server numbers.
 */
class RemovedChainTest : public QObject
{
    Q_OBJECT

private:
    static constexpr int removedText = 700;

    static ReserveData content()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = ChainManagerFixture::managerContent();
        reserve.components << component(710, ComponentType::Document, 7, 70, 2)
                           << component(711, ComponentType::Photo, 7, 70, 3)
                           << component(712, ComponentType::Audio, 7, 70, 4)
                           << component(713, ComponentType::WriteTrack, 7, 70, 5)
                           << component(714, ComponentType::Polygon, 7, 70, 6);
        reserve.componentParams << signatureRequired(710);
        return reserve;
    }

    static ComponentIdItem inChain(int componentId, int position)
    {
        return ComponentIdItem(componentId, 7, position, 70, 5);
    }

    /** The rows a table holds of chain 7 at the position. */
    static int rowsOfChain(const QString &table, int position)
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE chainId = 7 AND answeredPosition = :position").arg(table));
        query.bindValue(QStringLiteral(":position"), position);
        return query.exec() && query.next() ? query.value(0).toInt() : -1;
    }

    static int rowsOf(const QString &table)
    {
        QSqlQuery query;
        return query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) && query.next() ? query.value(0).toInt() : -1;
    }

    static QStringList columnsOf(const QString &table)
    {
        QStringList columns;
        QSqlQuery query;
        query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (query.next())
            columns << query.value(1).toString().toLower();
        return columns;
    }

    static QStringList referredTables(const QString &table)
    {
        QStringList referred;
        QSqlQuery query;
        query.exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table));
        while (query.next())
            referred << query.value(2).toString().toLower();
        return referred;
    }

    /** The dependents each row below gives the removed chain, by the table that holds them. */
    static QMap<QString, QString> dependentRows()
    {
        return {{QStringLiteral("answeredchaindata"), QStringLiteral("nothing")},
                {QStringLiteral("answeredquestiondata"), QStringLiteral("nothing")},
                {QStringLiteral("answeredcomponentdata"), QStringLiteral("nothing")},
                {QStringLiteral("fileattachmentdata"), QStringLiteral("a photo")},
                {QStringLiteral("signrequests"), QStringLiteral("a sign request completed")},
                {QStringLiteral("signrequestdocuments"), QStringLiteral("a sign request completed")},
                {QStringLiteral("answeredtrackpointdata"), QStringLiteral("a written track")},
                {QStringLiteral("answeredgeopointdata"), QStringLiteral("a polygon")},
                {QStringLiteral("keptshownvalue"), QStringLiteral("a value kept at a sign-out")},
                {QStringLiteral("newerservercopyanswer"), QStringLiteral("a save on a newer server copy")}};
    }

    /**
     * Tables that name a chain instance and stay when it goes, each for a reason: the quick inputs are the appeal's
     * typing history, offered as suggestions and never sent; the removal of an instance over a newer server copy is
     * itself recorded, so that the Send takes it out of that copy too.
     */
    static QSet<QString> keptTables()
    {
        return {QStringLiteral("quickinputcomponentdata"), QStringLiteral("newerservercopyinstance")};
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aRemovedChainGoesWholeAndNothingOfItIsSent_data()
    {
        QTest::addColumn<QString>("dependent");
        for (const char *row : {"nothing", "a photo", "a document", "a recording", "a written track", "a polygon",
                                "a sign request completed", "a sign request refused", "a sign request in process",
                                "a value kept at a sign-out", "a save on a newer server copy"})
            QTest::newRow(row) << QString::fromLatin1(row);
    }

    void aRemovedChainGoesWholeAndNothingOfItIsSent()
    {
        QFETCH(QString, dependent);
        ChainManagerFixture fixture(content());
        const QList<int> positions = fixture.addChains(2);
        QCOMPARE(positions.size(), 2);
        const int gone = positions.at(0);
        const int kept = positions.at(1);
        QVERIFY(fixture.storage()->saveAnswer(inChain(removedText, gone),
                                              QSharedPointer<Answer>(new StringAnswer("removed chain text", {}))));
        QVERIFY(fixture.storage()->saveAnswer(inChain(removedText, kept),
                                              QSharedPointer<Answer>(new StringAnswer("kept chain text", {}))));
        const QString keptPhoto = attachMediaFile(fixture, inChain(711, kept), ComponentType(ComponentType::Photo), "kept.jpg");
        QVERIFY(!keptPhoto.isEmpty());

        // The dependent of the row hangs on the removed chain, and one of its kind on the kept chain, which moves down
        // to the removed one's place with it: the record of a save over a newer server copy on the removed one only.
        const auto give = [&](int position, const QString &name, int requestId) -> QString {
            QString file;
            if (dependent == QLatin1String("a photo"))
                file = attachMediaFile(fixture, inChain(711, position), ComponentType(ComponentType::Photo), name + ".jpg");
            else if (dependent == QLatin1String("a document"))
                file = attachMediaFile(fixture, inChain(710, position), ComponentType(ComponentType::Document), name + ".pdf");
            else if (dependent == QLatin1String("a recording"))
                file = attachMediaFile(fixture, inChain(712, position), ComponentType(ComponentType::Audio), name + ".m4a");
            else if (dependent == QLatin1String("a written track"))
                REQUIRE_WRITTEN(fixture.storage()->saveAnsweredTrackPoints(inChain(713, position), {{55.7, 37.6, 5}}, 1));
            else if (dependent == QLatin1String("a polygon"))
                REQUIRE_WRITTEN(fixture.storage()->saveAnswer(
                    inChain(714, position), QSharedPointer<Answer>(new PolygonAnswer(
                                                {AnsweredGeoPointItem(0, inChain(714, position), 55.7, 37.6, 0, 1, 2),
                                                 AnsweredGeoPointItem(0, inChain(714, position), 55.8, 37.7, 1, 3, 4)}))));
            else if (dependent == QLatin1String("a value kept at a sign-out"))
                REQUIRE_WRITTEN(KeptShownValues::keep(inChain(removedText, position), QStringLiteral("text"), name));
            else if (dependent == QLatin1String("a save on a newer server copy") && position == gone) {
                // The lists found the server's copy newer, and the page saved the field since.
                QSqlQuery mark;
                REQUIRE_WRITTEN(mark.exec(QStringLiteral("INSERT INTO newerservercopy (executionId, revision) VALUES (5, 0)")));
                REQUIRE_WRITTEN(mark.exec(QStringLiteral("INSERT INTO newerservercopyanswer (executionId, componentId, "
                                                         "chainId, answeredPosition, questionId) VALUES (5, %1, %2, %3, %4)")
                                              .arg(removedText)
                                              .arg(inChain(removedText, position).chainId)
                                              .arg(position)
                                              .arg(inChain(removedText, position).questionId)));
            }
            if (dependent.startsWith(QLatin1String("a sign request"))) {
                // The document went up for its signing: the server holds it.
                const int serverId = 900 + requestId;
                file = attachMediaFile(fixture, inChain(710, position), ComponentType(ComponentType::Document),
                                       name + "-signed.pdf", serverId);
                const QString status = dependent.endsWith(QLatin1String("completed"))
                                           ? QStringLiteral("completed")
                                           : dependent.endsWith(QLatin1String("refused")) ? QStringLiteral("uncompleted")
                                                                                          : QStringLiteral("in_process");
                SignRequestDbItem request(requestId, status, 5, 710, 7, 70, position);
                request.documentFileIds = QList<int>{serverId};
                REQUIRE_WRITTEN(fixture.storage()->addSignRequest(request));
            }
            return file;
        };
        const QString goneFile = give(gone, QStringLiteral("gone"), 91);
        const QString keptFile = give(kept, QStringLiteral("kept"), 92);
        if (!goneFile.isEmpty())
            QVERIFY(QFileInfo::exists(goneFile));
        const bool signs = dependent.startsWith(QLatin1String("a sign request"));
        QCOMPARE(rowsOf(QStringLiteral("signrequestdocuments")), signs ? 2 : 0);

        // What names the kept chain, by table.
        QHash<QString, int> keptRows;
        QSqlQuery tables;
        QVERIFY(tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            const QStringList columns = columnsOf(table);
            if (columns.contains(QStringLiteral("chainid")) && columns.contains(QStringLiteral("answeredposition"))
                && !keptTables().contains(table.toLower()))
                keptRows.insert(table, rowsOfChain(table, kept));
        }
        QVERIFY(keptRows.value(QStringLiteral("answeredcomponentdata")) > 0);

        fixture.showChain(0);
        call(fixture.manager(), "updateChainAnswers");
        QCOMPARE(fixture.manager()->property("chainSize").toInt(), 2);
        MessageCatcher catcher;
        call(fixture.manager(), "onClickedDelete", {0, 0});
        QCOMPARE(fixture.manager()->property("chainSize").toInt(), 1);
        QCOMPARE(fixture.messages, QStringList());
        QVERIFY(!catcher.contains(QStringLiteral("FOREIGN KEY")));

        // Nothing that names the removed chain instance is left, in any table that names one: what stands at its place
        // is the kept chain's, moved down whole.
        for (auto table = keptRows.cbegin(); table != keptRows.cend(); ++table) {
            QVERIFY2(rowsOfChain(table.key(), kept) == 0, qPrintable(table.key()));
            QVERIFY2(rowsOfChain(table.key(), gone) == table.value(), qPrintable(table.key()));
        }
        QCOMPARE(fixture.storage()->getChainAnsweredComponents(5, 7, gone).size(), keptRows.value(QStringLiteral("answeredcomponentdata")));
        QCOMPARE(fixture.storage()->getAnsweredComponent(5, 7, gone, removedText).value(0).stringAnswer,
                 QStringLiteral("kept chain text"));
        QCOMPARE(fixture.storage()->getAnsweredComponent(5, 7, kept, removedText).size(), 0);
        QCOMPARE(rowsOf(QStringLiteral("signrequests")), signs ? 1 : 0);
        QCOMPARE(rowsOf(QStringLiteral("signrequestdocuments")), signs ? 1 : 0);
        if (signs)
            QCOMPARE(fixture.storage()->getSignRequests(inChain(710, gone)).value(0).id, 92);
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), keptFile.isEmpty() ? 1 : 2);
        if (!goneFile.isEmpty())
            QVERIFY2(!QFileInfo::exists(goneFile), qPrintable(goneFile));
        if (!keptFile.isEmpty())
            QVERIFY2(QFileInfo::exists(keptFile), qPrintable(keptFile));
        QVERIFY(QFileInfo::exists(keptPhoto));
        if (dependent == QLatin1String("a value kept at a sign-out")) {
            // The kept chain's value waits in its field at the new place; the inspector then stores it.
            QCOMPARE(KeptShownValues::valueOf(inChain(removedText, gone)).value_or(QString()), QStringLiteral("kept"));
            QVERIFY(!KeptShownValues::valueOf(inChain(removedText, kept)));
            QVERIFY(KeptShownValues::forget(inChain(removedText, gone)));
        }

        // The Send: only the kept chain's files go up, and the answers carry nothing of the removed chain.
        for (const char *path : {"/api/v1/executions/5/images", "/api/v1/executions/5/audios",
                                 "/api/v1/executions/5/document_file"})
            fixture.server().setReply(QStringLiteral("POST"), QString::fromLatin1(path), 200,
                                      R"({"id":555,"url":"https:\/\/files.example/555"})");
        // The send asks the server for the task first: it lists nothing newer than the phone knows.
        fixture.server().setReply(QStringLiteral("GET"), QStringLiteral("/api/v1/actor/executions/5"), 200,
                                  R"({"execution_id":5,"name":"task"})");
        fixture.server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers"), 200,
                                  R"({"success":true})");
        bool uploaded = false;
        bool failed = false;
        fixture.progressInteractor.uploadAttachments(
            5, QString(), nullptr, [&uploaded] { uploaded = true; }, [&failed](const QString &) { failed = true; });
        QVERIFY(QTest::qWaitFor([&] { return uploaded || failed; }, EventWait::limitMs));
        QVERIFY(uploaded);
        const auto uploads = [&fixture](const char *path) {
            return fixture.server().requests(QStringLiteral("POST"), QString::fromLatin1(path)).size();
        };
        QCOMPARE(uploads("/api/v1/executions/5/images"), dependent == QLatin1String("a photo") ? 2 : 1);
        QCOMPARE(uploads("/api/v1/executions/5/audios"), dependent == QLatin1String("a recording") ? 1 : 0);
        QCOMPARE(uploads("/api/v1/executions/5/document_file"), dependent == QLatin1String("a document") ? 1 : 0);
        bool sent = false;
        fixture.progressInteractor.sendAnswers(
            5, [&sent](bool) { sent = true; }, [&failed](const QString &) { failed = true; });
        QVERIFY(QTest::qWaitFor([&] { return sent || failed; }, EventWait::limitMs));
        QVERIFY(sent);
        const QByteArray body =
            fixture.server().requests(QStringLiteral("POST"), QStringLiteral("/api/v1/executions/5/answers")).value(0).body;
        QVERIFY(body.contains("kept chain text"));
        QVERIFY(!body.contains("removed chain text"));
    }

    void everyTableThatNamesAChainInstanceHasARowOrAReasonToStay()
    {
        ChainManagerFixture fixture(content());
        // The tables that name a chain instance, or refer to one that does.
        QSet<QString> hanging;
        QSqlQuery tables;
        QVERIFY(tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")));
        QStringList all;
        while (tables.next())
            all << tables.value(0).toString().toLower();
        for (const QString &table : qAsConst(all)) {
            const QStringList columns = columnsOf(table);
            if (columns.contains(QStringLiteral("answeredposition")) || table == QLatin1String("fileattachmentdata"))
                hanging.insert(table);
        }
        for (bool grew = true; grew;) {
            grew = false;
            for (const QString &table : qAsConst(all)) {
                if (hanging.contains(table))
                    continue;
                for (const QString &referred : referredTables(table)) {
                    if (hanging.contains(referred)) {
                        hanging.insert(table);
                        grew = true;
                        break;
                    }
                }
            }
        }
        QVERIFY(hanging.contains(QStringLiteral("signrequestdocuments")));
        for (const QString &table : qAsConst(hanging)) {
            QVERIFY2(dependentRows().contains(table) || keptTables().contains(table),
                     qPrintable(table + " hangs on a chain instance and has no row in the removal table"));
        }
    }
};

TELVARION_TEST(RemovedChainTest)
#include "RemovedChainTest.moc"
