/*
 * Makes the database refuse writes while an execution's page is open, then compares what the page
 * was told, what the view models show and what the tables hold. The refusal comes from
 * RefusedAnswerWrites, from PageCap or from a trigger, depending on which rows have to fail. Most
 * tests go in the same order: store a starting state, empty the message list, refuse, act,
 * compare, then lift the refusal and repeat the action. The repeat shows that the refusal was the
 * cause and that the failed try left nothing in the way. One test refuses nothing and deletes the
 * answers instead, to check that the message names a different cause.
 */
#include "AttachmentFixture.h"
#include "ChainManagerFixture.h"
#include "ChoiceFixture.h"
#include "ExecutionScreenFixture.h"
#include "FakeDBusService.h"
#include "InfoEvents.h"
#include "MessageCatcher.h"
#include "PageCap.h"
#include "RefusedAnswerWrites.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What a full disk has the page say: the text follows the cause, and space is the cause here.
const QString spaceText =
    QStringLiteral("Изменения не сохранены: не удалось записать данные на устройство. Проверьте свободное место и повторите.");

// Returns -1 when the statement fails or gives no row, so a broken query cannot pass for an empty
// table. The query runs on the default connection.
int count(const QString &statement)
{
    QSqlQuery query;
    return query.exec(statement) && query.next() ? query.value(0).toInt() : -1;
}

/** The rows of the chain manager's chain 7 in execution 5: chains, questions and components. */
QList<int> chainSevenRows()
{
    // Comparing the three counts as one list also catches a chain stored in part, such as a chain
    // row without its components.
    return {count(QStringLiteral("SELECT COUNT(*) FROM answeredchaindata WHERE id = 7 AND executionId = 5")),
            count(QStringLiteral("SELECT COUNT(*) FROM answeredquestiondata WHERE chainId = 7 AND executionId = 5")),
            count(QStringLiteral("SELECT COUNT(*) FROM answeredcomponentdata WHERE chainId = 7 AND executionId = 5"))};
}

// Caught messages begin with the number of their kind and ": ". The colon belongs to the
// comparison: without it a kind 1 would also match a kind 12.
bool isError(const QString &message)
{
    return message.startsWith(QStringLiteral("%1: ").arg(int(InfoConnectionsModel::ERROR)));
}

enum Kind { Text, Number, SingleChoice, MultipleChoice, Date, Photo };

// Ids of the components that the tests add to the content of the fixtures. They have to differ
// from the ids used there, such as 11, 16, 30, 31 and 32, because components are looked up by id.
constexpr int dateId = 40;
constexpr int photoId = 41;
constexpr int documentId = 34;

/** The choices of the choice fixture with a date and a photo component. */
ReserveData everyKind()
{
    using namespace ExecutionFixture;
    ReserveData reserve = ChoiceFixture::choices();
    reserve.components << component(dateId, ComponentType::Date, 1, 101, 13)
                       << component(photoId, ComponentType::Photo, 1, 101, 14);
    return reserve;
}

} // namespace

// QTest keeps the values of a data column by their meta type, so addColumn<Kind>() needs this
// declaration. It has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

/**
 * The screen's writes when the device cannot store them: nothing is announced as saved, the page is told,
 * and storage keeps what it held.
 */
class FullDiskComponentsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    // The kind decides how the answer is entered before the clear, and the id says which component
    // gets it.
    void aClearThatIsNotStoredAnnouncesNothingAndKeepsTheAnswer_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("componentId");
        QTest::newRow("text") << Text << 11;
        QTest::newRow("number") << Number << 16;
        QTest::newRow("single choice") << SingleChoice << 30;
        QTest::newRow("multiple choice") << MultipleChoice << 31;
        QTest::newRow("date") << Date << dateId;
        QTest::newRow("photo") << Photo << photoId;
    }

    void aClearThatIsNotStoredAnnouncesNothingAndKeepsTheAnswer()
    {
        QFETCH(Kind, kind);
        QFETCH(int, componentId);
        AttachmentFixture fixture;
        fixture.show(everyKind());
        MessageCatcher quiet;
        QObject *answered = fixture.shown(componentId);
        QVERIFY(answered);
        // Every branch has to leave a stored answer behind, or the clear would have nothing to
        // lose. A choice takes two calls, picking index 0 and then saving, while a date is stored
        // by the pick alone.
        switch (kind) {
        case Text: ComponentFixture::typeAndSave(answered, QStringLiteral("kept")); break;
        case Number: ComponentFixture::typeAndSave(answered, QStringLiteral("42")); break;
        case SingleChoice:
        case MultipleChoice:
            call(answered, "setAnswerLiveData", {0});
            call(answered, "onSaveButtonClicked");
            break;
        case Date: call(answered, "onDatePick", {QStringLiteral("05.03.2024")}); break;
        case Photo:
            fixture.attach(photoId, ComponentType(ComponentType::Photo), QStringLiteral("/photos/kept.jpg"));
            break;
        }
        // The page shows the question again, with the stored answer in every component.
        fixture.showChain(0);
        // Looked up again because the page was shown anew: the checks below are about the
        // component now on the page, not the one that took the answer.
        BaseComponentViewModel *viewModel = fixture.shown(componentId);
        QVERIFY(viewModel);
        const AnsweredComponentData before = fixture.stored(componentId);
        QVERIFY(!(before == fixture.storage()->getAnsweredComponent(5, 1, 0, 12).value(0)));
        const QString state = viewModel->state();
        const int files = fixture.storage()->getFileAttachments(5).size();
        // Messages are emptied and the spy is made only now, so that neither counts what entering
        // the answer announced.
        fixture.messages.clear();
        QSignalSpy saved(viewModel, &BaseComponentViewModel::saved);

        RefusedAnswerWrites refused;
        // Without an active refusal the clear would simply succeed, and the checks below would
        // fail for a misleading reason.
        QVERIFY(refused.isActive());
        // The result is kept and checked last. A failed check leaves the test function at once, so
        // the signal, the message and the stored rows get to report before it.
        const bool cleared = viewModel->clearComponentItem();
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(isError(fixture.messages.first()), qPrintable(fixture.messages.first()));
        QCOMPARE(fixture.stored(componentId), before);
        QCOMPARE(viewModel->state(), state);
        // A file row goes only with its place in the answer.
        QCOMPARE(fixture.storage()->getFileAttachments(5).size(), files);
        QVERIFY(!cleared);

        // Space again: the same clear is stored.
        refused.lift();
        // Drops the error of the refused try, so an empty list at the end means that the second
        // clear reported nothing.
        fixture.messages.clear();
        QVERIFY(viewModel->clearComponentItem());
        QVERIFY(!(fixture.stored(componentId) == before));
        QVERIFY(fixture.messages.isEmpty());
    }

    void aFileWhoseAnswerIsNotStoredLeavesNoRowToUpload_data()
    {
        // The second column holds the name of the method that the page calls with the picked file;
        // each kind of component has its own.
        QTest::addColumn<int>("componentId");
        QTest::addColumn<QByteArray>("pick");
        QTest::newRow("video") << 32 << QByteArray("onGalleryChoosen");
        QTest::newRow("document") << documentId << QByteArray("onDocumentSelected");
    }

    void aFileWhoseAnswerIsNotStoredLeavesNoRowToUpload()
    {
        QFETCH(int, componentId);
        QFETCH(QByteArray, pick);
        AttachmentFixture fixture;
        ReserveData reserve = AttachmentFixture::files();
        reserve.components << ExecutionFixture::component(documentId, ComponentType::Document, 1, 101, 9);
        fixture.show(reserve);
        MessageCatcher quiet;
        // The video component 32 comes with the fixture's files, while the document component was
        // added above and is built by its id.
        BaseAttachmentComponentViewModel *viewModel =
            componentId == 32 ? fixture.videoComponent() : fixture.build(componentId);
        QVERIFY(viewModel);
        QTemporaryDir picked;
        // The file exists on disk and both tries use it, so the refused write is the one thing
        // that differs between them.
        const QString file = writeFile(picked.filePath(QStringLiteral("picked.pdf")), "picked");
        fixture.messages.clear();

        RefusedAnswerWrites refused;
        QVERIFY(refused.isActive());
        call(viewModel, pick.constData(), {file});
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(isError(fixture.messages.first()), qPrintable(fixture.messages.first()));
        // The file must be missing from the view model's list, from the ids in the stored answer
        // and from the file rows. A row left without an id in the answer would be a file that no
        // component shows.
        QCOMPARE(viewModel->attachmentsCount(), 0);
        QCOMPARE(fixture.storedIds(componentId), QList<int>());
        // The page said the file was not attached: no row of it is left for the sending to upload.
        QCOMPARE(fixture.storage()->getFileAttachments(5), QList<AttachmentItem>());
        QCOMPARE(fixture.uploadRequests(), 0);

        refused.lift();
        fixture.messages.clear();
        call(viewModel, pick.constData(), {file});
        // Exactly one file after the second pick: a remnant of the refused try would make it two.
        QCOMPARE(viewModel->attachmentsCount(), 1);
        QCOMPARE(fixture.storedIds(componentId).size(), 1);
        QVERIFY(fixture.messages.isEmpty());
    }

    void aSaveIntoAnExecutionNoLongerStoredSaysSo()
    {
        ComponentFixture fixture;
        fixture.show();
        MessageCatcher quiet;
        BaseComponentViewModel *text = fixture.shown(11);
        QVERIFY(text);
        // The view model stays the same through the deletion below, as on a page that is already
        // open.
        QSignalSpy saved(text, &BaseComponentViewModel::saved);
        // The execution's answers are deleted while its page is open, as a new download of it does.
        QVERIFY(fixture.storage()->deleteAnsweredComponents(5, QString(), 1, 0));
        fixture.messages.clear();

        // The database takes writes here. What the save lacks is the stored row to write to, so it
        // must fail with its own text and not the one about space.
        ComponentFixture::typeAndSave(text, QStringLiteral("late"));
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(isError(fixture.messages.first()), qPrintable(fixture.messages.first()));
        // Space is not what is missing: the inspector is not sent to free some.
        QVERIFY2(fixture.messages.first().contains(QStringLiteral("больше не хранится на устройстве")),
                 qPrintable(fixture.messages.first()));
        QVERIFY(!fixture.messages.first().contains(QStringLiteral("свободное место")));
    }

    void aChainManagersChainIsAddedWholeOrNotAtAll()
    {
        // The produced chain's first text starts from a value the server gave, too large for the space
        // left: the chain must not stay without it.
        ReserveData reserve = ChainManagerFixture::managerContent();
        // 1 << 20 is 1,048,576 characters, so the value takes at least a mebibyte of the file.
        const QString large(1 << 20, QLatin1Char('p'));
        // The value belongs to component 700 of execution 5, the text in the manager's chain 7, so
        // every chain added needs room for a copy of it.
        reserve.readOnlyAnswers << ReadOnlyAnswerData(QJsonValue(large), large, {}, 700, 5, QString(), QString());
        ChainManagerFixture fixture(reserve);
        MessageCatcher quiet;
        // The first chain is added while there is still room. Its row counts are the state to
        // which the refused add must return.
        fixture.addChains(1);
        ChainManagerComponentViewModel *manager = fixture.manager();
        QVERIFY(manager);
        QCOMPARE(manager->chainSize(), 1);
        const QList<int> rows = chainSevenRows();
        QCOMPARE(rows.first(), 1);
        const AnsweredComponentData managerRow = fixture.stored(30);
        fixture.messages.clear();

        // The pages that rows written over left free are given back first: the file holds only what is used.
        QSqlQuery vacuum;
        // SQLite runs VACUUM only outside a transaction, so none may be open at this point. The
        // cap has to follow it, not precede it.
        QVERIFY(vacuum.exec(QStringLiteral("VACUUM")));
        PageCap cap;
        QVERIFY(cap.isCapped());
        call(manager, "onClickedAdd");
        // Neither the tables of the new chain nor the manager's own row may change: a manager that
        // listed a chain without rows would point to nothing.
        QCOMPARE(chainSevenRows(), rows);
        QCOMPARE(fixture.stored(30), managerRow);
        QCOMPARE(manager->chainSize(), 1);
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(isError(fixture.messages.first()), qPrintable(fixture.messages.first()));
        // The manager's page stays open: no chain was entered.
        QCOMPARE(fixture.shown(30), manager);

        cap.lift();
        fixture.messages.clear();
        call(manager, "onClickedAdd");
        // The chain from before plus the new one. A chain row left by the refused add would make
        // it 3.
        QCOMPARE(chainSevenRows().first(), 2);
        QVERIFY(fixture.messages.isEmpty());
    }

    void aChainManagersClearThatIsNotStoredKeepsItsChains()
    {
        ChainManagerFixture fixture;
        MessageCatcher quiet;
        const QList<int> positions = fixture.addChains(2);
        // Both chains share chain id 7 and component id 700, so the position is what tells their
        // answers apart.
        for (int position : positions)
            QVERIFY(fixture.progress.saveAnswer(ComponentIdItem(700, 7, position, 70, 5),
                                            QSharedPointer<Answer>(new StringAnswer("x", ValidationItem()))));
        fixture.showChain(0);
        ChainManagerComponentViewModel *manager = fixture.manager();
        // The labels are built from the answers, which were saved past the manager, so it has to
        // read them before a label is taken.
        call(manager, "updateChainAnswers");
        const QString label = call(manager, "chainLabel", {0, 0}).toString();
        // Makes sure the label really shows the answer. Otherwise the comparison after the refused
        // clear could pass with two empty labels.
        QVERIFY(label.contains(QLatin1Char('x')));
        fixture.messages.clear();

        RefusedAnswerWrites refused;
        QVERIFY(refused.isActive());
        const bool cleared = manager->clearComponentItem();
        // One message for the whole clear, and every chain keeps its answers and its label.
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(isError(fixture.messages.first()), qPrintable(fixture.messages.first()));
        for (int position : positions)
            QCOMPARE(fixture.storage()->getAnsweredComponent(5, 7, position, 700).value(0).stringAnswer,
                     QStringLiteral("x"));
        QCOMPARE(call(manager, "chainLabel", {0, 0}).toString(), label);
        QVERIFY(!cleared);

        refused.lift();
        // The same clear now reaches the text in both chains, not only in the first one.
        QVERIFY(manager->clearComponentItem());
        for (int position : positions)
            QCOMPARE(fixture.storage()->getAnsweredComponent(5, 7, position, 700).value(0).stringAnswer, QString());
    }

    void openingATaskWhoseChainsAreNotStoredTellsThePage()
    {
        ExecutionScreenFixture screen;
        MessageCatcher quiet;
        QSqlQuery refuse;
        // The trigger aborts each insert of a chain with the text SQLite gives for a full disk,
        // and the page is expected to answer with the text about space. A TEMP trigger exists only
        // on the connection that creates it, so the storage has to write through that same one.
        QVERIFY(refuse.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_chains BEFORE INSERT ON answeredchaindata "
                                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        screen.openOwnTask();
        QVERIFY2(screen.parts.events.contains(messageOf(InfoConnectionsModel::ERROR,
                                                        spaceText)),
                 qPrintable(screen.parts.events.join(QLatin1Char('|'))));
        // Zero rows means that no chain of the task was kept. A failed query would give -1 and not
        // pass.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM answeredchaindata WHERE executionId = 5")), 0);

        // Space again: the next opening stores them and says nothing.
        QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER refuse_chains")));
        screen.parts.events.clear();
        // Opens the same execution 5 on the same model, so the refused opening must not have left
        // it unable to load.
        screen.model.loadDataAndBuildChains(5, QStringLiteral("my"));
        QVERIFY(screen.parts.events.filter(QStringLiteral("error: ")).isEmpty());
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM answeredchaindata WHERE executionId = 5")) > 0);
    }

    void conditionsThatAreNotStoredAnnounceNoSave()
    {
        ComponentFixture fixture;
        fixture.show();
        MessageCatcher quiet;
        BaseComponentViewModel *a = fixture.shown(11);
        QVERIFY(a);
        // Component 12 is B. It is hidden at first, and the answer "yes" in A, component 11, makes
        // it visible once everything can be stored.
        QVERIFY(!fixture.shown(12));
        QSignalSpy saved(a, &BaseComponentViewModel::saved);

        // A's answer is stored; what its condition decides for B is not.
        RefusedAnswerWrites refused(12);
        // The id limits the refusal to the row of component 12, so A's own answer still gets
        // through.
        QVERIFY(refused.isActive());
        ComponentFixture::typeAndSave(a, QStringLiteral("yes"));
        QCOMPARE(fixture.stored(11).stringAnswer, QStringLiteral("yes"));
        QVERIFY(!fixture.stored(12).isVisible);
        // A's answer is in storage, yet saved is not sent: a save counts as done only when the
        // visibility it decides is stored too.
        QCOMPARE(saved.count(), 0);
        QCOMPARE(fixture.messages.size(), 1);
        QVERIFY2(isError(fixture.messages.first()), qPrintable(fixture.messages.first()));
        QVERIFY(fixture.messages.first().contains(spaceText));

        refused.lift();
        fixture.messages.clear();
        // The component is looked up again and gets a spy of its own, since the first spy is tied
        // to the view model fetched earlier.
        BaseComponentViewModel *again = fixture.shown(11);
        QSignalSpy savedAgain(again, &BaseComponentViewModel::saved);
        // A already holds "yes" in storage. Saving the equal value must still run the conditions
        // again, or B would stay hidden.
        ComponentFixture::typeAndSave(again, QStringLiteral("yes"));
        QCOMPARE(savedAgain.count(), 1);
        QVERIFY(fixture.stored(12).isVisible);
        QVERIFY(fixture.messages.isEmpty());
    }
};

TELVARION_TEST(FullDiskComponentsTest)

#include "FullDiskComponentsTest.moc"
