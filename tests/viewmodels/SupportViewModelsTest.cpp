/*
 * Exercises the support list, the issue page and the new-issue form against an HTTP test server
 * with scripted replies, from a view-model call through the interactor and REST client back to
 * roles, getters and signals. The three view models share one interactor, and so one catalogue of
 * projects and topics, and one message service, whose signals show when a call has ended and what
 * the page was told. init() builds this graph anew for each test function and cleanup() takes it
 * down in reverse. A test sets its replies before it starts a call, and loads the list first where
 * it needs project or topic names.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "FakeDBusService.h"
#include "NetworkTestSupport.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include "common/pages/GlobalRouter.h"
#include "common/pages/InfoConnectionsModel.h"
#include "interactors/support/SupportInteractor.h"
#include "storage/media/FilePathsRepository.h"
#include "storage/repositories/SupportRepository.h"
#include "viewmodels/lists/SupportCreateIssueViewModel.h"
#include "viewmodels/lists/SupportIssueViewModel.h"
#include "viewmodels/lists/SupportListModel.h"

#include <QDeviceInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// One path serves the list by GET and a new report by POST; with "/5" or "/6/cancel" appended it
// addresses a single issue.
const QString issuesPath = QStringLiteral("/api/v1/support/issues");
const QString dimensionsPath = QStringLiteral("/api/v1/support/dimensions");
// Id 1 stands here twice: a lookup by id has to stop at the first entry, while the form still
// offers three projects. Topics belong to their project, so topic 10 can be found only under
// project 1 and topic 20 only under project 2.
const QByteArray catalogue = R"([{"id":1,"name":"Мобильное приложение","support_topics":[{"id":10,"name":"Вход"}]},
                                  {"id":1,"name":"Второй с тем же id","support_topics":[]},
                                  {"id":2,"name":"Сайт","support_topics":[{"id":20,"name":"Оплата"}]}])";

// Raw strings holding "#" stay out of the class body, where moc would stumble on them.
const QByteArray issueFive = R"({"id":5,"ticket":"T-5","support_project_id":1,"support_topic_id":10,
                                 "app_varsion":"1.2","os_version":"5.0","device":"phone","description":"Не входит",
                                 "issue_changes":[{"id":1,"title":"Создана","comment":"ок","state_color":"#fff"}]})";

/** What the pages read of one row, by role name. */
QString rowText(const QAbstractItemModel &model, int row, const QByteArray &roleName)
{
    // QHash::key() looks the role number up by its name. An unknown name gives 0, which is
    // Qt::DisplayRole, so a misspelt role shows as an unexpected text and not as an error.
    return model.data(model.index(row, 0), model.roleNames().key(roleName)).toString();
}

} // namespace

class SupportViewModelsTest : public QObject
{
    Q_OBJECT

private:
    // What is held by pointer is rebuilt for each test function. The router, the paths and the
    // device info are held by value and keep their state from one function to the next.
    std::unique_ptr<TemporaryDataFolder> m_dataFolder;
    std::unique_ptr<RestClient> m_client;
    // init() assigns a fresh value in place, so the address handed to the interactor is the same
    // in each test function.
    SupportRepository m_store;
    FilePathsRepository m_paths;
    std::unique_ptr<SupportInteractor> m_support;
    GlobalRouter m_router;
    std::unique_ptr<InfoConnectionsModel> m_info;
    std::unique_ptr<SupportListModel> m_list;
    std::unique_ptr<SupportIssueViewModel> m_view;
    QDeviceInfo m_deviceInfo;
    // What the stub gallery hands back; to be filled before openGallery is invoked.
    QStringList m_picked;
    std::unique_ptr<SupportCreateIssueViewModel> m_create;

    TestHttpServer &server() { return m_client->transport.server; }

