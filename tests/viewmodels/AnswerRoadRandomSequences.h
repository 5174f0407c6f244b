#pragma once

#include "../interactors/conference/ConferenceFixture.h"
#include "AnswerRoadFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "RandomSeedRows.h"
#include "RequireWritten.h"
#include "SystemModelParts.h"

#include "interactors/conference/DataChannelMessageParser.h"
#include "interactors/conference/VKSInteractor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <random>

/**
 * Random sequences of a page's steps and a conference peer's over the replay fixture's chains, with conditions
 * drawn for each sequence, each step compared with the full rebuild.
 */
namespace AnswerRoadRandom {

using namespace AnswerRoad;

constexpr int StepsPerSequence = 12;
constexpr int MinConditions = 3;
constexpr int MaxConditions = 10;

/**
 * The components conditions are drawn over, in the order a condition may point: a condition reads only a
 * component before the one it decides, so that no drawn set of conditions loops. The produced chain's
 * text 700 stands early, so that the chains 1 and 2 may follow it.
 */
inline const QList<int> &conditionOrder()
{
    static const QList<int> order{11, 12, 23, 700, 43, 42, 41, 40, 53, 52, 51, 50, 22, 21, 701, 14};
    return order;
}

inline QStringList valuesOf(int componentId)
{
    static const QList<int> choices{41, 42, 43, 51, 52, 53};
    if (choices.contains(componentId))
        return {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("null")};
    return {QStringLiteral("\"yes\""), QStringLiteral("\"red\""), QStringLiteral("\"b\""), QStringLiteral("null")};
}

inline bool isChoice(int componentId)
{
    return QList<int>{41, 42, 43, 51, 52, 53}.contains(componentId);
}

/**
 * The replay fixture's execution, where also D (14), whose answer the server marked correct and which the
 * list leaves out, is shown only while B (12) is "b", and question 202 holds a payment identifier (23), made
 * when it is first shown; with count conditions drawn on top (shown, required,
 * or a filter of a single choice to one of its values), across chains and the produced chain.
 */
inline ReserveData randomContent(std::mt19937 &random, int count, QStringList *drawn)
{
    const auto pick = [&random](int size) { return int(random() % unsigned(size)); };
    ReserveData reserve = replayContent();
    reserve.components << ExecutionFixture::component(23, ComponentType::Uin, 2, 202, 5);
    ComponentParamsData payment;
    payment.executionId = 5;
    payment.componentId = 23;
    payment.urn = QStringLiteral("5F5E100");
    reserve.componentParams << payment;
    reserve.componentConditions << condition(13, 14, QStringLiteral("visible"), answerIs(12, QStringLiteral("\"b\"")));
    const QList<int> &order = conditionOrder();
    for (int id = 100; id < 100 + count; ++id) {
        const QString kind = QStringList{QStringLiteral("visible"), QStringLiteral("required"),
                                         QStringLiteral("filter")}.at(pick(3));
        QList<int> targets;
        for (int index = 1; index < order.size(); ++index) {
            if (kind != QLatin1String("filter") || isChoice(order.at(index)))
                targets << index;
        }
        const int target = targets.at(pick(targets.size()));
        const int source = order.at(pick(target));
        const QStringList values = valuesOf(source);
        const QString value = values.at(pick(values.size()));
        const QString settings = kind == QLatin1String("filter")
                                     ? QStringLiteral(R"({"filter":{"entity_value_ids":[%1]}})").arg(pick(2) == 0 ? 1 : 3)
                                     : QString();
        reserve.componentConditions << condition(id, order.at(target), kind, answerIs(source, value), settings);
        *drawn << QStringLiteral("%1 %2 while %3 == %4%5")
                      .arg(order.at(target))
                      .arg(kind)
                      .arg(source)
                      .arg(value)
                      .arg(settings.isEmpty() ? QString() : QLatin1Char(' ') + settings);
    }
    return reserve;
}

/**
 * The chain manager's page over the drawn content in its task's conference, bound as the composition root
 * binds it: a peer's message reaches the page through the data channel's parser. The single choices of
 * chains 1 and 2 have the uuid "u<id>".
 */
struct ConferencePageFixture : ChainManagerFixture
{
    SystemModelParts parts{client.repository.get(), settings(), &paths, geoManager.get()};
    std::unique_ptr<VKSInteractor> session;

