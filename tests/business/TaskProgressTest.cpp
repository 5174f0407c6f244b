/*
 * Runs TaskProgress on a real LocalStorage and database: opening an execution, loading questions,
 * producing and removing chains, and saving answers. content() describes a small check list,
 * saveContent() stores it, and buildFirstAnsweredChains() then opens the execution and stores its
 * first answers, so tests that need content keep to that order. Results are read twice where it
 * matters, through the progress and directly from storage, because the progress serves stored
 * answers from a copy that must follow each write. init() gives each test an empty database and a
 * progress with nothing open.
 */
#include "RequireWritten.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "business/task_progress/progress/TaskProgress.h"
#include "engine/answers/ChainManagerAnswer.h"
#include "engine/answers/text/StringAnswer.h"
#include "interactors/progress/ExecutionStateWriter.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/dao/SqlTransaction.h"
#include "storage/database/DatabaseManager.h"
#include "storage/database/UnsentExecutions.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"

#include <QTest>

namespace {

// The position orders a component among the others that are loaded with it and is independent of
// its id.
ComponentData component(int executionId, int id, int chainId, int questionId, ComponentType::Kind kind,
                        int position)
{
    ComponentData component;
    component.id = id;
    component.chainId = chainId;
    component.questionId = questionId;
    component.executionId = executionId;
    component.componentType = ComponentType(kind);
    component.position = position;
    component.isVisible = true;
    return component;
}

QuestionData question(int executionId, int id, int chainId, int position)
{
    QuestionData question;
    question.id = id;
    question.chainId = chainId;
    question.executionId = executionId;
    question.position = position;
    question.title = QStringLiteral("question %1").arg(id);
    return question;
}

/*
 * Chain 1: question 10 with a text (position 2) and a chain manager of chain 7 (position 1), question 11 with
 * a text (position 0). Chain 7 (produced): question 70 with texts 700 and 701.
 */
ReserveData content(int executionId, const QString &prefilled)
{
    ReserveData reserve;
    // The execution is optional in the reserve data, so it has to be filled in before its id can
    // be set.
    reserve.execution = ExecutionData();
    reserve.execution->id = executionId;
    ChainData first;
    first.id = 1;
    first.executionId = executionId;
    // Copied after the execution id was set, so both chains belong to the same execution.
    ChainData produced = first;
    produced.id = 7;
    produced.position = 1;
    reserve.chains = {first, produced};
    reserve.questions = {question(executionId, 10, 1, 0), question(executionId, 11, 1, 1),
                         question(executionId, 70, 7, 0)};
    // Listed out of position order, 100 at 2 before 101 at 1, so a load that forgets to sort
    // returns a visibly different list.
    reserve.components = {component(executionId, 100, 1, 10, ComponentType::InputString, 2),
                          component(executionId, 101, 1, 10, ComponentType::ChainManager, 1),
                          component(executionId, 110, 1, 11, ComponentType::InputString, 0),
                          component(executionId, 700, 7, 70, ComponentType::InputString, 0),
                          component(executionId, 701, 7, 70, ComponentType::InputString, 1)};
    // Each component gets its parameters, but only 101 names a chain to produce; that ties the
    // manager to chain 7.
    for (const ComponentData &component : reserve.components) {
        ComponentParamsData params;
        params.executionId = executionId;
        params.componentId = component.id;
        if (component.id == 101)
            params.producedChainId = 7;
        reserve.componentParams.append(params);
    }
    // Component 701 has both a prefilled value and a read-only answer, which lets a test see which
    // of them a new chain starts with.
    reserve.prefilledComponents = {PrefilledComponentData(700, prefilled, QString(), executionId),
                                   PrefilledComponentData(701, prefilled, QString(), executionId)};
    reserve.readOnlyAnswers = {
        ReadOnlyAnswerData(QJsonValue(QStringLiteral("read only")), QString(), {}, 701, executionId, {}, {})};
    return reserve;
}

// Keeps the order of the list, so comparing the ids checks the sorting as well as the content.
QList<int> idsOf(const QList<AnsweredComponentData> &components)
{
    QList<int> ids;
    for (const AnsweredComponentData &component : components)
        ids.append(component.id);
    return ids;
}

QList<int> positionsOf(const QList<ProducedChainItem> &chains)
{
    QList<int> positions;
    for (const ProducedChainItem &chain : chains)
        positions.append(chain.answeredPosition);
    return positions;
}

/** The positions of the chains a write gave; {-1} when the write was refused. */
QList<int> positionsOf(const boost::optional<QList<ProducedChainItem>> &chains)
{
    return chains ? positionsOf(*chains) : QList<int>{-1};
}

// Component 101 of question 10, in chain 1 at answered position 0 of execution 5. The execution is
// part of the key, so the key still means execution 5 while another one is open.
const ComponentIdItem managerKey(101, 1, 0, 10, 5);

/** Question 10 of the content with three more texts: 102 and 104 share position 1 with 101, 103 shares 2 with 100. */
void addTiedTexts(ReserveData &reserve, int executionId)
{
    // Pairs of component id and position. Rows that share a position have no order of their own,
    // which makes them the hard case for a copy that must list rows as storage does.
    for (const auto &idAndPosition : {qMakePair(102, 1), qMakePair(103, 2), qMakePair(104, 1)}) {
        reserve.components.append(
            component(executionId, idAndPosition.first, 1, 10, ComponentType::InputString, idAndPosition.second));
        ComponentParamsData params;
        params.executionId = executionId;
        params.componentId = idAndPosition.first;
        reserve.componentParams.append(params);
    }
}

// Writes each row as id:position:text, for example "100:2:five", so that a failed comparison shows
// order and content at a glance.
QString describe(const QList<AnsweredComponentData> &rows)
{
    QStringList texts;
    for (const AnsweredComponentData &row : rows)
        texts.append(QStringLiteral("%1:%2:%3").arg(row.id).arg(row.position).arg(row.stringAnswer));
    return texts.join(QLatin1Char(' '));
}

} // namespace

