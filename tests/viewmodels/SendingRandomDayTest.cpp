#include "AcrossSignInsFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "RandomSeedRows.h"
#include "TestRegistry.h"

#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <random>

namespace {

using namespace InFlight;

/** What the loopback server does with one request to the answers or the images: drawn from the seed, by its number. */
enum class Fault
{
    Accepted,
    /** Taken, and answered only once the day has gone one step further (a sign-out, a 401, another inspector). */
    AcceptedLate,
    ServerFault,
    /** Refused with a 5xx, the link dropped before the reply's body. */
    LinkDropped,
    /** A 200 that does not say the answers were taken. */
    NotConfirmed,
    /** The token refused: the sign-in ends. */
    TokenRefused,
    /** The server refuses what was sent. */
    Refused,
};

QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::Accepted:
        return QStringLiteral("accepted");
    case Fault::AcceptedLate:
        return QStringLiteral("accepted, answered late");
    case Fault::ServerFault:
        return QStringLiteral("503");
    case Fault::LinkDropped:
        return QStringLiteral("link dropped");
    case Fault::NotConfirmed:
        return QStringLiteral("not confirmed");
    case Fault::TokenRefused:
        return QStringLiteral("401");
    case Fault::Refused:
        return QStringLiteral("422");
    }
    return QString();
}

bool isTaken(Fault fault)
{
    return fault == Fault::Accepted || fault == Fault::AcceptedLate;
}

/** The inspector's steps of a day, drawn from the seed. */
enum class Step
{
    Type,
    /** A text typed and values of the multiple choice ticked, neither saved: the page shows them, nothing holds them. */
    LeaveWaiting,
    Photo,
    Send,
    Queue,
    SignOut,
    TokenRefusedElsewhere,
    OtherInspector,
};

QString stepName(Step step)
{
    switch (step) {
    case Step::Type:
        return QStringLiteral("typed");
    case Step::LeaveWaiting:
        return QStringLiteral("typed and ticked, not saved");
    case Step::Photo:
        return QStringLiteral("photo attached");
    case Step::Send:
        return QStringLiteral("Send");
    case Step::Queue:
        return QStringLiteral("queue run");
    case Step::SignOut:
        return QStringLiteral("signed out");
    case Step::TokenRefusedElsewhere:
        return QStringLiteral("401 on the daily track");
    case Step::OtherInspector:
        return QStringLiteral("B signed in between");
    }
    return QString();
}

constexpr int StepsPerDay = 12;
constexpr int ScheduledRequests = 40;

/**
 * One seeded day of inspector A on execution 5, through the pages' own roads, against a loopback server whose
 * answer to the n-th request to the answers and to the images is drawn from the seed; held replies come at the end
 * of the step after the one they were asked in. The day ends with A signed in and the server taking everything.
 */
class Day
{
public:
    explicit Day(unsigned seed)
        : m_seed(seed)
        , m_random(seed)
    {
        // Question 101 also holds a multiple choice (34) over three values, so that a step can leave a tick beside a
        // typed text unstored; the task stays an own task, its text as the fixture stored it.
        ReserveData reserve = AttachmentFixture::files();
        reserve.components << ExecutionFixture::component(34, ComponentType::ListMultipleChoice, 1, 101, 9);
        reserve.entities << EntityData(34, 34, 5, QStringLiteral("water"));
        reserve.entityValues << EntityValueData(1, 34, 34, 5, QStringLiteral("Вода"), QString(), 3, false)
                             << EntityValueData(2, 34, 34, 5, QStringLiteral("водопровод"), QString(), 1, false)
                             << EntityValueData(3, 34, 34, 5, QStringLiteral("Газ"), QString(), 2, false);
        m_f.openTask(QStringLiteral("my"), reserve);
        TaskItem task = m_f.tasks->getTasksByExecutionId(5).value(0);
        task.taskSource = QStringLiteral("OUR_TASKS");
        if (!m_f.tasks->saveTask(task))
            m_problems << QStringLiteral("the task was not stored");
        m_f.context.setPosition(0, 0);
        m_f.page.reloadAll();
        if (BaseComponentViewModel *text = m_f.shownOnPage(11))
            ComponentFixture::typeAndSave(text, m_lastText);
        else
            m_problems << QStringLiteral("text 11 is not shown");
        m_answers = schedule(true);
        m_images = schedule(false);
        for (Fault fault : qAsConst(m_answers))
            m_f.server().setNextReply(post, answersPath, reply(fault, true, 0));
        for (int n = 0; n < m_images.size(); ++n)
            m_f.server().setNextReply(post, imagesPath, reply(m_images.at(n), false, n));
        QObject::connect(&m_f.info, &InfoConnectionsModel::showBusyIndicator, [this] { m_busy = true; });
        QObject::connect(&m_f.info, &InfoConnectionsModel::hideBusyIndicator, [this] { m_busy = false; });
        QObject::connect(&m_f.info, &InfoConnectionsModel::showMessage,
                         [this](const QString &message, InfoConnectionsModel::MessageType) { checkClaim(message); });
    }

