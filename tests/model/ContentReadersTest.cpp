/*
 * Runs the JSON readers of seven record types through one shared test. readers() maps a record
 * name to a function that reads an object and tells whether the result equals a default record.
 * readsDefaults_data() adds three rows for each name: an empty object, one with null members and
 * one with members of the wrong type. readsDefaults() parses the text and looks the name up, so a
 * name used in the rows must also stand in the map.
 */
#include "TestRegistry.h"

#include "model/content/attachments/AttachmentRef.h"
#include "model/content/answers/CheckInAnswer.h"
#include "model/content/answers/PhotoCheckData.h"
#include "model/content/entities/ServerComplexEntityValueData.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <map>

namespace {
// Each reader, with whether what it reads equals its default record.
const std::map<QString, std::function<bool(const QJsonObject &)>> &readers()
{
    // Built on the first call and kept for later ones, so the returned reference stays valid
    // between rows. Each lambda hides its record type behind the same bool signature, which lets a
    // single slot test them all. A new record needs an entry here and a case in
    // readsDefaults_data().
    static const std::map<QString, std::function<bool(const QJsonObject &)>> table{
        {"PhotoCheckData", [](const QJsonObject &json) { return PhotoCheckData::fromJson(json) == PhotoCheckData(); }},
        {"CheckInAnswer", [](const QJsonObject &json) { return CheckInAnswer::fromJson(json) == CheckInAnswer(); }},
        {"AttachmentRef", [](const QJsonObject &json) { return AttachmentRef::fromJson(json) == AttachmentRef(); }},
        {"ServerComplexEntityValueData",
         [](const QJsonObject &json) {
             return ServerComplexEntityValueData::fromJson(json) == ServerComplexEntityValueData();
         }},
        {"ServerComplexEntityValueXsdData",
         [](const QJsonObject &json) {
             return ServerComplexEntityValueXsdData::fromJson(json) == ServerComplexEntityValueXsdData();
         }},
        {"ServerComplexEntityObjectData",
         [](const QJsonObject &json) {
             return ServerComplexEntityObjectData::fromJson(json) == ServerComplexEntityObjectData();
         }},
        {"ServerComplexEntityObjectSubspecies",
         [](const QJsonObject &json) {
             return ServerComplexEntityObjectSubspecies::fromJson(json) == ServerComplexEntityObjectSubspecies();
         }},
    };
    return table;
}
} // namespace

/** Every reader of the content records gives its defaults for missing, null and wrongly typed members. */
class ContentReadersTest : public QObject
{
    Q_OBJECT

private slots:
    void readsDefaults_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("json");

        struct Case
        {
            // Has to match a key of readers() letter for letter.
            const char *reader;
            QByteArray nulls;
            QByteArray wrongTypes;
        };
        // Several wrong values are near misses, such as "5" for a numeric id or "true" for a flag,
        // to show that text is not converted. "data" is missing from the wrong types of
        // ServerComplexEntityValueData because its reader keeps objects and arrays alike.
        const Case cases[] = {
            {"PhotoCheckData",
             R"({"image_id":null,"updated_at":null,"type":null,"fact_distance":null,"target_distance":null})",
             R"({"image_id":"5","updated_at":{"v":1},"type":5,"fact_distance":[3],"target_distance":"10"})"},
            {"CheckInAnswer", R"({"isManual":null,"latitude":null,"longitude":null,"radius":null})",
             R"({"isManual":"true","latitude":"55.7","longitude":true,"radius":[50]})"},
            {"AttachmentRef", R"({"id":null,"url":null})", R"({"id":"5","url":7})"},
            {"ServerComplexEntityValueData",
             R"({"guid":null,"name":null,"xsdData":null,"data":null,"header":null,"shortHeader":null,)"
             R"("specialTypeId":null})",
             R"({"guid":1,"name":true,"xsdData":"x","header":[],"shortHeader":{},"specialTypeId":5})"},
            {"ServerComplexEntityValueXsdData",
             R"({"objectKind":null,"objectRiskCategory":null,"objectSubKind":null,"objectType":null})",
             R"({"objectKind":"x","objectRiskCategory":1,"objectSubKind":[],"objectType":true})"},
            {"ServerComplexEntityObjectData",
             R"({"_id":null,"analogue":null,"code":null,"recordId":null,"title":null,"objectSubspecies":null})",
             R"({"_id":1,"analogue":false,"code":[],"recordId":2,"title":{},"objectSubspecies":"x"})"},
            {"ServerComplexEntityObjectSubspecies",
             R"({"analogue":null,"recordId":null,"riskCategory":null,"title":null})",
             R"({"analogue":1,"recordId":{},"riskCategory":"x","title":[]})"},
        };
        for (const Case &item : cases) {
            const QString reader = QString::fromLatin1(item.reader);
            // The row name is a temporary that lives only until the end of this statement, which
            // is enough because newRow() copies it.
            QTest::newRow(qPrintable(reader + QStringLiteral(": empty"))) << reader << QByteArray("{}");
            QTest::newRow(qPrintable(reader + QStringLiteral(": nulls"))) << reader << item.nulls;
            QTest::newRow(qPrintable(reader + QStringLiteral(": wrong types"))) << reader << item.wrongTypes;
        }
    }

    void readsDefaults()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, json);

        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        // Without this check a typo in a row would go unnoticed: malformed text gives a null
        // document, its object() is empty, and an empty object reads as the defaults, so the test
        // would pass.
        QCOMPARE(error.error, QJsonParseError::NoError);
        // at() throws for an unknown name, where operator[] could not be used on the const map. A
        // failure reports only false, so the row name is what tells the reader and the kind of
        // input.
        QVERIFY(readers().at(reader)(document.object()));
    }
};

TELVARION_TEST(ContentReadersTest)
#include "ContentReadersTest.moc"
