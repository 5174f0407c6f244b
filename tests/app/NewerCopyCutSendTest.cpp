#include "NewerCopyFieldsScene.h"
#include "TestRegistry.h"

#include "storage/database/UnsentExecutions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>

namespace {

using namespace NewerCopyFields;

/** Where the Send over the newer copy is cut, before the same inspector signs in again and sends. */
enum class Cut
{
    /** While the copy loads, the server refuses the token on the main list's refresh. */
    ListsRefused,
    /** While the copy loads, the server refuses the token on the queue's send of another task's answers. */
    QueueAnswersRefused,
    /** While the copy loads, the server refuses the token on the upload of another task's photo. */
    QueueUploadRefused,
    /** The server refuses the token on the copy's own request. */
    CopyRefused,
    /** While the copy loads, the inspector signs out. */
    SignOut,
    /** While the copy loads, the program ends; it starts again. */
    End,
    /** The connection drops in the middle of the copy's reply. */
    Drop,
    /** The inspector leaves the task's page while the copy loads; the copy comes after. */
    PageLeft,
    /** The copy is stored; the server refuses the token on the upload of this Send's photo. */
    UploadRefused,
    /** The copy is stored; while this Send's photo uploads, the server refuses the token on the lists' refresh. */
    ListsRefusedWhileUploading,
    /** The copy is stored; the server refuses the token on the answers. */
    AnswersRefused,
    /** The copy is stored; while the answers go, the server refuses the token on the lists' refresh. */
    ListsRefusedWhileAnswering,
};

/** What a send after the cut holds: the page's values, and what the other phone sent where the page changed nothing. */
struct Expected
{
    static QJsonValue text(const QJsonObject &body, int componentId)
    {
        return ServerHeldExecution::answerIn(body, componentId);
    }

    /** The ids the answer of the component names (files, values ticked), in order. */
    static QList<int> ids(const QJsonObject &body, int componentId) { return answerIds(body, componentId); }

    /** What differs in the send from the page's values joined with the other phone's; empty when nothing does. */
    static QString differences(const QJsonObject &body)
    {
        QStringList differing;
        const auto expect = [&](int componentId, const QJsonValue &value) {
            if (text(body, componentId) != value)
                differing << QStringLiteral("%1: %2").arg(componentId).arg(
                    QString::fromUtf8(QJsonDocument(QJsonArray{text(body, componentId)}).toJson(QJsonDocument::Compact)));
        };
        expect(100, QStringLiteral("A-one"));
        expect(101, QStringLiteral("A-two"));
        // A tick goes as the phone writes it (1 or true): ticked, whichever.
        if (!text(body, 102).toVariant().toBool())
            differing << QStringLiteral("102: not ticked");
        expect(104, QStringLiteral("B3"));
        for (const auto &expected : {qMakePair(103, QList<int>({701, 801})), qMakePair(105, QList<int>({4, 6}))}) {
            if (ids(body, expected.first) == expected.second)
                continue;
            QStringList named;
            for (int id : ids(body, expected.first))
                named << QString::number(id);
            differing << QStringLiteral("%1: [%2]").arg(expected.first).arg(named.join(QLatin1Char(',')));
        }
        return differing.join(QLatin1String("; "));
    }
};

} // namespace

Q_DECLARE_METATYPE(Cut)
Q_DECLARE_METATYPE(Between)

/**
 * A Send over the server's newer copy of an own task, whose page changed two texts, a tick and a photo, cut wherever
 * it can be, and the same inspector's sign-in and next Send: whatever goes to the server holds the page's values, the
 * other phone's where the page changed nothing, and the Send says it was sent with nothing left waiting.
 */
