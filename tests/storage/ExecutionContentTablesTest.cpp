/*
 * Writes and reads the tables that hold the content of an execution through ExecutionDao, on a
 * database migrated anew before each test. Objects are saved through the access class and read
 * back through it, or with plain SQL where the stored form matters, such as NULL against 0. Some
 * tests change rows by SQL first to see how the readers take values that the writers did not
 * produce. The builders at the top fill in rows around execution 5, and MessageCatcher supplies
 * the log where a reader's empty result alone would not show whether it failed.
 */
#include "DatabaseFixture.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "model/convert/ReserveDataConversion.h"
#include "storage/dao/ExecutionDao.h"

#include <QJsonDocument>

using namespace DatabaseFixture;

namespace {

// An empty sId is allowed: saveExecution stores such a header under a substitute text, as the
// first test shows.
ExecutionData header(int id, const QString &sId)
{
    ExecutionData execution;
    execution.id = id;
    execution.sId = sId;
    execution.status = QStringLiteral("new");
    return execution;
}

// By default the chain refers to header (5, x), which must be saved first or the foreign key
// refuses the row. With an empty text id the writer stores NULL and no header is needed.
ChainData chain(int id, int executionId = 5, const QString &sExecutionId = QStringLiteral("x"))
{
    return ChainData(id, QStringLiteral("chain %1").arg(id), 1, id, executionId, QString(), QString(), ShuffleType(),
                     sExecutionId);
}

// Rows built here can be stored without a header. The tests look them up again under chain 2 and
// question 3 of execution 5, so changing those numbers means changing the lookups too. A
// notificationLabelPosition of -1 stands for none and is stored as NULL.
ComponentData component(int id, const QVector<double> &coordinates, int notificationLabelPosition)
{
    return ComponentData(id, ComponentType(ComponentType::InputString), 0, QStringLiteral("header"), true, true, false,
                         ComponentPermission(ComponentPermission::ReadOnly), 2, 1, 3, 5, coordinates,
                         notificationLabelPosition, {QStringLiteral("A"), QStringLiteral("B")}, QString());
}

// Sets the two ids and leaves the other fields at their defaults, so a test can also see what an
// unset field becomes in the table.
ComponentParamsData params(int componentId)
{
    ComponentParamsData params;
    params.executionId = 5;
    params.componentId = componentId;
    return params;
}

// Keeps the order in which the messages came, because the tests check warnings by index.
QStringList messageTexts(const MessageCatcher &catcher, QtMsgType type)
{
    QStringList texts;
    for (const MessageCatcher::Message &message : catcher.messagesOfType(type))
        texts.append(message.text);
    return texts;
}

} // namespace

class ExecutionContentTablesTest : public QObject
{
    Q_OBJECT

private:
    // One object serves all tests while init replaces the database before each of them, so it must
    // not hold on to anything from the database that was open earlier.
    ExecutionDao m_dao;

private slots:
    void init() { freshDatabase(); }

    void headerSavedAgainIsUpdatedInPlace()
    {
        ExecutionData first = header(5, QStringLiteral("x"));
        first.isReadyToSend = true;
        first.isReadyToSendAt = 100;
        QVERIFY(m_dao.saveExecution(first, true));
        QVERIFY(m_dao.saveChains({chain(1)}, true));

        // Content received again: new values, but the header stays queued for sending.
        ExecutionData again = header(5, QStringLiteral("x"));
        again.status = QStringLiteral("in progress");
        // This object carries no ready flag and no time. The new status is taken over, while the
        // stored flag and the time 100 must survive.
        QVERIFY(m_dao.saveExecution(again, true));

        QList<ExecutionData> stored = m_dao.getExecutionsById(5);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().status, QStringLiteral("in progress"));
        QVERIFY(stored.first().isReadyToSend);
        QCOMPARE(stored.first().isReadyToSendAt, boost::optional<qint64>(100));
        // Shows that the header row was updated and not replaced: replacing deletes the old row
        // first, and the cascade from executiondata would have taken chain 1 with it.
        QCOMPARE(m_dao.getChainsByExecution(5).size(), 1);
        QCOMPARE(m_dao.getExecutionsReadyToSend().size(), 1);

        // Only the explicit update takes it out of the queue.
        QVERIFY(m_dao.updateExecutionReadyToSend(again));
        stored = m_dao.getExecutionsById(5);
        QVERIFY(!stored.first().isReadyToSend);
        QCOMPARE(stored.first().isReadyToSendAt, boost::optional<qint64>());
        QVERIFY(m_dao.getExecutionsReadyToSend().isEmpty());

