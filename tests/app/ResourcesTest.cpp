/*
 * Checks the files built into the program's resources: the module description, the number of files
 * per folder, the icons that code refers to, and whether the pictures and the font can be read.
 * The counts are exact, so adding or removing a file means changing them. filesBelow() feeds both
 * the count table and the decoding loop, so the total of 145 stands in two places that must agree.
 */
#include "TestRegistry.h"

#include "common/constants/MediaPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// Lists the files at every depth with their full paths. A missing folder gives an empty list, so a
// wrong path shows up as a count of 0.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

QString resourcePath(const QString &url)
{
    // Drops the three letters but keeps the colon: qrc:/icons/avatar.jpg becomes
    // :/icons/avatar.jpg, the form QFile opens.
    return url.mid(QStringLiteral("qrc").size());
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void moduleDescriptionDeclaresTheTwoSingletons()
    {
        QFile qmldir(QStringLiteral(":/fields/qmldir"));
        QVERIFY(qmldir.open(QIODevice::ReadOnly));
        QCOMPARE(qmldir.readAll(), QByteArray("singleton GeoStatusProperties 1.0 GeoStatusProperties.qml\n"
                                              "singleton AppTheme 1.0 AppTheme.qml\n"));
    }

    void foldersHoldTheirFiles_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("count");
        QTest::newRow("fonts") << QStringLiteral(":/fonts") << 1;
        // The folder's own 106 files plus 8, 11, 14 and 6 in its four subfolders make 145.
        QTest::newRow("icons with subfolders") << QStringLiteral(":/icons") << 145;
        QTest::newRow("activities") << QStringLiteral(":/icons/activities") << 8;
        QTest::newRow("document icons") << QStringLiteral(":/icons/document_icons") << 11;
        QTest::newRow("video conference") << QStringLiteral(":/icons/vks") << 14;
        QTest::newRow("video conference markers") << QStringLiteral(":/icons/vks_location") << 6;
        QTest::newRow("fields") << QStringLiteral(":/fields") << 1;
    }

    void foldersHoldTheirFiles()
    {
        QFETCH(QString, folder);
        QFETCH(int, count);
        QCOMPARE(filesBelow(folder).size(), count);
    }

    void iconsFolderHoldsItsOwnFilesBesideTheSubfolders()
    {
        QCOMPARE(QDir(QStringLiteral(":/icons")).entryList(QDir::Files).size(), 106);
        QCOMPARE(QDir(QStringLiteral(":/icons")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("activities"), QStringLiteral("document_icons"), QStringLiteral("vks"),
                              QStringLiteral("vks_location")}));
    }

    void iconsTheCodeAddressesExist()
    {
        QStringList addresses = {
            QStringLiteral("qrc:/icons/avatar.jpg"),     QStringLiteral("qrc:/icons/ic_task_marker.svg"),
            QStringLiteral("qrc:/icons/ic_tool.svg"),    QStringLiteral("qrc:/icons/ic_notifications.svg"),
            QStringLiteral("qrc:/icons/ic_list_alt.svg"), DocumentSuffixes::unknownIcon,
        };
        for (const DocumentSuffixes::Group &group : DocumentSuffixes::groups)
            addresses << group.icon;
        // Six addresses are listed above, so the groups must add seven.
        QCOMPARE(addresses.size(), 13);
        for (const QString &address : addresses)
            QVERIFY2(QFile::exists(resourcePath(address)), qPrintable(address));
    }

    void everyPictureDecodes()
    {
        int pictures = 0;
        for (const QString &path : filesBelow(QStringLiteral(":/icons"))) {
            // An SVG is checked as well-formed XML with an svg root, not rendered; other files are
            // decoded as images.
            if (path.endsWith(QLatin1String(".svg"))) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QXmlStreamReader xml(&file);
                QVERIFY2(xml.readNextStartElement() && xml.name() == QLatin1String("svg"), qPrintable(path));
                // Reading on finds malformed markup further in; atEnd() is also true after an
                // error, so the loop stops there.
                while (!xml.atEnd())
                    xml.readNext();
                QVERIFY2(!xml.hasError(), qPrintable(path + QLatin1Char(' ') + xml.errorString()));
            } else {
                QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            }
            ++pictures;
        }
        QCOMPARE(pictures, 145);
    }

    void fontLoadsAsInter()
    {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/Inter-Regular.ttf"));
        QVERIFY(id >= 0);
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("Inter")});
        // Application fonts are registered for the whole process, so this one is taken out again.
        QFontDatabase::removeApplicationFont(id);
    }
};

TELVARION_TEST(ResourcesTest)
#include "ResourcesTest.moc"