    /** Runs a call and waits until the busy indicator it showed is hidden again. */
    void untilIdle(const std::function<void()> &call)
    {
        // The spy exists before the call, so an indicator hidden within the call itself is counted
        // too.
        QSignalSpy hidden(m_info.get(), &InfoConnectionsModel::hideBusyIndicator);
        call();
        // wait() notices only a signal that arrives while it runs. If the indicator was hidden
        // during call(), the wait runs to its limit and the count then decides. A failure leaves
        // this helper only; the test function goes on with its next line.
        QVERIFY(hidden.wait(EventWait::limitMs) || hidden.count() > 0);
    }

private slots:
    // Qt Test runs this once before the first init(); if it fails, no test function is run.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void init()
    {
        // The order is that of dependency: later objects take raw pointers to earlier ones, the
        // form even to the list model.
        m_dataFolder = std::make_unique<TemporaryDataFolder>();
        m_client = std::make_unique<RestClient>();
        m_store = SupportRepository();
        m_support = std::make_unique<SupportInteractor>(&m_store, &m_paths, m_client->transport.settings.store.get(),
                                                        m_client->repository.get());
        m_info = std::make_unique<InfoConnectionsModel>();
        m_list = std::make_unique<SupportListModel>(m_support.get(), &m_router, m_info.get());
        m_view = std::make_unique<SupportIssueViewModel>(m_support.get(), &m_router, m_info.get());
        m_picked.clear();
        // The form is given the list model because a sent report appears there as the first row.
        // The picker stub calls back at once with what m_picked holds at that moment, so
        // openGallery has its result when it returns.
        m_create = std::make_unique<SupportCreateIssueViewModel>(
            m_support.get(), nullptr, m_client->transport.settings.store.get(), &m_router, &m_deviceInfo,
            m_list.get(), [this](const std::function<void(const QStringList &)> &done) { done(m_picked); },
            m_info.get());
        server().setReply(QStringLiteral("GET"), dimensionsPath, 200, catalogue);
        // One row for each outcome of the lookup: issue 5 finds project and topic, issue 6 finds
        // project 2 but no topic 99 in it, and issue 7 finds no project 3 and therefore no topic
        // either.
        server().setReply(QStringLiteral("GET"), issuesPath, 200,
                          R"([{"id":5,"ticket":"T-5","support_project_id":1,"support_topic_id":10},
                              {"id":6,"ticket":"T-6","support_project_id":2,"support_topic_id":99},
                              {"id":7,"ticket":"T-7","support_project_id":3,"support_topic_id":10}])");
    }

    void cleanup()
    {
        // The router outlives the test functions; their watchers capture locals.
        m_router.disconnect(this);
        // The reverse of init(), so that no object outlives one it holds a raw pointer to.
        m_create.reset();
        m_view.reset();
        m_list.reset();
        m_info.reset();
        m_support.reset();
        m_client.reset();
        m_dataFolder.reset();
    }

    void rowsNameTheirProjectAndTopic()
    {
        // Invoked by name, as a QML page does it, which also checks that the method is known to
        // the meta-object.
        untilIdle([&] { QVERIFY(QMetaObject::invokeMethod(m_list.get(), "loadIssues")); });
        QCOMPARE(m_list->rowCount(), 3);
        // A flat list has to report no children for a valid parent index.
        QCOMPARE(m_list->rowCount(m_list->index(0, 0)), 0);
        QCOMPARE(rowText(*m_list, 0, "issueTicket"), QStringLiteral("T-5"));
        // The first project of an id names it.
        QCOMPARE(rowText(*m_list, 0, "project"), QStringLiteral("Мобильное приложение"));
        QCOMPARE(rowText(*m_list, 0, "topic"), QStringLiteral("Вход"));
        QCOMPARE(rowText(*m_list, 1, "project"), QStringLiteral("Сайт"));
        QCOMPARE(rowText(*m_list, 1, "topic"), QStringLiteral("Неизвестная тематика"));
        QCOMPARE(rowText(*m_list, 2, "project"), QStringLiteral("Неизестный проект"));
        // Topic 10 does exist, but under project 1. Topics are looked up within the issue's own
        // project, and project 3 is unknown.
        QCOMPARE(rowText(*m_list, 2, "topic"), QStringLiteral("Неизвестная тематика"));
    }

    void failedCatalogueKeepsTheRows()
    {
        untilIdle([&] { m_list->loadIssues(); });
        server().setReply(QStringLiteral("GET"), dimensionsPath, 500, R"({"message":"Каталог недоступен"})");
        const int requestsBefore = server().requestCount();
        QSignalSpy messages(m_info.get(), &InfoConnectionsModel::showMessage);
        untilIdle([&] { m_list->loadIssues(); });

        // One more request and not two, from 2 to 3: a load asks for the catalogue first, and its
        // failure ends the load before the list is asked for.
        QCOMPARE(server().requestCount(), requestsBefore + 1);
        QCOMPARE(server().lastRequest().path, dimensionsPath);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Каталог недоступен"));
        QCOMPARE(m_list->rowCount(), 3);
        QCOMPARE(rowText(*m_list, 0, "project"), QStringLiteral("Мобильное приложение"));
    }

    void cancelledIssueComesFirst()
    {
        untilIdle([&] { m_list->loadIssues(); });
        server().setReply(QStringLiteral("PUT"), issuesPath + QStringLiteral("/6/cancel"), 200,
                          R"({"id":6,"ticket":"T-6","state_name":"Отменена","support_project_id":2})");
        QSignalSpy messages(m_info.get(), &InfoConnectionsModel::showMessage);
        untilIdle([&] { QVERIFY(QMetaObject::invokeMethod(m_list.get(), "cancelIssue", Q_ARG(int, 6))); });

        // The scripted list has T-5 first and gives no state name, so both the place and the state
        // must come from the cancel reply.
        QCOMPARE(rowText(*m_list, 0, "issueTicket"), QStringLiteral("T-6"));
        QCOMPARE(rowText(*m_list, 0, "stateName"), QStringLiteral("Отменена"));
        // Still three rows: T-6 was moved to the front and not added a second time.
        QCOMPARE(m_list->rowCount(), 3);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(), QStringLiteral("Заявка успешно отменена"));
        QCOMPARE(messages.first().at(1).value<InfoConnectionsModel::MessageType>(), InfoConnectionsModel::INFO);
    }

    void issueViewOpensOnceLoaded()
    {
        // appInfo() puts the agent id into its text, so it is stored before the page is read.
        QVERIFY(m_client->transport.settings.store->setAgentInfo(412, QStringLiteral("a@b.c"), QString(), QString()));
        // This load brings the catalogue the page takes its names from; loadIssue() asks for the
        // issue alone.
        untilIdle([&] { m_list->loadIssues(); });
        server().setReply(QStringLiteral("GET"), issuesPath + QStringLiteral("/5"), 200,
                          issueFive);
        server().setReply(QStringLiteral("GET"), issuesPath + QStringLiteral("/6"), 200,
                          R"({"id":6,"ticket":"T-6","support_project_id":3,"support_topic_id":10})");

        QStringList events;
        // Both watchers write to one list, which keeps the order between two senders. The context
        // object "this" is what lets cleanup() cut the router's connection before the captured
        // list is used again.
        connect(&m_router, &GlobalRouter::push, this, [&](const QString &page) { events.append(page); });
        connect(m_info.get(), &InfoConnectionsModel::hideBusyIndicator, this,
                [&] { events.append(QStringLiteral("idle")); });
        untilIdle([&] { QVERIFY(QMetaObject::invokeMethod(m_view.get(), "loadIssue", Q_ARG(int, 5))); });
        // The page is pushed while the busy indicator still shows, and once only. The outer
        // parentheses keep the comma within the braces from splitting the macro's arguments.
        QCOMPARE(events, (QStringList{QStringLiteral("supportIssueViewPage"), QStringLiteral("idle")}));
        QCOMPARE(m_view->id(), QStringLiteral("T-5"));
        QCOMPARE(m_view->project(), QStringLiteral("Мобильное приложение"));
        QCOMPARE(m_view->category(), QStringLiteral("Вход"));
        // The first three values come from the reply, 1.2 under the key "app_varsion"; 412 comes
        // from the settings.
        QCOMPARE(m_view->appInfo(), QStringLiteral("Версия мобильного приложения: 1.2\nВерсия операционной системы: "
                                                   "5.0\nУстройство: phone\nID Пользователя: 412\n"));
        QCOMPARE(m_view->issueChangesCount(), 1);
        QCOMPARE(m_view->issueTitle(0), QStringLiteral("Создана"));

        // A project the catalogue does not know leaves no names of the issue before.
        untilIdle([&] { m_view->loadIssue(6); });
        QCOMPARE(m_view->id(), QStringLiteral("T-6"));
        // Unlike the list, which shows a placeholder text for an unknown project or topic, the
        // page gives empty strings.
        QCOMPARE(m_view->project(), QString());
        QCOMPARE(m_view->category(), QString());
        QCOMPARE(m_view->issueChangesCount(), 0);

        // A failed load keeps what is shown and opens no page.
        server().setReply(QStringLiteral("GET"), issuesPath + QStringLiteral("/8"), 500, R"({"message":"Нет"})");
        // Drops the entries of the two loads before, which would otherwise be compared as well.
        events.clear();
        untilIdle([&] { m_view->loadIssue(8); });
        QCOMPARE(events, QStringList{QStringLiteral("idle")});
        QCOMPARE(m_view->id(), QStringLiteral("T-6"));
    }

    void incompleteReportSendsNothing()
    {
        QSignalSpy messages(m_info.get(), &InfoConnectionsModel::showMessage);
        QSignalSpy busy(m_info.get(), &InfoConnectionsModel::showBusyIndicator);
        m_create->updateData();
        // Not called through untilIdle(): a report refused by the form's own check shows no busy
        // indicator, so that wait would run out and fail.
        QVERIFY(QMetaObject::invokeMethod(m_create.get(), "sendReport"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.first().at(0).toString(),
                 QStringLiteral("Не все обязательные компоненты заполнены:\nПроект не выбран.\nТематика не выбрана.\n"
                                "Описание не заполнено.\n"));
        QCOMPARE(messages.first().at(1).value<InfoConnectionsModel::MessageType>(), InfoConnectionsModel::ERROR);
        QCOMPARE(busy.count(), 0);
        // Zero requests since init() also shows that updateData() fetches nothing itself; it works
        // from what the interactor already holds.
        QCOMPARE(server().requestCount(), 0);
    }

    void anotherProjectDropsTheTopic()
    {
        untilIdle([&] { m_list->loadIssues(); });
        m_create->updateData();
        QCOMPARE(m_create->property("issueProjectTypeNames").toStringList().size(), 3);
        // The setters take positions in the offered lists and not ids: 0 is the first entry with
        // id 1, and 2 further down is the project with id 2.
        m_create->setIssueProjectType(0);
        QCOMPARE(m_create->property("issueTypeNames").toStringList(), QStringList{QStringLiteral("Вход")});
        m_create->setIssueType(0);
        m_create->setDescription(QStringLiteral("Не входит"));
        QSignalSpy topics(m_create.get(), &SupportCreateIssueViewModel::issueTypesUpdated);
        m_create->setIssueProjectType(2);
        // Exactly two signals for one change of project; a lost or an extra one fails here.
        QCOMPARE(topics.count(), 2);

        QSignalSpy messages(m_info.get(), &InfoConnectionsModel::showMessage);
        m_create->sendReport();
        // Only the topic is missing: the new project and the description entered before the change
        // are kept.
        QCOMPARE(messages.first().at(0).toString(),
                 QStringLiteral("Не все обязательные компоненты заполнены:\nТематика не выбрана."));

        // Valid positions are 0 to 2. One beyond them leaves no topics to offer.
        m_create->setIssueProjectType(7);
        QVERIFY(m_create->issueTypeNames().isEmpty());
    }

    void reportCarriesItsFactsAndPictures()
    {
        untilIdle([&] { m_list->loadIssues(); });
        // The X-UNIQUE-TOKEN header carries this value, so it has to be stored before the report
        // is sent.
        REQUIRE_WRITTEN(m_client->transport.settings.store->setUniqueDeviceId("device-1"));
        m_create->updateData();
        m_create->setIssueProjectType(0);
        m_create->setIssueType(0);
        m_create->setDescription(QStringLiteral("Не входит"));
        m_create->setEmail(QStringLiteral("a@b.c"));

        // Without pictures the report goes at once, with an empty id list.
        server().setReply(QStringLiteral("POST"), issuesPath, 201, R"({"id":9,"ticket":"T-9"})");
        QStringList popped;
        connect(&m_router, &GlobalRouter::pop, this, [&](const QString &page) { popped.append(page); });
        QSignalSpy messages(m_info.get(), &InfoConnectionsModel::showMessage);
        untilIdle([&] { QVERIFY(QMetaObject::invokeMethod(m_create.get(), "sendReport")); });
        TestHttpServer::Request request = server().lastRequest();
        QCOMPARE(request.path, issuesPath);
        QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(body.value(QStringLiteral("attachment_ids")).toArray(), QJsonArray());
        // The ids 1 and 10 are sent, not the positions 0 and 0 that were chosen in the form.
        QCOMPARE(body.value(QStringLiteral("support_project_id")).toInt(), 1);
        QCOMPARE(body.value(QStringLiteral("support_topic_id")).toInt(), 10);
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("a@b.c"));
        // The loop checks presence only. The token compared after it is the one header whose value
        // this test has set itself.
        for (const QByteArray &header : {QByteArray("X-PLATFORM"), QByteArray("X-PLATFORM-VERSION"),
                                         QByteArray("X-UNIQUE-TOKEN"), QByteArray("X-APP-VERSION"),
                                         QByteArray("X-DEVICE-NAME")})
            QVERIFY2(request.hasHeader(header), header.constData());
        QCOMPARE(request.header("X-UNIQUE-TOKEN"), QByteArray("device-1"));
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Заявка успешно отправлена"));
        QCOMPARE(popped, QStringList{QStringLiteral("supportListPage")});
        // The list was not loaded again, and its scripted reply has no T-9, so the row must come
        // from the reply to the report.
        QCOMPARE(rowText(*m_list, 0, "issueTicket"), QStringLiteral("T-9"));

        // A refused report sent again carries the ids of the second upload only.
        const QString picture = m_client->transport.settings.dir.filePath(QStringLiteral("shot.jpg"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("image");
        file.close();
        m_picked = QStringList{picture};
        QVERIFY(QMetaObject::invokeMethod(m_create.get(), "openGallery"));
        QCOMPARE(m_create->property("attachmentsCount").toInt(), 1);
        QCOMPARE(m_create->attachmentPath(0), picture);
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/support/attachments"), 201,
                          R"({"id":31,"url":"/files/31.jpg"})");
        server().setReply(QStringLiteral("POST"), issuesPath, 500, R"({"message":"Не принято"})");
        // The form kept project, topic and description after the first report, so this one passes
        // the check for completeness. The picture is uploaded as id 31, then the report itself is
        // refused.
        untilIdle([&] { m_create->sendReport(); });
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Не принято"));
        server().setReply(QStringLiteral("POST"), QStringLiteral("/api/v1/support/attachments"), 201,
                          R"({"id":32,"url":"/files/32.jpg"})");
        server().setReply(QStringLiteral("POST"), issuesPath, 201, R"({"id":10,"ticket":"T-10"})");
        untilIdle([&] { m_create->sendReport(); });
        body = QJsonDocument::fromJson(server().lastRequest().body).object();
        // The refused attempt kept the picture but not its id: the picture was uploaded again as
        // 32. Ids gathered over both attempts would give 31 and 32.
        QCOMPARE(body.value(QStringLiteral("attachment_ids")).toArray(), QJsonArray{32});
        QCOMPARE(m_create->attachmentsCount(), 0);
    }

    void clearedForAnotherUserOffersNothingOfTheFirst()
    {
        untilIdle([&] { m_list->loadIssues(); });
        server().setReply(QStringLiteral("GET"), issuesPath + QStringLiteral("/5"), 200, issueFive);
        untilIdle([&] { m_view->loadIssue(5); });
        m_create->updateData();
        QCOMPARE(m_list->rowCount(), 3);
        QCOMPARE(m_view->id(), QStringLiteral("T-5"));
        QCOMPARE(m_create->issueProjectTypeNames().size(), 3);

        // Interactor, list and page are each cleared on their own. The form has no such call here;
        // updateData() below brings it in line with the emptied interactor.
        m_support->clear();
        m_list->clear();
        m_view->clear();

        // The next user's loads fail: nothing of the first user comes back.
        for (const QString &path : {dimensionsPath, issuesPath, issuesPath + QStringLiteral("/5")})
            server().setReply(QStringLiteral("GET"), path, 500, R"({"message":"Сервер недоступен"})");
        // A failed load hides the busy indicator too, so the helper ends here as it does after a
        // success.
        untilIdle([&] { QVERIFY(QMetaObject::invokeMethod(m_list.get(), "loadIssues")); });
        untilIdle([&] { m_view->loadIssue(5); });
        m_create->updateData();
        QCOMPARE(m_list->rowCount(), 0);
        QVERIFY(m_create->property("issueProjectTypeNames").toStringList().isEmpty());
        QCOMPARE(m_view->id(), QString());
        QCOMPARE(m_view->project(), QString());
        QCOMPARE(m_view->issueChangesCount(), 0);
        QVERIFY(m_support->issues().isEmpty());
        QVERIFY(m_support->dimensions().isEmpty());
        QVERIFY(!m_support->currentIssue());
    }

    void repliesAskedBeforeTheClearFillNothing()
    {
        TestHttpServer::Reply slow;
        slow.body = R"([{"id":5,"ticket":"T-5","support_project_id":1,"support_topic_id":10}])";
        // Both replies are held until everything is cleared.
        slow.held = true;
        // The reply for the dimensions is not held. The list is asked for only after the catalogue
        // has come, so holding that one as well would keep the third request from being sent.
        server().setNextReply(QStringLiteral("GET"), issuesPath, slow);
        slow.body = issueFive;
        server().setNextReply(QStringLiteral("GET"), issuesPath + QStringLiteral("/5"), slow);
        QSignalSpy hidden(m_info.get(), &InfoConnectionsModel::hideBusyIndicator);
        m_list->loadIssues();
        // Started without waiting for the list, so that both calls are under way when the data is
        // cleared.
        m_view->loadIssue(5);
        // The dimensions, the list and the issue are all asked: only replies held by now are let go below.
        QVERIFY(QTest::qWaitFor([&] { return server().requestCount() == 3; }, EventWait::limitMs));
        m_support->clear();
        m_list->clear();
        m_view->clear();
        server().releaseHeld();

        // Set before the event loop runs again and the released replies are handled. An announced
        // message that does not come fails the test, so the warning itself is checked too.
        QTest::ignoreMessage(QtWarningMsg,
                             "Support issue is no longer held: asked before the support data was cleared");
        QVERIFY(QTest::qWaitFor([&] { return server().requestCount() == 3 && hidden.count() > 0; },
                                EventWait::limitMs));
        // Rows that stay away give no signal to wait for, so a fixed pause gives late changes time
        // to show before the checks.
        QTest::qWait(600);
        QCOMPARE(m_list->rowCount(), 0);
        QVERIFY(m_support->issues().isEmpty());
        QVERIFY(!m_support->currentIssue());
        QCOMPARE(m_view->id(), QString());
        // Dropped replies still have to end their busy state, or the page would stay blocked for
        // input.
        QCOMPARE(m_info->property("isBlockInput").toBool(), false);
    }

    void gettersOutOfRangeWarn()
    {
        QCOMPARE(m_view->attachmentsCount(), 0);
        QCOMPARE(m_view->id(), QString());
        // An announcement covers one warning, hence a new one before the next getter. With nothing
        // loaded the count is 0, so even index 0 is out of range.
        QTest::ignoreMessage(QtWarningMsg, "Unreachable reached. Invalid support attachment index");
        QCOMPARE(m_view->attachmentPath(0), QString());
        QTest::ignoreMessage(QtWarningMsg, "Unreachable reached. Invalid support attachment index");
        QCOMPARE(m_view->issueComment(-1), QString());
    }
};

// The class is declared in a .cpp file, so the moc output is included below to have its
// meta-object compiled.
TELVARION_TEST(SupportViewModelsTest)
#include "SupportViewModelsTest.moc"
