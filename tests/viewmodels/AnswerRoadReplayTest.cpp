#include "AnswerRoadFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "engine/answers/choice/SingleChoiceAnswer.h"

#include <QTest>

using namespace AnswerRoad;

/**
 * The road of a saved answer takes shortcuts after the list's patch: the loaded question is not loaded again
 * when the task graph's replay stored nothing, and a chain instance's conditions are checked once for all its
 * questions while nothing changed. Whatever a page sees after a save must be what the full rebuild gives.
 */
class AnswerRoadReplayTest : public QObject
{
    Q_OBJECT

private:
    /**
     * The chain manager's execution where the manager (30) colours its produced chains green while A (11),
     * beside it on question 101, is "green": only the replay's check of chain 1 colours them, after the
     * list's patch has loaded question 101 again.
     */
    static ReserveData colouredByNeighbourContent()
    {
        ReserveData reserve = ChainManagerFixture::managerContent();
        reserve.componentConditions << condition(9, 30, QStringLiteral("color_settings"),
                                                 answerIs(11, QStringLiteral("\"green\"")), QString(),
                                                 QStringLiteral("#00FF00"));
        return reserve;
    }

    /**
     * Chain 1 gets question 102 with a chain manager (31) producing chain 7, and question 103 with a text 45
     * shown while 701 is empty and a text 47. Chain 7's question 70 holds a text 700 and single choices 701
     * (shown while 700 is "go", narrowed to value 1 while 705 is empty) and 705 (narrowed to value 1 while
     * 700 is "go"). One save of 700 empties 705 in the list's patch; 701, shown only then, is emptied when
     * the task graph builds question 102's produced chain, after chain 1 was checked for that question and
     * found as stored: what question 103's text shows rests on checking chain 1 again.
     */
    static ReserveData producedCascadeContent()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = ComponentFixture::numbers();
        reserve.chains << chain(7);
        reserve.questions << question(102, 1) << question(103, 1) << question(70, 7);
        reserve.components << component(31, ComponentType::ChainManager, 1, 102, 0)
                           << component(45, ComponentType::InputString, 1, 103, 0)
                           << component(47, ComponentType::InputString, 1, 103, 1)
                           << component(700, ComponentType::InputString, 7, 70, 0)
                           << component(701, ComponentType::ListSingleChoice, 7, 70, 1)
                           << component(705, ComponentType::ListSingleChoice, 7, 70, 2);
        ComponentParamsData params;
        params.executionId = 5;
        params.componentId = 31;
        params.producedChainId = 7;
        reserve.componentParams << params;
        for (int componentId : {701, 705}) {
            reserve.entities << EntityData(componentId, componentId, 5, QStringLiteral("kind"));
            reserve.entityValues
                << EntityValueData(1, componentId, componentId, 5, QStringLiteral("Один"), QString(), 1, false)
                << EntityValueData(3, componentId, componentId, 5, QStringLiteral("Три"), QString(), 2, false);
        }
        const QString onlyOne = QStringLiteral(R"({"filter":{"entity_value_ids":[1]}})");
        const QString go = QStringLiteral("\"go\"");
        reserve.componentConditions
            << condition(11, 701, QStringLiteral("visible"), answerIs(700, go))
            << condition(12, 705, QStringLiteral("filter"), answerIs(700, go), onlyOne)
            << condition(13, 701, QStringLiteral("filter"), answerIs(705, QStringLiteral("null")), onlyOne)
            << condition(14, 45, QStringLiteral("visible"), answerIs(701, QStringLiteral("null")));
        return reserve;
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void thePatchedListShowsWhatTheFullListShows_data()
    {
        // Conditions added to the replay fixture's, each as {id, component, type, when}; the answer B (12)
        // is then "b", given on the page after A (11) "yes" has shown it.
        QTest::addColumn<QVariantList>("added");
        const auto add = [](int conditionId, int componentId, const QString &type, const QString &when) {
            return QVariantMap{{"id", conditionId}, {"component", componentId}, {"type", type}, {"when", when}};
        };
        const QString isB = answerIs(12, QStringLiteral("\"b\""));
        // B's own row changes with its save: the record the list puts on B is the one holding "b".
        QTest::newRow("a saved component required by its own answer")
            << QVariantList{add(13, 12, "required", isB)};
        // D (14) is shown by B's "b", but its answer is marked correct: the full list leaves it out.
        QTest::newRow("a component marked correct that a condition shows")
            << QVariantList{add(13, 14, "visible", isB)};
    }

