/*
 * Stores answered chains through the real storage facade and checks what the answer writer makes
 * of them. Two entry points are covered: requestChains, which builds a request body from stored
 * rows, and answerValue, which turns one item into its value and also rewrites the item's
 * typeWord. Values cross from QVariant to QJsonValue before they are compared. The storage is
 * shared by all tests of the class, so each test begins with a fresh database and has to store its
 * content and answers before it asks the writer for anything.
 */
#include "AnsweredChainsFixture.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"
#include "TimeZoneGuard.h"

#include "business/task_progress/progress/AnswersRequestWriter.h"
#include "engine/answers/attachments/AudioAnswer.h"
#include "engine/answers/attachments/PaperTemplatesAnswer.h"
#include "engine/answers/attachments/VideoAnswer.h"
#include "engine/answers/choice/MultiChoiceAnswer.h"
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

#include <QTest>

using namespace AnsweredChainsFixture;
using namespace DatabaseFixture;

namespace {

// The argument order differs from answeredRow: here the answered position comes before the
// question. Row 16 of the first test gives (16, 1, 0, 101, 5). Points saved under this key are
// found again only if all the parts agree with the stored row.
ComponentIdItem keyOf(const AnsweredComponentData &row)
{
    return ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId);
}

// Takes ownership of the answer, so callers pass a bare new expression and never delete it. A null
// pointer is allowed and stands for an item without an answer. The default key is enough for
// answers whose value lies in the object itself; those read from storage need the key of a stored
// row.
ComponentItem itemWith(Answer *answer, const ComponentIdItem &key = ComponentIdItem(1, 1, 0, 101, 5))
{
    ComponentItem item;
    item.key = key;
    item.answer = QSharedPointer<Answer>(answer);
    return item;
}

// An invalid QVariant becomes JSON null, which equals a default QJsonValue(). That is how the
// tests below express "nothing to send".
QJsonValue json(const QVariant &value)
{
    return QJsonValue::fromVariant(value);
}

// The local id and the server id are kept apart on purpose: an answer lists the local id, such as
// 7, while the expected JSON holds the server id, such as 900.
AttachmentItem storedFile(int id, int serverId, int componentId)
{
    AttachmentItem file;
    file.id = id;
    file.serverId = serverId;
    file.executionId = 5;
    file.componentId = componentId;
    return file;
}

} // namespace

class AnswersRequestWriterTest : public QObject
{
    Q_OBJECT

private:
    Facade m_facade;
    // Points into m_facade, so it is declared after it and must not outlive it.
    LocalStorage *m_storage = &m_facade.storage;

    /** Stores chain 1 (question 101) at answered position 0 with the rows, and the chains' content. */
    void storeChainOne(ReserveData reserve, const QList<AnsweredComponentData> &rows,
                       const QList<AnsweredChainData> &moreChains = {},
                       const QList<AnsweredQuestionData> &moreQuestions = {})
    {
        // QVERIFY leaves only the function it stands in. A refused write is recorded as a failure
        // here, but the calling test still carries on to its next line.
        QVERIFY(m_storage->saveReserveData(reserve));
        // Chain 1 and question 101 are put in front of the extra lists, so callers pass just what
        // they need beyond them.
        QVERIFY(m_storage->saveAnsweredChain(QList<AnsweredChainData>{answeredChain(1, 0)} + moreChains,
                                             QList<AnsweredQuestionData>{answeredQuestion(101, 1, 0)} + moreQuestions,
                                             rows));
    }

    static ReserveData contentWithoutComponents()
    {
        // Chain 3 with question 301 is added as the target for a chain manager. The ready-made
        // components are cleared so that the content holds exactly those a test adds with
        // addComponent.
        ReserveData reserve = twoChains();
        reserve.chains.append(chain(3));
        reserve.questions.append(question(301, 3));
        reserve.components.clear();
        return reserve;
    }

private slots:
    // Qt Test runs this before every test function and again before every data row, so no stored
    // answer carries over from one to the next.
    void init() { freshDatabase(); }

