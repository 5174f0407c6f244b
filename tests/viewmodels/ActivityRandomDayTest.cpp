#include "ActivityDayRoads.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "RandomSeedRows.h"
#include "TestRegistry.h"

#include <QMap>
#include <QSet>

#include <random>

using namespace ActivityDayRoads;

namespace {

/** What the loopback server does with one request to the event's steps or the answers: drawn by its number. */
enum class Fault
{
    Answered,
    ServerFault,
    /** A 502 whose link drops before its body. */
    LinkDropped,
    /** A 200 that does not say the answers were taken (answers only). */
    NotConfirmed,
};

QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::Answered:
        return QStringLiteral("answered");
    case Fault::ServerFault:
        return QStringLiteral("503");
    case Fault::LinkDropped:
        return QStringLiteral("link dropped");
    case Fault::NotConfirmed:
        return QStringLiteral("not confirmed");
    }
    return QString();
}

TestHttpServer::Reply faultReply(Fault fault)
{
    TestHttpServer::Reply reply;
    reply.body = R"({"success":true,"appeal_id":"A1"})";
    switch (fault) {
    case Fault::Answered:
        break;
    case Fault::ServerFault:
        reply.status = 503;
        reply.body = "{}";
        break;
    case Fault::LinkDropped:
        reply.status = 502;
        reply.body = QByteArray(64, ' ');
        reply.dropAfter = 0;
        break;
    case Fault::NotConfirmed:
        reply.body = R"({"success":false})";
        break;
    }
    return reply;
}

/** The inspector's and the server's moves of a day, drawn from the seed. */
enum class Move
{
    /** The server lists the event under an execution id drawn (none, "x1", "x2"), and the page loads it. */
    ListEvent,
    OpenEvent,
    /** The server lists a new step in place of one it listed. */
    Reissue,
    /** A step the page lists opened from its entry and answered. */
    Answer,
    /** The screen's Send for the step answered last. */
    Send,
    Offline,
    Online,
    CompleteEvent,
    CompleteActivity,
    /** The event saved for work offline (online only). */
    SaveEvent,
    /** The same inspector signs in again: the pages forget, and the card's events are loaded anew (online only). */
    SignInAgain,
};

QString moveName(Move move)
{
    switch (move) {
    case Move::ListEvent:
        return QStringLiteral("event listed");
    case Move::OpenEvent:
        return QStringLiteral("event opened");
    case Move::Reissue:
        return QStringLiteral("step reissued");
    case Move::Answer:
        return QStringLiteral("answered");
    case Move::Send:
        return QStringLiteral("Send");
    case Move::Offline:
        return QStringLiteral("offline");
    case Move::Online:
        return QStringLiteral("online");
    case Move::CompleteEvent:
        return QStringLiteral("event completed");
    case Move::CompleteActivity:
        return QStringLiteral("activity completed");
    case Move::SaveEvent:
        return QStringLiteral("event saved");
    case Move::SignInAgain:
        return QStringLiteral("signed in again");
    }
    return QString();
}

constexpr int MovesPerDay = 16;
constexpr int ScheduledRequests = 40;

/**
 * One seeded day of an activity: the server lists event "e1" under changing execution ids and reissues its steps;
 * the inspector opens the event, answers steps from the entries the page lists, sends online and offline, and
 * presses both completions. The server's reply to the n-th request for the event's steps and for the answers is
 * drawn from the seed. Rules: every step that holds unsent work is listed by the event page each time it opens,
 * neither completion goes while a step holds unsent work (nor is refused while none does), and at the day's end
 * everything answered reaches the server, each step's last answer last.
 */
