#include "AccountFixture.h"
#include "EventWait.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "TestRegistry.h"

#include "network/JsonNetworkManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

using MetaCall::invoke;

namespace {

const QString post = QStringLiteral("POST");
const QString notificationsPath = QStringLiteral("/api/v1/actor/notifications");

constexpr int inspectorA = 3;
constexpr int inspectorB = 4;

/** The latitudes of the positions taken, one per moment of the day, told apart in every body. */
constexpr double takenByA = 55.1;
constexpr double takenSignedOutFirst = 55.2;
constexpr double takenSignedOutSecond = 55.3;
constexpr double takenAfterTheSignIn = 55.4;

QByteArray digits(double latitude)
{
    return QString::number(latitude, 'g', QLocale::FloatingPointShortest).toUtf8();
}

/** A file with this text under the folder "Telvarion" of a standard location; its path. */
QString writeInAppFolder(QStandardPaths::StandardLocation location, const QString &name, const QByteArray &text)
{
    const QString folder = QStandardPaths::standardLocations(location).last() + QStringLiteral("/Telvarion");
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return file.fileName();
}

} // namespace

/**
 * The end of a sign-in, driven through the pages: inspector A records a daily track, the sign-in ends (a
 * sign-out, or the server refusing A's token), the program starts again while nobody is signed in, positions
 * come, and then A or inspector B signs in.
 */
class SignInEndTest : public AccountTestCase
{
    Q_OBJECT

private:
    void fix(double latitude, double longitude) { f->source->deliver(TestPositionSource::fix(latitude, longitude)); }

    /** The refused token signs the user out, as the composition root wires it. */
    void wireRefusals()
    {
        QObject::connect(&f->client.transport.manager, &JsonNetworkManager::authorizationFailed,
                         f->currentUser.get(), &CurrentUserModel::logout);
    }

    void setOnline(bool online)
    {
        m_environment->connman->setState(online ? QStringLiteral("online") : QStringLiteral("offline"));
        TRY_COMPARE(f->networkState.isNetworkAvailable(), online);
    }

    QList<TestHttpServer::Request> trackPosts() const { return f->server().requests(post, dailyTrackPath); }

    /** Waits until no upload of the track is out and the server saw at least this many. */
    void waitForTrackPosts(int count)
    {
        TRY_VERIFY(trackPosts().size() >= count);
        TRY_VERIFY(!f->dailyTrackInteractor.isSending());
    }

    /** The latitudes of the stored track points. */
    QList<double> storedLatitudes() const
    {
        QList<double> latitudes;
        for (const LocationData &point : f->dailyTrackInteractor.getStoredPoints())
            latitudes << point.latitude;
        return latitudes;
    }

    void signIn(int id)
    {
        f->replySignIn(id, QStringLiteral("inspector"));
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("user%1@example.org").arg(id), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        TRY_VERIFY(!f->info.isBlockInput());
    }

private slots:
    void positionsGoOnlyUnderTheSignInTheyWereTakenIn_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<int>("next");