    explicit ConferencePageFixture(const ReserveData &reserve)
        : ChainManagerFixture(reserve)
    {
        for (int componentId : {41, 42, 43, 51, 52, 53}) {
            QSqlQuery query;
            query.prepare(QStringLiteral("UPDATE answeredcomponentdata SET uuid = :uuid WHERE executionId = 5 AND id = :id"));
            query.bindValue(QStringLiteral(":uuid"), QStringLiteral("u%1").arg(componentId));
            query.bindValue(QStringLiteral(":id"), componentId);
            QVERIFY(query.exec());
        }
        REQUIRE_WRITTEN(settings()->setAgent(ConferenceFixture::inspector()));
        VksSessionOptions options = ConferenceFixture::fastOptions();
        options.apiFactory = [] { return std::make_shared<LoopbackVksApi>(); };
        const VksTaskProgressHooks hooks = ConferenceFixture::progressHooks(progressInteractor);
        session = std::make_unique<VKSInteractor>(nullptr, settings(), geoManager.get(), storage(),
                                                  &parts.networkState, hooks, client.repository.get(), options);
        session->setComponentsHooks(components.conferenceHooks());
        // The task's conference: execution 5 is the one the peer may answer in.
        emit session->processStartVks(5);
    }

    void dispatch(const QJsonObject &message)
    {
        session->parser()->dispatch(QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString());
    }
};

/** One random sequence of a page's steps over the fixture's execution, each as a page takes it. */
class RandomPage
{
public:
    RandomPage(ConferencePageFixture &fixture, std::mt19937 &random)
        : m_fixture(fixture)
        , m_random(random)
    {
    }

    /** Takes one step; the component it acted on, and what it did, or none when it found nothing to do. */
    boost::optional<ComponentIdItem> step(QString *what)
    {
        switch (pick(10)) {
        case 0:
            return typeText(1, 101, {11, 12, 40}, {"yes", "narrow", "b", "red", "x"}, what);
        case 1:
            return choose(1, 102, {41, 42, 43}, what);
        case 2:
            return choose(2, 202, {51, 52, 53}, what);
        case 3:
            return addChain(what);
        case 4:
            return typeInProducedChain(what);
        case 5:
            return deleteChain(what);
        case 6:
            return peerAnswers(what);
        case 7:
            return peerState(what);
        case 8:
            return look(what);
        default:
            return clear(what);
        }
    }

private:
    int pick(int count) { return int(m_random() % unsigned(count)); }

    static const ComponentIdItem &managerKey()
    {
        static const ComponentIdItem key = ProgressFixture::key(30);
        return key;
    }

    bool show(int chainId, int questionId) { return showQuestion(m_fixture, chainId, questionId); }

    BaseComponentViewModel *shownOf(const QList<int> &componentIds)
    {
        QList<BaseComponentViewModel *> shown;
        for (int componentId : componentIds) {
            if (BaseComponentViewModel *viewModel = m_fixture.shown(componentId))
                shown << viewModel;
        }
        return shown.isEmpty() ? nullptr : shown.at(pick(shown.size()));
    }

    boost::optional<ComponentIdItem> typeText(int chainId, int questionId, const QList<int> &componentIds,
                                              const QStringList &texts, QString *what)
    {
        if (!show(chainId, questionId))
            return boost::none;
        BaseComponentViewModel *viewModel = shownOf(componentIds);
        if (!viewModel)
            return boost::none;
        const ComponentIdItem key = viewModel->componentItem().key;
        const QString text = texts.at(pick(texts.size()));
        *what = QStringLiteral("%1 typed \"%2\"").arg(key.componentId).arg(text);
        ComponentFixture::typeAndSave(viewModel, text);
        return key;
    }