class Day
{
public:
    explicit Day(unsigned seed)
        : m_seed(seed)
        , m_random(seed)
    {
        for (int n = 0; n < ScheduledRequests; ++n) {
            m_stepsFaults << drawFault(false);
            m_answersFaults << drawFault(true);
        }
        for (Fault fault : qAsConst(m_answersFaults))
            m_f.server().setNextReply(PUT, updatePath, faultReply(fault));
        m_f.server().setReply(PUT, updatePath, 200, R"({"success":true,"appeal_id":"A1"})");
        m_f.server().setReply(POST, eventCompletePath(QStringLiteral("e1")), 200, R"({"success":true})");
        m_f.server().setReply(POST, activityCompletePath, 200, "{}");
        for (int n = 0; n < 2; ++n)
            m_listed << newStep();
        listSteps();
    }

    QStringList run()
    {
        signIn(m_f);
        m_f.select("{}");
        if (!m_f.loadEvents(eventListedUnder(QString())))
            m_problems << QStringLiteral("the events did not load");
        for (int n = 0; n < MovesPerDay && m_problems.isEmpty(); ++n) {
            const Move move = drawMove();
            m_moves << moveName(move);
            take(move, n);
        }
        if (m_problems.isEmpty())
            endOfDay();
        checkToldAgainstTheServer();
        if (m_problems.isEmpty())
            return {};
        return {QStringLiteral("seed %1: %2\n  moves: %3\n  steps replies: %4\n  answers replies: %5\n  told: %6")
                    .arg(m_seed)
                    .arg(m_problems.join(QLatin1String("; ")), m_moves.join(QLatin1String(", ")),
                         scheduleText(m_stepsFaults, m_stepsAsked),
                         scheduleText(m_answersFaults, m_f.requests(PUT, updatePath).size()),
                         m_f.messages().join(QLatin1String(" | ")))};
    }

private:
    struct Step
    {
        QString guid;
        QString name;
    };

    int pick(int count) { return int(m_random() % unsigned(count)); }

    Fault drawFault(bool answers)
    {
        const int drawn = pick(100);
        if (drawn < 60)
            return Fault::Answered;
        if (drawn < 75)
            return Fault::ServerFault;
        if (drawn < 88)
            return Fault::LinkDropped;
        return answers ? Fault::NotConfirmed : Fault::ServerFault;
    }

    Move drawMove()
    {
        static const QList<QPair<Move, int>> weights{
            {Move::ListEvent, 12},    {Move::OpenEvent, 14},        {Move::Reissue, 12},   {Move::Answer, 16},
            {Move::Send, 11},         {Move::Offline, 8},           {Move::Online, 8},     {Move::CompleteEvent, 6},
            {Move::CompleteActivity, 6}, {Move::SaveEvent, 4},      {Move::SignInAgain, 3}};
        int drawn = pick(100);
        for (const auto &weight : weights) {
            if (drawn < weight.second)
                return weight.first;
            drawn -= weight.second;
        }
        return Move::Answer;
    }

    Step newStep()
    {
        ++m_issued;
        return {QStringLiteral("e1@@s%1").arg(m_issued), QStringLiteral("Шаг %1").arg(m_issued)};
    }

    /** The server's standing reply for the event's steps: what it lists now. */
    void listSteps()
    {
        QList<std::tuple<Kind, QString, QString>> steps;
        for (const Step &step : qAsConst(m_listed))
            steps << std::make_tuple(kindOf(QStringLiteral("document")), step.guid, step.name);
        m_f.server().setReply(GET, eventStepsPath(QStringLiteral("e1")), 200, eventSteps(steps));
    }

    void take(Move move, int n)
    {
        switch (move) {
        case Move::ListEvent:
            listEvent();
            break;
        case Move::OpenEvent:
            openTheEvent();
            break;
        case Move::Reissue: {
            const int replaced = pick(m_listed.size());
            m_listed[replaced] = newStep();
            listSteps();
            break;
        }
        case Move::Answer:
            answerAStep(n);
            break;
        case Move::Send:
            send();
            break;
        case Move::Offline:
            if (!m_f.goOffline())
                m_problems << QStringLiteral("the network did not go");
            break;
        case Move::Online:
            if (!online(m_f))
                m_problems << QStringLiteral("the network did not come");
            break;
        case Move::CompleteEvent:
        case Move::CompleteActivity:
            completeIfNothingWaits(move == Move::CompleteEvent);
            break;
        case Move::SaveEvent:
            saveTheEvent();
            break;
        case Move::SignInAgain:
            signInAgain();
            break;
        }
    }

