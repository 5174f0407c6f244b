#include "TestRegistry.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// Every library the program links is mapped and relocated before its first frame: what only a later
// feature needs is loaded when that feature starts.
class StartupLibrariesTest : public QObject
{
    Q_OBJECT

private slots:
    void loadsNoLibraryOfTheSmoothingFilterAtStart()
    {
        // The dynamic loader lists what it would map for the program, without running it.
        QProcess loader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
        loader.setProcessEnvironment(environment);
        loader.setProcessChannelMode(QProcess::MergedChannels);
        loader.start(QStringLiteral(TELVARION_BINARY), QStringList());
        QVERIFY(loader.waitForFinished(10000));
        QCOMPARE(loader.exitCode(), 0);
        const QString listing = QString::fromLocal8Bit(loader.readAll());
        // The list is the real one: it names what the first page does need.
        QVERIFY2(listing.contains(QLatin1String("libQt5Quick.so")), qPrintable(listing));
        QVERIFY2(!listing.contains(QLatin1String("libopencv")), qPrintable(listing));
    }
};

TELVARION_TEST(StartupLibrariesTest)
#include "StartupLibrariesTest.moc"
