#include "AnswerRoadFixture.h"
#include "FakeDBusService.h"
#include "TestRegistry.h"

#include <QTest>

#include <random>

using namespace AnswerRoad;

namespace {

constexpr int Sequences = 150;
constexpr int StepsPerSequence = 10;
constexpr unsigned FirstSeed = 1000;

/**
 * The replay fixture's execution, where also D (14), whose answer the server marked correct and which the
 * list leaves out, is shown only while B (12) is "b".
 */
ReserveData randomContent()
{
    ReserveData reserve = replayContent();
    reserve.componentConditions << condition(13, 14, QStringLiteral("visible"), answerIs(12, QStringLiteral("\"b\"")));
    return reserve;
}

/** One random sequence of a page's steps over the fixture's execution, each as a page takes it. */
class RandomPage
{
public:
    RandomPage(ChainManagerFixture &fixture, unsigned seed)
        : m_fixture(fixture)
        , m_random(seed)
    {
    }

    /** Takes one step; the component it acted on, and what it did, or none when it found nothing to do. */
    boost::optional<ComponentIdItem> step(QString *what)
    {
        switch (pick(7)) {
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

    boost::optional<ComponentIdItem> deleteChain(QString *what)
    {
        const int count = m_fixture.progressInteractor.getProducedChains(managerKey()).size();
        if (count == 0 || !show(1, 101) || !m_fixture.manager())
            return boost::none;
        const int index = pick(count);
        *what = QStringLiteral("produced chain %1 deleted").arg(index);
        call(m_fixture.manager(), "onClickedDelete", {-1, index});
        return managerKey();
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

    ChainManagerFixture &m_fixture;
    std::mt19937 m_random;
};

} // namespace

/**
 * Random sequences of a page's steps (texts typed, values chosen, produced chains added, filled and
 * deleted, answers cleared) over the replay fixture's chains: after every step what the page sees is what
 * the full rebuild gives (the task graph built afresh from storage), and a second rebuild on top of it changes
 * nothing. A mismatch names its seed and the steps taken.
 */
class AnswerRoadRandomTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyStepOfARandomPageIsWhatTheFullRebuildGives()
    {
        QStringList mismatches;
        for (unsigned seed = FirstSeed; seed < FirstSeed + Sequences; ++seed) {
            ChainManagerFixture fixture(randomContent());
            // What a sequence writes need not outlive a power cut: thousands of syncs would make up its time.
            QVERIFY(DatabaseFixture::exec(QStringLiteral("PRAGMA synchronous = OFF")));
            RandomPage page(fixture, seed);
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
                if (!pageSettled || !rebuildSettled) {
                    mismatches << name + (pageSettled ? QString() : QStringLiteral(" the page is not the rebuild"))
                                      + (rebuildSettled ? QString() : QStringLiteral(" the rebuild is not settled"))
                                      + QStringLiteral(" after: ") + taken.join(QLatin1String(", "));
                    break;
                }
            }
            if (!fixture.messages.isEmpty())
                mismatches << QStringLiteral("seed %1: %2").arg(seed).arg(fixture.messages.join(QLatin1String("; ")));
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QLatin1Char('\n'))));
    }
};

TELVARION_TEST(AnswerRoadRandomTest)

#include "AnswerRoadRandomTest.moc"
