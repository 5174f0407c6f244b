/*
 * Drives ComponentsViewModel over a stored execution and checks which components it shows, in
 * which order, and which view model objects survive a change. A test usually opens the task and
 * then shows a chain, because the list is filled from the current question; without either there
 * is nothing to reload. Chain 0 starts with components 11, 13 and 15 at indexes 0 to 2, component
 * 12 joins them when A (11) is answered "yes", and chain 1 shows 21. Pointers kept across a step
 * tell a reused object from a new one, and signal spies show what a page would be told.
 */
#include "EventWait.h"
#include "ProgressFixture.h"
#include "ExecutionScreenFixture.h"
#include "FakeDBusService.h"
#include "FakeNotificationService.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

/** The counts a spy on componentModelsCountChanged received, in order. */
QList<qulonglong> counts(const QSignalSpy &spy)
{
    // Comparing the whole list checks the number of emissions and their order at once, as in {0,
    // 3}.
    QList<qulonglong> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toULongLong());
    return values;
}

// The method is looked up by name at run time, so a misspelt name shows up when the test runs, not
// when it is compiled.
QVariant call(QObject *object, const char *name, const QVariantList &arguments = {})
{
    return MetaCall::invoke(object, name, arguments);
}

} // namespace

class ComponentsViewModelTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before any fixture exists; if it fails, QtTest runs none of the tests.
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void hiddenAndCorrectComponentsGetNoViewModelAndARebuildKeepsTheObjects()
    {
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        // B waits for A; D came back "correct" from the server; E's "Correct" is another word.
        QCOMPARE(fixture.shownIds(), (QList<int>{11, 13, 15}));
        QCOMPARE(fixture.components.property("currentQuestionTitle").toString(), QStringLiteral("question 101"));

        QList<BaseComponentViewModel *> before;
        for (int i = 0; i < 3; ++i)
            before.append(fixture.at(i));
        // Created after the first showing, so that only the rebuild is recorded.
        QSignalSpy countSpy(&fixture.components, &ComponentsViewModel::componentModelsCountChanged);
        call(&fixture.components, "reloadComponents");
        // The count is 3 before and after the rebuild. The 0 in between gives a page bound to the
        // count a change to react to.
        QCOMPARE(counts(countSpy), (QList<qulonglong>{0, 3}));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(fixture.at(i), before.at(i));
        QCOMPARE(fixture.components.property("componentModelsCount").toInt(), 3);
    }

    void outOfRangeIndexesGiveNothing()
    {
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        // With three components the valid indexes are 0 to 2; -1 and 3 are the nearest ones
        // outside.
        for (int index : {-1, 3}) {
            QCOMPARE(call(&fixture.components, "getComponentModel", {index}).value<BaseComponentViewModel *>(),
                     nullptr);
            QCOMPARE(call(&fixture.components, "isVisibleComponent", {index}).toBool(), false);
        }
        // Shows that a valid index does give an object through the same call, so the nulls above
        // come from the range check.
        QVERIFY(call(&fixture.components, "getComponentModel", {0}).value<BaseComponentViewModel *>());
    }

    void searchAndStatusWordsFilterTheList()
    {
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        // Filters leave the models and their count alone and change only the flag of each index.
        // The flags stand for 11, 13 and 15 in that order.
        auto visible = [&fixture] {
            QList<bool> flags;
            for (int i = 0; i < fixture.components.componentModelsCount(); ++i)
                flags.append(call(&fixture.components, "isVisibleComponent", {i}).toBool());
            return flags;
        };
        QCOMPARE(visible(), (QList<bool>{true, true, true}));

        call(&fixture.components, "setSearchString", {QStringLiteral("адрес")});
        QCOMPARE(visible(), (QList<bool>{true, false, false}));
        call(&fixture.components, "setSearchString", {QString()});

        // Three different states, so that each status word picks out a different component.
        fixture.at(0)->setState(AnsweredState::InProgress);
        fixture.at(1)->setState(AnsweredState::Done);
        fixture.at(2)->setState(AnsweredState::ToDo);
        QCOMPARE(fixture.at(0)->property("state").toString(), QStringLiteral("В процессе"));
        QSignalSpy visibleSpy(&fixture.components, &ComponentsViewModel::visibleComponentsChanged);
        call(&fixture.components, "updateFilter", {QStringLiteral("new")});
        call(&fixture.components, "updateFilter", {QStringLiteral("done")});
        QCOMPARE(visibleSpy.count(), 2);
        QCOMPARE(visible(), (QList<bool>{false, true, true}));

        // The second "done" takes the word out again, leaving "new" and so only the last
        // component.
        call(&fixture.components, "updateFilter", {QStringLiteral("done")});
        QCOMPARE(visible(), (QList<bool>{false, false, true}));
        call(&fixture.components, "resetFilters");
        // On and off again after a reset leaves no word at all, and an empty set of words hides
        // nothing.
        call(&fixture.components, "updateFilter", {QStringLiteral("done")});
        call(&fixture.components, "updateFilter", {QStringLiteral("done")});
        QCOMPARE(visible(), (QList<bool>{true, true, true}));

        call(&fixture.components, "setSearchString", {QStringLiteral("COMPONENT")});
        call(&fixture.components, "updateFilter", {QStringLiteral("inProgress")});
        call(&fixture.components, "resetFilters");
        QCOMPARE(call(&fixture.components, "searchFilter").toString(), QStringLiteral("COMPONENT"));
        QCOMPARE(visible(), (QList<bool>{false, true, true}));
    }

    void aRecordingTrackIsParkedAndComesBackAsTheSameObject()
    {
        // Declared before the fixture, so it outlives everything that may still send a
        // notification.
        FakeNotificationService notifications;
        QVERIFY(notifications.isServing());
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        QVERIFY(fixture.recording.startRecording(ProgressFixture::key(13)));
        QCOMPARE(call(&fixture.components, "isRecordingTrackComponentInView").toBool(), true);
        QCOMPARE(call(&fixture.components, "isTrackRecording").toBool(), true);
        // A QPointer turns null when its object is deleted, which tells a parked view model from a
        // discarded one.
        QPointer<BaseComponentViewModel> track = fixture.at(1);
        QPointer<BaseComponentViewModel> text = fixture.at(0);

        // Leaving the chain deletes the text component's view model, while the recording one moves
        // to the list kept in the context and so stays alive.
        fixture.showChain(1);
        QCOMPARE(fixture.shownIds(), QList<int>{21});
        QVERIFY(!text);
        QVERIFY(track);
        QCOMPARE(fixture.context.recordingTrackViewModels()->size(), size_t(1));
        QCOMPARE(call(&fixture.components, "isRecordingTrackComponentInView").toBool(), false);

        // Coming back takes the parked object out of that list and puts it in its old place, index
        // 1, instead of making a second view model for the same recording.
        fixture.showChain(0);
        QCOMPARE(fixture.shownIds(), (QList<int>{11, 13, 15}));
        QCOMPARE(fixture.at(1), track.data());
        QVERIFY(fixture.context.recordingTrackViewModels()->empty());

        // Cleared while recording: parked again; the stop empties only the parked list.
        call(&fixture.components, "clearComponentViewModels");
        QCOMPARE(fixture.components.componentModelsCount(), 0);
        QCOMPARE(fixture.context.recordingTrackViewModels()->size(), size_t(1));
        // Another chain is shown before the stop, so that the parked list and the shown list hold
        // different objects: the first must be emptied, the second left untouched.
        fixture.showChain(1);
        QPointer<BaseComponentViewModel> shown = fixture.at(0);
        call(&fixture.components, "stopRecordingAllTracks");
        QVERIFY(!track);
        QCOMPARE(fixture.shownIds(), QList<int>{21});
        QCOMPARE(fixture.at(0), shown.data());
        QVERIFY(fixture.context.recordingTrackViewModels()->empty());
        QCOMPARE(call(&fixture.components, "isTrackRecording").toBool(), false);
        // The notification arrives through the bus and not within the stop call, so the check has
        // to wait for it.
        TRY_COMPARE(notifications.calls().size(), 1);
        QCOMPARE(notifications.calls().first().body, QStringLiteral("Запись трека завершена"));
    }

    void answeringAShowsBAndClearingItHidesB()
    {
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        QPointer<BaseComponentViewModel> first = fixture.at(0);

        QSignalSpy countSpy(&fixture.components, &ComponentsViewModel::componentModelsCountChanged);
        fixture.answerA(QStringLiteral("yes"));
        QCOMPARE(fixture.shownIds(), (QList<int>{11, 12, 13, 15}));
        QCOMPARE(fixture.at(0), first.data());
        // Growing from 3 to 4 announces just the new count. Hiding B again, below, goes through 0
        // first and gives {0, 3}.
        QCOMPARE(counts(countSpy), QList<qulonglong>{4});
        QCOMPARE(fixture.components.property("componentModelsCount").toInt(), 4);

        countSpy.clear();
        fixture.answerA(QStringLiteral("no"));
        QCOMPARE(fixture.shownIds(), (QList<int>{11, 13, 15}));
        QCOMPARE(counts(countSpy), (QList<qulonglong>{0, 3}));
        // Component 11 keeps its object in both directions, so the field being answered is not
        // replaced under the user.
        QCOMPARE(fixture.at(0), first.data());
    }

    void workUnderWayKeepsItsStateWhenAConditionChangesTheRecord()
    {
        ReserveData reserve = ProgressFixture::content();
        // The track (13) is required once A is "yes".
        ComponentConditionData required = reserve.componentConditions.first();
        // The copy keeps the trigger of the condition it was taken from; it gets an id of its own,
        // another target and another type. One answer to A therefore sets off both conditions.
        required.id = 2;
        required.questionComponentId = 13;
        required.type = QStringLiteral("required");
        reserve.componentConditions << required;
        ProgressFixture fixture;
        fixture.openTask(QStringLiteral("my"), reserve);
        fixture.showChain(0);
        QPointer<BaseComponentViewModel> track = fixture.at(1);
        QCOMPARE(track->componentItem().key.componentId, 13);
        // What a recording under way gives its component.
        track->setState(AnsweredState::InProgress);

        fixture.answerA(QStringLiteral("yes"));
        // B (12) has been inserted at index 1, which moves the track from index 1 to 2 without
        // replacing its object.
        QCOMPARE(fixture.at(2), track.data());
        // The record did take the new flag, so the unchanged state below is not simply the result
        // of a skipped update.
        QVERIFY(track->componentItem().isRequired);
        QCOMPARE(track->state(), QStringLiteral("В процессе"));
    }

    void conditionsSeeAnAnswerStoredWithoutARebuildOfTheChains()
    {
        // A generated value is stored without rebuilding the answered chains: the rows built when the
        // execution was opened must not stand in for it when the conditions are checked.
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        QCOMPARE(fixture.shownIds(), (QList<int>{11, 13, 15}));

        // Stores the value without telling the list, so nothing is shown or hidden yet.
        QVERIFY(fixture.progressInteractor.saveGeneratedValue(
            ProgressFixture::key(11), QSharedPointer<Answer>(new StringAnswer(QStringLiteral("yes"), ValidationItem()))));
        // This call checks the conditions again and must read the answer just stored. With the
        // rows from the opening, A would still be empty and B would stay hidden.
        QVERIFY(fixture.components.onComponentSaved(ProgressFixture::key(11)));
        QCOMPARE(fixture.shownIds(), (QList<int>{11, 12, 13, 15}));
        // The new visibility is also written to storage: execution 5, chain 1, position 0,
        // component 12. Without a stored row, value(0) would give a default one.
        QVERIFY(fixture.storage()->getAnsweredComponent(5, 1, 0, 12).value(0).isVisible);
    }

    void theFirstBlockingComponentIsRequiredEmptyAndEditable()
    {
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        // -1 means that no component blocks.
        QCOMPARE(call(&fixture.components, "computeInvalidComponentIndex").toInt(), -1);
        QCOMPARE(call(&fixture.components, "invalidSavedComponentIndex").toInt(), -1);

        // E is read-only: required and empty, it blocks nothing.
        QCOMPARE(fixture.at(2)->property("isReadOnlyLiveData").toBool(), true);
        // componentItem() gives access to the view model's own record, so the flag takes effect at
        // once without going through storage.
        fixture.at(2)->componentItem().isRequired = true;
        QCOMPARE(call(&fixture.components, "computeInvalidComponentIndex").toInt(), -1);
        fixture.at(0)->componentItem().isRequired = true;
        QCOMPARE(call(&fixture.components, "computeInvalidComponentIndex").toInt(), 0);
        // The context interactor reports the same index as the list.
        QCOMPARE(fixture.contextInteractor.blockingComponentIndex(), 0);
        // This index does not follow the flag set on the shown record: it stays -1 while the
        // computed one is 0.
        QCOMPARE(call(&fixture.components, "invalidSavedComponentIndex").toInt(), -1);
        QSignalSpy errors(fixture.at(0), &BaseComponentViewModel::showErrorLiveDataChanged);
        // Puts the error text on the blocking component, index 0, and emits its signal once.
        call(&fixture.components, "updateComponentsErrorMessage");
        QCOMPARE(errors.count(), 1);
        QCOMPARE(fixture.at(0)->property("showErrorLiveData").toString(),
                 QStringLiteral("Введенное значение не соответствует правильному шаблону"));

        // The first component is still required and empty; the task type alone lifts the block.
        fixture.context.setTaskType(QStringLiteral("executed"));
        QCOMPARE(fixture.contextInteractor.blockingComponentIndex(), -1);
        QCOMPARE(fixture.components.isExecutedTask(), true);
    }

    void clearingAllAnswersSkipsReadOnlyComponents()
    {
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        // The state signal is used as the trace of a clear. It comes once for the editable
        // component, although no answer was given here.
        QSignalSpy editable(fixture.at(0), &BaseComponentViewModel::stateChanged);
        QSignalSpy readOnly(fixture.at(2), &BaseComponentViewModel::stateChanged);
        call(&fixture.components, "clearAllAnsweredComponents");
        QCOMPARE(editable.count(), 1);
        QCOMPARE(readOnly.count(), 0);
    }

    void theBaseRepeatsItsErrorTextAndKeepsItsReadOnlyFlag()
    {
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        BaseComponentViewModel *readOnly = fixture.at(2);
        QSignalSpy errors(readOnly, &BaseComponentViewModel::showErrorLiveDataChanged);
        readOnly->setProperty("showErrorLiveData", QStringLiteral("x"));
        readOnly->setProperty("showErrorLiveData", QStringLiteral("x"));
        // The same text set twice is announced twice, so a page can show the error again after a
        // second failed attempt.
        QCOMPARE(errors.count(), 2);

        ComponentItem item = readOnly->componentItem();
        item.permission = 0;
        item.header = QStringLiteral("renamed");
        // The new record replaces the header, while the read-only flag and the error text stay as
        // they were.
        readOnly->setComponentItem(item);
        QCOMPARE(readOnly->property("isReadOnlyLiveData").toBool(), true);
        QCOMPARE(readOnly->property("componentHeader").toString(), QStringLiteral("renamed"));
        QCOMPARE(readOnly->property("showErrorLiveData").toString(), QStringLiteral("x"));
        // The stored answer decides the state again.
        QCOMPARE(readOnly->property("state").toString(), fixture.at(0)->property("state").toString());
    }

    void producedChainsOpenOnTheStackAndAFailedOpenLeavesTheList()
    {
        ProgressFixture fixture;
        fixture.openTask();
        fixture.showChain(0);
        // Puts execution 6 in storage only; openTask() opened execution 5.
        QVERIFY(fixture.storage()->saveReserveData(ProgressFixture::content(6)));

        // Execution 6 is stored but not open: its chain cannot be opened.
        QList<BaseComponentViewModel *> before{fixture.at(0), fixture.at(1), fixture.at(2)};
        QSignalSpy pops(&fixture.router, &GlobalRouter::pop);
        fixture.components.goToChain(6, 2, 0, 2);
        // A failed open leaves the page once and reports the error, and the list shown before
        // keeps its objects.
        QCOMPARE(pops.count(), 1);
        QCOMPARE(fixture.messages,
                 QStringList{QStringLiteral("%1: Ошибка в пришедшем задании. Обратитесь в тех. поддержку.")
                                 .arg(int(InfoConnectionsModel::ERROR))});
        QCOMPARE(fixture.at(0), before.at(0));
        QCOMPARE(fixture.components.componentModelsCount(), 3);
        // Emptied by hand, so that the check for an empty stack below speaks only for the next
        // call.
        fixture.context.chainManagerStack().clear();

        // A chain without a stored question opens nothing at all.
        fixture.components.goToChain(5, 9, 0, 9);
        QVERIFY(fixture.context.chainManagerStack().isEmpty());
        QCOMPARE(fixture.components.componentModelsCount(), 3);

        fixture.components.goToChain(5, 2, 1, 2);
        QCOMPARE(fixture.context.chainManagerStack().size(), 1);
        QCOMPARE(fixture.shownIds(), QList<int>{21});
        QCOMPARE(fixture.components.currentQuestionTitle(), QStringLiteral("question 201"));
        // Position 0, 0 belongs to the first chain, yet a reload still shows 21: the chain on the
        // stack goes before the position in the context.
        fixture.context.setPosition(0, 0);
        call(&fixture.components, "reloadAll");
        QCOMPARE(fixture.shownIds(), QList<int>{21});
        // Still the one pop of the failed open; neither the missing question nor the successful
        // open added another.
        QCOMPARE(pops.count(), 1);
    }

    void aRequiredEmptyComponentBlocksTheStepForwardUnlessTheTaskIsExecuted()
    {
        ExecutionScreenFixture screen;
        // Built by hand on the screen's own parts, with null for collaborators this test does
        // without. It is declared after the screen and so is destroyed before the objects it
        // points to.
        ComponentsViewModel components{&screen.sender, &screen.stateManager, nullptr, nullptr,
                                       &screen.contextInteractor, nullptr, &screen.parts.info, nullptr,
                                       &screen.router, screen.geoManager.get()};
        // The question's single component is a string, so a maker for that kind is enough to fill
        // the list.
        components.factory().setMaker(Answer::String, baseViewModelMaker());
        screen.openOwnTask();
        // The active question has to be set before the reload, which builds the list from it.
        screen.model.setActiveQuestion(0, 0);
        components.reloadAll();
        QCOMPARE(components.componentModelsCount(), 1);
        const auto next = [&screen] { return MetaCall::enumValue(call(&screen.model, "onGoNext")); };
        // The step is refused: the result asks for the error to be shown and the question index
        // stays 0.
        QCOMPARE(next(), int(TaskProgressViewModel::ShowErrorComponent));
        QCOMPARE(screen.context.questionIndex(), 0);

        // With nothing else changed, the same step now goes through and the index moves from 0 to
        // 1.
        screen.context.setTaskType(QStringLiteral("executed"));
        QCOMPARE(next(), int(TaskProgressViewModel::RefreshComponents));
        QCOMPARE(screen.context.questionIndex(), 1);

        screen.context.setTaskType(QStringLiteral("my"));
        screen.model.setActiveQuestion(0, 0);
        QVERIFY(screen.answer(1, 0, 10, 110, QStringLiteral("given")));
        // The answer went straight to storage, so the list is reloaded to pick it up; the view
        // model built earlier still stands for an empty component.
        components.reloadAll();
        QCOMPARE(next(), int(TaskProgressViewModel::RefreshComponents));
    }

    void withoutExecutionOrQuestionNothingIsReloaded()
    {
        ProgressFixture fixture;
        QSignalSpy countSpy(&fixture.components, &ComponentsViewModel::componentModelsCountChanged);
        call(&fixture.components, "reloadAll");
        fixture.openTask();
        // The task is open now, but no question is stored at this position.
        fixture.context.setPosition(5, 0);
        call(&fixture.components, "reloadAll");
        // Covers both reloads. Not even the 0 that starts a rebuild is sent, so a page keeps what
        // it shows.
        QCOMPARE(countSpy.count(), 0);
        QCOMPARE(call(&fixture.components, "isTrackRecording").toBool(), false);
    }
};

TELVARION_TEST(ComponentsViewModelTest)

#include "ComponentsViewModelTest.moc"