    bool isOnline() { return m_f.networkState.isNetworkAvailable(); }

    void listEvent()
    {
        if (!isOnline())
            return;
        static const QStringList ids{QString(), QStringLiteral("x1"), QStringLiteral("x2")};
        m_listing = ids.at(pick(ids.size()));
        m_moves.last() += QStringLiteral(" (%1)").arg(m_listing.isEmpty() ? QStringLiteral("no id") : m_listing);
        if (!m_f.loadEvents(eventListedUnder(m_listing)))
            m_problems << QStringLiteral("the events did not load");
    }

    bool isSaved() { return invoke(&m_f.model, "downloadedEventsCount").toInt() > 0; }

    void saveTheEvent()
    {
        if (!isOnline() || isSaved())
            return;
        const Fault fault = m_stepsFaults.value(m_stepsAsked, Fault::Answered);
        if (fault != Fault::Answered)
            m_f.server().setNextReply(GET, eventStepsPath(QStringLiteral("e1")), faultReply(fault));
        ++m_stepsAsked;
        const int shown = m_f.messages().size();
        QSignalSpy saved(&m_f.model, &ActivityModel::activityEventListChanged);
        invoke(&m_f.model, "saveEventTasks", {0});
        if (!QTest::qWaitFor([&] { return saved.count() > 0 || m_f.messages().size() > shown; }, EventWait::limitMs))
            m_problems << QStringLiteral("the event was neither saved nor said why");
        m_moves.last() += saved.count() > 0 ? QStringLiteral(" (saved)") : QStringLiteral(" (not saved)");
    }

    void signInAgain()
    {
        if (!isOnline())
            return;
        m_f.settings()->session()->renew();
        m_opened.clear();
        m_f.select("{}");
        if (!m_f.loadEvents(eventListedUnder(m_listing)))
            m_problems << QStringLiteral("the events did not load after the sign-in");
    }

    /**
     * The event page opened: a saved event from what is stored, and online refreshed from the server; an event not
     * saved only online. True once it lists the event's steps.
     */
    bool openTheEvent()
    {
        if (isSaved())
            return openTheSavedEvent();
        if (!isOnline())
            return false;
        const Fault fault = m_stepsFaults.value(m_stepsAsked, Fault::Answered);
        if (fault != Fault::Answered)
            m_f.server().setNextReply(GET, eventStepsPath(QStringLiteral("e1")), faultReply(fault));
        ++m_stepsAsked;
        const int shown = m_f.messages().size();
        const QString failed = QStringLiteral("ERROR: Не удалось загрузить события мероприятия");
        QSignalSpy pushed(&m_f.router, &GlobalRouter::pushEvent);
        invoke(&m_f.model, "openEventTasks", {0});
        if (!QTest::qWaitFor([&] { return pushed.count() > 0 || m_f.messages().mid(shown).contains(failed); }, EventWait::limitMs)) {
            m_problems << QStringLiteral("the event page neither opened nor said why");
            return false;
        }
        if (pushed.count() == 0)
            return false;
        checkEveryWaitingStepListed();
        return m_problems.isEmpty();
    }

