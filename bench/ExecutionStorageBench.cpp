// Times saving and loading one execution (content and an answer for every component) through the
// storage facade, as a ratio to plain prepared inserts and selects of the same rows in one
// transaction on the same file; then one answer saved into a small and a large execution.

#include "BenchTiming.h"
#include "BenchWrites.h"
#include "ExecutionReplyFixture.h"
#include "engine/answers/text/StringAnswer.h"
#include "model/convert/ReserveDataConversion.h"
#include "model/reply/ServerReserveData.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

namespace {

// Defines what counts as the same rows: the snapshot and plainSelects() both walk this list. A
// table that the facade writes but the list lacks would make the plain side do less work and raise
// the ratio. A misspelt name yields no rows rather than an error.
const QStringList savedTables = {
    "stagedata", "executiondata", "chaindata", "questiondata", "chaintochaindata", "componentconditiondata",
    "componentdata", "componentparamsdata", "entitydata", "entityvaluedata", "attachmententitydata",
    "selectedchaindata", "selectedquestiondata", "selectedcomponentdata", "readonlyanswerdata", "labeldata",
    "groupbydata", "notificationLabeldata", "StateData", "answeredchaindata", "answeredquestiondata",
    "answeredcomponentdata"};

using Rows = QList<QVariantList>;

struct Execution
{
    ReserveData content;
    QList<AnsweredChainData> chains;
    QList<AnsweredQuestionData> questions;
    QList<AnsweredComponentData> components;
};

// Takes the fixture's bytes through the reader and the converter, then derives one answered row
// from each chain, question and component of the converted content, so the answers refer to ids
// that the content has.
Execution execution(int chains, int questions, int components)
{
    Execution result;
    const QJsonObject reply =
        QJsonDocument::fromJson(ExecutionReplyFixture::reply(chains, questions, components)).object();
    result.content = makeReserveData(ServerReserveData::fromJson(reply));
    const int executionId = result.content.execution->id;
    for (const ChainData &chain : result.content.chains) {
        result.chains.append(AnsweredChainData(chain.id, 0, chain.position, executionId, chain.name, QString(),
                                               chain.color, 0, QString()));
    }
    for (const QuestionData &question : result.content.questions) {
        result.questions.append(AnsweredQuestionData(question.id, question.chainId, 0, executionId, question.title,
                                                     question.description, false, question.position, QString()));
    }
    for (const ComponentData &component : result.content.components) {
        AnsweredComponentData row;
        row.id = component.id;
        row.chainId = component.chainId;
        row.questionId = component.questionId;
        row.executionId = executionId;
        row.header = component.header;
        row.componentType = component.componentType;
        row.position = component.position;
        row.isVisible = true;
        row.uuid = QStringLiteral("uuid-%1").arg(component.id);
        row.endTime = 1700000000;
        // Text, number and list answers are filled in whatever the component type, so rows of
        // different kinds carry the same load. Value 17 is the first in the fixture's entity.
        row.stringAnswer = QStringLiteral("answer %1").arg(component.id);
        row.numericAnswer = component.id;
        row.listAnswer = {17};
        result.components.append(row);
    }
    return result;
}

// For the save figures this runs once untimed to fill an empty database, then timed over the same
// data, so the figure is for replacing an execution that is already stored.
void save(LocalStorage &storage, const Execution &execution)
{
    BENCH_REQUIRE_WRITTEN(storage.saveReserveData(execution.content));
    BENCH_REQUIRE_WRITTEN(storage.replaceAnsweredChain(execution.chains, execution.questions, execution.components));
}

Rows tableRows(const QString &table)
{
    Rows rows;
    QSqlQuery query(QStringLiteral("SELECT * FROM ") + table);
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList values;
        values.reserve(columns);
        for (int column = 0; column < columns; ++column)
            values.append(query.value(column));
        rows.append(values);
    }
    return rows;
}

