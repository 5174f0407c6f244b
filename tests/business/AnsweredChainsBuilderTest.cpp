/*
 * Checks how the builder turns reserve data from the server plus stored answers into the chains,
 * questions and component answers of one execution. Small factories make the records, a test
 * collects them in a reserve, build() runs the walk, and walkOf() and answerOf() reduce the result
 * to something short enough to compare. Other tests skip the walk and pass one JSON value to
 * applyServerValue(), then look at the answer and at what reached the storage. The tests share a
 * database, a storage and a state object, so init() has to empty the database and replace the
 * state and the builder before each run.
 */
#include "MessageCatcher.h"
#include "TestRegistry.h"
#include "TimeZoneGuard.h"

#include "business/task_progress/chains/AnsweredChainsBuilder.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The factories below put this id into their records, and build() asks for the same one, so
// records and request belong together without each test repeating it.
const int executionId = 5;
// A condition that is constantly true under the chain_comparisons key, so the walk follows the
// link.
const QString openLink = QStringLiteral(R"({"chain_comparisons": {"type": "value", "value": true}})");
const QString closedLink = QStringLiteral(R"({"chain_comparisons": {"type": "value", "value": false}})");
// Holds the same true value as openLink but lacks the chain_comparisons key. The walk treats such
// a link as closed and logs no warning.
const QString bareLink = QStringLiteral(R"({"type": "value", "value": true})");

// The position decides which chain starts the walk. The generated name matters too: "chain 7" is
// the fallback expected when a produced chain arrives with an empty name.
ChainData chain(int id, int position)
{
    ChainData chain;
    chain.id = id;
    chain.position = position;
    chain.executionId = executionId;
    chain.name = QStringLiteral("chain %1").arg(id);
    return chain;
}

// The link position orders the links that leave the same chain. The condition defaults to open, so
// a test names one only when the link should be closed or broken.
ChainToChainData link(int from, int to, int position, const QString &condition = openLink)
{
    return ChainToChainData(0, from, to, condition, position, executionId, QString());
}

QuestionData question(int id, int chainId)
{
    QuestionData question;
    question.id = id;
    question.chainId = chainId;
    question.executionId = executionId;
    question.title = QStringLiteral("question %1").arg(id);
    return question;
}

ComponentData component(int id, int chainId, int questionId, ComponentType::Kind kind)
{
    ComponentData component;
    component.id = id;
    component.chainId = chainId;
    component.questionId = questionId;
    component.executionId = executionId;
    component.componentType = ComponentType(kind);
    return component;
}

// Leaves producedChainId at its default. Tests about chain managers set it on the returned copy.
ComponentParamsData params(int componentId)
{
    ComponentParamsData params;
    params.executionId = executionId;
    params.componentId = componentId;
    return params;
}

// "1@0 3@1": the built chains by id and answered position, in build order.
QString walkOf(const AnsweredExecutionData &built)
{
    QStringList walk;
    for (const AnsweredChainData &chain : built.chains)
        walk.append(QStringLiteral("%1@%2").arg(chain.id).arg(chain.answeredPosition));
    return walk.join(QLatin1Char(' '));
}

// A negative position matches the first answer with that id. Pass a position when the same
// component is answered in several chain instances. The result points into the given list, so it
// is valid only while that list lives unchanged, and it is null when nothing matches.
const AnsweredComponentData *answerOf(const QList<AnsweredComponentData> &answers, int componentId, int position = -1)
{
    for (const AnsweredComponentData &answer : answers) {
        if (answer.id == componentId && (position < 0 || answer.answeredPosition == position))
            return &answer;
    }
    return nullptr;
}

// Prefilled values are passed as text, so a JSON value has to be serialized before it goes into
// PrefilledComponentData.
QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A chain-manager value whose produced chain 7 holds a manager again, depth times over.
QJsonObject nestedManagerValue(int depth, int position = 1)
{
    // Component 700 carries the next level as its answer, and the innermost one has no answer at
    // all, which ends the recursion. The position grows with each level: depth 3 gives chain 7 at
    // positions 1, 2 and 3, so the levels are separate instances of the same chain.
    QJsonObject inner;
    inner.insert(QStringLiteral("id"), 700);
    if (depth > 1)
        inner.insert(QStringLiteral("answer"), nestedManagerValue(depth - 1, position + 1));
    const QJsonObject questionEntry{{QStringLiteral("id"), 70},
                                    {QStringLiteral("title"), QStringLiteral("produced")},
                                    {QStringLiteral("question_components"), QJsonArray{inner}}};
    const QJsonObject chainEntry{{QStringLiteral("id"), 7},
                                 {QStringLiteral("position"), position},
                                 {QStringLiteral("questions"), QJsonArray{questionEntry}}};
    return QJsonObject{{QStringLiteral("question_chains"), QJsonArray{chainEntry}}};
}