        for (const QString &end : {QStringLiteral("sign-out"), QStringLiteral("refused token")}) {
            for (const bool offline : {false, true}) {
                for (const int next : {inspectorA, inspectorB}) {
                    // After a refused token the server also refuses what comes without one.
                    const QString name = QStringLiteral("%1, start %2, then %3")
                                             .arg(end, offline ? QStringLiteral("offline") : QStringLiteral("online"),
                                                  next == inspectorA ? QStringLiteral("A again")
                                                                     : QStringLiteral("B"));
                    QTest::newRow(qPrintable(name)) << end << offline << next;
                }
            }
        }
    }

    void positionsGoOnlyUnderTheSignInTheyWereTakenIn()
    {
        QFETCH(QString, end);
        QFETCH(bool, offline);
        QFETCH(int, next);
        // The connection manager is asked for: it tells "offline" for the start of a signed-out program.
        renew(true);
        setOnline(true);
        f->storeSignIn(inspectorA, QStringLiteral("inspector"));
        f->server().setReply(QStringLiteral("GET"), notificationsPath, 200,
                             R"({"notifications":[],"meta":{"current_page":1,"total_pages":1}})");
        // A's point is refused by the server: it waits on the device, A's.
        f->server().setReply(post, dailyTrackPath, 500, "{}");
        f->build();
        QVERIFY(f->dailyTrackInteractor.isEnabled());
        fix(takenByA, 37.1);
        waitForTrackPosts(1);
        QCOMPARE(storedLatitudes(), QList<double>{takenByA});
        const QString viewed = writeInAppFolder(QStandardPaths::DocumentsLocation, QStringLiteral("act-of-A.pdf"),
                                                "A's act");
        const QString saved = writeInAppFolder(QStandardPaths::DownloadLocation, QStringLiteral("journal-of-A.xlsx"),
                                               "A's journal");
        QVERIFY(!viewed.isEmpty() && !saved.isEmpty());

        if (end == QLatin1String("sign-out")) {
            invoke(f->currentUser.get(), "logout");
        } else {
            wireRefusals();
            f->server().setReply(QStringLiteral("GET"), notificationsPath, 401, "{}");
            f->notificationsModel.loadNotifications();
            TRY_VERIFY(!f->settings()->hasAuthHeaders());
        }
        QCOMPARE(f->pages.mid(f->pages.lastIndexOf("clear")), (QStringList{"clear", "push login"}));
        QVERIFY(!f->dailyTrackInteractor.isEnabled());
        QVERIFY(!QFileInfo::exists(viewed));
        QVERIFY(!QFileInfo::exists(saved));

        // The program starts again while nobody is signed in. The server takes anything, or refuses
        // nobody's token.
        const int signedOutAnswer = end == QLatin1String("sign-out") ? 200 : 401;
        f->server().setReply(post, dailyTrackPath, signedOutAnswer, "{}");
        f->server().setReply(QStringLiteral("GET"), notificationsPath, 401, "{}");
        const int postsSignedIn = trackPosts().size();
        if (offline)
            setOnline(false);
        f->pages.clear();
        f->build();
        wireRefusals();
        QVERIFY(!f->dailyTrackInteractor.isEnabled());
        QVERIFY(!f->dailyTrackModel->isCheckTimerActive());
        fix(takenSignedOutFirst, 37.2);
        fix(takenSignedOutSecond, 37.3);
        QTest::qWait(200);
        QCOMPARE(trackPosts().size(), postsSignedIn);
        QCOMPARE(storedLatitudes(), QList<double>{takenByA});
        // Nobody is signed in to sign out: the login page stays as it is.
        QVERIFY2(f->pages.isEmpty(), qPrintable(f->pages.join(", ")));

        if (offline)
            setOnline(true);
        f->server().setReply(QStringLiteral("GET"), notificationsPath, 200,
                             R"({"notifications":[],"meta":{"current_page":1,"total_pages":1}})");
        f->server().setReply(post, dailyTrackPath, 200, "{}");
        signIn(next);
        QVERIFY(f->dailyTrackInteractor.isEnabled());
        fix(takenAfterTheSignIn, 37.4);
        waitForTrackPosts(postsSignedIn + 1);
        TRY_VERIFY(storedLatitudes().isEmpty());

        QSet<double> sentUnderA;
        QSet<double> sentUnderNext;
        for (const TestHttpServer::Request &request : trackPosts()) {
            const QByteArray token = request.header("access-token");
            QVERIFY2(!token.isEmpty(), "a track upload went out without a sign-in");
            for (const double latitude : {takenByA, takenSignedOutFirst, takenSignedOutSecond, takenAfterTheSignIn}) {
                if (!request.body.contains(digits(latitude)))
                    continue;
                if (token == "T0")
                    sentUnderA.insert(latitude);
                else
                    sentUnderNext.insert(latitude);
            }
        }
        // No position of the signed-out time went out under any token.
        QCOMPARE(sentUnderA, QSet<double>{takenByA});
        if (next == inspectorA)
            QCOMPARE(sentUnderNext, (QSet<double>{takenByA, takenAfterTheSignIn}));
        else
            QCOMPARE(sentUnderNext, QSet<double>{takenAfterTheSignIn});
    }

    /**
     * A's point waits unsent when B signs in, so it is set aside with A's data; once B has signed out and A is
     * back, it goes under A's new sign-in, as A's.
     */
    void aPointSetAsideWithItsAccountGoesAtThatAccountsReturn()
    {
        f->storeSignIn(inspectorA, QStringLiteral("inspector"));
        f->server().setReply(QStringLiteral("GET"), notificationsPath, 200,
                             R"({"notifications":[],"meta":{"current_page":1,"total_pages":1}})");
        f->server().setReply(post, dailyTrackPath, 500, "{}");
        f->build();
        fix(takenByA, 37.1);
        waitForTrackPosts(1);
        QCOMPARE(storedLatitudes(), QList<double>{takenByA});
        invoke(f->currentUser.get(), "logout");

        f->server().setReply(post, dailyTrackPath, 200, "{}");
        signIn(inspectorB);
        QVERIFY(storedLatitudes().isEmpty());
        fix(takenAfterTheSignIn, 37.4);
        waitForTrackPosts(2);
        invoke(f->currentUser.get(), "logout");

        // A signs in again, with a token of its own this time.
        f->server().setReply(post, signInPath, 200, agentJson(inspectorA, QStringLiteral("inspector")),
                             {{"access-token", "T2"}, {"client", "C2"}, {"uid", "u2"}});
        f->signingInId = inspectorA;
        f->replyProfile();
        QSignalSpy successful(f->loginModel.get(), &LoginViewModel::loggedInSuccessful);
        invoke(f->loginModel.get(), "loginUser", {QStringLiteral("a@example.org"), QStringLiteral("p")});
        TRY_COMPARE(successful.count(), 1);
        QCOMPARE(storedLatitudes(), QList<double>{takenByA});
        fix(takenSignedOutFirst, 37.2);
        waitForTrackPosts(3);
        TRY_VERIFY(storedLatitudes().isEmpty());

        QList<QByteArray> tokensOfA;
        for (const TestHttpServer::Request &request : trackPosts()) {
            if (request.body.contains(digits(takenByA)))
                tokensOfA << request.header("access-token");
        }
        // Refused once under its first sign-in, then taken under its second, and never under B's.
        QCOMPARE(tokensOfA, (QList<QByteArray>{"T0", "T2"}));
    }

    void aRefusalWhileNobodyIsSignedInChangesNoPage_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("a list asked") << QStringLiteral("list");
        QTest::newRow("a sign-in refused") << QStringLiteral("sign-in");
    }

    void aRefusalWhileNobodyIsSignedInChangesNoPage()
    {
        QFETCH(QString, road);
        f->storeSignIn(inspectorA, QStringLiteral("inspector"));
        f->build();
        wireRefusals();
        invoke(f->currentUser.get(), "logout");
        f->pages.clear();

        f->server().setReply(QStringLiteral("GET"), notificationsPath, 401, "{}");
        f->server().setReply(post, signInPath, 401, R"({"errors":["Неверный логин или пароль"]})");
        QSignalSpy refused(f->loginModel.get(), &LoginViewModel::errorLogin);
        const int shown = f->events.size();
        if (road == QLatin1String("list"))
            f->notificationsModel.loadNotifications();
        else
            invoke(f->loginModel.get(), "loginUser", {QStringLiteral("a@example.org"), QStringLiteral("wrong")});
        // The refusal has been handled once the page is told of it.
        if (road == QLatin1String("list"))
            TRY_VERIFY(f->events.mid(shown).contains(QStringLiteral("idle")));
        else
            TRY_COMPARE(refused.count(), 1);
        QVERIFY2(!f->pages.contains("clear"), qPrintable(f->pages.join(", ")));
        QVERIFY2(!f->pages.contains("push login"), qPrintable(f->pages.join(", ")));
    }

    void theSignOutRemovesTheCopiesForViewingButNoFileAnAnswerHolds_data()
    {
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("the row holds a file address") << true;
        QTest::newRow("the row holds a plain path") << false;
    }

    void theSignOutRemovesTheCopiesForViewingButNoFileAnAnswerHolds()
    {
        QFETCH(bool, asUrl);
        f->storeSignIn(inspectorA, QStringLiteral("inspector"));
        f->build();
        const QString held = writeInAppFolder(QStandardPaths::DocumentsLocation, QStringLiteral("held.pdf"), "held");
        const QString copy = writeInAppFolder(QStandardPaths::DocumentsLocation, QStringLiteral("copy.pdf"), "copy");
        const QString saved = writeInAppFolder(QStandardPaths::DownloadLocation, QStringLiteral("saved.txt"), "saved");
        QVERIFY(!held.isEmpty() && !copy.isEmpty() && !saved.isEmpty());
        // A row of the answers that points into the viewing folder, as an older install wrote it.
        QSqlQuery row;
        QVERIFY(row.prepare(QStringLiteral("INSERT INTO fileattachmentdata (id, componentId, fileUrl, type) "
                                           "VALUES (1, 31, :url, 'document')")));
        row.bindValue(QStringLiteral(":url"), asUrl ? QUrl::fromLocalFile(held).toString() : held);
        QVERIFY(row.exec());

        invoke(f->currentUser.get(), "logout");
        QVERIFY(QFileInfo::exists(held));
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(saved));
        // The folders stay, empty of what was the account's.
        QVERIFY(QFileInfo(SystemModel::viewingFolder()).isDir());
    }
};

TELVARION_TEST(SignInEndTest)

#include "SignInEndTest.moc"
