#include "../storage/DatabaseFixture.h"
#include "ChainManagerFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include "engine/answers/choice/SingleChoiceAnswer.h"

#include <QTest>

namespace {

/** A condition that holds while the component's answer equals the JSON value. */
QString answerIs(int componentId, const QString &valueJson)
{
    return QStringLiteral(R"({"operator":"==","operand":{"type":"answer","value":{"find_by":{"question_component_id":%1}}},)"
                          R"("other_operand":{"type":"value","value":%2}})")
        .arg(componentId)
        .arg(valueJson);
}

ComponentConditionData condition(int id, int componentId, const QString &type, const QString &when,
                                 const QString &settings = QString(), const QString &color = QString())
{
    return ComponentConditionData(id, 5, componentId, when, settings, type, color, QString(), QString(), QString());
}


QString numbers(const QList<int> &values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(','));
}

/** The colours of the chains a manager's answer lists, by position; empty for other kinds. */
QString producedColours(const QSharedPointer<Answer> &answer)
{
    QStringList colours;
    if (const QSharedPointer<ChainManagerAnswer> manager = answer.dynamicCast<ChainManagerAnswer>()) {
        for (const ProducedChainItem &chain : manager->producedChains)
            colours << QStringLiteral("%1:%2").arg(chain.answeredPosition).arg(chain.color);
    }
    return colours.join(QLatin1Char(','));
}

/** What a record says; the produced chains' colours only with withColours (the loaded records carry them). */
QString itemText(const ComponentItem &item, bool withColours = true)
{
    const QString text = QStringLiteral("%1/%2/%3/%4 visible=%5 required=%6 enabled=[%7] answer=%8")
                             .arg(item.key.chainId)
                             .arg(item.key.answeredPosition)
                             .arg(item.key.questionId)
                             .arg(item.key.componentId)
                             .arg(item.isVisible)
                             .arg(item.isRequired)
                             .arg(numbers(item.enabledElements))
                             .arg(item.answer ? item.answer->stringAnswer() : QStringLiteral("none"));
    return withColours ? text + QStringLiteral(" chains=[%1]").arg(producedColours(item.answer)) : text;
}

/** What conditions decide of a stored row, and its answer. */
QString rowText(const AnsweredComponentData &row)
{
    QStringList list;
    for (const QVariant &value : row.listAnswer)
        list << value.toString();
    QStringList colours;
    for (auto colour = row.subChainsColors.cbegin(); colour != row.subChainsColors.cend(); ++colour)
        colours << QStringLiteral("%1:%2").arg(colour.key()).arg(colour.value());
    return QStringLiteral("%1/%2/%3/%4 visible=%5 required=%6 enabled=[%7] text=%8 list=[%9] number=%10 colours=[%11]")
        .arg(row.chainId)
        .arg(row.answeredPosition)
        .arg(row.questionId)
        .arg(row.id)
        .arg(row.isVisible)
        .arg(row.isRequired)
        .arg(numbers(row.enabledElements))
        .arg(row.stringAnswer)
        .arg(list.join(QLatin1Char(',')))
        .arg(row.numericAnswer ? QString::number(*row.numericAnswer) : QStringLiteral("none"))
        .arg(colours.join(QLatin1Char(',')));
}

/** Everything a page reads after a save: the list, the loaded question, the stored rows, the graph and the counters. */
struct PageSnapshot
{
    QStringList list;
    QStringList loaded;
    QStringList stored;
    QStringList states;
    QList<QList<QVariantList>> tables;