// Plain literals: moc stops at a raw string that holds a URL.
const QString onePhoto = QStringLiteral("{\"id\": 7, \"url\": \"http://host/7.jpg\"}");
// Id 8 comes with an address and id 7 without one, so 7 can be resolved only through an attachment
// that is already stored. The order, 8 before 7, is checked in the resulting answer.
const QString twoPhotos = QStringLiteral("[{\"id\": 8, \"url\": \"http://host/8.jpg\"}, {\"id\": 7}]");
// The key is present but the operator is unknown, so reading the condition fails with an error,
// unlike bareLink, which is quietly closed.
const QString brokenLink = QStringLiteral(R"({"chain_comparisons": {"operator": "??"}})");

} // namespace

// QTest keeps table columns as QVariant, which needs these list types declared as metatypes before
// addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(QList<ChainData>)
Q_DECLARE_METATYPE(QList<ChainToChainData>)

class AnsweredChainsBuilderTest : public QObject
{
    Q_OBJECT

private:
    // Members are initialized in the order of declaration. The repository takes the address of the
    // database and the storage takes both addresses, so keep these three in this order.
    DatabaseManager m_database;
    StateDataRepository m_states{&m_database};
    LocalStorage m_storage{&m_database, &m_states};
    // Shared with the builder, so a test can see what the build left in the state, such as the
    // pending selected chains.
    QSharedPointer<TaskProgressState> m_state;
    QScopedPointer<AnsweredChainsBuilder> m_builder;

    // With no stored answers given, the call stands for the first time an execution is opened.
    // Passing them stands for opening it again.
    AnsweredExecutionData build(const ReserveData &reserve, const AnsweredExecutionData &stored = {})
    {
        return m_builder->build(executionId, reserve, stored);
    }

    // One chain with one question holding the given components.
    static ReserveData oneChain(const QList<ComponentData> &components)
    {
        // Fixes chain 1 at position 0 and question 10. Components passed in must carry these two
        // ids to belong to them. Each gets a params record, because a chain manager without one
        // logs a critical message.
        ReserveData reserve;
        reserve.chains = {chain(1, 0)};
        reserve.questions = {question(10, 1)};
        reserve.components = components;
        for (const ComponentData &component : components)
            reserve.componentParams.append(params(component.id));
        return reserve;
    }

    // Uses component 100, chain 1, question 10 and position 0, the same ids as in oneChain(), so
    // the result can also serve as a stored answer for that reserve.
    AnsweredComponentData generated(ComponentType::Kind kind)
    {
        return m_builder->generateAnsweredComponent(component(100, 1, 10, kind), 0, {params(100)});
    }

private slots:
    // QTest calls this before each test function and each data row. The database is removed before
    // it is opened, so rows never see each other's attachments, points or chains. The state is
    // created before the builder, which takes it in its constructor.
    void init()
    {
        QVERIFY(DatabaseManager::removeDatabase());
        DatabaseManager::openDatabase();
        m_state.reset(new TaskProgressState);
        m_builder.reset(new AnsweredChainsBuilder(&m_storage, nullptr, m_state));
    }

    // The walk column uses the walkOf() notation, and the warnings column pins how many problems
    // are logged, so a closed link (0) is told apart from a broken structure (1).
    void walksChainsThroughOpenLinks_data()
    {
        QTest::addColumn<QList<ChainData>>("chains");
        QTest::addColumn<QList<ChainToChainData>>("links");
        QTest::addColumn<QString>("walk");
        QTest::addColumn<int>("warnings");

        QTest::newRow("one chain") << QList<ChainData>{chain(1, 0)} << QList<ChainToChainData>{} << "1@0" << 0;
        QTest::newRow("no chains") << QList<ChainData>{} << QList<ChainToChainData>{} << "" << 0;
        // Position 1 is the lowest and chains 2 and 3 share it; 2 comes earlier in the list and
        // starts the walk. Its answered position is 0, not its own position 1, and the unlinked
        // chains are not built.
        QTest::newRow("earlier of equal positions first")
            << QList<ChainData>{chain(4, 3), chain(2, 1), chain(3, 1)} << QList<ChainToChainData>{} << "2@0" << 0;
        QTest::newRow("link without chain comparisons is closed")
            << QList<ChainData>{chain(1, 0), chain(2, 1)} << QList<ChainToChainData>{link(1, 2, 0, bareLink)}
            << "1@0" << 0;
        QTest::newRow("false condition is closed")
            << QList<ChainData>{chain(1, 0), chain(2, 1)} << QList<ChainToChainData>{link(1, 2, 0, closedLink)}
            << "1@0" << 0;
        // From chain 1 the link at position 1 goes first, so 3 is built before 2 although 2
        // precedes it in the list. Chain 4 follows under 3 at position 2, then the walk returns
        // and gives 2 position 1, the same as its sibling 3.
        QTest::newRow("links by position, depth first, siblings at the same position")
            << QList<ChainData>{chain(1, 0), chain(2, 1), chain(3, 2), chain(4, 3)}
            << QList<ChainToChainData>{link(1, 2, 2), link(1, 3, 1), link(3, 4, 0)} << "1@0 3@1 4@2 2@1" << 0;
        // The link from 2 back to 1 would never end, so it is dropped with one warning. What stops
        // it cannot be a plain "already built" check, since selectedChainsPlaceTheWalk() expects
        // chain 7 twice under one parent.
        QTest::newRow("chains linking to each other")
            << QList<ChainData>{chain(1, 0), chain(2, 1)} << QList<ChainToChainData>{link(1, 2, 0), link(2, 1, 0)}
            << "1@0 2@1" << 1;
        // Chain 9 does not exist. Its link costs one warning, and the next link of the same chain
        // is still followed.
        QTest::newRow("link to a missing chain")
            << QList<ChainData>{chain(1, 0), chain(2, 1)} << QList<ChainToChainData>{link(1, 9, 0), link(1, 2, 1)}
            << "1@0 2@1" << 1;
    }