    void thePatchedListShowsWhatTheFullListShows()
    {
        QFETCH(QVariantList, added);
        const QString answerOfB = QStringLiteral("b");
        ReserveData reserve = replayContent();
        for (const QVariant &entry : added) {
            const QVariantMap condition = entry.toMap();
            reserve.componentConditions << AnswerRoad::condition(
                condition.value("id").toInt(), condition.value("component").toInt(),
                condition.value("type").toString(), condition.value("when").toString());
        }
        ChainManagerFixture fixture(reserve);
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("yes"));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A yes"));
        QVERIFY(fixture.shown(12));
        QVERIFY(!fixture.shown(14));

        ComponentFixture::typeAndSave(fixture.shown(12), answerOfB);
        QCOMPARE(fixture.stored(12).stringAnswer, answerOfB);
        QVERIFY(fixture.shown(12));
        QCOMPARE(fixture.shown(12)->componentItem().answer->stringAnswer(), answerOfB);
        QVERIFY(!fixture.shown(14));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(12), "B given"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void whatASaveLeavesIsWhatTheFullRebuildGives()
    {
        ChainManagerFixture fixture(replayContent());
        // The three choices hold 3; nothing narrows them while A is not "narrow".
        for (int componentId : {41, 42, 43})
            QVERIFY(fixture.progress.saveAnswer(
                ProgressFixture::key(componentId, 1, 102),
                QSharedPointer<Answer>(new SingleChoiceAnswer({3}, {}, {}))));
        fixture.progressInteractor.rebuildTaskGraph(ProgressFixture::key(11));
        fixture.showChain(0);
        QVERIFY(fixture.shown(40));

        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("yes"));
        QVERIFY(fixture.shown(12));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A yes"));
        QVERIFY(fixture.stored(12).isVisible);
        QVERIFY(storedRow(fixture, 2, 22).isVisible);

