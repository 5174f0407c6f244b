#include "NewerCopyScene.h"
#include "../viewmodels/RandomSeedRows.h"
#include "TestRegistry.h"

#include "common/pages/InfoConnectionsModel.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "viewmodels/components/BaseComponentViewModel.h"

#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QTest>

#include <random>

namespace {

/** Execution 8505: chain 40 with question 7 (text 100) and question 8 (text 101). */
const char content[] = R"({
  "execution": {"id": 8505, "stage_id": 1, "firstChainId": 40},
  "stages": [{"id": 1, "name": "stage"}],
  "question_chains": [{"id": 40, "name": "chain", "stage_id": 1, "position": 1, "sort_type": "default",
    "executionId": 8505, "questions": [
      {"id": 7, "title": "first", "position": 1, "question_components": [
        {"id": 100, "type": "text", "position": 1, "header": "one", "executionId": 8505, "questionId": 7,
         "chainId": 40, "stageId": 1}]},
      {"id": 8, "title": "second", "position": 2, "question_components": [
        {"id": 101, "type": "text", "position": 1, "header": "two", "executionId": 8505, "questionId": 8,
         "chainId": 40, "stageId": 1}]}]}]
})";

const QString sentWords = QStringLiteral("Данные успешно отправлены");

enum class Step
{
    Type,
    OtherPhoneSends,
    Send,
    /** A Send over the newer copy whose load is cut by a 401 of the lists' request; the inspector signs in again. */
    SendCutByRefusal,
    SignOutAndIn,
};

QString stepName(Step step)
{
    switch (step) {
    case Step::Type:
        return QStringLiteral("typed");
    case Step::OtherPhoneSends:
        return QStringLiteral("the other phone sent, lists refreshed");
    case Step::Send:
        return QStringLiteral("Send");
    case Step::SendCutByRefusal:
        return QStringLiteral("Send cut by a 401, signed in again");
    case Step::SignOutAndIn:
        return QStringLiteral("signed out and in");
    }
    return QString();
}

constexpr int StepsPerDay = 10;

/**
 * One seeded day of an inspector on execution 8505 while another phone of the account sends it too: the answers'
 * requests meet a 401 or a 503 now and then, drawn from the seed.
 */
class Day
{
public:
    explicit Day(unsigned seed)
        : m_seed(seed)
        , m_random(seed)
    {
    }

    QStringList run()
    {
        m_s.open();
        if (!m_s.type(0, 100, QStringLiteral("A1"), true) || !m_s.type(1, 101, QStringLiteral("A2"), true)
            || !m_s.sendAndTake())
            m_problems << QStringLiteral("the first send did not hold");
        m_taken = m_s.answerPosts();
        for (int n = 0; n < StepsPerDay && m_problems.isEmpty(); ++n) {
            const Step step = drawStep();
            m_steps << stepName(step);
            take(step, n);
        }
        if (m_problems.isEmpty())
            endOfDay();
        if (m_problems.isEmpty())
            return {};
        return {QStringLiteral("seed %1: %2\n  steps: %3\n  told: %4")
                    .arg(m_seed)
                    .arg(m_problems.join(QLatin1String("; ")), m_steps.join(QLatin1String(", ")),
                         m_s.told.join(QLatin1String(" | ")))};
    }

private:
    int pick(int count) { return int(m_random() % unsigned(count)); }

    Step drawStep()
    {
        static const QList<QPair<Step, int>> weights{{Step::Type, 35}, {Step::OtherPhoneSends, 15}, {Step::Send, 25},
                                                     {Step::SendCutByRefusal, 15}, {Step::SignOutAndIn, 10}};
        int drawn = pick(100);
        for (const auto &weight : weights) {
            if (drawn < weight.second)
                return weight.first;
            drawn -= weight.second;
        }
        return Step::Type;
    }

    bool signedIn() const { return m_s.fixture.root->settingsStore()->hasAuthHeaders(); }

    void signInAgain()
    {
        m_s.signIn(1, "T1");
        m_s.reopen();
    }

    void take(Step step, int n)
    {
        if (!signedIn())
            signInAgain();
        switch (step) {
        case Step::Type: {
            const int question = pick(2);
            const int component = 100 + question;
            const QString text = QStringLiteral("day %1 text %2").arg(m_seed).arg(n);
            const bool save = pick(2) == 0;
            if (!m_s.type(question, component, text, save)) {
                m_problems << QStringLiteral("text %1 is not shown").arg(component);
                return;
            }
            m_steps.last() += QStringLiteral(" %1%2").arg(component).arg(save ? "" : " (not saved)");
            m_last[component] = text;
            m_changed.insert(component);
            break;
        }
        case Step::OtherPhoneSends:
            m_s.held.take(m_s.held.sendOf({{100, QStringLiteral("B%1 one").arg(n)}, {101, QStringLiteral("B%1 two").arg(n)}}));
            m_s.refreshLists();
            m_changed.clear();
            break;
        case Step::Send:
            send(n);
            break;
        case Step::SendCutByRefusal:
            sendCut();
            break;
        case Step::SignOutAndIn:
            m_s.models->currentUserModel()->logout();
            if (!QTest::qWaitFor([this] { return !signedIn(); }, EventWait::limitMs))
                m_problems << QStringLiteral("the sign-out did not end the sign-in");
            signInAgain();
            break;
        }
    }