    void walksChainsThroughOpenLinks()
    {
        QFETCH(QList<ChainData>, chains);
        QFETCH(QList<ChainToChainData>, links);
        QFETCH(QString, walk);
        QFETCH(int, warnings);

        ReserveData reserve;
        reserve.chains = chains;
        reserve.chainToChains = links;
        // Has to exist before build() runs, because the warnings are logged during the walk.
        MessageCatcher catcher;
        QCOMPARE(walkOf(build(reserve)), walk);
        QCOMPARE(catcher.count(QtWarningMsg), warnings);
    }

    void walkStopsAtTheDepthLimit()
    {
        // A straight line of 100 chains, each linked to the next. The last link points to chain
        // 101, which does not exist, so the limit must stay below 100: otherwise the single
        // warning could come from the missing chain and not from the depth. Chains up to the limit
        // are kept.
        ReserveData reserve;
        for (int id = 1; id <= 100; ++id) {
            reserve.chains.append(chain(id, id));
            reserve.chainToChains.append(link(id, id + 1, 0));
        }
        MessageCatcher catcher;
        const AnsweredExecutionData built = build(reserve);
        QCOMPARE(built.chains.size(), AnsweredChainsBuilder::MaxDepth);
        QCOMPARE(catcher.count(QtWarningMsg), 1);
    }

    void brokenLinkConditionIsLoggedAndSkipped()
    {
        // The broken link comes first on purpose: the walk must log it, leave out chain 2 and
        // still go on to chain 3.
        ReserveData reserve;
        reserve.chains = {chain(1, 0), chain(2, 1), chain(3, 2)};
        reserve.chainToChains = {link(1, 2, 0, brokenLink),
                                 link(1, 3, 1)};
        MessageCatcher catcher;
        QCOMPARE(walkOf(build(reserve)), QStringLiteral("1@0 3@1"));
        QVERIFY(catcher.contains(QStringLiteral("\"chain_comparisons\" has wrong condition. Error msg:")));
    }

    void selectedChainsPlaceTheWalk()
    {
        // Chain 1 starts at 3, taken from its selected entry. The first link to chain 7 uses up
        // the entry at 5. The second link finds no entry left and falls back to the parent's
        // position plus one, 3 + 1 = 4.
        ReserveData reserve;
        reserve.chains = {chain(1, 0), chain(7, 1)};
        reserve.chainToChains = {link(1, 7, 0), link(1, 7, 1)};
        reserve.selectedChains = {SelectedChainData(1, 1, 3, executionId, QString(), QString()),
                                  SelectedChainData(7, 7, 5, executionId, QString(), QString())};
        // The first entry places the first chain; the entry of chain 7 is used once.
        QCOMPARE(walkOf(build(reserve)), QStringLiteral("1@3 7@5 7@4"));
        // Entries that were used must leave the shared state, or a later build could place a chain
        // with them again.
        QVERIFY(m_state->pendingSelectedChains.isEmpty());

        // An entry for chain 9, which is not among the given chains, must not move chain 1 away
        // from position 0.
        VaskReserveData vask;
        vask.chains = reserve.chains;
        vask.selectedChains = {SelectedChainData(9, 9, 3, executionId, QString(), QString())};
        QCOMPARE(walkOf(m_builder->buildVask(executionId, vask, {})), QStringLiteral("1@0"));
    }

    void reopenedFirstChainStaysWhereItsAnswersAre()
    {
        // The selected entry says position 2, but chain 1 was already answered at 0. The stored
        // position has to win, otherwise the walk would sit at a place where the kept text is not
        // stored.
        ReserveData reserve = oneChain({component(100, 1, 10, ComponentType::InputString)});
        // Saved at the first open from a chain manager's value: produced chain 7 at position 2.
        reserve.selectedChains = {SelectedChainData(7, 7, 2, executionId, QString(), QString())};
        AnsweredComponentData stored = generated(ComponentType::InputString);
        stored.stringAnswer = QStringLiteral("kept");
        const AnsweredExecutionData storedAnswers(
            {AnsweredChainData(1, 0, 0, executionId, QString(), QString(), QString(), 0, QString())}, {}, {stored});

        const AnsweredExecutionData built = build(reserve, storedAnswers);
        QCOMPARE(walkOf(built), QStringLiteral("1@0"));
        QCOMPARE(built.components.size(), 1);
        QCOMPARE(built.components.first().stringAnswer, QStringLiteral("kept"));
    }