        ComponentFixture::typeAndSave(fixture.shown(12), QStringLiteral("b"));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(12), "B b"));
        QVERIFY(storedRow(fixture, 2, 21).isRequired);
        const int secondChainPosition = storedRow(fixture, 2, 22).answeredPosition;
        for (int componentId : {51, 52, 53})
            QVERIFY(fixture.progress.saveAnswer(
                ComponentIdItem(componentId, 2, secondChainPosition, 202, 5),
                QSharedPointer<Answer>(new SingleChoiceAnswer({3}, {}, {}))));
        fixture.progressInteractor.rebuildTaskGraph(ProgressFixture::key(11));
        QVERIFY(storedRow(fixture, 2, 50).isVisible);

        // "narrow" empties 43, hides 22 in chain 2 and B in chain 1.
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("narrow"));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A narrow"));
        QVERIFY(fixture.storage()->getAnsweredComponent(5, 1, 0, 43).value(0).listAnswer.isEmpty());
        // 43 emptied narrows 42, which drops its 3; 42 emptied narrows 41 the same way, and 41 no longer
        // holding 3 hides 40: one save settles the whole run, each condition reading what was just dropped.
        for (int componentId : {42, 41})
            QVERIFY2(fixture.storage()->getAnsweredComponent(5, 1, 0, componentId).value(0).listAnswer.isEmpty(),
                     qPrintable(QString::number(componentId)));
        QVERIFY(!fixture.storage()->getAnsweredComponent(5, 1, 0, 40).value(0).isVisible);
        QVERIFY(!fixture.shown(40));
        // The same run in chain 2, which the list does not show: the graph's checks of that chain settle it.
        for (int componentId : {53, 52, 51})
            QVERIFY2(storedRow(fixture, 2, componentId).listAnswer.isEmpty(), qPrintable(QString::number(componentId)));
        QVERIFY(!storedRow(fixture, 2, 50).isVisible);
        QVERIFY(!storedRow(fixture, 2, 22).isVisible);
        QVERIFY(!fixture.shown(12));

        // B is hidden again once A is not "yes"; it keeps its answer, and 21 stays required.
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("again"));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A again"));

        QVERIFY(fixture.shown(11)->clearComponentItem());
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A cleared"));
        QCOMPARE(fixture.stored(11).stringAnswer, QString());

        // A produced chain opened from the manager and its 700 answered: the manager's colour follows.
        const QList<int> positions = fixture.addChains(1);
        call(fixture.manager(), "onClickedAdd");
        QCOMPARE(fixture.openChain().first, 7);
        const int opened = fixture.openChain().second;
        QVERIFY(!positions.contains(opened));
        ComponentFixture::typeAndSave(fixture.shown(700), QStringLiteral("red"));
        QVERIFY(matchesFullRoad(fixture, ComponentIdItem(700, 7, opened, 70, 5), "700 red"));
        QCOMPARE(fixture.stored(30).subChainsColors.value(opened), QStringLiteral("#FF0000"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void aSaveSettlesConditionsThatReadALaterChain_data()
    {
        // The conditions of the replay fixture rewritten, each as {id, component, type, when}.
        QTest::addColumn<QVariantList>("rewritten");
        const auto rewrite = [](int conditionId, int componentId, const QString &type, const QString &when) {
            return QVariantMap{{"id", conditionId}, {"component", componentId}, {"type", type}, {"when", when}};
        };
        const QString isNull = QStringLiteral("null");
        // Chain 2's 53 holds 3 until A is "narrow"; the check of chain 1 comes first in every pass. Either
        // way 43 ends narrowed to 1 and 40 hidden.
        QTest::newRow("a shown text of chain 1 reads chain 2")
            << QVariantList{rewrite(5, 40, "visible", answerIs(53, QStringLiteral("3")))};
        QTest::newRow("a choice of chain 1 narrowed by chain 2")
            << QVariantList{rewrite(2, 43, "filter", answerIs(53, isNull))};
        // Back and forth: 53 (A), 43 (53), 52 (43), 42 (52), 51 (42), 41 (51), 40 (41). Every step from
        // chain 2 back to chain 1 waits for the next pass: four passes store, more than there are chains.
        QTest::newRow("a zig-zag of conditions across the two chains")
            << QVariantList{rewrite(2, 43, "filter", answerIs(53, isNull)),
                            rewrite(10, 52, "filter", answerIs(43, isNull)),
                            rewrite(3, 42, "filter", answerIs(52, isNull)),
                            rewrite(11, 51, "filter", answerIs(42, isNull)),
                            rewrite(4, 41, "filter", answerIs(51, isNull))};
    }

    void aSaveSettlesConditionsThatReadALaterChain()
    {
        QFETCH(QVariantList, rewritten);
        ReserveData reserve = replayContent();
        for (const QVariant &entry : rewritten) {
            const QVariantMap rewrite = entry.toMap();
            for (ComponentConditionData &replaced : reserve.componentConditions) {
                if (replaced.id == rewrite.value("id").toInt())
                    replaced = condition(replaced.id, rewrite.value("component").toInt(),
                                         rewrite.value("type").toString(), rewrite.value("when").toString(),
                                         replaced.settingsString);
            }
        }
        ChainManagerFixture fixture(reserve);
        for (int chosen : {41, 42, 43})
            QVERIFY(fixture.progress.saveAnswer(ProgressFixture::key(chosen, 1, 102),
                                                QSharedPointer<Answer>(new SingleChoiceAnswer({3}, {}, {}))));
        const int secondChainPosition = storedRow(fixture, 2, 53).answeredPosition;
        for (int chosen : {51, 52, 53})
            QVERIFY(fixture.progress.saveAnswer(ComponentIdItem(chosen, 2, secondChainPosition, 202, 5),
                                                QSharedPointer<Answer>(new SingleChoiceAnswer({3}, {}, {}))));
        // Stored besides the page, as a peer's or a reply's answers are: the graph's replay follows them.
        fixture.progressInteractor.rebuildTaskGraph(ProgressFixture::key(11));
        QCOMPARE(graphState(fixture, storedRow(fixture, 2, 53)), QStringLiteral("Выполнено"));
        fixture.showChain(0);
        QVERIFY(fixture.shown(40));
        QVERIFY(fixture.stored(43).enabledElements.isEmpty());

        // "narrow" empties 53 only when chain 2 is checked, after chain 1 was; chain 2 is not on screen, and
        // what the graph says of 53 follows its emptied row all the same.
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("narrow"));
        QVERIFY(storedRow(fixture, 2, 53).listAnswer.isEmpty());
        QCOMPARE(graphState(fixture, storedRow(fixture, 2, 53)), QStringLiteral("К выполнению"));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A narrow"));
        QVERIFY(!fixture.shown(40));
        QVERIFY(!fixture.stored(40).isVisible);
        QCOMPARE(fixture.stored(43).enabledElements, QList<int>{1});
        QVERIFY(fixture.messages.isEmpty());
    }

    void whatTheGraphSaysOfAChoiceEmptiedOffScreenFollowsItsRow()
    {
        // The page chooses 3 in chain 2's 53; "narrow" in chain 1's A drops it when the graph's replay checks
        // chain 2, whose question is not on screen then.
        ChainManagerFixture fixture(replayContent());
        QVERIFY(showQuestion(fixture, 2, 202));
        BaseComponentViewModel *choice = fixture.shown(53);
        QVERIFY(choice);
        call(choice, "setAnswerLiveData", {1});
        call(choice, "onSaveButtonClicked");
        QCOMPARE(storedRow(fixture, 2, 53).listAnswer, QVector<QVariant>{3});
        QCOMPARE(graphState(fixture, storedRow(fixture, 2, 53)), QStringLiteral("Выполнено"));

        QVERIFY(showQuestion(fixture, 1, 101));
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("narrow"));
        QVERIFY(storedRow(fixture, 2, 53).listAnswer.isEmpty());
        QCOMPARE(graphState(fixture, storedRow(fixture, 2, 53)), QStringLiteral("К выполнению"));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A narrow"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void aColourTheReplayGivesTheShownManagerIsLoaded()
    {
        ChainManagerFixture fixture(colouredByNeighbourContent());
        const int position = fixture.addChains(1).value(0);
        QVERIFY(fixture.manager());

        // What the progress has loaded for question 101 is what the list's manager row is made from.
        const ComponentIdItem managerKey = ProgressFixture::key(30);
        const auto loadedColour = [&fixture, &managerKey]() {
            for (const ComponentItem &item : fixture.progress.componentItems()) {
                if (item.key == managerKey)
                    return producedColours(item.answer);
            }
            return QStringLiteral("not loaded");
        };
        QCOMPARE(loadedColour(), QStringLiteral("%1:").arg(position));

        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("green"));
        QCOMPARE(fixture.stored(30).subChainsColors.value(position), QStringLiteral("#00FF00"));
        QCOMPARE(loadedColour(), QStringLiteral("%1:#00FF00").arg(position));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A green"));

        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("grey"));
        QCOMPARE(loadedColour(), QStringLiteral("%1:").arg(position));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A grey"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void whatAnotherChainDecidesOfAProducedChainIsWhatTheFullRebuildGives_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("typedFirst");
        // One of the two chains deleted from the manager once both are added.
        QTest::addColumn<bool>("oneDeleted");
        QTest::newRow("required by chain 1") << 700 << "required" << 11 << "\"red\"" << "red" << false << false;
        QTest::newRow("required by chain 2") << 701 << "required" << 21 << "\"b\"" << "b" << false << false;
        QTest::newRow("shown by chain 1") << 701 << "visible" << 11 << "\"yes\"" << "yes" << false << false;
        QTest::newRow("hidden by chain 2") << 700 << "visible" << 21 << "null" << "b" << false << false;
        QTest::newRow("required by chain 1, chains added after")
            << 700 << "required" << 11 << "\"red\"" << "red" << true << false;
        QTest::newRow("shown by chain 1, chains added after") << 701 << "visible" << 11 << "\"yes\"" << "yes" << true << false;
        QTest::newRow("hidden by chain 2, chains added after") << 700 << "visible" << 21 << "null" << "b" << true << false;
        QTest::newRow("shown by chain 1, one chain deleted before") << 701 << "visible" << 11 << "\"yes\"" << "yes" << false << true;
        QTest::newRow("shown by chain 1, chains added and one deleted after")
            << 701 << "visible" << 11 << "\"yes\"" << "yes" << true << true;
        QTest::newRow("hidden by chain 2, chains added and one deleted after")
            << 700 << "visible" << 21 << "null" << "b" << true << true;
    }

    /**
     * A condition of chain 1 or 2 over a component of a produced chain: the produced chain's rows are checked
     * only when the task graph builds the manager's chains, after the manager's question was built, and what
     * they decide shows in the manager's state and the task's counters as the full rebuild gives them.
     */
    void whatAnotherChainDecidesOfAProducedChainIsWhatTheFullRebuildGives()
    {
        QFETCH(int, target);
        QFETCH(QString, kind);
        QFETCH(int, source);
        QFETCH(QString, when);
        QFETCH(QString, typed);
        QFETCH(bool, typedFirst);
        QFETCH(bool, oneDeleted);
        ReserveData reserve = ChainManagerFixture::managerContent();
        reserve.componentConditions << condition(20, target, kind, answerIs(source, when));
        ChainManagerFixture fixture(reserve);
        const int chainId = source == 21 ? 2 : 1;
        const ComponentIdItem sourceKey = ProgressFixture::key(source, chainId, chainId == 2 ? 201 : 101);
        const auto type = [&] {
            QVERIFY(showQuestion(fixture, chainId, sourceKey.questionId));
            QVERIFY(fixture.shown(source));
            ComponentFixture::typeAndSave(fixture.shown(source), typed);
            QVERIFY(matchesFullRoad(fixture, sourceKey, "typed"));
        };
        if (typedFirst)
            type();
        // Two produced chains, each added from the manager's question, as the page does it.
        for (int added = 0; added < 2; ++added) {
            QVERIFY(showQuestion(fixture, 1, 101));
            QVERIFY(fixture.manager());
            call(fixture.manager(), "onClickedAdd");
            QCOMPARE(fixture.openChain().first, 7);
            QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(30), "a chain added"));
        }
        if (oneDeleted) {
            QVERIFY(showQuestion(fixture, 1, 101));
            QVERIFY(deleteListedChain(fixture, 0));
            QCOMPARE(fixture.progressInteractor.getProducedChains(ProgressFixture::key(30)).size(), 1);
            QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(30), "a chain deleted"));
        }
        if (!typedFirst)
            type();
        QVERIFY(showQuestion(fixture, 1, 101));
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(30), "the manager shown"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void aQuestionBeforeTheOneOnScreenComingOrGoingLeavesThePageOnIt_data()
    {
        // Chain 2's 21, alone on question 201 before 202, is shown while the choice holds the value.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("when");
        // 41 of chain 1 chosen first shows 21 only in the replay, off chain 2's list; the save on 202 lists 201.
        QTest::newRow("a question before it comes") << 41 << "1";
        QTest::newRow("a question before it goes") << 51 << "null";
    }

    /**
     * Question 202 on screen while a save there lists or drops question 201 before it: the page stays on 202,
     * what it loads again is 202, and the task graph a later step leaves is what the full rebuild gives.
     */
    void aQuestionBeforeTheOneOnScreenComingOrGoingLeavesThePageOnIt()
    {
        QFETCH(int, source);
        QFETCH(QString, when);
        ReserveData reserve = replayContent();
        reserve.componentConditions << condition(20, 21, QStringLiteral("visible"), answerIs(source, when));
        ChainManagerFixture fixture(reserve);
        const auto chooseOne = [&fixture](int chainId, int questionId, int componentId) {
            QVERIFY(showQuestion(fixture, chainId, questionId));
            BaseComponentViewModel *choice = fixture.shown(componentId);
            QVERIFY(choice);
            QCOMPARE(call(choice, "screenValuesName", {0}).toString(), QStringLiteral("Один"));
            call(choice, "setAnswerLiveData", {0});
            call(choice, "onSaveButtonClicked");
        };
        chooseOne(1, 102, 41);
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(41, 1, 102), "41 chosen"));
        chooseOne(2, 202, 51);
        QCOMPARE(fixture.contextInteractor.currentQuestionPath().question.first, 202);
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(51, 2, 202), "51 chosen"));
        // As the page loads its question again, a peer's message or a return to it.
        fixture.components.reloadAll();
        QVERIFY(fixture.shown(51));
        QVERIFY(!fixture.shown(21));

        QVERIFY(showQuestion(fixture, 1, 101));
        call(fixture.manager(), "onClickedAdd");
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(30), "a chain added"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void whatReadsADeletedChainFollowsItsRemoval_data()
    {
        QTest::addColumn<int>("chainId");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("when");
        QTest::newRow("shown beside the manager") << 1 << 40 << "visible" << "null";
        QTest::newRow("required in chain 2") << 2 << 52 << "required" << "\"red\"";
    }

    /**
     * A condition of chain 1 or 2 reads 700 of the one produced chain, typed "red": deleting that chain from the
     * manager changes what the condition decides, on the page and off it, as the full rebuild gives it.
     */
    void whatReadsADeletedChainFollowsItsRemoval()
    {
        QFETCH(int, chainId);
        QFETCH(int, target);
        QFETCH(QString, kind);
        QFETCH(QString, when);
        ReserveData reserve = replayContent();
        reserve.componentConditions << condition(20, target, kind, answerIs(700, when));
        ChainManagerFixture fixture(reserve);
        call(fixture.manager(), "onClickedAdd");
        QCOMPARE(fixture.openChain().first, 7);
        const int position = fixture.openChain().second;
        ComponentFixture::typeAndSave(fixture.shown(700), QStringLiteral("red"));
        QVERIFY(matchesFullRoad(fixture, ComponentIdItem(700, 7, position, 70, 5), "700 red"));
        const bool before = kind == QLatin1String("visible") ? storedRow(fixture, chainId, target).isVisible
                                                             : storedRow(fixture, chainId, target).isRequired;

        QVERIFY(showQuestion(fixture, 1, 101));
        QVERIFY(deleteListedChain(fixture, 0));
        QVERIFY(fixture.progressInteractor.getProducedChains(ProgressFixture::key(30)).isEmpty());
        const AnsweredComponentData after = storedRow(fixture, chainId, target);
        QCOMPARE(kind == QLatin1String("visible") ? after.isVisible : after.isRequired, !before);
        QCOMPARE(fixture.shown(40) != nullptr, storedRow(fixture, 1, 40).isVisible);
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(30), "the chain deleted"));
        QVERIFY(fixture.messages.isEmpty());
    }

    void aValueTheGraphBuildChangesIsReadByTheChainsNextQuestion()
    {
        ChainManagerFixture fixture(producedCascadeContent());
        // Question 102 shown, its manager adds a chain and opens it, as the page does.
        fixture.context.setPosition(0, 1);
        fixture.components.reloadAll();
        QVERIFY(fixture.shown(31));
        call(fixture.shown(31), "onClickedAdd");
        QCOMPARE(fixture.openChain().first, 7);
        const int position = fixture.openChain().second;
        const auto produced = [position](int componentId) {
            return ComponentIdItem(componentId, 7, position, 70, 5);
        };
        const auto storedAt = [&fixture](int chainId, int answeredPosition, int componentId) {
            return fixture.storage()->getAnsweredComponent(5, chainId, answeredPosition, componentId).value(0);
        };
        // 701 and 705 hold 3; 701 is hidden while 700 is empty, and 45 is hidden while 701 holds a value.
        for (int componentId : {701, 705})
            QVERIFY(fixture.progress.saveAnswer(produced(componentId),
                                                QSharedPointer<Answer>(new SingleChoiceAnswer({3}, {}, {}))));
        fixture.progressInteractor.rebuildTaskGraph(produced(701));
        fixture.components.goToChain(5, 7, position, 7);
        QVERIFY(fixture.shown(700));
        QVERIFY(!fixture.shown(701));
        QVERIFY(!storedAt(1, 0, 45).isVisible);

        ComponentFixture::typeAndSave(fixture.shown(700), QStringLiteral("go"));
        QVERIFY(storedAt(7, position, 705).listAnswer.isEmpty());
        QVERIFY(storedAt(7, position, 701).isVisible);
        QVERIFY(storedAt(7, position, 701).listAnswer.isEmpty());
        QVERIFY(storedAt(1, 0, 45).isVisible);
        QVERIFY(matchesFullRoad(fixture, produced(700), "700 go"));
        QVERIFY(fixture.messages.isEmpty());
    }
};

TELVARION_TEST(AnswerRoadReplayTest)

#include "AnswerRoadReplayTest.moc"
