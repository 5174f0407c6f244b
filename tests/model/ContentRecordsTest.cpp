/*
 * Builds content records by hand and compares them as whole values or member by member, with no
 * server reply or storage involved. Two file-local builders set nothing but ids, so a table row
 * shows just what differs. Table tests come in pairs: the slot ending in _data fills the rows, and
 * Qt Test runs the slot of the same name once for each row.
 */
#include "TestRegistry.h"

#include "model/content/ReserveData.h"
#include "model/content/VaskComponentParamsData.h"
#include "model/content/VaskReserveData.h"

#include <QTest>

// Table cells travel inside QVariant, so a type given to addColumn and QFETCH must be known to the
// meta-type system. Declaring EntityData as well is enough for the QList<EntityData> column.
Q_DECLARE_METATYPE(ComponentData)
Q_DECLARE_METATYPE(EntityData)

namespace {
// The chain and question ids are set although matching ignores them, so that a row can prove
// exactly that.
ComponentData component(int id, int executionId, int chainId, int questionId, const QString &sExecutionId)
{
    ComponentData data;
    data.id = id;
    data.executionId = executionId;
    data.chainId = chainId;
    data.questionId = questionId;
    data.sExecutionId = sExecutionId;
    return data;
}

// These two ids are the pair on which plain parameters are matched; the other members keep their
// defaults.
ComponentParamsData params(int componentId, int executionId)
{
    ComponentParamsData data;
    data.componentId = componentId;
    data.executionId = executionId;
    return data;
}
} // namespace

