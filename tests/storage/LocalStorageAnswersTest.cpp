/*
 * Checks how answers reach the database and come back as typed objects: conversion of values,
 * instances of produced chains, geo and track points, attachments, the revision counter of an
 * execution and the factory that picks the answer class. Most tests store execution 5 with its
 * answered rows, act through the storage facade under a component key, then read the row or the
 * rebuilt item again. Builders derive ids, positions and uuids from one another, so a test can
 * tell which row it is looking at after rows have moved. The factory cases need no stored content
 * and share one database, while the other tests get a fresh one each.
 */
#include "DatabaseFixture.h"
#include "ExecutionFixture.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "engine/answers/ChainManagerAnswer.h"
#include "engine/answers/geo/PolygonAnswer.h"
#include "engine/answers/text/CalendarAnswer.h"
#include "engine/answers/text/DateAnswer.h"
#include "engine/answers/text/IntAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSqlQuery>

#include <functional>

#include <stdexcept>

using namespace DatabaseFixture;
using namespace ExecutionFixture;

namespace {

// Copies what identifies the component and leaves the answer fields at their defaults, so the row
// counts as unanswered. isRequired is not carried over; a test that needs it sets it on the row as
// well. The uuid is built from id and position, so component 31 at position 4 gets "uuid-31-4",
// and that text still tells where the row came from after it has been moved to another position.
AnsweredComponentData answeredRow(const ComponentData &component, int answeredPosition)
{
    AnsweredComponentData row;
    row.id = component.id;
    row.chainId = component.chainId;
    row.answeredPosition = answeredPosition;
    row.questionId = component.questionId;
    row.executionId = component.executionId;
    row.header = component.header;
    row.componentType = component.componentType;
    row.position = component.position;
    row.isVisible = true;
    row.uuid = QStringLiteral("uuid-%1-%2").arg(component.id).arg(answeredPosition);
    return row;
}

// The chain belongs to execution 5, the one these tests work on; its id is also used in the
// header, so chain 3 is called "chain 3".
AnsweredChainData answeredChain(int chainId, int answeredPosition)
{
    return AnsweredChainData(chainId, answeredPosition, chainId, 5, QStringLiteral("chain %1").arg(chainId), QString(),
                             QString(), 0, QString());
}

AnsweredQuestionData answeredQuestion(int questionId, int chainId, int answeredPosition)
{
    return AnsweredQuestionData(questionId, chainId, answeredPosition, 5, QString(), QString(), false, 1, QString());
}

// These five values together pick out one answered row. The answered position matters as much as
// the component id, because a produced chain repeats its components at several positions.
ComponentIdItem keyOf(const AnsweredComponentData &row)
{
    return ComponentIdItem(row.id, row.chainId, row.answeredPosition, row.questionId, row.executionId);
}

// The key stays empty on purpose of the polygon test, which checks that saving ties the point to
// the component it is saved under.
AnsweredGeoPointItem point(double latitude, double longitude)
{
    return AnsweredGeoPointItem(0, ComponentIdItem(), latitude, longitude, 0, 0, 0);
}

} // namespace

class LocalStorageAnswersTest : public QObject
{
    Q_OBJECT

private:
    Facade m_facade;
    // These pointers lead into m_facade, which must therefore stay declared first. Database and
    // states are kept apart so that a test can build a second LocalStorage over the same data.
    DatabaseManager *m_database = &m_facade.database;
    StateDataRepository *m_states = &m_facade.states;
    LocalStorage *m_storage = &m_facade.storage;

    /**
     * Chain 1 (question 101): text 11, number 12, chain manager 13 producing chain 3, polygon 14.
     * Chain 3 (question 301): text 31 and a nested chain manager 32. Chain 1 is answered at 0,
     * chain 2 at 3.
     */
    ReserveData content()
    {
        ReserveData reserve = twoChains();
        reserve.chains.append(chain(3));
        reserve.questions.append(question(301, 3));
        // Tests pick components by index, so the order of these appends has to hold: 13 is at(3),
        // 14 at(4), 31 at(5) and 32 at(6), after the three components that twoChains() brings.
        reserve.components.append(component(13, ComponentType::ChainManager, 1, 101, 3));
        reserve.components.append(component(14, ComponentType::Polygon, 1, 101, 4));
        reserve.components.append(component(31, ComponentType::InputString, 3, 301, 1));
        reserve.components.append(component(32, ComponentType::ChainManager, 3, 301, 2));
        // Only the nested manager 32 has parameters naming its produced chain. Manager 13 has
        // none, so a test names its chain through numericAnswer of the row, or leaves it out to
        // get a manager without a chain. Chain 3 produces itself here, which the test of a manager
        // inside its own chain builds on.
        ComponentParamsData nested;
        nested.executionId = 5;
        nested.componentId = 32;
        nested.producedChainId = 3;
        reserve.componentParams.append(nested);
        return reserve;
    }

    /** A photo of text component 11 of execution 5, not yet stored. */
    static AttachmentItem photoOf(const QString &fileUrl)
    {
        AttachmentItem photo;
        photo.fileUrl = fileUrl;
        photo.type = ComponentType(ComponentType::Photo);
        photo.executionId = 5;
        photo.componentId = 11;
        return photo;
    }