        // A header without a server id is kept under "-".
        QVERIFY(m_dao.saveExecution(header(6, QString()), true));
        // The header's text id column is NOT NULL, so an empty id needs some text in its place.
        // Child rows differ: their empty text id becomes NULL.
        QCOMPARE(m_dao.getExecutionsById(6).value(0).sId, QStringLiteral("-"));
        QCOMPARE(m_dao.getExecutionsBySIdAndStandardEntity(QStringLiteral("-"), 0).size(), 1);
    }

    void failedRowEndsTheListAndTakesBackTheRowsBefore()
    {
        QVERIFY(m_dao.saveExecution(header(5, QStringLiteral("x")), true));
        // With false as the second argument a row whose key exists is an error; with true it takes
        // the place of the stored row.
        QVERIFY(m_dao.saveChains({chain(3)}, false));

        MessageCatcher catcher;
        // Chains 1 and 2 go in, 3 collides with the stored row, and the list ends there. Rolling
        // back removes 1 and 2 again, so only the earlier chain 3 is left.
        QVERIFY(!m_dao.saveChains({chain(1), chain(2), chain(3), chain(4)}, false));

        // A list is kept whole or not at all.
        QCOMPARE(column(QStringLiteral("SELECT id FROM chaindata ORDER BY id")), (QVariantList{3}));
        const QStringList warnings = messageTexts(catcher, QtWarningMsg);
        // One failure gives two warnings: the first names the table being written, the second
        // carries the driver's text.
        QCOMPARE(warnings.size(), 2);
        QCOMPARE(warnings.at(0), QStringLiteral("Inserting chaindata"));
        QVERIFY2(warnings.at(1).startsWith(QLatin1String("INSERT INTO ERROR: UNIQUE constraint failed")),
                 qPrintable(warnings.at(1)));
        // The transaction was closed: the next writer works.
        QVERIFY(m_dao.saveChains({chain(4)}, true));
        // These are chain 3 from the start and chain 4 from the last call.
        QCOMPARE(rowCount(QStringLiteral("chaindata")), 2);
    }

    // A reader that meets a missing table logs the failure and returns an empty list, the same
    // result as for no rows; only the log tells the two apart. The writer creates the table and
    // then stores its rows.
    void missingTableIsCreatedByItsWriterAndFailsItsReaders()
    {
        QVERIFY(exec(QStringLiteral("DROP TABLE groupbydata")));
        MessageCatcher catcher;
        QVERIFY(m_dao.getGroupByByExecution(5).isEmpty());
        QVERIFY(m_dao.getGroupByByExecutionAndSId(5, QStringLiteral("x")).isEmpty());
        const QStringList warnings = messageTexts(catcher, QtWarningMsg);
        // Two readers with two warnings each: what was being read, then the driver's error. The
        // first text of each pair is compared whole, so rewording a log message breaks this test.
        QCOMPARE(warnings.size(), 4);
        QCOMPARE(warnings.at(0), QStringLiteral("Reading label WHERE executionId= 5 from local DB"));
        QVERIFY(warnings.at(1).startsWith(QLatin1String("SELECT ERROR: no such table")));
        QCOMPARE(warnings.at(2), QStringLiteral("Reading groupby WHERE executionId= x from local DB"));

        // Both rows belong to chain 1 of execution 5 and differ only in the component, 2 and 3.
        // The key does not include the component, so the second row replaces the first and one row
        // with component 3 is left.
        QVERIFY(m_dao.saveGroupBy({GroupByData(5, 1, 2, "a", "b", {}), GroupByData(5, 1, 3, "c", "d", {})}, true));
        const QList<GroupByData> stored = m_dao.getGroupByByChain(5, 1);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().questionComponentId, 3);
    }

    // An empty server id is no reference to a header: each writer stores NULL instead of a text no
    // header holds, which the foreign key would refuse.
    void emptyServerIdIsStoredAsNull()
    {
        // Must be an empty string and not a null one: Qt binds a null QString as NULL by itself,
        // so QString() would pass even if the writers converted nothing.
        const QString empty = QStringLiteral("");
        ChainData chainRow = chain(1, 5, empty);
        QuestionData question(1, {}, {}, 0, 1, 1, 5, 1, boost::none, empty);
        ComponentData componentRow = component(1, {}, -1);
        componentRow.sExecutionId = empty;
        ComponentConditionData condition(1, 5, 1, {}, {}, QStringLiteral("visible"), {}, {}, {}, empty);
        // The three empty texts are the ids of the execution, the actor and the project; all three
        // must end up as NULL.
        VaskComponentParamsData parameters(params(1), empty, empty, empty);
        VaskEntityData entity(EntityData(1, 1, 5, {}), empty);
        VaskEntityValueData value(EntityValueData(1, 1, 1, 5, {}, {}, 0, false), {}, {}, empty, boost::none);
        AttachmentEntityData attachment(1, {}, 5, 1, 1, empty);
        LabelData label(5, 1, 0, 1, {}, {}, {}, empty);
        GroupByData groupBy(5, 1, 1, {}, {}, empty);
        NotificationLabelData notificationLabel;
        notificationLabel.executionId = 5;
        notificationLabel.sExecutionId = empty;
        SelectedChainData selectedChain(1, 1, 0, 5, {}, empty);
        SelectedQuestionData selectedQuestion(1, 1, 5, 0, {}, empty);
        SelectedComponentData selectedComponent;
        selectedComponent.executionId = 5;
        selectedComponent.sExecutionId = empty;
        ReadOnlyAnswerData readOnly(QJsonValue(1), {}, {}, 1, 5, empty, {});
        ChainToChainData link(1, 1, 2, {}, 0, 5, empty);

        // No header is saved in this test. A text id other than NULL would therefore be refused by
        // the foreign key in these tables, and the save would return false.
        QVERIFY(m_dao.saveChains({chainRow}, true));
        QVERIFY(m_dao.saveChainToChains({link}, true));
        QVERIFY(m_dao.saveQuestions({question}, true));
        QVERIFY(m_dao.saveComponents({componentRow}, true));
        QVERIFY(m_dao.saveComponentConditions({condition}, true));
        // The writer also takes a list of the plain type; naming the list type selects the
        // overload that stores the server ids.
        QVERIFY(m_dao.saveComponentParams(QList<VaskComponentParamsData>{parameters}, true));
        QVERIFY(m_dao.saveEntities(QList<VaskEntityData>{entity}, true));
        QVERIFY(m_dao.saveEntityValues(QList<VaskEntityValueData>{value}, true));
        QVERIFY(m_dao.saveAttachmentEntities({attachment}, true));
        QVERIFY(m_dao.saveLabels({label}, true));
        QVERIFY(m_dao.saveGroupBy({groupBy}, true));
        QVERIFY(m_dao.saveNotificationLabels({notificationLabel}, true));
        QVERIFY(m_dao.saveSelectedChains({selectedChain}, true));
        QVERIFY(m_dao.saveSelectedQuestions({selectedQuestion}, true));
        QVERIFY(m_dao.saveSelectedComponents({selectedComponent}, true));
        QVERIFY(m_dao.saveReadOnlyAnswers({readOnly}, true));

        for (const char *table :
             {"chaindata", "chaintochaindata", "questiondata", "componentdata", "componentconditiondata",
              "componentparamsdata", "entitydata", "entityvaluedata", "attachmententitydata", "labeldata",
              "groupbydata", "notificationLabeldata", "selectedchaindata", "selectedquestiondata",
              "selectedcomponentdata", "readonlyanswerdata"}) {
            const QString nullServerIds = QStringLiteral("SELECT sExecutionId IS NULL FROM ") + QLatin1String(table);
            // A list with the single value 1 means both that exactly one row was written and that
            // its text id is NULL.
            QVERIFY2(column(nullServerIds) == QVariantList{1}, table);
        }
        QCOMPARE(column(QStringLiteral("SELECT sActorId IS NULL AND sProjectId IS NULL FROM componentparamsdata")),
                 QVariantList{1});
    }

    void componentColumnsReadBack()
    {
        // The first component has too few coordinates for a point, the second has one too many. A
        // single number is stored as no point and read as 0, 0; of three numbers the first two are
        // kept.
        QVERIFY(m_dao.saveComponents({component(1, {1.0}, -1), component(2, {55.75, 37.61, 3.0}, 4)}, true));

        const QList<ComponentData> stored = m_dao.getComponentsByExecution(5);
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).coordinates, (QVector<double>{0.0, 0.0}));
        QCOMPARE(stored.at(1).coordinates, (QVector<double>{55.75, 37.61}));
        QCOMPARE(stored.at(0).notificationLabelPosition, 0);
        QCOMPARE(stored.at(0).code, (QStringList{"A", "B"}));
        QCOMPARE(stored.at(0).permission.value(), int(ComponentPermission::ReadOnly));
        QCOMPARE(stored.at(0).componentType.value(), int(ComponentType::InputString));
        // The reader turns NULL into 0, so only SQL can show that the missing position was not
        // stored as a real 0.
        QCOMPARE(column(QStringLiteral("SELECT coordX IS NULL AND notificationLabelPosition IS NULL, code "
                                       "FROM componentdata WHERE id = 1")),
                 QVariantList{1});
        QCOMPARE(column(QStringLiteral("SELECT code FROM componentdata WHERE id = 1")), QVariantList{"A,B"});

        // The value 42 cannot come from the table, so it shows whether the call wrote to the
        // variable. Component 1 has a row with a NULL position, which gives true and 0; component
        // 99 has no row, which gives false and leaves 42 alone.
        int position = 42;
        QVERIFY(m_dao.getNotificationLabelPosition(5, 2, 1, position));
        QCOMPARE(position, 0);
        QVERIFY(m_dao.getNotificationLabelPosition(5, 2, 2, position));
        QCOMPARE(position, 4);
        position = 42;
        QVERIFY(!m_dao.getNotificationLabelPosition(5, 2, 99, position));
        QCOMPARE(position, 42);

        // Puts in values the writer would not produce. The code list is split at commas and empty
        // parts are dropped, so ",C,,D," gives C and D; a permission that is not a number is read
        // as 0.
        QVERIFY(exec(QStringLiteral("UPDATE componentdata SET code = ',C,,D,', permission = 'rw' WHERE id = 2")));
        const ComponentData second = m_dao.getComponentsByExecutionChainAndId(5, 2, 2).value(0);
        QCOMPARE(second.code, (QStringList{"C", "D"}));
        QCOMPARE(m_dao.getComponentPermissions(5, 2, 3, {1, 2}).value(2).value(), 0);
    }

    void longIdListsAreReadInChunks()
    {
        QList<ComponentData> components;
        QList<int> ids;
        // SQLite limits how many parameters one statement may bind, 999 by default in older
        // releases, so 2000 ids are more than a single IN list can be relied on to hold.
        for (int id = 1; id <= 2000; ++id) {
            components.append(component(id, {}, -1));
            ids.append(id);
        }
        QVERIFY(m_dao.saveComponents(components, true));

        MessageCatcher catcher;
        QCOMPARE(m_dao.getComponentPermissions(5, 2, 3, ids).size(), 2000);
        QVERIFY(m_dao.getComponentPermissions(5, 2, 3, {}).isEmpty());
        QVERIFY(m_dao.getEntitiesForComponents(5, {}).isEmpty());
        // An error in one of the chunks, or a statement built for an empty id list, would show up
        // as a warning even where the result looks right.
        QCOMPARE(catcher.count(QtWarningMsg), 0);
    }

    // The validation value may be of several JSON types but is kept in one text column; each case
    // names the text expected there, and a null variant stands for NULL.
    void parameterColumns_data()
    {
        QTest::addColumn<QJsonValue>("validationValue");
        QTest::addColumn<QVariant>("stored");

        // Seven digits on purpose: Qt's default formatting of a double keeps six significant
        // digits and would store 1.23457e+06.
        QTest::newRow("whole number") << QJsonValue(1234567) << QVariant("1234567");
        QTest::newRow("fraction") << QJsonValue(0.1) << QVariant("0.1");
        QTest::newRow("text") << QJsonValue("abc") << QVariant("abc");
        QTest::newRow("boolean") << QJsonValue(true) << QVariant("true");
        QTest::newRow("null") << QJsonValue() << QVariant();
    }

    void parameterColumns()
    {
        QFETCH(QJsonValue, validationValue);
        QFETCH(QVariant, stored);

        ComponentParamsData one = params(1);
        one.validationValue = validationValue;
        one.warning = QJsonObject{{"text", "careful"}};
        // An empty list is not the same as an unset one: it is stored as "[]" and not as NULL. The
        // reader then treats the empty array as no settings, as checked below.
        one.colorSettings = QList<ServerConditionalSettingData>();
        // Zero is a real value here and must come back as 0, not as an unset optional.
        one.producedChainId = 0;
        ComponentParamsData two = params(2);
        two.printSettings = PrintFormsParams(QStringLiteral("pdf"), QStringLiteral("[]"), false);
        QVERIFY(m_dao.saveComponentParams(QList<ComponentParamsData>{one, two}, true));

        QCOMPARE(column(QStringLiteral("SELECT validationValue FROM componentparamsdata WHERE componentId = 1"))
                     .value(0)
                     .toString(),
                 stored.toString());
        // The comparison above cannot tell NULL from an empty text, since both convert to an empty
        // string; this one can.
        QCOMPARE(column(QStringLiteral("SELECT validationValue IS NULL FROM componentparamsdata WHERE componentId = 1")),
                 QVariantList{stored.isNull() ? 1 : 0});
        QCOMPARE(column(QStringLiteral("SELECT colorSettings, warning IS NULL, confirm IS NULL FROM componentparamsdata "
                                       "WHERE componentId = 1")),
                 QVariantList{"[]"});

        const QList<ComponentParamsData> read = m_dao.getComponentParamsByExecution(5);
        QCOMPARE(read.size(), 2);
        // Held as text whatever was sent.
        QCOMPARE(read.at(0).validationValue, QJsonValue(stored.toString()));
        QCOMPARE(read.at(0).warning, one.warning);
        QVERIFY(read.at(0).confirm.isEmpty());
        QVERIFY(!read.at(0).colorSettings);
        QCOMPARE(read.at(0).producedChainId, boost::optional<int>(0));
        QVERIFY(!read.at(0).distanceFilter);
        QVERIFY(!read.at(0).printSettings);
        QCOMPARE(read.at(1).printSettings, two.printSettings);
    }

    // Sets columns by SQL to forms these parameter objects did not write. The validation type is
    // given by name, where EQ is read as 0 and NONE as 11, and the print settings are only partly
    // filled.
    void parameterRowsWrittenElsewhereReadTolerantly()
    {
        QVERIFY(m_dao.saveComponentParams(QList<ComponentParamsData>{params(1), params(2)}, true));
        QVERIFY(exec(QStringLiteral("UPDATE componentparamsdata SET validationType = 'EQ', documentFormats = 'pdf' "
                                    "WHERE componentId = 1")));
        QVERIFY(exec(QStringLiteral("UPDATE componentparamsdata SET validationType = 'NONE', withPrintForm = 0, "
                                    "colorSettings = '[{\"id\": 3, \"color\": \"#00ff00\"}]' WHERE componentId = 2")));

        const QList<ComponentParamsData> read = m_dao.getComponentParamsForComponents(5, {1, 2});
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).validationType.value(), 0);
        // Document formats alone do not make print settings. The second row shows that a
        // withPrintForm value does, even when it is 0 and so reads as false.
        QVERIFY(!read.at(0).printSettings);
        QCOMPARE(read.at(1).validationType.value(), 11);
        QVERIFY(read.at(1).printSettings);
        QVERIFY(!read.at(1).printSettings->withPrintForm);
        QVERIFY(read.at(1).colorSettings);
        QCOMPARE(read.at(1).colorSettings->value(0).color, QStringLiteral("#00ff00"));
    }

    void storedParametersKeepTheirServerIds()
    {
        // The parameters below carry the text id x, and the foreign key accepts them only once the
        // header (5, x) is stored.
        QVERIFY(m_dao.saveExecution(header(5, QStringLiteral("x")), true));
        QVERIFY(m_dao.saveComponentParams(
                    QList<VaskComponentParamsData>{VaskComponentParamsData(params(1), "x", "actor", "project")}, true));
        const QList<VaskComponentParamsData> read = m_dao.getComponentParamsByExecutionAndSId(5, QStringLiteral("x"));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().sActorId, QStringLiteral("actor"));
        QCOMPARE(read.first().sProjectId, QStringLiteral("project"));
    }

    // Component 10 has two entities and component 11 has one. The reader keeps one entity per
    // component, so three rows give a list of two, and for component 10 the later row wins.
    void entitiesOfOneComponentGiveTheRowReadLast()
    {
        QVERIFY(m_dao.saveEntities(QList<VaskEntityData>{VaskEntityData(EntityData(1, 10, 5, "first"), {}),
                                                         VaskEntityData(EntityData(2, 10, 5, "second"), {}),
                                                         VaskEntityData(EntityData(3, 11, 5, "other"), {})},
                                   true));

        const QList<EntityData> list = m_dao.getEntitiesByExecution(5);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name, QStringLiteral("second"));
        QCOMPARE(m_dao.getEntitiesForComponents(5, {10, 11}).value(10).name, QStringLiteral("second"));
    }

    void entityValuesComeNewestFirstWithTheirWholeComplexValue()
    {
        // The values refer to header (5, x) by their text id, so it must be stored before them.
        QVERIFY(m_dao.saveExecution(header(5, QStringLiteral("x")), true));
        ServerComplexEntityValueData complex(QStringLiteral("guid"), QStringLiteral("name"),
                                             ServerComplexEntityValueXsdData::fromJson(QJsonObject{
                                                 {"objectKind", QJsonObject{{"code", "k"}}}}),
                                             QVariantMap{{"inn", "7700"}}, QStringLiteral("header"),
                                             QStringLiteral("short"), QStringLiteral("special"));
        // The ids cover three forms: text made of digits, text with a letter, and a number. Only
        // the first value has a complex value, which makes its row easy to recognise after
        // reading.
        const QList<VaskEntityValueData> values = {
            VaskEntityValueData(EntityValueData(QStringLiteral("17"), 1, 10, 5, "a", "e", 0, false), "c", "v", "x",
                                complex),
            VaskEntityValueData(EntityValueData(QStringLiteral("17a"), 1, 10, 5, "b", "e", 1, false), {}, {}, "x",
                                boost::none),
            VaskEntityValueData(EntityValueData(3, 1, 10, 5, "c", "e", 2, true), {}, {}, "x", boost::none),
        };
        QVERIFY(m_dao.saveEntityValues(values, true));

        const QList<VaskEntityValueData> read = m_dao.getEntityValuesByExecutionAndSId(5, QStringLiteral("x"));
        QStringList names;
        for (const VaskEntityValueData &value : read)
            names.append(value.name);
        // Rows come back in the reverse of the order in which they were saved, so index 2 in the
        // checks below is the first value saved.
        QCOMPARE(names, (QStringList{"c", "b", "a"}));
        // An id made of digits comes back as a number although it was given as text, so "17" and
        // 17 are the same id to callers; "17a" stays text.
        QCOMPARE(read.at(2).id, QVariant(17));
        QCOMPARE(read.at(1).id, QVariant(QStringLiteral("17a")));
        QCOMPARE(read.at(2).code, QStringLiteral("c"));
        QCOMPARE(read.at(2).complexValue, boost::optional<ServerComplexEntityValueData>(complex));
        QVERIFY(!read.at(1).complexValue);

        // A row that holds only the guid, the name and the xsd part still gives its value.
        QVERIFY(exec(QStringLiteral("UPDATE entityvaluedata SET valueObject = NULL WHERE name = 'a'")));
        const VaskEntityValueData older = m_dao.getEntityValuesForComponents(5, {10}).values().last();
        QVERIFY(older.complexValue);
        QCOMPARE(older.complexValue->guid, QStringLiteral("guid"));
        QCOMPARE(older.complexValue->xsdData, complex.xsdData);
        QVERIFY(older.complexValue->header.isEmpty());

        // The plain reader leaves the stored members out.
        QCOMPARE(m_dao.getEntityValuesByExecution(5).size(), 3);
    }

    // In the reply the id 7 occurs twice, as a setting of chain 1 that concerns component 3, and
    // as component 7 with a visibility rule of its own. Both end up in one table, so
    // makeReserveData has to give one of them another id.
    void componentRuleAndChainSettingOfOneIdAreBothKept()
    {
        const ServerReserveData reply = ServerReserveData::fromJson(QJsonDocument::fromJson(R"({
            "execution": {"id": 5},
            "question_chains": [
                {"id": 1, "conditional_settings": [{"id": 7, "question_component_id": 3, "type": "visible",
                                                    "condition": {"c": 3}}]},
                {"id": 2, "questions": [{"id": 4, "question_components": [
                    {"id": 7, "visible_condition": {"c": 7}}]}]}
            ]})").object());
        const ReserveData data = makeReserveData(reply);
        // Saved with replacement on, so two conditions with the same key would leave one row
        // without any error.
        QVERIFY(m_dao.saveComponentConditions(data.componentConditions, true));

        QMap<int, int> idByComponent;
        for (const ComponentConditionData &condition : m_dao.getComponentConditionsByExecution(5))
            idByComponent.insert(condition.questionComponentId, condition.id);
        // The map is keyed by component, so two entries mean that both conditions survived. The
        // chain setting keeps its id 7 and the component's own rule has to take a different one.
        QCOMPARE(idByComponent.size(), 2);
        QCOMPARE(idByComponent.value(3), 7);
        QVERIFY(idByComponent.value(7) != 7);
    }

    void selectionsAndReadOnlyAnswersReadBack()
    {
        QVERIFY(m_dao.saveSelectedChains({SelectedChainData(1, 8, 0, 5, "old", {})}, true));
        // The same position in the same chain, now with 9 selected instead of 8. The selected
        // chain is not part of the key, so the new choice replaces the old one instead of standing
        // beside it.
        QVERIFY(m_dao.saveSelectedChains({SelectedChainData(1, 9, 0, 5, "new", {})}, true));
        const QList<SelectedChainData> chains = m_dao.getSelectedChainsByExecution(5);
        QCOMPARE(chains.size(), 1);
        QCOMPARE(chains.first().name, QStringLiteral("new"));
        QCOMPARE(chains.first().selectedChainId, 9);

        // Answers are kept as text whatever their JSON type: true becomes "true", and an object
        // becomes its compact JSON.
        QVERIFY(m_dao.saveReadOnlyAnswers({ReadOnlyAnswerData(QJsonValue(true), {}, {3, 5}, 1, 5, {}, {}),
                                           ReadOnlyAnswerData(QJsonValue(1234567), {}, {}, 2, 5, {}, {}),
                                           ReadOnlyAnswerData(QJsonValue(QJsonObject{{"a", 1}}), {}, {}, 3, 5, {}, {})},
                                          true));
        // The gallery column normally holds a list of numbers; a text that is not one is read as
        // an empty list and does not make the reader fail.
        QVERIFY(exec(QStringLiteral("UPDATE readonlyanswerdata SET galleryAnswer = 'photo' WHERE componentId = 2")));
        const QList<ReadOnlyAnswerData> answers = m_dao.getReadOnlyAnswersByExecution(5);
        QCOMPARE(answers.size(), 3);
        QCOMPARE(answers.at(0).value, QJsonValue(QStringLiteral("true")));
        QCOMPARE(answers.at(0).galleryAnswer, (QList<int>{3, 5}));
        QCOMPARE(answers.at(1).value, QJsonValue(QStringLiteral("1234567")));
        QVERIFY(answers.at(1).galleryAnswer.isEmpty());
        QCOMPARE(answers.at(2).value, QJsonValue(QStringLiteral(R"({"a":1})")));

        SelectedComponentData selected(4, "v", ComponentType(ComponentType::InputString), 7, "shown", {1}, 1, 2, 5, 0,
                                       "ok", AnswerGeoData({55.5, 37.5}, 1700000000, 4.5f, 1.5f, GeoStatus(9)), {});
        QVERIFY(m_dao.saveSelectedComponents({selected}, true));
        const SelectedComponentData read = m_dao.getSelectedComponentsByExecution(5).value(0);
        QCOMPARE(read.permission, 0);
        QCOMPARE(read.galleryAnswer, QList<int>{1});
        QCOMPARE(read.geoValue.coordinates, (QVector<double>{55.5, 37.5}));
        QCOMPARE(read.geoValue.timeline, qint64(1700000000));
        // The status goes in as GeoStatus(9) and is 0 when read, while the coordinates and the
        // time come back as they were given.
        QCOMPARE(read.geoValue.status.value(), 0);
        QCOMPARE(read.type.value(), int(ComponentType::InputString));

        UpdatedFieldsData fields;
        fields.executionId = 5;
        fields.sExecutionId = QStringLiteral("x");
        fields.startTime = 1;
        // The text id x has no header in this test. The save still works because updatedfieldsdata
        // is not among the tables that reference executiondata.
        QVERIFY(m_dao.saveUpdatedFields(fields, true));
        QCOMPARE(m_dao.getUpdatedFieldsByExecutionAndSId(5, QStringLiteral("x")).size(), 1);
        // Both ids have to match: the row of execution 5 is not found under 6, although the text
        // id is the same.
        QVERIFY(m_dao.getUpdatedFieldsByExecutionAndSId(6, QStringLiteral("x")).isEmpty());
    }
};

TELVARION_TEST(ExecutionContentTablesTest)
#include "ExecutionContentTablesTest.moc"