    /** What went wrong, with the day's schedule; empty when the day kept every rule. */
    QStringList run()
    {
        for (int n = 0; n < StepsPerDay && m_problems.isEmpty() && !m_taskGone; ++n) {
            const int heldBefore = heldArrived();
            const Step step = drawStep();
            m_steps << stepName(step);
            take(step, n);
            settle();
            // A reply held since an earlier step comes now.
            if (heldBefore > m_released) {
                m_f.server().releaseHeld();
                m_released = heldArrived();
                m_steps.last() += QStringLiteral(" (held replies came)");
                settle();
            }
        }
        if (m_problems.isEmpty())
            endOfDay();
        if (m_problems.isEmpty())
            return {};
        return {QStringLiteral("seed %1: %2\n  steps: %3\n  answers: %4\n  images: %5\n  told: %6")
                    .arg(m_seed)
                    .arg(m_problems.join(QLatin1String("; ")), m_steps.join(QLatin1String(", ")),
                         scheduleText(m_answers, answersPath), scheduleText(m_images, imagesPath),
                         m_f.messages.join(QLatin1String(" | ")))};
    }

private:
    int pick(int count) { return int(m_random() % unsigned(count)); }

    QList<Fault> schedule(bool answers)
    {
        QList<Fault> faults;
        for (int n = 0; n < ScheduledRequests; ++n) {
            const int drawn = pick(100);
            Fault fault = Fault::Accepted;
            if (drawn < 25)
                fault = Fault::AcceptedLate;
            else if (drawn < 35)
                fault = Fault::ServerFault;
            else if (drawn < 42)
                fault = Fault::LinkDropped;
            else if (drawn < 47)
                fault = answers ? Fault::NotConfirmed : Fault::ServerFault;
            else if (drawn < 51)
                fault = Fault::TokenRefused;
            else if (drawn < 53)
                fault = Fault::Refused;
            faults << fault;
        }
        return faults;
    }

    static TestHttpServer::Reply reply(Fault fault, bool answers, int n)
    {
        TestHttpServer::Reply reply;
        reply.body = answers ? QByteArray(R"({"success":true})") : uploadReply(900 + n);
        switch (fault) {
        case Fault::Accepted:
            break;
        case Fault::AcceptedLate:
            reply.held = true;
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
        case Fault::TokenRefused:
            reply.status = 401;
            reply.body = "{}";
            break;
        case Fault::Refused:
            reply.status = 422;
            reply.body = R"({"errors":["не принято"]})";
            break;
        }
        return reply;
    }

    Step drawStep()
    {
        static const QList<QPair<Step, int>> weights{{Step::Type, 14}, {Step::LeaveWaiting, 10},
                                                     {Step::Photo, 14}, {Step::Send, 20},
                                                     {Step::Queue, 14}, {Step::SignOut, 14},
                                                     {Step::TokenRefusedElsewhere, 8}, {Step::OtherInspector, 6}};
        int drawn = pick(100);
        for (const auto &weight : weights) {
            if (drawn < weight.second)
                return weight.first;
            drawn -= weight.second;
        }
        return Step::Type;
    }