// The same rows again, each table through one prepared statement, all in one transaction.
void plainInserts(const QMap<QString, Rows> &snapshot)
{
    // The default connection, which the QSqlQuery below also uses when no database is passed, so
    // the transaction covers the inserts. Without it each insert would commit on its own, and the
    // comparison would favour the facade.
    QSqlDatabase database = QSqlDatabase::database();
    database.transaction();
    for (auto table = snapshot.cbegin(); table != snapshot.cend(); ++table) {
        // The column count comes from the first row, so a table without rows has to be skipped.
        if (table->isEmpty())
            continue;
        QStringList marks;
        for (int column = 0; column < table->first().size(); ++column)
            marks.append(QStringLiteral("?"));
        QSqlQuery query;
        // No column names are given: values go in the order SELECT * returned them in tableRows(),
        // and three columns give VALUES (?,?,?). OR REPLACE is needed because the snapshot's rows
        // are still in the tables, where a plain INSERT would clash with their keys.
        query.prepare(QStringLiteral("INSERT OR REPLACE INTO ") + table.key() + QStringLiteral(" VALUES (")
                      + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
        for (const QVariantList &row : *table) {
            for (const QVariant &value : row)
                query.addBindValue(value);
            query.exec();
        }
    }
    database.commit();
}

// Copies out each value through tableRows() instead of counting in SQL, so that the plain side
// pays for reading the data. It does not filter by execution, which matches the facade's load
// because freshDatabase() leaves one execution per size.
int plainSelects()
{
    int count = 0;
    for (const QString &table : savedTables)
        count += tableRows(table).size();
    return count;
}

double milliseconds(const std::function<void()> &work, int runs)
{
    return bestNanosecondsPerRun(work, runs) / 1e6;
}

// Runs before each size, so rows of a smaller execution neither stay in the file nor get counted
// in the next snapshot.
void freshDatabase()
{
    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    DatabaseManager::openDatabase();
}

// One text answer saved into the first text component of the execution.
double oneAnswerMilliseconds(LocalStorage &storage, const Execution &execution)
{
    const auto text = std::find_if(execution.components.cbegin(), execution.components.cend(),
                                   [](const AnsweredComponentData &row) {
                                       return row.componentType.value() == ComponentType::InputString;
                                   });
    const ComponentIdItem key(text->id, text->chainId, 0, text->questionId, text->executionId);
    // Created outside the timed work, so the figure covers saveAnswer() alone. The 50 runs store
    // the same text, so from the second on they overwrite it with itself.
    const QSharedPointer<Answer> answer(new StringAnswer(QStringLiteral("changed"), ValidationItem()));
    return milliseconds([&] { BENCH_REQUIRE_WRITTEN(storage.saveAnswer(key, answer)); }, 50);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // The application name and test mode both change the paths QStandardPaths returns, so they are
    // set before the DatabaseManager exists. freshDatabase() deletes the database, and without
    // test mode these paths would be the user's ordinary ones.
    application.setApplicationName(QStringLiteral("TelvarionStorageBench"));
    QStandardPaths::setTestModeEnabled(true);
    // Prints the text of warnings alone; messages of other types, critical ones included, come out
    // without text.
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    DatabaseManager database;
    StateDataRepository states(&database);
    LocalStorage storage(&database, &states);
    QTextStream out(stdout);
    volatile int sink = 0;

    struct Row
    {
        int components = 0;
        int rows = 0;
        double saveMs = 0;
        double plainSaveMs = 0;
        double loadMs = 0;
        double plainLoadMs = 0;
    };
    // Collected first and printed afterwards, because the save and load tables both draw on the
    // same runs.
    QList<Row> results;
    for (const int chains : {5, 25, 50}) {
        freshDatabase();
        const Execution data = execution(chains, 10, 10);
        Row row;
        row.components = data.components.size();
        save(storage, data);
        QMap<QString, Rows> snapshot;
        for (const QString &table : savedTables) {
            snapshot.insert(table, tableRows(table));
            row.rows += snapshot.value(table).size();
        }
        // The execution of 500 components gets three runs, those of 2,500 and 5,000 get one, so
        // their figures are single timings and not the best of several.
        const int runs = row.components >= 2500 ? 1 : 3;
        // Side by side: each round times the program's save, then the plain inserts, on the same file.
        row.saveMs = milliseconds([&] { save(storage, data); }, runs);
        row.plainSaveMs = milliseconds([&] { plainInserts(snapshot); }, runs);
        row.loadMs = milliseconds(
            [&] {
                sink = storage.loadReserveData(data.content.execution->id).components.size()
                    + storage.getExecutionAnswers(data.content.execution->id).components.size();
            },
            runs);
        row.plainLoadMs = milliseconds([&] { sink = plainSelects(); }, runs);
        results.append(row);
    }

    out << "save = saveReserveData and the answered chains; plain = prepared INSERT OR REPLACE of the same rows "
           "in one transaction\n"
           "components\trows\tsave ms\tplain insert ms\tsave us/component\tratio (save / plain)\n";
    for (const Row &row : results) {
        out << row.components << '\t' << row.rows << '\t' << row.saveMs << '\t' << row.plainSaveMs << '\t'
            << row.saveMs * 1000 / row.components << '\t' << row.saveMs / row.plainSaveMs << '\n';
    }
    out << "\nload = loadReserveData and getExecutionAnswers; plain = SELECT * of the same tables\n"
           "components\tload ms\tplain select ms\tload us/component\tratio (load / plain)\n";
    for (const Row &row : results) {
        out << row.components << '\t' << row.loadMs << '\t' << row.plainLoadMs << '\t'
            << row.loadMs * 1000 / row.components << '\t' << row.loadMs / row.plainLoadMs << '\n';
    }
    out.flush();

    out << "\none answer saved (saveAnswer of a text component)\ncomponents\tms\tratio (ms over ms at the smallest)\n";
    double smallest = 0;
    // Chains and questions, with ten components per question: 50, 500 and 5,000 components. A
    // ratio that stays near 1 means the cost of one answer does not depend on the size of the
    // execution around it.
    for (const auto &size : {std::make_pair(1, 5), std::make_pair(5, 10), std::make_pair(50, 10)}) {
        freshDatabase();
        const Execution data = execution(size.first, size.second, 10);
        save(storage, data);
        const double ms = oneAnswerMilliseconds(storage, data);
        if (smallest == 0)
            smallest = ms;
        out << data.components.size() << '\t' << ms << '\t' << ms / smallest << '\n';
        out.flush();
    }
    BENCH_REQUIRE_WRITTEN(DatabaseManager::removeDatabase());
    return 0;
}
