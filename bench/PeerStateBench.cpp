// Times a received "change-execution-state" applied to the conference's execution through the data
// channel's dispatch, as a ratio to a plain prepared INSERT OR REPLACE of the same answer rows in one
// transaction on the same file, at several sizes: each entry names one single choice of the execution
// and changes its value, so every run writes every row.

#include "BenchTiming.h"
#include "BenchWrites.h"
#include "interactors/conference/DataChannelMessageParser.h"
#include "interactors/conference/VKSInteractor.h"
#include "model/content/ExecutionData.h"
#include "model/content/answers/AnsweredComponentData.h"
#include "model/content/entities/EntityValueData.h"
#include "storage/dao/ExecutionDao.h"
#include "storage/database/DatabaseManager.h"
#include "storage/facade/LocalStorage.h"
#include "storage/repositories/StateDataRepository.h"
#include "storage/settings/SettingsStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The stored rows, both JSON texts and the session's execution state share this id, and the
// literal "s-5" is paired with it in each of those places, so change them together.
constexpr int executionId = 5;
// Every entry carries this same end time in both texts, so the two states differ only in the
// chosen value.
constexpr qint64 madeAt = 1797000000;

/** Execution 5 with one single choice per entry, each offering the values 1 and 2. */
void storeExecution(LocalStorage &storage, int size)
{
    ExecutionData execution;
    execution.id = executionId;
    execution.sId = QStringLiteral("s-5");
    BENCH_REQUIRE_WRITTEN(ExecutionDao().saveExecution(execution, true));
    QList<AnsweredComponentData> rows;
    QList<EntityValueData> values;
    // Component ids run from 1 to size under chain 1 and question 101, the numbers stateText
    // writes into its entries. A size of 1000 gives 1000 answer rows and 2000 offered values, two
    // per component.
    for (int component = 1; component <= size; ++component) {
        AnsweredComponentData row;
        row.id = component;
        row.chainId = 1;
        row.questionId = 101;
        row.executionId = executionId;
        row.sExecutionId = QStringLiteral("s-5");
        row.isVisible = true;
        row.componentType = ComponentType(ComponentType::ListSingleChoice);
        row.uuid = QStringLiteral("a-%1").arg(component);
        rows.append(row);
        for (int value : {1, 2})
            values << EntityValueData(value, component, component, executionId, QStringLiteral("v%1").arg(value),
                                      QString(), value, false);
    }
    BENCH_REQUIRE_WRITTEN(storage.saveAnsweredComponents(rows));
    BENCH_REQUIRE_WRITTEN(ExecutionDao().saveEntityValues(values, true));
}

/** A state whose entries choose the value in every single choice, found by their place. */
std::string stateText(int size, int value)
{
    QJsonArray entries;
    for (int component = 1; component <= size; ++component)
        entries.append(QJsonObject{{"id", component}, {"type", "list"}, {"answer", QJsonArray{value}},
                                   {"end_time", double(madeAt)}});
    // The choices sit one level down: this inner object becomes the answer of the chain_manager
    // component below, not a direct part of the selected chain.
    const QJsonObject produced{
        {"question_chains",
         QJsonArray{QJsonObject{{"id", 1}, {"position", 0}, {"execution_id", executionId},
                                {"questions", QJsonArray{QJsonObject{{"id", 101}, {"question_components", entries}}}}}}}};
    // The outer chain holds a single component whose id, 900000, lies above the largest size of
    // 20000, so it cannot coincide with the id of an entry.
    const QJsonObject chain{{"id", 1}, {"position", 0}, {"execution_id", executionId},
                            {"questions", QJsonArray{QJsonObject{
                                              {"id", 101},
                                              {"question_components",
                                               QJsonArray{QJsonObject{{"id", 900000}, {"type", "chain_manager"},
                                                                      {"answer", produced}}}}}}}};
    const QJsonObject message{{"type", "change-execution-state"},
                              {"state", QJsonObject{{"id", executionId}, {"uuid", "s-5"},
                                                    {"selected_chains", QJsonArray{chain}}}}};
    // Compact form adds no whitespace, so the reported state bytes count only the JSON itself.
    return QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString();
}

QList<QVariantList> answerRows()
{
    // Whole rows are read in the table's own column order, which plainInsert relies on because its
    // statement names no columns.
    QList<QVariantList> rows;
    QSqlQuery query(QStringLiteral("SELECT * FROM answeredcomponentdata"));
    const int columns = query.record().count();
    while (query.next()) {
        QVariantList values;
        for (int column = 0; column < columns; ++column)
            values.append(query.value(column));
        rows.append(values);
    }
    return rows;
}

