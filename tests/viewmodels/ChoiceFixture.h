/*
 * Builds the content that choice tests show and reads the outcome back. choices() extends the
 * common content and its result goes to show(); page() makes a server reply for the external
 * collection. rows() and marks() ask a view model by method name, so they serve the different
 * choice kinds alike, while chainColor() reads the database itself and does not depend on what a
 * view model reports.
 */
#pragma once

#include "ComponentFixture.h"

#include "api/notifications/PagingResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

/**
 * Choice components added to question 101 of the component fixture: a single choice (30) with two
 * colour rules that always hold, a multiple choice (31), a multiple choice with photos (32, three photos
 * on "Газ"), all three offering "Вода", "водопровод" and "Газ" (positions 3, 1, 2), and an external
 * list (33) and check box (34) over the collection "okved".
 */
struct ChoiceFixture : ComponentFixture
{
    static QString dimensionsPath() { return QStringLiteral("/api/v1/actor/dimensions"); }

    static ReserveData choices()
    {
        using namespace ExecutionFixture;
        /* Starts from the common content, so the fields already in question 101 stay beside the
           added ones. */
        ReserveData reserve = numbers();
        reserve.components << component(30, ComponentType::ListSingleChoice, 1, 101, 8)
                           << component(31, ComponentType::ListMultipleChoice, 1, 101, 9)
                           << component(32, ComponentType::MultiChoicePhoto, 1, 101, 10)
                           << component(33, ComponentType::ExternalList, 1, 101, 11)
                           << component(34, ComponentType::ExternalCheckBox, 1, 101, 12);
        /* Each component gets an entity with its own id, but the value ids 1 to 3 repeat in all
           three, so a value is identified only together with its entity. Ids and positions differ
           on purpose of the checks: sorted by position the ids read 2, 3, 1. */
        for (int componentId : {30, 31, 32}) {
            reserve.entities << EntityData(componentId, componentId, 5, QStringLiteral("water"));
            reserve.entityValues
                << EntityValueData(1, componentId, componentId, 5, QStringLiteral("Вода"), QString(), 3, false)
                << EntityValueData(2, componentId, componentId, 5, QStringLiteral("водопровод"), QString(), 1, false)
                << EntityValueData(3, componentId, componentId, 5, QStringLiteral("Газ"), QString(), 2, false);
        }
        /* Ties p1 to p3 to component 32 and value 3, so the other values and the other two choices
           have no photos. */
        for (int photo = 1; photo <= 3; ++photo)
            reserve.attachments << AttachmentEntityData(QStringLiteral("p%1").arg(photo),
                                                        QStringLiteral("file:///photos/gas-%1.jpg").arg(photo), 5, 32,
                                                        3, QString());
        ComponentParamsData colours;
        colours.executionId = 5;
        colours.componentId = 30;
        /* Compares the constant 1 with itself, so the condition holds whatever is answered. */
        const QJsonObject holds = QJsonDocument::fromJson(
                                      R"({"operator":"==","operand":{"type":"value","value":1},)"
                                      R"("other_operand":{"type":"value","value":1}})")
                                      .object();
        /* Both rules hold, so their order decides: the second, red, is the one the tests expect.
           Swapping them would change the expected colour. */
        colours.colorSettings = QList<ServerConditionalSettingData>{
            ServerConditionalSettingData(1, 30, holds, {}, QString(), 5, QStringLiteral("#00AA00"), QString(), QString()),
            ServerConditionalSettingData(2, 30, holds, {}, QString(), 5, QStringLiteral("#FF0000"), QString(), QString())};
        reserve.componentParams << colours;
        /* Both external fields read the same collection. The parameters are made anew in each
           pass, so the colour rules above do not carry over. */
        for (int componentId : {33, 34}) {
            ComponentParamsData external;
            external.executionId = 5;
            external.componentId = componentId;
            external.collectionData = ServerCollectionData({}, {QStringLiteral("name")}, QStringLiteral("okved"));
            reserve.componentParams << external;
        }
        return reserve;
    }

    /** One page of the collection as the server sends it. */
    static QByteArray page(const QList<QPair<QString, QString>> &values, int totalPages = 2)
    {
        /* Each pair is an id and a name. The code and total_elements are fixed, so the total does
           not follow the number of values given; by default the reply announces a second page. */
        QJsonArray content;
        for (const auto &value : values)
            content.append(QJsonObject{{"vask_id", value.first}, {"name", value.second}, {"code", "12"}});
        return QJsonDocument(QJsonObject{{"content", content}, {"total_pages", totalPages}, {"total_elements", 9}})
            .toJson(QJsonDocument::Compact);
    }

    /** The stored colour of chain 1; "NULL" when there is none. */
    static QString chainColor()
    {
        QSqlQuery query;
        query.prepare(QStringLiteral("SELECT color FROM answeredchaindata WHERE id = 1 AND answeredPosition = 0 "
                                     "AND executionId = 5"));
        /* A failed query or a missing chain gives "no row", so a check for "NULL" passes only when
           the chain is stored without a colour. */
        if (!query.exec() || !query.next())
            return QStringLiteral("no row");
        return query.value(0).isNull() ? QStringLiteral("NULL") : query.value(0).toString();
    }

    /** The names of the shown rows, in order. */
    static QStringList rows(QObject *viewModel)
    {
        QStringList names;
        /* Covers the rows shown at this moment: after a search or a narrowing the result is
           shorter than the full list. */
        const int size = call(viewModel, "screenValuesSize").toInt();
        for (int i = 0; i < size; ++i)
            names << call(viewModel, "screenValuesName", {i}).toString();
        return names;
    }

    /** The marks of the shown rows, in order. */
    static QList<bool> marks(QObject *viewModel)
    {
        QList<bool> checked;
        /* Uses the same indexes as rows(), so the entry at i belongs to the name at i as long as
           the list has not changed between the two calls. */
        const int size = call(viewModel, "screenValuesSize").toInt();
        for (int i = 0; i < size; ++i)
            checked << call(viewModel, "screenValuesIsChecked", {i}).toBool();
        return checked;
    }
};