    bool openTheSavedEvent()
    {
        QSignalSpy pushed(&m_f.router, &GlobalRouter::pushEvent);
        invoke(&m_f.model, "openSavedEventTask", {0});
        if (pushed.count() == 0) {
            m_problems << QStringLiteral("the saved event did not open");
            return false;
        }
        // Before a refresh, it lists what is stored.
        checkEveryWaitingStepListed(true);
        if (!isOnline() || !m_problems.isEmpty())
            return m_problems.isEmpty();
        const Fault fault = m_stepsFaults.value(m_stepsAsked, Fault::Answered);
        if (fault != Fault::Answered)
            m_f.server().setNextReply(GET, eventStepsPath(QStringLiteral("e1")), faultReply(fault));
        ++m_stepsAsked;
        const int shown = m_f.messages().size();
        QSignalSpy refreshed(&m_f.model, &ActivityModel::loadTasksListInfo);
        invoke(&m_f.model, "refreshEventTasks");
        if (!QTest::qWaitFor([&] { return refreshed.count() > 0 || m_f.messages().size() > shown; }, EventWait::limitMs)) {
            m_problems << QStringLiteral("the saved event's page neither refreshed nor said why");
            return false;
        }
        // Not refreshed, it lists what is stored.
        checkEveryWaitingStepListed(refreshed.count() == 0);
        return m_problems.isEmpty();
    }

    /** The entries the page lists, by guid. */
    QMap<QString, QVariantList> listedEntries()
    {
        QMap<QString, QVariantList> entries;
        for (int i = 0; i < invoke(&m_f.model, "vaskDocumentsCount").toInt(); ++i) {
            const QVariantList entry = invoke(&m_f.model, "vaskDocumentInfo", {i}).toList();
            entries.insert(entry.value(5).toString(), entry);
        }
        return entries;
    }

    QStringList waitingSteps()
    {
        QStringList waiting;
        for (auto step = m_ids.constBegin(); step != m_ids.constEnd(); ++step) {
            if (UnsentExecutions::holdsUnsent(step.value()))
                waiting << step.key();
        }
        return waiting;
    }

    /** Every step waiting is listed, and, unless the page lists what is stored, every step the server lists. */
    void checkEveryWaitingStepListed(bool fromStorage = false)
    {
        const QMap<QString, QVariantList> entries = listedEntries();
        for (const QString &guid : waitingSteps()) {
            if (!entries.contains(guid))
                m_problems << QStringLiteral("step %1 holds unsent work and the event page does not list it").arg(guid);
        }
        if (fromStorage)
            return;
        for (const Step &step : qAsConst(m_listed)) {
            if (!entries.contains(step.guid))
                m_problems << QStringLiteral("step %1 the server lists is not on the page").arg(step.guid);
        }
    }

    void answerAStep(int n)
    {
        // Offline, the inspector answers from the saved event, or from the page as it was last opened.
        if ((isOnline() || isSaved()) && !openTheEvent())
            return;
        const QMap<QString, QVariantList> entries = listedEntries();
        if (entries.isEmpty())
            return;
        const QString guid = entries.keys().at(pick(entries.size()));
        const int id = openEntry(m_f, entries.value(guid));
        const QString text = QStringLiteral("day-%1-answer-%2").arg(m_seed).arg(n);
        if (id == 0 || !answer(m_f, id, text)) {
            m_problems << QStringLiteral("step %1 listed on the page did not open or take an answer").arg(guid);
            return;
        }
        m_moves.last() += QStringLiteral(" (%1)").arg(guid);
        m_ids.insert(guid, id);
        m_lastAnswers.insert(guid, text);
        m_opened = guid;
    }

    void send()
    {
        if (m_opened.isEmpty())
            return;
        const int asked = m_f.requests(PUT, updatePath).size();
        const int shown = m_f.messages().size();
        QSignalSpy sent(&screenOf(m_f), &TaskProgressViewModel::sendAnswersIsSuccess);
        invoke(&screenOf(m_f), "sendAnswers");
        if (!isOnline())
            return;
        // Online, the Send ends in a reply or in words.
        if (!QTest::qWaitFor([&] {
                return (sent.count() > 0 || m_f.messages().size() > shown || m_f.requests(PUT, updatePath).size() > asked)
                    && m_f.busyBalanced();
            }, EventWait::limitMs))
            m_problems << QStringLiteral("the Send neither went nor said why");
        // A reply on its way is let come.
        (void)QTest::qWaitFor([&] { return m_f.busyBalanced() && (sent.count() > 0 || m_f.messages().size() > shown); }, EventWait::limitMs);
    }