    void take(Step step, int n)
    {
        // A refused token may have ended the sign-in at the last step: A signs in again first.
        if (step != Step::SignOut && step != Step::OtherInspector && !m_f.settings()->hasAuthHeaders())
            signInA();
        switch (step) {
        case Step::Type:
            type(n);
            break;
        case Step::LeaveWaiting:
            leaveWaiting(n);
            break;
        case Step::Photo:
            takePhoto(n);
            break;
        case Step::Send:
            // Every press sends a body of its own: a body the server holds twice was sent again by the program.
            type(n);
            m_f.sendFromScreen();
            break;
        case Step::Queue:
            emit m_f.progressPage.restartBackgroundSending();
            break;
        case Step::SignOut:
        case Step::TokenRefusedElsewhere:
        case Step::OtherInspector:
            if (m_f.settings()->hasAuthHeaders()) {
                m_f.endSignIn(step == Step::TokenRefusedElsewhere);
                m_f.server().setReply(post, RecordingsFixture::dailyTrackPath, 200, "{}");
            }
            // The reply held comes while nobody is signed in, or after the next sign-in.
            if (pick(2) == 0 && heldArrived() > m_released) {
                m_f.server().releaseHeld();
                m_released = heldArrived();
                m_steps.last() += QStringLiteral(", answered signed out");
                settle();
            }
            if (step == Step::OtherInspector) {
                m_f.tokenOfB = m_f.signInAs({4, true, true});
                emit m_f.progressPage.restartBackgroundSending();
                settle();
                call(m_f.currentUser.get(), "logout");
                if (!QTest::qWaitFor([this] { return !m_f.settings()->hasAuthHeaders(); }, EventWait::limitMs))
                    m_problems << QStringLiteral("B was not signed out");
            }
            signInA();
            // With nothing unsent when B signed in, A's data went: the server holds it all, and A's day is over.
            if (!m_f.progressInteractor.hasStoredTask(5)) {
                m_taskGone = true;
                m_steps.last() += QStringLiteral(", A's data gone with nothing unsent");
                return;
            }
            // The lists start the queue at a sign-in.
            emit m_f.progressPage.restartBackgroundSending();
            break;
        }
    }

    /** The inspector takes a shot with the camera of the page's photo field: the field stores it, as its save does. */
    void takePhoto(int n)
    {
        QPointer<BaseComponentViewModel> gallery = m_f.shownOnPage(31);
        if (!gallery) {
            m_f.reopen();
            gallery = m_f.shownOnPage(31);
        }
        if (!gallery) {
            m_problems << QStringLiteral("photo 31 is not shown");
            return;
        }
        call(gallery, "onCameraButtonClick");
        const QString photo = call(gallery, "photoPath").toString();
        const QByteArray marker = QStringLiteral("day-%1-photo-%2").arg(m_seed).arg(n).toUtf8();
        const int before = m_f.attachedNow(31);
        if (!writeBytes(photo, MediaFiles::jpegWithExif() + marker)) {
            m_problems << QStringLiteral("the shot was not written");
            return;
        }
        call(gallery, "savePhotoAttachment", {photo});
        if (m_f.attachedNow(31) != before + 1) {
            m_problems << QStringLiteral("the photo was not attached");
            return;
        }
        m_photos << marker;
    }

    void type(int n)
    {
        m_lastText = QStringLiteral("day %1 text %2").arg(m_seed).arg(n);
        BaseComponentViewModel *field = m_f.shownOnPage(11);
        // Another inspector's data left the page empty after its turn: the inspector opens the task again.
        if (!field) {
            m_f.reopen();
            field = m_f.shownOnPage(11);
        }
        if (!field) {
            m_problems << QStringLiteral("text 11 is not shown");
            return;
        }
        ComponentFixture::typeAndSave(field, m_lastText);
    }

