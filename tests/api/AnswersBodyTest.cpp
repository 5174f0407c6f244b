/*
 * Compares the JSON text of the answers body and of its backup wrapper with literals, going from
 * request object to variant map to compact text. A shared sample request feeds the tests of the
 * whole body. Question uuids change with each write, so they are taken out before a literal
 * comparison and handed back in a list for checks of their own. The other tests take a single
 * component, filled by hand or converted from a ComponentItem, and look at which optional keys it
 * writes.
 */
#include "TestRegistry.h"

#include "AnswersBodyJson.h"
#include "JsonBodyText.h"
#include "api/answers/ServerAnswersRequest.h"
#include "api/answers/ServerBackupsRequest.h"
#include "engine/answers/ComponentItem.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

// Puts filled and empty forms into one body: chain 11 has two questions and chain 12 none,
// question 21 has a component and question 22 none.
ServerAnswersRequest sampleRequest()
{
    ServerAnswerComponentData component;
    component.id = 31;
    component.answer = 5;
    component.uuid = QStringLiteral("u-31");
    component.isValid = true;
    component.required = true;

    ServerAnswerQuestionData first(21);
    first.components = {component};
    ServerAnswerChainData chain(11);
    chain.questions = {first, ServerAnswerQuestionData(22)};
    // Zero counts as a set value: chain 11 writes "selected_chain_id":0, while chain 12, which
    // never sets the field, gets no such key.
    chain.selectedChainId = 0;

    ServerAnswersRequest request;
    request.questionChains = {chain, ServerAnswerChainData(12)};
    return request;
}

} // namespace