    void completeIfNothingWaits(bool event)
    {
        if (!isOnline())
            return;
        if (event && !openTheEvent())
            return;
        const QString path = event ? eventCompletePath(QStringLiteral("e1")) : activityCompletePath;
        const QStringList before = waitingSteps();
        const bool went = event ? completeEvent(m_f) : completeActivity(m_f);
        const QStringList after = waitingSteps();
        QStringList throughout;
        for (const QString &guid : before) {
            if (after.contains(guid))
                throughout << guid;
        }
        if (went && !throughout.isEmpty())
            m_problems << QStringLiteral("the completion went over steps holding unsent work: %1")
                              .arg(throughout.join(QLatin1String(", ")));
        // Gone, it went over nothing the server lacks: each step's last answer is there.
        if (went) {
            for (const QString &problem : notHeldByTheServer())
                m_problems << QStringLiteral("the completion went, and ") + problem;
        }
        if (!went && before.isEmpty() && after.isEmpty())
            m_problems << QStringLiteral("the completion was refused with nothing waiting");
        m_moves.last() += went ? QStringLiteral(" (went)") : QStringLiteral(" (refused)");
    }

    void endOfDay()
    {
        // The server answers everything from now on.
        m_f.server().clearNextReplies();
        m_answersAskedBeforeTheEnd = m_f.requests(PUT, updatePath).size();
        m_stepsFaults.clear();
        if (!online(m_f)) {
            m_problems << QStringLiteral("the network did not come at the day's end");
            return;
        }
        // Each step still waiting is sent from the entry the event page lists.
        for (int round = 0; round < 3 && !waitingSteps().isEmpty() && m_problems.isEmpty(); ++round) {
            for (const QString &guid : waitingSteps()) {
                if (!openTheEvent())
                    return;
                // The queue, started by the network's return, may have sent it while the page opened: the page
                // rightly lists it no more.
                if (!waitingSteps().contains(guid))
                    continue;
                const QVariantList entry = listedEntries().value(guid);
                if (entry.isEmpty() || openEntry(m_f, entry) != m_ids.value(guid)) {
                    m_problems << QStringLiteral("step %1 waiting did not open from the page").arg(guid);
                    return;
                }
                m_opened = guid;
                send();
            }
            (void)QTest::qWaitFor([this] { return waitingSteps().isEmpty(); }, EventWait::limitMs);
        }
        if (!waitingSteps().isEmpty()) {
            m_problems << QStringLiteral("steps still hold unsent work at the day's end: %1")
                              .arg(waitingSteps().join(QLatin1String(", ")));
            return;
        }
        // The server holds each step's last answer, sent last.
        m_problems << notHeldByTheServer();
        // Nothing waits: both completions go.
        if (!openTheEvent() || !completeEvent(m_f))
            m_problems << QStringLiteral("the event did not complete at the day's end");
        if (!completeActivity(m_f))
            m_problems << QStringLiteral("the activity did not complete at the day's end");
    }

    /**
     * The steps whose last answer the server does not hold: the last answers it took for each step are those of the
     * last request for it that it confirmed.
     */
    QStringList notHeldByTheServer()
    {
        QMap<QString, QByteArray> lastBodies;
        const QList<TestHttpServer::Request> requests = m_f.requests(PUT, updatePath);
        for (int n = 0; n < requests.size(); ++n) {
            if (!confirmed(n))
                continue;
            for (const auto &item : requests.at(n).queryItems) {
                if (item.first == QLatin1String("execution_id"))
                    lastBodies.insert(item.second, requests.at(n).body);
            }
        }
        QStringList problems;
        for (auto step = m_lastAnswers.constBegin(); step != m_lastAnswers.constEnd(); ++step) {
            if (!lastBodies.value(step.key()).contains(step.value().toUtf8()))
                problems << QStringLiteral("the server's last answers of %1 are not its last answer %2 (it holds %3)")
                                .arg(step.key(), step.value(),
                                     QString::fromUtf8(lastBodies.value(step.key(), "nothing")).simplified());
        }
        return problems;
    }