class TaskProgressTest : public QObject
{
    Q_OBJECT

private:
    // Each of these members uses the ones declared above it, the progress through a plain pointer
    // to the storage. Being last, the progress is also destroyed first, while the storage still
    // exists.
    DatabaseManager m_database;
    StateDataRepository m_states{&m_database};
    LocalStorage m_storage{&m_database, &m_states};
    QScopedPointer<TaskProgress> m_progress;

    // Own-task content saves no prefilled values; they reach the table as an activity save leaves them.
    void saveContent(int executionId, const QString &prefilled)
    {
        // The same content is used for both writes, so the prefilled values belong to the
        // components just saved.
        const ReserveData reserve = content(executionId, prefilled);
        QVERIFY(m_storage.saveReserveData(reserve));
        QVERIFY(m_database.executionDao()->savePrefilledComponents(reserve.prefilledComponents, true));
    }

    // The first question or component of executions 5 (open) and 6 whose rows from the progress differ from
    // storage's; empty when none does.
    QString mismatchWithStorage()
    {
        // Compares at two levels, whole questions and then single components, since the progress
        // offers a separate call for each. It returns at the first difference and describes it, so
        // QCOMPARE with an empty string prints the cause.
        struct Instance
        {
            int chainId;
            int answeredPosition;
            int questionId;
        };
        // Chain 7 at position 1 has rows only after a chain was produced; until then both sides
        // must agree that there is nothing.
        const QList<Instance> questions{{1, 0, 10}, {1, 0, 11}, {7, 1, 70}, {7, 0, 70}, {1, 1, 10}};
        // Execution 5 is the open one in the test that uses this, and 6 is not, so reads for an
        // execution other than the open one are covered too.
        for (const int executionId : {5, 6}) {
            for (const Instance &question : questions) {
                const QList<AnsweredComponentData> served = m_progress->storedQuestionAnswers(
                    executionId, question.chainId, question.answeredPosition, question.questionId);
                const QList<AnsweredComponentData> read = m_storage.getQuestionAnsweredComponents(
                    executionId, question.chainId, question.answeredPosition, question.questionId);
                // List equality takes order into account, so two rows of one position that changed
                // places count as a difference.
                if (!(served == read))
                    return QStringLiteral("question %1 of execution %2: %3 instead of %4")
                        .arg(question.questionId)
                        .arg(executionId)
                        .arg(describe(served), describe(read));
                // Both lists are equal by now, so going through the rows read from storage covers
                // the served ones as well.
                for (const AnsweredComponentData &row : read) {
                    const QList<AnsweredComponentData> servedRow = m_progress->storedComponentAnswers(
                        executionId, row.chainId, row.answeredPosition, row.id);
                    const QList<AnsweredComponentData> readRow =
                        m_storage.getAnsweredComponent(executionId, row.chainId, row.answeredPosition, row.id);
                    if (!(servedRow == readRow))
                        return QStringLiteral("component %1 of execution %2: %3 instead of %4")
                            .arg(row.id)
                            .arg(executionId)
                            .arg(describe(servedRow), describe(readRow));
                }
            }
        }
        return QString();
    }

