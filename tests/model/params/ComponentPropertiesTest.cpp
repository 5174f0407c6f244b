/*
 * Runs JSON literals through ComponentPropertiesData::fromJson and
 * ServerNotificationLabelData::fromJson and compares the results with expected values. The slots
 * ending in _data fill tables, and QTest runs the slot of the same name once per row. Two rules
 * recur: an optional is set as soon as its key is present, even with an unusable value, and a list
 * entry of the wrong type becomes a default entry instead of vanishing. Label conversion to stored
 * rows is checked last but one, without JSON. The slots share no state, so their order does not
 * matter.
 */
#include "TestRegistry.h"

#include "model/params/ComponentPropertiesData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// QTest::addColumn and QFETCH carry values through QVariant, so these optional types must be known
// to the meta-type system before the label table uses them. The macro has to stand at global
// scope, which is why it precedes the unnamed namespace.
Q_DECLARE_METATYPE(boost::optional<QString>)
Q_DECLARE_METATYPE(boost::optional<int>)

namespace {
// Text that fails to parse, or whose root is not an object, yields an empty object and no error. A
// typo in a test literal therefore shows up as default values, not as a parse failure.
QJsonObject parse(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}
}

// Q_OBJECT inside a .cpp file needs the matching .moc include at the bottom. Without it the slots
// have no meta-object code and the test does not link.
class ComponentPropertiesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTextsAndFlags()
    {
        // source_gallery is given as false on purpose of the last check: negating a
        // boost::optional asks whether it is empty, so an optional holding false would still fail
        // there.
        const ComponentPropertiesData properties = ComponentPropertiesData::fromJson(parse(
            R"({"hint_text":"h","placeholder":"p","no_confirm":true,"force_send":true,
                "source_gallery":false})"));
        QCOMPARE(properties.hintText, QStringLiteral("h"));
        QCOMPARE(properties.placeholder, QStringLiteral("p"));
        QVERIFY(properties.noConfirm);
        QVERIFY(properties.forceSend);
        // Only the misspelt key counts inside the properties.
        QVERIFY(!properties.sourseGallery);
    }

    void optionalsAbsentWithoutTheirKeys()
    {
        QCOMPARE(ComponentPropertiesData::fromJson(QJsonObject()), ComponentPropertiesData());
    }

    // The expected columns hold plain values, not optionals, because every row contains the four
    // keys and so expects the four optionals to be set.
    void optionalsPresentWheneverTheKeyIs_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("autostart");
        QTest::addColumn<int>("distanceFilter");
        QTest::addColumn<bool>("sourseGallery");
        QTest::addColumn<int>("colorSettingCount");

        // A null counts as a present key: the optionals hold false, 0, false and an empty list
        // instead of staying unset.
        QTest::newRow("nulls") << QByteArray(
            R"({"autostart":null,"distance_filter":null,"sourse_gallery":null,"color_settings":null})")
                               << false << 0 << false << 0;
        // No conversion between JSON types takes place: the text "500" gives 0, not 500, and the
        // number 1 does not count as true.
        QTest::newRow("wrong types") << QByteArray(
            R"({"autostart":"yes","distance_filter":"500","sourse_gallery":1,"color_settings":"x"})")
                                     << false << 0 << false << 0;
        // The count is 2 although "bad" is no colour, since a rejected colour empties that field
        // and leaves the entry in the list.
        QTest::newRow("values") << QByteArray(
            R"({"autostart":true,"distance_filter":500,"sourse_gallery":true,)"
            R"("color_settings":[{"color":"red"},{"color":"bad"}]})")
                                << true << 500 << true << 2;
    }

    void optionalsPresentWheneverTheKeyIs()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, autostart);
        QFETCH(int, distanceFilter);
        QFETCH(bool, sourseGallery);
        QFETCH(int, colorSettingCount);

        const ComponentPropertiesData properties = ComponentPropertiesData::fromJson(parse(json));
        // Wrapping the expected value in an optional checks presence and value together: an unset
        // optional differs from one that holds false or 0.
        QCOMPARE(properties.autostart, boost::optional<bool>(autostart));
        QCOMPARE(properties.distanceFilter, boost::optional<int>(distanceFilter));
        QCOMPARE(properties.sourseGallery, boost::optional<bool>(sourseGallery));
        // QVERIFY leaves the slot on failure, so the next line dereferences the optional only when
        // it is set.
        QVERIFY(properties.colorSettings);
        QCOMPARE(properties.colorSettings->size(), colorSettingCount);
    }

    void colourSettingsGoThroughTheColourCheck()
    {
        // Both entries survive the read. "#ff0000" passes unchanged, while "red" leaves an empty
        // colour at index 1.
        const ComponentPropertiesData properties = ComponentPropertiesData::fromJson(
            QJsonObject{{"color_settings", QJsonArray{QJsonObject{{"color", "#ff0000"}},
                                                      QJsonObject{{"color", "red"}}}}});
        QCOMPARE(properties.colorSettings->at(0).color, QStringLiteral("#ff0000"));
        QCOMPARE(properties.colorSettings->at(1).color, QString());
    }

    // The fill type decides which of the two optionals is set: constant sets the text, answer sets
    // the question component id, and anything else sets neither.
    void labelsFollowTheirFillType_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<boost::optional<QString>>("fillValue");
        QTest::addColumn<boost::optional<int>>("questionComponentId");

        QTest::newRow("constant") << QByteArray(R"({"fill_type":"constant","fill_value":"abc"})")
                                  << boost::optional<QString>(QStringLiteral("abc"))
                                  << boost::optional<int>();
        // With the constant type the text is set even when the value is not text: 7 gives a set
        // but empty string, which differs from boost::none.
        QTest::newRow("constant not text") << QByteArray(R"({"fill_type":"constant","fill_value":7})")
                                           << boost::optional<QString>(QString())
                                           << boost::optional<int>();
        QTest::newRow("answer") << QByteArray(
            R"({"fill_type":"answer","fill_value":{"question_component_id":42}})")
                                << boost::optional<QString>() << boost::optional<int>(42);
        // An answer whose value is not an object still sets the id, to 0, so readers must tell a
        // set 0 from an unset id.
        QTest::newRow("answer not object") << QByteArray(R"({"fill_type":"answer","fill_value":7})")
                                           << boost::optional<QString>() << boost::optional<int>(0);
        // The fill type is matched with case, so "Answer" is unknown and both optionals stay
        // unset.
        QTest::newRow("capitalised word") << QByteArray(R"({"fill_type":"Answer","fill_value":{}})")
                                          << boost::optional<QString>() << boost::optional<int>();
        // Without a fill type the value "abc" is ignored, although it is valid text for a
        // constant.
        QTest::newRow("no fill type") << QByteArray(R"({"fill_value":"abc"})")
                                      << boost::optional<QString>() << boost::optional<int>();
    }

    void labelsFollowTheirFillType()
    {
        QFETCH(QByteArray, label);
        QFETCH(boost::optional<QString>, fillValue);
        QFETCH(boost::optional<int>, questionComponentId);

        const ServerNotificationLabelData read = ServerNotificationLabelData::fromJson(parse(label));
        QCOMPARE(read.fillValue, fillValue);
        QCOMPARE(read.questionComponentId, questionComponentId);
    }

    // Rows cannot express an unset optional, so boost::none turns into 0 for the id and into an
    // empty text for the value. The first three ids have no source in a label and stay 0.
    void labelsConvertToRowsWithoutOwners()
    {
        const ServerNotificationLabelData constant("t", "P", "S", "constant", QStringLiteral("V"),
                                                   boost::none);
        QCOMPARE(constant.toNotificationLabelData(),
                 NotificationLabelData(0, 0, 0, 0, "t", "P", "S", "constant", "V", ""));
        // Here the question component id 42 moves into the fourth id of the row, and the missing
        // fill value becomes an empty text.
        const ServerNotificationLabelData answer("t", "P", "S", "answer", boost::none, 42);
        QCOMPARE(answer.toNotificationLabelData(),
                 NotificationLabelData(0, 0, 0, 42, "t", "P", "S", "answer", "", ""));
        QCOMPARE(ServerNotificationLabelData().toNotificationLabelData(), NotificationLabelData());
    }

    void labelsAreReadInOrderFromSendNotification()
    {
        // The second element is the number 3. It must still produce a label, because a skipped
        // element would shift the positions of those after it.
        const ComponentPropertiesData properties = ComponentPropertiesData::fromJson(parse(
            R"({"send_notification":{"labels":[
                {"type":"t","prefix":"Nr ","postfix":".","fill_type":"constant","fill_value":"5"},
                3]}})"));
        QCOMPARE(properties.notificationLabels.size(), 2);
        QCOMPARE(properties.notificationLabels.at(0),
                 ServerNotificationLabelData("t", "Nr ", ".", "constant", QStringLiteral("5"),
                                             boost::none));
        QCOMPARE(properties.notificationLabels.at(1), ServerNotificationLabelData());

        // An absent labels key and a labels value that is not an array both give an empty list.
        QVERIFY(ComponentPropertiesData::fromJson(parse(R"({"send_notification":{}})"))
                    .notificationLabels.isEmpty());
        QVERIFY(ComponentPropertiesData::fromJson(parse(R"({"send_notification":{"labels":5}})"))
                    .notificationLabels.isEmpty());
    }
};

TELVARION_TEST(ComponentPropertiesTest)
#include "ComponentPropertiesTest.moc"