    void answersStartFromTheFirstServerValue()
    {
        // Each component covers one step of the precedence: 100 has a prefilled and a read-only
        // value and takes the prefilled one, 101 has only the read-only one, 102 has entity
        // values, and 103 has none and stays empty.
        ReserveData reserve = oneChain({component(100, 1, 10, ComponentType::InputString),
                                        component(101, 1, 10, ComponentType::InputString),
                                        component(102, 1, 10, ComponentType::ListSingleChoice),
                                        component(103, 1, 10, ComponentType::InputString)});
        reserve.prefilledComponents = {PrefilledComponentData(100, QStringLiteral("prefilled"), QString(), executionId)};
        reserve.readOnlyAnswers = {
            ReadOnlyAnswerData(QJsonValue(QStringLiteral("read only")), QString(), {}, 100, executionId, {}, {}),
            ReadOnlyAnswerData(QJsonValue(QStringLiteral("read only")), QString(), {}, 101, executionId, {}, {})};
        // Both values belong to component 102, but only 32, the one created with true, becomes the
        // answer.
        reserve.entityValues = {EntityValueData(31, 1, 102, executionId, QString(), QString(), 0, false),
                                EntityValueData(32, 1, 102, executionId, QString(), QString(), 1, true)};

        const AnsweredExecutionData built = build(reserve);
        QCOMPARE(answerOf(built.components, 100)->stringAnswer, QStringLiteral("prefilled"));
        QCOMPARE(answerOf(built.components, 101)->stringAnswer, QStringLiteral("read only"));
        QCOMPARE(answerOf(built.components, 102)->listAnswer, QVector<QVariant>{32});
        QVERIFY(answerOf(built.components, 103)->stringAnswer.isEmpty());
        QCOMPARE(built.questions.size(), 1);
        QCOMPARE(built.questions.first().title, QStringLiteral("question 10"));
    }

    void storedAnswerIsTakenUnchanged()
    {
        // The reserve offers a prefilled value for the same component, so the test would fail if
        // server data were applied over a stored answer.
        ReserveData reserve = oneChain({component(100, 1, 10, ComponentType::InputString)});
        reserve.prefilledComponents = {PrefilledComponentData(100, QStringLiteral("prefilled"), QString(), executionId)};
        AnsweredComponentData stored = generated(ComponentType::InputString);
        // Position, text and visibility all differ from what a new answer would have, and the
        // whole record is compared below, so a change to any of them on the way through the build
        // shows up.
        stored.answeredPosition = 4;
        stored.stringAnswer = QStringLiteral("typed");
        stored.isVisible = false;

        const AnsweredExecutionData built = build(reserve, AnsweredExecutionData({}, {}, {stored}));
        QCOMPARE(built.components, QList<AnsweredComponentData>{stored});
        // Its only component is hidden: the question is not shown.
        QVERIFY(built.questions.isEmpty());
    }

    void selectedChainInstanceKeepsWhatWasAnswered()
    {
        // Only component 100 has a selected value. Component 101 has none and must still get an
        // answer, and two questions are expected although only question 10 has a selected entry.
        ReserveData reserve = oneChain({component(100, 1, 10, ComponentType::InputString),
                                        component(101, 1, 10, ComponentType::InputString)});
        reserve.questions.append(question(11, 1));
        reserve.selectedChains = {SelectedChainData(1, 1, 2, executionId, QStringLiteral("selected"), QString())};
        SelectedComponentData selected;
        selected.id = 100;
        selected.selectedChainId = 1;
        selected.selectedQuestionId = 10;
        selected.executionId = executionId;
        selected.position = 2;
        selected.selectedValueString = QStringLiteral("from server");
        // A copy that differs only in its id, which no component in the reserve has. It is placed
        // first in the list, so failing to find it must not prevent the valid entry after it from
        // being applied.
        SelectedComponentData unknown = selected;
        unknown.id = 999;
        reserve.selectedComponents = {unknown, selected};
        reserve.selectedQuestions = {SelectedQuestionData(10, 1, executionId, 2, QString(), QString())};

        MessageCatcher catcher;
        AnsweredExecutionData built = build(reserve);
        QCOMPARE(walkOf(built), QStringLiteral("1@2"));
        QCOMPARE(built.chains.first().name, QStringLiteral("selected"));
        QCOMPARE(built.questions.size(), 2);
        QCOMPARE(answerOf(built.components, 100)->stringAnswer, QStringLiteral("from server"));
        QVERIFY(answerOf(built.components, 101));
        QVERIFY(!answerOf(built.components, 999));
        QCOMPARE(catcher.count(QtCriticalMsg), 2);
        QVERIFY(catcher.contains(QStringLiteral("Fail find selectedComponent in components")));

        // Reopened after the inspector changed it: the server's value does not come back.
        AnsweredComponentData edited = *answerOf(built.components, 100);
        edited.stringAnswer = QStringLiteral("edited");
        edited.isVisible = false;
        // The reserve still holds "from server" for this component. Comparing the whole record
        // shows that neither the text nor the hidden flag is reset by it.
        built = build(reserve, AnsweredExecutionData(built.chains, built.questions, {edited}));
        QCOMPARE(*answerOf(built.components, 100), edited);
    }