    AnsweredComponentData storedRow(int componentId, int answeredPosition = 0)
    {
        // The chain is read off the component id: 11 / 10 gives chain 1 and 31 / 10 gives chain 3,
        // so new components must follow that numbering. If no row is found, value(0) gives a
        // default row, and a comparison fails instead of the test crashing.
        return m_storage->getAnsweredComponent(5, componentId / 10, answeredPosition, componentId).value(0);
    }

    // Rows handed in by the caller come first and a blank row for each component of chain 1 is
    // appended behind them. A component the caller filled in is thus listed twice, and the tests
    // count on the first row of a key being the one that holds. A failed check in here leaves only
    // this helper, not the test that called it.
    void storeAnsweredChains(const ReserveData &reserve, QList<AnsweredComponentData> rows = {})
    {
        QVERIFY(m_storage->saveReserveData(reserve));
        for (const ComponentData &component : reserve.components) {
            if (component.chainId == 1)
                rows.append(answeredRow(component, 0));
        }
        // Chain 2 stands at 3 although it has no answered components here. It gives the execution
        // an occupied position outside chain 3, against which the numbering of produced chains is
        // tested.
        QVERIFY(m_storage->saveAnsweredChain({answeredChain(1, 0), answeredChain(2, 3)},
                                             {answeredQuestion(101, 1, 0), answeredQuestion(201, 2, 3)}, rows));
    }

private slots:
    void init() { freshDatabase(); }