    bool operator==(const PageSnapshot &other) const
    {
        return list == other.list && loaded == other.loaded && stored == other.stored && states == other.states
            && tables == other.tables;
    }
};

} // namespace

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
     * The chain manager's execution with conditions that make the replay matter. Chain 1 gets a second
     * question (102) with three single choices 43, 42, 41, each narrowed to value 1 (dropping a stored 3)
     * when the one before is empty, the first when A (11) is "narrow"; a text 40 of question 101 is shown
     * while 41 holds 3. Rows are checked in the reverse of that order, so one save of A takes several
     * checks of chain 1 to settle. Chain 2 gets question 202 whose text 22 is shown while A is "yes", and
     * 21 is required while B (12) is "b"; the manager colours a produced chain red while its 700 is "red".
     * Question 202 also repeats chain 1's run off screen: its choices 53, 52, 51 are narrowed in turn once
     * A is "narrow", and its text 50 is shown while 51 holds 3.
     */
    static ReserveData replayContent()
    {
        using namespace ExecutionFixture;
        ReserveData reserve = ChainManagerFixture::managerContent();
        reserve.questions << question(102, 1) << question(202, 2);
        reserve.components << component(40, ComponentType::InputString, 1, 101, 0)
                           << component(41, ComponentType::ListSingleChoice, 1, 102, 0)
                           << component(42, ComponentType::ListSingleChoice, 1, 102, 1)
                           << component(43, ComponentType::ListSingleChoice, 1, 102, 2)
                           << component(22, ComponentType::InputString, 2, 202, 0)
                           << component(50, ComponentType::InputString, 2, 202, 1)
                           << component(51, ComponentType::ListSingleChoice, 2, 202, 2)
                           << component(52, ComponentType::ListSingleChoice, 2, 202, 3)
                           << component(53, ComponentType::ListSingleChoice, 2, 202, 4);
        for (int componentId : {41, 42, 43, 51, 52, 53}) {
            reserve.entities << EntityData(componentId, componentId, 5, QStringLiteral("kind"));
            reserve.entityValues
                << EntityValueData(1, componentId, componentId, 5, QStringLiteral("Один"), QString(), 1, false)
                << EntityValueData(3, componentId, componentId, 5, QStringLiteral("Три"), QString(), 2, false);
        }
        const QString onlyOne = QStringLiteral(R"({"filter":{"entity_value_ids":[1]}})");
        reserve.componentConditions
            << condition(2, 43, QStringLiteral("filter"), answerIs(11, QStringLiteral("\"narrow\"")), onlyOne)
            << condition(3, 42, QStringLiteral("filter"), answerIs(43, QStringLiteral("null")), onlyOne)
            << condition(4, 41, QStringLiteral("filter"), answerIs(42, QStringLiteral("null")), onlyOne)
            << condition(5, 40, QStringLiteral("visible"), answerIs(41, QStringLiteral("3")))
            << condition(9, 53, QStringLiteral("filter"), answerIs(11, QStringLiteral("\"narrow\"")), onlyOne)
            << condition(10, 52, QStringLiteral("filter"), answerIs(53, QStringLiteral("null")), onlyOne)
            << condition(11, 51, QStringLiteral("filter"), answerIs(52, QStringLiteral("null")), onlyOne)
            << condition(12, 50, QStringLiteral("visible"), answerIs(51, QStringLiteral("3")))
            << condition(6, 22, QStringLiteral("visible"), answerIs(11, QStringLiteral("\"yes\"")))
            << condition(7, 21, QStringLiteral("required"), answerIs(12, QStringLiteral("\"b\"")))
            << condition(8, 30, QStringLiteral("color_settings"), answerIs(700, QStringLiteral("\"red\"")),
                         QString(), QStringLiteral("#FF0000"));
        return reserve;
    }

    static PageSnapshot snapshot(ChainManagerFixture &fixture)
    {
        PageSnapshot page;
        // What the page shows of each component, in key order (a patch puts what appears at the end).
        for (int i = 0; i < fixture.components.componentModelsCount(); ++i) {
            BaseComponentViewModel *viewModel = fixture.at(i);
            page.list << itemText(viewModel->componentItem(), false) + QStringLiteral(" state=") + viewModel->state();
        }
        page.list.sort();
        for (const ComponentItem &item : fixture.progress.componentItems())
            page.loaded << itemText(item);
        for (const AnsweredComponentData &row : fixture.progress.questionComponents())
            page.loaded << rowText(row);
        for (const AnsweredComponentData &row : fixture.storage()->getExecutionAnswers(5).components) {
            page.stored << rowText(row);
            const QuestionPath path(VertexKey(5, 0), VertexKey(row.chainId, row.answeredPosition),
                                    VertexKey(row.questionId, row.answeredPosition));
            page.states << QStringLiteral("%1/%2/%3: %4")
                               .arg(row.chainId)
                               .arg(row.answeredPosition)
                               .arg(row.id)
                               .arg(fixture.stateManager.componentStateText(path, row.id, row.answeredPosition));
        }
        for (const QString &table : {QStringLiteral("answeredchaindata"), QStringLiteral("answeredquestiondata"),
                                     QStringLiteral("TaskState")})
            page.tables << DatabaseFixture::rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        return page;
    }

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

    /** The stored row of the component in the first instance of its chain. */
    static AnsweredComponentData storedRow(ChainManagerFixture &fixture, int chainId, int componentId)
    {
        for (const AnsweredComponentData &row : fixture.storage()->getExecutionAnswers(5).components) {
            if (row.chainId == chainId && row.id == componentId)
                return row;
        }
        return AnsweredComponentData();
    }

    /**
     * What the page sees now is what the full rebuild gives: the task graph and the loaded question rebuilt,
     * and the question shown again.
     */
    static bool matchesFullRoad(ChainManagerFixture &fixture, const ComponentIdItem &saved, const char *step)
    {
        const PageSnapshot shortcut = snapshot(fixture);
        fixture.progressInteractor.rebuildTaskGraph(saved);
        PageSnapshot full = snapshot(fixture);
        // The list as the page builds it again from what is loaded.
        fixture.components.reloadComponents();
        full.list = snapshot(fixture).list;
        if (shortcut == full)
            return true;
        const auto differences = [step](const QString &what, const QStringList &left, const QStringList &right) {
            for (int i = 0; i < std::max(left.size(), right.size()); ++i) {
                if (left.value(i) != right.value(i))
                    qWarning().noquote() << step << what << i << "\n  after the save:" << left.value(i)
                                         << "\n  full rebuild:  " << right.value(i);
            }
        };
        differences(QStringLiteral("list"), shortcut.list, full.list);
        differences(QStringLiteral("loaded"), shortcut.loaded, full.loaded);
        differences(QStringLiteral("stored"), shortcut.stored, full.stored);
        differences(QStringLiteral("state"), shortcut.states, full.states);
        if (shortcut.tables != full.tables)
            qWarning() << step << "the chains, questions or counters differ";
        return false;
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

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
        QTest::addColumn<int>("conditionId");
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("when");
        // Chain 2's 53 holds 3 until A is "narrow"; the check of chain 1 comes first in every pass. Either
        // way 43 ends narrowed to 1 and 40 hidden.
        QTest::newRow("a shown text of chain 1 reads chain 2")
            << 5 << 40 << "visible" << answerIs(53, QStringLiteral("3"));
        QTest::newRow("a choice of chain 1 narrowed by chain 2")
            << 2 << 43 << "filter" << answerIs(53, QStringLiteral("null"));
    }

    void aSaveSettlesConditionsThatReadALaterChain()
    {
        QFETCH(int, conditionId);
        QFETCH(int, componentId);
        QFETCH(QString, type);
        QFETCH(QString, when);
        ReserveData reserve = replayContent();
        for (ComponentConditionData &replaced : reserve.componentConditions) {
            if (replaced.id == conditionId)
                replaced = condition(conditionId, componentId, type, when, replaced.settingsString);
        }
        ChainManagerFixture fixture(reserve);
        for (int chosen : {41, 42, 43})
            QVERIFY(fixture.progress.saveAnswer(ProgressFixture::key(chosen, 1, 102),
                                                QSharedPointer<Answer>(new SingleChoiceAnswer({3}, {}, {}))));
        const int secondChainPosition = storedRow(fixture, 2, 53).answeredPosition;
        for (int chosen : {51, 52, 53})
            QVERIFY(fixture.progress.saveAnswer(ComponentIdItem(chosen, 2, secondChainPosition, 202, 5),
                                                QSharedPointer<Answer>(new SingleChoiceAnswer({3}, {}, {}))));
        fixture.progressInteractor.rebuildTaskGraph(ProgressFixture::key(11));
        fixture.showChain(0);
        QVERIFY(fixture.shown(40));
        QVERIFY(fixture.stored(43).enabledElements.isEmpty());

        // "narrow" empties 53 only when chain 2 is checked, after chain 1 was.
        ComponentFixture::typeAndSave(fixture.shown(11), QStringLiteral("narrow"));
        QVERIFY(storedRow(fixture, 2, 53).listAnswer.isEmpty());
        QVERIFY(matchesFullRoad(fixture, ProgressFixture::key(11), "A narrow"));
        QVERIFY(!fixture.shown(40));
        QVERIFY(!fixture.stored(40).isVisible);
        QCOMPARE(fixture.stored(43).enabledElements, QList<int>{1});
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
