/*
 * Checks the reading, and where available the writing and row conversion, of the small parameter
 * blocks, comparing whole objects through their equality operators. The blocks treat bad input
 * alike in one respect: a value of the wrong type gives a default instead of an error. They differ
 * in what they write when empty, and in whether a missing key can be told from an unusable one.
 * The slots are independent and need no set-up.
 */
#include "TestRegistry.h"

#include "model/params/blocks/AddressParams.h"
#include "model/params/blocks/ComponentWarningData.h"
#include "model/params/blocks/ConditionStringData.h"
#include "model/params/blocks/ConfirmParams.h"
#include "model/params/blocks/DateFilters.h"
#include "model/params/ServerListParamsData.h"
#include "model/params/ServerProducedChainData.h"
#include "model/params/ServerStateData.h"
#include "model/params/blocks/UinParams.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
}

/** The small blocks of a component's parameters and of a stage's statistic. */
class ParamsBlocksTest : public QObject
{
    Q_OBJECT

private slots:
    void warningRoundTripsItsFiveKeys()
    {
        // The distance sits one level down in value.distance_to_execution. The empty warning_fail
        // is included because writing must keep it; dropping empty texts would break the
        // comparison with the original object.
        const QJsonObject json = parse(
            R"({"type":"distance","value":{"distance_to_execution":500},
                "warning_dialog":"Far away","warning_fail":"","warning_ok":"OK"})");
        const ComponentWarningData warning = ComponentWarningData::fromJson(json);
        QCOMPARE(warning, ComponentWarningData("distance", 500, "Far away", "", "OK"));
        QCOMPARE(warning.toJson(), json);
        QCOMPARE(warning.toJsonValue(), QJsonValue(json));
    }

    // The type acts as a switch for writing: without it the distance 500 and the three texts are
    // not written either.
    void warningWithoutTypeWritesEmptyObject()
    {
        const ComponentWarningData warning(QString(), 500, "a", "b", "c");
        QCOMPARE(QJsonDocument(warning.toJson()).toJson(QJsonDocument::Compact), QByteArray("{}"));
    }

    // A bare 500 under value is not taken as the distance; it has to be inside an object.
    void warningDistanceOnlyFromAnObject()
    {
        QCOMPARE(ComponentWarningData::fromJson(parse(R"({"type":"d","value":500})")).distanceToExecution,
                 0);
    }

    // An empty or missing condition becomes an empty text, not "{}". Other conditions are stored
    // as compact text with sorted keys, so "comparisons" comes before "operator" whatever the
    // input order.
    void conditionsAreCompactTextOrEmpty()
    {
        QCOMPARE(visibleConditionFromJson(QJsonObject()), ConditionStringData("visible", ""));
        QCOMPARE(requiredConditionFromJson(parse(R"({ "operator" : "&",
                                                      "comparisons" : [] })")),
                 ConditionStringData("required", R"({"comparisons":[],"operator":"&"})"));
    }

    void confirmAndAddressRoundTrip()
    {
        QCOMPARE(ConfirmParams::fromJson(parse(R"({"type":"sms"})")).toJson(), parse(R"({"type":"sms"})"));
        // Unlike a warning without a type, default confirm parameters still write their type key,
        // with an empty text.
        QCOMPARE(ConfirmParams().toJsonValue(), QJsonValue(parse(R"({"type":""})")));

        // The field 5 is not text and becomes an empty string that keeps its place. It is then
        // written back as "", so the output differs from the input there.
        const AddressParams address = AddressParams::fromJson(
            parse(R"({"enabled_fields":["city",5],"search_by_components":true,"fill_type":"auto"})"));
        QCOMPARE(address, AddressParams({"city", ""}, true, "auto"));
        QCOMPARE(address.toJson(),
                 parse(R"({"enabled_fields":["city",""],"search_by_components":true,"fill_type":"auto"})"));
        QCOMPARE(AddressParams().toJson(),
                 parse(R"({"enabled_fields":[],"search_by_components":false,"fill_type":""})"));
    }

    // Presence and value are separate here: a null or numeric code gives a set but empty text,
    // while an absent key gives boost::none.
    void uinCodesSetWheneverTheirKeyIsPresent()
    {
        QCOMPARE(UinParams::fromJson(parse(R"({"kbk":null})")),
                 UinParams(QString(), boost::none));
        QCOMPARE(UinParams::fromJson(parse(R"({"kbk":"182","urn":7})")),
                 UinParams(QStringLiteral("182"), QString()));
        QCOMPARE(UinParams::fromJson(QJsonObject()), UinParams());
    }

    void listParamsKeepJsonTypesOfIds()
    {
        const ServerListParamsData list =
            ServerListParamsData::fromJson(parse(R"({"entity_id":4,"entity_ids":[3,"a7"]})"));
        QCOMPARE(list.entityId, 4);
        QCOMPARE(list.entityIds.size(), 2);
        // QVariant equality can convert between types, so the comparison with 3.0 alone might
        // accept the text "3". Checking the type first rules that out.
        QVERIFY(list.entityIds.at(0).type() != QVariant::String);
        QCOMPARE(list.entityIds.at(0), QVariant(3.0));
        QCOMPARE(list.entityIds.at(1), QVariant(QStringLiteral("a7")));
        QCOMPARE(ServerListParamsData::fromJson(QJsonObject()), ServerListParamsData());
    }

    void dateFiltersKeepTexts()
    {
        // The texts are not validated as dates: "bad date" passes through unchanged, so users of
        // the filters must parse and check them.
        QCOMPARE(DateFilters::fromJson(parse(R"({"from_date":"01.02.2024","to_date":"bad date"})")),
                 DateFilters("01.02.2024", "bad date"));
        QCOMPARE(DateFilters::fromJson(QJsonObject()), DateFilters());
    }

    void producedChainReadsListsWithoutSkipping()
    {
        // Both lists contain elements that are not objects: a number, a text and a null. They turn
        // into default entries, giving three labels and two groups.
        const ServerProducedChainData chain = ServerProducedChainData::fromJson(parse(
            R"({"question_chain_id":12,"fix_size":true,
                "labels":[5,"x",{"type":"answer","prefix":"A","postfix":"B","question_component_id":3}],
                "group_by":[{"prefix":"p","postfix":"q","question_component_id":4},null]})"));
        QCOMPARE(chain.questionChainId, 12);
        QVERIFY(chain.fixSize);
        // The outer parentheses are needed because QCOMPARE is a macro, and the commas inside the
        // braces would otherwise split the list into several arguments.
        QCOMPARE(chain.labels, (QList<ServerLabelData>{ServerLabelData(), ServerLabelData(),
                                                        ServerLabelData("answer", "A", "B", 3)}));
        QCOMPARE(chain.groupBy,
                 (QList<ServerGroupByData>{ServerGroupByData("p", "q", 4), ServerGroupByData()}));
    }

    void producedChainPartsConvertToRowsWithoutOwners()
    {
        // Ids of owning rows are unknown at this point and stay 0. Only the question component id
        // is carried over: 3 as the fourth id of a label, 4 as the third id of a group.
        QCOMPARE(toLabelData(ServerLabelData("answer", "A", "B", 3)),
                 LabelData(0, 0, 0, 3, "answer", "A", "B", ""));
        QCOMPARE(ServerGroupByData("p", "q", 4).toGroupByData(), GroupByData(0, 0, 4, "p", "q", ""));
    }

    // The ids are read from questionId and stageId. The last read shows the limits: question_id is
    // ignored and the text "3" is no value, so the result equals a default state.
    void stateReadsCamelCaseKeys()
    {
        QCOMPARE(ServerStateData::fromJson(QJsonObject{{"text", "Done"}, {"color", "#00FF00"},
                                                       {"value", 2}, {"questionId", 7},
                                                       {"stageId", 3}}),
                 ServerStateData("Done", "#00FF00", 2, 7, 3));
        // The row takes the three numbers before the two texts, the reverse of the state's own
        // constructor.
        QCOMPARE(ServerStateData("Done", "#00FF00", 2, 7, 3).toStateData(),
                 StateData(2, 7, 3, "Done", "#00FF00"));
        QCOMPARE(ServerStateData::fromJson(parse(R"({"value":"3","question_id":7})")),
                 ServerStateData());
    }
};

TELVARION_TEST(ParamsBlocksTest)
#include "ParamsBlocksTest.moc"