    boost::optional<ComponentIdItem> choose(int chainId, int questionId, const QList<int> &componentIds,
                                            QString *what)
    {
        if (!show(chainId, questionId))
            return boost::none;
        BaseComponentViewModel *viewModel = shownOf(componentIds);
        if (!viewModel)
            return boost::none;
        const int offered = call(viewModel, "screenValuesSize").toInt();
        if (offered == 0)
            return boost::none;
        const int index = pick(offered);
        const ComponentIdItem key = viewModel->componentItem().key;
        *what = QStringLiteral("%1 chose \"%2\"")
                    .arg(key.componentId)
                    .arg(call(viewModel, "screenValuesName", {index}).toString());
        call(viewModel, "setAnswerLiveData", {index});
        call(viewModel, "onSaveButtonClicked");
        return key;
    }

    boost::optional<ComponentIdItem> addChain(QString *what)
    {
        if (!show(1, 101) || !m_fixture.manager())
            return boost::none;
        *what = QStringLiteral("a produced chain added");
        call(m_fixture.manager(), "onClickedAdd");
        return managerKey();
    }

    boost::optional<ComponentIdItem> typeInProducedChain(QString *what)
    {
        const QList<ProducedChainItem> chains = m_fixture.progressInteractor.getProducedChains(managerKey());
        if (chains.isEmpty() || !show(1, 101))
            return boost::none;
        const int position = chains.at(pick(chains.size())).answeredPosition;
        m_fixture.components.goToChain(5, 7, position, 7);
        BaseComponentViewModel *viewModel = m_fixture.shown(700);
        if (!viewModel)
            return boost::none;
        const QStringList texts{"red", "go", "blue"};
        const QString text = texts.at(pick(texts.size()));
        *what = QStringLiteral("700 of the produced chain at %1 typed \"%2\"").arg(position).arg(text);
        ComponentFixture::typeAndSave(viewModel, text);
        return viewModel->componentItem().key;
    }

    /** Deletes one of the chains the manager lists, by its place in the list as the page names it. */
    boost::optional<ComponentIdItem> deleteChain(QString *what)
    {
        const int count = m_fixture.progressInteractor.getProducedChains(managerKey()).size();
        if (count == 0 || !show(1, 101) || !m_fixture.manager())
            return boost::none;
        const QList<QPair<int, int>> places = listedChains(m_fixture);
        if (places.isEmpty())
            return boost::none;
        const int place = pick(places.size());
        *what = QStringLiteral("produced chain %1 of group %2 deleted").arg(places.at(place).second).arg(places.at(place).first);
        if (!deleteListedChain(m_fixture, place))
            return boost::none;
        if (m_fixture.progressInteractor.getProducedChains(managerKey()).size() != count - 1)
            what->append(QStringLiteral(", not stored"));
        return managerKey();
    }

    /** The inspector only opens a question. */
    boost::optional<ComponentIdItem> look(QString *what)
    {
        static const QList<QPair<int, int>> questions{{1, 101}, {1, 102}, {2, 201}, {2, 202}};
        const QPair<int, int> question = questions.at(pick(questions.size()));
        if (!show(question.first, question.second))
            return boost::none;
        *what = QStringLiteral("question %1 opened").arg(question.second);
        return ProgressFixture::key(11);
    }

    boost::optional<ComponentIdItem> clear(QString *what)
    {
        static const QList<QPair<int, int>> questions{{1, 101}, {1, 102}, {2, 202}};
        const QPair<int, int> question = questions.at(pick(questions.size()));
        if (!show(question.first, question.second))
            return boost::none;
        BaseComponentViewModel *viewModel = shownOf({11, 12, 40, 41, 42, 43, 22, 50, 51, 52, 53});
        if (!viewModel)
            return boost::none;
        const ComponentIdItem key = viewModel->componentItem().key;
        *what = QStringLiteral("%1 cleared").arg(key.componentId);
        // As the list's clearing of the answers does it, for a text as for a choice.
        if (!viewModel->clearComponentItem())
            what->append(QStringLiteral(", not stored"));
        return key;
    }