    /** The page's Send, its answers met by a 200, a 401 or a 503 drawn from the seed; the server takes a 200's. */
    void send(int n)
    {
        const int drawn = pick(10);
        TestHttpServer::Reply reply;
        reply.body = R"({"success":true})";
        if (drawn == 0) {
            reply = refusedToken();
            m_steps.last() += QStringLiteral(" (401)");
        } else if (drawn == 1) {
            reply.status = 503;
            reply.body = "{}";
            m_steps.last() += QStringLiteral(" (503)");
        }
        m_s.fixture.server.setNextReply(QStringLiteral("POST"), m_s.held.answersPath(), reply);
        const int before = m_s.told.size();
        m_s.screen->sendAnswers();
        if (!QTest::qWaitFor([&] { return m_s.told.size() > before; }, EventWait::limitMs)) {
            m_problems << QStringLiteral("Send %1 told nothing").arg(n);
            return;
        }
        settle();
        checkTold(before);
    }

    void sendCut()
    {
        const bool newer =
            NewerServerCopies::standingOf(m_s.executionId).kind == NewerServerCopies::Standing::Kind::Reloadable;
        if (!newer) {
            m_steps.last() += QStringLiteral(" (no newer copy: a plain Send)");
            send(-1);
            return;
        }
        TestHttpServer::Reply copy;
        copy.body = m_s.held.reply();
        copy.held = true;
        m_s.fixture.server.setNextReply(QStringLiteral("GET"), m_s.held.contentPath(), copy);
        const int gets = m_s.contentGets();
        const int before = m_s.told.size();
        m_s.screen->sendAnswers();
        if (!QTest::qWaitFor([&] { return m_s.contentGets() > gets; }, EventWait::limitMs)) {
            m_problems << QStringLiteral("the Send did not load the newer copy");
            return;
        }
        m_s.fixture.server.setNextReply(QStringLiteral("POST"), executionsListPath(), refusedToken());
        m_s.models->taskListModel()->refreshTasks();
        if (!QTest::qWaitFor([this] { return !signedIn(); }, EventWait::limitMs)) {
            m_problems << QStringLiteral("the 401 did not end the sign-in");
            return;
        }
        m_s.signIn(1, "T1");
        m_s.fixture.server.releaseHeld();
        settle();
        m_s.reopen();
        checkTold(before);
    }

    /** Waits until the answers posts stop coming, and lets the server take the last one when it was accepted. */
    void settle()
    {
        int posts = m_s.answerPosts();
        for (int round = 0; round < 3; ++round) {
            QTest::qWait(100);
            if (m_s.answerPosts() != posts) {
                posts = m_s.answerPosts();
                round = -1;
            }
        }
        if (posts > m_taken) {
            m_taken = posts;
            if (m_s.told.filter(sentWords).size() > m_sentTold)
                m_s.held.takeLastSend();
        }
    }

    /** What the page called sent since `before`, the server took: the last post carries the inspector's values. */
    void checkTold(int before)
    {
        const int sent = m_s.told.filter(sentWords).size();
        if (sent <= m_sentTold)
            return;
        m_sentTold = sent;
        const QJsonObject last = m_s.lastSent();
        for (int component : qAsConst(m_changed)) {
            if (ServerHeldExecution::answerIn(last, component) != QJsonValue(m_last.value(component)))
                m_problems << QStringLiteral("told sent, while the server holds %1 for %2, not the inspector's \"%3\"")
                                  .arg(ServerHeldExecution::answerIn(last, component).toString())
                                  .arg(component)
                                  .arg(m_last.value(component));
        }
        Q_UNUSED(before)
    }

    void endOfDay()
    {
        m_steps << QStringLiteral("end of the day");
        m_s.fixture.server.clearNextReplies();
        m_s.fixture.server.setReply(QStringLiteral("POST"), m_s.held.answersPath(), 200, R"({"success":true})");
        if (!signedIn())
            signInAgain();
        if (UnsentExecutions::waitingOf(m_s.executionId).waiting != UnsentExecutions::Waiting::Nothing
            || !m_changed.isEmpty()) {
            send(99);
        }
        if (!m_problems.isEmpty())
            return;
        if (UnsentExecutions::waitingOf(m_s.executionId).waiting != UnsentExecutions::Waiting::Nothing)
            m_problems << QStringLiteral("the answers still wait after the last Send");
        const QJsonObject last = m_s.lastSent();
        for (int component : qAsConst(m_changed)) {
            if (ServerHeldExecution::answerIn(last, component) != QJsonValue(m_last.value(component)))
                m_problems << QStringLiteral("the server holds %1 for %2, not the inspector's last \"%3\"")
                                  .arg(ServerHeldExecution::answerIn(last, component).toString())
                                  .arg(component)
                                  .arg(m_last.value(component));
        }
    }

    unsigned m_seed;
    std::mt19937 m_random;
    struct Scene : NewerCopyScene
    {
        Scene()
            : NewerCopyScene(content)
        {
        }
    } m_s;
    QMap<int, QString> m_last;
    /** The fields the inspector wrote since the other phone's last send. */
    QSet<int> m_changed;
    int m_taken = 0;
    int m_sentTold = 0;
    QStringList m_steps;
    QStringList m_problems;
};

} // namespace

/**
 * Seeded days of an inspector while another phone of the account sends the same task and the lists learn it: what
 * the inspector wrote after the other phone's send is what the server holds after the inspector's Send, and nothing
 * is called sent over the inspector's values. TELVARION_RANDOM_SEED (and TELVARION_RANDOM_SEQUENCES) runs chosen ones.
 */
class NewerCopyRandomDayTest : public QObject
{
    Q_OBJECT

private slots:
    void theInspectorsLastValuesReachTheServer_data() { RandomSeeds::addSeedRows(700, 12, 3); }

    void theInspectorsLastValuesReachTheServer()
    {
        QFETCH(unsigned, from);
        QFETCH(unsigned, to);
        QStringList failures;
        for (unsigned seed = from; seed < to; ++seed)
            failures << Day(seed).run();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

TELVARION_TEST(NewerCopyRandomDayTest)

#include "NewerCopyRandomDayTest.moc"
