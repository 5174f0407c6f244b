/*
 * Feeds small JSON replies through fromJson and, for the catalogue entries, on through the
 * conversion to an item, then compares the result with a hand-built value. The replies mix
 * well-formed members with missing, null and wrongly typed ones, which must fall back to defaults
 * instead of being converted.
 */
#include "TestRegistry.h"

#include "api/replies/RejectionReasonResponse.h"
#include "api/replies/ServerDimensionData.h"
#include "api/replies/ServerMeasureData.h"
#include "model/content/ApiTaskUpdateFieldsData.h"

#include <QJsonDocument>
#include <QTest>

// QTest::addColumn needs the type registered as a metatype, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(RejectionReasonItem)

namespace {

// Text that does not parse, or whose root is not an object, gives an empty object, which then
// reads as a reply with no members.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class CatalogueRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void rejectionReasons_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<RejectionReasonItem>("expected");

        QTest::newRow("full") << QByteArray(R"({"id":3,"name":"Закрыто","position":2,"comment_required":false})")
                              << RejectionReasonItem(3, QStringLiteral("Закрыто"), 2, false);
        // Without the flag a comment is required; a null flag, in the next row, counts the same.
        // Only the explicit false of the first row turns it off.
        QTest::newRow("comment required by default")
            << QByteArray(R"({"id":3})") << RejectionReasonItem(3, QString(), 0, true);
        QTest::newRow("null comment flag")
            << QByteArray(R"({"comment_required":null})") << RejectionReasonItem(0, QString(), 0, true);
        // The text "3" is not parsed as a number, so the id falls back to 0.
        QTest::newRow("id as text") << QByteArray(R"({"id":"3"})") << RejectionReasonItem(0, QString(), 0, true);
    }

    void rejectionReasons()
    {
        QFETCH(QByteArray, json);
        QTEST(rejectionReasonToItem(RejectionReasonResponse::fromJson(object(json))), "expected");
    }

    void dimensionsAndMeasures()
    {
        QCOMPARE(dimensionToItem(ServerDimensionData::fromJson(object(R"({
                     "id":1,"entity_id":2,"entity_name":"n","type":"t","entity_value_id":3,
                     "entity_value_name":"v"})"))),
                 DimensionItem(1, 2, QStringLiteral("n"), QStringLiteral("t"), 3, QStringLiteral("v"), 0));
        // 2.5 is no whole number, so the entity id becomes 0, and the numeric "agg" is no text, so
        // it becomes an empty string.
        QCOMPARE(measureToItem(ServerMeasureData::fromJson(object(R"({
                     "id":1,"entity_id":2.5,"entity_name":"n","type":"t","entity_value_id":3,
                     "entity_value_name":"v","agg":7})"))),
                 MeasureItem(1, 0, QStringLiteral("n"), QStringLiteral("t"), 3, QStringLiteral("v"), QString()));
    }

    void cancellationReply()
    {
        // The numeric start_time is dropped to an empty string, while the textual reserve_time is
        // kept.
        QCOMPARE(ApiTaskUpdateFieldsData::fromJson(object(R"({"actor_id":7,"start_time":5,"reserve_time":"r"})")),
                 ApiTaskUpdateFieldsData(7, QString(), QStringLiteral("r")));
        QCOMPARE(ApiTaskUpdateFieldsData::fromJson(QJsonObject()).actorId(), 0);
    }
};

TELVARION_TEST(CatalogueRepliesTest)
#include "CatalogueRepliesTest.moc"
