#include "FakeDBusService.h"
#include "KeptReplyRoads.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(ReplyRoad)

namespace {

QList<ReplyRoad> allRoads()
{
    return accountReplyRoads() + journalReplyRoads() + stepAnswersReplyRoads();
}

QStringList errorsOf(const QStringList &messages)
{
    return messages.filter(QRegularExpression(QStringLiteral("^error: ")));
}

/**
 * The records whose replies the client keeps or acts on, as the repository hands them on. The
 * uploads' attachment records have their table with the uploads.
 */
const QStringList keptRecords{QStringLiteral("ProfileData"), QStringLiteral("IssueItem"),
                              QStringLiteral("ServerSignDocumentsResponse"),
                              QStringLiteral("ServerViolationDocumentData"), QStringLiteral("ServerViolationData")};

/** The repository's operations whose success gets one of the kept records, read from its header. */
QStringList requestsHandingOnKeptRecords()
{
    QFile header(QStringLiteral(TELVARION_SOURCE_ROOT "/src/network/ApiRepository.h"));
    if (!header.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(header.readAll());
    text.remove(QRegularExpression(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                   QRegularExpression::DotMatchesEverythingOption));
    const QRegularExpression declaration(QStringLiteral(R"(void\s+(\w+)\s*\(([^;]*)\)\s*;)"));
    const QRegularExpression handedOn(
        QStringLiteral(R"((?:Success<\s*(\w+)\s*>|std::function<void\(const (\w+) &\)>))"));
    QStringList requests;
    for (auto found = declaration.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        for (auto record = handedOn.globalMatch(match.captured(2)); record.hasNext();) {
            const QRegularExpressionMatch type = record.next();
            const QString name = type.captured(1).isEmpty() ? type.captured(2) : type.captured(1);
            if (keptRecords.contains(name) && !requests.contains(match.captured(1)))
                requests << match.captured(1);
        }
    }
    return requests;
}

} // namespace

/**
 * A 2xx reply that the client keeps or acts on counts only when it names what it answers. Each page
 * below sends its request once with a usable reply and once with each reply that names nothing: then
 * the page shows one error, tells no success and shows what it showed, and no table and no setting
 * changes.
 */
class KeptRepliesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(FakeDBusService::usePrivateSystemBus()); }

    void aReplyCountsOnlyWhenItNamesWhatItAnswers_data()
    {
        QTest::addColumn<ReplyRoad>("road");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");

        const QString unreadable = QStringLiteral("Ответ сервера не удалось прочитать.");
        for (const ReplyRoad &road : allRoads()) {
            const QByteArray name = road.operation.toUtf8();
            QTest::newRow(name + ": usable") << road << road.usable << QString();
            QTest::newRow(name + ": {}") << road << QByteArray("{}") << road.failure;
            QTest::newRow(name + ": empty") << road << QByteArray() << road.failure;
            QTest::newRow(name + ": []") << road << QByteArray("[]") << road.failure;
            QTest::newRow(name + ": null") << road << QByteArray("null") << unreadable;
            QTest::newRow(name + ": identity of the wrong type") << road << road.identityOfTheWrongType
                                                                  << road.failure;
            QTest::newRow(name + ": identity 0") << road << road.identityZero << road.failure;
            for (const auto &refused : road.alsoRefused)
                QTest::newRow(name + ": " + refused.first) << road << refused.second << road.failure;
        }
    }

    void aReplyCountsOnlyWhenItNamesWhatItAnswers()
    {
        QFETCH(ReplyRoad, road);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        MessageCatcher quiet;
        const std::unique_ptr<ReplyRoadScene> scene = road.scene();
        QVERIFY(scene->isPrepared());
        scene->server().setReply(road.method, road.path, 200, body);
        const int asked = scene->server().requests(road.method, road.path).size();
        const int shown = scene->messages().size();
        const QString tables = ReplyRoadSnapshots::database();
        const QByteArray settings = ReplyRoadSnapshots::file(scene->settingsFile());
        const QString page = scene->page();

        scene->press();
        QTRY_COMPARE(scene->server().requests(road.method, road.path).size(), asked + 1);
        if (failure.isEmpty()) {
            QTRY_VERIFY2(scene->successes() > 0, qPrintable(scene->messages().join(QLatin1Char('\n'))));
            QCOMPARE(errorsOf(scene->messages().mid(shown)), QStringList());
            return;
        }
        // A reply taken as done shows no error at all: QTRY would wait twice as long again to say so.
        const bool toldAnError =
            QTest::qWaitFor([&] { return !errorsOf(scene->messages().mid(shown)).isEmpty(); }, 5000);
        QVERIFY2(toldAnError, "no error shown");
        // Whatever the reply set going has run by now: the error is the end of it.
        QCoreApplication::processEvents();
        const QStringList errors = errorsOf(scene->messages().mid(shown));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(failure), qPrintable(errors.first()));
        QCOMPARE(scene->successes(), 0);
        QCOMPARE(scene->page(), page);
        QCOMPARE(ReplyRoadSnapshots::database(), tables);
        QCOMPARE(ReplyRoadSnapshots::file(scene->settingsFile()), settings);
    }

    void everyRequestOfAKeptRecordHasARow()
    {
        const QStringList requests = requestsHandingOnKeptRecords();
        QVERIFY(requests.size() > 5);
        QStringList withRows;
        for (const ReplyRoad &road : allRoads())
            withRows << road.operation;
        for (const QString &request : requests)
            QVERIFY2(withRows.contains(request), qPrintable(request + " has no row"));
    }
};

TELVARION_TEST(KeptRepliesTest)

#include "KeptRepliesTest.moc"
