/*
 * Checks choice components whose values come page by page from a server, with canned replies from
 * a local HTTP server. A test sets the reply, turns editing on, calls a load or search method by
 * name, waits until loadingIsOngoing falls, and then reads the rows. Taps change the live answer
 * by row index, and onSaveButtonClicked writes it to storage as whole objects. Component 33 is the
 * list and 34 the check box. Replies arrive through the event loop, so a test has to wait before
 * it reads rows or swaps the canned reply.
 */
#include "ChoiceFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "RefusedAnswerWrites.h"
#include "TestRegistry.h"

#include "engine/answers/choice/ExternalListAnswer.h"
#include "viewmodels/components/BaseExternalChoiceViewModel.h"
#include "viewmodels/components/ComponentQmlTypes.h"

#include <QSequentialIterable>
#include <QSignalSpy>
#include <QTest>

namespace {

// The shape of one value as it is stored in an answer. The code is "12" for every entry, so
// comparing with a stored choice also checks that the code came through from the page.
QVariantMap entry(const QString &vaskId, const QString &name)
{
    return QVariantMap{{"vask_id", vaskId}, {"name", name}, {"code", "12"}};
}

/** Waits until the view model's request has settled. */
bool settled(QObject *viewModel)
{
    // The condition is tested before any waiting, so this returns true at once when no request is
    // running. It gives false if the flag is still up at the limit.
    return QTest::qWaitFor([viewModel] { return !viewModel->property("loadingIsOngoing").toBool(); },
                           EventWait::limitMs);
}

} // namespace

/** The external list with one earlier answer entry, built beside the shown one. */
struct ExternalFixture : ChoiceFixture
{
    ExternalFixture() { show(choices()); }

    // Copies the shown record of 33 and changes just the answer, so the new view model keeps the
    // same key and its saves land in the row that stored(33) reads. The caller owns it and must
    // let it go before the fixture.
    std::unique_ptr<BaseComponentViewModel> withEntries(const QList<QVariantMap> &entries)
    {
        ComponentItem item = shown(33)->componentItem();
        item.answer = QSharedPointer<Answer>(new ExternalListAnswer(entries));
        return create(item);
    }
};