// The same rows again through one prepared statement in one transaction.
void plainInsert(const QList<QVariantList> &rows)
{
    QSqlDatabase database = QSqlDatabase::database();
    database.transaction();
    QStringList marks;
    // One placeholder per column, so three columns would give "?,?,?". The first row sets the
    // width for all of them, and the list must not be empty; main checks that before calling.
    for (int column = 0; column < rows.first().size(); ++column)
        marks.append(QStringLiteral("?"));
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO answeredcomponentdata VALUES (") + marks.join(QLatin1Char(','))
                  + QLatin1Char(')'));
    for (const QVariantList &row : rows) {
        // Values are bound by position, and the positions start again after each exec, so one
        // prepared statement serves every row.
        for (const QVariant &value : row)
            query.addBindValue(value);
        query.exec();
    }
    database.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("TelvarionPeerStateBench"));
    // Test mode moves the QStandardPaths locations away from the user's real ones, so it has to be
    // on before any object below asks for a path.
    QStandardPaths::setTestModeEnabled(true);
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}"));
    QTemporaryDir folder;
    SettingsStore settings(folder.filePath(QStringLiteral("user.ini")), folder.filePath(QStringLiteral("deploy.ini")));
    DatabaseManager database;
    StateDataRepository states(&database);
    LocalStorage storage(&database, &states);
    VksSessionOptions options;
    // The address names a socket path that is not expected to exist, which keeps the run from
    // depending on a real bus.
    options.featuresBusAddress = QStringLiteral("unix:path=/nonexistent/bus");
    // The session gets pointers to the settings and the storage, so it is declared after them and
    // destroyed before them.
    VKSInteractor session(nullptr, &settings, nullptr, &storage, nullptr, VksTaskProgressHooks(), nullptr, options);
    QTextStream out(stdout);

    out << "state = dispatch of a change-execution-state whose entries each change one single choice; plain = "
           "prepared INSERT OR REPLACE of the same rows in one transaction\n"
           "entries\tstate bytes\tstate ms\tplain insert ms\tstate us/entry\tratio (state / plain)\n";
    for (const int size : {1000, 5000, 20000}) {
        // Each size starts from a new database, so rows of a smaller size neither remain in the
        // table nor reach answerRows.
        if (!DatabaseManager::removeDatabase()) {
            std::fprintf(stderr, "the previous database could not be removed\n");
            return 2;
        }
        DatabaseManager::openDatabase();
        storeExecution(storage, size);
        session.parser()->startConference();
        // The session is given the same id and "s-5" that the texts carry, before the first
        // dispatch, so that the state concerns the conference's own execution.
        session.setExecutionState(ExecutionStateMessage(QStringLiteral("change-execution-state"),
                                                        ExecutionState(true, executionId, {}, QStringLiteral("s-5"))));
        // Both texts are built before the clock starts, so making the JSON is not part of the
        // measured time.
        const std::string texts[] = {stateText(size, 1), stateText(size, 2)};
        // The counter alternates the texts: the first dispatch chooses 1, the next 2, then 1
        // again, so no dispatch repeats the value the previous one left.
        int turn = 0;
        const int runs = size >= 20000 ? 1 : 2;
        // Side by side: each round times the dispatch, then the plain insert of the rows it left, on the same file.
        const double stateMs =
            bestNanosecondsPerRun([&] { session.parser()->dispatch(texts[turn++ % 2]); }, runs) / 1e6;
        // Reading the rows back happens between the two timings and counts in neither.
        const QList<QVariantList> rows = answerRows();
        // The tests run left to right, so first() is reached only when there are rows. The last
        // one looks for a chosen value in the first component, since storeExecution alone already
        // leaves rows in the table.
        if (rows.isEmpty() || rows.first().size() < 2 || storage.getExecutionAnswers(executionId).components.first().listAnswer.isEmpty()) {
            std::fprintf(stderr, "the state wrote nothing: no figure to compare\n");
            return 2;
        }
        const double plainMs = bestNanosecondsPerRun([&] { plainInsert(rows); }, runs) / 1e6;
        // Milliseconds times 1000 over the size gives microseconds per entry: 50 ms for 1000
        // entries is 50. Either text would give the same byte count, as 1 and 2 are both one
        // digit.
        out << size << '\t' << texts[0].size() << '\t' << stateMs << '\t' << plainMs << '\t'
            << stateMs * 1000 / size << '\t' << stateMs / plainMs << '\n';
        out.flush();
    }
    // A database that cannot be removed at the end also yields exit code 2, even though all
    // figures are already printed.
    return DatabaseManager::removeDatabase() ? 0 : 2;
}
