/*
 * Checks the answer classes through their common base: type id, emptiness, text form and the
 * outcome of validation. Two data tables build one object per row and pass it as a shared base
 * pointer to a small test body, so a new case needs just a new row. The tests after them use
 * concrete classes for behaviour the base does not show, such as JSON output, unit conversion and
 * id normalisation. Emptiness, text and validity are separate matters here: an answer may be
 * non-empty with no text, or empty and still valid.
 */
#include "TestRegistry.h"

#include "engine/answers/AddressAnswer.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "engine/answers/attachments/FileDocumentAnswer.h"
#include "engine/answers/attachments/GalleryAnswer.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "engine/answers/attachments/VideoAnswer.h"
#include "engine/answers/choice/ExternalCheckBoxAnswer.h"
#include "engine/answers/choice/ExternalListAnswer.h"
#include "engine/answers/choice/MultiChoiceAnswer.h"
#include "engine/answers/choice/MultiChoicePhotoAnswer.h"
#include "engine/answers/choice/SingleChoiceAnswer.h"
#include "engine/answers/choice/SingleChoicePhotoAnswer.h"
#include "engine/answers/geo/GeoAnswer.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "engine/answers/geo/TrackAnswer.h"
#include "engine/answers/text/CalendarAnswer.h"
#include "engine/answers/text/ConfirmAnswer.h"
#include "engine/answers/text/DateAnswer.h"
#include "engine/answers/text/FloatAnswer.h"
#include "engine/answers/text/GeneratorUinAnswer.h"
#include "engine/answers/text/IntAnswer.h"
#include "engine/answers/text/QRCodeAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "engine/answers/text/TimeAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSharedPointer>
#include <QTest>

// The base pointer type is registered, not the concrete ones, so that one column can hold answers
// of different classes.
Q_DECLARE_METATYPE(QSharedPointer<Answer>)

namespace {

// Only the id and the name vary between options. The id is a QVariant because options may be keyed
// by a number or by text.
EntityValueData option(const QVariant &id, const QString &name)
{
    return EntityValueData(id, 1, 2, 3, name, QString(), 0, false);
}

// The title is the same in all entries and must not turn up in an expected text, which is built
// from vask_id.
QVariantMap entry(const QVariant &vaskId)
{
    return QVariantMap{{QStringLiteral("vask_id"), vaskId}, {QStringLiteral("title"), QStringLiteral("t")}};
}

TrackPoint point(int id)
{
    return TrackPoint(id, ComponentIdItem(1, 2, 0, 3, 4), 55.7, 37.6, 1700000000, 1.5f, 3.0f, false);
}

} // namespace