    /**
     * The inspector types a text and ticks one to three values of the multiple choice, and leaves both unsaved, in
     * either order: whatever road stores the page next (a Send, a sign-out, another inspector's sign-in, a refused
     * token) stores both.
     */
    void leaveWaiting(int n)
    {
        if (!m_f.shownOnPage(11))
            m_f.reopen();
        QPointer<BaseComponentViewModel> text = m_f.shownOnPage(11);
        QPointer<BaseComponentViewModel> choice = m_f.shownOnPage(34);
        if (!text || !choice) {
            m_problems << QStringLiteral("text 11 or choice 34 is not shown");
            return;
        }
        const QString typed = QStringLiteral("day %1 left %2").arg(m_seed).arg(n);
        const auto tick = [this, &choice] {
            // The page shows every value before a tap, as its show-all button does.
            call(choice, "showAllChooserObjects");
            const int taps = 1 + pick(3);
            for (int tap = 0; tap < taps; ++tap)
                call(choice, "setAnswerLiveData", {pick(3)});
        };
        if (pick(2) == 0) {
            text->setProperty("answerLiveData", typed);
            tick();
        } else {
            tick();
            text->setProperty("answerLiveData", typed);
        }
        if (!text || !choice) {
            m_problems << QStringLiteral("text 11 or choice 34 went from the page");
            return;
        }
        QList<int> shownIds;
        for (const QVariant &id : call(choice, "answerLiveData").toList())
            shownIds << id.toInt();
        const QSet<int> ticks(shownIds.cbegin(), shownIds.cend());
        // Taps that bring the choice back to what storage holds leave no value of the inspector's to store.
        QList<int> storedIds;
        for (const QVariant &id : m_f.storage()->getAnsweredComponent(5, 1, 0, 34).value(0).listAnswer)
            storedIds << id.toInt();
        if (!text->hasUnstoredValue() || (!choice->hasUnstoredValue() && shownIds != storedIds)) {
            m_problems << QStringLiteral("the page does not show the values left unsaved");
            return;
        }
        m_lastText = typed;
        m_lastTicks = ticks;
        m_steps.last() += QStringLiteral(" (ticked %1)").arg(ticksText(ticks));
    }

    static QString ticksText(const QSet<int> &ids)
    {
        QList<int> sorted = ids.values();
        std::sort(sorted.begin(), sorted.end());
        QStringList texts;
        for (int id : sorted)
            texts << QString::number(id);
        return QStringLiteral("[%1]").arg(texts.join(QLatin1Char(',')));
    }

    /** Whether a field of the page shows a value no save stored. */
    bool pageWaits()
    {
        for (int i = 0; i < m_f.page.componentModelsCount(); ++i) {
            BaseComponentViewModel *field = m_f.page.getComponentModel(i);
            if (field && field->hasUnstoredValue())
                return true;
        }
        return false;
    }

    void signInA()
    {
        const QByteArray token = m_f.signInAs({3, true, true});
        if (token.isEmpty())
            m_problems << QStringLiteral("A could not sign in");
        m_f.tokensOfA << token;
        if (m_f.progressInteractor.hasStoredTask(5))
            m_f.reopen();
    }

    /** Held requests the server has received so far, by the numbers of the requests to each path. */
    int heldArrived()
    {
        int held = 0;
        const int answers = m_f.received(answersPath);
        // After the day's end the server answers at once whatever the schedule said.
        for (int n = 0; n < answers && n < m_scheduledAnswers; ++n)
            held += m_answers.at(n) == Fault::AcceptedLate ? 1 : 0;
        const int images = m_f.received(imagesPath);
        for (int n = 0; n < images && n < m_scheduledImages; ++n)
            held += m_images.at(n) == Fault::AcceptedLate ? 1 : 0;
        return held;
    }

