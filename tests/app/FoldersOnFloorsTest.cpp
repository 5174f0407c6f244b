#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {

// The folders of src/ from the bottom floor up, as the readme's layout table lists them. A folder
// includes only folders on floors below its own; two folders on one floor include neither the other.
const QMap<QString, int> &floors()
{
    static const QMap<QString, int> table{
        {QStringLiteral("platform"), 1},  {QStringLiteral("common"), 2},       {QStringLiteral("model"), 3},
        {QStringLiteral("api"), 4},       {QStringLiteral("engine"), 5},       {QStringLiteral("storage"), 6},
        {QStringLiteral("business"), 7},  {QStringLiteral("network"), 8},      {QStringLiteral("device"), 8},
        {QStringLiteral("vks"), 9},       {QStringLiteral("interactors"), 10}, {QStringLiteral("viewmodels"), 11},
        {QStringLiteral("app"), 12},
    };
    return table;
}

QString sourceRoot()
{
    return QStringLiteral(TELVARION_SOURCE_ROOT "/src");
}

// "file: includes folder/..." for every include of a folder on the same floor or above.
QStringList includesUpward(const QString &folder)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"/]+)/[^\"]+\""));
    const QDir root(sourceRoot());
    const int floor = floors().value(folder);
    QStringList found;
    QDirIterator files(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << root.relativeFilePath(file.fileName()) + QStringLiteral(": cannot be read");
            continue;
        }
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            const QRegularExpressionMatch match = include.match(line);
            if (!match.hasMatch())
                continue;
            const QString target = match.captured(1);
            if (target == folder || !floors().contains(target))
                continue;
            if (floors().value(target) >= floor)
                found << root.relativeFilePath(file.fileName()) + QStringLiteral(": ") + line.trimmed();
        }
    }
    return found;
}

} // namespace

// The folders of the program stand on floors: an include reaches down, never up nor sideways, so no two
// folders need each other.
class FoldersOnFloorsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyFolderHasAFloor()
    {
        const QStringList folders = QDir(sourceRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : folders)
            QVERIFY2(floors().contains(folder), qPrintable(folder + QStringLiteral(" stands on no floor")));
        for (const QString &folder : floors().keys())
            QVERIFY2(folders.contains(folder), qPrintable(folder + QStringLiteral(" is gone from src")));
    }

    void includesReachOnlyFloorsBelow_data()
    {
        QTest::addColumn<QString>("folder");
        for (const QString &folder : floors().keys())
            QTest::newRow(qPrintable(folder)) << folder;
    }

    void includesReachOnlyFloorsBelow()
    {
        QFETCH(QString, folder);
        const QStringList upward = includesUpward(folder);
        QVERIFY2(upward.isEmpty(), qPrintable(upward.join(QLatin1Char('\n'))));
    }
};

TELVARION_TEST(FoldersOnFloorsTest)
#include "FoldersOnFloorsTest.moc"