/** Each answer class: its type id, when it is empty and its text form. */
class AnswerFamilyTest : public QObject
{
    Q_OBJECT

private slots:
    void describesItsValue_data()
    {
        // QTest checks the type of a streamed value against its column, hence the explicit
        // conversion to QSharedPointer<Answer> in each row.
        QTest::addColumn<QSharedPointer<Answer>>("answer");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("text");

        using Ids = QList<int>;
        QTest::newRow("audio") << QSharedPointer<Answer>(QSharedPointer<AudioAnswer>::create(
            Ids{12, 15}, boost::none, ValidationItem(), 0, 0)) << 0 << false << QStringLiteral("[12, 15]");
        // An empty id list still gives the text "[]", so an empty text is no substitute for
        // isEmpty().
        QTest::newRow("audio without files") << QSharedPointer<Answer>(QSharedPointer<AudioAnswer>::create(
            Ids{}, 4, ValidationItem(), 0, 0)) << 0 << true << QStringLiteral("[]");
        // A blank date counts as a value, unlike the text of blanks further down, which is empty.
        QTest::newRow("date") << QSharedPointer<Answer>(QSharedPointer<DateAnswer>::create(QStringLiteral(" "), boost::none))
                              << 1 << false << QStringLiteral(" ");
        QTest::newRow("date and time") << QSharedPointer<Answer>(QSharedPointer<CalendarAnswer>::create(
            QStringLiteral("2024-05-01 9:30"), boost::none)) << 2 << false << QStringLiteral("2024-05-01 9:30");
        QTest::newRow("time") << QSharedPointer<Answer>(QSharedPointer<TimeAnswer>::create(QString()))
                              << 3 << true << QString();
        // Six significant digits, the QString::number default, would turn this into 1.23457e+06.
        QTest::newRow("float, seven digits") << QSharedPointer<Answer>(QSharedPointer<FloatAnswer>::create(
            1234567.0, boost::none)) << 4 << false << QStringLiteral("1234567");
        // The sum of these doubles is not exactly 0.3. The text must have enough digits to read
        // back as the same double, which takes 17 here.
        QTest::newRow("float, shortest exact text") << QSharedPointer<Answer>(QSharedPointer<FloatAnswer>::create(
            0.1 + 0.2, boost::none)) << 4 << false << QStringLiteral("0.30000000000000004");
        QTest::newRow("float without a value") << QSharedPointer<Answer>(QSharedPointer<FloatAnswer>::create(
            boost::none, boost::none)) << 4 << true << QString();
        QTest::newRow("gallery") << QSharedPointer<Answer>(QSharedPointer<GalleryAnswer>::create(
            Ids{3, 17}, ValidationItem(), QList<PhotoCheckData>())) << 5 << false << QStringLiteral("[3, 17]");
        // The flag is written as 1 rather than true, and the coordinates without padding zeros.
        QTest::newRow("geo") << QSharedPointer<Answer>(QSharedPointer<GeoAnswer>::create(
            CheckInAnswer(true, 55.75, 37.5, 50))) << 6 << false
                             << QStringLiteral("CheckInAnswer(isManual=1, latitude=55.75, longitude=37.5, radius=50)");
        QTest::newRow("geo without a check-in") << QSharedPointer<Answer>(QSharedPointer<GeoAnswer>::create(boost::none))
                                                << 6 << true << QString();
        QTest::newRow("int") << QSharedPointer<Answer>(QSharedPointer<IntAnswer>::create(-42, boost::none))
                             << 7 << false << QStringLiteral("-42");
        // Ids 2 and 1 are selected in that order, yet the text is "A, B": names follow the order
        // of the options, not of the selection.
        QTest::newRow("multiple choice in option order") << QSharedPointer<Answer>(QSharedPointer<MultiChoiceAnswer>::create(
            QVariantList{2, 1}, QList<EntityValueData>{option(1, QStringLiteral("A")), option(2, QStringLiteral("B"))}))
            << 8 << false << QStringLiteral("A, B");
        QTest::newRow("multiple photo choice") << QSharedPointer<Answer>(QSharedPointer<MultiChoicePhotoAnswer>::create(
            QVariantList{}, QList<EntityValueData>{option(1, QStringLiteral("A"))})) << 9 << true << QStringLiteral("");
        // One point makes the polygon non-empty, though it has no text and is still too short to
        // pass validation in the table below.
        QTest::newRow("polygon") << QSharedPointer<Answer>(QSharedPointer<PolygonAnswer>::create(
            QList<AnsweredGeoPointItem>{AnsweredGeoPointItem()})) << 10 << false << QString();
        // The selected id is the text "5" and the option's id the number 5; they must match for
        // the name to be found.
        QTest::newRow("single choice, text id names an int option")
            << QSharedPointer<Answer>(QSharedPointer<SingleChoiceAnswer>::create(
                   QVariantList{QStringLiteral("5")},
                   QList<EntityValueData>{option(4, QStringLiteral("Четыре")), option(5, QStringLiteral("Пять"))},
                   QMap<int, QString>()))
            << 11 << false << QStringLiteral("Пять");
        // Emptiness depends on the selection, not on the text: id 9 is selected, so the answer is
        // not empty, but no option supplies a name.
        QTest::newRow("single choice, unknown id") << QSharedPointer<Answer>(QSharedPointer<SingleChoiceAnswer>::create(
            QVariantList{9}, QList<EntityValueData>{option(4, QStringLiteral("Четыре"))}, QMap<int, QString>()))
            << 11 << false << QStringLiteral("");
        // An id that does not read as a number stays text and is matched as such.
        QTest::newRow("single photo choice, text option id") << QSharedPointer<Answer>(QSharedPointer<SingleChoicePhotoAnswer>::create(
            QVariantList{QStringLiteral("a-1")}, QList<EntityValueData>{option(QStringLiteral("a-1"), QStringLiteral("A"))}))
            << 12 << false << QStringLiteral("A");
        // Blanks alone make this answer empty, but its text is returned untrimmed.
        QTest::newRow("text of blanks") << QSharedPointer<Answer>(QSharedPointer<StringAnswer>::create(
            QStringLiteral("  "), ValidationItem())) << 13 << true << QStringLiteral("  ");
        QTest::newRow("video") << QSharedPointer<Answer>(QSharedPointer<VideoAnswer>::create(Ids{8}))
                               << 14 << false << QStringLiteral("[8]");
        QTest::newRow("track") << QSharedPointer<Answer>(QSharedPointer<TrackAnswer>::create(QList<TrackPoint>{point(1)}))
                               << 15 << false << QString();
        // Takes the same list of points as the track above but reports its own type id, 16 instead
        // of 15.
        QTest::newRow("recorded track") << QSharedPointer<Answer>(QSharedPointer<WriteTrackAnswer>::create(QList<TrackPoint>()))
                                        << 16 << true << QString();
        QTest::newRow("document") << QSharedPointer<Answer>(QSharedPointer<FileDocumentAnswer>::create(Ids{}))
                                  << 17 << true << QStringLiteral("[]");
        // The surrounding blanks are part of the code and must survive.
        QTest::newRow("QR code") << QSharedPointer<Answer>(QSharedPointer<QRCodeAnswer>::create(
            QStringLiteral(" code "), ValidationItem())) << 18 << false << QStringLiteral(" code ");
        QTest::newRow("paper templates, none") << QSharedPointer<Answer>(QSharedPointer<PaperTemplatesAnswer>::create(
            QList<PaperTemplateItem>())) << 19 << true << QString();
        QTest::newRow("confirm") << QSharedPointer<Answer>(QSharedPointer<ConfirmAnswer>::create(1, boost::none))
                                 << 20 << false << QStringLiteral("1");
        // Kept as text, since a number would lose the leading zero.
        QTest::newRow("generated identifier") << QSharedPointer<Answer>(QSharedPointer<GeneratorUinAnswer>::create(
            QStringLiteral("0355"), boost::none)) << 21 << false << QStringLiteral("0355");
        // Two entries are given, but the text names the first alone; the check box answer below
        // joins them all.
        QTest::newRow("external list, first entry") << QSharedPointer<Answer>(QSharedPointer<ExternalListAnswer>::create(
            QList<QVariantMap>{entry(7), entry(QStringLiteral("x"))})) << 22 << false << QStringLiteral("7");
        // The middle map has no vask_id. It keeps its place as an empty item, giving "7, , x"
        // instead of being dropped.
        QTest::newRow("external check box, all entries") << QSharedPointer<Answer>(QSharedPointer<ExternalCheckBoxAnswer>::create(
            QList<QVariantMap>{entry(7), QVariantMap(), entry(QStringLiteral("x"))}))
            << 23 << false << QStringLiteral("7, , x");
        QTest::newRow("external check box, none") << QSharedPointer<Answer>(QSharedPointer<ExternalCheckBoxAnswer>::create(
            QList<QVariantMap>())) << 23 << true << QStringLiteral("");
        // An address object is present even with no field filled in, so the answer is not empty
        // although its text is.
        QTest::newRow("default address is not empty") << QSharedPointer<Answer>(QSharedPointer<AddressAnswer>::create(
            ServerAddressResponse(), ValidationItem())) << 24 << false << QStringLiteral("");
        QTest::newRow("chain manager") << QSharedPointer<Answer>(QSharedPointer<ChainManagerAnswer>::create(
            -1, QList<ProducedChainItem>())) << 25 << true << QString();
    }

