#pragma once

#include "../storage/DatabaseFixture.h"
#include "ChainManagerFixture.h"

#include <QStringList>

#include <algorithm>

/**
 * What the tests of a saved answer's road compare: everything a page reads after a save, taken once as
 * the page's road left it and once after the full rebuild, over an execution whose conditions make the
 * replay matter.
 */
namespace AnswerRoad {

/** A condition that holds while the component's answer equals the JSON value. */
inline QString answerIs(int componentId, const QString &valueJson)
{
    return QStringLiteral(R"({"operator":"==","operand":{"type":"answer","value":{"find_by":{"question_component_id":%1}}},)"
                          R"("other_operand":{"type":"value","value":%2}})")
        .arg(componentId)
        .arg(valueJson);
}

inline ComponentConditionData condition(int id, int componentId, const QString &type, const QString &when,
                                 const QString &settings = QString(), const QString &color = QString())
{
    return ComponentConditionData(id, 5, componentId, when, settings, type, color, QString(), QString(), QString());
}


inline QString numbers(const QList<int> &values)
{
    QStringList texts;
    for (int value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(','));
}

/** The colours of the chains a manager's answer lists, by position; empty for other kinds. */
inline QString producedColours(const QSharedPointer<Answer> &answer)
{
    QStringList colours;
    if (const QSharedPointer<ChainManagerAnswer> manager = answer.dynamicCast<ChainManagerAnswer>()) {
        for (const ProducedChainItem &chain : manager->producedChains)
            colours << QStringLiteral("%1:%2").arg(chain.answeredPosition).arg(chain.color);
    }
    return colours.join(QLatin1Char(','));
}

/** What a record says; the produced chains' colours only with withColours (the loaded records carry them). */
inline QString itemText(const ComponentItem &item, bool withColours = true)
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
inline QString rowText(const AnsweredComponentData &row)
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
inline ReserveData replayContent()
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

/** Leaves any produced chain and shows the question of the chain, as the page's navigation does; false without it. */
inline bool showQuestion(ChainManagerFixture &fixture, int chainId, int questionId)
{
    fixture.contextInteractor.clearChainManagerStack();
    fixture.components.onGoBackNavigate();
    const QList<ChainProgressItem> &chains = fixture.context.chains();
    for (int chainIndex = 0; chainIndex < chains.size(); ++chainIndex) {
        if (chains.at(chainIndex).id != chainId)
            continue;
        const QList<QuestionProgressItem> &questions = chains.at(chainIndex).questions;
        for (int questionIndex = 0; questionIndex < questions.size(); ++questionIndex) {
            if (questions.at(questionIndex).questionId != questionId)
                continue;
            fixture.context.setPosition(chainIndex, questionIndex);
            fixture.components.reloadAll();
            return true;
        }
    }
    return false;
}

/** The produced chains the shown manager lists, as (group, index) the page names them by: ungrouped ones first. */
inline QList<QPair<int, int>> listedChains(ChainManagerFixture &fixture)
{
    QList<QPair<int, int>> places;
    ChainManagerComponentViewModel *manager = fixture.manager();
    if (!manager)
        return places;
    for (int index = 0; index < manager->property("withoutGroupSize").toInt(); ++index)
        places << qMakePair(-1, index);
    for (int group = 0; group < manager->property("groupsSize").toInt(); ++group) {
        for (int index = 0; index < call(manager, "chainsInGroupSize", {group}).toInt(); ++index)
            places << qMakePair(group, index);
    }
    return places;
}

/** Deletes the produced chain listed at the place, as the manager's button does; false when none is listed there. */
inline bool deleteListedChain(ChainManagerFixture &fixture, int place)
{
    const QList<QPair<int, int>> places = listedChains(fixture);
    if (place < 0 || place >= places.size())
        return false;
    call(fixture.manager(), "onClickedDelete", {places.at(place).first, places.at(place).second});
    return true;
}

/** What the task graph says of a stored row's component. */
inline QString graphState(ChainManagerFixture &fixture, const AnsweredComponentData &row)
{
    const QuestionPath path(VertexKey(row.executionId, 0), VertexKey(row.chainId, row.answeredPosition),
                            VertexKey(row.questionId, row.answeredPosition));
    return fixture.stateManager.componentStateText(path, row.id, row.answeredPosition);
}

inline PageSnapshot snapshot(ChainManagerFixture &fixture)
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
        page.states << QStringLiteral("%1/%2/%3: %4")
                           .arg(row.chainId)
                           .arg(row.answeredPosition)
                           .arg(row.id)
                           .arg(graphState(fixture, row));
    }
    // Rows come in the order they were last written, which says nothing of what they hold.
    page.stored.sort();
    page.states.sort();
    for (const QString &table : {QStringLiteral("answeredchaindata"), QStringLiteral("answeredquestiondata"),
                                 QStringLiteral("TaskState")}) {
        QList<QVariantList> rows = DatabaseFixture::rows(QStringLiteral("SELECT * FROM %1").arg(table));
        std::sort(rows.begin(), rows.end(), [](const QVariantList &left, const QVariantList &right) {
            return QVariant(left).toStringList() < QVariant(right).toStringList();
        });
        page.tables << rows;
    }
    return page;
}