class NewerCopyCutSendTest : public QObject
{
    Q_OBJECT

private slots:
    void theNextSendKeepsWhatThePageChanged_data()
    {
        QTest::addColumn<Cut>("cut");
        QTest::addColumn<Between>("between");
        QTest::addColumn<bool>("fromDetails");
        QTest::addColumn<bool>("refreshed");
        const QList<QPair<const char *, Cut>> cuts = {
            {"a 401 of the lists while the copy loads", Cut::ListsRefused},
            {"a 401 of another task's queued answers while the copy loads", Cut::QueueAnswersRefused},
            {"a 401 of another task's queued photo while the copy loads", Cut::QueueUploadRefused},
            {"a 401 of the copy's request", Cut::CopyRefused},
            {"signed out while the copy loads", Cut::SignOut},
            {"the program's end while the copy loads", Cut::End},
            {"the connection dropped in the copy", Cut::Drop},
            {"the page left while the copy loads", Cut::PageLeft},
            {"the copy stored, a 401 of the photo's upload", Cut::UploadRefused},
            {"the copy stored, a 401 of the lists while the photo uploads", Cut::ListsRefusedWhileUploading},
            {"the copy stored, a 401 of the answers", Cut::AnswersRefused},
            {"the copy stored, a 401 of the lists while the answers go", Cut::ListsRefusedWhileAnswering}};
        const QList<QPair<const char *, Between>> betweens = {
            {"signed in again", Between::Nothing},
            {"the replies under way came, signed in again", Between::RepliesFirst},
            {"another inspector signed in and out, signed in again", Between::AnotherInspector}};
        for (const auto &cut : cuts) {
            const bool signsOut = cut.second != Cut::End && cut.second != Cut::Drop && cut.second != Cut::PageLeft;
            for (const auto &between : betweens) {
                if (!signsOut && between.second != Between::Nothing)
                    continue;
                for (const bool refreshed : {false, true}) {
                    for (const bool fromDetails : {false, true}) {
                        if (between.second != Between::Nothing && (!refreshed || fromDetails))
                            continue;
                        QTest::addRow("%s, %s, %s, %s", cut.first, signsOut ? between.first : "",
                                      refreshed ? "the lists refreshed before the Send" : "no refresh",
                                      fromDetails ? "opened from the row's details page" : "opened on the device")
                            << cut.second << between.second << fromDetails << refreshed;
                    }
                }
            }
        }
    }