    /** The single choices of chains 1 and 2, with their chain and question. */
    struct Choice
    {
        int componentId;
        int chainId;
        int questionId;
    };

    Choice anyChoice()
    {
        static const QList<Choice> choices{{41, 1, 102}, {42, 1, 102}, {43, 1, 102},
                                           {51, 2, 202}, {52, 2, 202}, {53, 2, 202}};
        return choices.at(pick(choices.size()));
    }

    /** Later than any edit made here, and later with every message, as a peer's clock runs. */
    qint64 peerTime() { return 4000000000LL + ++m_peerMessages; }

    /** The peer chooses 1 or 3 in a single choice, as its answer names the row by uuid. */
    boost::optional<ComponentIdItem> peerAnswers(QString *what)
    {
        const Choice choice = anyChoice();
        const int value = pick(2) == 0 ? 1 : 3;
        *what = QStringLiteral("the peer answered %1 in %2").arg(value).arg(choice.componentId);
        m_fixture.dispatch(QJsonObject{{"type", "execution-set-answer"},
                                       {"action", QJsonObject{{"title", "Выбор"},
                                                              {"answer", value},
                                                              {"uuid", QStringLiteral("u%1").arg(choice.componentId)},
                                                              {"end_time", double(peerTime())}}},
                                       {"participant", QJsonObject()},
                                       {"t", double(m_peerMessages)}});
        return ProgressFixture::key(choice.componentId, choice.chainId, choice.questionId);
    }

    /**
     * The peer's state holds one to three single choices of chains 1 and 2 (1, 3 or cleared), each named by its
     * uuid or, in the engine's own form, by its place.
     */
    boost::optional<ComponentIdItem> peerState(QString *what)
    {
        const qint64 endTime = peerTime();
        QMap<QPair<int, int>, QJsonArray> entries;
        QStringList said;
        Choice last{};
        for (int count = 1 + pick(3); count > 0; --count) {
            last = anyChoice();
            const int drawn = pick(3);
            const QJsonValue value = drawn == 2 ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonArray{drawn == 0 ? 1 : 3});
            QJsonObject entry{{"id", last.componentId}, {"type", "list"}, {"answer", value}, {"end_time", double(endTime)}};
            if (pick(2) == 0)
                entry.insert(QStringLiteral("uuid"), QStringLiteral("u%1").arg(last.componentId));
            entries[qMakePair(last.chainId, last.questionId)].append(entry);
            said << QStringLiteral("%1=%2").arg(last.componentId).arg(drawn == 2 ? QStringLiteral("null")
                                                                              : QString::number(drawn == 0 ? 1 : 3));
        }
        QMap<int, QJsonArray> questions;
        for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
            questions[entry.key().first].append(
                QJsonObject{{"id", entry.key().second}, {"question_components", entry.value()}});
        QJsonArray chains;
        for (auto chain = questions.cbegin(); chain != questions.cend(); ++chain)
            chains.append(QJsonObject{{"id", chain.key()}, {"position", 0}, {"execution_id", 5},
                                      {"questions", chain.value()}});
        const QJsonObject holder{
            {"id", 1},
            {"position", 0},
            {"execution_id", 5},
            {"questions", QJsonArray{QJsonObject{
                              {"id", 101},
                              {"question_components", QJsonArray{QJsonObject{{"id", 30},
                                                                             {"type", "chain_manager"},
                                                                             {"answer", QJsonObject{{"question_chains", chains}}}}}}}}}};
        *what = QStringLiteral("the peer's state %1").arg(said.join(QLatin1Char(',')));
        m_fixture.dispatch(QJsonObject{{"type", "change-execution-state"},
                                       {"state", QJsonObject{{"id", 5}, {"uuid", "s-5"},
                                                             {"selected_chains", QJsonArray{holder}}}}});
        return ProgressFixture::key(last.componentId, last.chainId, last.questionId);
    }

    ConferencePageFixture &m_fixture;
    std::mt19937 &m_random;
    qint64 m_peerMessages = 0;
};