    void unreadableRowKeepsItsPlaceWithoutAnswer()
    {
        QVERIFY(m_storage->saveReserveData(twoChains()));
        // The rows are handed over directly and need no stored answers. The unreadable kind stands
        // in the middle, so dropping it would shift component 12 from index 2 to 1 and the checks
        // by index would notice.
        QList<AnsweredComponentData> rows = {
            answeredRow(component(11, ComponentType::InputString, 1, 101, 1), 0),
            answeredRow(component(15, ComponentType::Unknown, 1, 101, 2), 0),
            answeredRow(component(12, ComponentType::InputInt, 1, 101, 3), 0),
        };
        MessageCatcher catcher;
        const QList<ComponentItem> items = m_storage->toComponentItems(rows);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).answer->typeId(), int(Answer::String));
        // The factory refuses this kind with an exception; for a list of rows that ends as a null
        // answer and one warning naming component 15, and the rows after it are still converted.
        // Callers therefore have to expect items without an answer.
        QVERIFY(!items.at(1).answer);
        QCOMPARE(items.at(1).key.componentId, 15);
        QCOMPARE(items.at(2).answer->typeId(), int(Answer::Int));
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        QVERIFY(catcher.contains(QStringLiteral("15")));
        // Without stored parameters the item keeps its defaults.
        QVERIFY(items.at(0).isSourceGallery);
    }

    void ruleOperandTakesAnotherComponentsAnswer_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QJsonValue>("expected");
        // Component 12 is answered with 7, so the reference is replaced by that number.
        QTest::newRow("object") << QStringLiteral(R"({"question_component_id": 12})") << QJsonValue(7.0);
        // Array elements are resolved one by one: the reference becomes 7, the literal "value"
        // stays 3, and an object with neither name is dropped, which leaves [7, 3].
        QTest::newRow("array") << QStringLiteral(R"([{"question_component_id": 12}, {"value": 3}, {"x": 1}])")
                               << QJsonValue(QJsonArray{7.0, 3});
        // A reference that leads nowhere gives null, and so does the last case, where the stored
        // text is a bare number and no object or array.
        QTest::newRow("no answer row") << QStringLiteral(R"({"question_component_id": 99})")
                                       << QJsonValue(QJsonValue::Null);
        QTest::newRow("plain text") << QStringLiteral("12") << QJsonValue(QJsonValue::Null);
    }

    void ruleOperandTakesAnotherComponentsAnswer()
    {
        QFETCH(QString, stored);
        QFETCH(QJsonValue, expected);
        ReserveData reserve = twoChains();
        ComponentParamsData params;
        params.executionId = 5;
        params.componentId = 11;
        // The operand is kept as a JSON string whose text is itself JSON, so loading has to parse
        // it a second time to find the reference.
        params.validationComponentValue = QJsonValue(stored);
        params.errorMessage = QStringLiteral("too small");
        reserve.componentParams = {params};
        AnsweredComponentData number = answeredRow(reserve.components.at(1), 0);
        number.numericAnswer = 7;
        storeAnsweredChains(reserve, {number});

        const boost::optional<ComponentItem> item = m_storage->getComponentItem(5, 1, 0, 11);
        QVERIFY(item);
        QCOMPARE(item->validation.componentValue, expected);
        QCOMPARE(item->validation.validationErrorText, QStringLiteral("too small"));
        // Parameters are stored for this component and do not set the flag, so the item takes
        // false from them, where an item without stored parameters stays at true.
        QVERIFY(!item->isSourceGallery);
    }

    void answersAreWrittenIntoTheirRow()
    {
        storeAnsweredChains(content());
        // Keys are taken from the stored rows, so each save below addresses a row that is known to
        // exist. The same text row is overwritten time and again, and each check depends on the
        // save just before it.
        const ComponentIdItem text = keyOf(storedRow(11));
        const ComponentIdItem number = keyOf(storedRow(12));

        // A date in the screen's form is stored as ISO; saving the stored form again keeps it.
        QVERIFY(m_storage->saveAnswer(
            text, QSharedPointer<Answer>(new DateAnswer(QStringLiteral("05.03.2024"), boost::none))));
        QCOMPARE(storedRow(11).stringAnswer, QStringLiteral("2024-03-05"));
        QVERIFY(m_storage->saveAnswer(
            text, QSharedPointer<Answer>(new DateAnswer(QStringLiteral("2024-03-05"), boost::none))));
        QCOMPARE(storedRow(11).stringAnswer, QStringLiteral("2024-03-05"));
        // Text in neither of the date forms is not stored as it stands. The save still succeeds
        // and clears the date that was there before. The comparison accepts a null as well as an
        // empty string, since Qt treats the two as equal.
        QVERIFY(m_storage->saveAnswer(text,
                                      QSharedPointer<Answer>(new DateAnswer(QStringLiteral("5 March"), boost::none))));
        QCOMPARE(storedRow(11).stringAnswer, QString());

        // The expected text is worked out from local time, so the test passes in any time zone;
        // three hours ahead of UTC, 9:07 becomes 2024-03-05T06:07:00Z. The input has the hour
        // without a leading zero, which must be understood too.
        const QString utc = QDateTime(QDate(2024, 3, 5), QTime(9, 7)).toUTC().toString(Qt::ISODate);
        QVERIFY(m_storage->saveAnswer(
            text, QSharedPointer<Answer>(new CalendarAnswer(QStringLiteral("05.03.2024 9:07"), boost::none))));
        QCOMPARE(storedRow(11).stringAnswer, utc);
        // A value that is already in UTC must come out unchanged; converting it once more would
        // shift it by the zone's offset with each save.
        QVERIFY(m_storage->saveAnswer(text, QSharedPointer<Answer>(new CalendarAnswer(utc, boost::none))));
        QCOMPARE(storedRow(11).stringAnswer, utc);
        // The local forms a value read from the server is kept in, the hour without its zero among them.
        for (const QString &read : {QStringLiteral("2024-03-05 9:07:00"), QStringLiteral("2024-03-05 12:07:00")}) {
            // These forms are stored letter for letter, neither moved to UTC nor given the missing
            // zero.
            QVERIFY(m_storage->saveAnswer(text, QSharedPointer<Answer>(new CalendarAnswer(read, boost::none))));
            QCOMPARE(storedRow(11).stringAnswer, read);
        }

        // endTime is in whole seconds, so the clock is cut down to seconds as well. With
        // milliseconds left in, a save within the same second would seem to lie before the start.
        const qint64 before = QDateTime::currentMSecsSinceEpoch() / 1000;
        QVERIFY(m_storage->saveAnswer(number, QSharedPointer<Answer>(new IntAnswer(42, boost::none))));
        QCOMPARE(storedRow(12).numericAnswer, boost::optional<double>(42));
        QVERIFY(storedRow(12).endTime >= before);
        // An answer without a value erases the 42 stored before; it is not skipped as "nothing to
        // write".
        QVERIFY(m_storage->saveAnswer(number, QSharedPointer<Answer>(new IntAnswer(boost::none, boost::none))));
        QCOMPARE(storedRow(12).numericAnswer, boost::optional<double>());

        // No row for the key: a warning, nothing written.
        MessageCatcher catcher;
        // Component 11 is stored at position 0 only. The key with position 9 matches no row, and
        // saving must not create one, as the empty lookup at the end confirms.
        QVERIFY(!m_storage->saveAnswer(ComponentIdItem(11, 1, 9, 101, 5),
                                       QSharedPointer<Answer>(new StringAnswer(QStringLiteral("x"), ValidationItem()))));
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        QVERIFY(m_storage->getAnsweredComponent(5, 1, 9, 11).isEmpty());
    }

    void polygonPointsAreKeptInOrder()
    {
        storeAnsweredChains(content());
        const ComponentIdItem key = keyOf(storedRow(14));
        // The latitudes run 55.1, 55.3, 55.2, neither rising nor falling, so points returned in
        // order of their coordinates would fail the checks below.
        QVERIFY(m_storage->saveAnswer(key, QSharedPointer<Answer>(new PolygonAnswer(
                                               {point(55.1, 37.1), point(55.3, 37.3), point(55.2, 37.2)}))));

        // A second LocalStorage over the same database makes sure the points come from the tables
        // and not from something the first one still holds.
        LocalStorage reopened(m_database, m_states);
        const auto polygon = reopened.getComponentItem(5, 1, 0, 14)->answer.dynamicCast<PolygonAnswer>();
        QVERIFY(polygon);
        QCOMPARE(polygon->points.size(), 3);
        QCOMPARE(polygon->points.at(0).coordinate(), qMakePair(55.1, 37.1));
        QCOMPARE(polygon->points.at(1).coordinate(), qMakePair(55.3, 37.3));
        QCOMPARE(polygon->points.at(2).coordinate(), qMakePair(55.2, 37.2));
        QCOMPARE(polygon->points.at(2).key.componentId, 14);

        // Saving a polygon replaces its points as a whole: the three old ones go and one remains,
        // where an append would leave four.
        QVERIFY(reopened.saveAnswer(key, QSharedPointer<Answer>(new PolygonAnswer({point(1, 2)}))));
        QCOMPARE(reopened.getAnsweredGeoPoints(key).size(), 1);
        QCOMPARE(reopened.getAnsweredGeoPoints(key).first().coordinate(), qMakePair(1.0, 2.0));
    }

    /**
     * A manager's instances stand at 1..n in their order, the numbers a send gives them on the server, whatever chains
     * the execution holds at other places: a new one takes the next place, and those after a removed one move down
     * with their answers, leaving nothing at the place they left. Places an older release left apart are closed up at
     * the next removal; until then a new instance goes after every other place, as it did.
     */
    void producedChainsStandAtOneToNInTheirOrder()
    {
        const ReserveData reserve = content();
        AnsweredComponentData manager = answeredRow(reserve.components.at(3), 0);
        QCOMPARE(manager.id, 13);
        // On a chain manager's row numericAnswer is the id of the chain it produces. It and the
        // geo value are set beforehand to show that adding an instance changes neither.
        manager.numericAnswer = 3;
        manager.geoValue = AnswerGeoData({55.75, 37.61}, 1700000000, 4, 0, GeoStatus(GeoStatus::Fake));
        storeAnsweredChains(reserve, {manager});
        const ComponentIdItem key = keyOf(manager);

        // Chain 2 already stands at 3, yet the first instance of chain 3 gets 1: positions are
        // counted within the manager's own instances.
        QCOMPARE(m_storage->addProducedChain(key, 3), 1);
        const QList<AnsweredComponentData> produced = m_storage->getChainAnsweredComponents(5, 3, 1);
        // One answered row for each component of chain 3, which are 31 and 32.
        QCOMPARE(produced.size(), 2);
        for (const AnsweredComponentData &row : produced) {
            // A new row carries the whole range of a 32-bit integer as its duration limits, a
            // freshly made uuid in its 36-character form without braces, and an end time of 0,
            // because nobody has answered it yet.
            QCOMPARE(row.minDurationMSec, qint64(-2147483648LL));
            QCOMPARE(row.maxDurationMSec, qint64(2147483647));
            QCOMPARE(row.uuid.size(), 36);
            QCOMPARE(row.endTime, qint64(0));
        }
        // The nested manager names the chain its parameters produce.
        const AnsweredComponentData nested = m_storage->getAnsweredComponent(5, 3, 1, 32).value(0);
        QCOMPARE(nested.numericAnswer, boost::optional<double>(3));
        QCOMPARE(m_storage->getAnsweredQuestionsAtPositions(5, 3, {1}).size(), 1);

        const AnsweredComponentData stored = storedRow(13);
        // listAnswer holds the positions of the instances and isChainCheckedAnswer has one entry
        // to go with each of them, so the two lists must keep the same length.
        QCOMPARE(stored.listAnswer, (QVector<QVariant>{1}));
        QCOMPARE(stored.isChainCheckedAnswer, (QList<bool>{true}));
        QCOMPARE(stored.numericAnswer, boost::optional<double>(3));
        QCOMPARE(stored.geoValue, manager.geoValue);

        QCOMPARE(m_storage->addProducedChain(key, 3), 2);
        // The uuid of the row at 2 is remembered before the removal. Finding it at 1 afterwards
        // proves that the row was moved with its contents and not written anew.
        const QString second = m_storage->getAnsweredComponent(5, 3, 2, 31).value(0).uuid;
        auto answer = m_storage->getComponentItem(5, 1, 0, 13)->answer.dynamicCast<ChainManagerAnswer>();
        QCOMPARE(answer->producedChains.size(), 2);
        QVERIFY(m_storage->removeProducedChain(key, answer->producedChains.first()));
        QCOMPARE(m_storage->getAnsweredComponent(5, 3, 1, 31).value(0).uuid, second);
        QCOMPARE(m_storage->getChainAnsweredComponents(5, 3, 1).size(), 2);
        // The place left behind must be empty in all three tables, components, chains and
        // questions; a leftover in one of them would mix with the next instance placed at 2.
        QVERIFY(m_storage->getChainAnsweredComponents(5, 3, 2).isEmpty());
        QVERIFY(m_storage->getAnsweredChains(5, 3, {2}).isEmpty());
        QVERIFY(m_storage->getAnsweredQuestionsAtPositions(5, 3, {2}).isEmpty());
        QCOMPARE(storedRow(13).listAnswer, (QVector<QVariant>{1}));

        // An instance an older release placed after the execution's others, at 4.
        QVERIFY(m_storage->saveAnsweredChain({answeredChain(3, 4)}, {answeredQuestion(301, 3, 4)},
                                             {answeredRow(reserve.components.at(5), 4)}));
        // Saving the chain does not tell the manager about it. The instance at 4 belongs to the
        // manager only once its position is in listAnswer, next to 1.
        AnsweredComponentData apart = storedRow(13);
        apart.listAnswer = {1, 4};
        QVERIFY(m_storage->saveAnsweredComponents({apart}));
        // With instances at 1 and 4 the new one goes behind the highest, to 5; the gap at 2 and 3
        // is not filled.
        QCOMPARE(m_storage->addProducedChain(key, 3), 5);
        answer = m_storage->getComponentItem(5, 1, 0, 13)->answer.dynamicCast<ChainManagerAnswer>();
        // Sorting brings the instance at 1 to the front, so that is the one removed. The others
        // close up in order, 4 to 1 and 5 to 2, which the uuid "uuid-31-4" now found at position 1
        // confirms.
        std::sort(answer->producedChains.begin(), answer->producedChains.end());
        QVERIFY(m_storage->removeProducedChain(key, answer->producedChains.first()));
        QCOMPARE(storedRow(13).listAnswer, (QVector<QVariant>{1, 2}));
        QCOMPARE(m_storage->getAnsweredComponent(5, 3, 1, 31).value(0).uuid, QStringLiteral("uuid-31-4"));
        QCOMPARE(m_storage->getChainAnsweredComponents(5, 3, 2).size(), 2);
        for (const int left : {4, 5})
            QVERIFY(m_storage->getChainAnsweredComponents(5, 3, left).isEmpty());

        // Keys that hold no chain manager add nothing.
        MessageCatcher catcher;
        // Component 11 exists but holds a text, and component 99 has no row at all. Both give -1,
        // which no real position can be, and each of the two cases leaves its own message.
        QCOMPARE(m_storage->addProducedChain(keyOf(storedRow(11)), 3), -1);
        QCOMPARE(m_storage->addProducedChain(ComponentIdItem(99, 1, 0, 101, 5), 3), -1);
        QVERIFY(catcher.contains(QStringLiteral("Can not get answer.")));
        QVERIFY(catcher.contains(QStringLiteral("Empty component.")));
    }

    void firstProducedChainStandsAtOne()
    {
        const ReserveData reserve = content();
        // storeAnsweredChains() is avoided here because it would write answered chains. The next
        // position has to come out as 1 even when there is no answered chain to count from. The
        // row does not name a chain either; the 3 comes in with the call.
        QVERIFY(m_storage->saveReserveData(reserve));
        AnsweredComponentData manager = answeredRow(reserve.components.at(3), 0);
        // The manager row exists before any answered chain row does.
        QVERIFY(m_storage->saveAnsweredComponents({manager}));
        QCOMPARE(m_storage->addProducedChain(keyOf(manager), 3), 1);
    }

    // A produced chain is valid when every item of its components is: the manager's rebuilt answer
    // says so for each instance exactly as the components' own items do.
    void producedChainValidityMatchesItsComponentsItems()
    {
        ReserveData reserve = content();
        for (ComponentData &component : reserve.components) {
            // Text 31 becomes required in the content, and the answered rows below repeat it
            // because answeredRow() does not copy the flag. Without it an empty text would be
            // valid and the instances could not differ.
            if (component.id == 31)
                component.isRequired = true;
        }
        AnsweredComponentData manager = answeredRow(reserve.components.at(3), 0);
        manager.numericAnswer = 3;
        // These positions have to match the ones the loop below writes, 4 + index for index 0 to
        // 3. They are set before the rows exist, since the manager's row is stored first.
        manager.listAnswer = {4, 5, 6, 7};
        storeAnsweredChains(reserve, {manager});
        // Given and missing texts alternate, so validity that slipped to the neighbouring
        // instance, or was worked out once for all of them, would show.
        const QStringList texts = {QStringLiteral("given"), QString(), QStringLiteral("also given"), QString()};
        for (int index = 0; index < texts.size(); ++index) {
            const int position = 4 + index;
            AnsweredComponentData text = answeredRow(reserve.components.at(5), position);
            text.isRequired = true;
            text.stringAnswer = texts.at(index);
            AnsweredComponentData nested = answeredRow(reserve.components.at(6), position);
            QVERIFY(m_storage->saveAnsweredChain({answeredChain(3, position)}, {answeredQuestion(301, 3, position)},
                                                 {text, nested}));
        }

        const auto answer = m_storage->getComponentItem(5, 1, 0, 13)->answer.dynamicCast<ChainManagerAnswer>();
        QVERIFY(answer);
        QCOMPARE(answer->producedChains.size(), 4);
        QList<bool> validity;
        for (const ProducedChainItem &chain : answer->producedChains) {
            // The expected value takes another road than the manager: each component is loaded as
            // an item of its own and asked in turn, and a single invalid one makes the instance
            // invalid.
            bool expected = true;
            for (const AnsweredComponentData &row : m_storage->getChainAnsweredComponents(5, 3, chain.answeredPosition))
                expected = expected && m_storage->getComponentItem(5, 3, chain.answeredPosition, row.id)->isValid();
            QCOMPARE(chain.isValid, expected);
            validity.append(chain.isValid);
        }
        // Comparing the two roads alone would also pass if both were wrong in the same way, so the
        // outcome is spelled out: the instances at 5 and 7 lack their required text.
        QCOMPARE(validity, (QList<bool>{true, false, true, false}));
    }

    void chainManagerWithoutChainReadsBackEmpty()
    {
        storeAnsweredChains(content());
        // The row of 13 was stored without a numericAnswer and 13 has no parameters, so nothing
        // names a chain. It still loads as a chain manager, with -1 for the chain and no
        // instances.
        const auto answer = m_storage->getComponentItem(5, 1, 0, 13)->answer.dynamicCast<ChainManagerAnswer>();
        QVERIFY(answer);
        QCOMPARE(answer->producedChainId, -1);
        QVERIFY(answer->producedChains.isEmpty());
    }

    void chainManagerInsideItsOwnChainLoadsOnce()
    {
        const ReserveData reserve = content();
        AnsweredComponentData text = answeredRow(reserve.components.at(5), 4);
        AnsweredComponentData loop = answeredRow(reserve.components.at(6), 4);
        QCOMPARE(loop.id, 32);
        // The manager stands in chain 3 at position 4 and lists exactly that instance as its own
        // product. Rebuilding its answer means loading chain 3 at 4, which contains the manager
        // again, so without a stop the loading would go on without end.
        loop.numericAnswer = 3;
        loop.listAnswer = {4};
        storeAnsweredChains(reserve);
        QVERIFY(m_storage->saveAnsweredChain({answeredChain(3, 4)}, {answeredQuestion(301, 3, 4)}, {text, loop}));

        MessageCatcher catcher;
        const auto answer = m_storage->getComponentItem(5, 3, 4, 32)->answer.dynamicCast<ChainManagerAnswer>();
        // The repeated visit is cut off with one warning, and the outer answer still lists its
        // instance.
        QCOMPARE(catcher.count(QtWarningMsg), 1);
        QCOMPARE(answer->producedChains.size(), 1);
        QCOMPARE(answer->producedChains.first().answeredPosition, 4);
    }

    void trackPointsNeedThreeNumbers()
    {
        storeAnsweredChains(content());
        const ComponentIdItem key(11, 1, 0, 101, 5);
        MessageCatcher catcher;
        // The middle entry has a single number and is left out with a warning; the entries around
        // it are stored and the call still succeeds. The speed is passed once for the whole batch.
        // 3.5 and 1.5 are exact in binary, so they can be compared for equality after the round
        // trip through the database.
        QVERIFY(m_storage->saveAnsweredTrackPoints(key, {{55.75, 37.61, 3.5}, {55.76}, {55.77, 37.62, 4}}, 1.5f));
        QVERIFY(catcher.contains(QStringLiteral("coord must have 3 elements.")));
        const QList<TrackPoint> points = m_storage->getAnsweredTrackPoints(key);
        QCOMPARE(points.size(), 2);
        QCOMPARE(points.first().accuracy, 3.5f);
        QCOMPARE(points.first().speed, 1.5f);
        QCOMPARE(points.last().latitude, 55.77);
        QVERIFY(m_storage->deleteAnsweredTrackPoints(key));
        QVERIFY(m_storage->getAnsweredTrackPoints(key).isEmpty());
    }

    void attachmentsTakeTheNextFreeId()
    {
        QVERIFY(m_storage->saveReserveData(twoChains()));
        AttachmentItem photo;
        photo.fileUrl = QStringLiteral("file:///photo.jpg");
        photo.type = ComponentType(ComponentType::Photo);
        photo.executionId = 5;
        photo.componentId = 11;
        photo.fromServer = true;
        QCOMPARE(m_storage->addFileAttachment(photo), 1);
        // The same item is added twice and gets two rows: the id is assigned by the storage, and a
        // file address already present does not count as a duplicate.
        QCOMPARE(m_storage->addFileAttachment(photo), 2);

        const QList<AttachmentItem> stored = m_storage->getFileAttachmentsByIds(5, {2});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().fileUrl, photo.fileUrl);
        // The from-server flag is kept in "uploaded"; reading fills the flag from "fromServer".
        QVERIFY(stored.first().uploaded);
        QVERIFY(stored.first().fromServer);

        QVERIFY(m_storage->deleteFileAttachment(stored.first()));
        QCOMPARE(m_storage->getFileAttachments(5).size(), 1);
        // An id is given once: the next file never takes the deleted row's id, which an upload may still name.
        QCOMPARE(m_storage->getLastFileAttachmentId(), 2);
        QCOMPARE(m_storage->addFileAttachment(photo), 3);
    }

    void anUploadIsRecordedOnlyInTheRowOfItsFile()
    {
        QVERIFY(m_storage->saveReserveData(twoChains()));
        AttachmentItem photo = photoOf(QStringLiteral("file:///a.jpg"));
        // The id has to be copied back into the item, because recording an upload finds its row by
        // it.
        photo.id = m_storage->addFileAttachment(photo);
        AttachmentItem uploaded = photo;
        uploaded.serverId = 900;
        uploaded.serverUrl = QStringLiteral("https://files.example/900");

        // The upload fills in the server's id and address and sets the uploaded flag, while the
        // local file address stays as it was.
        QVERIFY(m_storage->recordUploadedFile(uploaded));
        const AttachmentItem recorded = m_storage->getFileAttachmentsByIds(5, {photo.id}).value(0);
        QCOMPARE(recorded.serverId, 900);
        QCOMPARE(recorded.serverUrl, uploaded.serverUrl);
        QVERIFY(recorded.uploaded);
        QCOMPARE(recorded.fileUrl, photo.fileUrl);

        // Recorded already, or removed meanwhile: nothing is written, and nothing is an error.
        AttachmentItem again = uploaded;
        again.serverId = 901;
        // The call reports success although it changes nothing: the row keeps 900 and the later
        // 901 is dropped. An upload that finishes twice thus cannot redirect a row that has been
        // recorded.
        QVERIFY(m_storage->recordUploadedFile(again));
        QCOMPARE(m_storage->getFileAttachmentsByIds(5, {photo.id}).value(0).serverId, 900);
        QVERIFY(m_storage->deleteFileAttachment(recorded));
        // The row is gone by now. Success is reported again, and the file must not come back to
        // life through its late upload.
        QVERIFY(m_storage->recordUploadedFile(uploaded));
        QVERIFY(m_storage->getFileAttachments(5).isEmpty());
    }

    void everyWriteIntoAnExecutionRaisesItsRevision()
    {
        const ReserveData reserve = content();
        AnsweredComponentData managerRow = answeredRow(reserve.components.at(3), 0);
        managerRow.numericAnswer = 3;
        storeAnsweredChains(reserve, {managerRow});
        // Execution 6 is there for comparison: its revision has to stand still while execution 5
        // is written to.
        QVERIFY(m_storage->saveReserveData(twoChains(6)));
        const ComponentIdItem text(11, 1, 0, 101, 5);
        const ComponentIdItem manager(13, 1, 0, 101, 5);
        AttachmentItem photo = photoOf(QStringLiteral("file:///a.jpg"));
        // The writes run in this order and lean on one another: a chain is added before one is
        // removed, track points are saved before they are deleted, and the file row is created
        // before its upload is recorded and the row deleted. A new entry must find what it needs
        // already stored by those above it.
        const QList<QPair<QString, std::function<bool()>>> writes = {
            {QStringLiteral("an answer"),
             [&] { return m_storage->saveAnswer(text, QSharedPointer<StringAnswer>::create(QStringLiteral("a"),
                                                                                            ValidationItem())); }},
            {QStringLiteral("answered rows"), [&] { return m_storage->saveAnsweredComponents({storedRow(12)}); }},
            {QStringLiteral("a produced chain"), [&] { return m_storage->addProducedChain(manager, 3) > 0; }},
            {QStringLiteral("a produced chain removed"),
             [&] {
                 const auto item = m_storage->getComponentItem(5, 1, 0, 13);
                 const auto answer = item ? item->answer.dynamicCast<ChainManagerAnswer>() : nullptr;
                 if (!answer || answer->producedChains.isEmpty())
                     return false;
                 return m_storage->removeProducedChain(manager, answer->producedChains.first());
             }},
            {QStringLiteral("polygon points"),
             [&] {
                 const ComponentIdItem polygon(14, 1, 0, 101, 5);
                 return m_storage->saveAnswer(polygon, QSharedPointer<PolygonAnswer>::create(QList<AnsweredGeoPointItem>{
                                                           AnsweredGeoPointItem(0, polygon, 55.7, 37.6, 0, 1, 2)}));
             }},
            {QStringLiteral("track points"),
             [&] { return m_storage->saveAnsweredTrackPoints(text, {{55.75, 37.61, 3.5}}, 1.5f); }},
            {QStringLiteral("track points deleted"),
             [&] { return m_storage->deleteAnsweredTrackPoints(text); }},
            {QStringLiteral("a file row"), [&] { return (photo.id = m_storage->addFileAttachment(photo)) > 0; }},
            {QStringLiteral("an upload recorded"),
             [&] {
                 AttachmentItem uploaded = photo;
                 uploaded.serverId = 900;
                 uploaded.serverUrl = QStringLiteral("https://files.example/900");
                 return m_storage->recordUploadedFile(uploaded);
             }},
            {QStringLiteral("a file row deleted"),
             [&] { return m_storage->deleteFileAttachment(photo); }},
        };
        for (const auto &write : writes) {
            const boost::optional<qint64> before = m_storage->executionRevision(5);
            const boost::optional<qint64> other = m_storage->executionRevision(6);
            // A missing revision would compare as smaller than any number and let the check after
            // the write pass, so its presence is made sure of first.
            QVERIFY(before);
            QVERIFY2(write.second(), qPrintable(write.first));
            QVERIFY2(m_storage->executionRevision(5) > before, qPrintable(write.first));
            QVERIFY2(m_storage->executionRevision(6) == other, qPrintable(write.first));
        }

        // The ready-to-send mark is no change of what the execution holds.
        const boost::optional<qint64> marked = m_storage->executionRevision(5);
        QVERIFY(m_storage->setExecutionReadyToSend(5, true));
        QCOMPARE(m_storage->executionRevision(5), marked);
        // A unit taken back takes its raise back with it.
        {
            // The transaction ends with this block and is not committed, so leaving the block
            // rolls it back. Inside it the raised revision can already be read; afterwards both
            // the answer and the raise are gone.
            SqlTransaction unit;
            QVERIFY(m_storage->saveAnswer(text, QSharedPointer<StringAnswer>::create(QStringLiteral("b"),
                                                                                     ValidationItem())));
            QVERIFY(m_storage->executionRevision(5) > marked);
        }
        QCOMPARE(m_storage->executionRevision(5), marked);

        // Every table of answers and of attachment rows raises it, whatever road writes it.
        QSqlQuery tables;
        // The tables are taken from the schema and not from a list in the test, so an answer table
        // added later is checked too, provided its name starts with "answered".
        QVERIFY(tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE "
                                           "'answered%' OR name = 'fileattachmentdata')")));
        int checked = 0;
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            for (const QString &event : {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")}) {
                QSqlQuery trigger;
                // The trigger's name is made of table and event, for instance
                // "fileattachmentdata_insert_revision". Kept in the database itself, the raise
                // also happens for writes that bypass the methods tried above.
                QVERIFY(trigger.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                                    "tbl_name = '%1' AND name = '%1_%2_revision'")
                                         .arg(table, event)));
                QVERIFY(trigger.next());
                QVERIFY2(trigger.value(0).toInt() == 1, qPrintable(table + QLatin1Char(' ') + event));
            }
            ++checked;
        }
        // Guards against a query that finds too few tables and so checks next to nothing. A new
        // answer table makes this number go up, and it has to be raised along with it.
        QCOMPARE(checked, 6);
    }
};

