/*
 * Checks that an asynchronous action may be executed again from inside one of its own callbacks
 * without destroying the closure that is running. A table of roads pairs an action class with the
 * report under test and a factory, and one data-driven test runs each row, using numbered marks
 * held by the closure to detect its destruction. A last test scans the source headers for classes
 * derived from AsyncAction and compares them with the table, so an action without a road fails.
 * The media files are written once beforehand and shared by the rows.
 */
#include "EventWait.h"
#include "TaskDetailsFixture.h"
#include "FakeDBusService.h"
#include "MediaFiles.h"
#include "TestRegistry.h"
#include "TestsSourceFolder.h"

#include "interactors/async/AttachmentUploaderAction.h"
#include "interactors/async/DownloadFileAction.h"
#include "interactors/async/GetAudioDurationAction.h"
#include "interactors/async/GroupAsyncAction.h"
#include "interactors/support/SupportAttachmentUploaderAction.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

/** A value a closure holds: each copy has a number of its own, and its destruction is noted. */
struct Mark
{
    // Shared by all marks and not emptied between rows. That does no harm, because numbers are not
    // reused and an old entry cannot match a new mark.
    static QSet<int> &destroyed()
    {
        static QSet<int> numbers;
        return numbers;
    }
    static int nextNumber()
    {
        static int last = 0;
        return ++last;
    }

    Mark() = default;
    // Deliberately copies nothing: number falls back to its initializer and draws a fresh value. A
    // defaulted copy constructor would repeat the source's number, and the end of any temporary
    // copy would then look like the end of the running closure.
    Mark(const Mark &) {}
    Mark &operator=(const Mark &) = delete;
    ~Mark() { destroyed().insert(number); }

    const int number = nextNumber();
};

/** Ends, from the event loop as a reply does, with its end or with an error. */
class ScriptedAction : public AsyncAction
{
public:
    explicit ScriptedAction(bool fails)
        : m_fails(fails)
    {
    }

