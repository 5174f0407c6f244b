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
    return accountSideRoads() + taskSideRoads() + recordListSideRoads() + taskListSideRoads()
        + otherListReplyRoads();
}

/** A header's or a source's text without its comments. */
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

/**
 * The values a success parameter receives, as written in its type: `Success<A, B>`, `HandedOver<A>` or
 * `std::function<void(const A &, B)>`.
 */
QStringList receivedValues(const QString &parameters, int success)
{
    const QString before = parameters.left(success);
    static const QStringList wrappers{QStringLiteral("Success<"), QStringLiteral("HandedOver<"),
                                      QStringLiteral("std::function<void(")};
    int start = -1;
    QString wrapper;
    for (const QString &candidate : wrappers) {
        const int at = before.lastIndexOf(candidate);
        if (at > start) {
            start = at;
            wrapper = candidate;
        }
    }
    if (start < 0)
        return {QStringLiteral("?")};
    QString inside = before.mid(start + wrapper.size());
    inside.remove(QRegularExpression(QStringLiteral(R"(\)?>\s*(const)?\s*$)")));
    inside = inside.trimmed();
    QStringList values;
    int depth = 0;
    QString current;
    for (const QChar c : inside) {
        depth += c == QLatin1Char('<') ? 1 : c == QLatin1Char('>') ? -1 : 0;
        if (c == QLatin1Char(',') && depth == 0) {
            values << current;
            current.clear();
        } else {
            current += c;
        }
    }
    values << current;
    for (QString &value : values)
        value.remove(QRegularExpression(QStringLiteral(R"(\bconst\b|&|\s)")));
    values.removeAll(QString());
    return values;
}

/**
 * Whether a value is a record: anything but nothing, a flag, a number, a text, or a file's bytes
 * (a document handed over as it came, with nothing in it to name).
 */
bool isRecord(const QString &value)
{
    static const QStringList plain{QStringLiteral("bool"),    QStringLiteral("int"),     QStringLiteral("qint64"),
                                   QStringLiteral("quint64"), QStringLiteral("QString"), QStringLiteral("QByteArray")};
    return !plain.contains(value);
}

/** The operations of a class's header whose success receives a record or a list of records. */
QStringList recordRequestsDeclaredIn(const QString &relativePath)
{
    QString text = declarationsOf(relativePath);
    text = text.left(text.indexOf(QRegularExpression(QStringLiteral(R"(\bprivate\s*:)"))));
    static const QRegularExpression declaration(QStringLiteral(R"(\bvoid\s+(\w+)\s*\(([^;]*)\)\s*;)"));
    static const QRegularExpression successParameter(QStringLiteral(R"(&\s*success\b)"));
    QStringList requests;
    for (auto found = declaration.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        const QString parameters = match.captured(2);
        const int success = parameters.indexOf(successParameter);
        if (success < 0)
            continue;
        const QStringList values = receivedValues(parameters, success);
        if (std::any_of(values.cbegin(), values.cend(), isRecord) && !requests.contains(match.captured(1)))
            requests << match.captured(1);
    }
    return requests;
}

/** The operations declared after "private:" in the repository's header: helpers of the public ones. */
QStringList repositoryHelpers()
{
    const QString text = declarationsOf(QStringLiteral("src/network/ApiRepository.h"));
    const int from = text.indexOf(QRegularExpression(QStringLiteral(R"(\bprivate\s*:)")));
    QStringList helpers;
    static const QRegularExpression declaration(QStringLiteral(R"(\bvoid\s+(\w+)\s*\()"));
    for (auto found = declaration.globalMatch(text.mid(from)); found.hasNext();)
        helpers << found.next().captured(1);
    return helpers;
}

/**
 * The repository's public operations that reach the REST client's operation, read from their
 * definitions; a call through a private helper counts for the helper's own callers.
 */
QStringList repositoryCallersOf(const QString &call, const QStringList &helpers, int depth = 0)
{
    const QString text = declarationsOf(QStringLiteral("src/network/ApiRepository.cpp"));
    static const QRegularExpression definition(QStringLiteral(R"(\bvoid\s+ApiRepository::(\w+)\s*\()"));
    QStringList callers;
    QList<QRegularExpressionMatch> definitions;
    for (auto found = definition.globalMatch(text); found.hasNext();)
        definitions << found.next();
    const QRegularExpression calling(QStringLiteral(R"((?:m_restApi->|[^\w>.:])%1\s*\()").arg(call));
    for (int i = 0; i < definitions.size(); ++i) {
        const int from = definitions.at(i).capturedEnd();
        const int to = i + 1 < definitions.size() ? definitions.at(i + 1).capturedStart() : text.size();
        if (!text.mid(from, to - from).contains(calling))
            continue;
        const QString caller = definitions.at(i).captured(1);
        if (helpers.contains(caller) && depth < 4)
            callers << repositoryCallersOf(caller, helpers, depth + 1);
        else
            callers << caller;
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

    /** The reading of the declarations below sees records, and only records, where they are. */
    void recordRequestsAreReadFromTheDeclarations()
    {
        const QStringList repository = recordRequestsDeclaredIn(QStringLiteral("src/network/ApiRepository.h"));
        for (const char *record :
             {"login", "getTaskShort", "getNotices", "getNotificationHistory", "getTasks", "sendAnswers"})
            QVERIFY2(repository.contains(QLatin1String(record)), record);
        for (const char *plain : {"cancelAssignedTask", "markNotificationAsReaded", "competeEvent",
                                  "generatePaperTemplates", "getActivityDocument", "sendDailyTrack"})
            QVERIFY2(!repository.contains(QLatin1String(plain)), plain);
        const QStringList rest = recordRequestsDeclaredIn(QStringLiteral("src/network/RestApi.h"));
        for (const char *record : {"cancelAssignedTask", "sendAnswers", "generatePapersTemplates", "uploadPhoto"})
            QVERIFY2(rest.contains(QLatin1String(record)), record);
        const QStringList helpers = repositoryHelpers();
        // The upload helper is called by every kind's operation, whichever kind it sends.
        QStringList callers = repositoryCallersOf(QStringLiteral("uploadVideo"), helpers);
        callers.sort();
        QCOMPARE(callers, (QStringList{QStringLiteral("sendAudio"), QStringLiteral("sendDocument"),
                                       QStringLiteral("sendPhoto"), QStringLiteral("sendVideo")}));
    }

    /**
     * Every operation whose success receives a record or a list of records has rows: the repository's
     * by name, the REST client's through each repository operation that calls it.
     */
    void everyRequestOfARecordHasARow()
    {
        QStringList withRows;
        for (const ReplyRoad &road : allRoads())
            withRows << road.operation;
        QStringList missing;
        for (const QString &request : recordRequestsDeclaredIn(QStringLiteral("src/network/ApiRepository.h")))
            if (!withRows.contains(request))
                missing << request;
        const QStringList helpers = repositoryHelpers();
        for (const QString &request : recordRequestsDeclaredIn(QStringLiteral("src/network/RestApi.h"))) {
            const QStringList callers = repositoryCallersOf(request, helpers);
            if (callers.isEmpty())
                missing << request + QStringLiteral(" (called by no operation of the repository)");
            for (const QString &caller : callers)
                if (!withRows.contains(caller) && !missing.contains(caller))
                    missing << QStringLiteral("%1 through %2").arg(request, caller);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("without rows: ") + missing.join(QStringLiteral(", "))));
    }
};

TELVARION_TEST(KeptRepliesTest)

#include "KeptRepliesTest.moc"
