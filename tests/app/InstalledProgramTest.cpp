#include "EventWait.h"
#include "TestRegistry.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The program installed at a prefix other than the configured one, as `cmake --install build --prefix
// <elsewhere>` leaves it, runs on the modules of that install: never on the build tree's, which may be
// newer, older or gone.
class InstalledProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void takesTheModulesOfItsOwnInstall()
    {
        QTemporaryDir prefix;
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(TELVARION_BUILD_ROOT), QStringLiteral("--prefix"),
                       prefix.path()});
        QVERIFY(install.waitForFinished(300000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
        const QString modules = prefix.filePath(QStringLiteral(TELVARION_MODULE_SUBDIR));
        QVERIFY(QFileInfo::exists(modules + QStringLiteral("/libtelvarion_kalman.so")));

        // Positioning starts at once without a window, and with it the smoothing filter's module.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("TELVARION_DATA_DIR"));
        environment.remove(QStringLiteral("TELVARION_MODULE_DIR"));
        // Qt Positioning hides its real plugins from a program that says it is a test.
        environment.remove(QStringLiteral("QT_QTESTLIB_RUNNING"));
        for (const char *folder : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "HOME"})
            environment.insert(QString::fromLatin1(folder), home.filePath(QString::fromLatin1(folder)));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray output;
        connect(&program, &QProcess::readyRead, &program, [&] { output += program.readAll(); });
        program.start(prefix.filePath(QStringLiteral(TELVARION_BIN_SUBDIR "/telvarion")), {QStringLiteral("/no-gui")});
        TRY_VERIFY2(output.contains("libtelvarion_kalman.so") || program.state() == QProcess::NotRunning,
                    output.right(2000).constData());
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
        program.waitForFinished(10000);
        output += program.readAll();

        QVERIFY2(output.contains(QStringLiteral("Module loaded: %1/libtelvarion_kalman.so").arg(modules).toUtf8()),
                 output.constData());
    }
};

TELVARION_TEST(InstalledProgramTest)
#include "InstalledProgramTest.moc"
