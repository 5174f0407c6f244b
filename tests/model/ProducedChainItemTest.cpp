/*
 * Checks what a produced chain does with its own data: building a description from its labels,
 * comparing, sorting, clearing subtitles and turning into an answered chain. The item helper
 * builds the same chain each time except for its answered position and its labels, so each test
 * changes just what it is about. The sorting test relies on equality taking the position into
 * account.
 */
#include "TestRegistry.h"

#include "model/content/produced/ProducedChainItem.h"

#include <QTest>

#include <algorithm>

// Lets a list of labels be used as a test column.
Q_DECLARE_METATYPE(ProducedChainLabel)

namespace {

// The fixed 7, 4 and "s-1" come back in becomesAnAnsweredChain, so a change here must be repeated
// there.
ProducedChainItem item(int answeredPosition, const QList<ProducedChainLabel> &labels = {})
{
    return ProducedChainItem(7, answeredPosition, 4, labels, {ProducedChainGroupBy(3, QString(), QStringLiteral("a"), QString())},
                             true, true, QStringLiteral("#112233"), QStringLiteral("img"), QStringLiteral("code"),
                             QStringLiteral("s-1"));
}

} // namespace

/** A produced chain of a chain manager: its label text, identity, order and clearing. */
class ProducedChainItemTest : public QObject
{
    Q_OBJECT

private slots:
    void describesItsLabels_data()
    {
        QTest::addColumn<QList<ProducedChainLabel>>("labels");
        QTest::addColumn<QString>("description");

        // Each label gives one line of prefix, value and suffix, ended by a newline. Without a
        // prefix the line starts directly with the value, but two spaces remain after it: "Иванов"
        // is followed by both and then the newline.
        QTest::newRow("with and without a prefix")
            << QList<ProducedChainLabel>{ProducedChainLabel(1, QStringLiteral("Дом"), QStringLiteral("7"), QStringLiteral("кв."), QString()),
                                         ProducedChainLabel(2, QString(), QStringLiteral("Иванов"), QString(), QString())}
            << QStringLiteral("Дом 7 кв.\nИванов  \n");
        // Chained QString::arg calls would replace markers inside text already inserted. Here the
        // prefix "%2" and the value "%1" must come out unchanged.
        QTest::newRow("placeholders in values are copied")
            << QList<ProducedChainLabel>{ProducedChainLabel(1, QStringLiteral("%2"), QStringLiteral("%1"), QStringLiteral("%3"), QString())}
            << QStringLiteral("%2 %1 %3\n");
        QTest::newRow("no labels") << QList<ProducedChainLabel>() << QString();
    }

    void describesItsLabels()
    {
        QFETCH(QList<ProducedChainLabel>, labels);
        QFETCH(QString, description);
        QCOMPARE(item(1, labels).description(), description);
    }

    void equalityIgnoresLooksAndGroups()
    {
        // Colour, image, image code and groupings are changed on one side only, and the two chains
        // must still be equal.
        ProducedChainItem other = item(1);
        other.color = QStringLiteral("#000000");
        other.image.clear();
        other.imageCode.clear();
        other.groupBys.clear();
        QCOMPARE(other, item(1));

        // From here on each difference must break equality: the checked state, the answered
        // position and the labels.
        other.isChecked = false;
        QVERIFY(other != item(1));
        QVERIFY(item(2) != item(1));
        QVERIFY(item(1, {ProducedChainLabel(1, QString(), QStringLiteral("x"), QString(), QString())}) != item(1));
    }

    void sortsByAnsweredPosition()
    {
        QList<ProducedChainItem> items{item(5), item(2), item(9)};
        std::sort(items.begin(), items.end());
        // The three chains differ only in position, so comparing the lists proves the ascending
        // order 2, 5, 9.
        QCOMPARE(items, (QList<ProducedChainItem>{item(2), item(5), item(9)}));
    }

    void clearsSubtitlesAndColourOnly()
    {
        // The labels differ in the case of their last word. Only the exact "subtitle" is cleared,
        // and its label stays in the list with a null value, so the second one keeps its index.
        ProducedChainItem produced = item(1, {ProducedChainLabel(1, QStringLiteral("p"), QStringLiteral("v1"), QString(), QStringLiteral("subtitle")),
                                              ProducedChainLabel(2, QStringLiteral("p"), QStringLiteral("v2"), QString(), QStringLiteral("Subtitle"))});
        produced.clearSubtitles();
        QVERIFY(produced.labels.at(0).value.isNull());
        QCOMPARE(produced.labels.at(1).value, QStringLiteral("v2"));
        QVERIFY(produced.color.isNull());
        QCOMPARE(produced.image, QStringLiteral("img"));
        QCOMPARE(produced.groupBys.size(), 1);
    }

    void becomesAnAnsweredChain()
    {
        // The id 7, the position 3, the 4 and "s-1" are carried over; the remaining arguments are
        // expected to be 0 or empty.
        QCOMPARE(item(3).toAnsweredChainData(),
                 AnsweredChainData(7, 3, 0, 4, QString(), QString(), QString(), 0, QStringLiteral("s-1")));
    }
};

TELVARION_TEST(ProducedChainItemTest)
#include "ProducedChainItemTest.moc"