    void execute(const Callback &onFinished, const Callback &onStep, const ErrorCallback &onError) override
    {
        // A second execute overwrites the callbacks of the first in these members, which is the
        // moment a closure still running could lose its storage.
        m_onFinished = onFinished;
        m_onStep = onStep;
        m_onError = onError;
        // The zero timer lets execute return before anything is reported. With m_context as its
        // context object, the timer is dropped when the action is destroyed, so the captured this
        // is not used afterwards.
        QTimer::singleShot(0, m_context.get(), [this] {
            if (m_fails)
                reportError(NetworkFailure(QStringLiteral("scripted failure"), NetworkFailure::Other));
            else
                reportFinished();
        });
    }

private:
    bool m_fails;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

// Selects which of the three callbacks of execute carries the closure under test.
enum class Report { Finished, Step, Error };

/** One road to an action's report, whose callback runs the same action again. */
struct Road
{
    /** The class of the action whose callback runs. */
    QString actionClass;
    Report report = Report::Finished;
    /** Makes the action, with what the server answers it. */
    std::function<std::unique_ptr<AsyncAction>(TaskDetailsFixture &, const QString &files)> make;
};

/** The server takes the upload of an answer photo of execution 5, or fails it. */
void serveUpload(TaskDetailsFixture &fixture, const QString &path, int status)
{
    // The status also picks the body: 200 answers with a JSON description of the stored file, any
    // other status with HTML that is not JSON.
    fixture.server().setReply(QStringLiteral("POST"), path, status,
                              status == 200 ? QByteArray(R"({"id":900,"url":"https:\/\/files.example\/900","size":12})")
                                            : QByteArray("<html>down</html>"));
}

// The key doubles as the name of the test row, so it must be unique: inserting a second road under
// the same text replaces the first. Building the table runs no action and scripts no reply; that
// happens when make is called.
QMap<QString, Road> roads()
{
    QMap<QString, Road> table;
    const auto group = [](bool fails) {
        // fails is captured by value because the returned lambda outlives this call.
        return [fails](TaskDetailsFixture &, const QString &) -> std::unique_ptr<AsyncAction> {
            auto batch = std::make_unique<GroupAsyncAction>();
            batch->add(std::make_unique<ScriptedAction>(fails));
            // The second action succeeds in either case, so the batch holds another action beside
            // the one that may fail.
            batch->add(std::make_unique<ScriptedAction>(false));
            return batch;
        };
    };
    table.insert(QStringLiteral("a group's error starts its next batch"),
                 {QStringLiteral("GroupAsyncAction"), Report::Error, group(true)});
    table.insert(QStringLiteral("a group's step starts its next batch"),
                 {QStringLiteral("GroupAsyncAction"), Report::Step, group(false)});
    table.insert(QStringLiteral("a group's end starts its next batch"),
                 {QStringLiteral("GroupAsyncAction"), Report::Finished, group(false)});

    const auto audio = [](const QString &name) {
        // Keeps only the file name; the directory arrives through make, since it belongs to the
        // test object.
        return [name](TaskDetailsFixture &, const QString &files) -> std::unique_ptr<AsyncAction> {
            return std::make_unique<GetAudioDurationAction>(files + QLatin1Char('/') + name);
        };
    };
    table.insert(QStringLiteral("a measured recording is measured again"),
                 {QStringLiteral("GetAudioDurationAction"), Report::Finished, audio(QStringLiteral("second.wav"))});
    table.insert(QStringLiteral("an unreadable recording is measured again"),
                 {QStringLiteral("GetAudioDurationAction"), Report::Error, audio(QStringLiteral("corrupt.wav"))});

    table.insert(QStringLiteral("a failed download starts again"),
                 {QStringLiteral("DownloadFileAction"), Report::Error,
                  [](TaskDetailsFixture &fixture, const QString &files) -> std::unique_ptr<AsyncAction> {
                      // The reply is scripted inside the factory, so it is in place before the
                      // test executes the action.
                      fixture.serveFile(QStringLiteral("/files/a.pdf"), "<html>down</html>", 500);
                      return std::make_unique<DownloadFileAction>(fixture.url(QStringLiteral("/files/a.pdf")),
                                                                  files + QStringLiteral("/a.pdf"),
                                                                  fixture.settings()->session());
                  }});
    table.insert(QStringLiteral("a failed answer file upload starts again"),
                 {QStringLiteral("AttachmentUploaderAction"), Report::Error,
                  [](TaskDetailsFixture &fixture, const QString &files) -> std::unique_ptr<AsyncAction> {
                      serveUpload(fixture, QStringLiteral("/api/v1/executions/5/images"), 503);
                      AttachmentItem photo;
                      photo.fileUrl = files + QStringLiteral("/photo.jpg");
                      photo.type = ComponentType(ComponentType::Photo);
                      // Must agree with the 5 in the path scripted above, or the upload would not
                      // reach that reply.
                      photo.executionId = 5;
                      photo.componentId = 11;
                      return std::make_unique<AttachmentUploaderAction>(photo, fixture.client.repository.get());
                  }});
    table.insert(QStringLiteral("an uploaded support file is uploaded again"),
                 {QStringLiteral("SupportAttachmentUploaderAction"), Report::Finished,
                  [](TaskDetailsFixture &fixture, const QString &files) -> std::unique_ptr<AsyncAction> {
                      serveUpload(fixture, QStringLiteral("/api/v1/support/attachments"), 200);
                      return std::make_unique<SupportAttachmentUploaderAction>(
                          SupportAttachmentItem(0, files + QStringLiteral("/photo.jpg"), QString()),
                          fixture.client.repository.get());
                  }});
    return table;
}

/** The classes of the program that derive from AsyncAction, read from their headers. */
QSet<QString> asyncActionClasses()
{
    QSet<QString> classes;
    // Captures the class name and the first base, which must be public: "class A final : public B"
    // gives A and B. Structs do not match.
    const QRegularExpression declaration(QStringLiteral(R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+))"));
    QMap<QString, QString> bases;
    QDirIterator headers(testsSourcePath(QStringLiteral("../src")), {QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (headers.hasNext()) {
        QFile header(headers.next());
        if (!header.open(QIODevice::ReadOnly))
            continue;
        auto matches = declaration.globalMatch(QString::fromUtf8(header.readAll()));
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            bases.insert(match.captured(1), match.captured(2));
        }
    }
    for (auto it = bases.cbegin(); it != bases.cend(); ++it) {
        QString base = it.value();
        // Climbs as long as the base is itself a declared class: with C from B and B from
        // AsyncAction, C starts at B and stops at AsyncAction. The explicit stop matters if
        // AsyncAction has a base of its own, as the climb would otherwise pass it.
        while (bases.contains(base) && base != QLatin1String("AsyncAction"))
            base = bases.value(base);
        if (base == QLatin1String("AsyncAction"))
            classes.insert(it.key());
    }
    return classes;
}

} // namespace

class AsyncActionCallbacksTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        QVERIFY(FakeDBusService::usePrivateSystemBus());
        QVERIFY(MediaFiles::writeWav(m_files.filePath(QStringLiteral("second.wav")), 1000));
        QFile corrupt(m_files.filePath(QStringLiteral("corrupt.wav")));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        // A run of one repeated byte, with no WAV header, gives the unreadable recording for the
        // error road.
        corrupt.write(QByteArray(4000, '\x5a'));
        // Closing flushes the bytes to disk before a row reads them; the photo below is closed by
        // its destructor when this method returns.
        corrupt.close();
        QFile photo(m_files.filePath(QStringLiteral("photo.jpg")));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write(MediaFiles::jpegWithExif());
    }

    // A callback may run its action again, as the sending queue does from an upload's failure: the
    // closure running is not destroyed by the new run's callbacks.
    void aCallbackMayRunItsActionAgain_data()
    {
        QTest::addColumn<QString>("road");
        // Rows carry only the name, and the test looks its road up again in a newly built table.
        for (const QString &name : roads().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void aCallbackMayRunItsActionAgain()
    {
        QFETCH(QString, road);
        const Road row = roads().value(road);
        // Declared before the action and so destroyed after it, which keeps the repository and the
        // server alive for as long as the action may use them.
        TaskDetailsFixture fixture;
        std::unique_ptr<AsyncAction> action = row.make(fixture, m_files.path());
        // Null on the roads of the other actions; a group needs a new batch before it can be run
        // again.
        auto *group = dynamic_cast<GroupAsyncAction *>(action.get());

        int reports = 0;
        bool ranAgain = false;
        bool survived = false;
        int secondEnds = 0;
        const Mark mark;
        const auto again = [&] {
            ranAgain = true;
            if (group) {
                group->clear();
                // The new batch holds one succeeding action, so the second run of a group ends
                // normally even on the road whose first batch failed.
                group->add(std::make_unique<ScriptedAction>(false));
            }
            // End and error both count as the end of the second run, because a road with a
            // scripted failure may well fail again.
            action->execute([&secondEnds] { ++secondEnds; }, [] {}, [&secondEnds](const QString &) { ++secondEnds; });
        };
        // The report under test runs the action again, once; the closure then reads what it holds.
        const auto report = [&reports, &ranAgain, &survived, again, mark] {
            ++reports;
            if (ranAgain)
                return;
            // Copied to the stack first, because mark itself would be gone if the closure were
            // destroyed. If the running copy holds number 5, the check after again() asks whether
            // 5 has been noted as destroyed; the ends of other copies do not matter.
            const int running = mark.number;
            again();
            survived = !Mark::destroyed().contains(running);
        };
        // Only the callback the row names gets the report, the other two do nothing. On the error
        // road a wrapper lambda holds the copy of report, so the mark dies with that wrapper.
        action->execute(row.report == Report::Finished ? AsyncAction::Callback(report) : AsyncAction::Callback([] {}),
                        row.report == Report::Step ? AsyncAction::Callback(report) : AsyncAction::Callback([] {}),
                        row.report == Report::Error ? AsyncAction::ErrorCallback([report](const QString &) { report(); })
                                                    : AsyncAction::ErrorCallback([](const QString &) {}));

        QVERIFY(QTest::qWaitFor([&] { return ranAgain; }, EventWait::limitMs));
        QVERIFY2(survived, "the running callback was destroyed by the run it started");
        QVERIFY(QTest::qWaitFor([&] { return secondEnds > 0; }, EventWait::limitMs));
        // Keeps the event loop running a little longer, so that a second end or a late report from
        // the first run shows up in the exact counts below.
        QTest::qWait(50);
        QCOMPARE(secondEnds, 1);
        QCOMPARE(reports, 1);
    }

    // Every action of the program has a road above.
    void everyActionHasARoad()
    {
        QSet<QString> covered;
        for (const Road &road : roads())
            covered.insert(road.actionClass);
        const QSet<QString> declared = asyncActionClasses();
        // Guards against a scan that found nothing: an empty set would make the comparison below
        // pass without checking anything.
        QVERIFY(declared.contains(QStringLiteral("GroupAsyncAction")));
        // The difference goes one way: it names declared classes that lack a road, while a road
        // for an undeclared class does not fail here.
        QCOMPARE(declared - covered, QSet<QString>());
    }
};

TELVARION_TEST(AsyncActionCallbacksTest)

#include "AsyncActionCallbacksTest.moc"
