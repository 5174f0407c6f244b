/*
 * Compares formatted durations, days, counts, sizes and lists with fixed texts, and parsed date
 * strings with known moments. Qt Test calls each slot ending in _data first, to fill the table
 * whose rows then run through the slot of the same name. Most rows stand on either side of a limit
 * where the output changes. Local times are built and expected in the machine's own zone, so the
 * results do not depend on where the tests run.
 */
#include "TestRegistry.h"

#include "common/utils/FormatUtils.h"

#include <QTest>

#include <climits>

class FormatUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void durationIsMinutesAndSeconds_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("expected");

        QTest::newRow("zero") << qint64(0) << "00:00";
        // Parts of a second are cut off, not rounded: 59999 ms is still 00:59.
        QTest::newRow("just below a minute") << qint64(59999) << "00:59";
        QTest::newRow("one minute") << qint64(60000) << "01:00";
        // Minutes are not carried into hours: 3723000 ms is 3723 s, or 62 * 60 + 3, hence 62:03.
        QTest::newRow("beyond an hour") << qint64(3723000) << "62:03";
        QTest::newRow("three digit minutes") << qint64(6000000) << "100:00";
    }

    void durationIsMinutesAndSeconds()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, expected);
        QCOMPARE(formatDuration(milliseconds), expected);
    }

    void relativeDayText_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("expected");

        // The days are counted from the current date because the text depends on it. Day 30 is the
        // last one given as a number.
        const QDate today = QDate::currentDate();
        QTest::newRow("today") << today << "(Сегодня)";
        QTest::newRow("yesterday") << today.addDays(-1) << "(1 д назад)";
        QTest::newRow("30 days ago") << today.addDays(-30) << "(30 д назад)";
        QTest::newRow("31 days ago") << today.addDays(-31) << "(Более 30 д назад)";
        QTest::newRow("tomorrow") << today.addDays(1) << "";
        // An invalid date must read like a very old one, while a future date gives an empty text.
        QTest::newRow("invalid") << QDate() << "(Более 30 д назад)";
    }

    void relativeDayText()
    {
        QFETCH(QDate, day);
        QFETCH(QString, expected);
        QCOMPARE(::relativeDayText(day), expected);
    }

    void pluralFormFollowsRussianCounting_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("word");

        // The singular goes with a last digit of 1, except for 11, and the sign is ignored. The
        // next list takes last digits 2 to 4, except for 12 to 14; everything else belongs to the
        // third.
        for (int n : {1, 21, 101, -1})
            QTest::addRow("one %d", n) << n << "задача";
        for (int n : {2, 3, 4, 22, 104})
            QTest::addRow("few %d", n) << n << "задачи";
        // 111 and 115 show that the last two digits decide, not the size of the number: 111 ends
        // in 11 and is not treated like 101.
        for (int n : {0, 5, 11, 12, 14, 19, 111, 115})
            QTest::addRow("many %d", n) << n << "задач";
        // |INT_MIN| ends in 48: "many"; it must not overflow on the way.
        QTest::newRow("INT_MIN") << INT_MIN << "задач";
        QTest::newRow("INT_MAX") << INT_MAX << "задач";
    }

    void pluralFormFollowsRussianCounting()
    {
        QFETCH(int, n);
        QFETCH(QString, word);
        // The number keeps its sign in the text, so -1 gives "-1 задача".
        QCOMPARE(pluralForm(n, "задача", "задачи", "задач"), QString::number(n) + " " + word);
    }

    void unixTime()
    {
        // Zero and negative times count as no time at all and give a null string.
        QVERIFY(formatUnixTime(0).isNull());
        QVERIFY(formatUnixTime(-5).isNull());
        // Day and month differ, so a swapped order would show in the text.
        const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7));
        QCOMPARE(formatUnixTime(moment.toSecsSinceEpoch()), QStringLiteral("09:07 05.03.2024"));
    }

    void parsesTheServerForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");

        // The forms with a space between date and time are read as local time, those with a "T" as
        // UTC unless they carry an offset. The row with 12:07:30+03:00 is therefore the same
        // moment as 09:07:30 UTC.
        const QDateTime local(QDate(2023, 1, 5), QTime(9, 7));
        const QDateTime utc(QDate(2023, 1, 5), QTime(9, 7, 30), Qt::UTC);
        QTest::newRow("date and short time") << "2023-01-05 9:07" << local;
        QTest::newRow("date and seconds") << "2023-01-05 9:07:00" << local;
        QTest::newRow("dotted with seconds") << "05.01.2023 09:07:00" << local;
        QTest::newRow("dotted") << "05.01.2023 9:07" << local;
        QTest::newRow("ISO without zone is UTC") << "2023-01-05T09:07:30" << utc.toLocalTime();
        QTest::newRow("ISO with Z") << "2023-01-05T09:07:30Z" << utc.toLocalTime();
        QTest::newRow("ISO keeps its offset") << "2023-01-05T12:07:30+03:00" << utc.toLocalTime();
        QTest::newRow("garbage") << "yesterday" << QDateTime();
    }

    void parsesTheServerForms()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const QDateTime parsed = parseDateTime(text);
        QCOMPARE(parsed.isValid(), expected.isValid());
        // An invalid result has no moment to compare, so for "garbage" equal validity is the whole
        // check.
        if (expected.isValid()) {
            QCOMPARE(parsed.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
            // Equal milliseconds do not reveal the time zone, so a result left in UTC would only
            // be caught here.
            QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
        }
    }

    void fileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");

        QTest::newRow("zero") << qint64(0) << "0 Байт";
        // Below 1024 the size is a whole number of bytes; from there on it has two decimals.
        QTest::newRow("below a kilobyte") << qint64(1023) << "1023 Байт";
        QTest::newRow("one kilobyte") << qint64(1024) << "1.00 Кб";
        QTest::newRow("one and a half") << qint64(1536) << "1.50 Кб";
        QTest::newRow("one megabyte") << qint64(1048576) << "1.00 Мб";
        // There is no unit above Гб, so the number just grows. The qint64 comes before the shift
        // because 2048 << 30 does not fit into an int.
        QTest::newRow("beyond the largest unit") << (qint64(2048) << 30) << "2048.00 Гб";
    }

    void fileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(formatFileSize(bytes), expected);
    }

    void keyValueListQuotesStrings()
    {
        const QList<QPair<QString, QVariant>> pairs = {{"name", QString("x")}, {"count", 3}};
        // Strings are quoted and numbers are not, and no comma follows the last pair. An empty
        // list still gives both braces with a blank line between them.
        QCOMPARE(keyValueListToText(pairs), QStringLiteral("{\n    name: \"x\",\n    count: 3\n}\n"));
        QCOMPARE(keyValueListToText({}), QStringLiteral("{\n\n}\n"));
    }

    void pointListUsesShortestNumbers()
    {
        // 0.1f widened to double is about 0.10000000149, so the text has to be formed with float
        // precision to read 0.1. The values 55.75 and -37.5 are exact in either type.
        QCOMPARE(pointListText({{0.1f, 2.0f}, {55.75f, -37.5f}}), QStringLiteral("(0.1, 2), (55.75, -37.5)"));
        QCOMPARE(pointListText({}), QString());
    }
};

TELVARION_TEST(FormatUtilsTest)
#include "FormatUtilsTest.moc"
