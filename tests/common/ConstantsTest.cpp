/*
 * Samples the shared constant tables at the places where a mistake would show: sizes, first and
 * last entries, points where a step or unit changes, and entries that must be absent. The slots
 * share no state, so they can run alone or in any order. Where a slot reads a fixed index, it
 * compares the size first, because a failed QCOMPARE leaves the slot before at() could go out of
 * range.
 */
#include "TestRegistry.h"

#include "common/constants/AccountKeys.h"
#include "common/constants/ConditionKeys.h"
#include "common/constants/DBusNames.h"
#include "common/constants/DatabaseNames.h"
#include "common/constants/DisplayFormats.h"
#include "common/constants/FilterKeys.h"
#include "common/constants/MediaPaths.h"
#include "common/constants/NetworkConstants.h"
#include "common/constants/SettingsKeys.h"
#include "common/constants/TaskKinds.h"
#include "common/constants/Titles.h"

#include <QRegularExpression>
#include <QTest>

class ConstantsTest : public QObject
{
    Q_OBJECT

private slots:
    void taskSourcesMapOrdinaryTasksToZero()
    {
        // The fallback -1 is none of the expected numbers, so a missing key fails. The plain
        // value(key) would return 0 for it and look like an ordinary task.
        QCOMPARE(TaskSources::numbers.value(TaskSources::ourTasks, -1), 0);
        QCOMPARE(TaskSources::numbers.value(QStringLiteral("OTHER_TASKS"), -1), 0);
        QCOMPARE(TaskSources::numbers.value(TaskSources::vaskActivities, -1), 1);
        QCOMPARE(TaskSources::numbers.value(TaskSources::notices, -1), 2);
        QVERIFY(!TaskSources::numbers.contains(QStringLiteral("our_tasks")));
    }

    void distanceSliderPoints()
    {
        const auto &points = DistanceSlider::points;
        // The samples sit where the spacing or the label changes: 200 m is followed by 250 m, and
        // 1000 m by 2 km. The number stays in metres even when the label is in kilometres, so
        // "12.5 км" pairs with 12500.
        QCOMPARE(points.size(), 57);
        QCOMPARE(points.first(), qMakePair(QStringLiteral("Не учитывать"), -1));
        QCOMPARE(points.at(1), qMakePair(QStringLiteral("10 м"), 10));
        QCOMPARE(points.at(20), qMakePair(QStringLiteral("200 м"), 200));
        QCOMPARE(points.at(21), qMakePair(QStringLiteral("250 м"), 250));
        QCOMPARE(points.at(31), qMakePair(QStringLiteral("1000 м"), 1000));
        QCOMPARE(points.at(32), qMakePair(QStringLiteral("2 км"), 2000));
        QCOMPARE(points.at(41), qMakePair(QStringLiteral("12.5 км"), 12500));
        QCOMPARE(points.at(42), qMakePair(QStringLiteral("15 км"), 15000));
        QCOMPARE(points.last(), qMakePair(QStringLiteral("50 км"), 50000));
        // Starts at 2 because entry 0 is the -1 choice and not a distance. The comparison is
        // strict, so two equal points fail as well.
        for (int i = 2; i < points.size(); ++i)
            QVERIFY(points.at(i).second > points.at(i - 1).second);
    }

    void regionNames()
    {
        QCOMPARE(Regions::names.size(), 90);
        QCOMPARE(Regions::names.first().second, QStringLiteral("Алтайский край"));
        QCOMPARE(Regions::names.last().second, QStringLiteral("Ярославская область"));
        // The loop rejects a hyphen used as a dash; the flag then demands at least one name with a
        // real em dash (U+2014), so a table without dashes would not pass.
        bool longDash = false;
        for (const auto &region : Regions::names) {
            QVERIFY2(!region.second.contains(QStringLiteral("- ")), qPrintable(region.second));
            longDash = longDash || region.second.contains(QChar(0x2014));
        }
        QVERIFY(longDash);
    }