    void newAnswerStartsEmpty()
    {
        MessageCatcher catcher;
        const AnsweredComponentData answer = generated(ComponentType::InputInt);
        QCOMPARE(answer.endTime, qint64(0));
        QVERIFY(answer.isVisible);
        // The usual text form of a UUID without braces: 32 hex digits and 4 hyphens.
        QCOMPARE(answer.uuid.size(), 36);
        // The number is optional, and unset is not the same as an answer of 0.
        QVERIFY(!answer.numericAnswer);
        // Both sides are in seconds. The margin of 5 allows for a slow run between creating the
        // answer and this check.
        QVERIFY(qAbs(answer.startTime - QDateTime::currentSecsSinceEpoch()) < 5);
        // Sets the baseline of zero, so the single critical message counted at the end must come
        // from the chain manager without params.
        QCOMPARE(catcher.count(QtCriticalMsg), 0);

        ComponentParamsData manager = params(100);
        // For a chain manager the number holds the id of the chain it produces, so 42 in the
        // params has to turn up as 42.0 in the new answer.
        manager.producedChainId = 42;
        QCOMPARE(*m_builder->generateAnsweredComponent(component(100, 1, 10, ComponentType::ChainManager), 0, {manager})
                      .numericAnswer,
                 42.0);
        // Missing params do not prevent the answer: it is created at the requested position 3, its
        // number stays unset and one critical message is logged.
        const AnsweredComponentData withoutParams =
            m_builder->generateAnsweredComponent(component(100, 1, 10, ComponentType::ChainManager), 3, QList<ComponentParamsData>());
        QCOMPARE(withoutParams.answeredPosition, 3);
        QVERIFY(!withoutParams.numericAnswer);
        QCOMPARE(catcher.count(QtCriticalMsg), 1);
    }

    // The meaning of expected depends on the kind: a list, a number, a text, or for Geo just the
    // latitude. An invalid QVariant stands for an answer that stays unset.
    void serverValuesByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QVariant>("expected");

