#include "TestFolders.h"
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
    void loadsNoLibraryOfALaterFeatureAtStart_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("position smoothing: OpenCV") << QStringLiteral("libopencv");
        QTest::newRow("photo stamping: libexif") << QStringLiteral("libexif.so");
        QTest::newRow("audio recording and playing: Qt Multimedia") << QStringLiteral("libQt5Multimedia");
        QTest::newRow("barcode scanning: ZXing") << QStringLiteral("libZXing");
    }

    void loadsNoLibraryOfALaterFeatureAtStart()
    {
        QFETCH(QString, library);
        const QString listing = startupListing();
        // The list is the real one: it names what the first page does need.
        QVERIFY2(listing.contains(QLatin1String("libQt5Quick.so")), qPrintable(listing));
        QVERIFY2(!listing.contains(library), qPrintable(listing));
    }

private:
    // The dynamic loader lists what it would map for the program, without running it.
    static QString startupListing()
    {
        QProcess loader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
        loader.setProcessEnvironment(environment);
        loader.setProcessChannelMode(QProcess::MergedChannels);
        loader.start(QStringLiteral(TELVARION_BINARY), QStringList());
        if (!loader.waitForFinished(10000) || loader.exitCode() != 0)
            return QStringLiteral("the dynamic loader did not list the program's libraries: ")
                + QString::fromLocal8Bit(loader.readAll());
        return QString::fromLocal8Bit(loader.readAll());
    }
};

TELVARION_TEST(StartupLibrariesTest)
#include "StartupLibrariesTest.moc"
