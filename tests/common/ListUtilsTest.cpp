/*
 * Checks small free helpers: placeholders and chunks for SQL binding, joining, splitting and
 * converting lists, index bounds, distances on the globe, UUID texts and cipher names. The slots
 * share no state and can run in any order. Most of the cases sit at the edges, such as empty
 * lists, negative counts, words where numbers belong and identical points.
 */
#include "TestRegistry.h"

#include "common/utils/DeviceUtils.h"
#include "common/utils/GeoUtils.h"
#include "common/utils/ListUtils.h"
#include "common/utils/SqlUtils.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

class ListUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void sqlPlaceholders()
    {
        // The leading :: is needed, because this slot has the same name as the free function and
        // hides it inside the class.
        QCOMPARE(::sqlPlaceholders(3), QStringLiteral("?, ?, ?"));
        QCOMPARE(::sqlPlaceholders(1), QStringLiteral("?"));
        QCOMPARE(::sqlPlaceholders(0), QString());
        QCOMPARE(::sqlPlaceholders(-2), QString());
        QCOMPARE(sqlValuesPlaceholders(2, 3), QStringLiteral("(?, ?, ?), (?, ?, ?)"));
        QCOMPARE(sqlValuesPlaceholders(0, 3), QString());
    }

    void bindChunksStayBelowTheLimit()
    {
        QVariantList ids;
        for (int i = 0; i < 2001; ++i)
            ids.append(i);
        // With full leading chunks, 2001 values make three chunks only while sqlMaxBoundValues
        // lies between 667 and 1000; a change of that constant beyond this range needs new numbers
        // here.
        const auto chunks = sqlBindChunks(ids);
        QCOMPARE(chunks.size(), 3);
        QCOMPARE(chunks.at(0).size(), sqlMaxBoundValues);
        QCOMPARE(chunks.at(2).last(), QVariant(2000));
        QVERIFY(sqlBindChunks({}).isEmpty());
    }

    void joinsAndSplits()
    {
        QCOMPARE(joinInts({1, 2, 5}, QStringLiteral(", ")), QStringLiteral("1, 2, 5"));
        QCOMPARE(joinInts({}, QStringLiteral(",")), QString());
        QCOMPARE(joinByComma({"a", "b"}), QStringLiteral("a,b"));
        // Empty pieces are dropped, so splitting does not bring back empty strings that were
        // joined.
        QCOMPARE(splitByComma(QStringLiteral(",a,,b,")), (QStringList{"a", "b"}));
        QVERIFY(splitByComma(QString()).isEmpty());
    }

    void containsAll()
    {
        // An empty list of wanted strings is contained in anything.
        QVERIFY(::containsAll({"a", "b"}, {}));
        QVERIFY(::containsAll({"a", "b", "c"}, {"c", "a"}));
        QVERIFY(!::containsAll({"a", "b"}, {"A"}));
    }

    void conversions()
    {
        QCOMPARE(variantListToIntList({1, "2", "x", 3.0}), (QList<int>{1, 2, 0, 3}));
        QCOMPARE(stringListToIntList({"7", "-1", "seven"}), (QList<int>{7, -1, 0}));
        QCOMPARE(variantListToStringList({1, "a", true}), (QStringList{"1", "a", "true"}));

        QVariant number(QStringLiteral("12"));
        convertVariantToInt(number);
        QCOMPARE(number.type(), QVariant::Int);
        QCOMPARE(number.toInt(), 12);

        // The variant is changed in place only when its text is a number. A word keeps both type
        // and value, unlike in the list conversions above, where it becomes 0.
        QVariant word(QStringLiteral("abc"));
        convertVariantToInt(word);
        QCOMPARE(word, QVariant(QStringLiteral("abc")));
    }

    void indexValidity()
    {
        QVERIFY(!isIndexValid(0, 0));
        QVERIFY(!isIndexValid(-1, 5));
        QVERIFY(!isIndexValid(5, 5));
        QVERIFY(isIndexValid(4, 5));
    }

    void distances()
    {
        // One degree along a meridian is 6371000 * pi / 180, about 111195 metres.
        QVERIFY(qAbs(geoDistance(55.0, 37.0, 56.0, 37.0) - 111195.0) < 10.0);
        // Identical points push the cosine sum past 1 through rounding without the clamp.
        for (double latitude : {55.7542, -79.75, -71.98, -64.58}) {
            const double distance = geoDistance(latitude, 37.6155, latitude, 37.6155);
            QVERIFY(!std::isnan(distance));
            // Not compared with 0: near 1 the arc cosine is so steep that a rounding error of
            // 1e-16 already gives about 0.1 metres.
            QVERIFY(distance < 1.0);
        }
        QVERIFY(!std::isnan(geoDistance(55.7542, 37.6155, 55.7542, 37.61550000001)));
        // Opposite points take the cosine sum to -1, the other end of the arc cosine's range; the
        // distance is half the circumference.
        QVERIFY(qAbs(geoDistance(0, 0, 0, 180) - M_PI * 6371000.0) < 1.0);
        QCOMPARE(radiansFromDegrees(180), M_PI);
    }

    void uuidTexts()
    {
        const QString first = newUuidString();
        const QString second = newUuidString();
        QVERIFY(first != second);
        const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        QVERIFY2(form.match(first).hasMatch(), qPrintable(first));
    }

    void gostCiphersAreOnlyGost()
    {
        for (const QString &name : gostCipherNames())
            QVERIFY(name.contains(QLatin1String("GOST")));
    }
};

TELVARION_TEST(ListUtilsTest)
#include "ListUtilsTest.moc"