/** A value as the page holds it, or as a body carries it, in one form: "null" for none. */
inline QString valueText(const AnsweredComponentData &row)
{
    if (isChoice(row.id))
        return row.listAnswer.isEmpty() ? QStringLiteral("null") : row.listAnswer.first().toString();
    const QString text = row.stringAnswer.trimmed();
    return text.isEmpty() ? QStringLiteral("null") : text;
}

inline QString valueText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(value.toDouble());
    return value.isString() ? value.toString() : QStringLiteral("null");
}

/**
 * What the page shows of the components conditions are drawn over, as "chain/component=value": those of the
 * questions its chains list, and of the produced chains the manager lists, where their rows are shown; sorted.
 */
inline QStringList shownValues(ConferencePageFixture &fixture)
{
    const QList<AnsweredComponentData> rows = fixture.storage()->getExecutionAnswers(5).components;
    QStringList shown;
    const auto add = [&](int chainId, int answeredPosition, int questionId) {
        for (const AnsweredComponentData &row : rows) {
            if (row.chainId == chainId && row.answeredPosition == answeredPosition && row.questionId == questionId
                && row.isVisible && conditionOrder().contains(row.id))
                shown << QStringLiteral("%1/%2=%3").arg(chainId).arg(row.id).arg(valueText(row));
        }
    };
    for (const ChainProgressItem &chain : fixture.context.chains()) {
        for (const QuestionProgressItem &question : chain.questions) {
            add(chain.id, chain.answeredPosition, question.questionId);
            for (const AnsweredComponentData &row : rows) {
                if (row.id != 30 || row.chainId != chain.id || row.questionId != question.questionId || !row.isVisible)
                    continue;
                for (const QVariant &position : row.listAnswer)
                    add(7, position.toInt(), 70);
            }
        }
    }
    shown.sort();
    return shown;
}

/** What a body sends of the same components, in the same form, the produced chains' nested in their manager's answer. */
inline void addSentValues(const QJsonObject &body, QStringList &sent)
{
    for (const QJsonValue &chain : body.value(QStringLiteral("question_chains")).toArray()) {
        const int chainId = chain.toObject().value(QStringLiteral("id")).toInt();
        for (const QJsonValue &question : chain.toObject().value(QStringLiteral("questions")).toArray()) {
            for (const QJsonValue &value : question.toObject().value(QStringLiteral("question_components")).toArray()) {
                const QJsonObject component = value.toObject();
                const int componentId = component.value(QStringLiteral("id")).toInt();
                if (conditionOrder().contains(componentId))
                    sent << QStringLiteral("%1/%2=%3").arg(chainId).arg(componentId)
                                .arg(valueText(component.value(QStringLiteral("answer"))));
                else if (componentId == 30)
                    addSentValues(component.value(QStringLiteral("answer")).toObject(), sent);
            }
        }
    }
}

/** The body the screen's Send road takes to the local server now; an empty object when none arrived. */
inline QJsonObject sentBody(ConferencePageFixture &fixture)
{
    const QString path = QStringLiteral("/api/v1/executions/5/answers");
    TestHttpServer::Reply accepted;
    accepted.body = "{\"success\":true}";
    fixture.server().setReply(QStringLiteral("POST"), path, accepted);
    const auto bodies = [&fixture, &path] {
        QList<QByteArray> found;
        for (const TestHttpServer::Request &request : fixture.server().requests()) {
            if (request.path == path)
                found << request.body;
        }
        return found;
    };
    const int before = bodies().size();
    bool ended = false;
    fixture.progressInteractor.sendAnswers(
        5, [&ended](bool) { ended = true; }, [&ended](const QString &) { ended = true; });
    if (!QTest::qWaitFor([&ended] { return ended; }, EventWait::limitMs) || bodies().size() <= before)
        return QJsonObject();
    return QJsonDocument::fromJson(bodies().at(before)).object();
}

/**
 * Runs the sequences of the seeds [from, to): after every step what the page sees is what the full rebuild
 * gives (the task graph built afresh from storage), a second rebuild on top of it changes nothing, and the
 * body the Send takes to the server holds what the page shows, no more. One line per sequence that went
 * wrong, naming its seed, the steps taken and the conditions.
 */
