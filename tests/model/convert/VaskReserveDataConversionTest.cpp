/*
 * Runs Qt tests on the two converters that turn a parsed server reply into local rows, one taking
 * the server id from the reply's header and the other from its guid. Except for the empty reply
 * case, the tests load the reply from a JSON fixture, convert it with a local id and compare the
 * rows with literals, so a change to the fixture means changing these numbers too. The helpers
 * walk the row lists that carry a server id, to collect the ids of a whole result or to rewrite
 * them before a comparison. The tests share no mutable state, so their order does not matter.
 */
#include "TestFolders.h"
#include "TestRegistry.h"

#include "model/convert/VaskReserveDataConversion.h"

#include <QFile>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

namespace {

// These three values must stay different in kind: the local id is passed in by the test, while the
// other two have to match the header id and the guid inside the fixture.
const int LocalId = 77;
const QString HeaderId = QStringLiteral("exec-7f3a");
const QString Guid = QStringLiteral("guid-42");

// Reads and parses the file again on each call, so a test may change its own copy of the reply
// without affecting the others.
ServerVaskReserveData fixtureReply()
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/vask_reply.json"));
    // qFatal ends the whole test program, since no comparison against the fixture would mean
    // anything without it. Malformed JSON is not caught here: it would parse to an empty object
    // and show up as failed comparisons.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Missing fixture vask_reply.json");
    return ServerVaskReserveData::fromJson(QJsonDocument::fromJson(file.readAll()).object());
}

// Row and Record are separate parameters because a pointer to an inherited member has the base
// class in its type. That lets VaskComponentParamsData rows be read through
// &ComponentParamsData::componentId. Row order is kept, so columns taken from the same list can be
// compared index by index.
template<typename Row, typename Record>
QVector<int> column(const QList<Row> &rows, int Record::*member)
{
    QVector<int> values;
    for (const Row &row : rows)
        values.append(row.*member);
    return values;
}

// Calls `visit` with every row list of the content that carries a server execution id.
template<typename Visit>
void forEachStampedList(VaskReserveData &data, Visit visit)
{
    // The lists hold different row types, so the visitor must be a generic lambda, and each row
    // type needs an sExecutionId member. A new list that carries the server id has to be added
    // here, or the id checks will pass over it.
    visit(data.entities);
    visit(data.attachments);
    visit(data.entityValues);
    visit(data.componentParams);
    visit(data.chains);
    visit(data.readOnlyAnswers);
    visit(data.selectedChains);
    visit(data.selectedQuestions);
    visit(data.selectedComponents);
    visit(data.questions);
    visit(data.componentConditions);
    visit(data.chainToChains);
    visit(data.components);
    visit(data.labels);
    visit(data.groupBys);
    visit(data.notificationLabels);
    visit(data.prefilledComponents);
}

struct Stamps
{
    // Sets collapse equal ids, so a consistently stamped result leaves exactly one element in
    // each; a single row with a different id makes it two.
    QSet<QString> serverIds;
    QSet<int> executionIds;
    // Counts list rows alone, without the header or the reservation values, to show that the sets
    // were filled from real rows.
    int rows = 0;
};

// The server and local execution ids found on every row, the header and the reservation values.
Stamps stampsOf(VaskReserveData data)
{
    // The argument is taken by value because the list walker needs a mutable reference, while the
    // tests pass const results.
    Stamps stamps;
    forEachStampedList(data, [&stamps](auto &rows) {
        for (const auto &row : rows) {
            stamps.serverIds.insert(row.sExecutionId);
            stamps.executionIds.insert(row.executionId);
            ++stamps.rows;
        }
    });
    // The header and the reservation values are optionals dereferenced without a check, so this
    // helper works only on results where both are set.
    stamps.serverIds << data.execution->sId << data.updatedFields->sExecutionId << data.sExecutionId;
    stamps.executionIds << data.execution->id << data.updatedFields->executionId << data.executionId;
    return stamps;
}

// The same content with another server execution id written wherever one is kept.
VaskReserveData restamped(VaskReserveData data, const QString &serverId)
{
    // Works on the by-value copy, so the caller's data keeps its original ids.
    forEachStampedList(data, [&serverId](auto &rows) {
        for (auto &row : rows)
            row.sExecutionId = serverId;
    });
    data.execution->sId = serverId;
    data.updatedFields->sExecutionId = serverId;
    data.sExecutionId = serverId;
    return data;
}

} // namespace

