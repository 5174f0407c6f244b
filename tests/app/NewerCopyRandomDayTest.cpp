/*
 * Plays random days of one inspector against a server that a second phone also writes to, and
 * looks for changes lost on the way. After preparing the scene, run() repeats one cycle: draw a
 * step, act it out on the page, read the sends the server accepted, and compare them with a local
 * model of what the inspector last entered. take() fills that model, and checkSent() removes a
 * change from its unsent part once a success message covers it. The accepted sends have to be read
 * before that comparison. The draws come from one generator in a fixed order, so adding or moving
 * a draw changes the day a seed stands for.
 */
#include "NewerCopyFieldsScene.h"
#include "../viewmodels/RandomSeedRows.h"
#include "TestRegistry.h"

#include "common/pages/InfoConnectionsModel.h"
#include "storage/database/KeptShownValues.h"
#include "storage/database/NewerServerCopies.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "viewmodels/components/BaseComponentViewModel.h"
#include "viewmodels/components/ComponentsViewModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QSet>
#include <QTest>

#include <random>

namespace {

using namespace NewerCopyFields;

// What one step of the day does. drawStep() gives each value its weight and take() acts it out, so
// a new value needs an entry in both.
enum class Step
{
    // Types into 100 or 101; half of the texts are left unsaved in the field.
    Text,
    Tick,
    // Takes effect once a day; a later draw of it only leaves a note in the log.
    Photo,
    OtherPhoneSends,
    Send,
    // Turns into a plain Send when the phone knows of no newer copy to load.
    SendCut,
    SignOutAndIn,
    Restart,
    Reopen,
};

/** Where a Send over the newer copy is cut while the copy loads. */
enum class CutAt
{
    // Also stands in for the two queue cuts when the other task has nothing waiting.
    ListsRefused,
    QueueAnswersRefused,
    // Used at most once a day; later draws of it become QueueAnswersRefused.
    QueueUploadRefused,
    SignOut,
    // Gives the copy on its own right after the restart, so the drawn Release has no effect here.
    End,
    // Gives the copy right after the page is left, so the drawn Release has no effect here either.
    PageLeft,
};

/** When the copy held by the cut is given. */
enum class Release
{
    // The copy arrives while nobody is signed in.
    BeforeSignIn,
    AfterSignIn,
    AfterReopen,
    // The copy stays held over a second Send, which starts while the first request is still
    // unanswered.
    AfterNextSend,
};

constexpr int StepsPerDay = 14;

/** The question each field of the page stands on. */
int questionOf(int componentId)
{
    // The result is the index showQuestion() takes, not the question's id: 0 is question 7 and 1
    // is question 8. Component 102 gives 0, component 103 gives 1.
    return componentId == 101 || componentId == 103 || componentId == 104 ? 1 : 0;
}

/**
 * One seeded day of an inspector on execution 8505 (two texts, a tick, photos) while another phone of the account
 * sends it too: the answers' and the photos' requests meet a 401 or a 503 now and then, Sends over the newer copy are
 * cut where they can be, the inspector signs out and in and the program ends and starts, all drawn from the seed.
 * The server takes every answers send it accepts, as the real one does. Whatever the page called sent holds what the
 * inspector changed since the last send called so, and the page still shows it.
 */
class Day
{
public:
    // Only the seed decides the draws, so a failed day can be played again from the number in its
    // report.
    explicit Day(unsigned seed)
        : m_seed(seed)
        , m_random(seed)
    {
    }