    QString storedText(int executionId, int chainId, int position, int componentId)
    {
        const QList<AnsweredComponentData> rows =
            m_storage.getAnsweredComponent(executionId, chainId, position, componentId);
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.first().stringAnswer;
    }

private slots:
    void init()
    {
        QVERIFY(DatabaseManager::removeDatabase());
        DatabaseManager::openDatabase();
        // A new progress for each test, made after the database is open, so no execution or copied
        // answers are left from the test before.
        m_progress.reset(new TaskProgress(&m_storage, nullptr));
    }

    // Without an open execution the calls have to fail quietly: they return false or an empty
    // result, some log a warning, and nothing reaches storage.
    void nothingHappensBeforeAnExecutionIsOpen()
    {
        MessageCatcher catcher;
        int executionId = -1;
        QVERIFY(!m_progress->currentExecutionId(executionId));
        // On failure the output argument keeps the value the caller gave it.
        QCOMPARE(executionId, -1);
        QVERIFY(catcher.contains(QStringLiteral("Empty m_currentExecutionId value")));
        QVERIFY(!m_progress->addProducedChain(managerKey, 7));
        QVERIFY(m_progress->storedChainAnswers(1, 0).isEmpty());
        m_progress->loadQuestionComponents(5, 1, 10, 0, true);
        QVERIFY(m_progress->componentItems().isEmpty());
        QVERIFY(!m_progress->rebuildAnsweredChains());
        VaskReserveData vask;
        QVERIFY(!m_progress->vaskReserveData(vask));
        QVERIFY(catcher.contains(QStringLiteral("Empty vaskReserveData value")));
        QVERIFY(!m_progress->hasVaskReserveData());
        QVERIFY(m_progress->componentConditions().isEmpty());
        // Compared with a default object to show that none of the calls above stored anything for
        // execution 5.
        QCOMPARE(m_storage.getExecutionAnswers(5), AnsweredExecutionData());
    }

    // Opening an execution puts a new state in place of the old one instead of refilling it, so
    // nothing of execution 5 can be found after 6 is opened.
    void openingStoresTheBuiltChainsAndReplacesThePreviousExecution()
    {
        saveContent(5, QStringLiteral("five"));
        saveContent(6, QStringLiteral("six"));
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(5));
        int executionId = 0;
        QVERIFY(m_progress->currentExecutionId(executionId));
        QCOMPARE(executionId, 5);
        // The built answers and the stored ones must be equal as soon as the execution is open,
        // before anything is saved by hand.
        QCOMPARE(m_storage.getExecutionAnswers(5), m_progress->state()->builtAnswers);
        m_progress->setCurrentPosition(1, 0);
        QVERIFY(m_progress->state()->findConditionAnswer(100));