TELVARION_TEST(LocalStorageAnswersTest)

// The factory on rows that need nothing else stored: one database for all cases.
class AnswerFactoryTest : public QObject
{
    Q_OBJECT

private:
    Facade m_facade;
    LocalStorage &m_storage = m_facade.storage;

private slots:
    // initTestCase() runs once before all tests of the class, unlike init(). That is enough here
    // because the cases only build objects from rows in memory and store nothing.
    void initTestCase() { freshDatabase(); }

    void factoryGivesEachKindItsAnswer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("typeId");
        // Pairs of component kind and the answer type expected for it. A new kind needs an entry
        // in this table to be covered; the number of the kind becomes the name of its data row.
        const QList<QPair<int, int>> table = {
            {ComponentType::ListSingleChoice, Answer::SingleChoice}, {ComponentType::InputInt, Answer::Int},
            {ComponentType::InputFloat, Answer::Float}, {ComponentType::InputString, Answer::String},
            {ComponentType::ListMultipleChoice, Answer::MultiChoice}, {ComponentType::Geo, Answer::Geo},
            {ComponentType::WriteTrack, Answer::WriteTrack}, {ComponentType::Track, Answer::Track},
            {ComponentType::Photo, Answer::Gallery}, {ComponentType::Video, Answer::Video},
            {ComponentType::Document, Answer::FileDocument}, {ComponentType::Date, Answer::Date},
            {ComponentType::DateTime, Answer::Calendar}, {ComponentType::Time, Answer::Time},
            {ComponentType::Polygon, Answer::Polygon}, {ComponentType::ChainManager, Answer::ChainManager},
            {ComponentType::Audio, Answer::Audio}, {ComponentType::SingleChoicePhoto, Answer::SingleChoicePhoto},
            {ComponentType::MultiChoicePhoto, Answer::MultiChoicePhoto}, {ComponentType::QrCode, Answer::QRCode},
            {ComponentType::PaperTemplates, Answer::PaperTemplates}, {ComponentType::Confirm, Answer::Confirm},
            {ComponentType::Uin, Answer::GeneratorUin}, {ComponentType::ExternalList, Answer::ExternalList},
            {ComponentType::ExternalCheckBox, Answer::ExternalCheckBox}, {ComponentType::Address, Answer::Address},
        };
        for (const auto &entry : table)
            QTest::addRow("kind %d", entry.first) << entry.first << entry.second;
    }

    void factoryGivesEachKindItsAnswer()
    {
        QFETCH(int, kind);
        QFETCH(int, typeId);
        // The column holds a plain int, so the kind is cast back to its enum. Nothing but the kind
        // differs between the rows, and no answer value is set, so each kind also has to cope with
        // an empty row.
        AnsweredComponentData row = answeredRow(component(11, ComponentType::Kind(kind), 1, 101, 1), 0);
        row.geoValue = AnswerGeoData({55.75, 37.61}, 1700000000, 5, 1, GeoStatus(GeoStatus::Fake));
        // createAnswer() is called directly, past the conversion of whole lists that would turn an
        // exception into a warning.
        const QSharedPointer<Answer> answer = m_storage.createAnswer(row, ValidationItem());
        QCOMPARE(answer->typeId(), typeId);
        // The position the answer was given at survives the next save.
        QCOMPARE(answer->geoData, row.geoValue);
    }

    void factoryRejectsKindsOutsideTheTable()
    {
        // 0 and Unknown both lie outside the table. The factory throws instead of returning null,
        // so a direct caller must be ready to catch std::invalid_argument.
        for (const int kind : {0, int(ComponentType::Unknown)}) {
            AnsweredComponentData row;
            row.componentType = ComponentType(kind);
            QVERIFY_EXCEPTION_THROWN(m_storage.createAnswer(row, ValidationItem()), std::invalid_argument);
        }
    }
};

TELVARION_TEST(AnswerFactoryTest)
#include "LocalStorageAnswersTest.moc"