    void describesItsValue()
    {
        QFETCH(QSharedPointer<Answer>, answer);
        QFETCH(int, typeId);
        QFETCH(bool, empty);
        QFETCH(QString, text);

        QCOMPARE(answer->typeId(), typeId);
        QCOMPARE(answer->isEmpty(), empty);
        QCOMPARE(answer->stringAnswer(), text);
        // QCOMPARE treats a null and an empty string as equal, so rows that expect QString() need
        // this extra check. Rows written with QStringLiteral("") accept either.
        if (text.isNull())
            QVERIFY(answer->stringAnswer().isNull());
        // Construction leaves geoData at its default, also for the geo answer, which keeps its
        // check-in elsewhere.
        QCOMPARE(answer->geoData, AnswerGeoData());
    }

    void checksFixedRules_data()
    {
        QTest::addColumn<QSharedPointer<Answer>>("answer");
        QTest::addColumn<bool>("valid");

        QTest::newRow("polygon of one point") << QSharedPointer<Answer>(QSharedPointer<PolygonAnswer>::create(
            QList<AnsweredGeoPointItem>{AnsweredGeoPointItem()})) << false;
        // Two points are the smallest polygon accepted, whereas a track passes with one.
        QTest::newRow("polygon of two points") << QSharedPointer<Answer>(QSharedPointer<PolygonAnswer>::create(
            QList<AnsweredGeoPointItem>{AnsweredGeoPointItem(), AnsweredGeoPointItem()})) << true;
        QTest::newRow("track of one point") << QSharedPointer<Answer>(QSharedPointer<TrackAnswer>::create(
            QList<TrackPoint>{point(1)})) << true;
        // The default ValidationItem sets no rule of its own here; the gallery itself refuses to
        // be without photos.
        QTest::newRow("gallery without photos") << QSharedPointer<Answer>(QSharedPointer<GalleryAnswer>::create(
            QList<int>(), ValidationItem(), QList<PhotoCheckData>())) << false;
        // A blank is enough for a time to pass; its format is not checked.
        QTest::newRow("time of a blank") << QSharedPointer<Answer>(QSharedPointer<TimeAnswer>::create(QStringLiteral(" ")))
                                         << true;
        // The rule asks for a value equal to 1, but a missing value is not measured against it and
        // passes.
        QTest::newRow("confirm without a value") << QSharedPointer<Answer>(QSharedPointer<ConfirmAnswer>::create(
            boost::none, ValidationItem(ValidationType(ValidationType::Eq), 1, QString(), QJsonValue()))) << true;
        QTest::newRow("choice without a selection") << QSharedPointer<Answer>(QSharedPointer<MultiChoiceAnswer>::create(
            QVariantList(), QList<EntityValueData>())) << false;
        QTest::newRow("external list without entries") << QSharedPointer<Answer>(QSharedPointer<ExternalListAnswer>::create(
            QList<QVariantMap>())) << false;
    }

