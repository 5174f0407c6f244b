/*
 * Checks small answer records in isolation: each test fills a record by hand, calls one conversion
 * or setter and compares the result, without storage or a session. The conversions copy between
 * constructors that list their arguments in different orders, so the ids within a record are
 * mostly distinct numbers, and a mix-up of two of them shows as a failed comparison. Tests with a
 * _data partner run once per row of it.
 */
#include "TestRegistry.h"

#include "model/common/GeoStamp.h"
#include "model/content/answers/AnswerGeoData.h"
#include "model/content/answers/AnsweredChainData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/answers/AnsweredQuestionData.h"
#include "model/content/answers/ChainProgressItem.h"
#include "model/content/answers/GeoStatus.h"
#include "model/content/answers/QuestionProgressItem.h"
#include "model/content/answers/TrackPoint.h"

#include <QDateTime>
#include <QTest>

/** Answer records: produced-chain styles, status words, debug texts and the progress-screen conversions. */
class AnswerRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void subChainStyle_data()
    {
        QTest::addColumn<QStringList>("stored"); // colour, image, code under key 1; empty list: nothing stored
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<bool>("changed");

        const QStringList style{"#FF0000", "img", "code"};
        QTest::newRow("same texts") << style << style << false;
        // One differing text of the three is enough to report a change.
        QTest::newRow("only the image code differs") << style << QStringList{"#FF0000", "img", "other"} << true;
        QTest::newRow("only the colour differs") << style << QStringList{"#00FF00", "img", "code"} << true;
        QTest::newRow("new key") << QStringList() << style << true;
        // A missing key reads the same as three empty texts, so no change is reported, although
        // the entries are still written.
        QTest::newRow("new key, empty texts") << QStringList() << QStringList{"", "", ""} << false;
    }

    void subChainStyle()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, given);
        QFETCH(bool, changed);

        AnsweredComponentData answer;
        // A neighbour under key 2, which both setting and removing the style of key 1 must leave
        // alone.
        answer.subChainsColors.insert(2, QStringLiteral("#000000"));
        // Without this check at(0) would be called on an empty list in the rows for a new key.
        if (!stored.isEmpty()) {
            answer.subChainsColors.insert(1, stored.at(0));
            answer.subChainsImages.insert(1, stored.at(1));
            answer.subChainsImagesCodes.insert(1, stored.at(2));
        }

        QCOMPARE(answer.setSubChainStyle(1, given.at(0), given.at(1), given.at(2)), changed);
        // Whatever the result, key 1 now holds the given texts in all three maps.
        QCOMPARE(answer.subChainsColors.value(1, QStringLiteral("missing")), given.at(0));
        // The default "missing" tells an absent entry from a stored empty text; value(1) alone
        // would return an empty string for both.
        QCOMPARE(answer.subChainsImages.value(1, QStringLiteral("missing")), given.at(1));
        QCOMPARE(answer.subChainsImagesCodes.value(1, QStringLiteral("missing")), given.at(2));
        QCOMPARE(answer.subChainsColors.value(2), QStringLiteral("#000000"));

        // Removal has to clear all three maps, or a part of the old style would remain for a chain
        // that later takes the same key.
        answer.removeSubChainStyle(1);
        QVERIFY(!answer.subChainsColors.contains(1));
        QVERIFY(!answer.subChainsImages.contains(1));
        QVERIFY(!answer.subChainsImagesCodes.contains(1));
        QVERIFY(answer.subChainsColors.contains(2));
    }

    void geoStatusWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("written");

        QTest::newRow("Valid") << QStringLiteral("Valid") << 1 << QStringLiteral("Valid");
        QTest::newRow("Invalid") << QStringLiteral("Invalid") << 2 << QStringLiteral("Invalid");
        QTest::newRow("Fake") << QStringLiteral("Fake") << 3 << QStringLiteral("Fake");
        // Matching is case-sensitive. An unknown word becomes 0, and 0 is written as an empty
        // text, so such a word does not survive a round trip.
        QTest::newRow("lower case") << QStringLiteral("valid") << 0 << QString();
        QTest::newRow("empty") << QString() << 0 << QString();
    }

    void geoStatusWords()
    {
        QFETCH(QString, word);
        QFETCH(int, value);
        QFETCH(QString, written);
        QCOMPARE(geoStatusFromString(word).value(), value);
        // Starts from the row's number and not from the parsed word, so a fault in one direction
        // cannot hide one in the other.
        QCOMPARE(geoStatusToString(GeoStatus(value)), written);
    }

    void geoStatusOutsideTheTableHasNoWord()
    {
        // The words cover 1 to 3. 4 lies just past the end and -1 before the start, so both bounds
        // of the lookup are tried.
        QCOMPARE(geoStatusToString(GeoStatus(4)), QString());
        QCOMPARE(geoStatusToString(GeoStatus(-1)), QString());
    }

    void debugTexts()
    {
        // The name holds a "%1" on purpose: if the text were built by chained arg calls, a later
        // value could land in that marker. An execution id that is not set prints as -666.
        AnsweredChainData chain(3, 1, 2, boost::none, QStringLiteral("Chain %1"), QStringLiteral("list"),
                                QString(), 0, QString());
        QCOMPARE(chain.toString(),
                 QStringLiteral("{ id:3, answeredPosition:1, position:2, executionId:-666, name: \"Chain %1\", ...}"));
        // Once set, the real id takes the place of -666.
        chain.executionId = 9;
        QVERIFY(chain.toString().contains(QStringLiteral("executionId:9,")));

        // The title carries a "%1" for the same reason as the chain's name. The 5 is the
        // question's position, printed last.
        const AnsweredQuestionData question(4, 3, 1, 9, QStringLiteral("Title %1"), QStringLiteral("About"), true, 5,
                                            QString());
        QCOMPARE(question.toString(), QStringLiteral("{ id:4, chainId:3, answeredPosition:1, executionId:9, "
                                                     "title: \"Title %1\", description: \"About\", ..., position:5}"));

        // The fields are set by name here, and the ids 7, 3, 4 and 9 differ, so a swapped pair
        // would show in the text.
        AnsweredComponentData component;
        component.id = 7;
        component.chainId = 3;
        component.answeredPosition = 1;
        component.questionId = 4;
        component.executionId = 9;
        component.header = QStringLiteral("Photo");
        component.position = 2;
        component.answerStatus = QStringLiteral("ok");
        QCOMPARE(component.toString(), QStringLiteral("{ id:7, chainId:3, answeredPosition:1, questionId:4, "
                                                      "executionId:9, header: \"Photo\", ..., position:2, ..., "
                                                      "answerStatus: \"ok\"}"));
    }

    void checkInText_data()
    {
        QTest::addColumn<CheckInAnswer>("checkIn");
        QTest::addColumn<QString>("text");

        QTest::newRow("manual, radius 50") << CheckInAnswer(true, 55.7542, 37.6155, 50)
                                           << QStringLiteral("CheckInAnswer(isManual=1, latitude=55.7542, "
                                                             "longitude=37.6155, radius=50)");
        QTest::newRow("default") << CheckInAnswer()
                                 << QStringLiteral("CheckInAnswer(isManual=0, latitude=0, longitude=0, radius=0)");
        // 12.1f widened to double is about 12.1000004. The text must show 12.1, so the radius has
        // to be formatted with float precision.
        QTest::newRow("float radius without its binary tail")
            << CheckInAnswer(false, 0.1, -0.25, 12.1f)
            << QStringLiteral("CheckInAnswer(isManual=0, latitude=0.1, longitude=-0.25, radius=12.1)");
    }

    void checkInText()
    {
        QFETCH(CheckInAnswer, checkIn);
        QFETCH(QString, text);
        QCOMPARE(checkIn.toString(), text);
    }

    void checkInReadsItsJsonForm()
    {
        const CheckInAnswer checkIn = CheckInAnswer::fromJson(
            QJsonObject{{"isManual", true}, {"latitude", 55.5}, {"longitude", 37.25}, {"radius", 30.5}});
        // 55.5, 37.25 and 30.5 are exact in binary, so the comparison needs no tolerance even
        // though the radius is a float.
        QCOMPARE(checkIn, CheckInAnswer(true, 55.5, 37.25, 30.5f));
    }

    void chainBecomesProgressItem()
    {
        // The chain's position 8, execution id 9 and "s-1" have no counterpart in the item. The
        // two texts swap places: the chain takes "Chain" before "grid", the item the other way
        // round.
        const AnsweredChainData chain(3, 2, 8, 9, QStringLiteral("Chain"), QStringLiteral("grid"),
                                      QStringLiteral("#112233"), 2, QStringLiteral("s-1"));
        const ChainProgressItem item = ChainProgressItem::fromAnsweredChain(chain);
        QCOMPARE(item, ChainProgressItem(3, 2, QStringLiteral("grid"), QStringLiteral("Chain"),
                                         QStringLiteral("#112233"), 0, 2, {}));
    }

    // The item holds a number where the question holds a flag, so true is expected as 1 and false
    // as 0.
    void questionBecomesProgressItem_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("validComponents");
        QTest::newRow("valid") << true << 1;
        QTest::newRow("not valid") << false << 0;
    }

    void questionBecomesProgressItem()
    {
        QFETCH(bool, valid);
        QFETCH(int, validComponents);

        // The question takes its own id 4 before chain id 3, while the item takes the chain first.
        const AnsweredQuestionData question(4, 3, 2, 9, QStringLiteral("T"), QStringLiteral("D"), valid, 6,
                                            QStringLiteral("s-1"));
        QCOMPARE(QuestionProgressItem::fromAnsweredQuestion(question),
                 QuestionProgressItem(3, 4, 2, QStringLiteral("T"), QStringLiteral("D"), validComponents, 6));
    }

    void storedTrackPointBecomesTrackPoint()
    {
        // The row lists execution before chain; the key lists component first.
        const AnsweredTrackPointData row(11, 9, 3, 2, 4, 5, 55.75, 37.62, 1700000000, 1.5f, 4.25f, true,
                                         QStringLiteral("s-1"));
        // The ids 9, 3, 2, 4, 5 of the row become 5, 3, 2, 4, 9 in the key. All differ, so an id
        // copied to the wrong place fails the comparison.
        QCOMPARE(TrackPoint::fromRow(row), TrackPoint(11, ComponentIdItem(5, 3, 2, 4, 9, QStringLiteral("s-1")), 55.75,
                                                      37.62, 1700000000, 1.5f, 4.25f, true));
    }

    void answerPositionIsTakenNow()
    {
        // The stamp's time, 1000 seconds after the epoch, is far in the past, so an answer that
        // copied it would fail the check of timeline.
        const GeoStamp stamp(QDateTime::fromSecsSinceEpoch(1000), 55.75, 37.61, 12.5, 1.25);
        // Read before the call and again after it, so the test still passes if the second changes
        // in between.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const AnswerGeoData geo = AnswerGeoData::fromPosition(stamp, GeoStatus(GeoStatus::Valid));
        // Latitude comes first here, the reverse of the order in GeoJSON.
        QCOMPARE(geo.coordinates, QVector<double>({55.75, 37.61}));
        QVERIFY(geo.timeline >= before && geo.timeline <= QDateTime::currentSecsSinceEpoch());
        // 12.5 and 1.25 are exact as floats, so narrowing them from double loses nothing and exact
        // comparison holds.
        QCOMPARE(geo.accuracy, 12.5f);
        QCOMPARE(geo.speed, 1.25f);
        QCOMPARE(geo.status.value(), int(GeoStatus::Valid));
    }
};

TELVARION_TEST(AnswerRecordsTest)
#include "AnswerRecordsTest.moc"