    // Returns an empty list when the day held, otherwise one text with the seed, the problems, the
    // steps and the messages told. The day stops at the first step that leaves a problem, so the
    // last step logged is the one that failed.
    QStringList run()
    {
        // The first draw of the day. Zero stands twice among the five offsets, so two draws in
        // five leave the clock as it is. It is set before the start so that the opening sends meet
        // it too.
        static const qint64 offsets[] = {0, 0, 3600, -3600, 17};
        m_s.held.setClockOffset(offsets[pick(5)]);
        if (!m_s.sentThenSentElsewhere()) {
            m_problems << QStringLiteral("the start did not hold");
        } else {
            // The model starts from what this phone itself sent at the start, A1 and A2 with the
            // tick untouched, not from the B texts the other phone sent after it.
            m_mine = {{100, QStringLiteral("A1")}, {101, QStringLiteral("A2")}, {102, false}};
            // The start's own requests and success messages are counted off here, so that the
            // first check does not take them for results of the day.
            m_taken = m_s.answerPosts();
            m_sentTold = m_s.told.filter(sentText).size();
            // The server's lists name the completion of whatever it took last, this phone's sends too.
            TestHttpServer &server = m_s.fixture.server;
            ServerHeldExecution &held = m_s.held;
            // The lambda refers to members of m_s, not to anything local to this block, so it
            // stays usable for as long as the scene lives.
            held.takeEveryAcceptedSend([&server, &held] {
                server.setReply(QStringLiteral("POST"), executionsListPath(), 200, held.completedList());
            });
        }
        for (int n = 0; n < StepsPerDay && m_problems.isEmpty(); ++n) {
            const Step step = drawStep();
            // An empty entry for note() to write into; it has to exist before take() runs.
            m_steps << QString();
            m_changedNow.clear();
            m_photoNow = false;
            take(step, n);
            // checkSent() compares with the latest accepted body, so the requests are read first.
            // The log comes last, to show storage as the step left it.
            absorb();
            checkSent();
            logStep();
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
    // The count must be above zero. The output of mt19937 is fixed by the standard and the
    // remainder is plain arithmetic, so a seed draws the same numbers on different platforms,
    // which the standard distributions do not promise.
    int pick(int count) { return int(m_random() % unsigned(count)); }

    /** The step in the log, with what storage holds of the page's fields and where the execution stands after it. */
    void logStep()
    {
        QStringList stored;
        for (const AnsweredComponentData &row :
             m_s.fixture.root->localStorage()->getExecutionAnswers(m_s.executionId).components) {
            // Photos and the other phone's text are left out. A row without a numeric answer is
            // logged as -1.
            if (row.id == 100 || row.id == 101 || row.id == 102)
                stored << QStringLiteral("%1=%2/%3").arg(row.id).arg(row.stringAnswer).arg(row.numericAnswer.value_or(-1));
        }
        qInfo().noquote() << "Day step:" << m_steps.last() << "| stored:" << stored.join(QLatin1Char(' '))
                          << "| revision:" << m_s.fixture.root->localStorage()->executionRevision(m_s.executionId).value_or(-1)
                          << "| kept:" << KeptShownValues::headersOf(m_s.executionId).value_or(QStringList{"?"})
                          << "| waiting:" << int(UnsentExecutions::waitingOf(m_s.executionId).waiting)
                          << "| standing:" << int(NewerServerCopies::standingOf(m_s.executionId).kind);
    }

    Step drawStep()
    {
        // The weights add up to 100, the range of the draw below. If they added up to less, the
        // rest would fall to Text; if more, the last entries would lose part of their share.
        static const QList<QPair<Step, int>> weights{
            {Step::Text, 24}, {Step::Tick, 8}, {Step::Photo, 6}, {Step::OtherPhoneSends, 14}, {Step::Send, 18},
            {Step::SendCut, 16}, {Step::SignOutAndIn, 5}, {Step::Restart, 4}, {Step::Reopen, 5}};
        int drawn = pick(100);
        for (const auto &weight : weights) {
            // For a draw of 35, Text takes off 24 and leaves 11, Tick takes off 8 and leaves 3,
            // and 3 is below 6, so the step is Photo.
            if (drawn < weight.second)
                return weight.first;
            drawn -= weight.second;
        }
        return Step::Text;
    }

    // Adds to the entry of the current step, parted by a space. m_steps must not be empty, since
    // last() needs an element.
    void note(const QString &text) { m_steps.last() += (m_steps.last().isEmpty() ? QString() : QStringLiteral(" ")) + text; }

    bool signedIn() const { return m_s.fixture.root->settingsStore()->hasAuthHeaders(); }

    /** Waits for the condition, reading what the server accepted meanwhile. */
    bool waitFor(const std::function<bool()> &condition)
    {
        // The result is false when the limit passes. Some callers ignore it and leave it to the
        // later checks to find what did not happen.
        return QTest::qWaitFor(
            [&] {
                absorb();
                return condition();
            },
            EventWait::limitMs);
    }

    /** Lets what runs without the page come to rest: the page takes input again, and the queue ended its run. */
    void settle()
    {
        // Running out of time is not reported as a problem here.
        waitFor([this] {
            return !m_s.models->infoConnectionsModel()->isBlockInput() && !m_s.screen->isQueueRunning();
        });
    }

    /** The latest answers send the server accepted, and whether it held the inspector's photo. */
    void absorb()
    {
        const QList<TestHttpServer::Request> sends =
            m_s.fixture.server.requests(QStringLiteral("POST"), m_s.held.answersPath());
        int accepted = -1;
        // Refused sends are passed over. With m_taken at 3 and two new requests answered 200 and
        // 503, index 3 becomes the accepted one and m_taken moves to 5, so neither is read twice.
        for (int i = m_taken; i < sends.size(); ++i) {
            if (sends.at(i).repliedStatus == 200)
                accepted = i;
        }
        m_taken = sends.size();
        if (accepted < 0)
            return;
        m_lastAccepted = QJsonDocument::fromJson(sends.at(accepted).body).object();
        // 701 is the id the server's upload reply gives this phone's photo, and 801 belongs to the
        // other phone's.
        if (answerIds(m_lastAccepted, 103).contains(701))
            m_serverHoldsOwnPhoto = true;
    }

    void signInAgain()
    {
        // The same user and token as at the other sign-ins of the day, so the inspector comes back
        // to their own stored data.
        m_s.signIn(1, "T1");
        reopen();
    }

    void reopen()
    {
        // Half of the openings go through the row's details page and half straight through the
        // scene's reopen(), so both ways meet the state the steps before left.
        if (pick(2) == 0) {
            note(QStringLiteral("(opened from details)"));
            if (!m_s.reopenFromDetails())
                m_problems << QStringLiteral("the task did not open from its details page");
            return;
        }
        m_s.reopen();
    }

    /** Shows the question, as the page's Next and Back do: what the question shown holds is stored first. */
    bool moveTo(int question)
    {
        // A refusal is written down as a problem here, so callers only have to stop.
        if (!m_s.page->storeBeforeLeaving()) {
            m_problems << QStringLiteral("the page refused to leave its question");
            return false;
        }
        m_s.showQuestion(question);
        return true;
    }

    void take(Step step, int n)
    {
        // A token refused in an earlier step may have ended the sign-in without a new one
        // following, and the steps below need the page open.
        if (!signedIn()) {
            note(QStringLiteral("(signed in)"));
            signInAgain();
        }
        switch (step) {
        case Step::Text: {
            const int component = pick(2) == 0 ? 100 : 101;
            // The seed and the step number make the text unique within the day, so an older text
            // that reached the server cannot pass for this one.
            const QString text = QStringLiteral("day %1 text %2").arg(m_seed).arg(n);
            const bool save = pick(2) == 0;
            note(QStringLiteral("typed %1%2").arg(component).arg(save ? "" : " (not saved)"));
            if (!moveTo(questionOf(component)) || !m_s.type(questionOf(component), component, text, save)) {
                m_problems << QStringLiteral("text %1 is not shown").arg(component);
                return;
            }
            // The model changes only after the field took the value. An unsaved text counts as the
            // inspector's change just as a saved one does.
            m_mine[component] = text;
            m_unsent.insert(component);
            m_changedNow.insert(component);
            break;
        }
        case Step::Tick: {
            // The tick is turned over from its last known state, so the step is a real change each
            // time.
            const bool ticked = !m_mine.value(102).toBool();
            note(QStringLiteral("tick %1").arg(ticked ? "on" : "off"));
            if (!moveTo(0) || !m_s.type(0, 102, ticked, true)) {
                m_problems << QStringLiteral("the tick is not shown");
                return;
            }
            m_mine[102] = ticked;
            m_unsent.insert(102);
            m_changedNow.insert(102);
            break;
        }
        case Step::Photo:
            // The server answers an upload for this task with id 701 whichever photo it is, so a
            // second photo could not be told from the first.
            if (m_photoAdded) {
                note(QStringLiteral("(a photo taken already)"));
                return;
            }
            note(QStringLiteral("photo"));
            if (!moveTo(1) || !m_s.addPhoto(103)) {
                m_problems << QStringLiteral("the photo was not attached");
                return;
            }
            m_photoAdded = true;
            m_photoUnsent = true;
            m_photoNow = true;
            break;
        case Step::OtherPhoneSends: {
            QJsonObject theirs = m_s.held.sendOf({{100, QStringLiteral("B%1 one").arg(n)},
                                                  {101, QStringLiteral("B%1 two").arg(n)},
                                                  {104, QStringLiteral("B%1 three").arg(n)}});
            m_s.held.take(otherPhonesSend(n));
            // In one case of three the lists are not refreshed, and the phone goes on without
            // having been told of the other phone's send.
            const bool refresh = pick(3) != 0;
            note(QStringLiteral("the other phone sent%1").arg(refresh ? ", lists refreshed" : ""));
            if (refresh)
                m_s.refreshLists();
            break;
        }
        case Step::Send:
            send(n);
            break;
        case Step::SendCut:
            sendCut();
            break;
        case Step::SignOutAndIn:
            note(QStringLiteral("signed out and in"));
            m_s.models->currentUserModel()->logout();
            if (!waitFor([this] { return !signedIn(); }))
                m_problems << QStringLiteral("the sign-out did not end the sign-in");
            signInAgain();
            break;
        case Step::Restart:
            note(QStringLiteral("the program ended and started"));
            // Nothing is stored on purpose before the restart, unlike in Reopen. The sign-in
            // follows only if the token did not outlast the restart.
            m_s.restart();
            if (!signedIn())
                m_s.signIn(1, "T1");
            reopen();
            break;
        case Step::Reopen:
            note(QStringLiteral("reopened"));
            if (!m_s.page->storeBeforeLeaving()) {
                m_problems << QStringLiteral("the page refused to be left");
                return;
            }
            reopen();
            break;
        }
        // Brings the page and the queue to rest before the results are read. The branches that
        // return early skip it.
        settle();
    }

    /** The page's Send, its answers and photo met by a 200, a 401 or a 503 drawn from the seed. */
    void send(int n)
    {
        note(QStringLiteral("Send"));
        // Sets one refusal for the next request to the path: a draw of 0 refuses the token, 1
        // gives a 503, and 2 to 9 leave the usual reply, so eight requests in ten go through.
        const auto refusal = [this](const QString &path, const char *what) {
            const int drawn = pick(10);
            TestHttpServer::Reply reply;
            if (drawn == 0)
                reply = refusedToken();
            else if (drawn == 1) {
                reply.status = 503;
                reply.body = "{}";
            } else {
                return;
            }
            m_s.fixture.server.setNextReply(QStringLiteral("POST"), path, reply);
            note(QStringLiteral("(%1 %2)").arg(what).arg(reply.status));
        };
        // One Send in eight takes this road, where the refusals below are not drawn.
        if (pick(8) == 0) {
            // The answers' reply comes late: the next step begins before it.
            TestHttpServer::Reply late;
            late.body = R"({"success":true})";
            late.held = true;
            m_s.fixture.server.setNextReply(QStringLiteral("POST"), m_s.held.answersPath(), late);
            note(QStringLiteral("(answers' reply late)"));
            const int posts = m_s.answerPosts();
            m_s.screen->sendAnswers();
            // The wait also ends when the page takes input again without having posted; otherwise
            // such a Send would use up the whole limit.
            waitFor([&] { return m_s.answerPosts() > posts || !m_s.models->infoConnectionsModel()->isBlockInput(); });
            // Meanwhile the other phone sends, and the lists may learn it before the reply comes.
            m_s.held.take(otherPhonesSend(200 + n));
            const bool refresh = pick(2) == 0;
            note(QStringLiteral("(the other phone sent meanwhile%1)").arg(refresh ? ", lists refreshed" : ""));
            if (refresh)
                m_s.refreshLists();
            // Released only after the other phone's send, so this phone's success reply comes when
            // the server has already moved on.
            m_s.fixture.server.releaseHeld();
            waitFor([&] { return !m_s.models->infoConnectionsModel()->isBlockInput(); });
            return;
        }
        refusal(m_s.held.answersPath(), "answers");
        // Without a waiting photo no upload is expected, and a refusal set for it would have
        // nothing to meet.
        if (m_photoUnsent)
            refusal(imagesPath, "photo");
        const int before = m_s.told.size();
        m_s.screen->sendAnswers();
        // A message alone is not enough, since the page may still be working when it appears; the
        // Send counts as ended when input is free as well.
        if (!waitFor([&] {
                return m_s.told.size() > before && !m_s.models->infoConnectionsModel()->isBlockInput();
            })) {
            m_problems << QStringLiteral("Send %1 told nothing").arg(n);
            return;
        }
        settle();
        // A refusal the Send never met is dropped, so that it does not hit a later step whose log
        // says nothing of it.
        m_s.fixture.server.clearNextReplies();
    }

    /** What the other phone sends: its texts, a tick or none, and its photo beside this phone's or without it. */
    QJsonObject otherPhonesSend(int n)
    {
        // The number keeps the texts of different callers apart: plain steps use 0 to 13, cuts 100
        // to 105, and late replies start at 199.
        QJsonObject theirs = m_s.held.sendOf({{100, QStringLiteral("B%1 one").arg(n)},
                                              {101, QStringLiteral("B%1 two").arg(n)},
                                              {104, QStringLiteral("B%1 three").arg(n)}});
        // 0 leaves the tick out of the send, 1 sends it on and 2 sends it off.
        const int tick = pick(3);
        if (tick > 0)
            theirs = ServerHeldExecution::withAnswer(theirs, 102, tick == 1);
        QJsonArray photos{801};
        // Once the server has had this phone's photo, the other phone passes it on in three cases
        // of four and leaves it out in the fourth.
        if (m_serverHoldsOwnPhoto && pick(4) != 0)
            photos.append(701);
        return ServerHeldExecution::withAnswer(theirs, 103, photos);
    }

    void sendCut()
    {
        // Only a copy the phone already knows to be newer makes the Send load content first, and
        // that loading is what gets cut.
        const bool newer =
            NewerServerCopies::standingOf(m_s.executionId).kind == NewerServerCopies::Standing::Kind::Reloadable;
        if (!newer) {
            note(QStringLiteral("(no newer copy: a plain Send)"));
            send(-1);
            return;
        }
        // The six values of CutAt are cast straight from the draw, so the count here and the names
        // in cuts have to follow the enum, in its order.
        CutAt at = CutAt(pick(6));
        // A queue cut needs a request of the other task to refuse. With nothing waiting there none
        // would go out, and the sign-in would not end.
        if ((at == CutAt::QueueAnswersRefused || at == CutAt::QueueUploadRefused)
            && UnsentExecutions::waitingOf(8506).waiting == UnsentExecutions::Waiting::Nothing)
            at = CutAt::ListsRefused;
        if (at == CutAt::QueueUploadRefused && m_otherPhotoSent)
            at = CutAt::QueueAnswersRefused;
        const Release release = Release(pick(4));
        const bool otherSends = pick(3) == 0;
        static const char *const cuts[] = {"lists 401", "queue answers 401", "queue photo 401", "sign-out", "end",
                                           "page left"};
        static const char *const releases[] = {"before the sign-in", "after the sign-in", "after the reopening",
                                               "after the next Send"};
        // The places are filled by number, not by where they stand: the remark about the other
        // phone is the third argument but is printed right after the cut's name.
        note(QStringLiteral("Send cut by %1%3, the copy given %2")
                 .arg(cuts[int(at)], releases[int(release)],
                      otherSends ? QStringLiteral(" (the other phone sent while it loaded)") : QString()));
        TestHttpServer::Reply copy;
        // The body is taken now, before the other phone may send again below, so in that case the
        // copy is already out of date when it arrives.
        copy.body = m_s.held.reply();
        copy.held = true;
        m_s.fixture.server.setNextReply(QStringLiteral("GET"), m_s.held.contentPath(), copy);
        const int gets = m_s.contentGets();
        m_s.screen->sendAnswers();
        // The cut must fall while the copy loads, so nothing is cut until the request has reached
        // the server.
        if (!waitFor([&] { return m_s.contentGets() > gets; })) {
            m_problems << QStringLiteral("the Send did not load the newer copy");
            return;
        }
        if (otherSends) {
            m_s.held.take(otherPhonesSend(100 + int(at)));
            // For ListsRefused the refused refresh is itself the cut, so no successful one goes
            // before it.
            if (at != CutAt::ListsRefused)
                m_s.refreshLists();
        }
        switch (at) {
        case CutAt::ListsRefused:
            m_s.refreshRefused();
            break;
        case CutAt::QueueAnswersRefused:
            // The refusal is set before the queue starts, or the request could get the usual reply
            // first.
            m_s.fixture.server.setNextReply(QStringLiteral("POST"), m_s.other.answersPath(), refusedToken());
            QVERIFY(m_s.fixture.root->localStorage()->setExecutionReadyToSend(8506, true));
            emit m_s.screen->restartBackgroundSending();
            break;
        case CutAt::QueueUploadRefused:
            m_s.fixture.server.setNextReply(QStringLiteral("POST"), otherImagesPath, refusedToken());
            QVERIFY(m_s.fixture.root->localStorage()->setExecutionReadyToSend(8506, true));
            emit m_s.screen->restartBackgroundSending();
            m_otherPhotoSent = true;
            break;
        case CutAt::SignOut:
            m_s.models->currentUserModel()->logout();
            break;
        case CutAt::End:
            m_s.restart();
            // Released after the restart, so the copy cannot reach the page before the program has
            // ended.
            m_s.fixture.server.releaseHeld();
            if (!signedIn())
                m_s.signIn(1, "T1");
            reopen();
            // Neither this cut nor PageLeft ends the sign-in by itself, so both return before the
            // wait for that below.
            return;
        case CutAt::PageLeft:
            if (!m_s.screen->leaveExecution())
                m_problems << QStringLiteral("the page was not left");
            m_s.fixture.server.releaseHeld();
            waitFor([this] { return !m_s.models->infoConnectionsModel()->isBlockInput(); });
            reopen();
            return;
        }
        if (!waitFor([this] { return !signedIn(); })) {
            m_problems << QStringLiteral("the 401 did not end the sign-in");
            m_s.fixture.server.releaseHeld();
            return;
        }
        // Settling here lets the copy be dealt with while nobody is signed in, before the new
        // sign-in can change the outcome.
        if (release == Release::BeforeSignIn) {
            m_s.fixture.server.releaseHeld();
            settle();
        }
        m_s.signIn(1, "T1");
        if (release == Release::AfterSignIn)
            m_s.fixture.server.releaseHeld();
        reopen();
        if (release == Release::AfterNextSend) {
            settle();
            const int before = m_s.told.size();
            note(QStringLiteral("Send"));
            m_s.screen->sendAnswers();
            // gets + 1 is the request that was cut, so a higher count means the content was asked
            // for again, and the Send got far enough either way.
            waitFor([&] { return m_s.told.size() > before || m_s.contentGets() > gets + 1; });
        }
        // For AfterReopen and AfterNextSend this is the moment the copy is given.
        m_s.fixture.server.releaseHeld();
        if (release == Release::AfterNextSend)
            waitFor([&] { return !m_s.models->infoConnectionsModel()->isBlockInput(); });
    }

    /** Whatever the page called sent since the last check: the server took the inspector's changes, shown still. */
    void checkSent()
    {
        // The page's Send, or the queue's, which names the task.
        const int queued = m_s.told.filter(QStringLiteral("(№8505) успешно отправлено")).size();
        const int sent = m_s.told.filter(sentText).size() + queued;
        // No new success message means nothing was promised, so the changes stay unsent and wait
        // for a later check.
        if (sent <= m_sentTold)
            return;
        // When the queue told it in this step, the page's fields are not compared, even if the
        // page told it as well.
        const bool byPage = queued == m_queuedTold;
        m_queuedTold = queued;
        m_sentTold = sent;
        const QJsonObject &body = m_lastAccepted;
        // The tick is compared as a truth value, because it may be written as 1 or as true; a text
        // has to match exactly.
        const auto holds = [&body](int component, const QVariant &value) {
            const QJsonValue held = ServerHeldExecution::answerIn(body, component);
            return component == 102 ? held.toVariant().toBool() == value.toBool()
                                    : held == QJsonValue::fromVariant(value);
        };
        // The queue's send may have been built before a change of the step it ended in: that change is still to go.
        QSet<int> still;
        for (int component : qAsConst(m_unsent)) {
            if (holds(component, m_mine.value(component)))
                continue;
            // A text typed in this very step may miss a send built just before it and stays
            // unsent; a change from an earlier step has no such excuse and is a problem.
            if (m_changedNow.contains(component)) {
                still.insert(component);
                continue;
            }
            m_problems << QStringLiteral("told sent, while the server took %1 for %2, not the inspector's %3")
                              .arg(QString::fromUtf8(QJsonDocument(QJsonArray{ServerHeldExecution::answerIn(body, component)})
                                                         .toJson(QJsonDocument::Compact)))
                              .arg(component)
                              .arg(m_mine.value(component).toString());
        }
        bool photoStill = false;
        if (m_photoUnsent && !answerIds(body, 103).contains(701)) {
            // The photo follows the same rule as the fields: taken in this step, it may still be
            // on its way.
            if (m_photoNow)
                photoStill = true;
            else
                m_problems << QStringLiteral("told sent, while the server took no photo of the inspector's");
        }
        // The page shows what the inspector left on it.
        for (int component : byPage ? m_unsent - m_changedNow : QSet<int>()) {
            // A field of the other question is not on the page yet, so its question is shown
            // first.
            if (!m_s.field(component)) {
                m_s.showQuestion(questionOf(component));
            }
            BaseComponentViewModel *shown = m_s.field(component);
            if (!shown) {
                m_problems << QStringLiteral("field %1 is not shown after the send").arg(component);
                continue;
            }
            const QVariant value = shown->property("answerLiveData");
            const bool same = component == 102 ? value.toBool() == m_mine.value(component).toBool()
                                               : value.toString() == m_mine.value(component).toString();
            if (!same)
                m_problems << QStringLiteral("after the send the page shows \"%1\" in %2, not the inspector's \"%3\"")
                                  .arg(value.toString())
                                  .arg(component)
                                  .arg(m_mine.value(component).toString());
        }
        // What the server was seen to take leaves the set, and only changes too new for this send
        // are carried on.
        m_unsent = still;
        m_photoUnsent = photoStill;
    }

    // Gives the inspector up to three undisturbed Sends to get the remaining changes through, then
    // asks that nothing is left.
    void endOfDay()
    {
        m_steps << QStringLiteral("end of the day:");
        // Refusals and held replies left from the day are cleared away, so the last Sends meet the
        // server's usual replies.
        m_s.fixture.server.clearNextReplies();
        m_s.fixture.server.releaseHeld();
        if (!signedIn())
            signInAgain();
        for (int round = 0; round < 3 && m_problems.isEmpty(); ++round) {
            // The rounds end early only when storage and the model agree that nothing is left; one
            // of them alone is not enough.
            if (UnsentExecutions::waitingOf(m_s.executionId).waiting == UnsentExecutions::Waiting::Nothing
                && m_unsent.isEmpty() && !m_photoUnsent)
                break;
            if (!m_s.page->storeBeforeLeaving())
                m_problems << QStringLiteral("the page refused to be left at the end");
            reopen();
            // The inspector looks over every question, as the words of a refused Send ask.
            if (!moveTo(1) || !moveTo(0))
                return;
            const int before = m_s.told.size();
            m_s.screen->sendAnswers();
            if (!waitFor([&] {
                    return m_s.told.size() > before && !m_s.models->infoConnectionsModel()->isBlockInput();
                }))
                m_problems << QStringLiteral("the last Send told nothing");
            settle();
            absorb();
            checkSent();
            note(QStringLiteral("Send"));
        }
        if (!m_problems.isEmpty())
            return;
        // Storage and the model are asked separately: storage may say that nothing waits although
        // a change was never covered by a success message, and that is a loss too.
        if (UnsentExecutions::waitingOf(m_s.executionId).waiting != UnsentExecutions::Waiting::Nothing)
            m_problems << QStringLiteral("the answers still wait after the last Sends");
        if (!m_unsent.isEmpty() || m_photoUnsent)
            m_problems << QStringLiteral("the inspector's changes were never told sent");
    }

    unsigned m_seed;
    std::mt19937 m_random;
    FieldsScene m_s;
    // The value the inspector last gave each field, by component: texts for 100 and 101, a bool
    // for 102.
    QMap<int, QVariant> m_mine;
    /** The fields the inspector changed since the page last called the answers sent. */
    QSet<int> m_unsent;
    /** What the inspector changed in the step under way. */
    QSet<int> m_changedNow;
    // The photo's counterpart to m_changedNow, reset before each drawn step.
    bool m_photoNow = false;
    bool m_photoAdded = false;
    bool m_photoUnsent = false;
    // Set once an accepted send named photo 701 and never reset.
    bool m_serverHoldsOwnPhoto = false;
    bool m_otherPhotoSent = false;
    QJsonObject m_lastAccepted;
    // The index of the first answers request that absorb() has not read yet.
    int m_taken = 0;
    // Success messages counted so far, the page's and the queue's together; m_queuedTold below
    // holds the queue's share, which tells the two apart.
    int m_sentTold = 0;
    int m_queuedTold = 0;
    QStringList m_steps;
    QStringList m_problems;
};

} // namespace

/**
 * Seeded days of an inspector while another phone of the account sends the same task and the lists learn it: what
 * the inspector changed is what the server took whenever the page calls it sent, and the page still shows it.
 * TELVARION_RANDOM_SEED (and TELVARION_RANDOM_SEQUENCES) runs chosen ones.
 */
class NewerCopyRandomDayTest : public QObject
{
    Q_OBJECT

private slots:
    void theInspectorsChangesReachTheServer_data() { RandomSeeds::addSeedRows(700, 24, 3); }

    void theInspectorsChangesReachTheServer()
    {
        // Day is handed over as a type, and its constructor from a seed and run() are all it
        // offers publicly, so a change to either has to suit this helper.
        const QString failed = RandomSeeds::failedDays<Day>();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
};

TELVARION_TEST(NewerCopyRandomDayTest)

#include "NewerCopyRandomDayTest.moc"