inline QStringList mismatchesOfSeeds(unsigned from, unsigned to)
{
    QStringList mismatches;
    for (unsigned seed = from; seed < to; ++seed) {
        std::mt19937 random(seed);
        QStringList conditions;
        const ReserveData content = randomContent(
            random, MinConditions + int(random() % unsigned(MaxConditions - MinConditions + 1)), &conditions);
        ConferencePageFixture fixture(content);
        // What a sequence writes need not outlive a power cut: thousands of syncs would make up its time.
        if (!DatabaseFixture::exec(QStringLiteral("PRAGMA synchronous = OFF")))
            return {QStringLiteral("seed %1: the database was not opened").arg(seed)};
        RandomPage page(fixture, random);
        QStringList taken;
        for (int step = 0; step < StepsPerSequence; ++step) {
            QString what;
            const boost::optional<ComponentIdItem> acted = page.step(&what);
            if (!acted)
                continue;
            taken << what;
            const QString name = QStringLiteral("seed %1 step %2 (%3):").arg(seed).arg(step).arg(what);
            const PageSnapshot shown = snapshot(fixture);
            const PageSnapshot full = fullRebuild(fixture, *acted);
            const PageSnapshot again = fullRebuild(fixture, *acted, false);
            const bool pageSettled =
                sameSnapshots(shown, full, name, QStringLiteral("the page"), QStringLiteral("full rebuild"));
            const bool rebuildSettled = sameSnapshots(full, again, name, QStringLiteral("full rebuild"),
                                                      QStringLiteral("second rebuild"));
            const QStringList page = shownValues(fixture);
            QStringList sent;
            addSentValues(sentBody(fixture), sent);
            sent.sort();
            const bool bodyIsPage = page == sent;
            if (!bodyIsPage)
                qWarning().noquote() << name << "\n  the page shows:" << page.join(QLatin1String(", "))
                                     << "\n  the body sends:" << sent.join(QLatin1String(", "));
            if (!pageSettled || !rebuildSettled || !bodyIsPage) {
                mismatches << name + (pageSettled ? QString() : QStringLiteral(" the page is not the rebuild"))
                                  + (rebuildSettled ? QString() : QStringLiteral(" the rebuild is not settled"))
                                  + (bodyIsPage ? QString() : QStringLiteral(" the body sent is not the page"))
                                  + QStringLiteral(" after: ") + taken.join(QLatin1String(", "))
                                  + QStringLiteral("; conditions: ") + conditions.join(QLatin1String("; "));
                break;
            }
        }
        if (!fixture.messages.isEmpty())
            mismatches << QStringLiteral("seed %1: %2").arg(seed).arg(fixture.messages.join(QLatin1String("; ")));
    }
    return mismatches;
}

using RandomSeeds::addSeedRows;

/**
 * The random sequences of a run of seeds. The seeds are shared among several classes, each a test of its own, so
 * that they run side by side and each keeps well within the runner's time on a machine whose every core is busy.
 */
class SeedsTestCase : public QObject
{
    Q_OBJECT

public:
    /** The sequences from the first seed on, and after them sequences once wrong, each alone. */
    SeedsTestCase(unsigned first, int sequences, const QList<unsigned> &onceWrong = {})
        : m_first(first)
        , m_sequences(sequences)
        , m_onceWrong(onceWrong)
    {
    }

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyStepOfARandomPageIsWhatTheFullRebuildGives_data()
    {
        addSeedRows(m_first, m_sequences, 15);
        if (qEnvironmentVariableIsSet("TELVARION_RANDOM_SEED"))
            return;
        for (unsigned seed : m_onceWrong)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << seed + 1;
    }

    void everyStepOfARandomPageIsWhatTheFullRebuildGives()
    {
        QFETCH(unsigned, from);
        QFETCH(unsigned, to);
        const QStringList mismatches = mismatchesOfSeeds(from, to);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }

private:
    unsigned m_first = 0;
    int m_sequences = 0;
    QList<unsigned> m_onceWrong;
};

} // namespace AnswerRoadRandom
