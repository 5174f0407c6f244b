/*
 * Drives the current-user model against a fake HTTP server and checks what it sends, shows and
 * keeps: names, passwords, home position, avatar, organisation, offline profile and logout. A test
 * calls start() first, since that builds the fixture's models, and most then load a profile before
 * acting on it. Methods are called by name through invoke; effects are read back from the server's
 * request log and from two recorded lists, `pages` for navigation and `shown` for messages and the
 * busy state. Replies are set before the call that triggers the request.
 */
#include "EventWait.h"
#include "RequireWritten.h"
#include "AccountFixture.h"
#include "FakeConnman.h"
#include "FakeDBusService.h"
#include "MetaCall.h"
#include "TemporaryDataFolder.h"
#include "TestRegistry.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using MetaCall::invoke;

namespace {

// The current organisation, id 1, is also the first entry of the available list, so index 0 stands
// for id 1 and index 1 for id 2. The three-argument arg() fills the places in one pass, so a name
// holding "%2" would not be substituted again.
QByteArray profileJson(const QString &last, const QString &first, const QString &middle)
{
    return QStringLiteral(R"({"id":7,"last_name":"%1","first_name":"%2","middle_name":"%3",)"
                          R"("organization":{"id":1,"name":"Первая","ogrn":"111"},)"
                          R"("available_organizations":[{"id":1,"name":"Первая","ogrn":"111"},)"
                          R"({"id":2,"name":"Вторая","ogrn":"222"}]})")
        .arg(last, first, middle)
        .toUtf8();
}

/** A profile update's values (they go in the query) and its file parts, by name. */
QMap<QString, QByteArray> fields(const TestHttpServer::Request &request)
{
    QMap<QString, QByteArray> byName;
    for (const auto &item : request.queryItems)
        byName.insert(item.first, item.second.toUtf8());
    // Parts go in after the query items, so a part replaces a query item of the same name; among
    // repeated names the last one stays.
    for (const TestHttpServer::Part &part : request.parts)
        byName.insert(part.name, part.content);
    return byName;
}

} // namespace

class CurrentUserModelTest : public AccountTestCase
{
    Q_OBJECT

private:
    // Builds the models, with room for state that must exist before them. beforeBuild runs after
    // renew(true), so a callback that reads `f` through `this` works on the fixture that gets
    // built.
    void start(bool offline = false, const std::function<void()> &beforeBuild = {})
    {
        if (offline)
            renew(true);
        if (beforeBuild)
            beforeBuild();
        f->build();
    }

    /** Loads the profile the server gives and waits for the profile page. */
    void loadProfile(const QByteArray &body)
    {
        f->replyProfile(body);
        invoke(f->currentUser.get(), "userProfileFromServer");
        TRY_VERIFY(f->pages.contains("push profile"));
        // Both lists start empty for the step under test: later checks compare `shown` exactly,
        // and a second wait for "push profile" would pass at once on an old entry.
        f->pages.clear();
        f->shown.clear();
    }