    /** Whether the server confirmed the n-th answers request it received. */
    bool confirmed(int n) const
    {
        if (m_answersAskedBeforeTheEnd >= 0 && n >= m_answersAskedBeforeTheEnd)
            return true;
        return m_answersFaults.value(n, Fault::Answered) == Fault::Answered;
    }

    /** What the program called sent or completed, against what the server took. */
    void checkToldAgainstTheServer()
    {
        const QStringList told = m_f.messages();
        int confirmedAnswers = 0;
        for (int n = 0; n < m_f.requests(PUT, updatePath).size(); ++n)
            confirmedAnswers += confirmed(n) ? 1 : 0;
        const int toldSent = told.filter(QStringLiteral("успешно отправлен")).size();
        if (toldSent > confirmedAnswers)
            m_problems << QStringLiteral("told sent %1 times, and the server confirmed %2 answers requests")
                              .arg(toldSent)
                              .arg(confirmedAnswers);
        const QList<std::pair<QString, QString>> completions{
            {QStringLiteral("INFO: Задача процесса успешно завершена"), eventCompletePath(QStringLiteral("e1"))},
            {QStringLiteral("INFO: Мероприятие успешно завершено"), activityCompletePath}};
        for (const auto &completion : completions) {
            const int toldDone = int(told.count(completion.first));
            const int taken = m_f.requests(POST, completion.second).size();
            if (toldDone != taken)
                m_problems << QStringLiteral("told \"%1\" %2 times, and the server took %3 such requests")
                                  .arg(completion.first)
                                  .arg(toldDone)
                                  .arg(taken);
        }
    }

    QString scheduleText(const QList<Fault> &faults, int used)
    {
        QStringList text;
        for (int n = 0; n < std::min(used, int(faults.size())); ++n)
            text << QStringLiteral("#%1 %2").arg(n + 1).arg(faultName(faults.at(n)));
        return text.join(QLatin1String(", "));
    }

    unsigned m_seed;
    std::mt19937 m_random;
    ActivityFixture m_f;
    QList<Fault> m_stepsFaults;
    QList<Fault> m_answersFaults;
    int m_stepsAsked = 0;
    /** The answers requests received before the day's end, from which on the server confirms every one; -1 before. */
    int m_answersAskedBeforeTheEnd = -1;
    int m_issued = 0;
    /** The execution id the server lists the event under now (none when empty). */
    QString m_listing;
    QList<Step> m_listed;
    /** Each step answered: its local execution, and the last answer written to it. */
    QMap<QString, int> m_ids;
    QMap<QString, QString> m_lastAnswers;
    QString m_opened;
    QStringList m_moves;
    QStringList m_problems;
};

} // namespace

/**
 * Seeded random days of an activity (the event listed without, with and with another execution id, its steps
 * reissued, steps answered and sent online and offline, both completions pressed) against a loopback server whose
 * faults are drawn from the seed by the number of each request: no step holding unsent work leaves the event page,
 * neither completion goes over one, and everything answered reaches the server. A failing seed prints its day;
 * TELVARION_RANDOM_SEED (and TELVARION_RANDOM_SEQUENCES) runs chosen ones.
 */
class ActivityRandomDayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyDayKeepsTheEventsSteps_data() { RandomSeeds::addSeedRows(700, 12, 3); }

    void everyDayKeepsTheEventsSteps()
    {
        const QString failed = RandomSeeds::failedDays<Day>();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
};

TELVARION_TEST(ActivityRandomDayTest)

#include "ActivityRandomDayTest.moc"
