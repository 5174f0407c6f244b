/*
 * Checks that daily-track points, the profile, its schema and the screen list come back from
 * SQLite as they were written, and what deleting, clearing or writing again leaves behind. Each
 * test builds a repository, or takes the DAO, on one shared manager, writes through it and reads
 * back through the same object, with raw SQL where a row must be made or seen without it. Both
 * routes meet on Qt's default connection. QTest calls init() before each test function, so none
 * may count on rows left by another.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "MessageCatcher.h"
#include "storage/dao/ScreenDao.h"
#include "storage/repositories/DailyTrackRepository.h"
#include "storage/repositories/ProfileRepository.h"

#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

namespace {

// The phone's SQLite build may allow far fewer bound values than Debian's.
void lowerHostParameterLimit(int limit)
{
    // The QVariant holds the sqlite3 pointer itself, so constData() yields a pointer to that
    // pointer, hence the double indirection below. Keeping it in a local keeps that storage alive
    // for the read.
    const QVariant handle = QSqlDatabase::database().driver()->handle();
    // Guards the cast below, which is only valid for this type. A mismatch fails the test and
    // returns from this helper alone, leaving the limit unchanged.
    QCOMPARE(handle.typeName(), "sqlite3*");
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    // The limit belongs to this one connection, so it has to be set after init() has opened it.
    sqlite3_limit(connection, SQLITE_LIMIT_VARIABLE_NUMBER, limit);
}

// Leaves company and subject unset; profileWithCompanyAndSubject() adds them to the same base.
ProfileData bareProfile()
{
    ProfileData profile;
    profile.id = 5;
    profile.email = QStringLiteral("a@b.c");
    // One coordinate instead of a pair: it is expected back as {0, 0}, while the full homeGeo pair
    // returns unchanged.
    profile.workGeo = {55.75};
    profile.homeGeo = {55.75, 37.61};
    profile.lastSignInAt = 1700000000;
    // Too large for 32 bits, so a narrower type anywhere on the way to the database and back would
    // show.
    profile.timeOfReceipt = 1700000000123;
    profile.organization = AvailableOrganization(8, QStringLiteral("Орган"), QStringLiteral("123"), boost::none);
    // The last field is set in one entry and none in the other, so both a text and a missing value
    // make the round trip.
    profile.availableOrganizations = {AvailableOrganization(9, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("77")),
                                      AvailableOrganization(10, QStringLiteral("B"), QStringLiteral("2"), boost::none)};
    return profile;
}

} // namespace

class AccountCachesTest : public QObject
{
    Q_OBJECT

private:
    // Its DAOs work on the default connection, which every test opens afresh.
    DatabaseManager m_manager;
    DatabaseManager *m_database = &m_manager;

private slots:
    void init()
    {
        DatabaseFixture::freshDatabase();
    }

    void trackPointsGetTheirOwnIds()
    {
        DailyTrackRepository repository(m_database);
        // The id -1 is a placeholder that the save must replace. 1.5 and 4.25 have exact binary
        // forms, so going from float to double and back loses nothing.
        const LocationData point(-1, 3, 55.75, 37.61, 1700000000, 1.5f, 4.25f);
        int firstId = -1;
        int secondId = -1;
        QVERIFY(repository.savePoint(point, 7, &firstId));
        QVERIFY(repository.savePoint(point, 7, &secondId));

        const QList<LocationData> points = repository.getPoints();
        QCOMPARE(points.size(), 2);
        QVERIFY(points.at(0).id > 0);
        QVERIFY(points.at(0).id < points.at(1).id);
        QCOMPARE(firstId, points.at(0).id);
        QCOMPARE(secondId, points.at(1).id);
        // Only the id is taken from the row read back; the rest must match what was saved.
        LocationData stored = point;
        stored.id = points.at(0).id;
        QCOMPARE(points.at(0), stored);

        // Deletion goes by id: this point equals both rows in all else, but its id is -1, so
        // nothing is removed and the call still succeeds.
        QVERIFY(repository.deletePoints({point}));
        QCOMPARE(repository.getPoints().size(), 2);
        QVERIFY(repository.deletePoints({points.at(1)}));
        QCOMPARE(repository.getPoints(), QList<LocationData>{stored});
    }

    // A point names the account that recorded it in its own row: its owner is read from nothing else.
    void trackPointsKeepTheirOwner()
    {
        DailyTrackRepository repository(m_database);
        QVERIFY(repository.savePoint(LocationData(-1, 3, 55.1, 37.5, 1700000001, 1, 5), 7));
        QVERIFY(repository.savePoints({LocationData(-1, 4, 55.2, 37.5, 1700000002, 1, 5),
                                       LocationData(-1, 4, 55.3, 37.5, 1700000003, 1, 5)},
                                      8, nullptr));
        // As an older release wrote it: no owner.
        QVERIFY(DatabaseFixture::exec(QStringLiteral("INSERT INTO dailytracklocationdata (trackId, lat, lon, time, "
                                                     "speed, accuracy) VALUES (5, 55.4, 37.5, 1700000004, 1, 5)")));

        // Every point here has its own time, so a list of times tells which points came back, and
        // in what order.
        const auto times = [](const QList<LocationData> &points) {
            QList<qint64> list;
            for (const LocationData &point : points)
                list << point.time;
            return list;
        };
        QCOMPARE(times(repository.pointsOfAccount(7)), QList<qint64>{1700000001});
        QCOMPARE(times(repository.pointsOfAccount(8)), (QList<qint64>{1700000002, 1700000003}));
        QCOMPARE(repository.ownerOfTrack(4), 8);
        QCOMPARE(repository.ownerOfTrack(5), -1);
        // Four rows in all: two belong to account 8, and the others are account 7's point and the
        // one without an owner.
        QCOMPARE(repository.countPoints(8)->own, 2);
        QCOMPARE(repository.countPoints(8)->others, 2);

        // The owner an older release recorded elsewhere goes onto its points, and onto no other track's.
        QCOMPARE(repository.adoptTrack(5, 7), 1);
        // The result is the number of points changed. Track 4 already belongs to account 8, so
        // adopting it changes none.
        QCOMPARE(repository.adoptTrack(4, 7), 0);
        QCOMPARE(times(repository.pointsOfAccount(7)), (QList<qint64>{1700000001, 1700000004}));
        QCOMPARE(repository.countPoints(7)->own, 2);
        QCOMPARE(repository.countPoints(7)->others, 2);
    }

    // After a long day offline the whole buffer goes in one delete: it must not exceed the limit.
    void deletingMoreIdsThanOneStatementTakes()
    {
        // SQLite generates the 5000 rows itself, with i from 1 to 5000 as the time.
        QVERIFY(DatabaseFixture::exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO dailytracklocationdata (trackId, lat, lon, time, speed, accuracy) "
            "SELECT 1, 55.0, 37.0, i, 0, 0 FROM n")));
        // At one bound value per id, five statements of 999 cover 4995 ids and a sixth takes the
        // last five.
        lowerHostParameterLimit(999);

        DailyTrackRepository repository(m_database);
        const QList<LocationData> points = repository.getPoints();
        QCOMPARE(points.size(), 5000);
        // Created after the read, so only warnings from the delete are counted.
        MessageCatcher catcher;
        QVERIFY(repository.deletePoints(points));
        QCOMPARE(catcher.count(QtWarningMsg), 0);
        QCOMPARE(DatabaseFixture::rowCount(QStringLiteral("dailytracklocationdata")), 0);
    }

    void profileWithoutCompanyAndSubject()
    {
        ProfileRepository repository(m_database);
        QVERIFY(repository.clearProfile());
        QVERIFY(repository.saveProfile(bareProfile()));

        // Yields 1 only if both references are NULL rather than -1, and the one-element list also
        // proves there is a single profile row.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT Company_id IS NULL AND Subject_id IS NULL FROM Profile")),
                 QVariantList{1});
        const boost::optional<ProfileData> read = repository.getProfile();
        QVERIFY(read);
        // A NULL reference is read as a default-constructed object with id -1, not as an empty
        // optional.
        QCOMPARE(read->company, boost::optional<Company>(Company()));
        QCOMPARE(read->subject, boost::optional<Subject>(Subject()));
        QCOMPARE(read->companyId, boost::optional<int>(-1));
        QCOMPARE(read->subjectId, boost::optional<int>(-1));
        QCOMPARE(read->workGeo, (QVector<double>{0, 0}));
        QCOMPARE(read->homeGeo, (QVector<double>{55.75, 37.61}));
        QCOMPARE(read->timeOfReceipt, qint64(1700000000123));
        QCOMPARE(read->organization, bareProfile().organization);
        QCOMPARE(read->availableOrganizations, bareProfile().availableOrganizations);
    }

    void profileWithCompanyAndSubject()
    {
        ProfileRepository repository(m_database);
        ProfileData profile = bareProfile();
        profile.subject = Subject(77, QStringLiteral("Москва"), 1, QStringLiteral("г. Москва"), QStringLiteral("москва"));
        // The last argument repeats the subject's id, 77.
        profile.company = Company(12, QStringLiteral("ООО"), 2, QStringLiteral("ооо"), 77);
        QVERIFY(repository.saveProfile(profile));

        const boost::optional<ProfileData> read = repository.getProfile();
        QVERIFY(read);
        QCOMPARE(read->subject, profile.subject);
        QCOMPARE(read->company, profile.company);
        // The test never sets subjectId or companyId; they follow from the saved objects.
        QCOMPARE(read->subjectId, boost::optional<int>(77));
        QCOMPARE(read->companyId, boost::optional<int>(12));
    }

    void clearedProfileIsGone()
    {
        ProfileRepository repository(m_database);
        QVERIFY(repository.saveProfile(bareProfile()));
        QVERIFY(repository.clearProfile());
        MessageCatcher catcher;
        // After clearing, a read gives an empty optional and logs the failed query, which the
        // catcher must already be in place to see.
        QVERIFY(!repository.getProfile());
        QVERIFY(catcher.contains(QStringLiteral("Getting Profile")));
        QVERIFY(catcher.contains(QStringLiteral("SELECT ERROR:")));

        QVERIFY(repository.clearProfile()); // no tables left: nothing to drop, which is no error
        // Saving must work with the tables dropped, so it has to bring them back itself.
        QVERIFY(repository.saveProfile(bareProfile()));
        QVERIFY(repository.getProfile());
    }

    void profileSchema()
    {
        ProfileRepository repository(m_database);
        const ProfileSchema schema({ProfileSchemaField(QStringLiteral("email"), QStringLiteral("string"),
                                                       QStringLiteral("Почта"), QString(), true, QStringLiteral("true")),
                                    ProfileSchemaField(QStringLiteral("phone"), QStringLiteral("string"),
                                                       QStringLiteral("Телефон"), QStringLiteral("+7"), false, QString())});
        QVERIFY(repository.saveProfileSchema(schema));
        // Saving appends without replacing or merging duplicates: two saves of two fields read
        // back as four, in order.
        QVERIFY(repository.saveProfileSchema(schema));
        QCOMPARE(repository.getProfileSchema(), ProfileSchema(schema.fields + schema.fields));

        QVERIFY(repository.clearProfileSchema());
        QCOMPARE(repository.getProfileSchema(), ProfileSchema());
    }

    void screens()
    {
        ScreenDao *dao = m_database->screenDao();
        QVERIFY(dao->insertScreens(
            {ScreenDbItem(1, QStringLiteral("tasks"), QStringLiteral("d"), QStringLiteral("Задачи"),
                          QStringLiteral("mobile")),
             ScreenDbItem(2, QStringLiteral("map"), QString(), QStringLiteral("Карта"), QStringLiteral("mobile"))},
            true));
        // Id 1 is already stored, so its row is replaced: the description goes from "d" to "new",
        // the count stays 2, and screen 2, absent from this batch, survives.
        QVERIFY(dao->insertScreens({ScreenDbItem(1, QStringLiteral("tasks"), QStringLiteral("new"),
                                                 QStringLiteral("Задачи"), QStringLiteral("mobile"))},
                                   true));
        const QList<ScreenDbItem> screens = dao->getScreens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens.at(0).description, QStringLiteral("new"));
        QCOMPARE(screens.at(1).name, QStringLiteral("map"));
    }
};

// The class declares Q_OBJECT in a .cpp file, so its moc output has to be included after the class
// definition.
TELVARION_TEST(AccountCachesTest)
#include "AccountCachesTest.moc"
