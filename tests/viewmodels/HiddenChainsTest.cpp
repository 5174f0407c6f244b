#include "FakeDBusService.h"
#include "SendPageFixture.h"
#include "TestRegistry.h"

#include "interactors/conference/VKSInteractor.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using SendPage::Target;

/** An inspector is signed in: only an inspector's progress goes to a conference. */
bool signInInspector(SendPage::Fixture &fixture)
{
    AgentData inspector;
    inspector.id = 7;
    inspector.accountType = QStringLiteral("inspector");
    return fixture.settings()->setAgent(inspector);
}

/**
 * A conference beside the page, which the page tells of its progress as it does during a call: the required
 * components it counts and those answered.
 */
struct ConferenceCounts
{
    bool inspector;
    VKSInteractor session;
    TaskProgressInteractor bridge;
    TaskProgressViewModel page;
    QSignalSpy required{&session, &VKSInteractor::setChainSize};
    QSignalSpy answered{&session, &VKSInteractor::setCheckedChainSize};

    explicit ConferenceCounts(SendPage::Fixture &fixture)
        : inspector(signInInspector(fixture))
        , session(nullptr, fixture.settings(), fixture.geoManager.get(), fixture.storage(), &fixture.parts.networkState,
                  VksTaskProgressHooks(), fixture.client.repository.get())
        , bridge(&fixture.stateManager, fixture.storage(), fixture.settings(), &fixture.paths, nullptr,
                 fixture.client.repository.get(), &fixture.progress, fixture.attachments.get(), fixture.tasks.get(),
                 &fixture.context, &fixture.trackManager, &session)
        , page(&fixture.parts.networkState, &bridge, &fixture.stateManager, &fixture.contextInteractor,
               fixture.parts.systemModel.get(), &fixture.parts.info, &fixture.router)
    {
    }

    /** "required/answered" as the conference shows them once the page tells it of its state. */
    QString counts()
    {
        const int before = required.count();
        MetaCall::invoke(&page, "changedExecutionState");
        if (!inspector || required.count() != before + 1 || answered.isEmpty())
            return QStringLiteral("not told");
        return QStringLiteral("%1/%2").arg(required.last().first().toInt()).arg(answered.last().first().toInt());
    }
};

/** Where the component a condition on A (11) shows stands. */
enum class Placement { SameQuestion, SameChain, OtherChain, OnlyQuestionOfOtherChain, ProducedChain };

Target targetOf(Placement placement)
{
    switch (placement) {
    case Placement::SameQuestion: return {12, 1, 101, false};
    case Placement::SameChain: return {40, 1, 102, false};
    case Placement::OtherChain: return {22, 2, 202, false};
    case Placement::OnlyQuestionOfOtherChain: return {21, 2, 201, false};
    case Placement::ProducedChain: return {701, 7, 70, true};
    }
    return {};
}

/**
 * The chain manager's execution where the target is shown only while A is "yes": B (12) beside A already is;
 * a question 102 of chain 1, a question 202 of chain 2 beside 201, F (21) the only component of chain 2's only
 * question, or the produced chain's 701 get the condition here. Each target is required.
 */
ReserveData contentOf(Placement placement)
{
    using namespace ExecutionFixture;
    ReserveData reserve = ChainManagerFixture::managerContent();
    const Target target = targetOf(placement);
    if (placement == Placement::SameChain) {
        reserve.questions << question(102, 1);
        reserve.components << component(40, ComponentType::InputString, 1, 102, 0);
    } else if (placement == Placement::OtherChain) {
        reserve.questions << question(202, 2);
        reserve.components << component(22, ComponentType::InputString, 2, 202, 0);
    }
    for (ComponentData &component : reserve.components) {
        if (component.id == target.componentId)
            component.isRequired = true;
    }
    if (placement != Placement::SameQuestion)
        reserve.componentConditions << AnswerRoad::condition(50, target.componentId, QStringLiteral("visible"),
                                                             AnswerRoad::answerIs(11, QStringLiteral("\"yes\"")));
    return reserve;
}

} // namespace

/**
 * A component that conditions show is decided by them every time, wherever it stands: beside the condition's
 * source, in a question of the same chain, in another chain, as the only question of another chain (the chain
 * hidden whole), or in a produced chain. The page, the task graph, the conference's counts, the screen's Send
 * and the queue read the same decision, at the opening, after a save and after a reopening from storage; a
 * question hidden whole is no more in the body than on the page.
 */
class HiddenChainsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aComponentShownByAnotherChainsAnswerIsListedCountedAndSent_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<QString>("moment");
        const QList<QPair<Placement, QString>> placements{
            {Placement::SameQuestion, QStringLiteral("same question")},
            {Placement::SameChain, QStringLiteral("same chain")},
            {Placement::OtherChain, QStringLiteral("another chain")},
            {Placement::OnlyQuestionOfOtherChain, QStringLiteral("only question of another chain")},
            {Placement::ProducedChain, QStringLiteral("produced chain")}};
        for (const auto &placement : placements) {
            for (const QString &moment : {QStringLiteral("hidden at the opening"), QStringLiteral("shown again after a save"),
                                          QStringLiteral("after a reopening from storage")}) {
                QTest::newRow(qPrintable(placement.second + QStringLiteral(", ") + moment))
                    << int(placement.first) << moment;
            }
        }
    }

    void aComponentShownByAnotherChainsAnswerIsListedCountedAndSent()
    {
        QFETCH(int, placement);
        QFETCH(QString, moment);
        const Target target = targetOf(Placement(placement));
        SendPage::Fixture fixture(contentOf(Placement(placement)));
        if (target.produced) {
            QVERIFY(AnswerRoad::showQuestion(fixture, 1, 101));
            fixture.producedPosition = fixture.addChains(1).value(0, -1);
            QVERIFY(fixture.producedPosition >= 0);
        }

        ConferenceCounts conference(fixture);
        // The page's list and the body sent carry the same questions.
        const auto sameQuestions = [&fixture](const QJsonObject &body) {
            const QStringList sent = SendPage::questionsIn(body);
            const QStringList listed = fixture.listedQuestions();
            if (sent == listed)
                return true;
            qWarning().noquote() << "sent:" << sent.join(QLatin1Char(' ')) << "listed:" << listed.join(QLatin1Char(' '));
            return false;
        };

        // A is empty: the target is hidden everywhere. A (11) alone is counted, and it is not answered.
        QVERIFY(!fixture.lists(target));
        QVERIFY(fixture.progressOf(target) != AnsweredState::Done);
        QCOMPARE(conference.counts(), QStringLiteral("1/0"));

        if (moment != QLatin1String("hidden at the opening")) {
            QVERIFY(fixture.answerA(QStringLiteral("yes")));
            QVERIFY(fixture.typeTarget(target, QStringLiteral("F")));
            QVERIFY(fixture.answerA(QStringLiteral("no")));
            // Hidden, the answer is kept and not sent.
            QVERIFY(!fixture.lists(target));
            QCOMPARE(conference.counts(), QStringLiteral("1/1"));
            const QJsonObject screen = fixture.screenBody();
            QVERIFY(!SendPage::answerIn(screen, 11).isUndefined());
            QVERIFY(SendPage::answerIn(screen, target.componentId).isUndefined());
            QVERIFY(sameQuestions(screen));
            const QJsonObject queue = fixture.queueBody();
            QVERIFY(SendPage::answerIn(queue, target.componentId).isUndefined());
            QVERIFY(sameQuestions(queue));
        }
        if (moment == QLatin1String("after a reopening from storage")) {
            // A "yes" stored beside the hidden answer, as a release that never checked hidden chains left it.
            QVERIFY(fixture.storage()->saveAnswer(ProgressFixture::key(11),
                                                  QSharedPointer<Answer>(new StringAnswer("yes", ValidationItem()))));
            fixture.reopen();
        } else {
            QVERIFY(fixture.answerA(QStringLiteral("yes")));
        }
        if (moment == QLatin1String("hidden at the opening")) {
            QVERIFY2(fixture.lists(target), "the page lists the target once A is \"yes\"");
            QVERIFY(fixture.typeTarget(target, QStringLiteral("F")));
        }

        // The graph and the bodies first: showing a produced chain checks its conditions on the way.
        QCOMPARE(fixture.progressOf(target), AnsweredState::Done);
        QCOMPARE(conference.counts(), QStringLiteral("2/2"));
        const QJsonObject queue = fixture.queueBody();
        QCOMPARE(SendPage::answerIn(queue, target.componentId), QJsonValue(QStringLiteral("F")));
        QVERIFY(sameQuestions(queue));
        const QJsonObject screen = fixture.screenBody();
        QCOMPARE(SendPage::answerIn(screen, target.componentId), QJsonValue(QStringLiteral("F")));
        QVERIFY(sameQuestions(screen));
        QVERIFY2(fixture.lists(target), "the page lists the target with its answer");
        QCOMPARE(fixture.shown(target.componentId)->componentItem().answer->stringAnswer(), QStringLiteral("F"));
        QVERIFY2(fixture.messages.isEmpty(), qPrintable(fixture.messages.join(QLatin1Char('\n'))));
    }
};

TELVARION_TEST(HiddenChainsTest)

#include "HiddenChainsTest.moc"
