/*
 * Checks where ModuleLibrary looks for a loadable module and which builds of it it accepts. The
 * first pair of slots compares the search order for several program folders; the second loads the
 * barcode module from folders holding this build, another build or both. A module of another build
 * must be passed over with a logged reason, and the search must go on to the next folder.
 */
#include "MessageCatcher.h"
#include "TestRegistry.h"

#include "common/modules/ModuleLibrary.h"
#include "device/barcode/zxing/BarcodeReaderModule.h"

#include <QTest>

namespace {

const QString barcodeModule = QStringLiteral("libtelvarion_barcode.so");
const QString buildRoot = QStringLiteral(TELVARION_BUILD_ROOT);
const QString buildModules = ModuleLibrary::buildModuleFolder();
const QString installModules = ModuleLibrary::installModuleFolder();
// The same module built again in this test tree with another build word (see CMakeLists.txt).
const QString otherBuildModules = QStringLiteral(OTHER_BUILD_MODULE_DIR);

} // namespace

class ModuleLibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void looksBesideTheProgramFirst_data()
    {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QStringList>("searchedFirst");
        QTest::addColumn<bool>("searchesTheBuildTree");

        // The preprocessor macro is a string literal, so the compiler joins it to the slash; the
        // result can be appended to a folder without a separator.
        const QString libraryFolder = QStringLiteral("/" TELVARION_MODULE_SUBDIR);
        QTest::newRow("the build tree's program")
            << buildRoot << QStringList{buildModules} << true;
        // Two places come first: modules inside the program's own folder, then the library folder
        // beside it, under the parent. For tests/common the parent is tests.
        QTest::newRow("a test of the build tree")
            << buildRoot + QStringLiteral("/tests/common")
            << QStringList{buildRoot + QStringLiteral("/tests/common/modules"), buildRoot + QStringLiteral("/tests") + libraryFolder}
            << true;
        // A program outside the build tree must not pick up modules from it.
        QTest::newRow("an install at another prefix")
            << QStringLiteral("/opt/elsewhere/bin")
            << QStringList{QStringLiteral("/opt/elsewhere/bin/modules"), QStringLiteral("/opt/elsewhere") + libraryFolder}
            << false;
    }

    void looksBesideTheProgramFirst()
    {
        QFETCH(QString, programFolder);
        QFETCH(QStringList, searchedFirst);
        QFETCH(bool, searchesTheBuildTree);

        const QStringList folders = ModuleLibrary::searchFolders(programFolder);
        // Only the leading folders are compared, so further ones may follow them.
        QCOMPARE(folders.mid(0, searchedFirst.size()), searchedFirst);
        QCOMPARE(folders.contains(buildModules), searchesTheBuildTree);
        // The configured install may hold an older build: it comes last.
        QCOMPARE(folders.last(), installModules);
    }

    void passesOverAModuleOfAnotherBuild_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("loadedFrom");

        QTest::newRow("another build's first, this build's next")
            << QStringList{otherBuildModules, buildModules} << buildModules;
        // An empty loadedFrom stands for an expected failure.
        QTest::newRow("only another build's") << QStringList{otherBuildModules} << QString();
        QTest::newRow("this build's") << QStringList{buildModules} << buildModules;
    }

    void passesOverAModuleOfAnotherBuild()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, loadedFrom);

        MessageCatcher catcher;
        // Starting from null, a set pointer can only come from load, which fills it through the
        // address given with the symbol's name.
        QFunctionPointer read = nullptr;
        QString error;
        QString loadedPath;
        const bool loaded = ModuleLibrary::load(folders, barcodeModule, {{BarcodeReaderModule::readSymbol, &read}},
                                                error, &loadedPath);
        QCOMPARE(loaded, !loadedFrom.isEmpty());
        QCOMPARE(read != nullptr, loaded);
        // The path names the folder that really supplied the module, which tells the two builds
        // apart; after a failure it stays empty.
        QCOMPARE(loadedPath, loaded ? loadedFrom + QLatin1Char('/') + barcodeModule : QString());
        // Passed over as not found, with the reason in the log and in the error.
        const QString reason = QStringLiteral("%1/%2 belongs to another build of the program")
                                   .arg(otherBuildModules, barcodeModule);
        // The reason is logged even when a later folder supplies the module, so a successful load
        // can still leave this warning. The error text is checked only after a failure.
        QCOMPARE(catcher.contains(reason), folders.contains(otherBuildModules));
        if (!loaded) {
            QVERIFY2(error.startsWith(QStringLiteral("the module libtelvarion_barcode.so was not found in ")), qPrintable(error));
            QVERIFY2(error.contains(reason), qPrintable(error));
        }
    }
};

TELVARION_TEST(ModuleLibraryTest)
#include "ModuleLibraryTest.moc"