    // Reads the server's log afresh on each call, so it can be polled in TRY_COMPARE. Updates add
    // up over a test: the second one is awaited as size 2 and read with last().
    QList<TestHttpServer::Request> profileUpdates() const
    {
        QList<TestHttpServer::Request> updates;
        for (const TestHttpServer::Request &request : f->client.transport.server.requests()) {
            if (request.method == QLatin1String("PUT") && request.path == profilePath)
                updates << request;
        }
        return updates;
    }

private slots:
    void namesGiveTheShortNameAndInitials_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("initials");
        // The lower-case "иван" must come out as a capital in both the short name and the
        // initials.
        QTest::newRow("all three") << "Петров" << "иван" << "Сергеевич" << "Петров И. С." << "ПИ";
        QTest::newRow("no middle name") << "Петров" << "Иван" << "" << "Петров И." << "ПИ";
        // Without a first name the middle name is left out too: "Петров", not "Петров С.".
        QTest::newRow("no first name") << "Петров" << "" << "Сергеевич" << "Петров" << "П";
        // With no last name to shorten against, the first and middle names are written in full,
        // and the initials come from the first name alone.
        QTest::newRow("no last name") << "" << "Иван" << "Сергеевич" << "Иван Сергеевич" << "И";
    }

    void namesGiveTheShortNameAndInitials()
    {
        QFETCH(QString, last);
        QFETCH(QString, first);
        QFETCH(QString, middle);
        QFETCH(QString, fullName);
        QFETCH(QString, initials);
        start();
        loadProfile(profileJson(last, first, middle));
        QCOMPARE(f->currentUser->property("fullUserName").toString(), fullName);
        QCOMPARE(f->currentUser->property("initials").toString(), initials);
        // The profile body carries no avatar, so the placeholder picture is expected.
        QCOMPARE(f->currentUser->property("userAvatar").toString(), QStringLiteral("qrc:/icons/avatar.jpg"));
        QCOMPARE(f->currentUser->property("organizationOgrn").toString(), QStringLiteral("111"));
    }

    void passwordFieldsAreCheckedBeforeSending_data()
    {
        QTest::addColumn<QStringList>("passwords");
        QTest::addColumn<QString>("message");
        QTest::newRow("differing") << QStringList{"a", "b", "c"} << "error: Пароли не совпадают";
        // The two empty values equal each other, so comparing them would find nothing wrong; the
        // check for empty fields has to catch this row.
        QTest::newRow("one empty") << QStringList{"a", "", ""} << "error: Заполните все поля";
    }

    void passwordFieldsAreCheckedBeforeSending()
    {
        QFETCH(QStringList, passwords);
        QFETCH(QString, message);
        start();
        invoke(f->currentUser.get(), "updatePassword", {passwords.at(0), passwords.at(1), passwords.at(2)});
        // The exact list also rules out a "busy" entry: the check ends before any sending begins.
        QCOMPARE(f->shown, QStringList{message});
        QVERIFY(f->requestPaths().isEmpty());
    }

    void homeAtTheMarkSendsNoPosition()
    {
        start();
        loadProfile(profileJson("Петров", "Иван", ""));
        // -181 lies outside the range of both latitude and longitude, so it can mark a position
        // that is not set. With both values at it, the update carries "POINT ()".
        QVERIFY(f->currentUser->setProperty("homeLatitude", -181.0));
        QVERIFY(f->currentUser->setProperty("homeLongitude", -181.0));
        invoke(f->currentUser.get(), "updateProfile");
        TRY_COMPARE(profileUpdates().size(), 1);
        QCOMPARE(fields(profileUpdates().first()).value("home_geo"), QByteArray("POINT ()"));

        // One value at the mark is a place like any other.
        QVERIFY(f->currentUser->setProperty("homeLatitude", 55.5));
        invoke(f->currentUser.get(), "updateProfile");
        TRY_COMPARE(profileUpdates().size(), 2);
        // The longitude is written first: latitude 55.5 comes second, after the longitude still at
        // -181.
        QCOMPARE(fields(profileUpdates().last()).value("home_geo"), QByteArray("POINT (-181 55.5)"));
    }

    void onlyAChosenAvatarIsUploaded()
    {
        start();
        loadProfile(profileJson("Петров", "Иван", ""));
        f->server().setReply(QStringLiteral("PUT"), profilePath, 200, profileJson("Петров", "Иван", ""));
        // The placeholder shown without an avatar is no file: the update goes out without one.
        invoke(f->currentUser.get(), "updateProfile");
        TRY_VERIFY(f->shown.contains("idle"));
        QCOMPARE(profileUpdates().size(), 1);
        // Tests for the name, not the value, so an avatar part with empty content would fail here
        // as well.
        QVERIFY(!fields(profileUpdates().first()).contains("avatar"));
        QVERIFY2(!f->shown.join(';').contains("error"), qPrintable(f->shown.join(';')));

        // The folder is deleted with this object, so it has to outlive the upload that reads the
        // picture.
        QTemporaryDir pictures;
        const QString chosen = writeFile(pictures.filePath(QStringLiteral("me.jpg")), "jpeg bytes");
        invoke(f->currentUser.get(), "onGalleryChoosen", {chosen});
        invoke(f->currentUser.get(), "updateProfile");
        TRY_COMPARE(profileUpdates().size(), 2);
        QCOMPARE(fields(profileUpdates().last()).value("avatar"), QByteArray("jpeg bytes"));
    }

    void refusedUpdateKeepsTheProfile()
    {
        start();
        loadProfile(profileJson("Петров", "Иван", ""));
        f->server().setReply(QStringLiteral("PUT"), profilePath, 422, R"({"message":"Нельзя"})");
        QSignalSpy finished(f->currentUser.get(), &CurrentUserModel::organizationUpdateFinished);
        // Index 1 is the organisation with id 2, "Вторая". After the refusal the model must still
        // name "Первая".
        invoke(f->currentUser.get(), "onAvailableOrganizationSelected", {1});
        // The text after "error: " is the message from the body of the 422 reply, and it is shown
        // once the busy state has ended.
        TRY_COMPARE(f->shown, (QStringList{"busy", "idle", "error: Нельзя"}));
        QCOMPARE(invoke(f->currentUser.get(), "organizationName").toString(), QStringLiteral("Первая"));
        // A later profile load is no organisation change.
        invoke(f->currentUser.get(), "userProfileFromServer");
        TRY_VERIFY(f->pages.contains("push profile"));
        // Checked after the reload, so it covers both steps: a change still counted as pending
        // after the refusal would show up here as a signal.
        QCOMPARE(finished.count(), 0);
    }

    void choosingAnOrganisationSendsItsIdAndReportsTheSchema()
    {
        start();
        loadProfile(profileJson("Петров", "Иван", ""));
        QSignalSpy finished(f->currentUser.get(), &CurrentUserModel::organizationUpdateFinished);
        // replace() changes each match, so both the current organisation and the first list entry
        // become id 2, "Вторая", in this reply. The ogrn stays "111". The loaded profile is
        // untouched until the update is answered, so index 1 still means "Вторая" below.
        f->server().setReply(QStringLiteral("PUT"), profilePath, 200,
                             profileJson("Петров", "Иван", "").replace(R"("id":1,"name":"Первая")",
                                                                         R"("id":2,"name":"Вторая")"));
        QCOMPARE(invoke(f->currentUser.get(), "availableOrganizationName", {1}).toString(), QStringLiteral("Вторая"));
        invoke(f->currentUser.get(), "onAvailableOrganizationSelected", {1});
        // Waiting for the signal lets the checks below run without waits of their own: by then the
        // update has been sent and the schema request is the latest one.
        TRY_COMPARE(finished.count(), 1);
        QCOMPARE(profileUpdates().size(), 1);
        QCOMPARE(fields(profileUpdates().first()).value("organization_id"), QByteArray("2"));
        QCOMPARE(f->requestPaths().last(), "GET " + schemaPath);
        QCOMPARE(invoke(f->currentUser.get(), "organizationName").toString(), QStringLiteral("Вторая"));
    }

    void organisationOutsideTheListSendsNothing()
    {
        start();
        loadProfile(profileJson("Петров", "Иван", ""));
        // Loading the profile has already made requests, so the count is compared with this one
        // and not with zero.
        const int before = f->requestPaths().size();
        QCOMPARE(invoke(f->currentUser.get(), "availableOrganizationName", {2}).toString(), QString());
        // The list has two entries, so valid indexes are 0 and 1; -1 and 2 are the nearest ones
        // outside it.
        invoke(f->currentUser.get(), "onAvailableOrganizationSelected", {-1});
        invoke(f->currentUser.get(), "onAvailableOrganizationSelected", {2});
        // Lets the event loop run, so a request sent with a delay would reach the server before
        // the count is compared.
        QTest::qWait(50);
        QCOMPARE(f->requestPaths().size(), before);
        QVERIFY(f->shown.isEmpty());
        QCOMPARE(invoke(f->currentUser.get(), "organizationName").toString(), QStringLiteral("Первая"));
    }

    void offlineProfileTellsItsAge()
    {
        start(true);
        ProfileData stored;
        stored.lastName = QStringLiteral("Петров");
        // Given in local time with 30 seconds, which the message drops: 09:05:30 is shown as
        // "09:05".
        stored.timeOfReceipt = QDateTime(QDate(2024, 2, 10), QTime(9, 5, 30)).toMSecsSinceEpoch();
        QVERIFY(f->profileInteractor.saveProfile(stored));
        invoke(f->currentUser.get(), "userProfileFromServer");
        // Compared without waiting: offline, the stored profile's page is opened within the call
        // itself.
        QCOMPARE(f->pages, (QStringList{"clear", "push profile"}));
        QCOMPARE(f->shown, (QStringList{"busy", "idle",
                                        "info: Отсутствует соединение. Данные вашего профиля актуальны на "
                                        "10.02.2024 09:05"}));
        QCOMPARE(f->currentUser->property("lastName").toString(), QStringLiteral("Петров"));
        QVERIFY(f->requestPaths().isEmpty());
    }

    void logoutStopsTheTrackAndForgetsTheUser()
    {
        // The sign-in is stored before the build, so the models start with an inspector signed in
        // and the track already on, as checked below.
        start(false, [this] { f->storeSignIn(3, QStringLiteral("inspector")); });
        QVERIFY(f->profileInteractor.saveProfile(ProfileData()));
        REQUIRE_WRITTEN(f->settings()->setLastStartedVksTaskId(QStringLiteral("57")));
        REQUIRE_WRITTEN(f->settings()->setControlPersonAccepted(true));
        QVERIFY(f->dailyTrackInteractor.isEnabled());
        QVERIFY(f->dailyTrackModel->isCheckTimerActive());
        // Each entry notes the state at the moment the signal is emitted, which the end state
        // could not tell: the track must be off before sending stops, and the stored profile gone
        // before the pages are cleared.
        QStringList order;
        QObject::connect(&f->progressViewModel, &TaskProgressViewModel::stopBackgroundSending, [&] {
            order << QStringLiteral("stop sending, track %1").arg(f->dailyTrackInteractor.isEnabled() ? "on" : "off");
        });
        QObject::connect(&f->router, &GlobalRouter::clear, [&] {
            order << QStringLiteral("clear, profile %1").arg(f->profileInteractor.storedProfile() ? "kept" : "gone");
        });
        invoke(f->currentUser.get(), "logout");
        QCOMPARE(order, (QStringList{"stop sending, track off", "clear, profile gone"}));
        QCOMPARE(f->pages, (QStringList{"clear", "push login"}));
        QVERIFY(!f->dailyTrackModel->isCheckTimerActive());
        QVERIFY(!f->settings()->hasAuthHeaders());
        // The next user to sign in starts no conference of this one's.
        QCOMPARE(f->settings()->lastStartedVksTaskId(), QString());
        QVERIFY(!f->settings()->isControlPersonAccepted());
    }

    void logoutDuringAConferenceEndsTheCallBeforeTheQueueStops()
    {
        start(false, [this] { f->storeSignIn(3, QStringLiteral("inspector")); });
        f->conference->updateAgentData();
        f->conferencePage->startVKS(0, QStringLiteral("wss://media.example"), QStringLiteral("A1"),
                                    QStringLiteral("57"), QStringLiteral("Проверка"), QStringLiteral("123"));
        // The pointer is tested first because the conference object may not exist yet while this
        // is polled.
        TRY_VERIFY(f->conferenceApi && f->conferenceApi->isInRoom());
        QVERIFY(f->conferencePage->isCallActive());
        // Counted beforehand so that exactly one further "stop" is required, whatever calls were
        // made while the conference started.
        const int stopsBefore = f->conferenceApi->callCount(QStringLiteral("stop"));
        QStringList order;
        QObject::connect(&f->progressViewModel, &TaskProgressViewModel::stopBackgroundSending, [&] {
            // Records whether the room was still joined when sending stopped; "call off" proves
            // the call ended first.
            order << QStringLiteral("stop sending, call %1").arg(f->conferenceApi->isInRoom() ? "on" : "off");
        });

        invoke(f->currentUser.get(), "logout");
        // No wait here: the call has to be over by the time logout returns.
        QVERIFY(!f->conferenceApi->isInRoom());
        QCOMPARE(f->conferenceApi->callCount(QStringLiteral("stop")), stopsBefore + 1);
        QVERIFY(!f->conferencePage->isCallActive());
        QCOMPARE(order, QStringList{"stop sending, call off"});
        // Starts at "clear", which leaves out any pages recorded before the logout.
        QCOMPARE(f->pages.mid(f->pages.indexOf("clear")), (QStringList{"clear", "push login"}));
    }
};

TELVARION_TEST(CurrentUserModelTest)

#include "CurrentUserModelTest.moc"
