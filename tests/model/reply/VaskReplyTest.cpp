/*
 * Checks the reading of a ServerVaskReserveData reply and the conversion of its parts into stored
 * data. Small inline objects fix the rules for single keys: which ones leave an optional empty,
 * which fall back to a default, and which numbers may arrive as text. A fixture file then
 * exercises a complete reply. The remaining slots cover colour settings, component entries,
 * warnings and the ordinary reservation fields, whose conversion follows other rules.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "model/reply/ServerReserveData.h"
#include "model/reply/vask/ServerVaskReserveData.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

// Lets the expected document id, including its absent state, be stored in a test data column.
Q_DECLARE_METATYPE(boost::optional<QString>)

namespace {

// Stops the run on a bad literal, because an empty object would pass for a reply with its keys
// missing.
QJsonObject parseObject(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        qFatal("Broken inline reply: %s", text.constData());
    return document.object();
}

// TEST_DATA_DIR is a string literal joined with the slash at compile time. A file that cannot be
// opened ends the run; one that does not parse yields an empty object, which the size checks of
// its user then reject.
QJsonObject fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// The content reply of a notice submission or an activity event step, with its own header and entries.
class VaskReplyTest : public QObject
{
    Q_OBJECT

private slots:
    // The default for the standard entity id is -1 because 0 is a value the server can send. The
    // optionals start absent, which is different from present and empty.
    void emptyObjectGivesDefaults()
    {
        const ServerVaskReserveData reply = ServerVaskReserveData::fromJson(QJsonObject());
        QCOMPARE(reply.standardEntityId, -1);
        QVERIFY(!reply.processVariables);
        QVERIFY(!reply.transferVariables);
        QVERIFY(!reply.docId);
        QCOMPARE(reply, ServerVaskReserveData());
    }

    // Text, fractions and null count as no id at all: "15" and 1.5 both give -1, while 0 and 15
    // are taken as sent.
    void standardEntityIdIsAWholeNumber_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("expected");

        QTest::newRow("missing") << QByteArray("{}") << -1;
        QTest::newRow("text") << QByteArray(R"({"standard_entity_id": "15"})") << -1;
        QTest::newRow("fraction") << QByteArray(R"({"standard_entity_id": 1.5})") << -1;
        QTest::newRow("null") << QByteArray(R"({"standard_entity_id": null})") << -1;
        QTest::newRow("zero") << QByteArray(R"({"standard_entity_id": 0})") << 0;
        QTest::newRow("number") << QByteArray(R"({"standard_entity_id": 15})") << 15;
    }

    void standardEntityIdIsAWholeNumber()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, expected);
        QCOMPARE(ServerVaskReserveData::fromJson(parseObject(json)).standardEntityId, expected);
    }

    // A key that is present yields a list even if its value is null or an object, in which case
    // the list is empty. Array elements that are not objects still count, so the last row expects
    // two. The empty value in the first row stands for leaving the key out.
    void variablesAreAbsentOnlyWithoutTheirKey_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("count");

        QTest::newRow("missing") << QByteArray() << false << 0;
        QTest::newRow("null") << QByteArray("null") << true << 0;
        QTest::newRow("empty array") << QByteArray("[]") << true << 0;
        QTest::newRow("an object") << QByteArray(R"({"name": "x"})") << true << 0;
        QTest::newRow("two, one not an object") << QByteArray(R"([{"name": "x"}, 5])") << true << 2;
    }

    void variablesAreAbsentOnlyWithoutTheirKey()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, present);
        QFETCH(int, count);

        // The same rows run against both keys, and the other list must stay absent, which would
        // expose a mix-up of the two.
        for (const QByteArray &key : {QByteArray("process_variables"), QByteArray("transfer_variables")}) {
            // For the value null and the first key this builds {"process_variables": null}.
            const QByteArray json = value.isEmpty() ? QByteArray("{}") : "{\"" + key + "\": " + value + "}";
            const ServerVaskReserveData reply = ServerVaskReserveData::fromJson(parseObject(json));
            // Both branches name members of the same type in reply, so these are references into
            // it, not copies.
            const auto &variables = key == "process_variables" ? reply.processVariables : reply.transferVariables;
            const auto &other = key == "process_variables" ? reply.transferVariables : reply.processVariables;
            QCOMPARE(bool(variables), present);
            QVERIFY(!other);
            // An absent optional must not be dereferenced, so the size is compared only for rows
            // that expect a list.
            if (present)
                QCOMPARE(variables->size(), count);
        }
    }

    // Missing params are not skipped: they go through the same reader with an empty object, so
    // they hold whatever that reader sets for missing keys.
    void variableWithoutParamsReadsThemFromAnEmptyObject()
    {
        const ServerVaskReserveData reply =
            ServerVaskReserveData::fromJson(parseObject(R"({"process_variables": [{"name": "a", "type": "b"}]})"));
        QCOMPARE(reply.processVariables->at(0),
                 ServerVariableData("a", "b", ServerComponentParamsData::fromJson(QJsonObject())));
        // One such value is sourceGallery, which is true when its key is missing.
        QVERIFY(reply.processVariables->at(0).params.sourceGallery);
    }

    // Null and the number 5 give a present but null text, so testing the optional tells only that
    // the key was sent, not that there is a usable id.
    void documentIdIsAbsentOnlyWithoutItsKey_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<boost::optional<QString>>("expected");

        QTest::newRow("missing") << QByteArray("{}") << boost::optional<QString>();
        QTest::newRow("null") << QByteArray(R"({"doc_id": null})") << boost::optional<QString>(QString());
        QTest::newRow("number") << QByteArray(R"({"doc_id": 5})") << boost::optional<QString>(QString());
        QTest::newRow("text") << QByteArray(R"({"doc_id": "doc-1"})") << boost::optional<QString>(QStringLiteral("doc-1"));
    }

    void documentIdIsAbsentOnlyWithoutItsKey()
    {
        QFETCH(QByteArray, json);
        QFETCH(boost::optional<QString>, expected);
        QCOMPARE(ServerVaskReserveData::fromJson(parseObject(json)).docId, expected);
    }

    // 5000000000 does not fit in 32 bits; passing through a 32-bit integer would leave 705032704.
    // Digits are accepted as text or as a number, but a date is not parsed and gives 0. The actor
    // must be text, so 12 gives an empty one.
    void reservationTimesKeepSixtyFourBits_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("actorId");
        QTest::addColumn<qint64>("startTime");

        QTest::newRow("text beyond 32 bits") << QByteArray(R"({"actor_id": "a-1", "start_time": "5000000000"})")
                                             << "a-1" << Q_INT64_C(5000000000);
        QTest::newRow("number beyond 32 bits") << QByteArray(R"({"start_time": 5000000000})") << QString()
                                               << Q_INT64_C(5000000000);
        QTest::newRow("date text") << QByteArray(R"({"start_time": "2024-04-01T09:00:00Z"})") << QString()
                                   << Q_INT64_C(0);
        QTest::newRow("numeric actor") << QByteArray(R"({"actor_id": 12, "start_time": null})") << QString()
                                       << Q_INT64_C(0);
    }

    void reservationTimesKeepSixtyFourBits()
    {
        QFETCH(QByteArray, fields);
        QFETCH(QString, actorId);
        QFETCH(qint64, startTime);

        QJsonObject json;
        // The rows hold just the inner object; it is wrapped here so that the read goes through
        // the whole reply.
        json.insert(QStringLiteral("updated_fields"), parseObject(fields));
        // Kept by value because the reply it is taken from is a temporary that ends with this
        // statement.
        const ServerVaskUpdatedFieldsData read = ServerVaskReserveData::fromJson(json).updatedFields;
        QCOMPARE(read.actorId, actorId);
        QCOMPARE(read.startTime, startTime);
        QCOMPARE(read.reserveTime, Q_INT64_C(0));
        // Not yet stamped: the conversion of the whole reply does that.
        QCOMPARE(makeUpdatedFieldsData(read), UpdatedFieldsData(actorId, startTime, 0, QString(), 0));
    }

    // Stages follow the same rule as the document id: a null deadline is present but holds a null
    // text.
    void stageDeadlineIsAbsentOnlyWithoutItsKey()
    {
        const ServerVaskStageData without = ServerVaskStageData::fromJson(parseObject(R"({"id": 2, "kind": "k"})"));
        QVERIFY(!without.deadline);
        QCOMPARE(without.id, 2);
        QCOMPARE(without.kind, QStringLiteral("k"));
        const ServerVaskStageData withNull = ServerVaskStageData::fromJson(parseObject(R"({"deadline": null})"));
        QCOMPARE(withNull.deadline, boost::optional<QString>(QString()));
    }

    // Mostly compares list sizes and a few chosen members, since the rules for single values have
    // their own slots above.
    void wholeReplyReadsEveryKeyButTheAnswers()
    {
        const QJsonObject json = fixture(QStringLiteral("vask_reply.json"));
        const ServerVaskReserveData reply = ServerVaskReserveData::fromJson(json);

        QCOMPARE(reply.stages.size(), 2);
        QCOMPARE(reply.stages.at(0).statistic.states.size(), 2);
        QCOMPARE(reply.stages.at(0).platform, QStringLiteral("vask"));
        QCOMPARE(reply.execution.sId, QStringLiteral("exec-7f3a"));
        QCOMPARE(reply.entities.size(), 2);
        QVERIFY(reply.entities.at(1).values.at(0).complexValue);
        QCOMPARE(reply.attachments.size(), 2);
        // The start time lies beyond 32 bits, so the fixture also checks the wide number on its
        // way through a complete reply.
        QCOMPARE(reply.updatedFields, ServerVaskUpdatedFieldsData("actor-12", 5000000000, 1711962000));
        QCOMPARE(reply.questionChains.size(), 2);
        QCOMPARE(reply.selectedChains.size(), 1);
        QCOMPARE(reply.readOnlyAnswers.size(), 1);
        QCOMPARE(reply.processVariables->size(), 1);
        QCOMPARE(reply.processVariables->at(0).params.inputType, QStringLiteral("text"));
        // The list is present and empty, which must not be confused with an absent one.
        QCOMPARE(reply.transferVariables, boost::optional<QList<ServerVariableData>>(QList<ServerVariableData>()));
        QCOMPARE(reply.prefilledComponents.size(), 1);
        QCOMPARE(reply.projectComponentParams.size(), 4);
        QCOMPARE(reply.selectedComponentParams.size(), 1);
        QCOMPARE(reply.standardEntityId, 15);
        QCOMPARE(reply.docId, boost::optional<QString>(QStringLiteral("doc-1")));
        QVERIFY(reply.required);
        QCOMPARE(reply.guid, QStringLiteral("guid-42"));
        QVERIFY(reply.canPerform);
        QCOMPARE(reply.name, QStringLiteral("Уведомление о начале деятельности"));
        QCOMPARE(reply.type, QStringLiteral("notice"));

        // The colour settings of the produced chains, gathered as for an ordinary execution reply.
        QCOMPARE(reply.producedChainColorSettings, producedChainColorSettingsFromJson(json));
        // Four component entries yield two colour settings, so the number of settings does not
        // follow the number of entries.
        QCOMPARE(reply.producedChainColorSettings.size(), 2);
        QCOMPARE(reply.producedChainColorSettings.at(1).image, QStringLiteral("i.svg"));

        // Removing the answers must not change the result. This shows that the reader ignores
        // them, and it would fail if they were ever stored in the struct.
        QJsonObject withoutAnswers = json;
        withoutAnswers.remove(QStringLiteral("answers"));
        QCOMPARE(ServerVaskReserveData::fromJson(withoutAnswers), reply);
    }

    // The settings of the entries are joined into one flat list: two from the first and three from
    // the last make five. The number 5 and the entry with empty params add nothing and do not stop
    // the reading.
    void colourSettingsOfEveryEntryInOrder()
    {
        const QList<ServerConditionalSettingData> settings = projectComponentConditionsFromJson(parseObject(
            R"({"project_component_params": [)"
            R"({"id": 1, "question_component_id": 11, "execution_id": 7, "params": {"produced_chain": {"color_settings": [)"
            R"({"color": "c1"}, {"color": "c2"}]}}},)"
            R"(5, {"params": {}},)"
            R"({"id": 2, "question_component_id": 12, "params": {"produced_chain": {"color_settings": [)"
            R"({"color": "c3"}, {"color": "c4"}, {"color": "c5"}]}}}]})"));
        QCOMPARE(settings.size(), 5);
        QStringList colours;
        for (const ServerConditionalSettingData &setting : settings)
            colours.append(setting.color);
        QCOMPARE(colours, (QStringList{"c1", "c2", "c3", "c4", "c5"}));
        // Each setting carries the ids of the entry it came from, as the flat list would otherwise
        // lose that link.
        QCOMPARE(settings.at(0).questionComponentId, 11);
        QCOMPARE(settings.at(0).executionId, 7);
        QCOMPARE(settings.at(4).questionComponentId, 12);
        // The JSON gives the settings no type; the reader fills in the name of the list they were
        // found in.
        QCOMPARE(settings.at(4).type, QStringLiteral("color_settings"));
    }

    // The project is kept only if it is sent as text. The number 3 gives an empty text and is not
    // copied into the numeric projectId either, which stays 0.
    void entryKeepsTheProjectAsText_data()
    {
        QTest::addColumn<QByteArray>("projectId");
        QTest::addColumn<QString>("expected");

        QTest::newRow("text") << QByteArray(R"("proj-3")") << "proj-3";
        QTest::newRow("number") << QByteArray("3") << QString();
        QTest::newRow("missing") << QByteArray() << QString();
    }

    void entryKeepsTheProjectAsText()
    {
        QFETCH(QByteArray, projectId);
        QFETCH(QString, expected);

        // The outer brace is left open here so that the project can be appended, and it is closed
        // once that is done.
        QByteArray json = R"({"id": 4, "question_component_id": 12, "execution_id": 900, "question_id": 3,)"
                          R"( "selected_chain_id": 2, "attachments": [{"entity_value_id": 1, "attachment_ids": [5]}],)"
                          R"( "params": {"produced_chain": {"question_chain_id": 12, "fix_size": true}})";
        if (!projectId.isEmpty())
            json += R"(, "project_id": )" + projectId;
        json += "}";
        const ServerVaskProjectComponentParams entry = ServerVaskProjectComponentParams::fromJson(parseObject(json));
        QCOMPARE(entry.projectIdText, expected);
        QCOMPARE(entry.projectId, 0);
        QCOMPARE(entry.id, 4);
        QCOMPARE(entry.questionId, 3);
        QCOMPARE(entry.selectedChainId, 2);
        QCOMPARE(entry.attachments.size(), 1);

        // The caller stamps the execution; the rest is the common entry's conversion.
        const VaskComponentParamsData stored = makeComponentParamsData(entry);
        // The entry was sent with execution 900, but the conversion leaves 0 for the caller to
        // fill in.
        QCOMPARE(stored.executionId, 0);
        QCOMPARE(stored.projectId, 0);
        // The component id comes from question_component_id, not from the entry's own id, which is
        // 4.
        QCOMPARE(stored.componentId, 12);
        QCOMPARE(stored.producedChainId, boost::optional<int>(12));
        QVERIFY(stored.fixedSize);
        QCOMPARE(stored.sProjectId, expected);
        QVERIFY(stored.sExecutionId.isEmpty());
        QVERIFY(stored.sActorId.isEmpty());
        // Copies just the common base part of the entry. Its execution id is cleared because the
        // stored data has 0 there, and the two could not be equal otherwise.
        ServerProjectComponentParamsData common = entry;
        common.executionId = 0;
        // The cast limits the comparison to the base members; the text ids added by the derived
        // type were checked above.
        QCOMPARE(static_cast<const ComponentParamsData &>(stored), common.toComponentParamsData());
    }

    // A warning needs its type to be stored at all: the dialog and the distance sent here are both
    // discarded without it.
    void warningWithoutTypeIsStoredAsAnEmptyObject()
    {
        const VaskComponentParamsData stored = makeComponentParamsData(ServerVaskProjectComponentParams::fromJson(
            parseObject(R"({"params": {"warning": {"warning_dialog": "D", "value": {"distance_to_execution": 5}}}})")));
        QCOMPARE(stored.warning, QJsonObject());
    }

    // Unlike the vask fields, which become 64-bit numbers, these times pass through as the texts
    // they were, with no parsing.
    void ordinaryReservationValuesStayTexts()
    {
        const ServerUpdatedFieldsData fields(31, QStringLiteral("5000000000"), QStringLiteral("2024"));
        QCOMPARE(toUpdatedFieldsData(fields), ApiTaskUpdateFieldsData(31, "5000000000", "2024"));
    }
};

TELVARION_TEST(VaskReplyTest)
#include "VaskReplyTest.moc"
