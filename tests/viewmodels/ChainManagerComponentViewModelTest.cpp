/*
 * Runs a chain manager view model against stored progress and checks grouping, search, deletion,
 * walking between produced chains, clearing and counting. There are two setups: withChains builds
 * a manager straight from hand-made items, while addChains stores chains through the progress
 * interactor and has the manager reload them. Many calls go by method name through call, and
 * results are read back from the manager, from the list that shows the open chain, or from
 * storage. A test that saves answers straight into storage shows the question again before reading
 * them through a view model.
 */
#include "ChainManagerFixture.h"
#include "FakeDBusService.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "engine/answers/ChainManagerAnswer.h"
#include "viewmodels/components/ChainManagerComponentViewModel.h"

#include <QSignalSpy>
#include <QTest>

// Q_OBJECT in a source file needs the .moc include at the end of the file; without it the class
// does not link.
class ChainManagerComponentViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the tests, and a failure here keeps them from running. The
    // private bus must be in place before the first fixture is built.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void chainsAreGroupedAndSearched()
    {
        ChainManagerFixture fixture;
        // With no produced chains the size is 0 and isRequired is false, the baseline for the
        // isRequired check on the filled manager below.
        const auto empty = fixture.withChains({});
        QCOMPARE(empty->property("chainSize").toInt(), 0);
        QVERIFY(!empty->property("isRequired").toBool());

        const auto viewModel = fixture.withChains({ChainManagerFixture::item(2, QStringLiteral("alpha"), "Дом 1"),
                                                   ChainManagerFixture::item(0, QStringLiteral("Zeta"), "Дом 2"),
                                                   ChainManagerFixture::item(1, boost::none, "Склад")});
        QObject *manager = viewModel.get();
        QCOMPARE(manager->property("chainSize").toInt(), 3);
        QCOMPARE(manager->property("groupsSize").toInt(), 2);
        QCOMPARE(manager->property("withoutGroupSize").toInt(), 1);
        // "Zeta" comes first although "alpha" was handed in first and would lead in an alphabet
        // that ignores case. The chain without a group counts towards withoutGroupSize and makes
        // no group of its own.
        QCOMPARE(call(manager, "getGroupTitle", {0}).toString(), QStringLiteral("Zeta"));
        QCOMPARE(call(manager, "getGroupTitle", {1}).toString(), QStringLiteral("alpha"));
        // withChains marks the component itself as not required, so this true comes from the
        // chains handed in.
        QVERIFY(manager->property("isRequired").toBool());

        // The search ignores case for Cyrillic too: "дОм 1" finds "Дом 1" in group 1, but neither
        // "Дом 2" in group 0 nor the ungrouped "Склад".
        call(manager, "setSearchString", {QStringLiteral("дОм 1")});
        QCOMPARE(call(manager, "chainsInGroupSize", {1}).toInt(), 1);
        QVERIFY(call(manager, "chainLabel", {1, 0}).toString().contains(QStringLiteral("Дом 1")));
        // The group the search empties stays.
        QCOMPARE(manager->property("groupsSize").toInt(), 2);
        QCOMPARE(call(manager, "chainsInGroupSize", {0}).toInt(), 0);
        QCOMPARE(manager->property("withoutGroupSize").toInt(), 0);

        // Indexes outside the lists give nothing, with a warning.
        MessageCatcher catcher;
        QCOMPARE(call(manager, "getGroupTitle", {5}).toString(), QString());
        QCOMPARE(call(manager, "chainsInGroupSize", {-1}).toInt(), 0);
        // Group 0 still exists, but the search left it without chains, so even its first place is
        // out of range.
        QCOMPARE(call(manager, "chainLabel", {0, 0}).toString(), QString());
        QCOMPARE(call(manager, "chainStateTotal", {-1, 3}).toInt(), 0);
        QVERIFY(catcher.contains(QStringLiteral("No produced chain")));
    }

    // Covers the limits of stepping inside one group and what a delete does to storage. The
    // manager works with indexes in its list, while storage is keyed by answered position, so the
    // test keeps the positions from addChains to compare both.
    void walkStaysInItsGroupAndDeleteChecksIndexes()
    {
        ChainManagerFixture fixture;
        const QList<int> positions = fixture.addChains(3);
        QCOMPARE(positions.size(), 3);
        QObject *manager = fixture.manager();
        QVERIFY(manager);
        QCOMPARE(manager->property("chainSize").toInt(), 3);
        // Every chain has the group-by entry; its empty answer makes the group "".
        QCOMPARE(call(manager, "getGroupTitle", {0}).toString(), QString());
        QCOMPARE(call(manager, "chainsInGroupSize", {0}).toInt(), 3);

        // Nothing stored yet: no step either way.
        QVERIFY(!call(manager, "canGoNext").toBool());
        QVERIFY(!call(manager, "canGoBack").toBool());

        // Index 2 is the last of three chains in group 0: there is a step back but none forward.
        call(manager, "setGroupAndChainIndexes", {0, 2});
        QVERIFY(!call(manager, "canGoNext").toBool());
        QVERIFY(call(manager, "canGoBack").toBool());

        MessageCatcher catcher;
        // Group 0 holds indexes 0 to 2, so 7 names no chain: the delete warns and removes nothing.
        call(manager, "onClickedDelete", {0, 7});
        QVERIFY(catcher.contains(QStringLiteral("No produced chain")));
        QCOMPARE(manager->property("chainSize").toInt(), 3);

        // Storage closes the gap: the chains from positions.at(1) and positions.at(2) are now
        // found at positions.at(0) and positions.at(1).
        call(manager, "onClickedDelete", {0, 0});
        QCOMPARE(manager->property("chainSize").toInt(), 2);
        // The two left move down a place: nothing stands at the last one.
        QVERIFY(!fixture.progressInteractor.chainAnsweredComponents(7, positions.at(0)).isEmpty());
        QVERIFY(!fixture.progressInteractor.chainAnsweredComponents(7, positions.at(1)).isEmpty());
        QVERIFY(fixture.progressInteractor.chainAnsweredComponents(7, positions.at(2)).isEmpty());
        // The indexes stay where they were: index 2 is now past the end.
        QVERIFY(!call(manager, "canGoNext").toBool());

        // Shows the question anew and takes the manager again, so the pointer from before is not
        // relied on.
        fixture.showChain(0);
        manager = fixture.manager();
        // Two chains are left, at indexes 0 and 1. With {0, 1} stored, onGoNext ends at the second
        // of them, not past it.
        call(manager, "setGroupAndChainIndexes", {0, 1});
        call(manager, "onGoNext");
        // The third chain, at the second place now.
        QCOMPARE(fixture.openChain(), qMakePair(7, positions.at(1)));
    }

    void addedChainIsOpenedAndWalked()
    {
        ChainManagerFixture fixture;
        const QList<int> positions = fixture.addChains(2);
        ComponentsViewModel &list = fixture.components;
        // The spy is attached before the add, so the signal sent while the new chain opens is
        // counted.
        QSignalSpy next(&list, &ComponentsViewModel::canGoNextChainChanged);

        call(fixture.manager(), "onClickedAdd");
        const QPair<int, int> opened = fixture.openChain();
        QCOMPARE(opened.first, 7);
        // The new chain is placed behind the stored ones, so it has two chains before it and none
        // after: next is announced once as false, and back is possible.
        QVERIFY(opened.second > positions.last());
        QCOMPARE(next.size(), 1);
        QCOMPARE(next.first().first().toBool(), false);
        QVERIFY(call(&list, "canGoBackChain").toBool());
        QCOMPARE(call(&list, "activeChainManagerComponentId").toInt(), 30);

        // The counter is read before the step, so the check measures one navigation whatever
        // building the fixture and adding the chain had counted.
        const int navigations = fixture.progressInteractor.navigationCounter();
        call(&list, "onGoBackChain");
        QCOMPARE(fixture.progressInteractor.navigationCounter(), navigations + 1);
        QCOMPARE(fixture.openChain(), qMakePair(7, positions.last()));

        // Leaves the walk. From the chain now open the added one would be next, so false here
        // means the walk has ended, not that it reached its last chain.
        call(&list, "onGoBackNavigate");
        QVERIFY(!call(&list, "canGoNextChain").toBool());
        QCOMPARE(call(&list, "activeChainManagerComponentId").toInt(), 0);
        // With no active manager this step does nothing. The total stays at navigations + 1, so
        // onGoBackNavigate did not add to it either.
        call(&list, "onGoBackChain");
        QCOMPARE(fixture.progressInteractor.navigationCounter(), navigations + 1);
    }

    void addedChainHiddenByTheSearchIsStillOpened()
    {
        ChainManagerFixture fixture;
        const QList<int> positions = fixture.addChains(1);
        QObject *manager = fixture.manager();
        // No stored chain matches these words, so the chain added next is hidden from the
        // manager's list as well.
        call(manager, "setSearchString", {QStringLiteral("nothing like it")});
        call(manager, "onClickedAdd");
        QVERIFY(fixture.openChain().second > positions.last());
        // A hidden chain has no place in the list to step from, so neither direction is offered
        // although another chain is stored before it.
        QVERIFY(!call(&fixture.components, "canGoNextChain").toBool());
        QVERIFY(!call(&fixture.components, "canGoBackChain").toBool());
    }

    // Clearing the manager empties what was answered inside its chains but keeps the chains. Both
    // texts and a colour are stored for each chain first, so there is something to lose.
    void clearingEmptiesTheProducedChains()
    {
        ChainManagerFixture fixture;
        const QList<int> positions = fixture.addChains(2);
        for (int position : positions) {
            for (int id : {700, 701})
                QVERIFY(fixture.progress.saveAnswer(ComponentIdItem(id, 7, position, 70, 5),
                                                QSharedPointer<Answer>(new StringAnswer("x", ValidationItem()))));
            fixture.progressInteractor.updateAnsweredChainColor(7, position, 5, QStringLiteral("#ff0000"));
        }
        // The answers were saved past the manager, so the question is shown again and the chains
        // reloaded before the label is read. The two x come from the two labels.
        fixture.showChain(0);
        auto *manager = fixture.manager();
        call(manager, "updateChainAnswers");
        QCOMPARE(call(manager, "chainLabel", {0, 0}).toString().count(QLatin1Char('x')), 2);
        QVERIFY(manager->clearComponentItem());

        QCOMPARE(manager->chainSize(), 2);
        // Only the "subtitle" label loses its text.
        QCOMPARE(call(manager, "chainLabel", {0, 0}).toString().count(QLatin1Char('x')), 1);
        for (int position : positions) {
            for (int id : {700, 701})
                QCOMPARE(fixture.storage()->getAnsweredComponent(5, 7, position, id).value(0).stringAnswer, QString());
            // Mind the order of the ids: this call takes execution, position, chain, while
            // updateAnsweredChainColor above takes chain, position, execution.
            const QList<AnsweredChainData> chains = fixture.progressInteractor.getAnsweredChains(5, position, 7);
            QVERIFY(!chains.isEmpty());
            QVERIFY(chains.first().color.isEmpty());
        }

        // The question on screen stays the loaded one: answering it still shows what depends on it.
        QVERIFY(!fixture.shown(12));
        // Component 12 depends on the answer to 11 in question 101. It would stay hidden if the
        // clear had left a question of chain 7 loaded instead.
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("yes"));
        QVERIFY(fixture.shown(12));
    }

    // Clearing follows a manager into its chains and on into the managers inside them, so stored
    // data that points back could recurse without end.
    void nestedChainManagersAreClearedWithoutLooping()
    {
        ChainManagerFixture fixture(true);
        const int outer = fixture.addChains(1).first();
        // The manager inside the produced chain makes a chain of its own, whose manager names the outer
        // chain again: stored data that loops.
        const ComponentIdItem nestedKey(702, 7, outer, 70, 5);
        // The path to the nested manager runs through the outer produced chain: execution 5, chain
        // 7 at position outer, then question 70 at the same position.
        const QuestionPath nestedPath(VertexKey(5, 0), VertexKey(7, outer), VertexKey(70, outer));
        const int inner =
            fixture.progressInteractor.addChainManagerChain(nestedPath, nestedKey, 7).value().last().answeredPosition;
        // The loop is written with plain SQL into the list answer of the manager in the inner
        // chain, as a JSON array: with outer at 1 the text is "[1]".
        QSqlQuery loop;
        loop.prepare(QStringLiteral("UPDATE answeredcomponentdata SET listAnswer=:positions "
                                    "WHERE id=702 AND answeredPosition=:position AND executionId=5"));
        loop.bindValue(QStringLiteral(":positions"), QStringLiteral("[%1]").arg(outer));
        loop.bindValue(QStringLiteral(":position"), inner);
        // An UPDATE succeeds even when no row matches, so the warning expected below is what
        // proves that the loop was stored and met.
        QVERIFY(loop.exec());
        for (int position : {outer, inner})
            QVERIFY(fixture.progress.saveAnswer(ComponentIdItem(700, 7, position, 70, 5),
                                            QSharedPointer<Answer>(new StringAnswer("x", ValidationItem()))));

        MessageCatcher catcher;
        fixture.manager()->clearComponentItem();
        // The clear goes from the outer chain to the inner one and back to the outer, which is
        // still being cleared; it warns and stops there, with both chains emptied.
        QVERIFY(catcher.contains(QStringLiteral("is already being cleared")));
        for (int position : {outer, inner})
            QCOMPARE(fixture.storage()->getAnsweredComponent(5, 7, position, 700).value(0).stringAnswer, QString());
    }

    void chainSizeCountsTheManagersChains()
    {
        ChainManagerFixture fixture;
        const QList<int> positions = fixture.addChains(2);
        // The first chain has both labels, the last filled; the second only the first one.
        QVERIFY(fixture.progress.saveAnswer(ComponentIdItem(701, 7, positions.at(0), 70, 5),
                                        QSharedPointer<Answer>(new StringAnswer("x", ValidationItem()))));
        fixture.showChain(0);
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("готово"));
        QCOMPARE(fixture.shown(11)->state(), QStringLiteral("Выполнено"));
        // The three results start from values set here because calculateChainSize adds to what it
        // is given.
        int total = 0;
        int done = 0;
        bool lastDone = true;
        QVERIFY(fixture.components.calculateChainSize(5, &total, &done, &lastDone, QString()));
        // One chain is the list's own, done once 11 is answered, and two are produced. Of those
        // two the one with 701 filled is done and the last is not, which makes lastDone false.
        QCOMPARE(total, 1 + 2);
        QCOMPARE(done, 1 + 1);
        QVERIFY(!lastDone);

        // Another execution id with the same server execution id still counts.
        QVERIFY(fixture.components.calculateChainSize(6, &total, &done, &lastDone, QString()));
        // Nothing was reset between the calls, so the second adds the same counts again: 3 + 3 in
        // total and 2 + 2 done.
        QCOMPARE(total, 6);
        QCOMPARE(done, 4);

        const int totalBefore = total;
        // Both ids of another execution: the manager adds nothing.
        QVERIFY(!fixture.manager()->calculateChainSize(6, &total, &done, &lastDone, QStringLiteral("other")));
        QCOMPARE(total, totalBefore);
    }
};

TELVARION_TEST(ChainManagerComponentViewModelTest)

#include "ChainManagerComponentViewModelTest.moc"