    /** Waits until nothing moves but what a held reply keeps waiting. */
    void settle()
    {
        const auto quiet = [this] {
            if (heldArrived() > m_released)
                return true;
            return !m_busy && !m_f.progressPage.isQueueRunning() && !m_f.progressInteractor.isSendOnItsWay(5);
        };
        if (!QTest::qWaitFor(quiet, EventWait::limitMs))
            m_problems << QStringLiteral("the day did not settle after: ") + m_steps.join(QLatin1String(", "));
        QCoreApplication::processEvents();
    }

    /** The bodies the server took, of the answers or of the images' files, in arrival order. */
    QList<QByteArray> takenAnswers()
    {
        QList<QByteArray> taken;
        const QList<TestHttpServer::Request> requests = m_f.server().requests(post, answersPath);
        for (int n = 0; n < requests.size(); ++n) {
            if (n >= m_scheduledAnswers || isTaken(m_answers.at(n)))
                taken << requests.at(n).body;
        }
        return taken;
    }

    QList<QByteArray> takenFiles()
    {
        QList<QByteArray> taken;
        const QList<TestHttpServer::Request> requests = m_f.server().requests(post, imagesPath);
        for (int n = 0; n < requests.size(); ++n) {
            if (n < m_scheduledImages && !isTaken(m_images.at(n)))
                continue;
            for (const TestHttpServer::Part &part : requests.at(n).parts) {
                if (part.fileName.isEmpty())
                    continue;
                QByteArray found = part.fileName.toUtf8();
                for (const QByteArray &marker : qAsConst(m_photos)) {
                    if (part.content.contains(marker))
                        found = marker;
                }
                taken << found;
            }
        }
        return taken;
    }

    /** What the page calls sent, the server holds. */
    void checkClaim(const QString &message)
    {
        const bool settled = message.contains(QStringLiteral("Данные успешно отправлены"))
                             || message.contains(QStringLiteral("успешно отправлено"));
        const bool takenLate = message.contains(QStringLiteral("приняты сервером"));
        if (!settled && !takenLate)
            return;
        const QList<QByteArray> taken = takenAnswers();
        const QString stored = m_f.storage()->getAnsweredComponent(5, 1, 0, 11).value(0).stringAnswer;
        const bool held = std::any_of(taken.cbegin(), taken.cend(),
                                      [&stored](const QByteArray &body) { return body.contains(stored.toUtf8()); });
        if (taken.isEmpty() || (settled && !held))
            m_problems << QStringLiteral("told \"%1\" while the server holds no such answers").arg(message);
    }

    void endOfDay()
    {
        m_steps << QStringLiteral("end of the day");
        m_scheduledAnswers = std::min(m_f.received(answersPath), int(m_answers.size()));
        m_scheduledImages = std::min(m_f.received(imagesPath), int(m_images.size()));
        m_f.server().clearNextReplies();
        m_f.acceptEverything();
        m_f.server().releaseHeld();
        m_released = heldArrived();
        settle();
        if (!m_f.settings()->hasAuthHeaders())
            signInA();
        if (m_taskGone) {
            checkServer();
            return;
        }
        // What the page still shows unsaved goes with the inspector's last Send.
        if (pageWaits()) {
            m_f.sendFromScreen();
            settle();
        }
        // What waits for the network goes by the queue alone, as every page promised.
        const UnsentExecutions::Waiting promised = UnsentExecutions::waitingOf(5).waiting;
        emit m_f.progressPage.restartBackgroundSending();
        settle();
        const UnsentExecutions::Waiting left = UnsentExecutions::waitingOf(5).waiting;
        if (promised == UnsentExecutions::Waiting::ForNetwork && left != UnsentExecutions::Waiting::Nothing)
            m_problems << QStringLiteral("the queue did not send what waited for the network");
        if (left != UnsentExecutions::Waiting::Nothing) {
            m_f.sendFromScreen();
            settle();
        }
        if (UnsentExecutions::waitingOf(5).waiting != UnsentExecutions::Waiting::Nothing)
            m_problems << QStringLiteral("the answers still wait after the Send");
        if (m_f.progressInteractor.hasPendingUploads(5))
            m_problems << QStringLiteral("a file is still not uploaded");
        // The ticks last left unsaved are what storage holds, as the text is.
        if (m_lastTicks) {
            QSet<int> stored;
            for (const QVariant &id : m_f.storage()->getAnsweredComponent(5, 1, 0, 34).value(0).listAnswer)
                stored.insert(id.toInt());
            if (stored != *m_lastTicks)
                m_problems << QStringLiteral("choice 34 holds %1, not the ticks left %2")
                                  .arg(ticksText(stored), ticksText(*m_lastTicks));
        }
        if (!m_f.settings()->lateAcceptances().isEmpty())
            m_problems << QStringLiteral("a late acceptance is still kept");
        checkServer();
    }