        // The column is declared as QVariant and QTest checks the type of what is streamed into
        // it, so a list has to be wrapped first.
        const auto list = [](const QVariantList &values) { return QVariant(values); };
        // Text that holds a JSON array is unpacked into its elements, while other text becomes a
        // list of one entry, as the next row shows.
        QTest::newRow("choice array text") << int(ComponentType::ListSingleChoice) << QJsonValue("[3,5]")
                                           << list({3, 5});
        QTest::newRow("choice text") << int(ComponentType::ListMultipleChoice) << QJsonValue("3") << list({"3"});
        // The fraction is cut off, not rounded: 3.9 gives 3.
        QTest::newRow("choice number") << int(ComponentType::SingleChoicePhoto) << QJsonValue(3.9) << list({3});
        QTest::newRow("choice null") << int(ComponentType::MultiChoicePhoto) << QJsonValue() << list({});
        QTest::newRow("int text") << int(ComponentType::InputInt) << QJsonValue("12") << QVariant(12.0);
        QTest::newRow("float number") << int(ComponentType::InputFloat) << QJsonValue(2.5) << QVariant(2.5);
        // Null, empty and unreadable input all leave the number unset. Turning them into 0 would
        // look like a real answer.
        QTest::newRow("int null stays unset") << int(ComponentType::InputInt) << QJsonValue() << QVariant();
        QTest::newRow("int empty text stays unset") << int(ComponentType::InputInt) << QJsonValue("") << QVariant();
        QTest::newRow("int unreadable text stays unset") << int(ComponentType::InputInt) << QJsonValue("abc")
                                                         << QVariant();
        QTest::newRow("string") << int(ComponentType::InputString) << QJsonValue("text") << QVariant("text");
        // A number is not converted to text for a string kind; the answer stays empty.
        QTest::newRow("string from number") << int(ComponentType::QrCode) << QJsonValue(4) << QVariant("");
        QTest::newRow("external list") << int(ComponentType::ExternalList) << QJsonValue("[\"a\",2]")
                                       << list({"a", 2});
        QTest::newRow("geo") << int(ComponentType::Geo) << QJsonValue("[[55.75,37.61]]") << QVariant(55.75);
        QTest::newRow("polygon is not applied") << int(ComponentType::Polygon)
                                                << QJsonValue("[[55.7558261,37.6173289]]") << QVariant();
    }

    void serverValuesByKind()
    {
        QFETCH(int, kind);
        QFETCH(QJsonValue, value);
        QFETCH(QVariant, expected);

        // Created before the catcher, so messages caught later come from applyServerValue() alone.
        AnsweredComponentData answer = generated(ComponentType::Kind(kind));
        MessageCatcher catcher;
        m_builder->applyServerValue(answer, value);
        switch (kind) {
        case ComponentType::InputInt:
        case ComponentType::InputFloat:
            // Maps an unset number to an invalid QVariant, which is what the "stays unset" rows
            // expect.
            QCOMPARE(answer.numericAnswer ? QVariant(*answer.numericAnswer) : QVariant(), expected);
            break;
        case ComponentType::InputString:
        case ComponentType::QrCode:
            QCOMPARE(QVariant(answer.stringAnswer), expected);
            break;
        case ComponentType::Geo:
            // Checked before the two lines that dereference the optional value.
            QVERIFY(answer.checkInAnswer);
            QCOMPARE(QVariant(answer.checkInAnswer->latitude), expected);
            QCOMPARE(answer.checkInAnswer->longitude, 37.61);
            break;
        case ComponentType::Polygon:
            QVERIFY(catcher.contains(QStringLiteral("Polygon not implemented now.")));
            // A place the inspector marked stays out of the log.
            QVERIFY(!catcher.contains(QStringLiteral("55.755")));
            // The value was not applied, so the component must not count as answered either.
            QVERIFY(!TaskProgressState::hasAnswer(answer));
            break;
        default:
            // The choice kinds and the external list all keep their values in listAnswer.
            QCOMPARE(QVariant(answer.listAnswer.toList()), expected);
        }
    }

    void dateAndTimeValuesTakeTheDeviceZone()
    {
        // Declared outside the block so the converted texts can be checked after it. The
        // conversion itself has to happen inside, where the guard sets the zone.
        AnsweredComponentData dateTime;
        AnsweredComponentData time;
        AnsweredComponentData unreadable;
        // The time pickers' form, which earlier phones sent as it was picked.
        AnsweredComponentData pickedTime;
        AnsweredComponentData paddedPickedTime;
        AnsweredComponentData unreadableTime;
        {
            const TimeZoneGuard zone("UTC-3"); // three hours ahead of UTC
            // Server times are read as UTC and stored in device time: 10:00 becomes 13:00, and
            // 9:05 becomes 12:05. Times are accepted with or without seconds and with or without a
            // leading zero, and all come out in the form 12:05:00.
            dateTime = generated(ComponentType::DateTime);
            m_builder->applyServerValue(dateTime, QJsonValue("2021-03-04 10:00:00"));
            time = generated(ComponentType::Time);
            m_builder->applyServerValue(time, QJsonValue("9:05:00"));
            unreadable = generated(ComponentType::DateTime);
            m_builder->applyServerValue(unreadable, QJsonValue("yesterday"));
            pickedTime = generated(ComponentType::Time);
            m_builder->applyServerValue(pickedTime, QJsonValue("9:05"));
            paddedPickedTime = generated(ComponentType::Time);
            m_builder->applyServerValue(paddedPickedTime, QJsonValue("09:05"));
            unreadableTime = generated(ComponentType::Time);
            // Has the shape of a time but no valid hour or minute, so the answer stays empty, just
            // like the unreadable date.
            m_builder->applyServerValue(unreadableTime, QJsonValue("25:99"));
        }

        QCOMPARE(dateTime.stringAnswer, QStringLiteral("2021-03-04 13:00:00"));
        QCOMPARE(time.stringAnswer, QStringLiteral("12:05:00"));
        QVERIFY(unreadable.stringAnswer.isEmpty());
        QCOMPARE(pickedTime.stringAnswer, QStringLiteral("12:05:00"));
        QCOMPARE(paddedPickedTime.stringAnswer, QStringLiteral("12:05:00"));
        QVERIFY(unreadableTime.stringAnswer.isEmpty());
    }

    void photoValueReusesTheStoredAttachment()
    {
        // Matches onePhoto by server id 7, so applying that value must find this record and not
        // add a second one.
        AttachmentItem stored;
        stored.serverId = 7;
        stored.executionId = executionId;
        stored.componentId = 100;
        stored.type = ComponentType(ComponentType::Photo);
        const int storedId = m_storage.addFileAttachment(stored);

        AnsweredComponentData photo = generated(ComponentType::Photo);
        m_builder->applyServerValue(photo, QJsonValue(onePhoto));
        QCOMPARE(photo.listAnswer, QVector<QVariant>{storedId});

        // Applied to the same answer: the new value replaces the list and does not append to it.
        // Only id 8 is unknown, so the storage grows from one attachment to two.
        m_builder->applyServerValue(photo, QJsonValue(twoPhotos));
        const QList<AttachmentItem> attachments = m_storage.getFileAttachments(executionId);
        QCOMPARE(attachments.size(), 2);
        // The order in which the storage returns attachments is not assumed, so the new one is
        // picked by its server id.
        const AttachmentItem &added = attachments.at(attachments.at(0).serverId == 8 ? 0 : 1);
        QCOMPARE(added.serverUrl, QStringLiteral("http://host/8.jpg"));
        QVERIFY(added.fromServer);
        // The answer holds local attachment ids, not the server's 7 and 8, in the order of the
        // server's array.
        QCOMPARE(photo.listAnswer, (QVector<QVariant>{added.id, storedId}));
    }

    void serverFilesWithoutAUsableIdAreSkipped_data()
    {
        // A file needs an object whose id is a nonzero number. A bare number is no object, and
        // "17" in quotes is rejected although it reads as a number.
        QTest::addColumn<QString>("value");
        QTest::newRow("bare id") << QStringLiteral("[17]");
        QTest::newRow("bare id, no brackets") << QStringLiteral("17");
        // Addresses are written "\/": the meta-object compiler reads "//" in a raw string as a comment.
        QTest::newRow("no id") << QStringLiteral(R"([{"url":"http:\/\/host\/x.jpg"}])");
        QTest::newRow("id as text") << QStringLiteral(R"([{"id":"17","url":"http:\/\/host\/17.jpg"}])");
        // Zero is also the server id of a photo not yet uploaded, so accepting it would match such
        // a local record.
        QTest::newRow("id 0") << QStringLiteral(R"([{"id":0,"url":"http:\/\/host\/0.jpg"}])");
    }

    void serverFilesWithoutAUsableIdAreSkipped()
    {
        QFETCH(QString, value);
        // Another component's photo, taken here and not yet uploaded: its server id is still 0.
        AttachmentItem local;
        // Stands ready to be matched by mistake: a lookup with server id 0 would find it and
        // attach another component's photo to this answer.
        local.fileUrl = QStringLiteral("/media/5/photo/uploads/other.jpg");
        local.executionId = executionId;
        local.componentId = 200;
        local.type = ComponentType(ComponentType::Photo);
        QVERIFY(m_storage.addFileAttachment(local) > 0);

        AnsweredComponentData photo = generated(ComponentType::Photo);
        MessageCatcher catcher;
        m_builder->applyServerValue(photo, QJsonValue(value));
        QCOMPARE(photo.listAnswer, QVector<QVariant>());
        // Still only the local record, so the skipped file has not been added to the storage.
        QCOMPARE(m_storage.getFileAttachments(executionId).size(), 1);
        QVERIFY(catcher.contains(QStringLiteral("has no usable id")));

        // The usable file beside them is still taken.
        m_builder->applyServerValue(photo, QJsonValue(QStringLiteral("[%1, %2]").arg(value.startsWith(QLatin1Char('['))
                                                                                       ? value.mid(1, value.size() - 2)
                                                                                       : value,
                                                                                   onePhoto)));
        QCOMPARE(photo.listAnswer.size(), 1);
        const QList<AttachmentItem> files = m_storage.getFileAttachments(executionId);
        QCOMPARE(files.size(), 2);
        QCOMPARE(photo.listAnswer.first().toInt(), files.at(files.at(0).serverId == 7 ? 0 : 1).id);
    }

    void trackValueStoresItsPointsOnce()
    {
        // The first value has one full point and one with a single coordinate, which is logged and
        // dropped. The second value comes when points are already stored and must change nothing,
        // so the one point expected below is 55.75, 37.61.
        AnsweredComponentData track = generated(ComponentType::Track);
        MessageCatcher catcher;
        m_builder->applyServerValue(track, QJsonValue("[[55.75,37.61,3.5],[55.76]]"));
        QVERIFY(catcher.contains(QStringLiteral("Coords must have 3 elements.")));
        m_builder->applyServerValue(track, QJsonValue("[[55.1,37.2]]"));

        const QList<TrackPoint> points = m_storage.getAnsweredTrackPoints(
            ComponentIdItem(100, 1, 0, 10, executionId));
        QCOMPARE(points.size(), 1);
        QCOMPARE(points.first().latitude, 55.75);
        QCOMPARE(points.first().longitude, 37.61);
        // Accuracy is a float, and QCOMPARE needs both sides to have the same type, hence the
        // suffix.
        QCOMPARE(points.first().accuracy, 3.5f);

        AnsweredComponentData pair = generated(ComponentType::WriteTrack);
        // A different position makes this a separate answer of the same component, so the points
        // stored at position 0 do not keep the new ones out.
        pair.answeredPosition = 1;
        // Latitude and longitude are enough for a point to be stored; the accuracy then becomes 0.
        m_builder->applyServerValue(pair, QJsonValue("[[55.1,37.2]]"));
        const QList<TrackPoint> pairPoints = m_storage.getAnsweredTrackPoints(ComponentIdItem(100, 1, 1, 10, executionId));
        QCOMPARE(pairPoints.size(), 1);
        QCOMPARE(pairPoints.first().accuracy, 0.0f);
    }

    void chainManagerValueStoresItsProducedChains()
    {
        // No link leads to chain 7, so the walk does not reach it. It is there as the template
        // that supplies the question, the component and the name for the chains the manager
        // produces.
        ReserveData reserve = oneChain({component(100, 1, 10, ComponentType::ChainManager)});
        reserve.chains.append(chain(7, 5));
        reserve.questions.append(question(70, 7));
        reserve.components.append(component(700, 7, 70, ComponentType::InputString));
        reserve.componentParams.append(params(700));
        const QJsonObject entry1{{QStringLiteral("id"), 7},
                                 {QStringLiteral("position"), 1},
                                 {QStringLiteral("name"), QStringLiteral("first visit")},
                                 {QStringLiteral("questions"),
                                  QJsonArray{QJsonObject{{QStringLiteral("id"), 70},
                                                         {QStringLiteral("title"), QStringLiteral("produced")},
                                                         {QStringLiteral("question_components"),
                                                          QJsonArray{QJsonObject{{QStringLiteral("id"), 700},
                                                                                 {QStringLiteral("answer"), "one"}}}}}}}};
        // The second visit repeats the first one's content at position 2. Its name is empty, so
        // the stored chain falls back to the template's name, "chain 7".
        QJsonObject entry2 = entry1;
        entry2.insert(QStringLiteral("position"), 2);
        entry2.insert(QStringLiteral("name"), QString());
        const QJsonObject value{{QStringLiteral("question_chains"), QJsonArray{entry1, entry2}}};
        reserve.prefilledComponents = {PrefilledComponentData(100, compact(value), QString(), executionId)};

        const AnsweredExecutionData built = build(reserve);
        QCOMPARE(walkOf(built), QStringLiteral("1@0"));
        const AnsweredComponentData *manager = answerOf(built.components, 100);
        // The manager's answer refers to its chains indirectly: the list holds their positions, 1
        // and 2, and the number holds their common id, 7.
        QCOMPARE(manager->listAnswer, (QVector<QVariant>{1, 2}));
        QCOMPARE(*manager->numericAnswer, 7.0);
        // Answers of produced chains are written to the storage and are not part of the returned
        // data, so the checks below read them from there.
        QVERIFY(!answerOf(built.components, 700));

        const AnsweredExecutionData stored = m_storage.getExecutionAnswers(executionId);
        QCOMPARE(walkOf(stored), QStringLiteral("7@1 7@2"));
        QCOMPARE(stored.chains.at(0).name, QStringLiteral("first visit"));
        QCOMPARE(stored.chains.at(1).name, QStringLiteral("chain 7"));
        QCOMPARE(stored.questions.size(), 2);
        // Component 700 now has an answer in each produced chain, so the position is needed to
        // pick the second one.
        QCOMPARE(answerOf(stored.components, 700, 2)->stringAnswer, QStringLiteral("one"));
        // Each produced chain also leaves a selected entry. Such an entry is what
        // reopenedFirstChainStaysWhereItsAnswersAre() starts from.
        QCOMPARE(m_storage.getSelectedChains(executionId).size(), 2);
    }

    void chainManagerWithoutValueTakesItsProducedChain()
    {
        ComponentParamsData manager = params(100);
        manager.producedChainId = 42;
        ReserveData reserve = oneChain({});
        // The reserve is saved here and not built, because applyServerValue() gets no params and
        // has to find them in the storage under this execution.
        reserve.execution = ExecutionData();
        reserve.execution->id = executionId;
        reserve.componentParams = {manager};
        QVERIFY(m_storage.saveReserveData(reserve));

        AnsweredComponentData answer = generated(ComponentType::ChainManager);
        // Cleared so that 42 can come only from the stored params and not from the way the answer
        // was generated.
        answer.numericAnswer = boost::none;
        m_builder->applyServerValue(answer, QJsonValue());
        QCOMPARE(*answer.numericAnswer, 42.0);

        MessageCatcher catcher;
        // No params were saved for component 101, so the number stays unset and the problem is
        // logged.
        answer.id = 101;
        answer.numericAnswer = boost::none;
        m_builder->applyServerValue(answer, QJsonValue());
        QVERIFY(!answer.numericAnswer);
        QVERIFY(catcher.contains(QStringLiteral("Missed params data for chain manager")));
    }

    void deeplyNestedChainManagerStopsAtTheLimit()
    {
        // Feeds 100 levels of produced chains through a single prefilled value. Expansion has to
        // stop at the same MaxDepth as the walk over links, with the chains up to it stored and
        // one warning for the rest.
        ReserveData reserve = oneChain({component(100, 1, 10, ComponentType::ChainManager)});
        reserve.chains.append(chain(7, 5));
        reserve.questions.append(question(70, 7));
        // Component 700 must itself be a chain manager here, otherwise its nested answer would not
        // be expanded into further chains.
        reserve.components.append(component(700, 7, 70, ComponentType::ChainManager));
        reserve.prefilledComponents = {
            PrefilledComponentData(100, compact(nestedManagerValue(100)), QString(), executionId)};

        MessageCatcher catcher;
        build(reserve);
        QCOMPARE(m_storage.getExecutionAnswers(executionId).chains.size(), AnsweredChainsBuilder::MaxDepth);
        QCOMPARE(catcher.count(QtWarningMsg), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// below, after the class definition.
TELVARION_TEST(AnsweredChainsBuilderTest)
#include "AnsweredChainsBuilderTest.moc"
