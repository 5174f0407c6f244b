/*
 * Tests how the parameters of a component, and the variables that contain them, are read from
 * JSON. Each case parses a small literal and compares the resulting fields, with attention to the
 * difference between a key that is absent, null, mistyped or empty, since these lead to different
 * results from block to block. The validation rule gets the closest look: it can come from its own
 * block or be built from the audio block, and its operands tell undefined from null. Each test
 * stands alone.
 */
#include "TestRegistry.h"

#include "model/params/ServerVariableData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
QJsonObject parse(const QByteArray &text)
{
    // As a broken literal would become an empty object, tests that expect defaults would still
    // pass with one.
    return QJsonDocument::fromJson(text).object();
}
}

class ComponentParamsTest : public QObject
{
    Q_OBJECT

private slots:
    void audioDurationRuleReplacesValidation()
    {
        // With validate_duration on, the rule is built from the audio block: min 10 and max 120
        // become between [10, 120], and the eq 5 rule sent beside it is dropped.
        const ServerComponentParamsData params = ServerComponentParamsData::fromJson(parse(
            R"({"audio":{"validate_duration":true,"min":10,"max":120,"validation_error_text":"Too long"},
                "validation":{"type":"eq","value":5}})"));
        QCOMPARE(params.validation,
                 ServerValidationData(ValidationType(ValidationType::Between), QJsonArray{10, 120},
                                      "Too long", QJsonValue(), ValidationType(), QJsonValue(), ""));
        // The built rule leaves its other operands null, not undefined as they are when a
        // validation block is read without them.
        QVERIFY(params.validation.componentValue.isNull());
    }

    // A missing limit reads as 0, so the rule is still created, with the range [0, 0].
    void audioDurationRuleWithoutLimitsIsZeroToZero()
    {
        const ServerComponentParamsData params =
            ServerComponentParamsData::fromJson(parse(R"({"audio":{"validate_duration":true}})"));
        QCOMPARE(params.validation.type.value(), int(ValidationType::Between));
        QCOMPARE(params.validation.value, QJsonValue(QJsonArray{0, 0}));
    }

    void validationKeepsOperandsRaw()
    {
        // With the flag off, the audio block's min of 1 is ignored and the validation block is
        // used. Its operands stay raw JSON, so an explicit null stays null; the value type \"GT\"
        // gives the default type.
        const ServerComponentParamsData params = ServerComponentParamsData::fromJson(parse(
            R"({"audio":{"validate_duration":false,"min":1},
                "validation":{"type":"between","value":[1,5],"validation_error_text":"Out of range",
                              "component_value":{"question_component_id":7},"value_type":"GT",
                              "new_value":null,"new_validation_error_text":"New"}})"));
        QCOMPARE(params.validation,
                 ServerValidationData(ValidationType(ValidationType::Between), QJsonArray{1, 5},
                                      "Out of range", parse(R"({"question_component_id":7})"),
                                      ValidationType(), QJsonValue(QJsonValue::Null), "New"));
    }

    void emptyObjectGivesDefaults()
    {
        const ServerComponentParamsData params = ServerComponentParamsData::fromJson(QJsonObject());
        // This flag defaults to true, so a missing key must not be read as a plain false.
        QVERIFY(params.sourceGallery);
        QVERIFY(!params.producedChain);
        QVERIFY(!params.collection);
        QVERIFY(!params.signRequired);
        QVERIFY(!params.documentFile);
        QCOMPARE(params.dateFilters, DateFilters());
        QCOMPARE(params.uin, UinParams());
        QCOMPARE(params.validation.type.value(), 0);
        // Operands that were not sent are undefined, unlike the null of a default rule.
        QVERIFY(params.validation.value.isUndefined());
        QVERIFY(params.validation.componentValue.isUndefined());
        QVERIFY(params.validation.newValue.isUndefined());
        // QJsonValue treats null and undefined as unequal, so parsing an empty object does not
        // give quite the same result as default construction.
        QVERIFY(ServerComponentParamsData().validation.value.isNull());

        // Replacing the rule removes that one difference; the comparison then shows that the
        // remaining parameters match the defaults.
        ServerComponentParamsData withDefaultRule = params;
        withDefaultRule.validation = ServerValidationData();
        QCOMPARE(withDefaultRule, ServerComponentParamsData());
    }

