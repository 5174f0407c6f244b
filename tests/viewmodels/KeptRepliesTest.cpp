#include "FakeDBusService.h"
#include "KeptReplyRows.h"
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>


namespace {

QList<ReplyRoad> allRoads()
{
    return accountSideRoads() + taskSideRoads();
}


/** A header's text without its comments. */
QString declarationsOf(const QString &relativePath)
{
    QFile header(QStringLiteral(TELVARION_SOURCE_ROOT "/") + relativePath);
    if (!header.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(header.readAll());
    text.remove(QRegularExpression(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                   QRegularExpression::DotMatchesEverythingOption));
    return text;
}

/** The records the device keeps: every type a storage declaration takes or fills, alone or in a list. */
QSet<QString> keptRecordTypes()
{
    QSet<QString> types;
    QDirIterator headers(QStringLiteral(TELVARION_SOURCE_ROOT "/src/storage"), {QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
    static const QRegularExpression parameters(QStringLiteral(R"(\b\w+\s*\(([^;{)]*)\))"));
    static const QRegularExpression byReference(QStringLiteral(R"((?:const\s+)?(?:QList<|QVector<)?(\w+)>?\s*&)"));
    while (headers.hasNext()) {
        const QString text = declarationsOf(QDir(QStringLiteral(TELVARION_SOURCE_ROOT)).relativeFilePath(headers.next()));
        for (auto declaration = parameters.globalMatch(text); declaration.hasNext();) {
            const QString list = declaration.next().captured(1);
            for (auto type = byReference.globalMatch(list); type.hasNext();)
                types.insert(type.next().captured(1));
        }
    }
    for (const char *plain : {"bool", "int", "qint64", "QString", "QByteArray", "QVariant"})
        types.remove(QLatin1String(plain));
    return types;
}

/**
 * The operations of a class's header whose reply the device keeps: a parameter names the record by its
 * id (a type's id names a kind, not a record), and the success receives a kept record or a list of them.
 */
QStringList keptRecordRequestsDeclaredIn(const QString &relativePath, const QSet<QString> &kept)
{
    const QString text = declarationsOf(relativePath);
    static const QRegularExpression declaration(QStringLiteral(R"(\bvoid\s+(\w+)\s*\(([^;]*)\)\s*;)"));
    static const QRegularExpression identity(QStringLiteral(R"((?:int|QString\s*&)\s*(\w+Id)\b)"));
    static const QRegularExpression successParameter(QStringLiteral(R"(&\s*success\b)"));
    static const QRegularExpression received(
        QStringLiteral(R"(^(?:Success<|HandedOver<|std::function<void\()\s*(?:const\s+)?(?:QList<|QVector<)?\s*(\w+))"));
    QStringList requests;
    for (auto found = declaration.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        const QString parameters = match.captured(2);
        bool named = false;
        for (auto id = identity.globalMatch(parameters); id.hasNext();) {
            const bool aKind = id.next().captured(1).endsWith(QLatin1String("TypeId"));
            named = named || !aKind;
        }
        const int success = parameters.indexOf(successParameter);
        if (success < 0)
            continue;
        const QString before = parameters.left(success);
        const int start = std::max({before.lastIndexOf(QLatin1String("Success<")),
                                    before.lastIndexOf(QLatin1String("HandedOver<")),
                                    before.lastIndexOf(QLatin1String("std::function<void("))});
        const QString type = start < 0 ? QString() : received.match(before.mid(start)).captured(1);
        if (named && kept.contains(type) && !requests.contains(match.captured(1)))
            requests << match.captured(1);
    }
    return requests;
}

/** The repository's operations that call the REST client's operation, read from their definitions. */
QStringList repositoryCallersOf(const QString &restOperation)
{
    const QString text = declarationsOf(QStringLiteral("src/network/ApiRepository.cpp"));
    static const QRegularExpression definition(QStringLiteral(R"(\bvoid\s+ApiRepository::(\w+)\s*\()"));
    QStringList callers;
    QList<QRegularExpressionMatch> definitions;
    for (auto found = definition.globalMatch(text); found.hasNext();)
        definitions << found.next();
    for (int i = 0; i < definitions.size(); ++i) {
        const int from = definitions.at(i).capturedEnd();
        const int to = i + 1 < definitions.size() ? definitions.at(i + 1).capturedStart() : text.size();
        if (text.mid(from, to - from).contains(QStringLiteral("m_restApi->%1(").arg(restOperation)))
            callers << definitions.at(i).captured(1);
    }
    return callers;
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

    void aReplyCountsOnlyWhenItNamesWhatItAnswers_data() { addReplyRows(accountSideRoads()); }
    void aReplyCountsOnlyWhenItNamesWhatItAnswers() { checkReplyRow(); }

    void everyRequestOfAKeptRecordHasARow()
    {
        QStringList withRows;
        for (const ReplyRoad &road : allRoads())
            withRows << road.operation;
        const QSet<QString> kept = keptRecordTypes();
        QVERIFY(kept.contains(QStringLiteral("ReserveData")));
        const QStringList requests =
            keptRecordRequestsDeclaredIn(QStringLiteral("src/network/ApiRepository.h"), kept);
        QVERIFY(requests.contains(QStringLiteral("getTaskShort")));
        for (const QString &request : requests)
            QVERIFY2(withRows.contains(request), qPrintable(request + " has no row"));

        // The REST client's own requests of a kept record reach the table through the repository's callers.
        const QStringList restRequests = keptRecordRequestsDeclaredIn(QStringLiteral("src/network/RestApi.h"), kept);
        QVERIFY(restRequests.contains(QStringLiteral("getEventTasks")));
        for (const QString &request : restRequests) {
            const QStringList callers = repositoryCallersOf(request);
            QVERIFY2(!callers.isEmpty(), qPrintable(request + " is called by no operation of the repository"));
            for (const QString &caller : callers)
                QVERIFY2(withRows.contains(caller), qPrintable(request + " through " + caller + " has no row"));
        }
    }
};

TELVARION_TEST(KeptRepliesTest)

#include "KeptRepliesTest.moc"