    void checksFixedRules()
    {
        QFETCH(QSharedPointer<Answer>, answer);
        QFETCH(bool, valid);
        const ValidationResult result = answer->validate();
        QCOMPARE(result.isValid, valid);
        // Rejected answers carry no message either, so callers have to read isValid and cannot
        // infer failure from the text.
        QVERIFY(result.message.isEmpty());
    }

    void chainManagerCountsOnlyCheckedChains()
    {
        // Starts unchecked, so its failure does not count at first and the checked, valid chain
        // decides the result.
        ProducedChainItem invalidUnchecked(7, 1, 4, {}, {}, false, false, QString(), QString(), QString(), QString());
        const ProducedChainItem validChecked(7, 2, 4, {}, {}, true, true, QString(), QString(), QString(), QString());
        ChainManagerAnswer answer(7, {invalidUnchecked, validChecked});
        QVERIFY(answer.validate().isValid);

        // Checking the chain inside the answer is the sole change, and it turns the result to
        // invalid. The answer holds its own copies, so the local item is untouched.
        answer.producedChains[0].isChecked = true;
        QVERIFY(!answer.validate().isValid);
        // With no chains there is nothing to fail, so the answer is valid even for a real chain
        // id.
        QVERIFY(ChainManagerAnswer(7, {}).validate().isValid);
    }