/** The answers body and its backup wrapper, as the REST client sends them. */
class AnswersBodyTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyRequests()
    {
        QCOMPARE(bodyText(ServerAnswersRequest().toVariantMap()), QByteArray(R"({"question_chains":[]})"));
        QCOMPARE(bodyText(ServerBackupsRequest().toVariantMap()), QByteArray(R"({"data":{"question_chains":[]}})"));
    }

    void writesChainsQuestionsAndComponents()
    {
        QStringList uuids;
        // The uuids move into the list and leave the body; with them inside, the literal below
        // could not match twice.
        const QJsonObject body = withoutQuestionUuids(replyObject(bodyText(sampleRequest().toVariantMap())), &uuids);
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact),
                 QByteArray(R"({"question_chains":[{"id":11,"isValid":true,"questions":[)"
                            R"({"id":21,"isValid":true,"question_components":[{"answer":5,"end_time":0,"id":31,)"
                            R"("isValid":true,"required":true,"start_time":0,"uuid":"u-31"}]},)"
                            R"({"id":22,"isValid":true,"question_components":[]}],"selected_chain_id":0},)"
                            R"({"id":12,"isValid":true,"questions":[]}]})"));

        // Lower-case hex digits in groups of 8-4-4-4-12, without the braces that QUuid::toString()
        // adds by default.
        const QRegularExpression uuidText(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"));
        // QCOMPARE leaves the test function on failure, so at(0) and at(1) below are reached only
        // when both entries exist.
        QCOMPARE(uuids.size(), 2);
        for (const QString &uuid : uuids)
            QVERIFY2(uuidText.match(uuid).hasMatch(), qPrintable(uuid));
        QVERIFY(uuids.at(0) != uuids.at(1));
    }

    void everyWriteGivesNewQuestionUuids()
    {
        // One unchanged object is written twice, plain and inside a backup, so a difference in
        // uuids can come only from the writing itself.
        const ServerAnswersRequest request = sampleRequest();
        QStringList first;
        QStringList second;
        const QJsonObject answers = withoutQuestionUuids(replyObject(bodyText(request.toVariantMap())), &first);
        const QJsonObject backup = replyObject(bodyText(ServerBackupsRequest(request).toVariantMap()));
        QCOMPARE(backup.keys(), QStringList{QStringLiteral("data")});
        QCOMPARE(withoutQuestionUuids(backup.value(QStringLiteral("data")).toObject(), &second), answers);
        QCOMPARE(first.size(), 2);
        // Uuids are compared by question position: the first question against itself in the other
        // body, then the second.
        QVERIFY(first.at(0) != second.at(0) && first.at(1) != second.at(1));
    }

    void componentLeavesOutWhatIsNotThere()
    {
        // A default component still writes "answer" as null and its times as 0, but has no
        // "suspect" or "geo_data" key.
        const ServerAnswerComponentData component;
        QCOMPARE(bodyText(component.toVariantMap()),
                 QByteArray(R"({"answer":null,"end_time":0,"id":0,"isValid":false,"required":false,"start_time":0,"uuid":""})"));
    }

    void componentSendsOnlySuspectPhotoChecks()
    {
        ServerAnswerComponentData component;
        // Only the middle entry may pass: the first has 50 against 100, and the last has 150
        // against 100 but 0 as its first argument.
        component.suspect = {PhotoCheckData(1, 1700000000, QStringLiteral("LocationCheck"), 50, 100),
                             PhotoCheckData(2, 1700000001, QStringLiteral("LocationCheck"), 150, 100),
                             PhotoCheckData(0, 1700000002, QStringLiteral("LocationCheck"), 150, 100)};
        QCOMPARE(component.toVariantMap().value(QStringLiteral("suspect")).toList(),
                 QVariantList{component.suspect.at(1).toVariantMap()});

        // With the one qualifying entry gone, the key itself disappears; it is not written as an
        // empty list.
        component.suspect.removeAt(1);
        QVERIFY(!component.toVariantMap().contains(QStringLiteral("suspect")));
    }

    void componentTakesItsItem_data()
    {
        QTest::addColumn<bool>("needsPosition");
        QTest::addColumn<QVector<double>>("coordinates");
        QTest::addColumn<QByteArray>("geoData");

        // Zero is a real coordinate, so the values must not be used to tell whether a position
        // exists.
        QTest::newRow("position at zero") << true << QVector<double>{0.0, 0.0}
                                          << QByteArray(R"({"accuracy":5,"geo_value":[0,0],"speed":1.5,"status":"valid","timeline":1700000000})");
        QTest::newRow("one coordinate") << true << QVector<double>{55.75} << QByteArray(R"({"accuracy":5,"geo_value":[55.75],"speed":1.5,"status":"valid","timeline":1700000000})");
        // An empty geoData means that the "geo_data" key must be missing, not that it holds an
        // empty text.
        QTest::newRow("no coordinates") << true << QVector<double>() << QByteArray();
        QTest::newRow("component needs no position") << false << QVector<double>{55.75, 37.62} << QByteArray();
    }

    void componentTakesItsItem()
    {
        QFETCH(bool, needsPosition);
        QFETCH(QVector<double>, coordinates);
        QFETCH(QByteArray, geoData);

        ComponentItem item;
        // The five numbers all differ, so taking the wrong one for the component's id would show;
        // 31 is the one expected.
        item.key = ComponentIdItem(31, 11, 2, 21, 9);
        item.startTime = 1700000000;
        item.endTime = 1700000100;
        item.isNeedGeo = needsPosition;
        item.geoValue = AnswerGeoData(coordinates, 1700000000, 5, 1.5f, GeoStatus(GeoStatus::Valid));

        const QJsonObject body = replyObject(bodyText(item.serverComponent().toVariantMap()));
        QCOMPARE(body.value(QStringLiteral("id")).toInt(), 31);
        QCOMPARE(body.value(QStringLiteral("start_time")).toDouble(), 1700000000.0);
        QCOMPARE(body.value(QStringLiteral("end_time")).toDouble(), 1700000100.0);
        QVERIFY(body.value(QStringLiteral("answer")).isNull());
        if (geoData.isEmpty())
            QVERIFY(!body.contains(QStringLiteral("geo_data")));
        else
            QCOMPARE(QJsonDocument(body.value(QStringLiteral("geo_data")).toObject()).toJson(QJsonDocument::Compact), geoData);
    }

    void backupKeepsItsOwnCopy()
    {
        ServerAnswersRequest request = sampleRequest();
        const ServerBackupsRequest backup(request);
        // Clearing the original after the wrapper is built shows that the wrapper does not refer
        // back to it: it still has two chains.
        request.questionChains.clear();
        QCOMPARE(backup.answers.questionChains.size(), 2);
    }
};

TELVARION_TEST(AnswersBodyTest)
#include "AnswersBodyTest.moc"