// Flattening a submission or activity event reply into the rows that execution storage saves.
class VaskReserveDataConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void bothVariantsDifferOnlyInTheServerId()
    {
        const ServerVaskReserveData reply = fixtureReply();
        const VaskReserveData byHeader = makeVaskReserveData(reply, LocalId);
        const VaskReserveData byGuid = makeVaskReserveDataByGuid(reply, LocalId);

        const Stamps headerStamps = stampsOf(byHeader);
        // One element means that rows, header, reservation values and the top-level field agree on
        // the same id.
        QCOMPARE(headerStamps.serverIds, QSet<QString>{HeaderId});
        QCOMPARE(headerStamps.executionIds, QSet<int>{LocalId});
        QCOMPARE(stampsOf(byGuid).serverIds, QSet<QString>{Guid});
        QCOMPARE(stampsOf(byGuid).executionIds, QSet<int>{LocalId});
        // Without this check, empty row lists would pass the comparisons above, because the ids
        // outside the lists already fill the sets.
        QVERIFY(headerStamps.rows > 30);

        QVERIFY(byHeader != byGuid);
        // With the header's id written over the guid, the two results must be equal in full, which
        // shows that the variants differ in nothing else that the comparison covers. The check
        // before it makes sure they did differ.
        QCOMPARE(restamped(byGuid, HeaderId), byHeader);

        // Grouping of produced chains is never kept, though the reply sends it.
        QVERIFY(reply.projectComponentParams.at(0).params.producedChain->groupBy.size() == 1);
        // The check above proves that the fixture does send a grouping, so an empty list here
        // means it was dropped and not merely absent.
        QVERIFY(byHeader.groupBys.isEmpty());
        QVERIFY(byGuid.groupBys.isEmpty());
    }

    void headerTakesTheCallersIdAndTheServerId()
    {
        const VaskReserveData data = makeVaskReserveData(fixtureReply(), LocalId);
        // 1711962000 is 2024-04-01T09:00:00Z in Unix seconds, the same instant as the text two
        // arguments earlier. If one is changed in the fixture, change the other with it.
        const ExecutionData expected(LocalId, 555, 2, 0, 0, 0, 0, false, false, HeaderId, false,
                                     QStringLiteral("in_progress"), QStringLiteral("2024-04-01T09:00:00Z"),
                                     QStringLiteral("actor-12"), QStringLiteral("proj-3"), 1711962000, true, true, 0,
                                     boost::none);
        QCOMPARE(data.execution, boost::optional<ExecutionData>(expected));
        QCOMPARE(data.executionId, LocalId);
        QCOMPARE(data.sExecutionId, HeaderId);

        // A header without a text id leaves the submission without a server id rather than inventing one.
        ServerVaskReserveData withoutId = fixtureReply();
        // Clearing the id on a private copy separates the two sources: the header variant ends up
        // empty, while the guid variant is unaffected because it does not read the header's id.
        withoutId.execution.sId.clear();
        QVERIFY(makeVaskReserveData(withoutId, 5).sExecutionId.isEmpty());
        QCOMPARE(makeVaskReserveDataByGuid(withoutId, 5).sExecutionId, Guid);
    }

    void processDataIsCopied()
    {
        const ServerVaskReserveData reply = fixtureReply();
        const VaskReserveData data = makeVaskReserveData(reply, LocalId);
        QCOMPARE(data.processVariables, reply.processVariables);
        // Expects an optional that is set and holds an empty list. An unset optional would compare
        // unequal, so the two states must not be swapped.
        QCOMPARE(data.transferVariables, boost::optional<QList<ServerVariableData>>(QList<ServerVariableData>()));
        QCOMPARE(data.standardEntityId, 15);
        QCOMPARE(data.docId, boost::optional<QString>(QStringLiteral("doc-1")));
        QVERIFY(data.required);
        QCOMPARE(data.guid, Guid);
        QVERIFY(data.canPerform);
        QCOMPARE(data.name, QStringLiteral("Уведомление о начале деятельности"));
        QCOMPARE(data.type, QStringLiteral("notice"));
        // 5000000000 is above 4294967295, the largest unsigned 32-bit number, so it needs a 64-bit
        // field to be kept whole.
        QCOMPARE(data.updatedFields, boost::optional<UpdatedFieldsData>(UpdatedFieldsData(
                                         QStringLiteral("actor-12"), 5000000000, 1711962000, HeaderId, LocalId)));
    }

    void selectionsCarryCodesValuesAndTheSingleChoice()
    {
        // Entity 8 is expected twice, once with 201 and once with 204: rows are kept per use and
        // not merged by entity id.
        const VaskReserveData data = makeVaskReserveData(fixtureReply(), LocalId);

        // Entity 77 of the fourth entry is missing from the reply: no row at all for it.
        QCOMPARE(data.entities,
                 (QList<VaskEntityData>{
                     VaskEntityData(EntityData(8, 201, LocalId, QStringLiteral("Типы объектов")), HeaderId),
                     VaskEntityData(EntityData(9, 201, LocalId, QStringLiteral("Классификатор")), HeaderId),
                     VaskEntityData(EntityData(8, 204, LocalId, QStringLiteral("Типы объектов")), HeaderId)}));

        QCOMPARE(data.entityValues.size(), 4);
        // Alone in its selection, a value is preselected.
        QCOMPARE(data.entityValues.at(0),
                 VaskEntityValueData(EntityValueData(17, 8, 201, LocalId, QStringLiteral("Магазин"),
                                                     QStringLiteral("Типы объектов"), 0, true),
                                     QStringLiteral("SHOP"), QStringLiteral("shop"), HeaderId, boost::none));
        // The second value is also alone in its selection, hence checked as well; it differs from
        // the first by carrying a nested complex value.
        const VaskEntityValueData &complex = data.entityValues.at(1);
        QCOMPARE(complex.id, QVariant(19));
        QVERIFY(complex.isChecked);
        QCOMPARE(complex.code, QStringLiteral("K1"));
        // QVERIFY leaves the test on failure, so the optional is not dereferenced on the next line
        // when it is unset.
        QVERIFY(complex.complexValue);
        QCOMPARE(complex.complexValue->guid, QStringLiteral("g-19"));
        // Two found values: none is preselected, and they keep the selection's order.
        QCOMPARE(data.entityValues.at(2).id, QVariant(QStringLiteral("18")));
        // Positions count from 0 in the order of the selection, not of the ids: \"18\" gets 0 and
        // 17 gets 1.
        QCOMPARE(data.entityValues.at(2).position, 0);
        QVERIFY(!data.entityValues.at(2).isChecked);
        QCOMPARE(data.entityValues.at(3).id, QVariant(17));
        QCOMPARE(data.entityValues.at(3).position, 1);
        QVERIFY(!data.entityValues.at(3).isChecked);

        // Of the ids 31, 33 (empty url) and 99 (not sent) only 31 is kept.
        QCOMPARE(data.attachments, (QList<AttachmentEntityData>{AttachmentEntityData(
                                       31, QStringLiteral("/files/31/plan.pdf"), LocalId, 203, 17, HeaderId)}));

        // 203 comes before 201, so the rows are not sorted by component id and the comparison
        // depends on their order.
        QCOMPARE(column(data.componentParams, &ComponentParamsData::componentId), (QVector<int>{203, 201, 204, 205}));
        for (const VaskComponentParamsData &params : data.componentParams) {
            // The project id is text here and goes into the string field; the numeric field stays
            // 0.
            QCOMPARE(params.sProjectId, QStringLiteral("proj-3"));
            QCOMPARE(params.projectId, 0);
        }
    }

    void colourSettingsAreStampedOnIdsThatCannotCollide()
    {
        const VaskReserveData data = makeVaskReserveData(fixtureReply(), LocalId);
        const QList<ComponentConditionData> &conditions = data.componentConditions;

        // The chain's own settings 5 and 6, the required rule of 202 (its visibility is the chain's),
        // the visible rule of 210, then the two colour settings: 5 is taken by a colour setting, 6 is
        // free for this type.
        QCOMPARE(column(conditions, &ComponentConditionData::id), (QVector<int>{5, 6, 202, 210, 6, 7}));
        // Types are collected in row order and line up with the ids above: index 1 is 6 with
        // visible, index 4 is 6 with color_settings.
        QStringList types;
        for (const ComponentConditionData &condition : conditions)
            types.append(condition.type);
        QCOMPARE(types, (QStringList{"color_settings", "visible", "required", "visible", "color_settings",
                                     "color_settings"}));

        // Uniqueness is judged on id and type together. Id 6 may occur twice because its types
        // differ, whereas a second 5 with color_settings would clash with the chain's own setting,
        // so the generated ids move on to 6 and 7.
        QSet<QPair<int, QString>> keys;
        for (const ComponentConditionData &condition : conditions) {
            QCOMPARE(condition.executionId, LocalId);
            QCOMPARE(condition.sExecutionId, HeaderId);
            keys.insert(qMakePair(condition.id, condition.type));
        }
        // A set drops duplicates, so equal sizes prove that no two rows share a key: six rows, six
        // pairs.
        QCOMPARE(keys.size(), conditions.size());
        QCOMPARE(conditions.at(4).color, QStringLiteral("#111111"));
        QCOMPARE(conditions.at(5).image, QStringLiteral("i.svg"));
        QCOMPARE(conditions.at(5).questionComponentId, 203);
    }

    void producedChainLabelsComeFromComponentsAndEntries()
    {
        const VaskReserveData data = makeVaskReserveData(fixtureReply(), LocalId);

        // Two labels while the chains are walked, the same two again from the parameters entry.
        QCOMPARE(column(data.labels, &LabelData::position), (QVector<int>{0, 1, 0, 1}));
        QCOMPARE(column(data.labels, &LabelData::chainId), (QVector<int>{51, 51, 51, 51}));
        QCOMPARE(data.labels.at(0).prefix, QStringLiteral("№"));
        QCOMPARE(data.labels.at(2), data.labels.at(0));

        // Notification labels are numbered across the chains.
        QCOMPARE(column(data.notificationLabels, &NotificationLabelData::position), (QVector<int>{0, 1, 2}));
        QCOMPARE(column(data.notificationLabels, &NotificationLabelData::chainId), (QVector<int>{50, 50, 51}));
        QCOMPARE(column(data.components, &ComponentData::id), (QVector<int>{201, 202, 203, 210}));
        // -1 marks a component without a notification label. Since numbering does not restart per
        // chain, the position alone finds the label: 203 points to label 1 of chain 50, and 210 to
        // label 2 of chain 51.
        QCOMPARE(column(data.components, &ComponentData::notificationLabelPosition), (QVector<int>{-1, -1, 1, 2}));
        QCOMPARE(column(data.components, &ComponentData::questionId), (QVector<int>{20, 20, 20, 21}));
    }

    void stagesKeepThePlatformsValuesWithoutServerId()
    {
        const VaskReserveData data = makeVaskReserveData(fixtureReply(), LocalId);
        QCOMPARE(data.stages, (QList<StageData>{
                                  StageData(2, QStringLiteral("Приём"), 4, QStringLiteral("submission"),
                                            QStringLiteral("active"), QStringLiteral("2024-05-01"),
                                            QStringLiteral("vask")),
                                  StageData(3, QStringLiteral("Решение"), 4, QStringLiteral("decision"),
                                            QStringLiteral("pending"), boost::none, QStringLiteral("vask"))}));
        // Two states and the default one of stage 2, the default one of stage 3.
        QCOMPARE(column(data.states, &StateData::stageId), (QVector<int>{2, 2, 2, 3}));
        // A default state has the value -1. Stage 2 gives 1, 2 and then -1; stage 3 gives just its
        // -1, so a stage has a state row even without other states.
        QCOMPARE(column(data.states, &StateData::value), (QVector<int>{1, 2, -1, -1}));
    }

    void emptyReplyStillHasHeaderAndReservationValues()
    {
        // A default-constructed reply skips JSON parsing, so this covers the converter's own
        // handling of missing data.
        const VaskReserveData data = makeVaskReserveData(ServerVaskReserveData(), 3);
        // The header must be set even here, with the caller's id, because other code in these
        // tests dereferences it unchecked.
        QCOMPARE(data.execution->id, 3);
        QCOMPARE(data.updatedFields, boost::optional<UpdatedFieldsData>(UpdatedFieldsData({}, 0, 0, {}, 3)));
        // -1 stands for no entity, which keeps it apart from an id of 0.
        QCOMPARE(data.standardEntityId, -1);
        QVERIFY(data.chains.isEmpty());
        QVERIFY(data.componentConditions.isEmpty());
    }
};

// A Q_OBJECT class defined in a .cpp file needs its generated moc file included after the class;
// without it the meta-object code is missing at link time.
TELVARION_TEST(VaskReserveDataConversionTest)
#include "VaskReserveDataConversionTest.moc"
