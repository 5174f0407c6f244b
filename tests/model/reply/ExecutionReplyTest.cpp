/*
 * Reads whole execution replies through ServerReserveData::fromJson and checks the result at three
 * levels: small literals for missing, mistyped and misplaced keys, a realistic fixture member by
 * member, and readers compared against plain key lookups. The fixture tests share m_reply, which
 * initTestCase fills before the first test and which they only read. The comparison tests walk the
 * raw JSON with collectObjects, so each nested object serves as input, and set the result against
 * helpers that look up one key at a time. The last group also follows conditions into the stored
 * rows.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "../../../bench/ExecutionReplyFixture.h"
#include "common/utils/JsonUtils.h"
#include "model/convert/ReserveDataConversion.h"
#include "model/params/ComponentPropertiesData.h"
#include "model/params/ServerValidationData.h"
#include "model/reply/ServerReserveData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// qFatal ends the whole program, not just the running test. An empty object in place of a missing
// file would let comparison loops run over almost nothing. TEST_DATA_DIR has to be a string
// literal, because it is joined with "/" at compile time.
QJsonObject fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Every object of a JSON value, the value itself first.
void collectObjects(const QJsonValue &value, QList<QJsonObject> &objects)
{
    // A parent is appended before its members, and recursion stops at scalars and null, which add
    // nothing. For {"a": [{"b": 1}, 2]} the list gets two objects: the outer one, then {"b": 1}.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        objects.append(object);
        for (const QJsonValue &member : object)
            collectObjects(member, objects);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collectObjects(element, objects);
    }
}

// The text a condition object was always stored as: compact JSON, nothing for an empty object.
QString storedConditionText(const QJsonObject &condition)
{
    // A condition that was sent as something other than an object gets here through toObject() as
    // an empty object, so it also counts as no text.
    return condition.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(condition).toJson(QJsonDocument::Compact));
}

// The replies every reader must read alike: the fixtures, one of ill-typed and missing members, and the
// benchmark's reply with every component kind.
void addReplyRows()
{
    // Two _data slots call this, so a reply added here is tried both by the member lookup test and
    // by the rule and properties test. The single column has to keep the name reply, which their
    // QFETCH asks for.
    QTest::addColumn<QJsonObject>("reply");
    QTest::newRow("execution fixture") << fixture(QStringLiteral("execution_reply.json"));
    QTest::newRow("values of every kind") << fixture(QStringLiteral("condition_values_reply.json"));
    QTest::newRow("vask reply") << fixture(QStringLiteral("vask_reply.json"));
    QTest::newRow("ill-typed and missing members") << fixture(QStringLiteral("ill_typed_reply.json"));
    QTest::newRow("benchmark reply") << parseObject(ExecutionReplyFixture::reply(2, 2, 12));
}

// The rule reader as it was, one search per key: the one-walk reader must give the same record.
ServerValidationData validationBySearches(const QJsonObject &json)
{
    // value() returns an Undefined value for an absent key, and toString() turns that or a wrong
    // type into an empty text, so no branch is needed. The raw members stay QJsonValue, which
    // keeps an absent key distinct from a null one.
    return ServerValidationData(ValidationType::fromJson(json.value(QLatin1String("type"))),
                                json.value(QLatin1String("value")),
                                json.value(QLatin1String("validation_error_text")).toString(),
                                json.value(QLatin1String("component_value")),
                                ValidationType::fromJson(json.value(QLatin1String("value_type"))),
                                json.value(QLatin1String("new_value")),
                                json.value(QLatin1String("new_validation_error_text")).toString());
}

// The properties reader as it was, one search per key.
ComponentPropertiesData propertiesBySearches(const QJsonObject &json)
{
    ComponentPropertiesData properties;
    properties.hintText = json.value(QLatin1String("hint_text")).toString();
    properties.placeholder = json.value(QLatin1String("placeholder")).toString();
    properties.noConfirm = json.value(QLatin1String("no_confirm")).toBool();
    properties.notificationLabels =
        notificationLabelsFromJson(json.value(QLatin1String("send_notification")).toObject());
    properties.forceSend = json.value(QLatin1String("force_send")).toBool();
    // From here on a key is read only if it is there, so that "not sent" stays distinguishable
    // from a fallback. {"autostart": "yes"} sets autostart to false, whereas {} leaves it as
    // constructed. The fast reader has to keep the same difference.
    if (json.contains(QLatin1String("autostart")))
        properties.autostart = json.value(QLatin1String("autostart")).toBool(false);
    if (json.contains(QLatin1String("distance_filter")))
        properties.distanceFilter = json.value(QLatin1String("distance_filter")).toInt(0);
    // This spelling is the key as it is sent inside properties; source_gallery in the parameters
    // around it is a separate key.
    if (json.contains(QLatin1String("sourse_gallery")))
        properties.sourseGallery = json.value(QLatin1String("sourse_gallery")).toBool(false);
    if (json.contains(QLatin1String("color_settings")))
        properties.colorSettings = componentConditionsFromJson(json.value(QLatin1String("color_settings")).toArray());
    return properties;
}

QString compact(const QJsonObject &object)
{
    // Used for failure messages only, so cutting the text at 300 bytes keeps them readable and
    // affects no comparison.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact).left(300));
}

// Comparing id lists checks number, order and dropped components in one step.
QVector<int> componentIds(const ServerQuestionData &question)
{
    QVector<int> ids;
    for (const ServerComponentData &component : question.components)
        ids.append(component.id);
    return ids;
}
} // namespace

// The whole execution content reply read in one pass.
class ExecutionReplyTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name once, before the first test. The fixture tests depend on
    // it and must leave m_reply unchanged, since later tests compare against the same record.
    void initTestCase() { m_reply = ServerReserveData::fromJson(fixture(QStringLiteral("execution_reply.json"))); }

    void emptyReplyGivesEmptyListsAndDefaults()
    {
        const ServerReserveData reply = ServerReserveData::fromJson(QJsonObject());
        QVERIFY(reply.entities.isEmpty());
        QVERIFY(reply.attachments.isEmpty());
        QVERIFY(reply.projectComponentParams.isEmpty());
        QVERIFY(reply.questionChains.isEmpty());
        QVERIFY(reply.stages.isEmpty());
        QVERIFY(reply.answers.isEmpty());
        QVERIFY(reply.readOnlyAnswers.isEmpty());
        QVERIFY(reply.selectedChains.isEmpty());
        QVERIFY(reply.producedChainColorSettings.isEmpty());
        QVERIFY(reply.selectedComponentParams.isEmpty());
        QVERIFY(reply.prefilledComponents.isEmpty());
        QCOMPARE(reply.execution.id, 0);
        QVERIFY(!reply.execution.isStale);
        QCOMPARE(reply.execution, ServerExecutionData());
        QCOMPARE(reply.updatedFields, ServerUpdatedFieldsData());
        // Comparing with a default-constructed record catches a member whose default differs
        // between the constructor and the reader, as long as equality covers it.
        QCOMPARE(reply, ServerReserveData());
    }

    void mistypedKeysGiveEmptyValues()
    {
        // A key with the wrong container type counts as absent: an object where a list belongs
        // gives an empty list, and an array where the header belongs gives a default header, not
        // its first element.
        const ServerReserveData reply = ServerReserveData::fromJson(
            parseObject(R"({"entities": {"id": 1}, "execution": [{"id": 5}], "updated_fields": "x", "answers": 3,)"
                        R"( "question_chains": null})"));
        QCOMPARE(reply, ServerReserveData());
    }

    void everyArrayElementYieldsARecord()
    {
        // A wrongly typed list is empty, but a wrongly typed element inside a proper list still
        // makes a record. So [1, "a", null] gives three default stages, and positions in the list
        // match those in the reply.
        const ServerReserveData reply = ServerReserveData::fromJson(
            parseObject(R"({"stages": [1, "a", null], "entities": [[]], "answers": [5, {}], "prefilled_components": [true]})"));
        QCOMPARE(reply.stages, (QList<ServerStageData>{ServerStageData(), ServerStageData(), ServerStageData()}));
        QCOMPARE(reply.stages.at(0).statistic, ServerStageStatisticData::fromJson(QJsonObject()));
        QCOMPARE(reply.entities, QList<ServerEntityData>{ServerEntityData()});
        QCOMPARE(reply.answers, (QList<ServerAnswersData>{ServerAnswersData(), ServerAnswersData()}));
        QCOMPARE(reply.prefilledComponents, QList<ServerPrefilledComponentData>{ServerPrefilledComponentData()});
    }

    void topLevelAndHeaderListsStayApart()
    {
        // The reply carries lists of the same meaning at two levels, told apart by place and
        // spelling: read_only_answers at the top and readOnlyAnswers inside execution. Neither may
        // fill the other, so each half of the test sends one and checks that the other is empty.
        const ServerReserveData topOnly = ServerReserveData::fromJson(
            parseObject(R"({"read_only_answers": [{"uid": 1}], "selected_chains": [{"id": 2}]})"));
        QCOMPARE(topOnly.readOnlyAnswers.size(), 1);
        QCOMPARE(topOnly.selectedChains.size(), 1);
        QVERIFY(topOnly.execution.readOnlyAnswers.isEmpty());
        QVERIFY(topOnly.execution.selectedChains.isEmpty());

        const ServerReserveData headerOnly = ServerReserveData::fromJson(
            parseObject(R"({"execution": {"readOnlyAnswers": [{"uid": 1}], "selectedChains": [{"id": 2}]}})"));
        QVERIFY(headerOnly.readOnlyAnswers.isEmpty());
        QVERIFY(headerOnly.selectedChains.isEmpty());
        QCOMPARE(headerOnly.execution.readOnlyAnswers.size(), 1);
        QCOMPARE(headerOnly.execution.selectedChains.size(), 1);
    }

    void producedChainColorSettingsAreGathered()
    {
        // Settings come from project_component_params in the order of its entries. Entries 2, 3
        // and 4 and the bare 7 have none and add nothing. Color "f" sits in
        // selected_component_params, which is not a source, so the result is a to e.
        const QJsonObject reply = parseObject(
            R"({"project_component_params": [)"
            R"({"id": 1, "question_component_id": 10, "params": {"produced_chain": {"color_settings": [{"color": "a"}, {"color": "b"}]}}},)"
            R"( {"id": 2, "params": {"produced_chain": {}}}, {"id": 3, "params": {}}, {"id": 4}, 7,)"
            R"( {"id": 5, "question_component_id": 50, "params": {"produced_chain": {"color_settings": [{"color": "c"}, {"color": "d"}, {"color": "e"}]}}}],)"
            R"( "selected_component_params": [{"params": {"produced_chain": {"color_settings": [{"color": "f"}]}}}]})");
        const QList<ServerConditionalSettingData> settings = producedChainColorSettingsFromJson(reply);
        QStringList colors;
        for (const ServerConditionalSettingData &setting : settings)
            colors.append(setting.color);
        QCOMPARE(colors, (QStringList{"a", "b", "c", "d", "e"}));
        QCOMPARE(settings.at(0).id, 1);
        // Each setting takes the component id of its surrounding entry, 10 for the first one and
        // 50 for the last, because the settings themselves do not carry it.
        QCOMPARE(settings.at(0).questionComponentId, 10);
        QCOMPARE(settings.at(4).questionComponentId, 50);
        // Reading the whole reply has to give the same list as calling the gathering function
        // directly, so the two paths cannot drift apart.
        QCOMPARE(ServerReserveData::fromJson(reply).producedChainColorSettings, settings);
        QCOMPARE(ServerReserveData::fromJson(reply).selectedComponentParams.size(), 1);
    }

    // The realistic reply, member by member where it matters.

    void fixtureEntitiesAndAttachments()
    {
        QCOMPARE(m_reply.entities.size(), 2);
        const ServerEntityData &types = m_reply.entities.at(0);
        QCOMPARE(types.id, 8);
        QCOMPARE(types.entityName, QStringLiteral("Типы объектов"));
        QCOMPARE(types.values.size(), 2);
        QCOMPARE(types.values.at(0).id, QVariant(17));
        // The second id was sent as text and stays text, next to a number in the same list; code
        // that compares ids has to allow for both.
        QCOMPARE(types.values.at(1).id, QVariant(QStringLiteral("18")));
        QVERIFY(types.values.at(1).isChecked);
        QCOMPARE(types.values.at(1).code, QStringLiteral("STORE"));

        const ServerEntityValueData &classified = m_reply.entities.at(1).values.at(0);
        // The value was sent as an object, so the text stays empty and complexValue holds the
        // content. QVERIFY leaves the test if it is unset, which makes the dereferences below
        // valid.
        QVERIFY(classified.value.isEmpty());
        QVERIFY(classified.complexValue);
        QCOMPARE(classified.complexValue->guid, QStringLiteral("g-19"));
        QCOMPARE(classified.complexValue->name, QStringLiteral("Объект торговли"));
        QVERIFY(classified.complexValue->xsdData);

        QCOMPARE(m_reply.attachments,
                 (QList<ServerReserveAttachmentData>{{31, QStringLiteral("/files/31/plan.pdf")},
                                                    {32, QStringLiteral("/files/32/photo.jpg")}}));
    }

    void fixtureChainsQuestionsAndLinks()
    {
        QCOMPARE(m_reply.questionChains.size(), 3);
        const ServerChainData &general = m_reply.questionChains.at(0);
        QCOMPARE(general.id, 40);
        QCOMPARE(general.name, QStringLiteral("Общие сведения"));
        QCOMPARE(general.sortType.value(), int(ShuffleType::Default));
        QCOMPARE(general.executionId, 900);
        QVERIFY(general.params.fixSize);
        QCOMPARE(general.conditionalSettings.size(), 1);
        QCOMPARE(general.conditionalSettings.at(0).color, QStringLiteral("#FF0000"));
        QCOMPARE(general.conditionalSettings.at(0).questionComponentId, 100);
        QCOMPARE(m_reply.questionChains.at(1).sortType.value(), int(ShuffleType::RandSort));
        QCOMPARE(m_reply.questionChains.at(2).sortType.value(), int(ShuffleType::ShiftRand));

        QCOMPARE(general.questions.size(), 2);
        QCOMPARE(componentIds(general.questions.at(0)), (QVector<int>{100, 101, 102, 103, 104, 105}));
        QCOMPARE(general.questions.at(0).name, boost::optional<QString>(QStringLiteral("object")));
        // This name is set but empty, which differs from a question without the key.
        QCOMPARE(general.questions.at(1).name, boost::optional<QString>(QString()));
        QCOMPARE(componentIds(m_reply.questionChains.at(2).questions.at(0)), (QVector<int>{140, 142}));
        QCOMPARE(m_reply.questionChains.at(1).questions.at(0).displayTitle(), QStringLiteral("Вопрос без названия"));

        // Links are gathered over all chains in reading order, so the expected list also pins
        // which chain's link comes first.
        QStringList links;
        for (const ServerChainData &chain : m_reply.questionChains) {
            for (const ServerChainToChainData &link : chain.chainToChains)
                links.append(link.toChainToChainData().conditionString);
        }
        // Two of the three links give "{}". A component's condition differs: an empty object there
        // is stored as no text at all.
        QCOMPARE(links, (QStringList{
                            QStringLiteral(R"({"operand":{"question_component_id":100,"type":"answer"},)"
                                           R"("operator":"==","other_operand":{"type":"value","value":[17]}})"),
                            QStringLiteral("{}"), QStringLiteral("{}")}));
    }

    void fixtureHoldsEveryComponentKind()
    {
        // Collects one component of each kind. QMap keeps its keys sorted, so keys() can be
        // compared directly with a list built in ascending order.
        QMap<int, ServerComponentData> byKind;
        for (const ServerChainData &chain : m_reply.questionChains) {
            for (const ServerQuestionData &question : chain.questions) {
                for (const ServerComponentData &component : question.components) {
                    // insert() would replace an earlier entry. The checks below name members of
                    // particular components, so the first of each kind in reading order has to
                    // stay.
                    if (!byKind.contains(component.type.value()))
                        byKind.insert(component.type.value(), component);
                }
            }
        }
        QList<int> expectedKinds;
        // Counting from List to Unknown relies on the enumerators being consecutive; a new kind
        // between them makes the test demand it in the fixture. Guid is left out because such
        // components are dropped when a question is read.
        for (int kind = ServerComponentType::List; kind <= ServerComponentType::Unknown; ++kind) {
            if (kind != ServerComponentType::Guid)
                expectedKinds.append(kind);
        }
        QCOMPARE(byKind.keys(), expectedKinds);

        const ComponentData document = byKind.value(ServerComponentType::Document).toComponentData();
        QCOMPARE(document.componentType.value(), int(ComponentType::Document));
        QCOMPARE(document.permission.value(), int(ComponentPermission::Read));
        QCOMPARE(byKind.value(ServerComponentType::Unknown).toComponentData().componentType.value(),
                 int(ComponentType::Unknown));

        // operator[] would add a default component for a kind that is not there. The comparison of
        // keys above has already shown that these kinds are present.
        const ServerComponentData &list = byKind[ServerComponentType::List];
        QCOMPARE(list.params.list.entityId, 8);
        QCOMPARE(list.visibleCondition.conditionString(),
                 QStringLiteral(R"({"operand":{"question_component_id":102,"type":"answer"},)"
                                R"("operator":"==","other_operand":{"type":"value","value":5}})"));
        QCOMPARE(byKind[ServerComponentType::Int].permission.value(), int(ComponentPermission::ReadOnly));
        // The third entry is an empty text that holds its place in the list, as in the small test
        // for code.
        QCOMPARE(byKind[ServerComponentType::Text].code, (QStringList{"A7", "12", QString()}));
        QVERIFY(!byKind[ServerComponentType::Gallery].params.sourceGallery);
        QCOMPARE(byKind[ServerComponentType::ChainManager].params.producedChain->questionChainId, 42);
        QCOMPARE(byKind[ServerComponentType::Audio].params.validation.value, QJsonValue(QJsonArray{10, 120}));
    }

    void fixtureHeaderWithProgress()
    {
        const ServerExecutionData &header = m_reply.execution;
        QCOMPARE(header.id, 900);
        QCOMPARE(header.issueTaskId, 555);
        QCOMPARE(header.firstChainId, 40);
        QCOMPARE(header.firstAnsweredChainId, 3);
        QVERIFY(!header.isStale);

        QCOMPARE(header.answeredChains.size(), 2);
        const ServerAnsweredChainData &answered = header.answeredChains.at(0);
        QCOMPARE(answered.uid, 3);
        QVERIFY(answered.isChosen);
        QCOMPARE(answered.nextAnsweredChainIds, QVector<int>{4});
        QCOMPARE(answered.questions.size(), 1);
        // Bound by reference into m_reply, which outlives the test.
        const QVector<ServerAnsweredComponentData> &components = answered.questions.at(0).answeredComponents;
        QCOMPARE(components.size(), 2); // the guid is dropped
        QCOMPARE(components.at(0).listAnswer, QVector<int>{17});
        // QCOMPARE wants the same type on both sides, hence the qint64 around the expected
        // difference.
        QCOMPARE(components.at(0).endTime - components.at(0).startTime, qint64(60000));
        QCOMPARE(components.at(1).checkInAnswer, CheckInAnswer(false, 55.7558, 37.6173, 50));

        // The header has one read-only answer of its own, while the top level of the same fixture
        // has two; the counts show that the lists were not merged.
        QCOMPARE(header.readOnlyAnswers.size(), 1);
        QCOMPARE(header.readOnlyAnswers.at(0).value, QJsonValue(QStringLiteral("Иванов И. И.")));
        QCOMPARE(header.selectedChains.size(), 1);
        QVERIFY(header.selectedChains.at(0).isValid());
        QCOMPARE(toExecutionData(header).actorId, 31);
    }

    void fixtureStagesAnswersAndReservation()
    {
        QCOMPARE(m_reply.stages.size(), 2);
        QCOMPARE(m_reply.stages.at(0).statistic.states.size(), 1);
        QCOMPARE(m_reply.stages.at(0).statistic.defaultState.text, QStringLiteral("Норма"));
        // The second stage has to end up with the default statistic and take nothing over from the
        // stage before it.
        QCOMPARE(m_reply.stages.at(1).statistic, ServerStageStatisticData());

        QCOMPARE(m_reply.answers.size(), 1);
        QCOMPARE(m_reply.answers.at(0).questionChains.size(), 1);
        QCOMPARE(m_reply.answers.at(0).questionChains.at(0).questions.at(0).answeredComponents.at(0).stringAnswer,
                 QStringLiteral("Нет вывески"));

        QCOMPARE(m_reply.readOnlyAnswers.size(), 2);
        QCOMPARE(m_reply.readOnlyAnswers.at(1).galleryAnswer, (QList<int>{31, 32}));
        // The execution id of a read-only answer is a text here, whereas the header and the chains
        // hold theirs as a number.
        QCOMPARE(m_reply.readOnlyAnswers.at(1).executionId, QStringLiteral("e-900"));

        QCOMPARE(m_reply.updatedFields, ServerUpdatedFieldsData(31, QStringLiteral("2024-03-01T10:00:00+03:00"),
                                                                QStringLiteral("2024-03-01T12:00:00+03:00")));
    }

    void fixtureSelectionsAndParameters()
    {
        QCOMPARE(m_reply.selectedChains.size(), 1);
        const ServerSelectedChainData &chain = m_reply.selectedChains.at(0);
        QCOMPARE(chain.selectedChainId, 41);
        QCOMPARE(chain.questions.size(), 1);
        QCOMPARE(chain.questions.at(0).components.size(), 1);
        const ServerSelectedComponentData &document = chain.questions.at(0).components.at(0);
        QCOMPARE(document.type.value(), int(ServerComponentType::Document));
        // The answer is kept as the JSON value that was sent, an array with one id, next to the
        // members parsed from the component.
        QCOMPARE(document.rawAnswer, QJsonValue(QJsonArray{31}));
        QCOMPARE(document.geoValue.coordinates, (QList<double>{55.7558, 37.6173}));
        QCOMPARE(document.geoValue.accuracy, 12.5f);
        // This value does not fit into 32 bits, so it must be read as a 64-bit number. It is far
        // below 2^53, so a JSON number held as a double carries it exactly.
        QCOMPARE(document.endTime, qint64(1700000200000));

        QCOMPARE(m_reply.projectComponentParams.size(), 3);
        QCOMPARE(m_reply.projectComponentParams.at(0).attachments,
                 QList<ServerEntityValueAttachmentsData>{ServerEntityValueAttachmentsData(17, {31, 32})});
        QCOMPARE(m_reply.selectedComponentParams.size(), 1);
        QCOMPARE(m_reply.selectedComponentParams.at(0).selectedChainId, 2);

        // The first and the last of the five are checked, which also pins the order in which the
        // settings were gathered.
        QCOMPARE(m_reply.producedChainColorSettings.size(), 5);
        const ServerConditionalSettingData &first = m_reply.producedChainColorSettings.at(0);
        QCOMPARE(first.color, QStringLiteral("red"));
        QCOMPARE(first.image, QStringLiteral("warn.svg"));
        QCOMPARE(first.questionComponentId, 118);
        QCOMPARE(first.type, QStringLiteral("color_settings"));
        QCOMPARE(m_reply.producedChainColorSettings.at(4).color, QStringLiteral("#333333"));

        // Prefilled values are held as text whatever they look like, so "true" and "2.5" are
        // compared as strings.
        QStringList prefilled;
        for (const ServerPrefilledComponentData &value : m_reply.prefilledComponents)
            prefilled.append(value.value);
        QCOMPARE(prefilled, (QStringList{"1234567", "Иванов", "true", "2.5"}));
    }

    void membersReadInOneWalkAreWhatValueFinds()
    {
        // Keys the component and params readers ask for, present in some objects and absent from others.
        static const std::array<QLatin1String, 16> keys{
            QLatin1String("id"), QLatin1String("type"), QLatin1String("header"), QLatin1String("params"),
            QLatin1String("list"), QLatin1String("validation"), QLatin1String("properties"),
            QLatin1String("visible_condition"), QLatin1String("required_condition"), QLatin1String("code"),
            QLatin1String("sign_required"), QLatin1String("document_file"), QLatin1String("audio"),
            QLatin1String("value"), QLatin1String("operator"), QLatin1String("i")};
        QList<QJsonObject> objects;
        // Nested objects are taken from all levels, so most keys below are absent from many of
        // them, and absence is tested as much as presence.
        collectObjects(fixture(QStringLiteral("execution_reply.json")), objects);
        // A name sent twice, a null member and an empty object.
        objects << parseObject(R"({"id": 1, "type": null, "id": 2})") << QJsonObject();
        // Guards against a loop over few or no objects, which would pass without checking
        // anything.
        QVERIFY(objects.size() > 100);
        for (const QJsonObject &object : qAsConst(objects)) {
            // jsonMembers returns the members in the order of keys, so index links a result to its
            // name. The reference is QJsonObject::value, which looks up one key at a time.
            const std::array<QJsonValue, 16> members = jsonMembers(object, keys);
            for (std::size_t index = 0; index < keys.size(); ++index) {
                const QJsonValue expected = object.value(keys[index]);
                // The type is compared too, so that an absent member, which is Undefined, cannot
                // pass for a null one. QFAIL leaves the test at the first difference and names the
                // key and the object.
                if (members[index] != expected || members[index].type() != expected.type())
                    QFAIL(qPrintable(QStringLiteral("%1 of %2").arg(keys[index], QString::fromUtf8(
                        QJsonDocument(object).toJson(QJsonDocument::Compact).left(200)))));
            }
        }
    }

    void membersWithNamesAlikeAreWhatValueFinds_data() { addReplyRows(); }

    void membersWithNamesAlikeAreWhatValueFinds()
    {
        QFETCH(QJsonObject, reply);
        // Names of one length and first letter ("type", "tipe", "text"; "value", "velue", "valid"; "code",
        // "cold"), a one-letter name beside "id", and the empty name.
        static const std::array<QLatin1String, 16> keys{
            QLatin1String("id"), QLatin1String("i"), QLatin1String(""), QLatin1String("type"),
            QLatin1String("tipe"), QLatin1String("text"), QLatin1String("code"), QLatin1String("cold"),
            QLatin1String("value"), QLatin1String("velue"), QLatin1String("valid"), QLatin1String("validation"),
            QLatin1String("params"), QLatin1String("position"), QLatin1String("properties"),
            QLatin1String("placeholder")};
        QList<QJsonObject> objects;
        collectObjects(reply, objects);
        // The first object holds the empty name, a one-letter name and a null. The second holds
        // "copy" and "cost", which are not asked for but share length and first letter with "code"
        // and "cold", so a lookup that compared only those two traits would return the wrong
        // member.
        objects << parseObject(R"({"": 5, "i": 1, "cold": [2], "tipe": null})")
                << parseObject(R"({"code": 1, "copy": 2, "cost": 3, "velue": "v", "value": {}})");
        for (const QJsonObject &object : qAsConst(objects)) {
            const std::array<QJsonValue, 16> members = jsonMembers(object, keys);
            for (std::size_t index = 0; index < keys.size(); ++index) {
                const QJsonValue expected = object.value(keys[index]);
                if (members[index] != expected || members[index].type() != expected.type())
                    QFAIL(qPrintable(QStringLiteral("\"%1\" of %2").arg(keys[index], compact(object))));
            }
        }
    }

    void ruleAndPropertiesReadAsBySearches_data() { addReplyRows(); }

    void ruleAndPropertiesReadAsBySearches()
    {
        QFETCH(QJsonObject, reply);
        // Every object of the reply read as a rule and as properties, whatever it was sent for: the readers
        // never fail, so mistyped and missing members are read too.
        QList<QJsonObject> objects;
        collectObjects(reply, objects);
        // A reply that collapsed to a few objects would make the loop below pass without real
        // work.
        QVERIFY(objects.size() > 5);
        for (const QJsonObject &object : qAsConst(objects)) {
            // Both readers take any object, so each one is read by the current reader and by the
            // helper with separate searches, and the two records have to be equal. For {"type":
            // "x"} this compares the handling of an unknown word.
            if (ServerValidationData::fromJson(object) != validationBySearches(object))
                QFAIL(qPrintable(QStringLiteral("rule of %1").arg(compact(object))));
            if (ComponentPropertiesData::fromJson(object) != propertiesBySearches(object))
                QFAIL(qPrintable(QStringLiteral("properties of %1").arg(compact(object))));
        }
    }

    void conditionsAreStoredInTheirFormerText_data()
    {
        // atLeast is the smallest number of conditions that must be compared in a reply. It
        // differs by row because the fixtures differ in size.
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("atLeast");

        QTest::newRow("execution fixture") << fixture(QStringLiteral("execution_reply.json")) << 20;
        // Texts with escapes and letters beyond ASCII, numbers of every shape, nesting, null and booleans.
        QTest::newRow("values of every kind") << fixture(QStringLiteral("condition_values_reply.json")) << 3;
    }

    void conditionsAreStoredInTheirFormerText()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, atLeast);

        // The raw component objects of the reply, with the text each condition was stored as when it was
        // written straight from the reply.
        QHash<QPair<int, QString>, QString> formerTexts;
        QList<QJsonObject> objects;
        collectObjects(reply, objects);
        for (const QJsonObject &object : qAsConst(objects)) {
            for (const QString &type : {QStringLiteral("visible"), QStringLiteral("required")}) {
                // Gives visible_condition and required_condition, so one loop covers both keys and
                // the bare word can serve as the type in the lookup.
                const QString key = type + QStringLiteral("_condition");
                if (object.contains(key))
                    formerTexts.insert(qMakePair(object.value(QLatin1String("id")).toInt(), type),
                                       storedConditionText(object.value(key).toObject()));
            }
        }

        const ServerReserveData read = ServerReserveData::fromJson(reply);
        int compared = 0;
        for (const ServerChainData &chain : read.questionChains) {
            for (const ServerQuestionData &question : chain.questions) {
                for (const ServerComponentData &component : question.components) {
                    for (const ConditionStringData &condition : {component.visibleCondition, component.requiredCondition}) {
                        // A condition the component lacks was stored as no text.
                        QCOMPARE(condition.conditionString(), formerTexts.value(qMakePair(component.id, condition.type)));
                        ++compared;
                    }
                }
            }
        }
        // Two conditions are counted per component, sent or not. A minimum of 20 therefore asks
        // for at least ten components, and a minimum of 3 for two, so a reader that lost the
        // chains cannot pass.
        QVERIFY(compared >= atLeast);

        // The stored rows carry the same texts (neither reply has a chain setting that rules a component's
        // visibility, so every visible or required row is the component's own condition).
        int stored = 0;
        // The loop binds to a member of the temporary returned by makeReserveData, which keeps the
        // whole temporary alive until the loop ends.
        for (const ComponentConditionData &row : makeReserveData(read).componentConditions) {
            // formerTexts holds only the types visible and required, so rows of this type would
            // find no entry and have to be passed over.
            if (row.type == QLatin1String("color_settings"))
                continue;
            // constFind tells a missing entry from an empty text. A row that corresponds to no
            // condition in the reply has to fail here, whereas value() would let it pass if its
            // text were empty.
            const auto former = formerTexts.constFind(qMakePair(row.questionComponentId, row.type));
            QVERIFY2(former != formerTexts.constEnd(),
                     qPrintable(QStringLiteral("row of %1 %2").arg(row.questionComponentId).arg(row.type)));
            QCOMPARE(row.conditionString, former.value());
            ++stored;
        }
        // Counts only the rows that were compared, so a conversion that produced none, or only
        // color settings, fails.
        QVERIFY(stored >= 2);
    }

    void readingIsRepeatable()
    {
        // Reads the file a second time and compares with the record from initTestCase. Qt Test
        // runs the slots in the order they are declared, so this comes last and would also reveal
        // a test that had changed a compared member of m_reply.
        QCOMPARE(ServerReserveData::fromJson(fixture(QStringLiteral("execution_reply.json"))), m_reply);
    }

private:
    ServerReserveData m_reply;
};

TELVARION_TEST(ExecutionReplyTest)
#include "ExecutionReplyTest.moc"
