/*
 * Builds real composition roots and checks what their settings and logger leave in files. The
 * tests share the user settings file and the process environment, so they remove or restore what
 * would disturb the next step. Roots live in inner blocks where their end matters: a root has to
 * be gone before the next one starts, before the environment is put back, or before the log is
 * read to its end.
 */
#include "RequireWritten.h"
#include "TestRegistry.h"

#include "app/CompositionRoot.h"
#include "common/utils/DeviceUtils.h"

#include <QDeviceInfo>
#include <QFile>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

// The settings and the Logger as the composition root builds them.
class CompositionRootSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void debugButtonsFollowTheDeploymentFile()
    {
        // The deployment file is read beside the program; point that folder at one that has it.
        QTemporaryDir installed;
        // The link takes its target from the variable's current value, so it has to be made before
        // the variable is pointed at the new folder, which needs the qml tree as well as the
        // config file.
        QVERIFY(QFile::link(qEnvironmentVariable("TELVARION_DATA_DIR") + QStringLiteral("/qml"),
                            installed.filePath(QStringLiteral("qml"))));
        QFile config(installed.filePath(QStringLiteral("config.ini")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        const QByteArray content("[debug]\nDEBUG_BUTTONS_ENABLED=true\n");
        config.write(content);
        config.close();

        const QByteArray previous = qgetenv("TELVARION_DATA_DIR");
        // Set before the root is built, because the root has to find the deployment file through
        // this folder; the path check below confirms it.
        qputenv("TELVARION_DATA_DIR", installed.path().toUtf8());
        {
            CompositionRoot root;
            QCOMPARE(root.settingsStore()->deploymentFilePath(), config.fileName());
            QQuickView view;
            root.setupView(&view);
            // Evaluated in the view's root context, so the name resolves just as it would in a QML
            // page after setupView.
            QQmlExpression expression(view.rootContext(), view.rootObject(), QStringLiteral("debugButtonsEnabled"));
            QCOMPARE(expression.evaluate(), QVariant(true));
        }
        qputenv("TELVARION_DATA_DIR", previous);
        // The deployment file is input only: after a whole run its bytes must equal what was
        // written above.
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll(), content);
    }

    void storesTheDeviceIdInTheUserSettings()
    {
        CompositionRoot root;
        root.storeUniqueDeviceId();
        QCOMPARE(root.settingsStore()->uniqueDeviceId(), deviceUniqueId(QDeviceInfo()));
        QVERIFY(QFile::exists(SettingsStore::defaultUserFilePath()));
        // A separate store, built on the default path, finds the same id, so the value does not
        // live only in the root's own store.
        QCOMPARE(SettingsStore().uniqueDeviceId(), deviceUniqueId(QDeviceInfo()));
    }

    // What a start restores and saves again (the device id, the task list's filters and sorting) is
    // already in the file at the next start: that start leaves the file as it was.
    void aLaterStartLeavesTheUserSettingsAsTheyWere_data()
    {
        QTest::addColumn<int>("sortingIndex");
        QTest::addColumn<int>("sortingState");

        QTest::newRow("the default sorting") << -1 << 0;
        QTest::newRow("a chosen sorting") << 2 << 1;
    }

    void aLaterStartLeavesTheUserSettingsAsTheyWere()
    {
        QFETCH(int, sortingIndex);
        QFETCH(int, sortingState);
        // Without a file from an earlier test, the contents come from the first root below alone.
        QFile::remove(SettingsStore::defaultUserFilePath());
        {
            CompositionRoot root;
            root.storeUniqueDeviceId();
            // The sorting is saved in the first run only; the second root must restore it from the
            // file, for example index 2 with state 1.
            REQUIRE_WRITTEN(root.settingsStore()->execution()->setSorting(sortingIndex, sortingState));
        }
        {
            CompositionRoot root;
            root.storeUniqueDeviceId();
            QCOMPARE(root.settingsStore()->execution()->sorting(), qMakePair(sortingIndex, sortingState));
        }
        QFile file(SettingsStore::defaultUserFilePath());
        // The added line has to stay the very last one. A later start that rewrites the file
        // without it, or puts anything after it, fails the endsWith check.
        QVERIFY(file.open(QIODevice::Append));
        file.write("; kept by hand\n");
        file.close();

        // The start only: what the run leaves at its end is the run's own.
        CompositionRoot root;
        root.storeUniqueDeviceId();
        // Read while the root is still alive, so that writes made on its way out do not count
        // against the start.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY2(text.endsWith("; kept by hand\n"), text.constData());
        QCOMPARE(root.settingsStore()->execution()->sorting(), qMakePair(sortingIndex, sortingState));
    }

    void loggerWritesThroughTheRun()
    {
        // Declared outside the block because the file is opened by this name after the root and
        // its logger are gone.
        QString logFile;
        {
            CompositionRoot root;
            QVERIFY(root.logger()->isWriteToFile());
            logFile = root.logger()->currentLogFileName();
            // A plain Qt message, not a call on the logger, so this also checks that the root
            // routes Qt's messages into the log file, with the "I:" mark and a tab in front.
            qInfo("root is up");
        }
        QFile file(logFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("I:\troot is up\n"));
        // The closing line appears once the root has been destroyed, which is why the file is read
        // after the block.
        QVERIFY(text.endsWith("I:\tLog session end.\n\n\n"));
    }
};

TELVARION_TEST(CompositionRootSettingsTest)
#include "CompositionRootSettingsTest.moc"