    void presenceOfNullAndMistypedKeys()
    {
        const ServerComponentParamsData params = ServerComponentParamsData::fromJson(
            parse(R"({"sign_required":null,"document_file":null,"source_gallery":"yes"})"));
        // For these two keys presence is what counts: null sets the optional to false or to
        // default forms, while an absent key leaves it unset, as the empty object test shows.
        QCOMPARE(params.signRequired, boost::optional<bool>(false));
        QCOMPARE(params.documentFile, boost::optional<PrintFormsParams>(PrintFormsParams()));
        // Text is not a boolean, so the default of true is kept.
        QVERIFY(params.sourceGallery);
    }

    void sourceGalleryIsTheTopLevelFlag_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("expected");
        QTest::newRow("missing") << QByteArray("{}") << true;
        QTest::newRow("null") << QByteArray(R"({"source_gallery":null})") << true;
        QTest::newRow("false") << QByteArray(R"({"source_gallery":false})") << false;
        // The flag is read from the top level alone, so a similar key inside properties has no
        // effect and the result stays true.
        QTest::newRow("misspelt key inside properties")
            << QByteArray(R"({"properties":{"sourse_gallery":false}})") << true;
    }

    void sourceGalleryIsTheTopLevelFlag()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, expected);
        QCOMPARE(ServerComponentParamsData::fromJson(parse(json)).sourceGallery, expected);
    }

    void emptyProducedChainAndCollectionStayUnset()
    {
        // An empty object counts as nothing sent for these two blocks, in contrast to
        // document_file, where even null sets the optional. The number given for the date filters
        // falls back to their defaults.
        const ServerComponentParamsData params = ServerComponentParamsData::fromJson(
            parse(R"({"produced_chain":{},"collection":{},"date_filters":5})"));
        QVERIFY(!params.producedChain);
        QVERIFY(!params.collection);
        QCOMPARE(params.dateFilters, DateFilters());
    }

    void readsEveryBlock()
    {
        // Some values sit deeper in the JSON than in the result: the input dimension comes out of
        // properties and the view type out of dynamic_list. fix_size appears twice with opposite
        // values, so mixing up the chain's own flag and the top-level one would fail.
        const ServerComponentParamsData params = ServerComponentParamsData::fromJson(parse(R"({
            "list":{"entity_id":3,"entity_ids":[1]},
            "list_gallery":{"entity_id":4},
            "input_type":"phone",
            "properties":{"hint_text":"h","has_input_dimension":true,"input_dimension_value":"kg"},
            "produced_chain":{"question_chain_id":12,"fix_size":true},
            "fix_size":false,
            "location_manual_input":true,
            "collection":{"name":"okved"},
            "date_filters":{"from_date":"2024-01-01","to_date":"2024-12-31"},
            "dynamic_list":{"view_type":"grid"},
            "warning":{"type":"distance","value":{"distance_to_execution":300}},
            "confirm":{"type":"sms"},
            "uin":{"kbk":"182"},
            "address":{"enabled_fields":["city"],"search_by_components":true,"fill_type":"auto"},
            "sign_required":true,
            "document_file":{"formats":["pdf","docx"],"print_forms":[{"id":"f1","title":"Act"}],
                             "with_print_form":true}
        })"));
        // The list's ids are compared as floating-point numbers, so the JSON 1 is expected as 1.0.
        QCOMPARE(params.list, ServerListParamsData(3, {1.0}));
        QCOMPARE(params.listGallery.entityId, 4);
        QCOMPARE(params.inputType, QStringLiteral("phone"));
        QCOMPARE(params.properties.hintText, QStringLiteral("h"));
        QVERIFY(params.hasInputDimension);
        QCOMPARE(params.inputDimensionValue, QStringLiteral("kg"));
        QCOMPARE(params.producedChain,
                 boost::optional<ServerProducedChainData>(ServerProducedChainData(12, {}, {}, true)));
        QVERIFY(!params.fixSize);
        QVERIFY(params.locationManualInput);
        QCOMPARE(params.collection->name, QStringLiteral("okved"));
        QCOMPARE(params.dateFilters, DateFilters("2024-01-01", "2024-12-31"));
        QCOMPARE(params.viewType, QStringLiteral("grid"));
        // The distance of 300 is taken from distance_to_execution inside the warning's value
        // object; the texts that were not sent are empty.
        QCOMPARE(params.warning, ComponentWarningData("distance", 300, "", "", ""));
        QCOMPARE(params.confirm, ConfirmParams("sms"));
        // Only the kbk part is sent, so the other one must be unset and not an empty string.
        QCOMPARE(params.uin, UinParams(QStringLiteral("182"), boost::none));
        QCOMPARE(params.address, AddressParams({"city"}, true, "auto"));
        QCOMPARE(params.signRequired, boost::optional<bool>(true));
        // Arrays are stored as compact JSON text, without spaces, so the expected strings must
        // match character for character.
        QCOMPARE(params.documentFile,
                 boost::optional<PrintFormsParams>(PrintFormsParams(
                     R"(["pdf","docx"])", R"([{"id":"f1","title":"Act"}])", true)));
    }

    void printFormsStoreTheirValuesAsText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("formats");
        QTest::addColumn<bool>("withPrintForm");

        // Numbers need their full digits: Qt's default six-digit formatting of a double would turn
        // 1234567 into 1.23457e+06.
        QTest::newRow("array of a big number") << QByteArray(R"({"formats":[1234567]})")
                                               << "[1234567]" << false;
        QTest::newRow("big number written exactly") << QByteArray(R"({"formats":1234567})")
                                                     << "1234567" << false;
        // The shortest exact form is expected, 0.1 and not 0.10000000000000001.
        QTest::newRow("fraction") << QByteArray(R"({"formats":0.1})") << "0.1" << false;
        // A plain string is stored without JSON quotes, while other kinds of value are stored as
        // their JSON text.
        QTest::newRow("plain text") << QByteArray(R"({"formats":"pdf"})") << "pdf" << false;
        QTest::newRow("boolean") << QByteArray(R"({"formats":true})") << "true" << false;
        QTest::newRow("null") << QByteArray(R"({"formats":null})") << "" << false;
        QTest::newRow("absent") << QByteArray("{}") << "" << false;
        // The text \"true\" is not a boolean, so the flag stays false.
        QTest::newRow("flag as text") << QByteArray(R"({"with_print_form":"true"})") << "" << false;
        QTest::newRow("flag") << QByteArray(R"({"with_print_form":true})") << "" << true;
    }

    void printFormsStoreTheirValuesAsText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, formats);
        QFETCH(bool, withPrintForm);

        const PrintFormsParams params = PrintFormsParams::fromJson(parse(json));
        // QString compares null and empty strings as equal, so the null and absent rows do not
        // tell these two apart.
        QCOMPARE(params.formats, formats);
        // No row sends print forms, so filling in the formats must leave this field empty.
        QCOMPARE(params.printForms, QString());
        QCOMPARE(params.withPrintForm, withPrintForm);
    }

    void variableReadsItsParameters()
    {
        const ServerVariableData variable = ServerVariableData::fromJson(
            parse(R"({"name":"amount","type":"int","params":{"input_type":"number"}})"));
        QCOMPARE(variable.name, QStringLiteral("amount"));
        QCOMPARE(variable.type, QStringLiteral("int"));
        QCOMPARE(variable.params.inputType, QStringLiteral("number"));

        // Parameters that are not an object are read as an empty one. The expected value is parsed
        // rather than default-constructed because parsing leaves the validation operands
        // undefined, and a default rule with null operands would not compare equal.
        QCOMPARE(ServerVariableData::fromJson(parse(R"({"name":"x","params":7})")).params,
                 ServerComponentParamsData::fromJson(QJsonObject()));
    }
};

TELVARION_TEST(ComponentParamsTest)
#include "ComponentParamsTest.moc"