/** The stored row of the component in the first instance of its chain. */
inline AnsweredComponentData storedRow(ChainManagerFixture &fixture, int chainId, int componentId)
{
    for (const AnsweredComponentData &row : fixture.storage()->getExecutionAnswers(5).components) {
        if (row.chainId == chainId && row.id == componentId)
            return row;
    }
    return AnsweredComponentData();
}

/**
 * The task graph built afresh and the loaded question rebuilt from storage, the question shown again, and
 * what a page then sees. With fromScratch false the graph standing is built on, as a save's road does.
 */
inline PageSnapshot fullRebuild(ChainManagerFixture &fixture, const ComponentIdItem &saved, bool fromScratch = true)
{
    // A vertex left standing from before would keep a state no row gives any more.
    if (fromScratch)
        fixture.stateManager.clearTask(saved.executionId, 0);
    fixture.progressInteractor.rebuildTaskGraph(saved);
    PageSnapshot full = snapshot(fixture);
    // The list as the page builds it again from what is loaded.
    fixture.components.reloadComponents();
    full.list = snapshot(fixture).list;
    return full;
}

/** Logs where two snapshots differ, naming each side; true when they do not. */
inline bool sameSnapshots(const PageSnapshot &left, const PageSnapshot &right, const QString &step,
                          const QString &leftName, const QString &rightName)
{
    if (left == right)
        return true;
    const auto differences = [&](const QString &what, const QStringList &first, const QStringList &second) {
        for (int i = 0; i < std::max(first.size(), second.size()); ++i) {
            if (first.value(i) != second.value(i))
                qWarning().noquote() << step << what << i << "\n  " + leftName + ":" << first.value(i)
                                     << "\n  " + rightName + ":" << second.value(i);
        }
    };
    differences(QStringLiteral("list"), left.list, right.list);
    differences(QStringLiteral("loaded"), left.loaded, right.loaded);
    differences(QStringLiteral("stored"), left.stored, right.stored);
    differences(QStringLiteral("state"), left.states, right.states);
    const auto tableTexts = [](const QList<QVariantList> &rows) {
        QStringList texts;
        for (const QVariantList &row : rows)
            texts << QVariant(row).toStringList().join(QLatin1Char('|'));
        return texts;
    };
    for (int table = 0; table < std::max(left.tables.size(), right.tables.size()); ++table)
        differences(QStringLiteral("table %1").arg(table), tableTexts(left.tables.value(table)),
                    tableTexts(right.tables.value(table)));
    return false;
}

/** What the page sees now is what the full rebuild gives. */
inline bool matchesFullRoad(ChainManagerFixture &fixture, const ComponentIdItem &saved, const char *step)
{
    const PageSnapshot shortcut = snapshot(fixture);
    return sameSnapshots(shortcut, fullRebuild(fixture, saved), QString::fromUtf8(step),
                         QStringLiteral("after the save"), QStringLiteral("full rebuild"));
}

} // namespace AnswerRoad