    void checkServer()
    {
        // The server holds the answers last saved, and every body and every file once.
        const QList<QByteArray> answers = takenAnswers();
        if (answers.isEmpty() || (!m_lastText.isEmpty() && !answers.last().contains(m_lastText.toUtf8())))
            m_problems << QStringLiteral("the server lacks the answers last saved");
        if (QSet<QByteArray>(answers.cbegin(), answers.cend()).size() != answers.size())
            m_problems << QStringLiteral("the server took the same answers twice");
        const QList<QByteArray> files = takenFiles();
        if (QSet<QByteArray>(files.cbegin(), files.cend()).size() != files.size())
            m_problems << QStringLiteral("the server took a file twice");
        for (const QByteArray &photo : qAsConst(m_photos)) {
            if (!files.contains(photo))
                m_problems << QStringLiteral("the server lacks ") + QString::fromUtf8(photo);
        }
        // Nothing of A's went under B's token.
        if (!m_f.tokenOfB.isEmpty() && m_f.executionRequestsUnder(m_f.tokenOfB) > 0)
            m_problems << QStringLiteral("A's work went under B's token");
    }

    QString scheduleText(const QList<Fault> &faults, const QString &path)
    {
        QStringList used;
        const int count = std::min(m_f.received(path), int(faults.size()));
        for (int n = 0; n < count; ++n)
            used << QStringLiteral("#%1 %2").arg(n + 1).arg(faultName(faults.at(n)));
        return used.join(QLatin1String(", "));
    }

    unsigned m_seed;
    std::mt19937 m_random;
    AcrossSignInsFixture m_f;
    QList<Fault> m_answers;
    QList<Fault> m_images;
    int m_scheduledAnswers = ScheduledRequests;
    int m_scheduledImages = ScheduledRequests;
    int m_released = 0;
    bool m_busy = false;
    bool m_taskGone = false;
    QString m_lastText = QStringLiteral("A's answer");
    /** The values of choice 34 last ticked and left unsaved; none before such a step. */
    boost::optional<QSet<int>> m_lastTicks;
    QList<QByteArray> m_photos;
    QStringList m_steps;
    QStringList m_problems;
};

} // namespace

/**
 * Seeded random days of an inspector on an execution (texts typed, photos attached, Send and the queue, sign-outs,
 * refused tokens, another inspector between) against a loopback server whose faults are drawn from the seed by the
 * number of each request: the server holds the answers last saved and every file, each once; nothing of A's goes
 * under B's token; nothing is called sent that the server lacks; what waits for the network goes by the queue. A
 * failing seed prints its day; TELVARION_RANDOM_SEED (and TELVARION_RANDOM_SEQUENCES) runs chosen ones.
 */
class SendingRandomDayTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void everyDayKeepsTheSendingRules_data()
    {
        RandomSeeds::addSeedRows(500, 12, 3);
        if (qEnvironmentVariableIsSet("TELVARION_RANDOM_SEED"))
            return;
        // A day that once posted a file twice: photos the server took with the reply held across refused tokens
        // and sign-outs, uploaded again at the next sign-in.
        QTest::newRow("seed 524") << 524u << 525u;
    }

    void everyDayKeepsTheSendingRules()
    {
        const QString failed = RandomSeeds::failedDays<Day>();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
};

TELVARION_TEST(SendingRandomDayTest)

#include "SendingRandomDayTest.moc"
