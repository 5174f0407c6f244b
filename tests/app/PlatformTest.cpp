/*
 * Checks that pathTo resolves a relative path against the folder in TELVARION_DATA_DIR and returns
 * a local file URL; the saved value is written back before the comparison, which may return early.
 */
#include "TestRegistry.h"

#include "platform/AuroraApplication.h"

#include <QTest>

class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void pathToHonoursTheDataFolderVariable()
    {
        const QByteArray saved = qgetenv("TELVARION_DATA_DIR");
        qputenv("TELVARION_DATA_DIR", "/opt/x");
        const QUrl path = Aurora::Application::pathTo(QStringLiteral("qml/a.qml"));
        qputenv("TELVARION_DATA_DIR", saved);
        QCOMPARE(path, QUrl::fromLocalFile(QStringLiteral("/opt/x/qml/a.qml")));
    }
};

TELVARION_TEST(PlatformTest)
#include "PlatformTest.moc"