    void theNextSendKeepsWhatThePageChanged()
    {
        QFETCH(Cut, cut);
        QFETCH(Between, between);
        QFETCH(bool, fromDetails);
        QFETCH(bool, refreshed);
        FieldsScene scene;
        QVERIFY(scene.sentThenSentElsewhere());
        QVERIFY(scene.writeOnPage());
        const int posts = scene.answerPosts();
        const int gets = scene.contentGets();

        const bool whileLoading = cut != Cut::UploadRefused && cut != Cut::ListsRefusedWhileUploading
            && cut != Cut::AnswersRefused && cut != Cut::ListsRefusedWhileAnswering;
        TestHttpServer::Reply copy = cut == Cut::CopyRefused ? refusedToken() : TestHttpServer::Reply();
        if (cut != Cut::CopyRefused)
            copy.body = scene.held.reply();
        if (cut == Cut::Drop)
            copy.dropAfter = 10;
        else if (whileLoading)
            copy.held = true;
        scene.fixture.server.setNextReply(QStringLiteral("GET"), scene.held.contentPath(), copy);
        TestHttpServer::Reply heldReply;
        heldReply.held = true;
        if (cut == Cut::UploadRefused)
            scene.fixture.server.setNextReply(QStringLiteral("POST"), imagesPath, refusedToken());
        if (cut == Cut::AnswersRefused)
            scene.fixture.server.setNextReply(QStringLiteral("POST"), scene.held.answersPath(), refusedToken());
        if (cut == Cut::ListsRefusedWhileUploading) {
            heldReply.body = R"({"id":701,"url":"https:\/\/files.example\/701.jpg"})";
            scene.fixture.server.setNextReply(QStringLiteral("POST"), imagesPath, heldReply);
        }
        if (cut == Cut::ListsRefusedWhileAnswering) {
            heldReply.body = "{\"success\":true}";
            scene.fixture.server.setNextReply(QStringLiteral("POST"), scene.held.answersPath(), heldReply);
        }
        if (cut == Cut::QueueAnswersRefused)
            scene.fixture.server.setNextReply(QStringLiteral("POST"), scene.other.answersPath(), refusedToken());
        if (cut == Cut::QueueUploadRefused)
            scene.fixture.server.setNextReply(QStringLiteral("POST"), otherImagesPath, refusedToken());
        const int images = scene.fixture.requestCount(QStringLiteral("POST"), imagesPath);

        scene.told.clear();
        scene.screen->sendAnswers();
        TRY_COMPARE(scene.contentGets(), gets + 1);
        switch (cut) {
        case Cut::ListsRefused:
            scene.refreshRefused();
            break;
        case Cut::QueueAnswersRefused:
        case Cut::QueueUploadRefused:
            scene.queueOtherTask();
            break;
        case Cut::SignOut:
            scene.models->currentUserModel()->logout();
            break;
        case Cut::End:
            scene.restart();
            scene.fixture.server.releaseHeld();
            break;
        case Cut::Drop:
            TRY_VERIFY(scene.told.filter(QStringLiteral("8505")).size() >= 1);
            break;
        case Cut::PageLeft:
            QVERIFY(scene.screen->leaveExecution());
            scene.fixture.server.releaseHeld();
            TRY_VERIFY(scene.told.filter(QStringLiteral("8505")).size() >= 1);
            break;
        case Cut::ListsRefusedWhileUploading:
            TRY_COMPARE(scene.fixture.requestCount(QStringLiteral("POST"), imagesPath), images + 1);
            scene.refreshRefused();
            break;
        case Cut::ListsRefusedWhileAnswering:
            TRY_COMPARE(scene.answerPosts(), posts + 1);
            scene.refreshRefused();
            break;
        case Cut::CopyRefused:
            scene.fixture.server.releaseHeld();
            break;
        case Cut::UploadRefused:
        case Cut::AnswersRefused:
            break;
        }
        if (cut != Cut::End && cut != Cut::Drop && cut != Cut::PageLeft)
            scene.signInAgain(between);
        // A file accepted after its sign-in ended leaves the rest of its send to the inspector.
        const bool leftToInspector = cut == Cut::ListsRefusedWhileUploading && between != Between::RepliesFirst;
        if (leftToInspector)
            TRY_VERIFY(!scene.told.filter(QStringLiteral("принят сервером")).isEmpty());
        // Whatever the sign-in's own roads send goes first; the server takes the last body it received.
        if (!leftToInspector)
            TRY_VERIFY(UnsentExecutions::waitingOf(scene.executionId).waiting != UnsentExecutions::Waiting::ForNetwork);
        if (cut == Cut::QueueAnswersRefused || cut == Cut::QueueUploadRefused)
            TRY_COMPARE(UnsentExecutions::waitingOf(8506).waiting, UnsentExecutions::Waiting::Nothing);
        if (scene.answerPosts() > posts)
            QVERIFY(scene.held.takeLastSend());
        if (refreshed)
            scene.refreshLists();

        // The inspector opens the task again from the list where the cut closed it.
        const QString listed = scene.fixture.root->taskRepository()->getTasksByExecutionId(scene.executionId).value(0).type;
        if (fromDetails)
            QVERIFY2(scene.reopenFromDetails(), qPrintable(listed + QLatin1String(": ") + scene.told.join(QLatin1String(" | "))));
        else if (cut == Cut::Drop)
            scene.showQuestion(0);
        else
            scene.reopen();
        QVERIFY(scene.field(100));
        QCOMPARE(scene.field(100)->property("answerLiveData").toString(), QStringLiteral("A-one"));
        QCOMPARE(scene.field(102)->property("answerLiveData").toBool(), true);
        scene.told.clear();
        QVERIFY2(scene.sendAndTake(), qPrintable(scene.told.join(QLatin1String(" | "))));
        QVERIFY2(scene.told.filter(sentText).size() == 1, qPrintable(scene.told.join(QLatin1String(" | "))));
        QCOMPARE(UnsentExecutions::waitingOf(scene.executionId).waiting, UnsentExecutions::Waiting::Nothing);
        // Every body that reached the server since the cut holds the page's values beside the other phone's.
        const QList<QJsonObject> sends = scene.sendsFrom(posts);
        QVERIFY(!sends.isEmpty());
        for (int i = 0; i < sends.size(); ++i)
            QVERIFY2(Expected::differences(sends.at(i)).isEmpty(),
                     qPrintable(QStringLiteral("send %1 of %2: %3 | told: %4")
                                    .arg(i + 1)
                                    .arg(sends.size())
                                    .arg(Expected::differences(sends.at(i)), scene.told.join(QLatin1String(" | ")))));
    }
};

TELVARION_TEST(NewerCopyCutSendTest)

#include "NewerCopyCutSendTest.moc"