    void mediaFolders()
    {
        QCOMPARE(DataFolders::violations, QStringLiteral("media/violations/"));
        // This path follows the platform's separator, while the violations folder above has fixed
        // forward slashes.
        QCOMPARE(LocalPathWords::userPhotoFolder,
                 QStringLiteral("avatar") + QDir::separator() + QStringLiteral("photo") + QDir::separator()
                     + QStringLiteral("uploads"));
        QVERIFY(!MediaFiles::audioContainers.contains(QStringLiteral("WAV")));
        QCOMPARE(DocumentSuffixes::groups.size(), 7);
        QCOMPARE(DocumentSuffixes::groups.at(5).suffixes, QStringList{QStringLiteral("pdf")});
    }

    void executionFilterSetLeavesTheRunningState()
    {
        // The size guards the whole set: a key added to it fails here even if it is none of the
        // three named below.
        QCOMPARE(SettingsKeys::Execution::filterSet.size(), 17);
        QVERIFY(!SettingsKeys::Execution::filterSet.contains(SettingsKeys::Execution::lastPosition));
        QVERIFY(!SettingsKeys::Execution::filterSet.contains(SettingsKeys::Execution::lastPositionType));
        QVERIFY(!SettingsKeys::Execution::filterSet.contains(SettingsKeys::Execution::isRunning));
    }

    void answeredComponentStatements()
    {
        // Of the 38 inserted columns, 33 are assigned from "excluded", the row whose insert met a
        // conflict. The coordinate condition at the end also names excluded columns but has no "="
        // before them, so it does not add to the count.
        QCOMPARE(DatabaseNames::answeredComponentColumns.size(), 38);
        QVERIFY(DatabaseNames::answeredComponentBody.startsWith(QStringLiteral(" INTO answeredcomponentdata (`id`, ")));
        QVERIFY(DatabaseNames::answeredComponentBody.endsWith(QStringLiteral(":sExecutionId, :uuid)")));
        const QString upsert = DatabaseNames::answeredComponentUpsert;
        QVERIFY(upsert.startsWith(DatabaseNames::answeredComponentBody));
        QCOMPARE(upsert.count(QStringLiteral("=excluded.")), 33);
        QVERIFY(upsert.contains(QStringLiteral("DO UPDATE SET header=excluded.header, ")));
        QVERIFY(upsert.endsWith(QStringLiteral("(excluded.latitude IS NOT NULL AND excluded.longitude IS NOT NULL);")));
    }

    void logUploadToken()
    {
        // Only the form is checked, lower-case hex in groups of 8-4-4-4-12, so the token can be
        // replaced without touching this test.
        const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        QVERIFY(form.match(LogServer::uploadToken).hasMatch());
        QCOMPARE(HeaderNames::logHeaders.size(), 4);
    }

    void titles()
    {
        QCOMPARE(InjunctionTitles::statusTitles.value(4), InjunctionTitles::statusTitles.value(3));
        QVERIFY(InjunctionTitles::statusTitles.value(9).isEmpty());
        QVERIFY(ViolationTitles::attachmentGroupTitles.value(4).isEmpty());
        // lastKey() is the greatest key in sort order, not the one inserted last.
        QCOMPARE(SignatureKinds::contractKinds.lastKey(), QStringLiteral("sigContractUkep"));
        QCOMPARE(SignatureKinds::allKinds.size(), 3);
        // The order list and the title map must grow together; an entry added to just one of them
        // fails here.
        QCOMPARE(ViolationTitles::attachmentStatusTitleOrder.size(), ViolationTitles::attachmentStatusTitles.size());
    }
};

// The moc include below must come after the class, because the generated code needs the full
// definition of a Q_OBJECT class declared in a .cpp file.
TELVARION_TEST(ConstantsTest)
#include "ConstantsTest.moc"
