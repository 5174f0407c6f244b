/*
 * Checks how a server reply becomes a task row in the two entry forms, and that storing keeps the
 * difference between zero, empty and unset. The form decides which id, type, document and source
 * the row takes from one and the same reply. Most tests only convert; the last one also inserts
 * the rows and asks SQL about NULL, which a read through the mappers might hide.
 */
#include "TestRegistry.h"

#include "DatabaseFixture.h"
#include "storage/dao/TaskDao.h"
#include "storage/dao/VaskTaskDataConversion.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse gives an empty object, so a typo in the JSON shows up as default values
// and not as an error here.
ServerVaskReserveData reply(const QByteArray &json)
{
    return ServerVaskReserveData::fromJson(QJsonDocument::fromJson(json).object());
}

// The step's guid "g-1" and the header's id "s-9" differ on purpose, so a test can see which of
// them an entry took. The doc_id is present but null.
const QByteArray step = R"({"name": "Step", "guid": "g-1", "type": "document", "doc_id": null, "required": true,
                            "can_perform": true, "standard_entity_id": 5, "execution": {"id": "s-9"}})";

} // namespace

class VaskTaskEntriesTest : public QObject
{
    Q_OBJECT

private:
    DatabaseManager m_manager;

private slots:
    void init()
    {
        DatabaseFixture::freshDatabase();
    }

    void eventStepEntryTakesTheStepsOwnIds()
    {
        const TaskDbItem entry = makeVaskTaskData(reply(step), VaskTaskEntryForm::EventStep);
        QCOMPARE(entry.name, QStringLiteral("Step"));
        QCOMPARE(entry.sExecutionId, QStringLiteral("g-1"));
        QCOMPARE(entry.vaskType, QStringLiteral("document"));
        // A null doc_id counts as present and gives an empty string; only a reply without the key,
        // as in the last check, leaves it unset.
        QCOMPARE(entry.docId, boost::make_optional(QString()));
        QCOMPARE(entry.taskSource, QStringLiteral("VASK_ACTIVITIES"));
        QVERIFY(entry.required && entry.canPerform);
        QCOMPARE(entry.standardEntityId, 5);
        QVERIFY(!makeVaskTaskData(reply("{}"), VaskTaskEntryForm::EventStep).docId);
    }

    // The same reply as for the event step, but the type and the document are left out although
    // the reply has both.
    void submissionEntryTakesTheHeadersId()
    {
        const TaskDbItem entry = makeVaskTaskData(reply(step), VaskTaskEntryForm::Submission);
        QCOMPARE(entry.sExecutionId, QStringLiteral("s-9"));
        QVERIFY(entry.vaskType.isEmpty());
        QVERIFY(!entry.docId);
        QCOMPARE(entry.taskSource, QStringLiteral("NOTICES"));
    }

    // Set to zero is not the same as unset: the planned times and the distance hold a value, while
    // the creation time holds none.
    void bothFormsHavePresentZerosAndNoCreationTime()
    {
        for (VaskTaskEntryForm form : {VaskTaskEntryForm::Submission, VaskTaskEntryForm::EventStep}) {
            const TaskDbItem entry = makeVaskTaskData(reply(step), form);
            QCOMPARE(entry.executionId, 0);
            QCOMPARE(entry.plannedStartTime, boost::make_optional(Q_INT64_C(0)));
            QCOMPARE(entry.plannedFinishTime, boost::make_optional(Q_INT64_C(0)));
            QCOMPARE(entry.distance, boost::make_optional(0.0));
            QVERIFY(!entry.localCreatedAt);
            QVERIFY(!entry.isDownloadedWithServer);
        }
    }

    void storedEntriesKeepZerosAndTheMissingDocument()
    {
        TaskDao dao;
        QVERIFY(dao.insertTaskRows(
            {makeVaskTaskData(reply(step), VaskTaskEntryForm::EventStep),
             makeVaskTaskData(reply(R"({"execution": {"id": "s-10"}})"), VaskTaskEntryForm::Submission)},
            true));

        // Zero must be stored as 0 and not as NULL. The IS NOT NULL part makes a NULL come out as
        // 0; the equality alone would give NULL.
        QCOMPARE(DatabaseFixture::column(QStringLiteral(
                     "SELECT plannedStartTime IS NOT NULL AND plannedStartTime = 0 FROM taskdbitem ORDER BY sExecutionId")),
                 (QVariantList{1, 1}));
        // Sorted by platform id, "g-1" comes before "s-10". The event step's empty document id is
        // stored as a value, the submission's unset one as NULL.
        QCOMPARE(DatabaseFixture::column(QStringLiteral("SELECT docId IS NULL FROM taskdbitem ORDER BY sExecutionId")),
                 (QVariantList{0, 1}));
    }
};

TELVARION_TEST(VaskTaskEntriesTest)
#include "VaskTaskEntriesTest.moc"