/** Execution content records: defaults, debug texts and which parameters belong to which component. */
class ContentRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // An unset id is -1 here, and the debug text prints it as it is, with an empty name shown as a
    // pair of quotes.
    void defaultEntityHasNoIds()
    {
        const EntityData entity;
        QCOMPARE(entity.id, -1);
        QCOMPARE(entity.componentId, -1);
        QCOMPARE(entity.executionId, -1);
        QCOMPARE(entity.toString(), QStringLiteral("{id: -1, componentId: -1, executionId: -1, name: \"\"}"));
        QCOMPARE(VaskEntityData().id, -1);
    }

    // The debug text spells out the entities alone; the literal "..." stands for the remaining
    // members.
    void reserveDebugText_data()
    {
        QTest::addColumn<QList<EntityData>>("entities");
        QTest::addColumn<QString>("text");

        QTest::newRow("no entities") << QList<EntityData>() << QStringLiteral("{\n    entities: [],\n    ...\n}\n");
        // The name "Kinds %1" must come out unchanged. If the text were built with chained
        // QString::arg calls, a %1 brought in by a name would be taken for a placeholder and
        // swallow the next value.
        QTest::newRow("two entities")
            << QList<EntityData>{EntityData(1, 2, 3, QStringLiteral("Kinds %1")), EntityData(4, 5, 6, QString())}
            << QStringLiteral("{\n    entities: [{id: 1, componentId: 2, executionId: 3, name: \"Kinds %1\"}, "
                              "{id: 4, componentId: 5, executionId: 6, name: \"\"}],\n    ...\n}\n");
    }

    void reserveDebugText()
    {
        QFETCH(QList<EntityData>, entities);
        QFETCH(QString, text);
        ReserveData reserve;
        reserve.entities = entities;
        QCOMPARE(reserve.toString(), text);
    }

    // A default reserve must let a reader tell "not sent" from "sent but empty", so its optional
    // parts start unset while its lists start empty.
    void emptyContent()
    {
        const ReserveData reserve;
        QVERIFY(!reserve.execution);
        QVERIFY(!reserve.updatedFields);
        QVERIFY(reserve.entities.isEmpty() && reserve.components.isEmpty() && reserve.prefilledComponents.isEmpty());

        // Every member of a submission has a defined value, the standard entity the reader's "missing".
        const VaskReserveData vask;
        QCOMPARE(vask.standardEntityId, -1);
        // The default here is 0, while a default EntityData has -1 in its executionId, so one test
        // for "no execution" does not fit both types.
        QCOMPARE(vask.executionId, 0);
        QVERIFY(!vask.required && !vask.canPerform);
        QVERIFY(!vask.processVariables && !vask.transferVariables && !vask.docId);
    }

    // The constructor takes a long row of positional arguments, many passed as {}. Reading the
    // filled ones back through their members shows when two members have changed places.
    void constructorKeepsMemberOrder()
    {
        ExecutionData header;
        header.id = 9;
        const StageData stage(1, QStringLiteral("Stage"), 2, QString(), QString(), QString(), QString());
        const ReserveData reserve({EntityData(1, 2, 9, QStringLiteral("E"))}, {}, {}, {params(5, 9)}, {}, header,
                                  {stage}, {}, ApiTaskUpdateFieldsData(3, QStringLiteral("s"), QStringLiteral("r")),
                                  {}, {}, {}, {}, {}, {}, {component(5, 9, 1, 1, QString())}, {}, {}, {}, {},
                                  {PrefilledComponentData(5, QStringLiteral("v"), QString(), 9)});
        QCOMPARE(reserve.execution->id, 9);
        QCOMPARE(reserve.stages.value(0), stage);
        QVERIFY(reserve.stages.value(0).deadline); // engaged and empty
        QCOMPARE(reserve.updatedFields->actorId(), 3);
        QCOMPARE(reserve.components.value(0).id, 5);
        QCOMPARE(reserve.prefilledComponents.value(0).value, QStringLiteral("v"));
        QCOMPARE(ReserveData(reserve), reserve);
    }

    // The parameters under test are fixed at component 5, execution 7 and server execution "s-7";
    // each row varies the component they are held against.
    void parametersBelongToTheirComponent_data()
    {
        QTest::addColumn<ComponentData>("component");
        QTest::addColumn<bool>("belongs");
        QTest::addColumn<bool>("belongsAsSubmission"); // parameters of server execution "s-7"

        QTest::newRow("same ids, any chain and question") << component(5, 7, 3, 4, QStringLiteral("s-7")) << true
                                                          << true;
        // Component 5 and execution 7 agree, which is enough for plain parameters. The
        // submission's parameters also compare "s-8" with "s-7" and refuse.
        QTest::newRow("other server execution") << component(5, 7, 3, 4, QStringLiteral("s-8")) << true << false;
        // Execution 8 against 7 fails for both kinds although "s-7" agrees: the server execution
        // id is an extra condition, not a replacement for the local one.
        QTest::newRow("other execution") << component(5, 8, 3, 4, QStringLiteral("s-7")) << false << false;
        QTest::newRow("other component") << component(6, 7, 3, 4, QStringLiteral("s-7")) << false << false;
    }

    void parametersBelongToTheirComponent()
    {
        QFETCH(ComponentData, component);
        QFETCH(bool, belongs);
        QFETCH(bool, belongsAsSubmission);

        const ComponentParamsData plain = params(5, 7);
        // Built from the plain record, so both share ids 5 and 7 and a differing answer can come
        // only from the added texts.
        const VaskComponentParamsData vask(plain, QStringLiteral("s-7"), QStringLiteral("a-1"),
                                           QStringLiteral("p-1"));
        QCOMPARE(plain.belongsTo(component), belongs);
        QCOMPARE(vask.belongsTo(component), belongsAsSubmission);

        // A selected component is a separate type, but the same rule must hold for it, so the
        // row's expectations are reused with the three ids that matter copied over.
        SelectedComponentData selected;
        selected.id = component.id;
        selected.executionId = component.executionId;
        selected.sExecutionId = component.sExecutionId;
        QCOMPARE(plain.belongsTo(selected), belongs);
        QCOMPARE(vask.belongsTo(selected), belongsAsSubmission);
    }

    // The id can be a number or a text, and neither may be turned into the other on the way in.
    void entityValueIdKeepsItsKind()
    {
        const EntityValueData numeric(17, 1, 2, 3, QStringLiteral("n"), QStringLiteral("e"), 0, false);
        const EntityValueData text(QStringLiteral("A-17"), 1, 2, 3, QStringLiteral("n"), QStringLiteral("e"), 0, false);
        // The stored type is checked and not just the value, because QVariant converts between
        // numbers and texts silently and would hide a change of kind.
        QCOMPARE(numeric.id.userType(), int(QMetaType::Int));
        QCOMPARE(text.id.toString(), QStringLiteral("A-17"));

        ServerComplexEntityValueData complex;
        complex.guid = QStringLiteral("g");
        const VaskEntityValueData vask(text, QStringLiteral("c"), QString(), QStringLiteral("s-1"), complex);
        // The cast limits the comparison to the part shared with the plain value, leaving out what
        // the submission adds.
        QCOMPARE(static_cast<const EntityValueData &>(vask), text);
        QCOMPARE(vask.complexValue->guid, QStringLiteral("g"));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TELVARION_TEST(ContentRecordsTest)
#include "ContentRecordsTest.moc"