    void audioKeepsWholeSeconds()
    {
        AudioAnswer answer;
        // Limits come in as milliseconds and are cut down to seconds: 1999 becomes 1 and 61500
        // becomes 61, where rounding would give 2 and 62.
        answer.setDurationLimits(1999, 61500);
        QCOMPARE(answer.minDuration, qint64(1));
        QCOMPARE(answer.maxDuration, qint64(61));
    }

    void galleryKeepsItsPhotoChecks()
    {
        const PhotoCheckData first(3, 1700000000, QStringLiteral("LocationCheck"), 120, 100);
        const PhotoCheckData second(5, 1700000001, QStringLiteral("LocationCheck"), 10, 100);
        // The check for photo 3 is listed twice, so that removal can be seen to act on one entry
        // at a time.
        GalleryAnswer answer({3, 5, 3}, ValidationItem(), {first, second, first});
        // Writing the checks to JSON and reading them back must keep order and duplicates.
        QCOMPARE(PhotoCheckData::listFromJsonString(answer.photoChecksJson()), answer.photoChecks);

        // Drops the first check of photo 3 and leaves the later duplicate, so {first, second,
        // first} becomes {second, first}. An id without a check, such as 99, changes nothing.
        answer.removePhotoCheck(3);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(answer.photoChecks, (QList<PhotoCheckData>{second, first}));
        answer.removePhotoCheck(99);
        QCOMPARE(answer.photoChecks.size(), 2);
    }

    void paperTemplatesWriteTheirJson()
    {
        const PaperTemplatesAnswer answer({PaperTemplateItem(7, QStringLiteral("https://host/7.pdf"), 0, false)});
        // Compared character by character: four-space indent, trailing newline, and keys in
        // alphabetical order because QJsonObject sorts them. The item's last argument, false, does
        // not appear.
        QCOMPARE(answer.stringAnswer(), QStringLiteral("[\n    {\n        \"id\": 7,\n        \"size\": 0,\n"
                                                       "        \"url\": \"https://host/7.pdf\"\n    }\n]\n"));
        // The short form leaves out the size and keeps id and url.
        QCOMPARE(answer.shortJsonArray(),
                 QJsonArray({QJsonObject{{QStringLiteral("id"), 7}, {QStringLiteral("url"), QStringLiteral("https://host/7.pdf")}}}));
    }

    void choiceIdsBecomeIntsWhereTheyRead()
    {
        // The three ids cover the outcomes: "5" reads as a number and becomes the int 5, "a" does
        // not and stays text, and the double 2.0 equals 2.
        const MultiChoiceAnswer answer(QVariantList{QStringLiteral("5"), QStringLiteral("a"), 2.0}, {});
        // Checks the stored type and not just the value, since the text "5" has to be replaced by
        // an int.
        QCOMPARE(answer.selectedIds.at(0).userType(), int(QMetaType::Int));
        QCOMPARE(answer.selectedIds.at(1), QVariant(QStringLiteral("a")));
        QCOMPARE(answer.selectedIds.at(2), QVariant(2));
    }

    void addressAnswerWritesItsAddress()
    {
        ServerAddressResponse address;
        // One non-ASCII field is set and the rest stay at their defaults; the map must agree with
        // the address's own, unset fields included.
        address.city = QStringLiteral("Москва");
        const AddressAnswer answer(address, ValidationItem());
        QCOMPARE(answer.addressMap(), address.toVariantMap());
    }
};

TELVARION_TEST(AnswerFamilyTest)
#include "AnswerFamilyTest.moc"