    // One row per sending case, all in a single body. Hidden row 12 and read-only row 18 must be
    // absent, hidden row 13 must be present because its parameters force it, and row 31 may appear
    // only inside the answer of the chain manager, row 17.
    void bodySendsWhatTheSendingRuleAllows()
    {
        ReserveData reserve = contentWithoutComponents();
        AnsweredComponentData text = answeredRow(11, ComponentType::InputString, 1, 101, 0, 1);
        text.stringAnswer = QStringLiteral("  hi  ");
        // Has an answer but is hidden and not forced, so the answer alone must not get it into the
        // body.
        AnsweredComponentData hidden = answeredRow(12, ComponentType::InputInt, 1, 101, 0, 2);
        hidden.isVisible = false;
        hidden.numericAnswer = 4;
        // Hidden like row 12; the difference that gets it sent is forceSend in the component
        // parameters below. It is also the row that shows the required flag reaching the JSON.
        AnsweredComponentData forced = answeredRow(13, ComponentType::InputInt, 1, 101, 0, 3);
        forced.isVisible = false;
        forced.numericAnswer = 7;
        forced.isRequired = true;
        AnsweredComponentData video = answeredRow(14, ComponentType::Video, 1, 101, 0, 4);
        // No attachment with id 7 or 8 is stored in this test. The video then goes out as null and
        // the audio as an empty array, so the two kinds must not be merged into one rule.
        video.listAnswer = {7};
        AnsweredComponentData audio = answeredRow(15, ComponentType::Audio, 1, 101, 0, 5);
        audio.listAnswer = {8};
        const AnsweredComponentData track = answeredRow(16, ComponentType::WriteTrack, 1, 101, 0, 6);
        // Answered with chain 3 at answered position 4, the same place where row 31 and question
        // 301 are stored. If the two positions differed, the nested chain would not be the one
        // checked below.
        const AnsweredComponentData manager = chainManagerRow(17, 1, 101, 7, 3, {4});
        AnsweredComponentData readOnly = answeredRow(18, ComponentType::InputString, 1, 101, 0, 8);
        readOnly.stringAnswer = QStringLiteral("read only");
        AnsweredComponentData nested = answeredRow(31, ComponentType::InputString, 3, 301, 4, 1);
        nested.stringAnswer = QStringLiteral("nested");

        const QList<AnsweredComponentData> rows{text, hidden, forced, video, audio, track, manager, readOnly, nested};
        // The permission belongs to the content, not to the answered row, so read-only is set here
        // and only for component 18.
        for (const AnsweredComponentData &row : rows)
            addComponent(reserve, row, row.id == 18 ? ComponentPermission(ComponentPermission::ReadOnly)
                                                    : ComponentPermission());
        ComponentParamsData params;
        params.executionId = 5;
        params.componentId = 13;
        params.forceSend = true;
        reserve.componentParams = {params};
        // Chain 2 is answered at 3 but has no stored question there.
        storeChainOne(reserve, rows, {answeredChain(2, 3), answeredChain(3, 4)}, {answeredQuestion(301, 3, 4)});
        // Links chain 1 at position 0 to the selected chain 77, which must come back as
        // selected_chain_id. Chain 3 gets no such link, and its nested JSON has no such key.
        QVERIFY(m_storage->saveSelectedChains({SelectedChainData(1, 77, 0, 5, QStringLiteral("chain 1"), QString())}));
        // Although a point is stored for the track, the value expected in the body is null. The
        // component itself is still listed.
        QVERIFY(m_storage->saveAnsweredTrackPoints(keyOf(track), {{55.1, 37.2, 3.0}}, 1.5f));

        AnswersRequestWriter writer(m_storage);
        // Chain 3 is not asked for; it can enter the body only through row 17. Chain 2 is asked
        // for but has no question, so it is left out entirely and one chain remains.
        const QVariantMap body = writer.requestChains(5, {answeredChain(1, 0), answeredChain(2, 3)}).toVariantMap();
        const QJsonArray chains = QJsonObject::fromVariantMap(body).value(QStringLiteral("question_chains")).toArray();
        QCOMPARE(chains.size(), 1);
        QCOMPARE(chains.at(0).toObject().value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(chains.at(0).toObject().value(QStringLiteral("selected_chain_id")).toInt(), 77);

        // Only the top level is collected: componentsById does not look inside answers, so row 31
        // does not show up here. QMap keeps its keys sorted, so the list below says nothing about
        // the order of sending.
        const QMap<int, QJsonObject> sent = componentsById(chains);
        QCOMPARE(sent.keys(), (QList<int>{11, 13, 14, 15, 16, 17}));
        // The stored text "  hi  " loses its outer spaces on the way out.
        QCOMPARE(sent[11].value(QStringLiteral("answer")), QJsonValue(QStringLiteral("hi")));
        QCOMPARE(sent[13].value(QStringLiteral("answer")), QJsonValue(7));
        QCOMPARE(sent[13].value(QStringLiteral("required")), QJsonValue(true));
        QCOMPARE(sent[13].value(QStringLiteral("uuid")), QJsonValue(QStringLiteral("uuid-13-0")));
        QCOMPARE(sent[14].value(QStringLiteral("answer")), QJsonValue(QJsonValue::Null));
        QCOMPARE(sent[15].value(QStringLiteral("answer")), QJsonValue(QJsonArray()));
        QCOMPARE(sent[16].value(QStringLiteral("answer")), QJsonValue(QJsonValue::Null));

        QVariantMap nestedBody;
        nestedBody.insert(QStringLiteral("body"), sent[17].value(QStringLiteral("answer")).toObject().toVariantMap());
        // Compared as whole text, so an extra or missing key fails too. JSON objects are written
        // with sorted keys, which makes the text stable. The question's uuid is random and gets
        // masked, while "uuid-31-4" does not match the pattern and shows that the component keeps
        // its stored one.
        QCOMPARE(maskedJson(nestedBody),
                 QByteArray(R"({"body":{"question_chains":[{"id":3,"isValid":true,"questions":[{"id":301,)"
                            R"("isValid":true,"question_components":[{"answer":"nested","end_time":0,"id":31,)"
                            R"("isValid":true,"required":false,"start_time":0,"uuid":"uuid-31-4"}],)"
                            R"("uuid":"<uuid>"}]}]}})"));
    }

    // The manager stands in chain 1 and its answer names chain 1 at position 0, the very chain
    // being written. Following it would never end, so the writer must skip the repeated chain and
    // say so in a warning.
    void chainManagerProducingItsOwnChainIsWrittenOnce()
    {
        ReserveData reserve = contentWithoutComponents();
        AnsweredComponentData text = answeredRow(11, ComponentType::InputString, 1, 101, 0, 1);
        text.stringAnswer = QStringLiteral("a");
        // Position 2 in the question, producing chain 1 at answered position 0.
        const AnsweredComponentData manager = chainManagerRow(17, 1, 101, 2, 1, {0});
        addComponent(reserve, text);
        addComponent(reserve, manager);
        storeChainOne(reserve, {text, manager});

        // Created before the writer runs, so that it is in place when the warning is given.
        MessageCatcher catcher;
        AnswersRequestWriter writer(m_storage);
        const QJsonArray chains = QJsonObject::fromVariantMap(writer.requestChains(5, {answeredChain(1, 0)}).toVariantMap())
                                      .value(QStringLiteral("question_chains"))
                                      .toArray();
        QCOMPARE(chains.size(), 1);
        const QMap<int, QJsonObject> sent = componentsById(chains);
        // The manager is still sent; only the list of chains in its answer is empty.
        QCOMPARE(sent.keys(), (QList<int>{11, 17}));
        QCOMPARE(sent[17].value(QStringLiteral("answer")),
                 QJsonValue(QJsonObject{{QStringLiteral("question_chains"), QJsonArray()}}));
        // Only warnings with this wording count, so unrelated ones do not disturb the test.
        // Exactly one means the repeated chain was met once and not entered again.
        int skipped = 0;
        for (const MessageCatcher::Message &message : catcher.messagesOfType(QtWarningMsg))
            skipped += message.text.contains(QStringLiteral("already being written")) ? 1 : 0;
        QCOMPARE(skipped, 1);
    }

    // Checks both results of answerValue in one table: the returned value and the word left in the
    // item. Nothing is stored, as these answers carry their own values.
    void answerValueWritesTheServerWordAndValue()
    {
        const ValidationItem rule;
        struct Case
        {
            const char *name;
            ComponentItem item;
            QString word;
            QJsonValue value;
        };
        // Edge cases stand beside the plain ones. An empty date, an empty int and a blank text
        // give null but still set their word. The unreadable time "25:99" passes unchanged. A
        // single choice is sent as a bare number, a multiple choice as an array. The date and time
        // already ends in Z, so its expected value does not depend on the zone of the machine.
        const QList<Case> cases{
            {"date", itemWith(new DateAnswer(QStringLiteral("2024-03-05"), boost::none)), QStringLiteral("date"),
             QStringLiteral("2024-03-05")},
            {"date and time", itemWith(new CalendarAnswer(QStringLiteral("2024-03-05T09:07:00Z"), boost::none)),
             QStringLiteral("date_time"), QStringLiteral("2024-03-05T09:07:00Z")},
            {"time", itemWith(new TimeAnswer(QStringLiteral("25:99"))), QStringLiteral("time"),
             QStringLiteral("25:99")},
            {"empty date", itemWith(new DateAnswer(QString(), boost::none)), QStringLiteral("date"), QJsonValue()},
            {"float", itemWith(new FloatAnswer(2.5, boost::none)), QStringLiteral("float"), 2.5},
            {"int", itemWith(new IntAnswer(4, boost::none)), QStringLiteral("int"), 4},
            {"empty int", itemWith(new IntAnswer(boost::none, boost::none)), QStringLiteral("int"), QJsonValue()},
            {"confirm", itemWith(new ConfirmAnswer(1, boost::none)), QStringLiteral("confirm"), 1},
            {"check-in", itemWith(new GeoAnswer(CheckInAnswer(false, 55.75, 37.61, 10))), QStringLiteral("geo"),
             QJsonObject{{QStringLiteral("location"), QJsonArray{55.75, 37.61}}}},
            {"multiple choice", itemWith(new MultiChoiceAnswer({3, 4}, {})), QStringLiteral("check_box"),
             QJsonArray{3, 4}},
            {"single choice", itemWith(new SingleChoiceAnswer({3}, {}, {})), QStringLiteral("list"), 3},
            {"single choice photo", itemWith(new SingleChoicePhotoAnswer({5}, {})), QStringLiteral("list_gallery"),
             5},
            {"blank text", itemWith(new StringAnswer(QStringLiteral("   "), rule)), QStringLiteral("text"),
             QJsonValue()},
            {"text", itemWith(new StringAnswer(QStringLiteral(" a b "), rule)), QStringLiteral("text"),
             QStringLiteral("a b")},
            {"qr code", itemWith(new QRCodeAnswer(QStringLiteral("code "), rule)), QStringLiteral("qr_code"),
             QStringLiteral("code")},
            {"uin", itemWith(new GeneratorUinAnswer(QStringLiteral(" 123"), boost::none)), QStringLiteral("uin"),
             QStringLiteral("123")},
            {"paper templates keep the word", itemWith(new PaperTemplatesAnswer({PaperTemplateItem(2, QStringLiteral("u"), 9, false)})),
             QStringLiteral("before"), QJsonArray{QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("url"), QStringLiteral("u")}}}},
            {"no answer", itemWith(nullptr), QStringLiteral("UNKNOWN"), QJsonValue()},
        };
        AnswersRequestWriter writer(m_storage);
        // Taken by copy because the list is const and answerValue changes the item.
        for (Case testCase : cases) {
            // A marker that no answer writes itself. It proves that the word is really replaced,
            // and in the paper templates case that it is left alone.
            testCase.item.typeWord = QStringLiteral("before");
            const QJsonValue value = json(writer.answerValue(testCase.item));
            QVERIFY2(testCase.item.typeWord == testCase.word, testCase.name);
            QVERIFY2(value == testCase.value, testCase.name);
        }
    }

    // Every stored form is crossed with three zones, eight rows for each. Values without a zone
    // are read as local time and must be shifted; values with a zone of their own, or unreadable
    // ones, must come out the same everywhere.
    void dateAndTimeAnswersAreSentInUtc_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sent");

        // POSIX zones, whose sign is the other way round: "MSK-3" is three hours ahead of UTC.
        const struct
        {
            // The last two fields are 9:05 local time expressed in UTC: 9:05 at UTC+3 is 06:05, at
            // UTC-5 it is 14:05. The hour is such that the date stays the fifth in all three
            // zones.
            const char *name;
            QByteArray zone;
            QString nineOhFive;
            QString nineOhFiveOnTheFifth;
        } zones[] = {
            {"UTC+3", "MSK-3", QStringLiteral("06:05:00"), QStringLiteral("2024-03-05T06:05:00Z")},
            {"UTC", "UTC0", QStringLiteral("09:05:00"), QStringLiteral("2024-03-05T09:05:00Z")},
            {"UTC-5", "EST5", QStringLiteral("14:05:00"), QStringLiteral("2024-03-05T14:05:00Z")},
        };
        for (const auto &zone : zones) {
            // Opens a row and fills its first column, the zone. The caller streams the other three
            // in the order of the addColumn calls: typeId, stored, sent.
            const auto row = [&zone](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(zone.name), QLatin1String(what))))
                    << zone.zone;
            };
            // The hour may lack its leading zero and the seconds may be missing; what is sent has
            // both.
            row("time as picked") << int(Answer::Time) << QStringLiteral("9:05") << zone.nineOhFive;
            row("time as read from the server") << int(Answer::Time) << QStringLiteral("09:05:00") << zone.nineOhFive;
            row("time not a time") << int(Answer::Time) << QStringLiteral("25:99") << QStringLiteral("25:99");
            // Already in UTC, so a second shift by the local zone would be an error.
            row("date-time as picked, stored in UTC") << int(Answer::Calendar)
                                                        << QStringLiteral("2024-03-05T09:05:00Z")
                                                        << QStringLiteral("2024-03-05T09:05:00Z");
            row("date-time as read from the server") << int(Answer::Calendar) << QStringLiteral("2024-03-05 9:05:00")
                                                      << zone.nineOhFiveOnTheFifth;
            row("date-time in the pickers' form") << int(Answer::Calendar) << QStringLiteral("05.03.2024 9:05")
                                                   << zone.nineOhFiveOnTheFifth;
            // The offset in the text wins over the local zone: 09:05 at +01:00 is 08:05 UTC in all
            // three zones.
            row("date-time with its own offset") << int(Answer::Calendar)
                                                  << QStringLiteral("2024-03-05T09:05:00+01:00")
                                                  << QStringLiteral("2024-03-05T08:05:00Z");
            // Text that cannot be read as a date is passed on as it stands, neither dropped nor
            // turned into null.
            row("date-time unreadable") << int(Answer::Calendar) << QStringLiteral("вчера") << QStringLiteral("вчера");
        }
    }

    void dateAndTimeAnswersAreSentInUtc()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, typeId);
        QFETCH(QString, stored);
        QFETCH(QString, sent);
        // Comes before the answer and the writer are created and lasts to the end of the test, so
        // the whole conversion happens in the row's zone.
        const TimeZoneGuard guard(zone);
        ComponentItem item = typeId == Answer::Time ? itemWith(new TimeAnswer(stored))
                                                    : itemWith(new CalendarAnswer(stored, boost::none));
        AnswersRequestWriter writer(m_storage);
        QCOMPARE(json(writer.answerValue(item)), QJsonValue(sent));
    }

    // For these types the item is mostly a key: the writer looks up files and points in storage.
    // The items are therefore built with content that differs from what is stored, to show which
    // of the two is sent.
    void filesAndPointsAreReadFromStorage()
    {
        ReserveData reserve = contentWithoutComponents();
        const AnsweredComponentData audio = answeredRow(11, ComponentType::Audio, 1, 101, 0, 1);
        const AnsweredComponentData video = answeredRow(12, ComponentType::Video, 1, 101, 0, 2);
        const AnsweredComponentData polygon = answeredRow(13, ComponentType::Polygon, 1, 101, 0, 3);
        const AnsweredComponentData track = answeredRow(14, ComponentType::Track, 1, 101, 0, 4);
        for (const AnsweredComponentData &row : {audio, video, polygon, track})
            addComponent(reserve, row);
        storeChainOne(reserve, {audio, video, polygon, track});
        QVERIFY(m_storage->saveFileAttachment(storedFile(7, 900, 11)));
        QVERIFY(m_storage->saveFileAttachment(storedFile(8, 901, 12)));
        // The points carry id 0 and an empty key of their own; the key given to saveAnswer decides
        // where they belong.
        QVERIFY(m_storage->saveAnswer(keyOf(polygon),
                                      QSharedPointer<Answer>(new PolygonAnswer(
                                          {AnsweredGeoPointItem(0, ComponentIdItem(), 55.5, 37.5, 0, 100, 110),
                                           AnsweredGeoPointItem(0, ComponentIdItem(), 55.6, 37.6, 1, 120, 130)}))));
        QVERIFY(m_storage->saveAnsweredTrackPoints(keyOf(track), {{55.1, 37.2, 3.0}, {55.3, 37.4, 4.0}}, 2.0f));

        AnswersRequestWriter writer(m_storage);
        // File 7 is stored with server id 900 and file 99 is not stored at all, so the result is
        // just [900]: an unknown file is left out without spoiling the rest.
        ComponentItem audioItem = itemWith(new AudioAnswer({7, 99}, boost::none, ValidationItem(), 0, 0), keyOf(audio));
        QCOMPARE(json(writer.answerValue(audioItem)), QJsonValue(QJsonArray{900}));
        ComponentItem videoItem = itemWith(new VideoAnswer({8}), keyOf(video));
        QCOMPARE(json(writer.answerValue(videoItem)), QJsonValue(QJsonArray{901}));
        QCOMPARE(videoItem.typeWord, QStringLiteral("video"));

        // The answer in the item is empty, so both points must come from storage. The timeline
        // takes the first number of each pair, 100 and 120, and not 110 and 130.
        ComponentItem polygonItem = itemWith(new PolygonAnswer(), keyOf(polygon));
        QCOMPARE(json(writer.answerValue(polygonItem)),
                 QJsonValue(QJsonObject{{QStringLiteral("location"), QJsonArray{QJsonArray{55.5, 37.5}, QJsonArray{55.6, 37.6}}},
                                        {QStringLiteral("timeline"), QJsonArray{100, 120}}}));

        // The item holds one default point while storage has two; two are expected, so the stored
        // ones count.
        ComponentItem trackItem = itemWith(new TrackAnswer({TrackPoint()}), keyOf(track));
        const QJsonObject trackValue = json(writer.answerValue(trackItem)).toObject();
        QCOMPARE(trackItem.typeWord, QStringLiteral("track"));
        QCOMPARE(trackValue.value(QStringLiteral("location")),
                 QJsonValue(QJsonArray{QJsonArray{55.1, 37.2}, QJsonArray{55.3, 37.4}}));
        // The speed is given once per save, so 2.0 is repeated for both points. The accuracy is
        // the third number of each point.
        QCOMPARE(trackValue.value(QStringLiteral("speed")), QJsonValue(QJsonArray{2.0, 2.0}));
        QCOMPARE(trackValue.value(QStringLiteral("accuracy")), QJsonValue(QJsonArray{3.0, 4.0}));
        // The test sets no times for the track points, so only their number can be checked: one
        // entry per point.
        QCOMPARE(trackValue.value(QStringLiteral("timeline")).toArray().size(), 2);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc has to be included
// after it.
TELVARION_TEST(AnswersRequestWriterTest)
#include "AnswersRequestWriterTest.moc"