// Every test has a fixture of its own, which lets several of them compare the server's request
// count with absolute numbers.
class ExternalChoiceComponentsTest : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the whole class, so no fixture starts without the private
    // bus.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void pagesAreAskedForMergedAndChosen()
    {
        ExternalFixture fixture;
        QObject *list = fixture.shown(33);
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                                  ChoiceFixture::page({{"a1", "Растениеводство"}, {"a2", "Животноводство"}}));
        // Attached before the load, so a full request shows as exactly two changes: the flag going
        // up and coming down.
        QSignalSpy loading(list, SIGNAL(loadingIsOngoingChanged()));
        list->setProperty("isEditing", true);
        call(list, "loadStartPageValues");
        // No event has been processed since the call, so the flag must have been raised by the
        // call itself and not by the reply.
        QCOMPARE(list->property("loadingIsOngoing").toBool(), true);
        QVERIFY(settled(list));
        QCOMPARE(loading.size(), 2);

        const TestHttpServer::Request request = fixture.server().lastRequest();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, ChoiceFixture::dimensionsPath());
        QVERIFY(request.queryItems.contains(qMakePair(QStringLiteral("collection_name"), QStringLiteral("okved"))));
        // The first load still sends the search parameter, with an empty text, and counts its
        // pages from 0.
        QVERIFY(request.queryItems.contains(qMakePair(QStringLiteral("search"), QString())));
        QVERIFY(request.queryItems.contains(qMakePair(QStringLiteral("page"), QStringLiteral("0"))));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QVERIFY(body.contains(QStringLiteral("filters")));
        QVERIFY(body.contains(QStringLiteral("fields")));
        QCOMPARE(ChoiceFixture::rows(list), (QStringList{QStringLiteral("Растениеводство"), QStringLiteral("Животноводство")}));
        QCOMPARE(call(list, "screenValuesCode", {0}).toInt(), 12);

        // The second page repeats "a2" under another name: the first copy stays.
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                                  ChoiceFixture::page({{"a2", "Другое"}, {"a3", "Рыболовство"}}));
        call(list, "loadMoreValues");
        QVERIFY(settled(list));
        QVERIFY(fixture.server().lastRequest().queryItems.contains(qMakePair(QStringLiteral("page"), QStringLiteral("1"))));
        // Pages are merged by vask_id: a1, a2 and then a2, a3 give three rows, and a2 keeps the
        // name from the first page.
        QCOMPARE(ChoiceFixture::rows(list), (QStringList{QStringLiteral("Растениеводство"), QStringLiteral("Животноводство"),
                                                         QStringLiteral("Рыболовство")}));
        // Pages 0 and 1 are loaded by now, and a further call is expected to send nothing.
        const int requests = fixture.server().requestCount();
        call(list, "loadMoreValues");
        QCOMPARE(fixture.server().requestCount(), requests);

        // Index 2 is a3 in the merged rows. Both calls pass it, so the rows must keep their order
        // until the second one; after that the chosen value leads, and a3 is found at index 0.
        call(list, "onCheckedChooser", {2});
        call(list, "setAnswerLiveData", {2});
        QCOMPARE(ChoiceFixture::rows(list).first(), QStringLiteral("Рыболовство"));
        call(list, "onSaveButtonClicked");
        QCOMPARE(fixture.stored(33).listAnswer, QVector<QVariant>{entry("a3", "Рыболовство")});
        // Out of editing the page's rebuild shows the chosen value alone.
        call(fixture.shown(33), "updateVisibleLists");
        QCOMPARE(ChoiceFixture::rows(fixture.shown(33)), QStringList{QStringLiteral("Рыболовство")});
    }

    void clearingSavesThenShowsThenAnnounces()
    {
        ExternalFixture fixture;
        // The typed pointer is needed below, where the signals are recorded by member pointer and
        // not by name.
        auto *list = qobject_cast<BaseExternalChoiceViewModel *>(fixture.shown(33));
        ComponentItem item = list->componentItem();
        item.answer = QSharedPointer<Answer>(new ExternalListAnswer({entry("a1", "Растениеводство")}));
        list->setComponentItem(item);
        // Stores one entry first, so that the empty row after the clearing is a real change.
        call(list, "onSaveButtonClicked");
        QCOMPARE(fixture.stored(33).listAnswer.size(), 1);

        // The view model is looked up again after the save instead of relying on the earlier
        // pointer.
        list = qobject_cast<BaseExternalChoiceViewModel *>(fixture.shown(33));
        SignalOrder order;
        order.record(list, &BaseComponentViewModel::saved, QStringLiteral("saved"));
        order.record(list, &BaseExternalChoiceViewModel::elementsChanged, QStringLiteral("elementsChanged"));
        order.record(list, &BaseExternalChoiceViewModel::answerLiveDataChanged, QStringLiteral("answerLiveDataChanged"));
        call(list, "onClearChoice");
        // The empty answer is stored and announced before the rows and the live answer change, so
        // the page does not show a cleared list ahead of the save.
        QCOMPARE(order.names, (QStringList{QStringLiteral("saved"), QStringLiteral("elementsChanged"),
                                           QStringLiteral("answerLiveDataChanged")}));
        QCOMPARE(fixture.stored(33).listAnswer, QVector<QVariant>());
        QCOMPARE(call(list, "screenValuesSize").toInt(), 0);
    }

    void aSearchShowsEveryValueTheServerFound()
    {
        ExternalFixture fixture;
        QObject *list = fixture.shown(33);
        // The server matches regardless of letter case, and by code as well as by name.
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                                  ChoiceFixture::page({{"a1", "Растениеводство"}, {"a7", "Выращивание культур"}}));
        list->setProperty("isEditing", true);
        call(list, "onQuerySearch", {QStringLiteral("раст")});
        QVERIFY(settled(list));
        QVERIFY(fixture.server().lastRequest().queryItems.contains(
            qMakePair(QStringLiteral("search"), QStringLiteral("раст"))));
        // Neither name contains "раст" as typed: the first differs in letter case and the second
        // lacks it altogether. Filtering the reply again on this side would lose rows the server
        // had found.
        QCOMPARE(ChoiceFixture::rows(list),
                 (QStringList{QStringLiteral("Растениеводство"), QStringLiteral("Выращивание культур")}));
    }

    void onlyTheNewestSearchsReplyIsShownAndPaged()
    {
        ExternalFixture fixture;
        QObject *list = fixture.shown(33);
        list->setProperty("isEditing", true);
        TestHttpServer::Reply late;
        late.body = ChoiceFixture::page({{"a1", "Растениеводство"}}, 1);
        // Held until the second search has shown its rows.
        late.held = true;
        // Applies to the next request alone, which is the first search; the second one gets the
        // reply set further down.
        fixture.server().setNextReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), late);
        call(list, "onQuerySearch", {QStringLiteral("р")});
        // The first request must have reached the server before the replies are changed, or the
        // held one could go to the second search.
        QVERIFY(QTest::qWaitFor([&fixture] { return fixture.server().requestCount() == 1; }, EventWait::limitMs));
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                                  ChoiceFixture::page({{"a2", "Животноводство"}}, 3));
        call(list, "onQuerySearch", {QStringLiteral("жив")});
        TRY_COMPARE(ChoiceFixture::rows(list), QStringList{QStringLiteral("Животноводство")});
        QCOMPARE(list->property("loadingIsOngoing").toBool(), false);

        // The first search's reply comes last: it changes neither the rows nor the paging nor the flag.
        QSignalSpy loading(list, SIGNAL(loadingIsOngoingChanged()));
        const int answered = fixture.server().requestCount();
        fixture.server().releaseHeld();
        // The expected outcome is that nothing happens, so there is no signal to wait for and a
        // fixed time has to pass instead.
        QTest::qWait(900);
        QCOMPARE(fixture.server().requestCount(), answered);
        QCOMPARE(ChoiceFixture::rows(list), QStringList{QStringLiteral("Животноводство")});
        // The spy was made after the second search had settled, so any change counted here would
        // come from the late reply.
        QCOMPARE(loading.count(), 0);
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                                  ChoiceFixture::page({{"a3", "Животноводство молочное"}}, 3));
        call(list, "loadMoreValues");
        QVERIFY(settled(list));
        // Two searches and this page make three requests. It asks for page 1 of "жив", so paging
        // goes on from the second search although the first one's reply came in later.
        QCOMPARE(fixture.server().requestCount(), 3);
        const QList<QPair<QString, QString>> query = fixture.server().lastRequest().queryItems;
        QVERIFY(query.contains(qMakePair(QStringLiteral("page"), QStringLiteral("1"))));
        QVERIFY(query.contains(qMakePair(QStringLiteral("search"), QStringLiteral("жив"))));
    }

    void aChangedSourceEmptiesTheListItFilters()
    {
        ChoiceFixture fixture;
        ReserveData reserve = ChoiceFixture::choices();
        // The check box 34 offers the districts of the region chosen in list 33.
        for (ComponentParamsData &params : reserve.componentParams) {
            // The filter takes its value from component 33, field vask_id, so the districts
            // offered by 34 depend on the region chosen there.
            if (params.componentId == 34)
                params.collectionData = ServerCollectionData(
                    {CollectionFilter(QStringLiteral("region"), QStringLiteral("eq"), QVariant(),
                                      CollectionValue(33, QStringLiteral("vask_id")))},
                    {QStringLiteral("name")}, QStringLiteral("districts"));
        }
        fixture.show(reserve);
        // One full choice as a user makes it: load the first page, tap the row, save. The view
        // model is looked up on every call because an earlier save may have rebuilt the page.
        const auto choose = [&fixture](int componentId, const QByteArray &page, int index) {
            fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200, page);
            QObject *list = fixture.shown(componentId);
            list->setProperty("isEditing", true);
            call(list, "loadStartPageValues");
            QVERIFY(settled(list));
            call(list, "onCheckedChooser", {index});
            call(list, "setAnswerLiveData", {index});
            call(list, "onSaveButtonClicked");
        };
        choose(33, ChoiceFixture::page({{"r1", "Область А"}, {"r2", "Область Б"}}, 1), 0);
        choose(34, ChoiceFixture::page({{"d1", "Район А-1"}}, 1), 0);
        // The last request is the one that loaded the districts. Its filter carries the chosen
        // region as an array, here ["r1"], even for a single value.
        const QJsonArray filters = QJsonDocument::fromJson(fixture.server().lastRequest().body)
                                       .object().value(QStringLiteral("filters")).toArray();
        QCOMPARE(filters.first().toObject().value(QStringLiteral("value")).toArray(), QJsonArray{"r1"});
        QCOMPARE(fixture.stored(34).listAnswer.size(), 1);

        // Another region whose district cannot be emptied: neither is stored, so no district of region A
        // goes out beside region B.
        {
            // Writes for component 34 are refused while this object lives. The inner block ends
            // the refusal, so the repeated save below can succeed.
            RefusedAnswerWrites refused(34);
            QVERIFY(refused.isActive());
            // Index 1 is r2: the chosen r1 leads the rows, which is also its place in the page.
            choose(33, ChoiceFixture::page({{"r1", "Область А"}, {"r2", "Область Б"}}, 1), 1);
        }
        QCOMPARE(fixture.stored(33).listAnswer.first().toMap().value(QStringLiteral("vask_id")).toString(),
                 QStringLiteral("r1"));
        QCOMPARE(fixture.stored(34).listAnswer.size(), 1);

        // The region kept on the page is saved again: the district of the first one must not go out with it.
        call(fixture.shown(33), "onSaveButtonClicked");
        // Checked first because first() on an empty vector is not allowed.
        QCOMPARE(fixture.stored(33).listAnswer.size(), 1);
        QCOMPARE(fixture.stored(33).listAnswer.first().toMap().value(QStringLiteral("vask_id")).toString(),
                 QStringLiteral("r2"));
        // The district d1 belonged to r1, so storing r2 empties the answer of 34 along with it.
        QCOMPARE(fixture.stored(34).listAnswer, QVector<QVariant>());
    }

    void aFailedRequestShowsTheServerTextAndKeepsTheRows()
    {
        ExternalFixture fixture;
        QObject *list = fixture.shown(33);
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                                  ChoiceFixture::page({{"a1", "Растениеводство"}}));
        list->setProperty("isEditing", true);
        call(list, "loadStartPageValues");
        QVERIFY(settled(list));
        // Replaces the reply for the same path once the first page is in, so just the request for
        // the next page fails.
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 500,
                                  R"({"message": "Справочник недоступен"})");
        call(list, "loadMoreValues");
        QVERIFY(settled(list));
        // The text comes from the "message" field of the error body, so the user reads the
        // server's own words.
        QVERIFY(fixture.messages.contains(QStringLiteral("2: Справочник недоступен")));
        QCOMPARE(ChoiceFixture::rows(list), QStringList{QStringLiteral("Растениеводство")});
    }

    // The check box toggles: a tap on a row that is not chosen adds its object, and a tap on a
    // chosen one takes it out.
    void checkBoxTapsAddAndRemoveTheWholeObject()
    {
        ExternalFixture fixture;
        QObject *box = fixture.shown(34);
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), 200,
                                  ChoiceFixture::page({{"a1", "Растениеводство"}, {"a2", "Животноводство"}}, 1));
        box->setProperty("isEditing", true);
        call(box, "loadStartPageValues");
        QVERIFY(settled(box));
        call(box, "setAnswerLiveData", {1});
        QCOMPARE(call(box, "savedAnswerLiveDataSize").toInt(), 1);
        // The chosen value now leads the rows.
        QCOMPARE(call(box, "screenVaskId", {0}).toString(), QStringLiteral("a2"));
        // The same value as in the first tap: a2 moved from index 1 to 0 when it was chosen, so an
        // index has to be read from the current rows.
        call(box, "setAnswerLiveData", {0});
        QCOMPARE(call(box, "savedAnswerLiveDataSize").toInt(), 0);
        call(box, "onSaveButtonClicked");
        QCOMPARE(fixture.stored(34).listAnswer, QVector<QVariant>());
    }

    void theLiveAnswerReachesQmlAsAnArray()
    {
        ExternalFixture fixture;
        registerComponentQmlTypes();
        const auto list = fixture.withEntries({entry("a1", "Растениеводство"), entry("a2", "Животноводство")});
        const QVariant value = list->property("answerLiveData");
        // The property holds a QList<QVariantMap>. It has to convert to a list of variants for QML
        // to index it, and the entries must keep their order.
        QVERIFY(value.canConvert<QVariantList>());
        const QSequentialIterable entries = value.value<QSequentialIterable>();
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries.at(1).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Животноводство"));
    }

    void withoutCollectionSettingsEveryRequestFailsAndTheAnswerStays()
    {
        ExternalFixture fixture;
        ComponentItem item = fixture.shown(33)->componentItem();
        item.collection = boost::none;
        item.answer = QSharedPointer<Answer>(new ExternalListAnswer({entry("a1", "Растениеводство")}));
        // Has to exist before the view model is created, since the message is expected from its
        // construction.
        MessageCatcher catcher;
        const auto list = fixture.create(item);
        QVERIFY(catcher.contains(QStringLiteral("Collection settings not exists in component params")));
        call(list.get(), "loadStartPageValues");
        // Needs no waiting: without a collection name the load ends inside the call, with one
        // message to the user and no request to the server.
        QCOMPARE(list->property("loadingIsOngoing").toBool(), false);
        QCOMPARE(fixture.messages, QStringList{QStringLiteral("2: Пустое имя коллекции элементов")});
        // With no page loaded, the row shown comes from the answer itself.
        QCOMPARE(ChoiceFixture::rows(list.get()), QStringList{QStringLiteral("Растениеводство")});
        QCOMPARE(fixture.server().requestCount(), 0);
    }

    // Editing was not turned on here, so there is no earlier choice to go back to. Cancel must
    // then leave the record's answer alone and not empty it.
    void cancelBeforeOpeningKeepsTheAnswer()
    {
        ExternalFixture fixture;
        const auto list = fixture.withEntries({entry("a1", "Растениеводство")});
        call(list.get(), "onCancelButtonClicked");
        QCOMPARE(list->property("answerLiveData").value<QList<QVariantMap>>(), QList<QVariantMap>{entry("a1", "Растениеводство")});
        // Saving writes whatever the cancel left, so the stored row confirms what the live answer
        // showed.
        call(list.get(), "onSaveButtonClicked");
        QCOMPARE(fixture.stored(33).listAnswer, QVector<QVariant>{entry("a1", "Растениеводство")});
    }

    void aRefreshedRecordShowsItsOwnEntries()
    {
        ExternalFixture fixture;
        const auto list = fixture.withEntries({entry("a1", "Растениеводство")});
        ComponentItem item = list->componentItem();
        item.answer = QSharedPointer<Answer>(new ExternalListAnswer({entry("a5", "Лесоводство")}));
        // A new record replaces the live answer and the rows together: a1 must not linger in
        // either of them.
        list->setComponentItem(item);
        QCOMPARE(list->property("answerLiveData").value<QList<QVariantMap>>(), QList<QVariantMap>{entry("a5", "Лесоводство")});
        QCOMPARE(ChoiceFixture::rows(list.get()), QStringList{QStringLiteral("Лесоводство")});
        // Cancel returns to the refreshed record's answer, not the old one.
        call(list.get(), "onCancelButtonClicked");
        // The save makes visible what the cancel restored: a5 means the refreshed record, a1 would
        // mean the one from construction.
        call(list.get(), "onSaveButtonClicked");
        QCOMPARE(fixture.stored(33).listAnswer, QVector<QVariant>{entry("a5", "Лесоводство")});
    }

    void aReplyAfterTheViewModelWasDeletedChangesNothing_data()
    {
        QTest::addColumn<int>("status");
        // Values and errors are handled differently when a reply arrives, so the late reply is
        // tried with both.
        QTest::newRow("values") << 200;
        QTest::newRow("error") << 500;
    }

    void aReplyAfterTheViewModelWasDeletedChangesNothing()
    {
        QFETCH(int, status);
        ExternalFixture fixture;
        TestHttpServer::Reply reply;
        reply.status = status;
        reply.body = status == 200 ? ChoiceFixture::page({{"a1", "Растениеводство"}})
                                   : QByteArray(R"({"message": "Справочник недоступен"})");
        // Long enough for the view model to be gone before the server answers.
        reply.delayMs = 300;
        fixture.server().setReply(QStringLiteral("POST"), ChoiceFixture::dimensionsPath(), reply);
        auto list = fixture.withEntries({});
        call(list.get(), "loadStartPageValues");
        // Deleted right after the call, while its request is still on the way. The reply then
        // arrives with no object left to receive it.
        list.reset();
        // Makes sure that the request did go out; without it the test could pass with no reply to
        // come.
        QVERIFY(QTest::qWaitFor([&fixture] { return fixture.server().requestCount() > 0; }, EventWait::limitMs));
        // Covers the 300 ms delay with room to spare. A reply that was still handled would show
        // its error message by then.
        QTest::qWait(600);
        QCOMPARE(fixture.messages, QStringList());
    }
};

// The moc output is included below for the class above, which is defined in this .cpp and not in a
// header.
TELVARION_TEST(ExternalChoiceComponentsTest)

#include "ExternalChoiceComponentsTest.moc"