        // Holding the pointer keeps the old state alive, so the new one cannot land at the same
        // address and make the comparison below meaningless.
        const QSharedPointer<TaskProgressState> first = m_progress->state();
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(6));
        QVERIFY(m_progress->state() != first);
        // Asks for execution 5 while 6 is open; the answer of component 100, found earlier, must
        // not turn up now.
        m_progress->setCurrentPosition(1, 0, 5);
        QVERIFY(!m_progress->state()->findConditionAnswer(100));
    }

    void sendsTheBuiltChainsOfTheOpenExecution()
    {
        // The conference's state is written from the open execution and its built chains: none before one opens.
        int executionId = -1;
        QVERIFY(!m_progress->currentExecutionId(executionId));
        QVERIFY(m_progress->answeredChains().questionChains.isEmpty());

        saveContent(5, QStringLiteral("five"));
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(5));
        const ServerAnswersRequest request = m_progress->answeredChains();
        // Only chain 1 is built at the start. Chain 7 is in the content too, but it is produced by
        // the manager, so it is not sent until then.
        QCOMPARE(request.questionChains.size(), 1);
        QCOMPARE(request.questionChains.first().id, 1);
        QVERIFY(m_progress->currentExecutionId(executionId));
        int first = -1;
        int second = -1;
        // The message is written from the id and the built chains of the open execution, the same
        // two things a caller has at hand after opening one.
        const ExecutionStateMessage message = ExecutionStateWriter(&m_storage).changeExecutionStateMessage(
            executionId, m_progress->state()->builtAnswers.chains, first, second);
        QCOMPARE(message.type, QStringLiteral("change-execution-state"));
        QCOMPARE(message.state.id, 5);
        QCOMPARE(message.state.selectedChains.size(), 1);
    }

    // A question belongs to a chain instance when both chain id and answered position match.
    // Questions 51 and 52 go to chain 5 at position 2 and 53 to chain 5 at position 0. Chain 6 at
    // position 2 gets none, although its position matches. The grouping uses only its arguments,
    // so no execution has to be open.
    void groupsQuestionsUnderTheirChainInstance()
    {
        const QList<AnsweredChainData> chains = {
            AnsweredChainData(5, 0, 0, 1, QStringLiteral("five"), {}, {}, 0, {}),
            AnsweredChainData(5, 2, 0, 1, QStringLiteral("five again"), {}, {}, 0, {}),
            AnsweredChainData(6, 2, 0, 1, QStringLiteral("six"), {}, {}, 0, {})};
        const QList<AnsweredQuestionData> questions = {AnsweredQuestionData(51, 5, 2, 1, {}, {}, false, 3, {}),
                                                       AnsweredQuestionData(52, 5, 2, 1, {}, {}, false, 1, {}),
                                                       AnsweredQuestionData(53, 5, 0, 1, {}, {}, false, 0, {})};
        const QList<ChainProgressItem> items = m_progress->groupAnsweredChains(chains, questions);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(1).name, QStringLiteral("five again"));
        QCOMPARE(items.at(1).questions.size(), 2);
        // Sorted by position within the chain: 52 has position 1 and 51 has position 3, the
        // reverse of the order they were given in.
        QCOMPARE(items.at(1).questions.at(0).questionId, 52);
        QCOMPARE(items.at(1).questions.at(1).questionId, 51);
        QCOMPARE(items.at(0).questions.size(), 1);
        QVERIFY(items.at(2).questions.isEmpty());
    }

    void loadsAWholeChainOrOneBuiltQuestion()
    {
        saveContent(5, QStringLiteral("five"));
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(5));

        // Question id 0 stands for the whole chain. The components of its questions then come in
        // one list sorted by their own position: 110 at 0, 101 at 1, 100 at 2, so question 11
        // comes before question 10.
        m_progress->loadQuestionComponents(5, 1, 0, 0, true);
        QVERIFY(m_progress->isLoadedFromStoredAnswers());
        QCOMPARE(idsOf(m_progress->questionComponents()), (QList<int>{110, 101, 100}));
        QCOMPARE(m_progress->componentItems().size(), 3);

        // The last argument chooses the source: true reads stored answers, false takes the built
        // ones, and isLoadedFromStoredAnswers() reports which was used.
        m_progress->loadQuestionComponents(5, 1, 10, 0, false);
        QVERIFY(!m_progress->isLoadedFromStoredAnswers());
        QCOMPARE(idsOf(m_progress->questionComponents()), (QList<int>{101, 100}));
        QCOMPARE(m_progress->componentItems().size(), 2);

        MessageCatcher catcher;
        // Question 99 does not exist. The lists left by the load before must be emptied, not kept,
        // and an unknown question is no reason for a warning.
        m_progress->loadBuiltComponents(5, 1, 99, 0);
        QVERIFY(m_progress->questionComponents().isEmpty());
        QVERIFY(m_progress->componentItems().isEmpty());
        QCOMPARE(catcher.count(QtWarningMsg), 0);
    }

    // The two executions have different prefilled texts, "five" and "six", so the stored text
    // shows whose content a new chain was filled from.
    void newProducedChainStartsFromItsOwnExecutionsValues()
    {
        saveContent(5, QStringLiteral("five"));
        saveContent(6, QStringLiteral("six"));
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(5));

        QCOMPARE(positionsOf(m_progress->addProducedChain(managerKey, 7)), QList<int>{1});
        QCOMPARE(storedText(5, 7, 1, 700), QStringLiteral("five"));
        // Component 701 has a prefilled "five" as well, and the read-only answer takes precedence
        // over it.
        QCOMPARE(storedText(5, 7, 1, 701), QStringLiteral("read only"));

        // Another execution of the same check list is open: the values still come from execution 5.
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(6));
        // The key names execution 5, so the chain is added there after position 1, and the
        // returned list holds the earlier chain too.
        QCOMPARE(positionsOf(m_progress->addProducedChain(managerKey, 7)), (QList<int>{1, 2}));
        QCOMPARE(storedText(5, 7, 2, 700), QStringLiteral("five"));
    }

    /**
     * The rows of a question, or of a component, that the progress serves from its copy of the stored
     * answers are those storage reads, order included (rows of one position in the order storage lists
     * them), whoever wrote last.
     */
    void storedRowsAreWhatStorageReads()
    {
        // Both executions get the same content with tied positions, so a difference between them
        // can come only from the writes that follow.
        for (const int executionId : {5, 6}) {
            ReserveData reserve = content(executionId, QStringLiteral("value"));
            addTiedTexts(reserve, executionId);
            QVERIFY(m_storage.saveReserveData(reserve));
        }
        // Execution 6 is opened first so that it has stored rows of its own; 5 is opened last and
        // stays the open one.
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(6));
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(5));
        QCOMPARE(mismatchWithStorage(), QString());

        // A produced chain is stored by its own write, at answered position 1.
        QCOMPARE(positionsOf(m_progress->addProducedChain(managerKey, 7)), QList<int>{1});
        QCOMPARE(mismatchWithStorage(), QString());

        // Saved answers are listed last, in the order saved: rows of one position change places.
        for (const int componentId : {104, 102, 100, 104}) {
            // Component 104 is saved twice so that a row moved to the end has to move there again
            // past 102, which shares position 1 with it. Component 100 does the same against 103
            // at position 2.
            QVERIFY(m_progress->saveAnswer(ComponentIdItem(componentId, 1, 0, 10, 5),
                                           QSharedPointer<Answer>(new StringAnswer(
                                               QStringLiteral("saved %1").arg(componentId), ValidationItem()))));
            QVERIFY(m_progress->rebuildAnsweredChains());
            QCOMPARE(mismatchWithStorage(), QString());
        }

        // Written by someone else, directly to storage.
        AnsweredComponentData row = m_storage.getAnsweredComponent(5, 1, 0, 103).value(0);
        // The row is a copy, and saving it goes past the progress altogether; the comparison that
        // follows passes only if the progress notices the write.
        row.stringAnswer = QStringLiteral("from elsewhere");
        QVERIFY(m_storage.saveAnsweredComponents({row}));
        QCOMPARE(mismatchWithStorage(), QString());
        QCOMPARE(m_progress->storedComponentAnswers(5, 1, 0, 103).value(0).stringAnswer, QStringLiteral("from elsewhere"));

        // Written and taken back.
        {
            // The block limits the transaction to these steps. Inside it both sides must already
            // see the new text, which means the progress may have copied a value that is about to
            // vanish.
            SqlTransaction transaction;
            row.stringAnswer = QStringLiteral("taken back");
            QVERIFY(m_storage.saveAnsweredComponents({row}));
            QCOMPARE(mismatchWithStorage(), QString());
            transaction.rollback();
        }
        QCOMPARE(mismatchWithStorage(), QString());
        // After the rollback the earlier text has to be back; a copy taken inside the transaction
        // and kept would still say "taken back".
        QCOMPARE(m_progress->storedComponentAnswers(5, 1, 0, 103).value(0).stringAnswer, QStringLiteral("from elsewhere"));

        // Another execution's writes leave the open one's rows as they are.
        QVERIFY(m_storage.saveAnswer(ComponentIdItem(102, 1, 0, 10, 6),
                                     QSharedPointer<Answer>(new StringAnswer(QStringLiteral("six"), ValidationItem()))));
        QCOMPARE(mismatchWithStorage(), QString());
    }

    /**
     * The manager's chains are read sorted by position however the answer stores them, and the read writes nothing:
     * neither the stored order nor the execution's revision changes. A removal, the inspector's, is stored.
     */
    void producedChainsAreReadSortedWithoutAWrite()
    {
        saveContent(5, QStringLiteral("five"));
        REQUIRE_WRITTEN(m_progress->buildFirstAnsweredChains(5));
        // Two calls give chain instances at positions 1 and 2.
        QVERIFY(m_progress->addProducedChain(managerKey, 7));
        QVERIFY(m_progress->addProducedChain(managerKey, 7));

        // The answer is taken from storage, reversed and saved again through storage, which is how
        // the stored order becomes 2, 1 without help from the progress.
        const QSharedPointer<ChainManagerAnswer> answer = m_storage.getComponentItem(5, 1, 0, 101)
                                                              ->answer.dynamicCast<ChainManagerAnswer>();
        std::reverse(answer->producedChains.begin(), answer->producedChains.end());
        QVERIFY(m_storage.saveAnswer(managerKey, answer));

        const AnsweredComponentData stored = m_storage.getAnsweredComponent(5, 1, 0, 101).first();
        QCOMPARE(stored.listAnswer, (QVector<QVariant>{2, 1}));
        // The revision is optional, so its presence is checked before it is dereferenced at the
        // end of the test. It serves as the trace of a write: a read must leave it equal, a
        // removal must raise it.
        const boost::optional<qint64> revision = UnsentExecutions::standingOf(5).revision;
        QVERIFY(revision);

        QCOMPARE(positionsOf(m_progress->producedChains(managerKey)), (QList<int>{1, 2}));
        // Read a second time, since a first read that stored the sorted list would go unnoticed by
        // the positions alone; the checks below compare the row and the revision.
        QCOMPARE(positionsOf(m_progress->producedChains(managerKey)), (QList<int>{1, 2}));
        QCOMPARE(m_storage.getAnsweredComponent(5, 1, 0, 101).first(), stored);
        QCOMPARE(UnsentExecutions::standingOf(5).revision, revision);

        // The second moves down to the first one's place, where the server will number it.
        QCOMPARE(positionsOf(m_progress->removeProducedChain(managerKey, m_progress->producedChains(managerKey).first())),
                 QList<int>{1});
        QCOMPARE(storedText(5, 7, 2, 700), QStringLiteral("<none>"));
        // The remaining chain is now numbered 1, its old rows at position 2 are gone, and the
        // manager's stored list shrinks from 2, 1 to 1.
        QCOMPARE(m_storage.getAnsweredComponent(5, 1, 0, 101).first().listAnswer, QVector<QVariant>{1});
        // Unlike the reads above, the removal is a write, so the revision must have grown.
        QVERIFY(*UnsentExecutions::standingOf(5).revision > *revision);
    }
};

TELVARION_TEST(TaskProgressTest)
#include "TaskProgressTest.moc"
