/*
 * Checks what SettingsStore and its execution settings return by default, what they write to the
 * user's INI file and what a later store reads back from it. Each test gets a temporary directory
 * holding the user file and, where the test writes one, a deployment file that the store may read
 * but not change. A test usually sets values through one store, then reads them through a new
 * store, a store on a copied file, or plain QSettings. Other tests compare the raw bytes of the
 * file to tell whether a write took place at all. The last one runs on a small mounted disk to see
 * how writes are refused and caught up.
 */
#include "RequireWritten.h"
#include "TestRegistry.h"
#include "MessageCatcher.h"
#include "SmallDisk.h"

#include "storage/settings/SettingsGroup.h"
#include "storage/settings/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

/** The writer every settings class shares, opened for the test. */
class WritableGroup : public SettingsGroup
{
public:
    using SettingsGroup::SettingsGroup;
    using SettingsGroup::setValue;
};

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison of
// two results says something only where the file is known to exist.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SettingsStoreTest : public QObject
{
    Q_OBJECT

private:
    // Owns the directory both files live in. It is declared before the store, so the store is also
    // destroyed first when members go in reverse order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsStore> m_store;

    QString userFile() const { return m_dir->filePath(QStringLiteral("usersettings.ini")); }
    QString deploymentFile() const { return m_dir->filePath(QStringLiteral("config.ini")); }

    // Stands for a restart of the program: a second store built on the same two paths while
    // m_store may still be alive.
    std::unique_ptr<SettingsStore> newStore() const
    {
        return std::make_unique<SettingsStore>(userFile(), deploymentFile());
    }

    /**
     * A store on a copy of the user file: QSettings shares parsed files within a process, so only a
     * new path shows what the file itself holds.
     */
    std::unique_ptr<SettingsStore> storeOnCopy()
    {
        // The counter is static so that no path repeats within the process, even across tests. A
        // repeated path could meet an already parsed file, and QFile::copy does not overwrite an
        // existing one.
        static int copies = 0;
        const QString copy = m_dir->filePath(QStringLiteral("copy%1.ini").arg(++copies));
        QFile::copy(userFile(), copy);
        return std::make_unique<SettingsStore>(copy, deploymentFile());
    }

    // Replaces the whole file. The tests call it before opening a new store, since m_store was
    // already built by init() when the file did not exist.
    void writeDeploymentFile(const QByteArray &content)
    {
        QFile file(deploymentFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Reads around the store, by the "group/key" path, so that a test can check the stored form
    // and not only what a getter makes of it.
    QVariant storedValue(const QString &path) const
    {
        return QSettings(userFile(), QSettings::IniFormat).value(path);
    }

private slots:
    // Qt Test runs this before each test function and before each row of a data-driven one, so no
    // value written by one row can be seen by the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_store = newStore();
    }

    void cleanup()
    {
        // The store goes before the directory, so that nothing still works on the user file when
        // the directory is deleted.
        m_store.reset();
        m_dir.reset();
    }

    // Neither file exists yet, so these are the values the getters fall back to. The first group
    // belongs to the user file, and the group from serverUrl() on to the deployment file.
    void freshStoreGivesTheDefaults()
    {
        SettingsStore &store = *m_store;
        QVERIFY(!store.agent());
        QCOMPARE(store.location(), std::make_tuple(55.7542, 37.6155, 1.0));
        // The pair (-1, 0) stands for no sorting chosen; the tests on clearing filters and on odd
        // stored lists expect the same pair.
        QCOMPARE(store.execution()->sorting(), qMakePair(-1, 0));
        QVERIFY(store.execution()->hideOverdue());
        QVERIFY(!store.execution()->showExecuted());
        QCOMPARE(store.execution()->distanceFilter(), 0);
        QVERIFY(store.execution()->priorityFilter().isEmpty());
        QVERIFY(!store.lastPosition());
        QVERIFY(store.isLightThemeOn());
        QCOMPARE(store.dailyTrackId(), -1);
        QVERIFY(!store.isDailyTrackEnabled());
        QCOMPARE(store.maxLogDirSize(), qint64(15000000));
        // With no position stored the answer is a whole default stamp, at the same latitude and
        // longitude that location() starts with.
        QCOMPARE(store.lastGeoStamp(), GeoStamp::defaultPosition());
        QCOMPARE(store.lastGeoStamp().latitude, 55.7542);
        QVERIFY(store.lastGpsSystemTimestamp().isNull());
        QVERIFY(!store.hasAuthHeaders());
        QVERIFY(store.pushToken().isEmpty());
        QVERIFY(store.uniqueDeviceId().isEmpty());
        QVERIFY(store.readedIds().isEmpty());
        QCOMPARE(store.recordingTrackComponentId(), -1);
        QVERIFY(store.recordingTracks().isEmpty());
        QCOMPARE(store.guideState(), 0);
        QVERIFY(!store.isOnlyWifiDownload());

        QVERIFY(store.serverUrl().isEmpty());
        QCOMPARE(store.port(), -1);
        QVERIFY(store.isHttps());
        QVERIFY(store.isInjunctionsEnabled());
        QVERIFY(store.isNoticesEnabled());
        QVERIFY(store.useAppealOffline());
        QVERIFY(!store.isDebugButtonsEnabled());
        // Two empty lists, not an empty list: the outer list keeps its two places even when no
        // code is configured.
        QCOMPARE(store.quickInputTextCodes(), (QList<QStringList>{{}, {}}));
        QCOMPARE(serverClientKey(&store), QStringLiteral(" "));
    }

    void valuesSurviveANewStoreOnTheSameFiles()
    {
        // The time carries 500 milliseconds, so a format that stores whole seconds would fail the
        // comparisons below.
        const QDateTime fix(QDate(2024, 3, 5), QTime(9, 7, 1, 500));
        REQUIRE_WRITTEN(m_store->setAgent(AgentData("a@b.ru", 42, "uid-1", "Иван", "Петров", "Сергеевич", {ScreenData(1, "MAIN", "", "", "")},
                                    true, "inspector", 777)));
        REQUIRE_WRITTEN(m_store->setAuthHeaders(AgentDataHeader("client-1", "token-1", "uid-1")));
        REQUIRE_WRITTEN(m_store->setLocation(55.1, 37.2, 12.5));
        REQUIRE_WRITTEN(m_store->setLastGeoStamp(GeoStamp(fix, 55.123456789, 37.987654321, 4.5, 1.25)));
        REQUIRE_WRITTEN(m_store->setLastCellSystemTimestamp(fix));
        REQUIRE_WRITTEN(m_store->execution()->setSorting(2, 1));
        REQUIRE_WRITTEN(m_store->execution()->setPriorityFilter({3}));
        REQUIRE_WRITTEN(m_store->execution()->setStateFilter({1, 2, 3}));
        REQUIRE_WRITTEN(m_store->execution()->setHideOverdue(false));
        REQUIRE_WRITTEN(m_store->setLastPosition(qMakePair(QStringLiteral("chain"), 4)));
        // Three billion is above 2147483647, so the size must pass through the file as a 64-bit
        // number.
        REQUIRE_WRITTEN(m_store->setMaxLogDirSize(3000000000LL));
        REQUIRE_WRITTEN(m_store->setDailyTrackId(9));
        REQUIRE_WRITTEN(m_store->setPushToken("push"));
        REQUIRE_WRITTEN(m_store->setUniqueDeviceId("device"));
        REQUIRE_WRITTEN(m_store->setLightThemeOn(false));

        // The new store shares what QSettings has parsed in this process, while the copy has to
        // parse the file, so a value that was never flushed fails in the second round. The loop
        // takes references because unique_ptr cannot be copied out of the list.
        for (const auto &store : {newStore(), storeOnCopy()}) {
            const AgentData agent = *store->agent();
            // The uid and the screens given to setAgent() do not come back with the agent: they
            // are expected empty. The uid is read from the sign-in headers instead, as the next
            // check shows.
            QCOMPARE(agent, AgentData("a@b.ru", 42, QString(), "Иван", "Петров", "Сергеевич", {}, true, "inspector", 777));
            QCOMPARE(store->authHeaders(), AgentDataHeader("client-1", "token-1", "uid-1"));
            QCOMPARE(store->accessToken(), QByteArray("token-1"));
            QVERIFY(store->hasAuthHeaders());
            QCOMPARE(store->location(), std::make_tuple(55.1, 37.2, 12.5));
            QCOMPARE(store->lastGeoStamp(), GeoStamp(fix, 55.123456789, 37.987654321, 4.5, 1.25));
            QCOMPARE(store->lastCellSystemTimestamp(), fix);
            QCOMPARE(store->execution()->sorting(), qMakePair(2, 1));
            QCOMPARE(store->execution()->priorityFilter(), QList<int>{3});
            QCOMPARE(store->execution()->stateFilter(), (QList<int>{1, 2, 3}));
            QVERIFY(!store->execution()->hideOverdue());
            QCOMPARE(store->lastPosition(), boost::make_optional(qMakePair(QStringLiteral("chain"), 4)));
            QCOMPARE(store->maxLogDirSize(), 3000000000LL);
            QCOMPARE(store->dailyTrackId(), 9);
            QCOMPARE(store->pushToken(), QByteArray("push"));
            QCOMPARE(store->uniqueDeviceId(), QByteArray("device"));
            QVERIFY(!store->isLightThemeOn());
        }
    }

    // A track's account decides whose sign-in its points go under, after a restart too; a track that has no
    // point left is forgotten when another begins.
    void aTrackKeepsItsAccountUntilItsPointsAreSent()
    {
        // A track with no recorded account answers -1, which is also what a forgotten one gives
        // later on.
        QCOMPARE(m_store->dailyTrackAccount(9), -1);
        REQUIRE_WRITTEN(m_store->setDailyTrackAccount(9, 42));
        REQUIRE_WRITTEN(m_store->setDailyTrackAccount(10, 43));
        for (const auto &store : {newStore(), storeOnCopy()}) {
            QCOMPARE(store->dailyTrackAccount(9), 42);
            QCOMPARE(store->dailyTrackAccount(10), 43);
            QCOMPARE(store->dailyTrackAccount(11), -1);
        }
        // A new track of either account leaves the earlier ones theirs: their points may be set aside with
        // their account's data and come back at its next sign-in.
        REQUIRE_WRITTEN(m_store->setDailyTrackAccount(12, 42));
        REQUIRE_WRITTEN(m_store->setDailyTrackAccount(13, 44));
        QCOMPARE(m_store->dailyTrackAccount(9), 42);
        QCOMPARE(m_store->dailyTrackAccount(10), 43);
        QCOMPARE(m_store->dailyTrackAccount(12), 42);
        QCOMPARE(m_store->dailyTrackAccount(13), 44);
        // Only the tracks named as sent are forgotten; naming one unknown changes nothing.
        REQUIRE_WRITTEN(m_store->forgetDailyTracks({9, 11}));
        // An empty list must mean that no track was sent, not that all of them may go.
        REQUIRE_WRITTEN(m_store->forgetDailyTracks({}));
        for (const auto &store : {newStore(), storeOnCopy()}) {
            QCOMPARE(store->dailyTrackAccount(9), -1);
            QCOMPARE(store->dailyTrackAccount(10), 43);
            QCOMPARE(store->dailyTrackAccount(12), 42);
            QCOMPARE(store->dailyTrackAccount(13), 44);
        }
    }

    // The device id is stored at every start; a start that finds the same id stored leaves the file
    // as it is (a rewrite would drop the hand-written note), a new id is written.
    void theDeviceIdIsWrittenOnlyWhenNew()
    {
        // The first write creates the file; the note is appended after it, because any rewrite by
        // QSettings drops comments.
        REQUIRE_WRITTEN(m_store->setUniqueDeviceId("device"));
        QFile file(userFile());
        QVERIFY(file.open(QIODevice::Append));
        file.write("; kept by hand\n");
        file.close();
        const QByteArray noted = fileBytes(userFile());

        REQUIRE_WRITTEN(m_store->setUniqueDeviceId("device"));
        // The bytes are compared rather than the id, since a rewrite with the same id would still
        // read back correctly.
        QCOMPARE(fileBytes(userFile()), noted);
        QCOMPARE(newStore()->uniqueDeviceId(), QByteArray("device"));

        REQUIRE_WRITTEN(m_store->setUniqueDeviceId("another"));
        // The missing note proves that the file was rewritten for the new id.
        QVERIFY(!fileBytes(userFile()).contains("kept by hand"));
        QCOMPARE(storeOnCopy()->uniqueDeviceId(), QByteArray("another"));
    }

    // Each row gives the value already in the file, the value written next, and whether that
    // second write must touch the file. An invalid stored value means that the key is absent.
    void aValueTheFileHoldsIsNotWrittenAgain_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<bool>("rewritten");

        QTest::newRow("the same flag") << QVariant(true) << QVariant(true) << false;
        QTest::newRow("the same number") << QVariant(5) << QVariant(5) << false;
        // 1 << 40 does not fit in 32 bits, so the comparison with the stored text has to work on
        // the full number.
        QTest::newRow("the same long number") << QVariant(qint64(1) << 40) << QVariant(qint64(1) << 40) << false;
        QTest::newRow("the same text") << QVariant(QStringLiteral("текст")) << QVariant(QStringLiteral("текст"))
                                       << false;
        // An INI file holds text, so 5 and "5" look the same there and nothing needs writing.
        QTest::newRow("a number stored as its text") << QVariant(QStringLiteral("5")) << QVariant(5) << false;
        QTest::newRow("another flag") << QVariant(true) << QVariant(false) << true;
        QTest::newRow("another text") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("b")) << true;
        // The flag would be true either way, but a flag is written as "true", which differs from
        // the stored "1", so the file is rewritten.
        QTest::newRow("a flag stored as 1") << QVariant(QStringLiteral("1")) << QVariant(true) << true;
        // An absent key and an empty text both read as an empty string, yet they differ: the write
        // must create the key.
        QTest::newRow("an empty text where none was") << QVariant() << QVariant(QString(QLatin1String(""))) << true;
        // Lists are written again even when equal; only single values are spared.
        QTest::newRow("a list") << QVariant(QVariantList{1, 2}) << QVariant(QVariantList{1, 2}) << true;
    }

    void aValueTheFileHoldsIsNotWrittenAgain()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, written);
        QFETCH(bool, rewritten);
        WritableGroup settings(userFile());
        // An unrelated key makes sure the file exists with content in every row, including the one
        // that stores nothing under "key".
        QVERIFY(settings.setValue(QStringLiteral("group"), QStringLiteral("other"), 1));
        if (stored.isValid())
            QVERIFY(settings.setValue(QStringLiteral("group"), QStringLiteral("key"), stored));
        QFile file(userFile());
        QVERIFY(file.open(QIODevice::Append));
        file.write("; kept by hand\n");
        file.close();

        QVERIFY(settings.setValue(QStringLiteral("group"), QStringLiteral("key"), written));

        // The note survives as long as the file is left alone, so its absence is the sign of a
        // rewrite.
        QCOMPARE(!fileBytes(userFile()).contains("kept by hand"), rewritten);
        const QVariant read = QSettings(userFile(), QSettings::IniFormat).value(QStringLiteral("group/key"));
        QVERIFY(read.isValid());
        // Numbers and flags come back from the file as text, and lists as lists of text, so both
        // sides are brought to one string: the list {1, 2} becomes "1,2".
        const auto text = [](const QVariant &value) {
            const bool list = value.type() == QVariant::List || value.type() == QVariant::StringList;
            return list ? value.toStringList().join(QLatin1Char(',')) : value.toString();
        };
        QCOMPARE(text(read), text(written));
    }

    void deploymentFileIsOnlyRead()
    {
        // In an INI file a backslash inside a key separates groups, so these keys are reached
        // through "quick_input/". The comma turns the first code value into a list of two, and the
        // space after it is not part of "фио".
        writeDeploymentFile("[debug]\nDEBUG_BUTTONS_ENABLED=true\n"
                            "[backend]\nSERVER_URL=demo.knd.gov.example\nPORT=8443\nIS_HTTPS=false\n"
                            "[US-249]\nquick_input\\TEXT_COMPONENT_CODE_FULLNAME=fio, фио\n"
                            "quick_input\\TEXT_COMPONENT_CODE_OTHERNAME=other\n"
                            "[activities]\nINJUNCTIONS_ENABLED=false\nNOTICES_ENABLED=false\n"
                            "[offlinemode]\nUSE_APPEAL_OFFLINE=false\n");
        // Taken before any store opens the file, so that a change made merely by reading would
        // show as well.
        const QByteArray before = fileBytes(deploymentFile());
        const auto store = newStore();

        QVERIFY(store->isDebugButtonsEnabled());
        QCOMPARE(store->serverUrl(), QStringLiteral("demo.knd.gov.example"));
        QCOMPARE(store->port(), 8443);
        QVERIFY(!store->isHttps());
        QCOMPARE(store->quickInputTextCodes(),
                 (QList<QStringList>{{QStringLiteral("fio"), QStringLiteral("фио")}, {QStringLiteral("other")}}));
        QVERIFY(!store->isInjunctionsEnabled());
        QVERIFY(!store->isNoticesEnabled());
        QVERIFY(!store->useAppealOffline());
        QCOMPARE(serverClientKey(store.get()), QStringLiteral("0c1b9e2f0a3d5c6b1f0e2a9d3c8b0f1e "));

        // These writes touch the agent, the location, the filters and the device id; all of them
        // must land in the user file and leave this one byte for byte the same.
        REQUIRE_WRITTEN(store->setAgent(AgentData("a@b.ru", 42, "", "", "", "", {}, false, "", 0)));
        REQUIRE_WRITTEN(store->setLocation(1, 2, 3));
        REQUIRE_WRITTEN(store->execution()->clearFilters());
        REQUIRE_WRITTEN(store->setUniqueDeviceId("x"));
        QCOMPARE(fileBytes(deploymentFile()), before);
    }

    void missingDeploymentFileIsNeverCreated()
    {
        REQUIRE_WRITTEN(m_store->setAgent(AgentData("a@b.ru", 42, "", "", "", "", {}, false, "", 0)));
        REQUIRE_WRITTEN(m_store->setPushToken("x"));
        // The result does not matter here: the call makes the store read a deployment setting,
        // which must not bring the file into being.
        m_store->isDebugButtonsEnabled();
        QVERIFY(QFile::exists(userFile()));
        QVERIFY(!QFile::exists(deploymentFile()));
    }

    void serverClientKeyComparesTheWholeHost_data()
    {
        QTest::addColumn<QByteArray>("serverUrl");
        QTest::addColumn<QString>("key");

        QTest::newRow("government host") << QByteArray("knd.gov.example") << "0c1b9e2f0a3d5c6b1f0e2a9d3c8b0f1e ";
        QTest::newRow("other letter case") << QByteArray("Demo.knd.gov.example") << " ";
        QTest::newRow("with a scheme") << QByteArray("https://demo.knd.gov.example") << " ";
        QTest::newRow("platform host") << QByteArray("platform.vendrolix.example") << " ";
    }

    void serverClientKeyComparesTheWholeHost()
    {
        QFETCH(QByteArray, serverUrl);
        QFETCH(QString, key);
        writeDeploymentFile("[backend]\nSERVER_URL=" + serverUrl + "\n");
        QCOMPARE(serverClientKey(newStore().get()), key);
    }

    // The ids 0 and -1 are tried through both ways of setting an agent: "whole" picks setAgent(),
    // otherwise setAgentInfo() is called.
    void anAgentWithoutAUsableIdIsRefused_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("whole");
        QTest::newRow("agent 0") << 0 << true;
        QTest::newRow("agent -1") << -1 << true;
        QTest::newRow("agent info 0") << 0 << false;
        QTest::newRow("agent info -1") << -1 << false;
    }

    void anAgentWithoutAUsableIdIsRefused()
    {
        QFETCH(int, id);
        QFETCH(bool, whole);
        // A usable agent is stored first, so that a refusal can be told from a write that half
        // replaced it.
        QVERIFY(m_store->setAgent(AgentData("a@b.ru", 42, "", "Анна", "Смирнова", "", {}, false, "inspector", 0)));
        const QByteArray written = fileBytes(userFile());

        const bool taken = whole ? m_store->setAgent(AgentData("c@d.ru", id, "", "Пётр", "", "", {}, false, "", 0))
                                 : m_store->setAgentInfo(id, QStringLiteral("c@d.ru"), QString(), QString());
        QVERIFY(!taken);
        // A refusal must come before anything is written: a new email beside the old id 42 would
        // mix two accounts.
        QCOMPARE(fileBytes(userFile()), written);
        QCOMPARE(m_store->agent()->id, 42);
        QCOMPARE(m_store->agent()->email, QStringLiteral("a@b.ru"));
    }

    /** A file an older program wrote may hold an unusable id: its sign-in name still tells the account. */
    void aStoredUnusableIdLeavesTheSignInName_data()
    {
        // The column holds the raw lines that follow the [agent] heading. An account is expected
        // wherever an email is present, whatever the id, and none where the email is missing.
        QTest::addColumn<QByteArray>("agentGroup");
        QTest::addColumn<bool>("account");
        QTest::addColumn<QString>("name");
        QTest::newRow("id -1 with a name") << QByteArray("id=-1\nemail=a@b.ru\n") << true << "a@b.ru";
        QTest::newRow("id 0 with a name") << QByteArray("id=0\nemail=a@b.ru\n") << true << "a@b.ru";
        QTest::newRow("no id with a name") << QByteArray("email=a@b.ru\n") << true << "a@b.ru";
        QTest::newRow("id -1 without a name") << QByteArray("id=-1\n") << false << QString();
        QTest::newRow("nothing") << QByteArray() << false << QString();
    }

    void aStoredUnusableIdLeavesTheSignInName()
    {
        QFETCH(QByteArray, agentGroup);
        QFETCH(bool, account);
        QFETCH(QString, name);
        // The file is written by hand because setAgent() refuses such ids and so could not produce
        // it.
        QFile file(userFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write("[agent]\n" + agentGroup) >= 0);
        file.close();

        const auto store = newStore();
        const boost::optional<AgentData> stored = store->storedAccount();
        QCOMPARE(bool(stored), account);
        if (stored) {
            // An unusable id is reported as 0 whatever the file held: the row with -1 gives 0 too.
            QCOMPARE(stored->id, 0);
            QCOMPARE(stored->email, name);
        }
        // agent() may answer nothing or an agent with an unusable id, but it must not invent a
        // positive one.
        QVERIFY(!store->agent() || store->agent()->id <= 0);
    }

    // Dropping the sign-in values also drops the agent filter, while the agent's own id stays, so
    // the program still knows who was signed in.
    void clearingCredentialsKeepsTheUser()
    {
        REQUIRE_WRITTEN(m_store->setAgent(AgentData("a@b.ru", 42, "", "", "", "", {}, false, "", 0)));
        REQUIRE_WRITTEN(m_store->setAuthHeaders(AgentDataHeader("client", "token", "uid")));
        REQUIRE_WRITTEN(m_store->setAgentFilter(qMakePair(QStringLiteral("type"), QStringLiteral("param"))));
        REQUIRE_WRITTEN(m_store->clearCredentials());

        QVERIFY(!m_store->hasAuthHeaders());
        QCOMPARE(m_store->authHeaders(), AgentDataHeader());
        QCOMPARE(m_store->agent()->id, 42);
        QCOMPARE(m_store->agentFilter(), qMakePair(QString(), QString()));
        // The keys stay in the file, emptied.
        QCOMPARE(storedValue("agent/access-token").toString(), QString());
        QVERIFY(QSettings(userFile(), QSettings::IniFormat).contains("agent/password"));
    }

    void logHeadersCarryTheStoredEmail()
    {
        QVERIFY(m_store->setAgentInfo(1, "inspector@example.ru", "", ""));
        // The user is named in the log headers by email: the id 1 stored beside it does not appear
        // in userUid.
        const LogHeaders headers = m_store->logHeaders();
        QVERIFY(headers.appVersion.isEmpty());
        QCOMPARE(headers.authToken.size(), 36);
        QCOMPARE(headers.platform, QByteArray("SailfishOS"));
        QCOMPARE(headers.userUid, QByteArray("inspector@example.ru"));
    }

    void emptyListFiltersRemoveTheirKey()
    {
        ExecutionSettings *execution = m_store->execution();
        REQUIRE_WRITTEN(execution->setPlannedFilter({1, 2}));
        // An empty list means no filter, so the key is removed rather than stored with an empty
        // value.
        REQUIRE_WRITTEN(execution->setPlannedFilter({}));
        QVERIFY(!QSettings(userFile(), QSettings::IniFormat).contains("execution/FILTER_PLANNED"));
        QVERIFY(execution->plannedFilter().isEmpty());

        REQUIRE_WRITTEN(execution->setCompletedAtFilter({1}));
        REQUIRE_WRITTEN(execution->setCompletedAtDates("01.01.2024", "31.01.2024"));
        // Changing the filter from {1} to {2} keeps the dates chosen with it; only emptying the
        // filter, further down, clears them as well.
        REQUIRE_WRITTEN(execution->setCompletedAtFilter({2}));
        QCOMPARE(execution->completedAtDates(), qMakePair(QStringLiteral("01.01.2024"), QStringLiteral("31.01.2024")));
        REQUIRE_WRITTEN(execution->setCompletedAtFilter({}));
        QCOMPARE(execution->completedAtDates(), qMakePair(QString(), QString()));
        QVERIFY(execution->completedAtFilter().isEmpty());
    }

    void clearingFiltersLeavesPositionAndRecording()
    {
        ExecutionSettings *execution = m_store->execution();
        REQUIRE_WRITTEN(execution->setSorting(1, 1));
        REQUIRE_WRITTEN(execution->setDistanceFilter(500));
        REQUIRE_WRITTEN(execution->setHideOverdue(false));
        REQUIRE_WRITTEN(execution->setNotificationIsVksFilter(1));
        REQUIRE_WRITTEN(m_store->setLastPosition(qMakePair(QStringLiteral("question"), 2)));
        REQUIRE_WRITTEN(m_store->setTrackRecordingRunning(true));

        REQUIRE_WRITTEN(execution->clearFilters());
        const QSettings file(userFile(), QSettings::IniFormat);
        // Counting the keys left in the file also catches a filter whose getter is not asked
        // below, such as the one set by setNotificationIsVksFilter().
        QCOMPARE(file.allKeys().size(), 3);
        QCOMPARE(execution->sorting(), qMakePair(-1, 0));
        QCOMPARE(execution->distanceFilter(), 0);
        QVERIFY(execution->hideOverdue());
        QCOMPARE(m_store->lastPosition()->second, 2);
        QVERIFY(m_store->isTrackRecordingRunning());

        // Passing none takes the position away, so the getter answers nothing instead of a pair of
        // empty values.
        REQUIRE_WRITTEN(m_store->setLastPosition(boost::none));
        QVERIFY(!m_store->lastPosition());
    }

    // Sorting is read as the first and the last entry of the list: {4} gives (4, 4) and {1, 2, 3}
    // gives (1, 3). A list or text with nothing in it falls back to (-1, 0).
    void sortingFromOddStoredLists_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");

        QTest::newRow("empty list") << QVariant(QVariantList()) << -1 << 0;
        QTest::newRow("empty text") << QVariant(QString()) << -1 << 0;
        QTest::newRow("one entry") << QVariant(QVariantList{4}) << 4 << 4;
        QTest::newRow("three entries") << QVariant(QVariantList{1, 2, 3}) << 1 << 3;
    }

    void sortingFromOddStoredLists()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, first);
        QFETCH(int, second);
        // The temporary QSettings writes its value out when it is destroyed at the end of the
        // statement, so the copy made on the next line already holds it.
        QSettings(userFile(), QSettings::IniFormat).setValue("execution/FILTER_SORTING", stored);
        QCOMPARE(storeOnCopy()->execution()->sorting(), qMakePair(first, second));
    }

    void homeAndWorkPositionsAreWrittenExactly()
    {
        REQUIRE_WRITTEN(m_store->setHomeGeo({55.123456, 37.654321}));
        // Twelve decimals are more than a fixed six-digit format would keep, so this value shows
        // whether the number is written in full.
        REQUIRE_WRITTEN(m_store->setWorkGeo({55.123456789012, 37.6}));
        QCOMPARE(storedValue("agent/home_geo").toString(), QStringLiteral("55.123456 37.654321"));
        // The two texts differ in form: the work position ends in a space and the home position
        // does not. Both must read back as exactly two numbers, so the trailing space may not add
        // a third.
        QCOMPARE(storedValue("agent/work_geo").toString(), QStringLiteral("55.123456789012 37.6 "));

        const auto copy = storeOnCopy();
        QCOMPARE(copy->homeGeo(), (QVector<double>{55.123456, 37.654321}));
        QCOMPARE(copy->workGeo(), (QVector<double>{55.123456789012, 37.6}));
    }

    void positionTextsReadTolerantly()
    {
        // The double space adds no entry, while a word that is not a number still takes its place
        // as 0, giving three values from this text.
        QSettings(userFile(), QSettings::IniFormat).setValue("agent/home_geo", "55.7  abc 37.6");
        QCOMPARE(storeOnCopy()->homeGeo(), (QVector<double>{55.7, 0, 37.6}));

        // Set up before the call, because reading a position that was not stored is expected to
        // log a message as well as return an empty list.
        MessageCatcher catcher;
        QVERIFY(m_store->workGeo().isEmpty());
        QVERIFY(catcher.contains(QStringLiteral("Get empty")));
    }

    // One missing key, here the ground speed, makes the whole stamp fall back to the default; the
    // latitude and longitude still in the file are not used alone.
    void positionNeedsAllFiveKeys()
    {
        REQUIRE_WRITTEN(m_store->setLastGeoStamp(GeoStamp(QDateTime::currentDateTime(), 1, 2, 3, 4)));
        QSettings(userFile(), QSettings::IniFormat).remove("geo/groundSpeed");
        QCOMPARE(storeOnCopy()->lastGeoStamp(), GeoStamp::defaultPosition());
    }

    void readIdsGrowByOne()
    {
        REQUIRE_WRITTEN(m_store->addReadedId(5));
        REQUIRE_WRITTEN(m_store->addReadedId(7));
        QCOMPARE(storeOnCopy()->readedIds(), (QList<int>{5, 7}));
        // The ids are kept as a QSettings array, so the size has to grow with each added id or the
        // last entry would not be read.
        QCOMPARE(storedValue("readedIds/size").toInt(), 2);
        // QSettings numbers array entries from 1 in the file.
        QCOMPARE(storedValue("readedIds/2/id").toInt(), 7);
    }

    void conferenceHintsAreClearedByANewStore()
    {
        REQUIRE_WRITTEN(m_store->setShowingFirstTip(true));
        REQUIRE_WRITTEN(m_store->setShowingSecondTip(true));
        REQUIRE_WRITTEN(m_store->setLastStartedVksTaskId("task-1"));
        REQUIRE_WRITTEN(m_store->setControlPersonAccepted(true));
        QVERIFY(m_store->isShowingFirstTip());

        // Opening a store resets the two hints, as at a restart, but keeps the id of the last
        // started task, which must outlast one.
        const auto restarted = newStore();
        QVERIFY(!restarted->isShowingFirstTip());
        QVERIFY(!restarted->isShowingSecondTip());
        QCOMPARE(restarted->lastStartedVksTaskId(), QStringLiteral("task-1"));

        // Clearing the task also withdraws the accepted flag set above, so that it cannot carry
        // over to another task.
        REQUIRE_WRITTEN(restarted->clearLastStartedVksTask());
        QVERIFY(restarted->lastStartedVksTaskId().isEmpty());
        QVERIFY(!restarted->isControlPersonAccepted());
    }

    void recordingTracksOutliveTheRun()
    {
        const ComponentIdItem key(1, 2, 0, 3, 4);
        m_store->addRecordingTrack(key);
        // The same key is added twice on purpose: entries are counted, not merged, so the single
        // removal below leaves one of them. The key with "s-1" is a different entry and is not
        // affected.
        m_store->addRecordingTrack(key);
        m_store->addRecordingTrack(ComponentIdItem(1, 2, 0, 3, 4, "s-1"));
        m_store->removeRecordingTrack(key);
        QCOMPARE(m_store->recordingTracks(), (QList<ComponentIdItem>{key, ComponentIdItem(1, 2, 0, 3, 4, "s-1")}));
        m_store->setRecordingTrackComponentId(4);
        QCOMPARE(m_store->recordingTrackComponentId(), 4);
        // A run the OS ends leaves them to the next start, which resumes them; the execution id is the resume's.
        const QList<ComponentIdItem> expected{key, ComponentIdItem(1, 2, 0, 3, 4, "s-1")};
        QCOMPARE(newStore()->recordingTracks(), expected);
        // The component id 4 belongs to the running store only: a new store answers -1, although
        // the list of tracks itself is kept.
        QCOMPARE(newStore()->recordingTrackComponentId(), -1);
        m_store->clearRecordingTracks();
        QVERIFY(newStore()->recordingTracks().isEmpty());
    }

    void audioRecordingsUnderWayOutliveTheRun()
    {
        // A path and a server execution id may hold what a list in one text would split on.
        AudioRecordingEntry first;
        first.key = ComponentIdItem(15, 1, 0, 101, 7, QStringLiteral("s,1;\"2\""));
        first.filePath = QStringLiteral("/data/media/7/audio, запись 1.wav");
        first.account = QStringLiteral("42:a@b.ru");
        AudioRecordingEntry second = first;
        second.key.componentId = 16;
        second.filePath = QStringLiteral("/data/media/7/audio 2.wav");
        REQUIRE_WRITTEN(m_store->addAudioRecording(first));
        REQUIRE_WRITTEN(m_store->addAudioRecording(second));
        // The same file started again (its name given anew) is one entry.
        REQUIRE_WRITTEN(m_store->addAudioRecording(first));
        // Starting first again moves it behind second instead of adding a third entry, so the list
        // runs by latest start.
        QCOMPARE(newStore()->audioRecordings(), (QList<AudioRecordingEntry>{second, first}));

        // Another account's entry of the same file is that account's: neither replaces nor removes the first's.
        AudioRecordingEntry others = first;
        others.account = QStringLiteral("43:c@d.ru");
        others.kind = AudioRecordingEntry::Kind::ViolationFile;
        others.violationId = QStringLiteral("v2");
        REQUIRE_WRITTEN(m_store->addAudioRecording(others));
        QCOMPARE(newStore()->audioRecordings(), (QList<AudioRecordingEntry>{second, first, others}));
        // An entry is found by file and account together. Here the path is shared with first, and
        // only the account keeps first from being removed too.
        REQUIRE_WRITTEN(m_store->removeAudioRecording(others.filePath, others.account));
        QCOMPARE(newStore()->audioRecordings(), (QList<AudioRecordingEntry>{second, first}));

        REQUIRE_WRITTEN(m_store->removeAudioRecording(second.filePath, second.account));
        // An unknown path, and on the next line a known path under another account, must both
        // count as written while changing nothing.
        REQUIRE_WRITTEN(m_store->removeAudioRecording(QStringLiteral("/data/media/7/none.wav"), first.account));
        REQUIRE_WRITTEN(m_store->removeAudioRecording(first.filePath, others.account));
        QCOMPARE(newStore()->audioRecordings(), (QList<AudioRecordingEntry>{first}));
        REQUIRE_WRITTEN(m_store->removeAudioRecording(first.filePath, first.account));
        QVERIFY(newStore()->audioRecordings().isEmpty());
    }

    /**
     * On a full disk every kind of setting answers that the file did not take it; the refused value is
     * written with the first write after space came back. A sign-out still empties the sign-in values.
     */
    void aFullDiskRefusesEveryWriteAndTheNextWriteCatchesUp()
    {
        SmallDisk disk;
        // Mounting depends on the machine, so the test is skipped there rather than failed.
        if (!disk.isMounted())
            QSKIP("this machine cannot mount a small file system");
        const QString user = QDir(disk.path()).filePath(QStringLiteral("usersettings.ini"));
        MessageCatcher quiet;
        {
            // The inner scope ends the store before its file is copied and searched, so the checks
            // below see what is left on the disk after it has closed.
            SettingsStore store(user, deploymentFile());
            REQUIRE_WRITTEN(store.setAgent(AgentData("a@b.ru", 42, "", "", "", "", {}, false, "inspector", 0)));
            REQUIRE_WRITTEN(store.setAuthHeaders(AgentDataHeader("client", "token-on-disk", "uid")));
            // The disk is filled only after the agent and the token were written, so the token
            // really is on the disk when the sign-out is refused.
            QVERIFY(disk.fill());

            QVERIFY(!store.setLightThemeOn(false));
            QVERIFY(!store.execution()->setStateFilter({1, 2}));
            QVERIFY(!store.setDailyTrackId(9));
            QVERIFY(!store.clearCredentials());
            // The refused clearing still counts for the running store: it holds no sign-in headers
            // although the file could not yet be changed.
            QVERIFY(!store.hasAuthHeaders());

            disk.free();
            // One unrelated write after space came back must carry the refused ones with it, which
            // is why the theme flag and the track id are looked up in the copy below.
            QVERIFY(store.setGuideState(3));
        }
        // A copy shows what the file itself holds: QSettings shares parsed files within a process.
        QVERIFY(QFile::copy(user, user + QStringLiteral(".copy")));
        QSettings copy(user + QStringLiteral(".copy"), QSettings::IniFormat);
        QCOMPARE(copy.value(QStringLiteral("agent/light_theme_on")).toString(), QStringLiteral("false"));
        QCOMPARE(copy.value(QStringLiteral("dailyTrack/dailyTrackId")).toInt(), 9);
        QCOMPARE(copy.value(QStringLiteral("help/GUIDE_STATE")).toInt(), 3);
        // Every file on the disk is searched, hidden ones included, so a leftover temporary file
        // that still holds the token would fail the test too.
        for (const QString &name : QDir(disk.path()).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!fileBytes(QDir(disk.path()).filePath(name)).contains("token-on-disk"), qPrintable(name));
    }
};

// As the class sits in a source file, its generated moc code is included at the end, after the
// declaration it needs.
TELVARION_TEST(SettingsStoreTest)
#include "SettingsStoreTest.moc"
